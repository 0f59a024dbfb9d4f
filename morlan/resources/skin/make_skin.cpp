/*
** Draws the program's skin and packs it: every image of Themes/default.zip
** is painted here with vector shapes and DejaVu glyphs, so the artwork is
** ours and rebuilt with the program.  Usage: make_skin OUTPUT.zip
*/
#include <functional>
#include <memory>
#include <wx/brush.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace {

const wxColour kHeaderTop(24, 52, 96);
const wxColour kHeaderBottom(36, 84, 148);
const wxColour kContent(243, 245, 248);
const wxColour kAccent(32, 118, 222);
const wxColour kAccentDark(22, 92, 180);
const wxColour kGreen(46, 160, 92);
const wxColour kGreenDark(34, 128, 72);

using Painter = std::function<void(wxGraphicsContext &, int width, int height)>;

// Gives back a picture that is transparent wherever paint drew nothing. That is how rounded
// corners and the area round a glyph stay see-through in the PNG.
wxImage Draw(int width, int height, const Painter &paint)
{
    wxImage image(width, height);
    image.InitAlpha();
    // InitAlpha leaves the pixels opaque, so the alpha has to be cleared before the context is
    // made; otherwise unpainted areas would come out as solid black.
    std::fill_n(image.GetAlpha(), width * height, 0);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromImage(image));
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    paint(*gc, width, height);
    gc.reset(); // the image holds the drawing once the context is gone
    return image;
}

// Each Add paints one picture, encodes it as PNG in memory and copies the bytes into a new zip
// entry. Entries are written one after the other, so the calls must not be nested, and Close comes
// after the last one.
class SkinArchive {
public:
    explicit SkinArchive(const wxString &path) : file(path), zip(file) {}

    void Add(const wxString &name, int width, int height, const Painter &paint)
    {
        const wxImage image = Draw(width, height, paint);
        wxMemoryOutputStream png;
        image.SaveFile(png, wxBITMAP_TYPE_PNG);
        zip.PutNextEntry(name);
        wxMemoryInputStream in(png);
        zip.Write(in);
    }

    // The zip goes first because closing it writes the archive's directory through file. When that
    // fails, file is left to its destructor and the result is false.
    bool Close() { return zip.Close() && file.Close(); }

private:
    // zip keeps a reference to file, so file has to be declared first: it is then built before zip
    // and destroyed after it.
    wxFFileOutputStream file;
    wxZipOutputStream zip;
};

wxFont Font(double size, bool bold = false)
{
    return wxFont(wxFontInfo(size).FaceName("DejaVu Sans").Bold(bold));
}

// The setting holds for all later drawing until the next Fill or Stroke. Without a pen a shape
// covers exactly the rectangle it is given, with no outline added.
void Fill(wxGraphicsContext &gc, const wxColour &colour)
{
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(colour));
}

void Stroke(wxGraphicsContext &gc, const wxColour &colour, double width)
{
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(colour).Width(width).Cap(wxCAP_ROUND).Join(wxJOIN_ROUND)));
}

// Puts the middle of the text's box at (cx, cy): text measuring 20 by 12 around (30, 30) starts at
// (20, 24). The font must be set first, because GetTextExtent measures with the context's current
// font.
void CentredText(wxGraphicsContext &gc, const wxString &text, const wxFont &font, const wxColour &colour,
                 double cx, double cy)
{
    gc.SetFont(font, colour);
    double w, h;
    gc.GetTextExtent(text, &w, &h);
    gc.DrawText(text, cx - w / 2, cy - h / 2);
}

// A band 116 high with a faint light line at y 36, which is also the height of the title-bar
// buttons. The side column of bg2.png starts at 116, so the two numbers have to change together.
void Header(wxGraphicsContext &gc, int width)
{
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(gc.CreateLinearGradientBrush(0, 0, 0, 116, kHeaderTop, kHeaderBottom));
    gc.DrawRectangle(0, 0, width, 116);
    Fill(gc, wxColour(255, 255, 255, 18));
    gc.DrawRectangle(0, 36, width, 1);
}

void Backgrounds(SkinArchive &skin)
{
    // Later shapes cover earlier ones, so the order is ground, header, panel. The white panel
    // leaves 190 free on both sides: 190 + 620 + 190 = 1000.
    skin.Add("image/base/bg.png", 1000, 680, [](wxGraphicsContext &gc, int w, int h) {
        Fill(gc, kContent);
        gc.DrawRectangle(0, 0, w, h);
        Header(gc, w);
        Fill(gc, *wxWHITE);
        gc.DrawRoundedRectangle(190, 206, 620, 380, 10);
    });
    skin.Add("image/base/bg2.png", 1000, 680, [](wxGraphicsContext &gc, int w, int h) {
        Fill(gc, kContent);
        gc.DrawRectangle(0, 0, w, h);
        Header(gc, w);
        Fill(gc, wxColour(230, 235, 242));
        gc.DrawRectangle(0, 116, 232, h - 116);
    });
    skin.Add("image/dialog/dialog_bg.png", 400, 300, [](wxGraphicsContext &gc, int w, int h) {
        Fill(gc, *wxWHITE);
        gc.DrawRectangle(0, 0, w, h);
        // Only the brush is replaced here; the transparent pen still comes from the Fill above.
        gc.SetBrush(gc.CreateLinearGradientBrush(0, 0, 0, 36, kHeaderTop, kHeaderBottom));
        gc.DrawRectangle(0, 0, w, 36);
        Fill(gc, kAccent);
        // The disc spans 174 to 226 across and 54 to 106 down, which puts its centre at (200, 80),
        // where the letter is centred.
        gc.DrawEllipse(w / 2 - 26, 54, 52, 52);
        CentredText(gc, "M", Font(24, true), *wxWHITE, w / 2, 80);
    });
}

// A title-bar button: a glyph over nothing, a soft or red square, or a darker one.
void TitleButton(SkinArchive &skin, const wxString &name, const wxColour &hover, const wxColour &pressed,
                 const std::function<void(wxGraphicsContext &)> &glyph)
{
    const wxColour fills[] = {wxColour(0, 0, 0, 0), hover, pressed};
    const wxString states[] = {"normal", "hover", "pressed"};
    // "setting" follows another naming scheme than the rest: its second picture is
    // setting-current.png, while that of "close" is close_hover.png.
    const bool dashed = name == "setting";
    for (int i = 0; i < 3; ++i) {
        wxString state = dashed ? (i == 1 ? "current" : states[i]) : states[i];
        wxString entry = "image/titlebar/" + name + (dashed ? "-" : "_") + state + ".png";
        // Add runs the painter before it returns, so capturing the locals by reference is enough.
        // The same holds for the other painters here that capture by reference.
        skin.Add(entry, 46, 36, [&, i](wxGraphicsContext &gc, int w, int h) {
            Fill(gc, fills[i]);
            gc.DrawRectangle(0, 0, w, h);
            glyph(gc);
        });
    }
}

// Draws eight teeth by turning the coordinates 45 degrees at a time about (cx, cy), then the disc
// over their roots and the hub on top. The state is restored before the disc, whose position is
// given in the button's own coordinates.
void Gear(wxGraphicsContext &gc, double cx, double cy, double r)
{
    Fill(gc, *wxWHITE);
    gc.PushState();
    gc.Translate(cx, cy);
    for (int i = 0; i < 8; ++i) {
        gc.Rotate(M_PI / 4);
        // With r = 5.5 a tooth runs from 7.9 to 3.3 away from the centre. It starts 2.2 inside the
        // disc, so no gap shows between them.
        gc.DrawRoundedRectangle(-1.9, -r - 2.4, 3.8, 4.6, 1);
    }
    gc.PopState();
    gc.DrawEllipse(cx - r, cy - r, 2 * r, 2 * r);
    // The hub is painted in the header's top colour and not cut out, so it keeps that colour over
    // the hover and pressed fills too. It has to follow kHeaderTop.
    Fill(gc, kHeaderTop);
    gc.DrawEllipse(cx - r / 2.4, cy - r / 2.4, r / 1.2, r / 1.2);
}

// The glyphs are placed around (23, 18), the middle of a 46 by 36 button: the cross, for one, runs
// from (18, 13) to (28, 23). The two soft colours are translucent white and so lighten whatever
// background the button lies on.
void TitleBar(SkinArchive &skin)
{
    const wxColour soft(255, 255, 255, 40), softer(255, 255, 255, 70);
    TitleButton(skin, "close", wxColour(232, 17, 35), wxColour(170, 12, 26), [](wxGraphicsContext &gc) {
        Stroke(gc, *wxWHITE, 1.6);
        gc.StrokeLine(18, 13, 28, 23);
        gc.StrokeLine(28, 13, 18, 23);
    });
    TitleButton(skin, "minimize", soft, softer, [](wxGraphicsContext &gc) {
        Stroke(gc, *wxWHITE, 1.6);
        gc.StrokeLine(18, 18.5, 28, 18.5);
    });
    TitleButton(skin, "maximize", soft, softer, [](wxGraphicsContext &gc) {
        Stroke(gc, *wxWHITE, 1.4);
        gc.DrawRectangle(18.5, 13.5, 10, 10);
    });
    TitleButton(skin, "restore", soft, softer, [](wxGraphicsContext &gc) {
        Stroke(gc, *wxWHITE, 1.4);
        gc.DrawRectangle(17.5, 15.5, 8, 8);
        // Only the part of the rear square that the front one leaves visible is drawn: up from the
        // front's top edge, across, down, and back to its right edge at x 25.5.
        gc.StrokeLine(20.5, 15.5, 20.5, 12.5);
        gc.StrokeLine(20.5, 12.5, 28.5, 12.5);
        gc.StrokeLine(28.5, 12.5, 28.5, 20.5);
        gc.StrokeLine(28.5, 20.5, 25.5, 20.5);
    });
    TitleButton(skin, "setting", soft, softer, [](wxGraphicsContext &gc) { Gear(gc, 23, 18, 5.5); });
}

// The program's own picture, drawn on 60 x 60 and scaled to any size.
void PaintApplication(wxGraphicsContext &gc, int width, int height)
{
    // Must come before any drawing, since it applies only to what follows. Pen widths shrink as
    // well: at 16 x 16 the factor is about 0.27, and the arrow's width of 3 becomes 0.8 pixels.
    gc.Scale(width / 60.0, height / 60.0);
    Fill(gc, *wxWHITE);
    gc.DrawRoundedRectangle(2, 2, 56, 56, 14);
    Fill(gc, kAccent);
    gc.DrawRoundedRectangle(19, 11, 22, 38, 5);
    Fill(gc, *wxWHITE);
    gc.DrawRoundedRectangle(22, 15, 16, 27, 2);
    gc.DrawEllipse(28, 43.5, 4, 4);
    Stroke(gc, kGreen, 3);
    gc.StrokeLine(30, 20, 30, 34);
    gc.StrokeLine(25, 29, 30, 34);
    gc.StrokeLine(35, 29, 30, 34);
}

// Help and home share the fills and the 40 by 34 size, and their glyphs sit around (20, 17). Names
// are put together from the state, as in help-current.png.
void Toolbar(SkinArchive &skin)
{
    skin.Add("image/toolbar/application.png", 60, 60, PaintApplication);
    const wxString states[] = {"normal", "current", "pressed"};
    const wxColour fills[] = {wxColour(0, 0, 0, 0), wxColour(255, 255, 255, 40), wxColour(255, 255, 255, 70)};
    for (int i = 0; i < 3; ++i) {
        skin.Add("image/toolbar/help-" + states[i] + ".png", 40, 34, [&, i](wxGraphicsContext &gc, int w, int h) {
            Fill(gc, fills[i]);
            gc.DrawRoundedRectangle(0, 0, w, h, 6);
            Stroke(gc, *wxWHITE, 1.6);
            gc.DrawEllipse(11, 8, 18, 18);
            CentredText(gc, "?", Font(10, true), *wxWHITE, 20, 17);
        });
        skin.Add("image/toolbar/home-" + states[i] + ".png", 40, 34, [&, i](wxGraphicsContext &gc, int w, int h) {
            Fill(gc, fills[i]);
            gc.DrawRoundedRectangle(0, 0, w, h, 6);
            Stroke(gc, *wxWHITE, 1.8);
            // The path stays open, so stroking it gives two slopes without a line between the
            // eaves. They reach 3.5 past the walls on either side.
            wxGraphicsPath roof = gc.CreatePath();
            roof.MoveToPoint(10, 17);
            roof.AddLineToPoint(20, 8);
            roof.AddLineToPoint(30, 17);
            gc.StrokePath(roof);
            gc.DrawRectangle(13.5, 16, 13, 10);
            Fill(gc, *wxWHITE);
            gc.DrawRectangle(18, 20, 4, 6);
        });
    }
}

// A text button in three states: base colour, lighter on hover, darker pressed.
void TextButton(SkinArchive &skin, const wxString &prefix, const wxString &hoverName, int width, int height,
                const wxString &text, const wxColour &base, const wxColour &dark, const wxColour &ink)
{
    // ChangeLightness takes 100 as unchanged and 200 as white, so 112 moves each channel 12
    // percent of the way to white: a red of 32 becomes about 59.
    const wxColour fills[] = {base, base.ChangeLightness(112), dark};
    const wxString states[] = {"normal", hoverName, "pressed"};
    for (int i = 0; i < 3; ++i)
        skin.Add(prefix + "-" + states[i] + ".png", width, height, [&, i](wxGraphicsContext &gc, int w, int h) {
            Fill(gc, fills[i]);
            // The radius follows the height and makes the ends nearly half circles: a button 36
            // high gets 16.
            gc.DrawRoundedRectangle(0.5, 0.5, w - 1, h - 1, h / 2.0 - 2);
            CentredText(gc, text, Font(10.5, true), ink, w / 2.0, h / 2.0);
        });
}

void Buttons(SkinArchive &skin)
{
    // Characters outside ASCII are written as UTF-8 bytes and decoded explicitly, because a plain
    // literal would be converted with the current locale's encoding.
    TextButton(skin, "image/base/next", "current", 120, 36, wxString::FromUTF8("Next  \xE2\x80\xBA"), kAccent,
               kAccentDark, *wxWHITE);
    TextButton(skin, "image/base/ok", "current", 90, 32, "OK", kAccent, kAccentDark, *wxWHITE);
    TextButton(skin, "image/base/open", "current", 150, 36, wxString::FromUTF8("Open folder\xE2\x80\xA6"),
               wxColour(222, 227, 234), wxColour(200, 206, 214), wxColour(40, 52, 70));
    // The spaces after the last escape are needed: a hex escape takes in every hex digit that
    // follows, and the first letters of "Back" are such digits.
    TextButton(skin, "image/content/back", "current", 110, 36, wxString::FromUTF8("\xE2\x80\xB9  Back"),
               wxColour(222, 227, 234), wxColour(200, 206, 214), wxColour(40, 52, 70));
    TextButton(skin, "image/content/recover", "current", 140, 36, "Recover", kGreen, kGreenDark, *wxWHITE);
}

void SmallIcons(SkinArchive &skin)
{
    skin.Add("image/base/lock.png", 16, 16, [](wxGraphicsContext &gc, int, int) {
        Stroke(gc, wxColour(90, 100, 115), 1.6);
        // The shackle reaches down to 10.5, and the body, drawn after it from y 7, hides its lower
        // part.
        gc.DrawRoundedRectangle(4.5, 1.5, 7, 9, 3.5);
        Fill(gc, wxColour(230, 160, 40));
        gc.DrawRoundedRectangle(2, 7, 12, 8, 1.5);
    });
    skin.Add("image/base/delete.png", 16, 16, [](wxGraphicsContext &gc, int, int) {
        Fill(gc, wxColour(220, 53, 69));
        gc.DrawEllipse(1, 1, 14, 14);
        Stroke(gc, *wxWHITE, 1.8);
        gc.StrokeLine(5, 5, 11, 11);
        gc.StrokeLine(11, 5, 5, 11);
    });
    skin.Add("image/content/unload_picture.png", 100, 100, [](wxGraphicsContext &gc, int w, int h) {
        Fill(gc, wxColour(232, 235, 240));
        gc.DrawRoundedRectangle(0, 0, w, h, 6);
        Stroke(gc, wxColour(160, 168, 180), 3);
        gc.DrawRoundedRectangle(24, 28, 52, 42, 4);
        gc.StrokeLine(30, 64, 44, 48);
        gc.StrokeLine(44, 48, 54, 58);
        gc.StrokeLine(24, 78, 76, 24);
    });
    // A video: a film strip with a play mark.
    skin.Add("image/content/video.png", 100, 100, [](wxGraphicsContext &gc, int w, int h) {
        Fill(gc, wxColour(52, 58, 68));
        gc.DrawRoundedRectangle(0, 0, w, h, 6);
        Fill(gc, wxColour(232, 235, 240));
        // x takes the values 8, 22, 36 and so on up to 92, which makes holes 8 wide with gaps of
        // 6. Both rows keep 8 pixels from the top and bottom edges.
        for (int x = 8; x < 96; x += 14) {
            gc.DrawRectangle(x, 8, 8, 8);
            gc.DrawRectangle(x, 84, 8, 8);
        }
        wxGraphicsPath play = gc.CreatePath();
        play.MoveToPoint(40, 34);
        play.AddLineToPoint(66, 50);
        play.AddLineToPoint(40, 66);
        play.CloseSubpath();
        gc.FillPath(play);
    });
}

// A category tile: a coloured rounded square with a white glyph.
void Tile(SkinArchive &skin, const wxString &name, const wxColour &colour,
          const std::function<void(wxGraphicsContext &)> &glyph)
{
    skin.Add("image/content/" + name + ".png", 20, 20, [&](wxGraphicsContext &gc, int, int) {
        Fill(gc, colour);
        gc.DrawRoundedRectangle(0, 0, 20, 20, 5);
        glyph(gc);
    });
}

// The returned painter keeps the pointer and not a copy of the text, so utf8 must live until the
// tile is drawn. String literals, as CategoryIcons passes them, do.
std::function<void(wxGraphicsContext &)> Glyph(const char *utf8, double size = 9)
{
    return [utf8, size](wxGraphicsContext &gc) {
        CentredText(gc, wxString::FromUTF8(utf8), Font(size, true), *wxWHITE, 10, 10);
    };
}

void CategoryIcons(SkinArchive &skin)
{
    Tile(skin, "call-history", wxColour(52, 199, 89), Glyph("\xE2\x98\x8E", 10));
    Tile(skin, "contacts", wxColour(142, 142, 147), [](wxGraphicsContext &gc) {
        Fill(gc, *wxWHITE);
        gc.DrawEllipse(7, 3.5, 6, 6);
        gc.DrawRoundedRectangle(4, 11, 12, 6, 3);
    });
    Tile(skin, "messages", wxColour(48, 209, 88), [](wxGraphicsContext &gc) {
        Fill(gc, *wxWHITE);
        gc.DrawEllipse(3, 4, 14, 10);
        wxGraphicsPath tail = gc.CreatePath();
        tail.MoveToPoint(5, 11);
        tail.AddLineToPoint(4, 16);
        tail.AddLineToPoint(9, 13);
        gc.FillPath(tail);
    });
    Tile(skin, "notes", wxColour(255, 204, 0), [](wxGraphicsContext &gc) {
        Stroke(gc, *wxWHITE, 1.5);
        for (double y : {6.5, 10.0, 13.5})
            gc.StrokeLine(5, y, 15, y);
    });
    Tile(skin, "safari", wxColour(10, 132, 255), [](wxGraphicsContext &gc) {
        Stroke(gc, *wxWHITE, 1.3);
        gc.DrawEllipse(3.5, 3.5, 13, 13);
        Fill(gc, *wxWHITE);
        wxGraphicsPath needle = gc.CreatePath();
        needle.MoveToPoint(13, 7);
        needle.AddLineToPoint(11, 11);
        needle.AddLineToPoint(7, 13);
        needle.AddLineToPoint(9, 9);
        needle.CloseSubpath();
        gc.FillPath(needle);
    });
    Tile(skin, "calendar", wxColour(255, 59, 48), [](wxGraphicsContext &gc) {
        Fill(gc, *wxWHITE);
        gc.DrawRoundedRectangle(3.5, 5, 13, 11.5, 2);
        CentredText(gc, "31", Font(6.5, true), wxColour(255, 59, 48), 10, 11);
    });
    Tile(skin, "reminders", wxColour(255, 149, 0), Glyph("\xE2\x9C\x93", 10));
    Tile(skin, "voice-memos", wxColour(58, 58, 60), [](wxGraphicsContext &gc) {
        Stroke(gc, wxColour(255, 69, 58), 1.6);
        const double heights[] = {4, 8, 11, 6, 9, 3};
        for (int i = 0; i < 6; ++i)
            gc.StrokeLine(4.5 + i * 2.2, 10 - heights[i] / 2, 4.5 + i * 2.2, 10 + heights[i] / 2);
    });
    Tile(skin, "camera-roll", wxColour(99, 99, 102), [](wxGraphicsContext &gc) {
        Fill(gc, *wxWHITE);
        gc.DrawRoundedRectangle(3, 6, 14, 10, 2);
        gc.DrawRectangle(7, 4.5, 6, 2);
        Fill(gc, wxColour(99, 99, 102));
        gc.DrawEllipse(7, 8, 6, 6);
    });
    Tile(skin, "whatsapp", wxColour(37, 211, 102), [](wxGraphicsContext &gc) {
        Stroke(gc, *wxWHITE, 1.6);
        gc.DrawEllipse(3.5, 3.5, 13, 13);
        CentredText(gc, wxString::FromUTF8("\xE2\x98\x8E"), Font(7, true), *wxWHITE, 10, 10);
    });
    // The timeline: bars of a chart.
    Tile(skin, "timeline", wxColour(88, 86, 214), [](wxGraphicsContext &gc) {
        gc.SetBrush(*wxWHITE_BRUSH);
        gc.SetPen(*wxTRANSPARENT_PEN);
        const double heights[] = {5, 9, 6, 11};
        for (int i = 0; i < 4; ++i)
            gc.DrawRectangle(4 + i * 3.2, 15 - heights[i], 2.2, heights[i]);
    });
    // The voicemail symbol: two reels joined at their feet.
    Tile(skin, "voicemail", wxColour(0, 122, 255), [](wxGraphicsContext &gc) {
        Stroke(gc, *wxWHITE, 1.6);
        gc.DrawEllipse(3, 7, 5.5, 5.5);
        gc.DrawEllipse(11.5, 7, 5.5, 5.5);
        gc.StrokeLine(5.75, 12.5, 14.25, 12.5);
    });
    Tile(skin, "photos", wxColour(255, 255, 255), [](wxGraphicsContext &gc) {
        const wxColour petals[] = {{255, 149, 0}, {255, 204, 0}, {52, 199, 89}, {10, 132, 255},
                                   {175, 82, 222}, {255, 59, 48}};
        gc.PushState();
        gc.Translate(10, 10);
        for (const wxColour &petal : petals) {
            Fill(gc, wxColour(petal.Red(), petal.Green(), petal.Blue(), 200));
            gc.DrawEllipse(-2.5, -8, 5, 8);
            gc.Rotate(M_PI / 3);
        }
        gc.PopState();
    });
}

// One side's bubble: a top with room for the date, a middle strip repeated to
// fit the text, and a bottom with the tail on the speaker's side.
void Bubbles(SkinArchive &skin, const wxString &side, const wxColour &fill, bool tailLeft)
{
    // The tail gets 12 pixels on its side: the body spans 12 to 230 with the tail on the left and
    // 0 to 218 with it on the right. All three pieces use the same span, so that they line up when
    // stacked.
    const int width = 230, left = tailLeft ? 12 : 0, right = tailLeft ? width : width - 12;
    const wxString prefix = "image/content/message/" + side;
    skin.Add(prefix + "_top.png", width, 24, [=](wxGraphicsContext &gc, int, int) {
        Fill(gc, fill);
        // The shape is 40 high in a picture of 24, so its lower round corners are cut off and its
        // sides run straight into the middle strip.
        gc.DrawRoundedRectangle(left, 0, right - left, 40, 12);
    });
    skin.Add(prefix + "_center.png", width, 4, [=](wxGraphicsContext &gc, int, int) {
        Fill(gc, fill);
        gc.DrawRectangle(left, 0, right - left, 4);
    });
    skin.Add(prefix + "_bottom.png", width, 16, [=](wxGraphicsContext &gc, int w, int h) {
        // Unlike the other two pieces, this one is opaque: white shows around the corners and the
        // tail.
        Fill(gc, *wxWHITE);
        gc.DrawRectangle(0, 0, w, h);
        Fill(gc, fill);
        // Starting at -12 cuts off the upper half, and only the round lower corners show, ending
        // at y 12.
        gc.DrawRoundedRectangle(left, -12, right - left, 24, 12);
        wxGraphicsPath tail = gc.CreatePath();
        const double edge = tailLeft ? left : right, tip = tailLeft ? 1 : width - 1;
        tail.MoveToPoint(edge, 0);
        // For a left tail the curve leaves the body at (12, 0), reaches the tip at (1, 12) and
        // bends back under it to (22, 6). The right one mirrors this from 218 to 229 and back to
        // 208.
        tail.AddQuadCurveToPoint(edge, 10, tip, 12);
        tail.AddQuadCurveToPoint(edge + (tailLeft ? 8 : -8), 11, edge + (tailLeft ? 10 : -10), 6);
        tail.CloseSubpath();
        gc.FillPath(tail);
    });
}

} // namespace

// The desktop's icons of the program: ICONS/<n>x<n>/apps/morlan.png in the hicolor sizes.
bool WriteIcons(const wxString &folder)
{
    // Stops at the first failure and leaves the icons already written. Saving needs the PNG
    // handler, so main registers the image handlers before calling this.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const wxString dir = wxString::Format("%s/%dx%d/apps", folder, size, size);
        if (!wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL) ||
            !Draw(size, size, PaintApplication).SaveFile(dir + "/morlan.png", wxBITMAP_TYPE_PNG))
            return false;
    }
    return true;
}

// make_skin SKIN.zip [ICONS]
int main(int argc, char **argv)
{
    wxInitializer init(argc, argv);
    if (argc != 2 && argc != 3)
        return 2;
    wxInitAllImageHandlers();
    // Done before the archive is opened, since opening truncates an existing file: when the icons
    // fail, the old archive is still there.
    if (argc == 3 && !WriteIcons(argv[2]))
        return 1;
    SkinArchive skin(argv[1]);
    Backgrounds(skin);
    TitleBar(skin);
    Toolbar(skin);
    Buttons(skin);
    SmallIcons(skin);
    CategoryIcons(skin);
    Bubbles(skin, "incoming", wxColour(233, 233, 235), true);
    Bubbles(skin, "outgoing", wxColour(190, 222, 255), false);
    // The exit code is 0 for success, 1 for a failed write and 2 for a wrong number of arguments.
    return skin.Close() ? 0 : 1;
}
