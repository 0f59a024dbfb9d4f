/*
** The application object: start-up reads the settings and the skin layout
** and shows the main window; exit deletes the settings.
*/
#ifndef MAIN_APP_H
#define MAIN_APP_H

#include <wx/app.h>

class MainApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};

#endif
