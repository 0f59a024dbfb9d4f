#include "domain/kind_obj.h"

#include <wx/translation.h>

wxString RecoveredMark(Recovered recovered)
{
    switch (recovered) {
    case Recovered::Whole:
        return " " + _("(Deleted, recovered)");
    case Recovered::Partly:
        return " " + _("(Deleted, partly recovered)");
    default:
        return wxString();
    }
}

namespace {

wxString WithMark(wxString leading, const Voicemail &message)
{
    if (message.deleted)
        leading += " " + _("(Recently Deleted)");
    leading += RecoveredMark(message.recovered);
    return leading.Trim(false);
}

} // namespace

wxString Voicemail::Caller() const
{
    return WithMark(name.empty() ? sender : name, *this);
}

wxString Voicemail::MarkedName() const
{
    return WithMark(name, *this);
}

Sms::~Sms()
{
    for (Message *message : messages)
        delete message;
}

Photo::~Photo()
{
    delete thumbnail;
}

Device::~Device()
{
    ForgetResults();
}

void Device::ForgetResults()
{
    for (RecordList *&list : results) {
        if (list == nullptr)
            continue;
        for (VelBase *record : *list)
            delete record;
        delete list;
        // Null after freeing, so that a later call, such as the destructor's, skips it.
        list = nullptr;
    }
}
