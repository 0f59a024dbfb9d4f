/*
** Where everything of a conversation's column sits, with no window and no
** events: each shown message measured once (its top, the lines of its
** bubble and its pictures; eight bytes each, for hundreds of thousands of
** messages), a bubble's lines below its date broken at spaces to its width,
** and a message laid out as the bubble the window paints.  The window owns
** the skin's pieces and tells the layout the text widths of its font, how
** long a recording plays and a picture's thumbnail; it asks where input fell.
*/
#ifndef BUBBLE_LAYOUT_H
#define BUBBLE_LAYOUT_H

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>
#include <wx/arrstr.h>
#include <wx/bitmap.h>

#include "domain/kind_obj.h"
#include "window/content/message_lines.h"

// Sizes of a bubble as the skin draws it.
constexpr int kBubbleTopPadding = 10;
constexpr int kBubbleLineSpacing = 6;
constexpr int kBubblePictureHeight = 100; // a thumbnail is at most 100 x 100

class BubbleLayout {
public:
    struct BodyLine {
        wxString text;
        LineRole role = LineRole::Text;
        const Attachment *attachment = nullptr; // of an attachment or audio line
    };

    // The skin's pieces (the window's, widened by it), top to bottom of each side.
    struct Pieces {
        wxBitmap *incomingTop, *incomingCenter, *incomingBottom;
        wxBitmap *outgoingTop, *outgoingCenter, *outgoingBottom;
    };

    // What the layout asks of its window.
    struct Window {
        std::function<int(const wxString &text)> textWidth;
        std::function<double(const Attachment &attachment)> seconds;  // how long a recording plays
        std::function<wxBitmap(const Attachment &attachment)> thumbnail;
    };

    // viewWidth: the window's width when it was made, at the skin's bubble width.
    void Start(const Pieces &pieces, int lineHeight, int viewWidth, Window window);

    // Measures the messages of conversation that hold needle in any case (all for "").
    void Show(const Sms &conversation, const wxString &needle);
    void Clear();
    // The widths for a view room wide; true when they changed (the window
    // then widens the pieces to BubbleWidth() and has Measure() run).
    bool Fit(int room);
    int BubbleWidth() const { return bubble_width_; }
    // The tops of the shown messages' bubbles, their lines broken at the widths in use.
    void Measure();

    int Height() const { return next_y_; }
    int Count() const { return static_cast<int>(shown_.size()); }
    const Message &At(int index) const { return *shown_[static_cast<std::size_t>(index)]; }
    int TopOf(int index) const { return spans_[static_cast<std::size_t>(index)].top; }
    // The shown message of guid, or -1.
    int IndexOf(const std::string &guid) const;
    // The message whose bubble covers the column's y, or -1.
    int MessageAt(int y) const;

    // The bubble of message index, in a view viewWidth wide.
    MessageShow *LayOut(int index, int viewWidth);
    // The message at the column's y and, when y is on one of its lines, that
    // line (true); else the picture attachment under y, if any.
    bool LineAt(int y, int &index, BodyLine &line, const Attachment *&picture);

private:
    // Where one message's bubble starts in the column, how many lines its
    // text and attachment names take, and how many thumbnails it shows.
    struct Span {
        std::int32_t top;
        std::int32_t lines;
        std::int32_t pictures;
    };

    // Lines of a UTF-8 text no wider than width, broken at spaces and line
    // breaks; each handed to emit as the byte offsets of its start and end.
    template <class Emit> void Break(const std::string &text, int width, Emit emit);
    wxArrayString Wrap(const std::string &text, int width);
    int CountLines(const std::string &text, int width);
    int CharWidth(wxUniChar::value_type code);
    int MiddleHeight(int lines, int pictures) const;
    // The lines of a message's bubble below its date: who wrote it, the
    // quote, its text, a line per attachment not shown as a picture, a
    // place's map line, the reactions and the edited mark; the text alone
    // for a group event.
    std::vector<BodyLine> Body(const Message &message);
    int CountBodyLines(const Message &message);
    // The quote of what reply answers.
    wxString Quote(const Message &reply) const;
    const wxBitmap *Top(const Message &message) const;

    Pieces pieces_{};
    Window window_;
    std::vector<const Message *> shown_; // the messages in the column, in order
    std::unordered_map<std::string, const Message *> by_guid_; // the conversation's messages
    std::vector<Span> spans_;
    std::vector<int> common_widths_; // by code below kCommonChars; 0: not measured yet
    std::unordered_map<wxUniChar::value_type, int> other_widths_;
    int line_height_ = 0;
    int sent_margin_ = 0; // from a sent bubble's left to the view's right edge, at the skin's bubble width
    int skin_bubble_width_ = 0, bubble_width_ = 0;
    int wrap_width_ = 0, event_width_ = 0;
    int next_y_ = 20;
    int gap_ = 20;
};

// Whether an attachment shows as a thumbnail in its bubble: a picture, or a film's first frame.
bool ShownAsPicture(const Attachment &attachment);

#endif
