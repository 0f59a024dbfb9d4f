/*
** face.xml is read with a streaming parser (expat) in chunks of 1024 bytes.
*/
#include "app/face_layout.h"

#include <cstdio>
#include <cstdlib>
#include <expat.h>
#include <memory>
#include <string>
#include <vector>

#include "base/veltool.h"

namespace {

struct ParseState {
    std::vector<std::string> paths; // of the open elements, innermost last
    std::map<wxString, FaceRect> *table;
};

// A path is the parent's path plus "/" and the name. It is pushed before the return for elements
// without attributes, because OnEnd pops once for every element.
void OnStart(void *data, const XML_Char *name, const XML_Char **attributes)
{
    ParseState &state = *static_cast<ParseState *>(data);
    std::vector<std::string> &paths = state.paths;
    std::string path = (paths.empty() ? std::string() : paths.back()) + "/" + name;
    paths.push_back(path);
    if (attributes[0] == nullptr)
        return;
    // A later element with the same path replaces the whole entry, so attributes it lacks go back
    // to 0.
    FaceRect rect;
    for (const XML_Char **a = attributes; a[0] != nullptr; a += 2) {
        // Text that does not start with a number gives 0, and "12px" gives 12.
        int value = std::atoi(a[1]);
        std::string key = a[0];
        if (key == "x")
            rect.x = value;
        else if (key == "y")
            rect.y = value;
        else if (key == "width")
            rect.width = value;
        else
            rect.height = value;
    }
    (*state.table)[wxString::FromUTF8(path)] = rect;
}

void OnEnd(void *data, const XML_Char *)
{
    static_cast<ParseState *>(data)->paths.pop_back();
}

} // namespace

std::map<wxString, FaceRect> &FaceLayout::Table()
{
    static std::map<wxString, FaceRect> table;
    return table;
}

const FaceRect &FaceLayout::Get(const wxString &key)
{
    // An unknown key is added as an all-zero entry, so even a lookup can change the table.
    // References stay valid while other keys are added, but not after Clear.
    return Table()[key];
}

void FaceLayout::Clear()
{
    Table().clear();
}

int FaceLayout::Load(const wxString &path)
{
    const std::string utf8 = path.ToStdString(wxConvUTF8);
    std::unique_ptr<FILE, int (*)(FILE *)> file(VELfopen(utf8.c_str(), "r"), std::fclose);
    if (!file)
        return -1;
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                   XML_ParserFree);
    // The handlers write straight into the shared table, so a second Load adds to the entries of
    // the first or overwrites them.
    ParseState state{{}, &Table()};
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), OnStart, OnEnd);
    auto report = [&parser, &utf8] {
        std::fprintf(stderr, "%s at line %lu ->%s\n", XML_ErrorString(XML_GetErrorCode(parser.get())),
                     static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())), utf8.c_str());
    };
    char buffer[1024];
    bool failed = false;
    // End of file shows only after a read falls short, so a file of exactly 1024 bytes takes a
    // second, empty pass. The pieces are fed as not final; the call after the loop ends the
    // document.
    while (!failed && !std::feof(file.get())) {
        std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        failed = XML_Parse(parser.get(), buffer, static_cast<int>(got), 0) == XML_STATUS_ERROR;
    }
    // A file cut off in the middle shows only when the last piece is fed.
    if (failed || XML_Parse(parser.get(), buffer, 0, 1) == XML_STATUS_ERROR)
        report();
    return 0;
}

wxFont SkinFont(int points, bool bold)
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL,
                  false, "Arial", wxFONTENCODING_ISO8859_1);
}
