/*
** A skinned page grown beyond the size its skin was drawn for: its
** background stretched by the middle, and its children placed, each
** following the page's right and bottom edges with the edges it names; the
** others stay where the skin put them.
*/
#ifndef SKIN_LAYOUT_H
#define SKIN_LAYOUT_H

#include <vector>
#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

enum SkinEdges {
    kLeftFollows = 1,
    kRightFollows = 2,
    kTopFollows = 4,
    kBottomFollows = 8,
    kFollowsCorner = kLeftFollows | kRightFollows | kTopFollows | kBottomFollows,
    kGrows = kRightFollows | kBottomFollows,
};

// designed moved and stretched for a page growth larger than its skin's size.
wxRect Anchored(const wxRect &designed, int edges, const wxSize &growth);

class SkinLayout {
public:
    // background: the page's piece of the skin, which gives its size as drawn.
    explicit SkinLayout(const wxBitmap &background)
        : designed_(background.IsOk() ? background.GetSize() : wxSize()), background_(background), shown_(background)
    {
    }

    // Remembers where child stands now, as the skin put it.
    void Add(wxWindow *child, int edges);
    // How much larger than the skin size is; never negative.
    wxSize Growth(const wxSize &size) const;
    // Stretches the background and places every child for the page's new size.
    void Apply(const wxSize &size);
    // The background at the page's size.
    const wxBitmap &Background() const { return shown_; }

private:
    struct Child {
        wxWindow *window;
        wxRect designed;
        int edges;
    };
    wxSize designed_;
    wxBitmap background_;
    wxBitmap shown_;
    std::vector<Child> children_;
};

#endif
