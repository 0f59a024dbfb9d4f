/*
** A conversation of 300,000 messages (and 100,000) in the conversation view,
** in a real window (run under xvfb-run): the time from the call that shows it
** to its first painting, the memory the view adds per message beyond the
** records, and the bubbles painted at several depths (consecutive messages,
** the one on top where its share of the column's height puts it).
*/
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <wx/app.h>
#include <wx/frame.h>

#include "bench/verdict.h"
#include "window_bench.h"
#include "window/content/nv_kind_message_window.h"

namespace {

using Clock = std::chrono::steady_clock;

Sms *Conversation(int count)
{
    Sms *conversation = new Sms;
    for (int i = 0; i < count; ++i) {
        Message *message = new Message;
        message->text = "Message " + std::to_string(i) +
                        (i % 7 == 0 ? ": a longer one that wraps over two or three lines of the bubble, as real ones do"
                                    : "");
        message->date = "2024-03-01 12:00:00";
        message->type = i % 2;
        conversation->messages.push_back(message);
    }
    return conversation;
}

// The number in the text of the painted bubble that covers the column's y
// (the first one above the first bubble), when the painted bubbles are
// consecutive messages; else -1.
int TopMessage(const NvKindMessageWindow &view, int y)
{
    int covering = -1, previous = -1;
    for (const MessageShow *bubble : view.Bubbles()) {
        long number = -1;
        if (bubble->lines.empty() || !bubble->lines[0].AfterFirst(' ').BeforeFirst(':').ToLong(&number) ||
            (previous >= 0 && number != previous + 1))
            return -1;
        previous = static_cast<int>(number);
        if (bubble->topY <= y || covering < 0)
            covering = previous;
    }
    return covering;
}

bool Measure(NvKindMessageWindow *view, int count)
{
    Sms *conversation = Conversation(count);
    const long before = Resident();
    const Clock::time_point start = Clock::now();
    view->ShowConversation(conversation, nullptr);
    view->Update();
    const double shown = std::chrono::duration<double>(Clock::now() - start).count();
    const long added = Resident() - before;
    const double perMessage = static_cast<double>(added) / count;
    std::printf("%d messages: shown and painted in %.3f s (goal <= 0.5 s: %s); view memory %.0f bytes a message "
                "(goal < 300: %s)\n",
                count, shown, bench::Verdict(shown <= 0.5), perMessage, bench::Verdict(perMessage < 300));
    bool right = true;
    int unitX = 0, unitY = 0;
    view->GetScrollPixelsPerUnit(&unitX, &unitY);
    for (double depth : {0.0, 0.25, 0.5, 0.999}) {
        const int units = static_cast<int>(view->GetVirtualSize().y * depth / unitY);
        const Clock::time_point scrolled = Clock::now();
        view->Scroll(0, units);
        view->Refresh();
        view->Update();
        const double painted = std::chrono::duration<double>(Clock::now() - scrolled).count();
        const int top = view->GetViewStart().y * unitY;
        const int shown = TopMessage(*view, top);
        // Every seventh message is taller, so a message's place grows with its
        // number: the one on top is within a period of its share of the height.
        const double expected = static_cast<double>(top) * count / view->GetVirtualSize().y;
        const bool ok = shown >= 0 && std::abs(shown - expected) <= 8;
        std::printf("  at %5.1f%%: message %d on top (expected about %.0f), painted in %.1f ms, %s\n", depth * 100,
                    shown, expected, painted * 1000, ok ? "right bubble" : "WRONG bubble");
        right = right && ok;
    }
    // A wider view widens the bubbles: every message's lines are broken again,
    // and the message on top stays there.
    const int topBefore = TopMessage(*view, view->GetViewStart().y * unitY);
    const Clock::time_point widening = Clock::now();
    view->SetSize(680, 560);
    view->Update();
    const double widened = std::chrono::duration<double>(Clock::now() - widening).count();
    const int topAfter = TopMessage(*view, view->GetViewStart().y * unitY);
    std::printf("  widened to 680 px: lines broken again in %.3f s (goal <= 0.5 s: %s), message %d on top before, %d "
                "after: %s\n",
                widened, bench::Verdict(widened <= 0.5), topBefore, topAfter,
                topBefore >= 0 && std::abs(topAfter - topBefore) <= 1 ? "kept" : "MOVED");
    right = right && topBefore >= 0 && std::abs(topAfter - topBefore) <= 1;
    view->SetSize(420, 560);
    view->Clear();
    delete conversation;
    return right;
}

} // namespace

int main(int argc, char **argv)
{
    if (!StartToolkit(argc, argv))
        return 1;
    wxFrame *frame = new wxFrame(nullptr, wxID_ANY, "conversation", wxDefaultPosition, wxSize(700, 600));
    NvKindMessageWindow *view = new NvKindMessageWindow;
    view->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(420, 560));
    frame->Show();
    Settle();
    bool right = true;
    for (int count : {100000, 300000})
        right = Measure(view, count) && right;
    frame->Destroy();
    Settle();
    wxEntryCleanup();
    return right ? 0 : 1;
}
