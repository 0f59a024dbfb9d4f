#include "domain/record_builder.h"

#include <algorithm>
#include <vector>
#include <wx/translation.h>

#include "app/file_util.h"
#include "base/calendar_order.h"
#include "base/note_text.h"

namespace {

using Values = RecordBuilder::Values;

Recovered RecoveredOf(const Values &dict)
{
    // "deleted" may also say "recently", which is no recovery. Of the recovered ones, whatever is
    // not "partly" counts as Whole, even with "recovered" missing.
    if (dict.Utf8("deleted") != "recovered")
        return Recovered::No;
    return dict.Utf8("recovered") == "partly" ? Recovered::Partly : Recovered::Whole;
}

// A recovered record says so after its leading text, so that the grid, the
// search and every export say it.
template <class Record> void MarkRecovered(Record *record, wxString &leading, const Values &dict)
{
    record->recovered = RecoveredOf(dict);
    leading += RecoveredMark(record->recovered);
    // The mark begins with a space; when the record has no leading text, trimming the left side
    // removes it, so that the grid does not show an indented mark.
    leading.Trim(false);
}

VelBase *NewRecord(int kind, const Values &dict)
{
    switch (kind) {
    case KIND_CALL_HISTORY: {
        CallHistory *call = new CallHistory;
        call->name = dict.Text("name");
        MarkRecovered(call, call->name, dict);
        call->address = dict.Text("address");
        call->date = dict.Text("date");
        call->type = dict.Text("type");
        call->duration = dict.Text("duration");
        call->service = dict.Text("service");
        return call;
    }
    case KIND_CONTACTS: {
        Contact *contact = new Contact;
        contact->name = dict.Text("name");
        contact->organization = dict.Text("organization");
        contact->department = dict.Text("department");
        contact->note = dict.Text("note");
        contact->birthday = dict.Text("birthday");
        contact->jobTitle = dict.Text("jobTitle");
        contact->nickName = dict.Text("nickName");
        contact->creationDate = dict.Text("creationDate");
        MarkRecovered(contact, contact->name, dict);
        return contact;
    }
    case KIND_MESSAGES:
    case KIND_WHATSAPP: {
        Sms *sms = new Sms;
        sms->phone = dict.Text("phone");
        sms->another = dict.Text("another");
        return sms;
    }
    case KIND_NOTES: {
        Note *note = new Note;
        note->create_date = dict.Text("create_date");
        note->title = dict.Text("title");
        // Said in the title, so that the grid and every export say it.
        if (dict.Utf8("deleted") == "recently")
            note->title += " " + _("(Recently Deleted)");
        note->body = wxString::FromUTF8(NoteText(dict.Utf8("body")));
        MarkRecovered(note, note->title, dict);
        return note;
    }
    case KIND_SAFARI: {
        SafariHistory *entry = new SafariHistory;
        entry->title = dict.Text("title");
        entry->type = dict.Text("type");
        entry->url = dict.Text("url");
        MarkRecovered(entry, entry->title, dict);
        return entry;
    }
    case KIND_CALENDAR:
    case KIND_REMINDERS: {
        Calendar *item = new Calendar;
        item->title = dict.Text("title");
        item->location = dict.Text("location");
        item->description = dict.Text("description");
        item->url = dict.Text("url");
        item->start_date = dict.Text("start_date");
        item->end_date = dict.Text("end_date");
        item->area = dict.Text("area");
        item->all_day = dict.Text("all_day");
        // The reader says "Uncompleted"; people say "Not completed".
        item->status = dict.Utf8("status") == "Uncompleted" ? wxString("Not completed") : dict.Text("status");
        return item;
    }
    case KIND_VOICE_MEMOS: {
        VoiceMemos *memo = new VoiceMemos;
        memo->date = dict.Text("date");
        memo->duration = dict.Text("duration");
        memo->name = dict.Text("name");
        memo->file_name = dict.Text("file_name");
        memo->path = dict.Text("path");
        memo->size = FileUtil::FormatSize(dict.Integer("size"));
        return memo;
    }
    case KIND_VOICEMAIL: {
        Voicemail *message = new Voicemail;
        message->date = dict.Text("date");
        message->name = dict.Text("name");
        message->sender = dict.Text("sender");
        message->callback = dict.Text("callback");
        message->duration = dict.Text("duration");
        message->heard = dict.Integer("heard") != 0;
        message->account = dict.Text("account");
        message->transcript = dict.Text("transcript");
        message->confidence = dict.Text("confidence");
        message->recording = {message->sender, "audio/amr", dict.Text("path"), dict.Integer("size")};
        message->deleted = dict.Utf8("deleted") == "recently";
        message->deletedDate = dict.Text("deleted_date");
        message->recovered = RecoveredOf(dict);
        return message;
    }
    default: {
        Photo *photo = new Photo;
        photo->file_name = dict.Text("file_name");
        photo->path = dict.Text("path");
        photo->size = FileUtil::FormatSize(dict.Integer("size"));
        photo->deleted = dict.Utf8("deleted") == "recently";
        photo->deletedDate = dict.Text("deleted_date");
        return photo;
    }
    }
}

RecordBuilder *Of(void *context)
{
    return static_cast<RecordBuilder *>(context);
}

} // namespace

// The entries are matched to ScanVisitor's members by position, so their order must be kept. The
// context passed along with them must be the RecordBuilder itself, since Of casts it back
// unchecked.
const ScanVisitor RecordBuilder::kVisitor = {
    [](void *context) { Of(context)->BeginArray(); },
    [](void *context) { Of(context)->BeginDict(); },
    [](void *context) { Of(context)->End(); },
    [](void *context, const char *key) { Of(context)->Key(key); },
    [](void *context, const char *text, size_t length) { Of(context)->Text(text, length); },
    [](void *context, uint64_t value) { Of(context)->Uint(value); }};

namespace {

// The reader's texts are mostly ASCII: those are widened directly, which is
// several times faster than a general UTF-8 conversion.
wxString Wide(const std::string &text)
{
    wchar_t small[128];
    std::vector<wchar_t> large;
    wchar_t *wide = small;
    // Up to 128 characters fit on the stack; from 129 on the vector supplies the room.
    if (text.size() > sizeof small / sizeof small[0]) {
        large.resize(text.size());
        wide = large.data();
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // One byte beyond ASCII ends the shortcut: the whole text is converted afresh and what was
        // widened so far is dropped.
        if (c >= 0x80)
            return wxString::FromUTF8(text.data(), text.size());
        wide[i] = static_cast<wchar_t>(c);
    }
    return wxString(wide, text.size());
}

const RecordBuilder::Field *Find(const Values &values, std::string_view key)
{
    // Only the first count fields belong to this dictionary; later ones may be left from an
    // earlier user of the frame. When a key repeats, the first one wins.
    for (std::size_t i = 0; i < values.count; ++i)
        if (values.first[i].key == key)
            return values.first + i;
    return nullptr;
}

} // namespace

wxString RecordBuilder::Values::Text(const char *key) const
{
    const Field *field = Find(*this, key);
    // A number under this key reads as an empty text, the same as a missing key.
    return field != nullptr && field->isText ? Wide(field->text) : wxString();
}

std::string RecordBuilder::Values::Utf8(const char *key) const
{
    const Field *field = Find(*this, key);
    return field != nullptr && field->isText ? field->text : std::string();
}

std::uint64_t RecordBuilder::Values::Integer(const char *key) const
{
    const Field *field = Find(*this, key);
    return field != nullptr && !field->isText ? field->number : 0;
}

bool RecordBuilder::Values::Has(const char *key) const
{
    return Find(*this, key) != nullptr;
}

RecordBuilder::RecordBuilder(int kind) : kind_(kind), records_(std::make_unique<RecordList>()) {}

RecordBuilder::~RecordBuilder()
{
    // Null once Take has been called. Messages still in messages_ have not reached an Sms yet, so
    // they are freed here separately.
    if (records_ != nullptr)
        for (VelBase *record : *records_)
            delete record;
    for (Message *message : messages_)
        delete message;
}

void RecordBuilder::Open(bool dict)
{
    // A frame stays in frames_ when its container ends and serves the next one at that depth, so
    // its fields and their strings are not allocated again for each record.
    if (depth_ == frames_.size())
        frames_.emplace_back();
    Frame &frame = frames_[depth_];
    frame.dict = dict;
    // An element of an array has no key of its own and gets an empty one.
    frame.key = depth_ == 0 || frames_[depth_ - 1].dict ? key_ : std::string();
    frame.used = 0;
    ++depth_;
    key_.clear();
}

RecordBuilder::Field *RecordBuilder::Add()
{
    // A value directly in an array, or outside any container, has no key to be found by and is
    // dropped.
    if (depth_ == 0 || !frames_[depth_ - 1].dict)
        return nullptr;
    Frame &frame = frames_[depth_ - 1];
    if (frame.used == frame.fields.size())
        frame.fields.emplace_back();
    Field *field = &frame.fields[frame.used++];
    // The swap leaves the field's old key in key_; without the clear it could pass for the key of
    // what comes next.
    field->key.swap(key_);
    key_.clear();
    return field;
}

void RecordBuilder::Text(const char *text, std::size_t length)
{
    if (Field *field = Add()) {
        field->text.assign(text, length);
        field->isText = true;
    }
}

void RecordBuilder::Uint(std::uint64_t value)
{
    if (Field *field = Add()) {
        field->number = value;
        // A reused field may still hold the text of its earlier use, so this flag decides which of
        // the two counts.
        field->isText = false;
    }
}

void RecordBuilder::End()
{
    if (depth_ == 0)
        return;
    // Popped before Finish, where depth_ then counts the containers around the dictionary. The
    // reference stays valid because Finish opens no frame.
    const Frame &frame = frames_[--depth_];
    if (frame.dict)
        Finish(frame);
}

// A dictionary ends: a record (directly in the result), or a part of one,
// by the array it stands in.
void RecordBuilder::Finish(const Frame &frame)
{
    const Values values{frame.fields.data(), frame.used};
    if (depth_ == 1) {
        VelBase *record = NewRecord(kind_, values);
        if (kind_ == KIND_CONTACTS)
            static_cast<Contact *>(record)->properties.swap(properties_);
        if (IsConversations(kind_))
            static_cast<Sms *>(record)->messages.swap(messages_);
        records_->push_back(record);
        properties_.clear();
        messages_.clear();
        return;
    }
    const std::string &in = depth_ == 0 ? key_ : frames_[depth_ - 1].key;
    if (in == "properties" && values.count > 0) {
        // Each pair is a one-entry dictionary, so a label may repeat; a value
        // saved without a label has the key "" and is kept.
        const Field &pair = values.first[0];
        properties_.emplace_back(Wide(pair.key), pair.isText ? Wide(pair.text) : wxString());
    } else if (in == "attachments") {
        attachments_.push_back({values.Text("name"), values.Text("mime"), values.Text("path"), values.Integer("size")});
    } else if (in == "reactions") {
        // A WhatsApp reaction is the emoji it names.
        reactions_.push_back({values.Has("emoji") ? values.Utf8("emoji") : values.Utf8("kind"), values.Utf8("by"),
                              values.Utf8("date")});
    } else if (frame.key == "location") { // a dictionary of the message itself
        location_ = {values.Utf8("latitude"), values.Utf8("longitude")};
    } else if (in == "edits") {
        edits_.push_back({values.Utf8("text"), values.Utf8("date")});
    } else if (in == "message") {
        Message *message = new Message;
        message->country = values.Utf8("country");
        message->service = values.Utf8("service");
        message->text = WithoutPlaceholders(values.Utf8("text"));
        message->date = values.Utf8("date");
        message->sender = values.Utf8("sender");
        message->type = values.Integer("type");
        message->sideKnown = values.Has("type");
        message->attachments.swap(attachments_);
        attachments_.clear();
        message->guid = values.Utf8("guid");
        message->reactions.swap(reactions_);
        reactions_.clear();
        message->replyTo = values.Utf8("reply_to");
        message->edits.swap(edits_);
        edits_.clear();
        message->kind = values.Utf8("kind");
        message->effect = values.Utf8("effect");
        message->latitude = location_.first;
        message->longitude = location_.second;
        location_ = {};
        message->recovered = RecoveredOf(values);
        message->deleted = values.Utf8("deleted") == "recently" || message->recovered != Recovered::No;
        message->deletedDate = values.Utf8("deleted_date");
        messages_.push_back(message);
    }
}

RecordList *RecordBuilder::Take()
{
    // The calendar as people read one.
    if (kind_ == KIND_CALENDAR)
        std::stable_sort(records_->begin(), records_->end(), [](const VelBase *a, const VelBase *b) {
            return StartsBefore(static_cast<const Calendar *>(a)->start_date.utf8_string(),
                                static_cast<const Calendar *>(b)->start_date.utf8_string());
        });
    return records_.release();
}
