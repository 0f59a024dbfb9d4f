#include "base/csv_table.h"

#include <string_view>

namespace csv {
namespace {

// A cell a spreadsheet would read as a formula (=, +, -, @, a tab or a
// carriage return first) is made text with a leading apostrophe, and quoted.
std::string Field(const std::string &text)
{
    const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
    if (!formula && text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = formula ? "\"'" : "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

const char kByteOrderMark[] = "\xEF\xBB\xBF";

std::string Line(const Row &row)
{
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i)
        line += (i > 0 ? "," : "") + Field(row[i]);
    return line + "\r\n";
}

std::string Text(const Table &table)
{
    std::string out = kByteOrderMark;
    for (const Row &row : table)
        out += Line(row);
    return out;
}

bool MarkTimeColumns(Row &titles, const std::string &zone)
{
    bool any = false;
    for (std::string &title : titles)
        if (title == "Date Time" || title == "Datetime" || title == "Create Date" || title == "Start Date Time" ||
            title == "End Date Time") {
            title += " (" + zone + ")";
            any = true;
        }
    return any;
}

} // namespace csv
