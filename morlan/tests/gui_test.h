/*
** Helpers of the GUI tests: the staged application directory, and running
** the event loop until queued events and repaints are handled.
*/
#ifndef GUI_TEST_H
#define GUI_TEST_H

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/window.h>

// Sets TZ for a test and gives the process its own zone back after it.
class ZoneGuard {
public:
    explicit ZoneGuard(const char *zone)
    {
        if (const char *tz = std::getenv("TZ"))
            saved = tz;
        Set(zone);
    }
    ~ZoneGuard()
    {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void Set(const char *zone)
    {
        if (zone != nullptr)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved;
};

wxString TestAppDir();
void Yield(int rounds = 20);

// Sends a mouse event of type to window at pos (window coordinates).
inline void SendMouse(wxWindow *window, wxEventType type, wxPoint pos, bool leftDown = false)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(pos);
    event.m_leftDown = leftDown;
    window->GetEventHandler()->ProcessEvent(event);
}

#endif
