/*
** Recover: the ticked items of the category shown go to a folder the user
** picks, as a page or as copies, written by the export task.
*/
#include <memory>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/file_util.h"
#include "app/product.h"
#include "app/user_settings.h"
#include "domain/domain_export.h"
#include "domain/export_progress.h"
#include "domain/kind_obj.h"
#include "window/content/formats_dialog.h"
#include "window/content/kind_columns.h"
#include "window/content/nv_check_table.h"
#include "window/content/nv_recovery_kind_window.h"
#include "window/content/nv_timeline_window.h"
#include "window/content/tg_grid.h"
#include "window/control/nv_bitmap_button.h"
#include "window/control/nv_progress_bar.h"

// The items are indexes into the records shown, and ticks hidden by a search are among them. With
// no table or no records the rows stay empty and null comes back, which OnRecover treats like
// nothing ticked.
TgGrid *NvRecoveryKindWindow::CollectTicked(TaskRecord &record) const
{
    if (CurrentTable() == nullptr || records_ == nullptr)
        return nullptr;
    record.rows = CurrentTable()->Ticked();
    return current_grid_;
}

// An output folder the user picks, outside the backup; "" when there is none.
wxString NvRecoveryKindWindow::ChooseFolder()
{
    wxDirDialog dialog(this, _("Select an output folder"), FileUtil::DialogStart(UserSettings::OutputFolder()), 0);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return wxString();
    if (device_ != nullptr && device_->entry != nullptr &&
        DomainExport::IsInsideBackup(dialog.GetPath(), wxString::FromUTF8(device_->entry->folderPath))) {
        wxMessageBox(_("This folder is inside the backup, and a backup is never written to. Choose another "
                       "folder."),
                     GetProductName(), wxOK | wxCENTRE | wxICON_WARNING, this);
        return wxString();
    }
    UserSettings::SetOutputFolder(dialog.GetPath());
    return dialog.GetPath();
}

void NvRecoveryKindWindow::OnRecover(wxCommandEvent &)
{
    if (timeline_->IsShown()) {
        // The events the timeline shows, filtered as they are, as a page and a spreadsheet.
        if (timeline_->Grid()->GetNumberRows() == 0) {
            wxMessageBox(_("No item selected!"), GetProductName(), wxOK | wxCENTRE, nullptr);
            return;
        }
        const wxString folder = ChooseFolder();
        if (!folder.empty())
            ShowExportSummary(timeline_->Export(folder), folder);
        return;
    }
    std::unique_ptr<TaskRecord> record(new TaskRecord);
    record->target = GetEventHandler();
    record->device = device_;
    record->kind = kind_;
    record->records = records_;
    record->grid = CollectTicked(*record);
    if (record->rows.empty()) {
        wxMessageBox(_("No item selected!"), GetProductName(), wxOK | wxCENTRE, nullptr);
        return;
    }
    if (!kKinds[kind_].media && !ChooseFormats(*record))
        return;
    record->folder = ChooseFolder();
    if (!record->folder.empty())
        StartExport(record.release());
}

bool NvRecoveryKindWindow::ChooseFormats(TaskRecord &record)
{
    std::vector<std::pair<unsigned, wxString>> offered = {{FormatPage, IsConversations(kind_)
                                                                           ? _("Web pages (.html): all, and each "
                                                                               "conversation with its transcript (.txt)")
                                                                           : _("Web page (.html)")},
                                                          {FormatCsv, _("Spreadsheet (.csv)")}};
    if (kind_ == KIND_CONTACTS)
        offered.push_back({FormatVCard, _("vCard (.vcf)")});
    if (kind_ == KIND_CALENDAR || kind_ == KIND_REMINDERS)
        offered.push_back({FormatICalendar, _("iCalendar (.ics)")});
    if (IsConversations(kind_))
        offered.push_back({FormatPdf, _("A PDF of each conversation (.pdf)")});
    const unsigned remembered = UserSettings::ExportFormats();
    FormatsDialog dialog(this, offered, remembered);
    const unsigned ticked = dialog.ShowModal() == wxID_OK ? dialog.Ticked() : 0;
    if (ticked == 0)
        return false;
    // Formats this category does not offer keep their remembered choice.
    unsigned formats = remembered;
    for (const auto &format : offered)
        formats &= ~format.first;
    formats |= ticked;
    UserSettings::SetExportFormats(formats);
    record.formats = formats;
    return true;
}

void NvRecoveryKindWindow::ShowExportSummary(const wxString &summary, const wxString &folder)
{
    // A folder that is not there (a path typed in the dialog) has nothing to open.
    if (!wxDirExists(folder)) {
        wxMessageBox(summary, GetProductName(), wxOK | wxCENTRE | wxICON_WARNING, this);
        return;
    }
    // OK is the default, which Enter and Escape both take; opening the folder is asked for.
    wxMessageDialog dialog(this, summary, GetProductName(), wxYES_NO | wxNO_DEFAULT | wxCENTRE | wxICON_INFORMATION);
    // The Yes button is the one relabelled to open the folder, so wxID_YES below means that and
    // any other answer just closes the message.
    dialog.SetYesNoLabels(_("Open Folder"), _("OK"));
    if (dialog.ShowModal() == wxID_YES)
        wxLaunchDefaultApplication(folder);
}

void NvRecoveryKindWindow::StartExport(TaskRecord *record)
{
    record->progress = std::make_shared<ExportProgress>(GetEventHandler(), wxGetTranslation(kKinds[record->kind].label));
    exports_.push_back(record->progress);
    ShowCancel(true);
    BeginWork();
    gauge_->SetCaption(wxString::Format(_(L"Recovering %s\u2026"), wxGetTranslation(kKinds[record->kind].label)));
    back_button_->Disable();
    StartTaskThread(new TaskThread(record, DomainExport::ExportKind, nullptr, nullptr));
}

void NvRecoveryKindWindow::OnExportMoved(wxThreadEvent &event)
{
    // Exports side by side share the bar by their count instead.
    if (exports_.size() != 1)
        return;
    gauge_->SetValue(event.GetInt());
    gauge_->SetCaption(event.GetString());
}

void NvRecoveryKindWindow::OnCancel(wxCommandEvent &)
{
    for (const std::shared_ptr<ExportProgress> &progress : exports_)
        progress->Cancel();
    gauge_->SetCaption(_(L"Cancelling\u2026"));
}

void NvRecoveryKindWindow::ShowCancel(bool show)
{
    if (cancel_button_->IsShown() == show)
        return;
    const int room = cancel_button_->GetSize().x + 8;
    const wxSize bar = gauge_->GetSize();
    gauge_->SetSize(bar.x + (show ? -room : room), bar.y);
    cancel_button_->Show(show);
}
