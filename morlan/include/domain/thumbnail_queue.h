/*
** Which thumbnails to decode next: those of the pictures in view first, then
** those just below them.  The thumbnail task takes runs from it; the window
** moves its focus as it scrolls and drops thumbnails far from view, so the
** memory they take stays the same however many pictures a backup holds.
*/
#ifndef THUMBNAIL_QUEUE_H
#define THUMBNAIL_QUEUE_H

#include <mutex>
#include <vector>

class ThumbnailQueue {
public:
    // How many pictures from the focus on are decoded ahead of the scrolling;
    // thumbnails more than this behind the focus or twice this ahead are dropped.
    static const int kAhead = 500;

    explicit ThumbnailQueue(int count);

    // GUI thread: first is the first picture in view.  True when some picture
    // from there on wants decoding.
    bool Focus(int first);

    // Task: the next run of at most most pictures that want decoding, the
    // first from the focus on; false when there is none.
    bool Take(int most, int &first, int &last);

    // GUI thread: the run's thumbnails are made.  Returns the pictures whose
    // thumbnails are now far from view: the caller frees them, and they are
    // decoded again should they come near.
    std::vector<int> Delivered(int first, int last);

private:
    enum State : unsigned char { Wanted, Taken, Made };

    std::mutex mutex_;
    std::vector<State> states_;
    int focus_ = 0;
};

#endif
