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
        list = nullptr;
    }
}
