/*
 * Places a page's children for a new size, working from the rectangles recorded by Add and not
 * from where they stand, so repeated resizing does not drift.
 */
#include "window/control/skin_layout.h"

#include <algorithm>

#include "app/image_util.h"

wxRect Anchored(const wxRect &designed, int edges, const wxSize &growth)
{
    // GetRight is the last pixel inside, so 1 is added. For x 100, width 50 and growth 40,
    // kRightFollows alone gives x 100, width 90; with kLeftFollows too, x 140, width 50.
    int left = designed.x, right = designed.GetRight() + 1;
    int top = designed.y, bottom = designed.GetBottom() + 1;
    if (edges & kLeftFollows)
        left += growth.x;
    if (edges & kRightFollows)
        right += growth.x;
    if (edges & kTopFollows)
        top += growth.y;
    if (edges & kBottomFollows)
        bottom += growth.y;
    return wxRect(left, top, right - left, bottom - top);
}

void SkinLayout::Add(wxWindow *child, int edges)
{
    children_.push_back({child, child->GetRect(), edges});
}

wxSize SkinLayout::Growth(const wxSize &size) const
{
    return wxSize(std::max(size.x - designed_.x, 0), std::max(size.y - designed_.y, 0));
}

void SkinLayout::Apply(const wxSize &size)
{
    // Stretched from the bitmap as drawn, not from shown_, which would blur more with each resize.
    shown_ = ImageUtil::StretchBitmap(background_, size.x, size.y);
    const wxSize growth = Growth(size);
    for (const Child &child : children_)
        child.window->SetSize(Anchored(child.designed, child.edges, growth));
}
