/*
** One conversation as a column of speech bubbles: received messages on the
** left, sent ones shifted right, each with its date on top and its text
** wrapped at a fixed width.  A conversation may hold hundreds of thousands
** of messages: each is measured once when it is shown (its place and line
** count, eight bytes), and only the bubbles in view are laid out and
** painted, found by binary search.  Painting uses coordinates relative to
** the view, as X11 takes no coordinate beyond 32,767.  A picture sent with a
** message shows as a thumbnail in its bubble, any other attachment as a line
** with its name and size.
*/
#ifndef NV_KIND_MESSAGE_WINDOW_H
#define NV_KIND_MESSAGE_WINDOW_H

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>
#include <wx/scrolwin.h>

#include "domain/kind_obj.h"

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

    // What a double-clicked attachment's file is handed to.
    void SetAttachmentOpener(std::function<void(const wxString &path)> opener) { open_ = std::move(opener); }

private:
    // Where one message's bubble starts in the column, how many lines its
    // text and attachment names take, and how many thumbnails it shows.
    struct Span {
        std::int32_t top;
        std::int32_t lines;
        std::int32_t pictures;
    };

    void OnPaint(wxPaintEvent &event);
    void OnMouseWheel(wxMouseEvent &event);
    void OnDoubleClick(wxMouseEvent &event);
    // Lines of a UTF-8 text no wider than width, broken at spaces and line
    // breaks; each handed to emit as the byte offsets of its start and end.
    template <class Emit> void Break(const std::string &text, int width, Emit emit);
    wxArrayString Wrap(const std::string &text, int width);
    int CountLines(const std::string &text, int width);
    int CharWidth(wxUniChar::value_type code);
    int MiddleHeight(int lines, int pictures) const;
    // The lines of a message's bubble below its date: its text, then a line per attachment not shown as a picture.
    wxArrayString BodyLines(const Message &message);
    int CountBodyLines(const Message &message);
    // The thumbnail of a picture attachment, made once it comes into view.
    wxBitmap Thumbnail(const Attachment &attachment);
    void LayOutView(int from, int to);
    void DropBubbles();
    MessageShow *LayOut(int index);

    std::vector<MessageShow *> bubbles_;
    std::function<void(const wxString &)> open_;
    int first_shown_ = 0; // the message of bubbles_.front()
    const Sms *conversation_ = nullptr;
    const Device *device_ = nullptr;
    std::vector<const Message *> shown_; // the messages in the column, in order
    std::unordered_map<const Attachment *, wxBitmap> thumbnails_;
    std::vector<Span> spans_;
    std::vector<int> common_widths_; // by code below kCommonChars; 0: not measured yet
    std::unordered_map<wxUniChar::value_type, int> other_widths_;
    int line_height_ = 0;
    int wheel_rotation_ = 0; // what a smooth wheel turned short of a notch
    int side_x_ = 2;
    int sent_margin_ = 0; // from a sent bubble's left to the view's right edge
    int next_y_ = 20;
    int gap_ = 20;
    wxBitmap *incoming_bottom_ = nullptr, *incoming_center_ = nullptr, *incoming_top_ = nullptr;
    wxBitmap *outgoing_bottom_ = nullptr, *outgoing_center_ = nullptr, *outgoing_top_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(NvKindMessageWindow);
    wxDECLARE_EVENT_TABLE();
};

#endif
