#include "domain/kind_obj.h"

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
    for (RecordList *list : results) {
        if (list == nullptr)
            continue;
        for (VelBase *record : *list)
            delete record;
        delete list;
    }
}
