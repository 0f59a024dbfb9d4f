#include "window/content/kind_columns.h"

#include <wx/translation.h>

#include "domain/kind_obj.h"

std::vector<KindColumn> KindColumns(int kind, int gridWidth)
{
    std::vector<KindColumn> columns = kKinds[kind].columns;
    for (KindColumn &column : columns)
        if (column.width < 0)
            column.width += gridWidth;
    return columns;
}

wxArrayString KindRowValues(int kind, const VelBase *record)
{
    wxArrayString values;
    auto add = [&values](std::initializer_list<wxString> texts) {
        for (const wxString &text : texts)
            values.Add(text);
    };
    switch (kind) {
    case KIND_CALL_HISTORY: {
        const CallHistory *r = static_cast<const CallHistory *>(VelCheck(record));
        add({r->name, r->address, r->date, r->type, r->duration, r->service});
        break;
    }
    case KIND_CONTACTS: {
        const Contact *r = static_cast<const Contact *>(VelCheck(record));
        add({r->name, r->organization, r->department, r->note, r->birthday, r->jobTitle, r->nickName,
             r->creationDate, wxGetTranslation("...")});
        break;
    }
    case KIND_MESSAGES: {
        const Sms *r = static_cast<const Sms *>(VelCheck(record));
        add({r->another, r->phone});
        break;
    }
    case KIND_NOTES: {
        const Note *r = static_cast<const Note *>(VelCheck(record));
        add({r->create_date, r->title, r->body});
        break;
    }
    case KIND_SAFARI: {
        const SafariHistory *r = static_cast<const SafariHistory *>(VelCheck(record));
        add({r->title, r->type, r->url});
        break;
    }
    case KIND_CALENDAR: {
        const Calendar *r = static_cast<const Calendar *>(VelCheck(record));
        add({r->title, r->location, r->description, r->url, r->start_date, r->end_date, r->area, r->all_day});
        break;
    }
    case KIND_REMINDERS: {
        const Calendar *r = static_cast<const Calendar *>(VelCheck(record));
        add({r->title, r->location, r->description, r->status, r->start_date, r->area});
        break;
    }
    case KIND_VOICE_MEMOS: {
        const VoiceMemos *r = static_cast<const VoiceMemos *>(VelCheck(record));
        const wxString name = r->name.empty() ? r->file_name : r->name;
        add({r->path.empty() ? name + " " + _("(not in backup)") : name, r->date, r->duration, r->size});
        break;
    }
    default:
        break;
    }
    return values;
}
