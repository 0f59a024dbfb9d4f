/*
 * Draws one conversation into a PDF through two handles on the same Cairo context: a
 * wxGraphicsContext for text and bubbles, Cairo itself for pictures and page breaks.
 * WriteConversationPdf opens the surface, feeds the messages in order to PdfPages and closes
 * everything in a fixed order. PdfPages keeps one cursor, y_, the top of the next thing to be
 * drawn; the drawing steps check it against the bottom margin, start a page where needed and move
 * it down.
 */
#include "domain/export_pdf.h"

#include "domain/export_conversation.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <wx/log.h>
#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/image.h>

#include "domain/jpeg_thumbnail.h"
#include "domain/webp_picture.h"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Cairo = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Points; a bubble is at most this share of the text width.
const double kMargin = 48, kTop = 40, kBottom = 32, kPad = 7, kGap = 8, kRadius = 9, kBubbleShare = 0.72;
const char *const kLetterCountries[] = {"_US", "_CA", "_MX", "_PH", "_CL", "_CO", "_VE", "_PR", "_GT"};

// A wrapped line with the font it was measured in. The font is only pointed to and belongs to
// PdfPages, so lines must not outlive it.
struct Line {
    wxString text;
    const wxGraphicsFont *font;
};

std::string FileBytes(const wxString &path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A picture for the PDF: its JPEG bytes embedded as they are (the surface
// keeps them until the page is written), other formats as pixels.
Surface PictureSurface(const wxString &path)
{
    auto jpeg = std::make_unique<std::string>(FileBytes(path));
    int width = 0, height = 0;
    if (JpegSize(*jpeg, width, height)) {
        // Only the size of this surface counts: its pixels are never filled, since the PDF surface
        // writes the attached JPEG data in their place.
        Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
        const unsigned char *bytes = reinterpret_cast<const unsigned char *>(jpeg->data());
        const std::size_t size = jpeg->size();
        // Once this succeeds Cairo owns the string and frees it through the callback, so the
        // unique_ptr has to let go or it would be freed twice. When it fails, the unique_ptr still
        // frees it.
        if (cairo_surface_set_mime_data(surface.get(), CAIRO_MIME_TYPE_JPEG, bytes, size,
                                        [](void *owned) { delete static_cast<std::string *>(owned); },
                                        jpeg.get()) == CAIRO_STATUS_SUCCESS)
            jpeg.release();
        return surface;
    }
    wxImage image;
    // A damaged picture is named in the PDF, not reported in a box.
    const wxLogNull quiet;
    if (jpeg->compare(0, 4, "RIFF") == 0 && jpeg->compare(8, 4, "WEBP") == 0)
        image = DecodeWebP(path.ToStdString(wxConvUTF8));
    else if (!image.LoadFile(path))
        image = wxImage();
    // A null surface tells Message to put the attachment's name in the bubble instead.
    if (!image.IsOk())
        return Surface(nullptr, cairo_surface_destroy);
    // A sticker's transparent ground prints as the page's white.
    if (image.HasAlpha())
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                const unsigned a = image.GetAlpha(x, y);
                // A colour value of 200 with an alpha of 128 gives (200 * 128 + 255 * 127) / 255 =
                // 227. The RGB24 surface made below has no alpha, so the mixing has to be done
                // here.
                auto blend = [a](unsigned char c) { return static_cast<unsigned char>((c * a + 255 * (255 - a)) / 255); };
                image.SetRGB(x, y, blend(image.GetRed(x, y)), blend(image.GetGreen(x, y)), blend(image.GetBlue(x, y)));
            }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.GetWidth(), image.GetHeight()),
                    cairo_surface_destroy);
    // Writing pixels directly needs a flush before and mark_dirty after, or Cairo may work from
    // stale contents.
    cairo_surface_flush(surface.get());
    unsigned char *data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const unsigned char *rgb = image.GetData() + (y * image.GetWidth() + x) * 3;
            auto *pixel = reinterpret_cast<std::uint32_t *>(data + y * stride) + x;
            *pixel = (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2];
        }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// Lays out and draws the conversation page by page.
class PdfPages {
public:
    PdfPages(cairo_t *cr, double width, double height, const wxString &title, const wxString &range)
        : cr_(cr), width_(width), height_(height), title_(title), range_(range),
          gc_(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr))
    {
        text_ = gc_->CreateFont(wxFont(wxFontInfo(10).FaceName("DejaVu Sans")), *wxBLACK);
        grey_ = gc_->CreateFont(wxFont(wxFontInfo(8).FaceName("DejaVu Sans")), wxColour(100, 100, 110));
        bold_ = gc_->CreateFont(wxFont(wxFontInfo(10).FaceName("DejaVu Sans").Bold()), *wxBLACK);
        head_ = gc_->CreateFont(wxFont(wxFontInfo(13).FaceName("DejaVu Sans").Bold()), *wxBLACK);
        gc_->SetFont(text_);
        double w = 0, descent = 0, leading = 0;
        gc_->GetTextExtent("Ag", &w, &line_, &descent, &leading);
        line_ += 2;
        StartPage();
    }

    // answered: the message a reply answers, or null.
    void Message(const ::Message &message, const ::Message *answered, const wxString &folder,
                 const DomainExport::Links &shown);
    // StartPage emits a page only when the next one begins, so the last page needs this call,
    // once, after the last message.
    void Finish() { cairo_show_page(cr_); }
    // The pictures that could not be shown, by name.
    const std::vector<wxString> &Unshown() const { return unshown_; }

private:
    double TextWidth() const { return width_ - 2 * kMargin; }
    void StartPage();
    void Wrap(const wxString &text, const wxGraphicsFont *font, double width, std::vector<Line> &lines);
    void Bubble(const std::vector<Line> &lines, bool mine);
    void Picture(const Surface &picture, bool mine);

    cairo_t *cr_;
    double width_, height_;
    wxString title_, range_;
    std::unique_ptr<wxGraphicsContext> gc_;
    wxGraphicsFont text_, grey_, bold_, head_;
    double line_ = 12, y_ = 0;
    int page_ = 0;
    std::vector<wxString> unshown_;
};

void PdfPages::StartPage()
{
    if (page_ > 0)
        cairo_show_page(cr_);
    ++page_;
    gc_->SetFont(head_);
    gc_->DrawText(title_, kMargin, kMargin / 2);
    gc_->SetFont(grey_);
    double w = 0, h = 0;
    gc_->GetTextExtent(range_, &w, &h);
    gc_->DrawText(range_, width_ - kMargin - w, kMargin / 2 + 4);
    const wxString number = wxString::Format("%d", page_);
    gc_->GetTextExtent(number, &w, &h);
    gc_->DrawText(number, (width_ - w) / 2, height_ - kBottom / 2 - h);
    y_ = kMargin / 2 + kTop;
}

// Fills each line word by word, measuring in font. The '\0' given to wxSplit turns its escape
// character off, so backslashes in a message survive.
void PdfPages::Wrap(const wxString &text, const wxGraphicsFont *font, double width, std::vector<Line> &lines)
{
    gc_->SetFont(*font);
    for (const wxString &paragraph : wxSplit(text, '\n', '\0')) {
        wxString current;
        for (const wxString &word : wxSplit(paragraph, ' ', '\0')) {
            const wxString tried = current.empty() ? word : current + " " + word;
            double w = 0, h = 0;
            gc_->GetTextExtent(tried, &w, &h);
            if (w <= width || current.empty()) {
                current = tried;
                // A word wider than the bubble is broken where it fills it.
                while (gc_->GetTextExtent(current, &w, &h), w > width && current.length() > 1) {
                    // Shrinking by a quarter measures far less often than going letter by letter:
                    // of 100 letters where 60 fit, it tries 99, 74 and 55 and cuts at 55. At least
                    // one letter is taken each time, so the loop ends.
                    std::size_t fit = current.length() - 1;
                    while (fit > 1 && (gc_->GetTextExtent(current.Left(fit), &w, &h), w > width))
                        fit = fit * 3 / 4;
                    lines.push_back({current.Left(fit), font});
                    current = current.Mid(fit);
                }
            } else {
                lines.push_back({current, font});
                current = word;
            }
        }
        // Added even when empty, so a blank line in the message stays blank in the bubble.
        lines.push_back({current, font});
    }
}

void PdfPages::Bubble(const std::vector<Line> &lines, bool mine)
{
    // A bubble longer than what is left of the page goes on in a new bubble there.
    std::size_t from = 0;
    while (from < lines.size()) {
        if (y_ + 2 * kPad + line_ > height_ - kBottom)
            StartPage();
        // On a fresh A4 page with 16-point lines this is (841.89 - 32 - 64 - 14) / 16, so 45
        // lines. The cursor then stands at 64 + 734 + 8 = 806, where no further line fits, and the
        // next round starts a page. The minimum of one keeps the loop moving.
        const std::size_t fit = std::max<std::size_t>(1, static_cast<std::size_t>((height_ - kBottom - y_ - 2 * kPad) / line_));
        const std::size_t to = std::min(lines.size(), from + fit);
        double widest = 0, w = 0, h = 0;
        for (std::size_t i = from; i < to; ++i) {
            gc_->SetFont(*lines[i].font);
            gc_->GetTextExtent(lines[i].text, &w, &h);
            widest = std::max(widest, w);
        }
        const double bubbleWidth = widest + 2 * kPad, bubbleHeight = (to - from) * line_ + 2 * kPad;
        const double x = mine ? kMargin + TextWidth() - bubbleWidth : kMargin;
        gc_->SetPen(*wxTRANSPARENT_PEN);
        gc_->SetBrush(wxBrush(mine ? wxColour(191, 220, 251) : wxColour(229, 231, 235)));
        gc_->DrawRoundedRectangle(x, y_, bubbleWidth, bubbleHeight, kRadius);
        for (std::size_t i = from; i < to; ++i) {
            gc_->SetFont(*lines[i].font);
            gc_->DrawText(lines[i].text, x + kPad, y_ + kPad + (i - from) * line_);
        }
        y_ += bubbleHeight + kGap;
        from = to;
    }
}

void PdfPages::Picture(const Surface &picture, bool mine)
{
    const double pw = cairo_image_surface_get_width(picture.get()), ph = cairo_image_surface_get_height(picture.get());
    // Pictures are shrunk but never enlarged. One of 3000 by 4000 on A4 takes the smaller of
    // 499.28 / 3000 and 721.89 / 4000, about 0.166, and comes out some 499 by 666 points. The
    // height limit is below the room on a new page, so the picture fits there after StartPage.
    const double scale = std::min({1.0, TextWidth() / pw, (height_ - kTop - kBottom - kMargin) / ph});
    if (y_ + ph * scale > height_ - kBottom)
        StartPage();
    const double x = mine ? kMargin + TextWidth() - pw * scale : kMargin;
    // Text is drawn through the same context, so the shift and scale must be undone before
    // anything else is drawn.
    cairo_save(cr_);
    cairo_translate(cr_, x, y_);
    cairo_scale(cr_, scale, scale);
    cairo_set_source_surface(cr_, picture.get(), 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
    y_ += ph * scale + kGap;
}

// Collects the lines before drawing, since Bubble takes its size from them. Pictures are loaded in
// between because one that fails adds its name to those lines; the others are drawn below the
// bubble, on the same side.
void PdfPages::Message(const ::Message &message, const ::Message *answered, const wxString &folder,
                       const DomainExport::Links &shown)
{
    const bool mine = message.type != 0;
    const double width = TextWidth() * kBubbleShare - 2 * kPad;
    std::vector<Line> lines;
    // A group event belongs to neither side: it becomes centred grey lines without a bubble, and
    // nothing else of the message is drawn.
    if (message.kind == "group event") {
        Wrap(wxString::FromUTF8(message.text + "  " + message.date), &grey_, TextWidth(), lines);
        for (const Line &line : lines) {
            if (y_ + line_ > height_ - kBottom)
                StartPage();
            double w = 0, h = 0;
            gc_->SetFont(grey_);
            gc_->GetTextExtent(line.text, &w, &h);
            gc_->DrawText(line.text, (width_ - w) / 2, y_);
            y_ += line_;
        }
        y_ += kGap;
        return;
    }
    Wrap(wxString::FromUTF8(message.date), &grey_, width, lines);
    if (!mine && !message.sender.empty())
        Wrap(wxString::FromUTF8(message.sender), &bold_, width, lines);
    // Only the first line of the answered message is quoted; without a line break find gives npos
    // and substr takes the whole text.
    if (answered != nullptr)
        Wrap(wxString::FromUTF8("\u21aa " + answered->text.substr(0, answered->text.find('\n'))), &grey_, width,
             lines);
    Wrap(wxString::FromUTF8(message.text), &text_, width, lines);
    std::vector<Surface> pictures;
    for (const Attachment &attachment : message.attachments) {
        // Links are keyed by the attachment's address, so shown must have been made from these
        // same message objects.
        auto copy = shown.find(&attachment);
        Surface picture = copy != shown.end() ? PictureSurface(folder + "/" + wxString::FromUTF8(copy->second))
                                              : Surface(nullptr, cairo_surface_destroy);
        if (picture) {
            pictures.push_back(std::move(picture));
            continue;
        }
        Wrap("[" + attachment.name + "]", &grey_, width, lines);
        // Only a copy that was listed but did not load is reported; an attachment with no entry in
        // shown is just named in the bubble.
        if (copy != shown.end())
            unshown_.push_back(attachment.name);
    }
    for (const MessageReaction &reaction : message.reactions)
        Wrap(wxString::FromUTF8(reaction.kind + " " + (reaction.by.empty() ? "Me" : reaction.by)), &grey_, width,
             lines);
    for (const EarlierText &earlier : message.edits)
        Wrap(wxString::FromUTF8("Edited from: " + earlier.text), &grey_, width, lines);
    if (message.deleted)
        Wrap(wxString::FromUTF8(DeletedNote(message)), &grey_, width, lines);
    Bubble(lines, mine);
    for (const Surface &picture : pictures)
        Picture(picture, mine);
}

} // namespace

bool UsesLetterPaper()
{
    // The first variable that is set and not empty decides alone: with LC_PAPER at de_DE and LANG
    // at en_US the answer is false, so A4.
    for (const char *variable : {"LC_PAPER", "LC_ALL", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        const std::string locale(value);
        return std::any_of(std::begin(kLetterCountries), std::end(kLetterCountries),
                           [&locale](const char *country) { return locale.find(country) != std::string::npos; });
    }
    return false;
}

bool WriteConversationPdf(const Sms &sms, const wxString &folder, const wxString &path,
                          const DomainExport::Links &shown, std::vector<wxString> &unshown)
{
    const bool letter = UsesLetterPaper();
    const double width = letter ? 612 : 595.28, height = letter ? 792 : 841.89;
    Surface surface(cairo_pdf_surface_create(path.fn_str(), width, height), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    Cairo cr(cairo_create(surface.get()), cairo_destroy);
    {
        const wxString title = sms.another.empty() ? sms.phone : sms.another;
        // The first and last messages are taken as the ends of the range, so the messages have to
        // come in date order.
        const wxString range = sms.messages.empty() ? wxString()
                                                    : wxString::FromUTF8(sms.messages.front()->date + " \u2013 " +
                                                                         sms.messages.back()->date);
        // pages draws on cr, so this block ends its life before cr is released below.
        PdfPages pages(cr.get(), width, height, title, range);
        // The map is complete before drawing starts, so a reply finds its message wherever that
        // stands in the list. Of messages sharing a guid, emplace keeps the first.
        std::map<std::string, const Message *> byGuid;
        for (const Message *message : sms.messages)
            byGuid.emplace(message->guid, message);
        for (const Message *message : sms.messages) {
            auto answered = message->replyTo.empty() ? byGuid.end() : byGuid.find(message->replyTo);
            pages.Message(*message, answered == byGuid.end() ? nullptr : answered->second, folder, shown);
        }
        pages.Finish();
        unshown.insert(unshown.end(), pages.Unshown().begin(), pages.Unshown().end());
    }
    cr.reset();
    // Finishing writes out what Cairo still holds, so a failure to write may show only in the
    // status read after it.
    cairo_surface_finish(surface.get());
    return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}
