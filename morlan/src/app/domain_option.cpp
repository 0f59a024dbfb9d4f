/*
 * Reads a small XML settings file by position and hands its addresses to the rest of the program.
 * Load walks the element children of the root's first element and stores them in order, passing
 * all but the update address through Beside. OptionUrl and OpenPage go through gDomainOption, so
 * that has to be set before they give anything but an empty address.
 */
#include "app/domain_option.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/log.h>
#include <wx/utils.h>

DomainOption *gDomainOption = nullptr;

namespace {

// Skips text and comments, so that only elements count as positions. Null passes through, which
// lets Load detect a list that is too short.
wxXmlNode *ElementFrom(wxXmlNode *node)
{
    while (node != nullptr && node->GetType() != wxXML_ELEMENT_NODE)
        node = node->GetNext();
    return node;
}

} // namespace

wxString DomainOption::Beside(const wxString &value) const
{
    // A page that comes with the program is named by its file beside this one,
    // wherever the program was installed.
    if (value.empty() || value.Contains(":") || value.Contains("/"))
        return value;
    const wxFileName file(wxFileName(optionPath).GetPath(), value);
    return file.FileExists() ? wxFileSystem::FileNameToURL(file) : value;
}

bool DomainOption::Load()
{
    if (!wxFileName::FileExists(optionPath))
        return false;
    wxLogNull quiet; // a malformed file is not reported
    if (!document.Load(optionPath, "UTF-8") || document.GetRoot() == nullptr)
        return false;
    wxXmlNode *group = ElementFrom(document.GetRoot()->GetChildren());
    wxXmlNode *node = group != nullptr ? group->GetChildren() : nullptr;
    // This order is the file's order; tag names are not looked at.
    wxString *values[] = {&helpUrl, &value2, &supportUrl, &value4, &updateUrl, &productUrl, &value7};
    for (wxString *value : values) {
        node = ElementFrom(node);
        if (node == nullptr)
            return false;
        *value = node->GetNodeContent();
        if (value == &updateUrl)
            updateUrl += "-update.xml";
        else
            *value = Beside(*value);
        node = node->GetNext();
    }
    return true;
}

wxString OptionUrl(wxString (DomainOption::*address)() const)
{
    return gDomainOption != nullptr ? (gDomainOption->*address)() : wxString();
}

void OpenPage(wxString (DomainOption::*address)() const)
{
    wxLaunchDefaultBrowser(OptionUrl(address));
}
