/*
 * Fetches the maker's XML update file, takes this product's version from it and turns the outcome
 * into a message. CheckForUpdate blocks its caller while it downloads and parses, then queues the
 * version as an event, so the handler runs later from the event loop. A failed download and a
 * failed parse both travel as an empty string, which UpdateMessage answers before it compares any
 * versions.
 */
#include "window/update_check.h"

#include <cstring>
#include <memory>
#include <wx/app.h>
#include <wx/window.h>
#include <wx/log.h>
#include <wx/protocol/http.h>
#include <wx/url.h>

#include "app/domain_option.h"
#include "app/product.h"

wxDEFINE_EVENT(UpdateResultEvent, wxCommandEvent);

namespace {

// A request must not hold the window for minutes when the server is silent.
const int kTimeoutSeconds = 5;

// "2.1.3" -> "002001003": byte order is version order.
void VersionKey(const wxString &version, char key[10])
{
    std::memset(key, 0, 10);
    wxArrayString parts = wxSplit(version, '.', 0);
    for (std::size_t i = 0; i < 3; ++i) {
        long number = 0;
        if (i < parts.size()) {
            wxString digits = parts[i].BeforeFirst(' ');
            std::size_t end = 0;
            // Reading stops at the first non-digit: "3b" counts as 3, and a part without a leading
            // digit stays 0.
            while (end < digits.length() && wxIsdigit(digits[end]))
                ++end;
            digits.Left(end).ToLong(&number);
        }
        // Each write ends in a NUL that the next one overwrites. The clamp matters because four
        // digits would be cut: 1000 would become "100".
        std::snprintf(key + 3 * i, 4, "%03ld", std::min(std::max(number, 0L), 999L));
    }
}

} // namespace

int CompareVersions(const wxString &current, const wxString &latest)
{
    char a[10], b[10];
    VersionKey(current, a);
    VersionKey(latest, b);
    // "2.10" gives 002010000 and "2.9" gives 002009000, so 2.10 is the newer one.
    return std::strncmp(a, b, 9);
}

wxString FindVersion(const wxXmlDocument &document, const wxString &product)
{
    wxString result;
    // The root must exist; ParseUpdateFile checks that before it calls.
    for (wxXmlNode *child = document.GetRoot()->GetChildren(); child != nullptr; child = child->GetNext())
        for (wxXmlAttribute *attribute = child->GetAttributes(); attribute != nullptr; attribute = attribute->GetNext())
            if (attribute->GetValue() == product && attribute->GetNext() != nullptr) {
                result = attribute->GetNext()->GetValue();
                break;
            }
    return result;
}

wxString ParseUpdateFile(wxInputStream &stream)
{
    wxLogNull quiet;
    wxXmlDocument document;
    if (!stream.IsOk() || !document.Load(stream, "UTF-8") || document.GetRoot() == nullptr)
        return wxString();
    return FindVersion(document, GetProductName());
}

void CheckForUpdate()
{
    wxURL url(OptionUrl(&DomainOption::GetUpdateUrl));
    if (url.GetError() != wxURL_NOERR)
        return;
    wxCommandEvent *result = new wxCommandEvent(UpdateResultEvent, 0);
    wxWindow *top = wxTheApp->GetTopWindow();
    // This has to precede GetInputStream, which makes the connection.
    url.GetProtocol().SetTimeout(kTimeoutSeconds);
    std::unique_ptr<wxInputStream> stream(url.GetInputStream());
    result->SetString(stream ? ParseUpdateFile(*stream) : wxString());
    // wxQueueEvent takes ownership of the event; without a window to receive it, it is freed here.
    if (top != nullptr)
        wxQueueEvent(top, result);
    else
        delete result;
}

wxString UpdateMessage(const wxString &latest, bool &offerDownload)
{
    const wxString product = GetProductName();
    offerDownload = false;
    // This case must come first: the key of "" is all zeros, so the comparison would call the
    // installed version the latest.
    if (latest.empty())
        return _("Update failed!Please check if the network is available.");
    if (CompareVersions(GetProductVersion(), latest) < 0) {
        offerDownload = true;
        return wxString::Format(_("A new version of %s(%s) is available. Click Yes to open download page."), product,
                                latest);
    }
    return wxString::Format(_("This version of %s(%s) is the latest version."), product, GetProductVersion());
}
