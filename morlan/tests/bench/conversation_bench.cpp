/*
** A conversation of 300,000 messages (and 100,000) in the conversation view,
** in a real window (run under xvfb-run): the time from the call that shows it
** to its first painting, the memory the view adds per message beyond the
** records, and the bubbles painted at several depths (each must be the
** message the binary search names for the top of the view).
*/
#include <chrono>
#include <cstdio>
#include <string>
#include <wx/app.h>
#include <wx/frame.h>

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

bool Measure(NvKindMessageWindow *view, int count)
{
    Sms *conversation = Conversation(count);
    const long before = Resident();
    const Clock::time_point start = Clock::now();
    view->ShowConversation(conversation, nullptr);
    view->Update();
    const double shown = std::chrono::duration<double>(Clock::now() - start).count();
    const long added = Resident() - before;
    std::printf("%d messages: shown and painted in %.3f s (goal 0.5 s); view memory %.0f bytes a message "
                "(goal under 300)\n",
                count, shown, static_cast<double>(added) / count);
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
        const int expected = view->MessageAt(view->GetViewStart().y * unitY);
        const bool ok = !view->Bubbles().empty() &&
                        view->Bubbles().front()->lines[0].StartsWith(wxString::Format("Message %d", expected));
        std::printf("  at %5.1f%%: message %d on top, painted in %.1f ms, %s\n", depth * 100, expected,
                    painted * 1000, ok ? "right bubble" : "WRONG bubble");
        right = right && ok;
    }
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
