/*
** The settings of option.cfg: seven values taken by position from the first
** child element of the root.  Read once at start-up, never written.
*/
#ifndef DOMAIN_OPTION_H
#define DOMAIN_OPTION_H

#include <wx/string.h>
#include <wx/xml/xml.h>

class DomainOption {
public:
    explicit DomainOption(const wxString &optionPath) : optionPath(optionPath) {}

    // True when all seven values were read; values read before a failure stay.
    bool Load();

    wxString GetHelpUrl() const { return helpUrl; }
    wxString GetSupportUrl() const { return supportUrl; }
    wxString GetProductUrl() const { return productUrl; }
    wxString GetUpdateUrl() const { return updateUrl; }

private:
    // value as a file: URL when it names a file beside option.cfg, else as it is.
    wxString Beside(const wxString &value) const;

    wxString optionPath;
    wxXmlDocument document;
    wxString helpUrl;
    wxString value2;
    wxString supportUrl;
    wxString value4;
    wxString updateUrl;
    wxString productUrl;
    wxString value7;
};

// The one settings object, created at start-up and deleted at exit.
extern DomainOption *gDomainOption;

// An address of the settings, such as &DomainOption::GetHelpUrl; "" before start-up.
wxString OptionUrl(wxString (DomainOption::*address)() const);

// Opens an address of the settings in the default browser.
void OpenPage(wxString (DomainOption::*address)() const);

#endif
