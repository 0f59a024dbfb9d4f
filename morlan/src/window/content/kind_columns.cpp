#include "window/content/kind_columns.h"

#include <wx/translation.h>

#include "domain/kind_obj.h"

std::vector<KindColumn> KindColumns(int kind, int gridWidth)
{
    switch (kind) {
    case KIND_CALL_HISTORY:
        return {{"Name", 140}, {"Phone Number", 150}, {"Date Time", 130}, {"Type", 100}, {"Duration", 102}};
    case KIND_CONTACTS:
        return {{"Name", 140},     {"Organization", 100}, {"Department", 130},  {"Note", 140},  {"Birthday", 100},
                {"Job Title", 100}, {"Nick Name", 100},   {"Create Date", 140}, {"Others", 100}};
    case KIND_MESSAGES:
        return {{"Name", 140}, {"Photo Number", 140}};
    case KIND_NOTES:
        return {{"Date Time", 144}, {"Title", 200}, {"Contents", gridWidth - 344}};
    case KIND_SAFARI:
        return {{"Title", 260}, {"Type", 80}, {"Url", gridWidth - 344}};
    case KIND_CALENDAR:
        return {{"Title", 140},           {"Location", 100},      {"Description", 130}, {"Url", 150},
                {"Start Date Time", 140}, {"End Date Time", 140}, {"Area", 102},        {"All Day", 102}};
    case KIND_REMINDERS:
        return {{"Title", 140}, {"Location", 100}, {"Description", 130}, {"Staus", 102},
                {"Start Date Time", 140}, {"Area", 102}};
    case KIND_VOICE_MEMOS:
        return {{"Name", gridWidth - 380}, {"Date Time", 150}, {"Duration", 130}, {"Size", 100}};
    default:
        return {};
    }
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
        add({r->name, r->address, r->date, r->type, r->duration});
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
        add({r->name, r->date, r->duration, r->size});
        break;
    }
    default:
        break;
    }
    return values;
}
