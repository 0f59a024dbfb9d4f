#include "domain/record_builder.h"

#include "app/file_util.h"
#include "domain/note_text.h"

namespace {

using Fields = RecordBuilder::Fields;

// No record of the reader has more values.
const std::size_t kMostFields = 10;

const RecordBuilder::Field *Find(const Fields &fields, const char *key)
{
    for (const RecordBuilder::Field &field : fields)
        if (field.key == key)
            return &field;
    return nullptr;
}

wxString FieldText(const Fields &fields, const char *key)
{
    const RecordBuilder::Field *field = Find(fields, key);
    return field != nullptr && field->isText ? wxString::FromUTF8(field->text.data(), field->text.size())
                                             : wxString();
}

std::uint64_t FieldInteger(const Fields &fields, const char *key)
{
    const RecordBuilder::Field *field = Find(fields, key);
    return field != nullptr && !field->isText ? field->number : 0;
}

// A message's text without the placeholders (U+FFFC) that stand for its attachments in the text.
wxString WithoutPlaceholders(wxString text)
{
    if (text.Replace(wxUniChar(0xFFFC), wxString()) > 0)
        text.Trim(true).Trim(false);
    return text;
}

VelBase *NewRecord(int kind, const Fields &dict)
{
    switch (kind) {
    case KIND_CALL_HISTORY: {
        CallHistory *call = new CallHistory;
        call->name = FieldText(dict, "name");
        call->address = FieldText(dict, "address");
        call->date = FieldText(dict, "date");
        call->type = FieldText(dict, "type");
        call->duration = FieldText(dict, "duration");
        call->service = FieldText(dict, "service");
        return call;
    }
    case KIND_CONTACTS: {
        Contact *contact = new Contact;
        contact->name = FieldText(dict, "name");
        contact->organization = FieldText(dict, "organization");
        contact->department = FieldText(dict, "department");
        contact->note = FieldText(dict, "note");
        contact->birthday = FieldText(dict, "birthday");
        contact->jobTitle = FieldText(dict, "jobTitle");
        contact->nickName = FieldText(dict, "nickName");
        contact->creationDate = FieldText(dict, "creationDate");
        return contact;
    }
    case KIND_MESSAGES: {
        Sms *sms = new Sms;
        sms->phone = FieldText(dict, "phone");
        sms->another = FieldText(dict, "another");
        return sms;
    }
    case KIND_NOTES: {
        Note *note = new Note;
        note->create_date = FieldText(dict, "create_date");
        note->title = FieldText(dict, "title");
        note->body = NoteText(FieldText(dict, "body"));
        return note;
    }
    case KIND_SAFARI: {
        SafariHistory *entry = new SafariHistory;
        entry->title = FieldText(dict, "title");
        entry->type = FieldText(dict, "type");
        entry->url = FieldText(dict, "url");
        return entry;
    }
    case KIND_CALENDAR:
    case KIND_REMINDERS: {
        Calendar *item = new Calendar;
        item->title = FieldText(dict, "title");
        item->location = FieldText(dict, "location");
        item->description = FieldText(dict, "description");
        item->url = FieldText(dict, "url");
        item->start_date = FieldText(dict, "start_date");
        item->end_date = FieldText(dict, "end_date");
        item->area = FieldText(dict, "area");
        item->all_day = FieldText(dict, "all_day");
        item->status = FieldText(dict, "status");
        return item;
    }
    case KIND_VOICE_MEMOS: {
        VoiceMemos *memo = new VoiceMemos;
        memo->date = FieldText(dict, "date");
        memo->duration = FieldText(dict, "duration");
        memo->name = FieldText(dict, "name");
        memo->file_name = FieldText(dict, "file_name");
        memo->path = FieldText(dict, "path");
        memo->size = FileUtil::FormatSize(FieldInteger(dict, "size"));
        return memo;
    }
    default: {
        Photo *photo = new Photo;
        photo->file_name = FieldText(dict, "file_name");
        photo->path = FieldText(dict, "path");
        photo->size = FileUtil::FormatSize(FieldInteger(dict, "size"));
        return photo;
    }
    }
}

RecordBuilder *Of(void *context)
{
    return static_cast<RecordBuilder *>(context);
}

} // namespace

const ScanVisitor RecordBuilder::kVisitor = {
    [](void *context) { Of(context)->BeginArray(); },
    [](void *context) { Of(context)->BeginDict(); },
    [](void *context) { Of(context)->End(); },
    [](void *context, const char *key) { Of(context)->Key(key); },
    [](void *context, const char *text, size_t length) { Of(context)->Text(text, length); },
    [](void *context, uint64_t value) { Of(context)->Uint(value); }};

RecordBuilder::RecordBuilder(int kind) : kind_(kind), records_(std::make_unique<RecordList>()) {}

RecordBuilder::~RecordBuilder()
{
    if (records_ != nullptr)
        for (VelBase *record : *records_)
            delete record;
    for (Message *message : messages_)
        delete message;
}

void RecordBuilder::Open(bool dict)
{
    open_.push_back({dict, open_.empty() || open_.back().dict ? key_ : std::string(), Fields()});
    if (dict)
        open_.back().fields.reserve(kMostFields);
    key_.clear();
}

void RecordBuilder::Add(Field field)
{
    if (open_.empty() || !open_.back().dict)
        return;
    field.key = std::move(key_);
    key_.clear();
    open_.back().fields.push_back(std::move(field));
}

void RecordBuilder::Text(const char *text, std::size_t length)
{
    Field field;
    field.text.assign(text, length);
    field.isText = true;
    Add(std::move(field));
}

void RecordBuilder::Uint(std::uint64_t value)
{
    Field field;
    field.number = value;
    Add(std::move(field));
}

void RecordBuilder::End()
{
    if (open_.empty())
        return;
    Frame frame = std::move(open_.back());
    open_.pop_back();
    if (frame.dict)
        Finish(frame);
}

// A dictionary ends: a record (directly in the result), or a part of one,
// by the array it stands in.
void RecordBuilder::Finish(Frame &frame)
{
    if (open_.size() == 1) {
        VelBase *record = NewRecord(kind_, frame.fields);
        if (kind_ == KIND_CONTACTS)
            static_cast<Contact *>(record)->properties.swap(properties_);
        if (kind_ == KIND_MESSAGES)
            static_cast<Sms *>(record)->messages.swap(messages_);
        records_->push_back(record);
        properties_.clear();
        messages_.clear();
        return;
    }
    const std::string &in = open_.empty() ? std::string() : open_.back().key;
    if (in == "properties" && !frame.fields.empty()) {
        // Each pair is a one-entry dictionary, so a label may repeat; a value
        // saved without a label has the key "" and is kept.
        const Field &pair = frame.fields.front();
        properties_.emplace_back(wxString::FromUTF8(pair.key.data(), pair.key.size()),
                                 pair.isText ? wxString::FromUTF8(pair.text.data(), pair.text.size()) : wxString());
    } else if (in == "attachments") {
        attachments_.push_back({FieldText(frame.fields, "name"), FieldText(frame.fields, "mime"),
                                FieldText(frame.fields, "path"), FieldInteger(frame.fields, "size")});
    } else if (in == "message") {
        Message *message = new Message;
        message->country = FieldText(frame.fields, "country");
        message->service = FieldText(frame.fields, "service");
        message->text = WithoutPlaceholders(FieldText(frame.fields, "text"));
        message->date = FieldText(frame.fields, "date");
        message->type = FieldInteger(frame.fields, "type");
        message->attachments.swap(attachments_);
        attachments_.clear();
        messages_.push_back(message);
    }
}

RecordList *RecordBuilder::Take()
{
    return records_.release();
}
