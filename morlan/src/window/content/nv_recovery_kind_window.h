/*
** The second page: one backup by category.  A tree of the categories
** with their counts, the items of the chosen one in a grid with tick boxes
** (a conversation view beside the messages, thumbnail grids for pictures),
** "Check All", the recover and back buttons and a gauge of background work.
*/
#ifndef NV_RECOVERY_KIND_WINDOW_H
#define NV_RECOVERY_KIND_WINDOW_H

#include <functional>
#include <memory>
#include <vector>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "domain/bwq_observer.h"
#include "domain/kind_obj.h"
#include "domain/task_thread.h"
#include "domain/timeline.h"
#include "window/control/skin_layout.h"

class AudioPlayer;
class ExportProgress;
class NvBitmapButton;
class NvCheckTable;
class NvItemGridTable;
class NvKindMessageWindow;
class NvProgressBar;
class NvTimelineWindow;
class NvTreeCtrl;
class TgGrid;
class wxGridEvent;

class NvRecoveryKindWindow : public wxControl, public BwqObserver, public BwqSubject {
public:
    enum { ID_BACK = 0, ID_RECOVER = 1, ID_TREE = 2, ID_CHECK_ALL = 3, ID_SEARCH = 4, ID_CANCEL = 5 };

    NvRecoveryKindWindow();
    ~NvRecoveryKindWindow() override;

    // Takes ownership of background, the frame's second background under the page.
    bool Create(wxBitmap *background, wxWindow *parent, wxWindowID id, const wxPoint &pos,
                const wxSize &size, long style = 0, const wxValidator &validator = wxDefaultValidator);

    // value: the Device chosen on the list page.
    void Update(BwqSubject *subject, std::intptr_t value) override;
    // Reads the categories of the backup shown again when the choice of
    // showing deleted items changed, unless a task is running.
    void ReadAgainIfShown();
    using wxControl::Update;

    void BeginWork();
    void EndWork();
    void ShowGrids(bool item, bool cameraRoll, bool photos);

    // The indices of the ticked items of the category shown, ascending;
    // returns the grid that was walked.
    TgGrid *CollectTicked(TaskRecord &record) const;

    // Starts the export task of a filled record, counted as one unit of work.
    void StartExport(TaskRecord *record);

    // How a double-clicked picture or voice memo is opened: with the
    // desktop's application (xdg-open); tests put a recorder here.
    void SetFileOpener(std::function<void(const wxString &path)> opener) { open_file_ = std::move(opener); }


    // What tests and the recover flow read.
    TgGrid *ItemGrid() const { return item_grid_; }
    TgGrid *CurrentGrid() const { return current_grid_; }
    TgGrid *PhotoGrid(int kind) const { return kind == KIND_CAMERA_ROLL ? camera_roll_grid_ : photos_grid_; }
    // The table behind the grid shown: its items and their ticks.
    NvCheckTable *CurrentTable() const;
    NvTreeCtrl *Tree() const { return tree_; }
    NvProgressBar *Gauge() const { return gauge_; }
    wxCheckBox *CheckAll() const { return check_all_; }
    wxSearchCtrl *Search() const { return search_; }
    NvBitmapButton *BackButton() const { return back_button_; }
    // Stops the exports that run; shown while one does.
    wxButton *CancelButton() const { return cancel_button_; }
    NvKindMessageWindow *MessageView() const { return message_view_; }
    // The voicemail playing (its item), or -1.
    int PlayingItem() const { return playing_item_; }
    // What the page says over an empty list ("No voicemail on this phone"), or null.
    const wxStaticText *EmptyNote() const { return empty_note_; }
    wxTreeItemId KindItem(int kind) const { return kind_items_[kind]; }
    wxTreeItemId TimelineItem() const { return timeline_item_; }
    NvTimelineWindow *Timeline() const { return timeline_; }
    int Kind() const { return kind_; }

private:
    void OnItemDoubleClick(wxGridEvent &event);
    // Plays a voicemail's recording from its start, or stops the one playing.
    void TogglePlay(int item);
    void StopPlaying();
    // The playing cell says how far the sound got, or plays no more once it ended.
    void ShowPlayPosition();
    // The timeline instead of a category's list; an event's item in its category.
    void ShowTimeline();
    // Enter in the search box: each category's label says how many of its
    // items hold the text, and the text stays as the categories change.
    void OnSearchEverywhere(wxCommandEvent &event);
    // The text searched everywhere, or "".
    const wxString &SearchedEverywhere() const { return everywhere_; }
    void OpenEvent(const TimelineEvent &event);
    // A person's page: the timeline of what the backup holds with contact.
    void ShowPersonPage(const Contact &contact);
    // Says over the list why a category has nothing to show.
    void ShowEmptyNote(int kind);
    void OpenFile(const wxString &path);
    void ShowNote(const Note &note);
    void CreateItemGrid();
    TgGrid *NewPhotoGrid();
    // Lays the pictures of grid out perRow a row.
    void SetPicturesPerRow(TgGrid *grid, int perRow);
    void CreateButtons();
    void CreateTree();
    void SetCategoryCount(int kind, std::size_t count);
    void RefreshCategoryCounts();
    void ResetCategoryCounts();
    void FillItemGrid(int kind);
    // Widens the item grid's columns for kind's texts and the grid's width.
    // The width of the conversation list beside the conversation: at least
    // kConversationsWidth, and its share of a wider window.
    static constexpr int kConversationsWidth = 280;
    int ConversationsWidth() const;
    void FitColumns(int kind);
    void ShowPhotoCategory(int kind);
    // Starts a thumbnail task when pictures in view of grid have none yet.
    void LoadThumbnailsInView(TgGrid *grid);

    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnBack(wxCommandEvent &event);
    // No table, grid or view keeps a record of the device's results.
    void LetGoOfRecords();
    void OnRecover(wxCommandEvent &event);
    void OnThread(wxThreadEvent &event);
    void OnKindLoaded(int kind, wxThreadEvent &event);
    // The columns' widths, widened to their texts; the last takes the rest.
    std::vector<int> FittedWidths(const std::vector<KindColumn> &columns) const;
    // Names the category that step of the scan order reads, or nothing past the last.
    void ShowReading(int step);
    void OnExportDone(wxThreadEvent &event);
    void OnExportMoved(wxThreadEvent &event);
    void OnCancel(wxCommandEvent &event);
    void ShowCancel(bool show);
    // Asks which files a text category's recover writes, starting from the
    // last choice, and remembers the answer; false when the user cancels.
    bool ChooseFormats(TaskRecord &record);
    wxString ChooseFolder();
    // What the export wrote and skipped, with a button that opens its folder.
    void ShowExportSummary(const wxString &summary, const wxString &folder);
    void OnThumbnailsReady(wxThreadEvent &event);
    void OnThumbnailsDone(wxThreadEvent &event);
    void OnCategorySelected(wxTreeEvent &event);
    void OnCheckAll(wxCommandEvent &event);
    // Shows only the items, and messages, that hold the search text.
    void OnSearch(wxCommandEvent &event);
    void ShowConversation(int row);
    void OnItemSelectCell(wxGridEvent &event);
    void OnItemCellClick(wxGridEvent &event);
    void OnKey(wxKeyEvent &event);
    void OnItemMotion(wxMouseEvent &event);
    void OnPhotoCellClick(wxGridEvent &event);

    NvBitmapButton *back_button_ = nullptr;
    NvBitmapButton *recover_button_ = nullptr;
    int pending_ = 0;
    int total_ = 0;
    NvProgressBar *gauge_ = nullptr;
    wxCheckBox *check_all_ = nullptr;
    std::function<void(const wxString &)> open_file_ = [](const wxString &path) {
        wxLaunchDefaultApplication(path);
    };
    wxSearchCtrl *search_ = nullptr;
    TgGrid *item_grid_ = nullptr;
    NvItemGridTable *item_table_ = nullptr; // owned by item_grid_
    int shown_row_ = -1;
    int grid_width_ = 0, grid_height_ = 0, grid_x_ = 0, grid_y_ = 0;
    int fitted_room_ = -1; // the grid's width that its columns were last fitted to
    NvTreeCtrl *tree_ = nullptr;
    Device *device_ = nullptr;
    wxBitmap *background_ = nullptr;
    std::unique_ptr<SkinLayout> layout_;
    wxButton *cancel_button_ = nullptr;
    std::vector<std::shared_ptr<ExportProgress>> exports_; // of the exports that run
    wxString everywhere_; // what Enter searched every category for
    NvTimelineWindow *timeline_ = nullptr;
    wxTreeItemId timeline_item_;
    std::unique_ptr<AudioPlayer> player_;
    int playing_item_ = -1;
    wxStaticText *empty_note_ = nullptr;
    int kind_ = -1;
    RecordList *records_ = nullptr;
    wxTreeItemId kind_items_[kKindCount];
    NvKindMessageWindow *message_view_ = nullptr;
    TgGrid *camera_roll_grid_ = nullptr;
    TgGrid *photos_grid_ = nullptr;
    TgGrid *current_grid_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(NvRecoveryKindWindow);
    wxDECLARE_EVENT_TABLE();
};

#endif
