/*
** Tables of text as CSV files (RFC 4180) that spreadsheet programs open as
** they are: UTF-8 with a byte-order mark, CRLF line ends, and a cell that a
** spreadsheet would take for a formula made text.  The program's CSV export
** and the command-line tool's scan --format csv both write them.
*/
#ifndef CSV_TABLE_H
#define CSV_TABLE_H

#include <string>
#include <vector>

namespace csv {

using Row = std::vector<std::string>; // UTF-8 cells
using Table = std::vector<Row>;       // the first row holds the column titles

// The whole file.
std::string Text(const Table &table);

// The byte-order mark that begins the file, and one row of it with its line
// end: for a file written row by row.
extern const char kByteOrderMark[];
std::string Line(const Row &row);

// Adds " (zone)" to the titles of the columns that hold times; true when
// there was one.
bool MarkTimeColumns(Row &titles, const std::string &zone);

} // namespace csv

#endif
