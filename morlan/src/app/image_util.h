/*
** The skin's images, loaded by entry name out of Themes/default.zip, and the
** cutting and tiling with which windows blend into their parent's background.
*/
#ifndef IMAGE_UTIL_H
#define IMAGE_UTIL_H

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/region.h>
#include <wx/string.h>

class ImageUtil {
public:
    // A new bitmap the caller owns, or null when the entry is missing or not an image.
    static wxBitmap *LoadBitmap(const wxString &name, wxBitmapType type);
    // The same by value; an invalid bitmap on failure.
    static wxBitmap GetBitmap(const wxString &name, wxBitmapType type);

    static wxBitmap CropBitmap(const wxBitmap &source, int x, int y, int width, int height);
    static wxBitmap *NewCroppedBitmap(const wxBitmap &source, int x, int y, int width, int height);

    // piece grown to width x height by repeating its middle column and row,
    // its edges and corners as they are: a background of uniform middle
    // strips stretched to a window's size.  Never smaller than the piece.
    static wxBitmap StretchBitmap(const wxBitmap &piece, int width, int height);

    // Paints tile repeatedly over target from 0, 0, clipped at its edges.
    static bool TileBitmap(wxBitmap &target, const wxBitmap &tile);

    // The program's own icon, for its windows; invalid when the skin lacks it.
    static wxIcon AppIcon();

    // A rounded rectangle of width x height with corners of radius: the
    // outline of the skinned windows.
    static wxRegion RoundedRegion(int width, int height, double radius);
};

#endif
