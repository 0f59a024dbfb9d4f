/*
** One conversation as a column of speech bubbles: received messages on the
** left, sent ones shifted right, each with its date on top and its text
** wrapped at a fixed width.  A conversation may hold hundreds of thousands
** of messages: each is measured once when it is shown (its place and line
** count, eight bytes), and only the bubbles in view are laid out and
** painted, found by binary search.  Painting uses coordinates relative to
** the view, as X11 takes no coordinate beyond 32,767.  A picture sent with a
** message shows as a thumbnail in its bubble, any other attachment as a line
** with its name and size, an audio message as a line that plays it.  A reply
** quotes what it answers (a click goes there), reactions show as badges
** (who placed them on hover), an edited message says so (a click shows what
** it said before), and group events are grey lines across the column.
*/
#ifndef NV_KIND_MESSAGE_WINDOW_H
#define NV_KIND_MESSAGE_WINDOW_H

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>
#include <wx/scrolwin.h>

#include "domain/kind_obj.h"
#include "window/content/bubble_layout.h"
#include "window/content/message_lines.h"

class NvKindMessageWindow : public wxScrolled<wxWindow> {
public:
    NvKindMessageWindow() = default;
    ~NvKindMessageWindow() override;

    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size);

    // device: whose backup holds the attachments' files; only the messages
    // that hold needle in any case are shown, all of them for "".
    void ShowConversation(const Sms *conversation, const Device *device, const wxString &needle = wxString());
    // Forgets the conversation shown (its records may go next).
    void Clear();

    // The bubbles laid out for the part of the conversation in view, in
    // message order; rebuilt when scrolling brings other messages in.
    const std::vector<MessageShow *> &Bubbles() const { return bubbles_; }

    // The message whose bubble covers the column's y, or -1.
    int MessageAt(int y) const;

    // The attachment whose line or picture covers the column's y, or null.
    const Attachment *AttachmentAt(int y);

    // Scrolls to the message of guid; false when it is not shown.
    bool ShowMessage(const std::string &guid);

    // What a double-clicked attachment's file, or a played audio message, is handed to.
    void SetAttachmentOpener(std::function<void(const wxString &path)> opener) { open_ = std::move(opener); }

private:
    void OnPaint(wxPaintEvent &event);
    void PaintEvent(wxDC &dc, const MessageShow &event, int shift);
    void OnMouseWheel(wxMouseEvent &event);
    void OnDoubleClick(wxMouseEvent &event);
    void OnClick(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    // The column's y of a y in the view.
    int ColumnY(int y);
    // How long an audio attachment plays, read once.
    double Seconds(const Attachment &attachment);
    // The thumbnail of a picture attachment, made once it comes into view.
    wxBitmap Thumbnail(const Attachment &attachment);
    void LayOutView(int from, int to);
    void DropBubbles();
    // Widens the bubbles and event lines to the room of a view room wide.
    void FitToWidth(int room);

    std::vector<MessageShow *> bubbles_;
    std::function<void(const wxString &)> open_;
    int first_shown_ = 0; // the message of bubbles_.front()
    const Sms *conversation_ = nullptr;
    const Device *device_ = nullptr;
    std::unordered_map<const Attachment *, wxBitmap> thumbnails_;
    std::unordered_map<const Attachment *, double> seconds_;
    BubbleLayout layout_;
    int wheel_rotation_ = 0; // what a smooth wheel turned short of a notch
    wxBitmap *incoming_bottom_ = nullptr, *incoming_center_ = nullptr, *incoming_top_ = nullptr;
    wxBitmap *outgoing_bottom_ = nullptr, *outgoing_center_ = nullptr, *outgoing_top_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(NvKindMessageWindow);
    wxDECLARE_EVENT_TABLE();
};

#endif
