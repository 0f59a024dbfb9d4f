/*
 * Decides which thumbnails to make next, nearest the focus first, under one mutex. Take moves a
 * run of entries from Wanted to Taken, and Delivered marks them Made and returns those too far
 * from the focus, which are Wanted again.
 */
#include "domain/thumbnail_queue.h"

#include <algorithm>

ThumbnailQueue::ThumbnailQueue(int count) : states_(static_cast<std::size_t>(std::max(count, 0)), Wanted) {}

bool ThumbnailQueue::Focus(int first)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const int count = static_cast<int>(states_.size());
    focus_ = std::min(std::max(first, 0), count);
    const int end = std::min(count, focus_ + kAhead);
    return std::find(states_.begin() + focus_, states_.begin() + end, Wanted) != states_.begin() + end;
}

bool ThumbnailQueue::Take(int most, int &first, int &last)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const int end = std::min(static_cast<int>(states_.size()), focus_ + kAhead);
    first = focus_;
    while (first < end && states_[first] != Wanted)
        ++first;
    if (first == end)
        return false;
    last = first;
    // Both ends are inclusive: with 5, 6 and 7 Wanted and most 2, the run is 5 to 6.
    while (last + 1 < end && last + 1 - first < most && states_[last + 1] == Wanted)
        ++last;
    std::fill(states_.begin() + first, states_.begin() + last + 1, Taken);
    return true;
}

std::vector<int> ThumbnailQueue::Delivered(int first, int last)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const int count = static_cast<int>(states_.size());
    for (int i = std::max(first, 0); i <= last && i < count; ++i)
        states_[i] = Made;
    std::vector<int> far;
    // Keeps kAhead entries before the focus and twice as many from it on.
    const int keepFrom = focus_ - kAhead, keepTo = focus_ + 2 * kAhead;
    for (int i = 0; i < count; ++i)
        if (states_[i] == Made && (i < keepFrom || i >= keepTo)) {
            states_[i] = Wanted;
            far.push_back(i);
        }
    return far;
}
