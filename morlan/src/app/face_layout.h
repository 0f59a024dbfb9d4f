/*
** The skin's layout: rectangles, colours and font sizes of every skinned
** part, read once from Themes/face.xml.  A key is the path of an element from
** the root ("/face/listwindow/grid"); only elements with attributes make one.
*/
#ifndef FACE_LAYOUT_H
#define FACE_LAYOUT_H

#include <map>
#include <wx/font.h>
#include <wx/string.h>

struct FaceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0; // also set by any attribute other than x, y and width
};

class FaceLayout {
public:
    // 0 once the file was read (also when it is malformed: the entries before
    // the error stay and one line goes to standard error); -1 when it cannot
    // be opened.
    static int Load(const wxString &path);

    // The rectangle of key; all zero for a key the file does not define.
    static const FaceRect &Get(const wxString &key);

    // Forgets every entry, so that a test can load another file.
    static void Clear();

private:
    static std::map<wxString, FaceRect> &Table();
};

// A font of the skin: "Arial", Swiss family, ISO 8859-1.
wxFont SkinFont(int points, bool bold = false);

#endif
