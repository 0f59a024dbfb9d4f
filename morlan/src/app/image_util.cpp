/*
 * Loads skin images out of the theme archive through wxWidgets' virtual file system, and cuts,
 * stretches, tiles and outlines bitmaps. LoadBitmap and AppIcon both go through GetBitmap, so a
 * failure reaches them as an invalid bitmap. GetBitmap depends on an archive handler and image
 * handlers being registered beforehand, which MainApp::OnInit does.
 */
#include "app/image_util.h"

#include <memory>
#include <wx/dcmemory.h>
#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/log.h>

#include "app/app_util.h"

namespace {

// image made width wide by repeating its middle column; never narrower.
wxImage Widen(const wxImage &image, int width)
{
    const int w = image.GetWidth(), h = image.GetHeight(), middle = w / 2;
    if (width <= w || w == 0)
        return image;
    wxImage wide(width, h);
    wide.Paste(image.GetSubImage(wxRect(0, 0, middle, h)), 0, 0);
    // The three pieces fill the new width exactly: for w 5 and width 9, columns 0 and 1 stay,
    // column 2 is scaled to 5 columns at x 2, and columns 3 and 4 land at x 7.
    wide.Paste(image.GetSubImage(wxRect(middle, 0, 1, h)).Scale(width - w + 1, h), middle, 0);
    wide.Paste(image.GetSubImage(wxRect(middle + 1, 0, w - middle - 1, h)), width - (w - middle - 1), 0);
    return wide;
}

} // namespace

wxBitmap ImageUtil::GetBitmap(const wxString &name, wxBitmapType type)
{
    wxString location = wxFileSystem::FileNameToURL(AppUtil::GetResourceDir() + "/Themes/default.zip") +
                        "#zip:" + name;
    wxFileSystem fileSystem;
    std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(location, wxFS_READ));
    if (!file || file->GetStream() == nullptr)
        return wxNullBitmap;
    // An entry that does not decode is reported by the invalid result alone, without a wxWidgets
    // log message.
    wxLogNull quiet;
    wxImage image(*file->GetStream(), type);
    if (!image.IsOk())
        return wxNullBitmap;
    wxBitmap bitmap(image);
    return bitmap.IsOk() ? bitmap : wxNullBitmap;
}

wxBitmap *ImageUtil::LoadBitmap(const wxString &name, wxBitmapType type)
{
    wxBitmap bitmap = GetBitmap(name, type);
    return bitmap.IsOk() ? new wxBitmap(bitmap) : nullptr;
}

wxBitmap ImageUtil::CropBitmap(const wxBitmap &source, int x, int y, int width, int height)
{
    if (!source.IsOk() || width <= 0 || height <= 0)
        return wxNullBitmap;
    wxBitmap target(width, height);
    wxMemoryDC to(target);
    wxMemoryDC from;
    from.SelectObjectAsSource(source);
    to.Blit(0, 0, width, height, &from, x, y, wxCOPY, true);
    // The bitmap must leave the DC before the caller uses it or selects it elsewhere.
    to.SelectObject(wxNullBitmap);
    from.SelectObject(wxNullBitmap);
    return target;
}

wxBitmap ImageUtil::StretchBitmap(const wxBitmap &piece, int width, int height)
{
    if (!piece.IsOk())
        return piece;
    wxImage image = piece.ConvertToImage();
    if (image.HasAlpha())
        image.ClearAlpha(); // backgrounds are opaque
    // Widen works on columns only, so a quarter turn lets it stretch the height too; the turn back
    // restores the orientation.
    image = Widen(image, width).Rotate90();
    return wxBitmap(Widen(image, height).Rotate90(false));
}

wxBitmap *ImageUtil::NewCroppedBitmap(const wxBitmap &source, int x, int y, int width, int height)
{
    // The caller owns the result, which is not null even when the crop fails: it then points to an
    // invalid bitmap.
    return new wxBitmap(CropBitmap(source, x, y, width, height));
}

bool ImageUtil::TileBitmap(wxBitmap &target, const wxBitmap &tile)
{
    const int W = target.GetWidth(), H = target.GetHeight();
    const int w = tile.GetWidth(), h = tile.GetHeight();
    if (!target.IsOk() || !tile.IsOk() || w <= 0 || h <= 0)
        return true;
    wxMemoryDC to(target);
    wxMemoryDC from;
    from.SelectObjectAsSource(tile);
    // Tiles at the right and bottom are cut to what is left: a tile 30 wide covers 100 pixels as
    // 30, 30, 30 and 10.
    for (int y = 0; y < H; y += h)
        for (int x = 0; x < W; x += w)
            to.Blit(x, y, std::min(w, W - x), std::min(h, H - y), &from, 0, 0, wxCOPY, true);
    to.SelectObject(wxNullBitmap);
    from.SelectObject(wxNullBitmap);
    return true;
}

wxRegion ImageUtil::RoundedRegion(int width, int height, double radius)
{
    wxBitmap mask(width, height);
    {
        wxMemoryDC dc(mask);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRoundedRectangle(0, 0, width, height, radius);
    }
    // The DC's scope has ended, so the mask is free to be read; pixels that are exactly black stay
    // outside the region.
    return wxRegion(mask, *wxBLACK, 0);
}

wxIcon ImageUtil::AppIcon()
{
    wxIcon icon;
    const wxBitmap bitmap = GetBitmap("image/toolbar/application.png", wxBITMAP_TYPE_PNG);
    if (bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    return icon;
}
