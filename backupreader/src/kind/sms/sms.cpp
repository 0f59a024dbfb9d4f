/*
** Reads Library/SMS/sms.db.  Messages belong to their conversations through
** chat_message_join, so that the owner's messages to a group (which have no
** handle) are kept and a person's messages show only where they were sent.
** Columns that newer versions added are read when the table has them.
*/
#include "kind/sms/sms.h"

#include <algorithm>
#include <array>
#include <memory>

#include "carve/recovered_table.h"
#include "carve/recovery_marks.h"
#include "catalogue/catalogue.h"
#include "kind/contact/contact.h"
#include "kind/device_database.h"
#include "kind/sms/message_details.h"
#include "kind/sms/typedstream.h"
#include "result/result_sink.h"
#include "util/local_clock.h"
#include "util/utils.h"

namespace br {
namespace {

const char kDomain[] = "HomeDomain";
const char kRelativePath[] = "Library/SMS/sms.db";
const char kMembersQuery[] = "select chj.chat_id,h.id,h.uncanonicalized_id from chat_handle_join chj "
                             "join handle h on h.ROWID = chj.handle_id order by chj.chat_id,h.ROWID";
// From iOS 11 dates count nanoseconds; no date in seconds comes near this.
const std::int64_t kNanosecondDates = 100000000000LL;

// What a conversation of recovered messages that no conversation claims is called.
const char kLostConversation[] = "Recovered messages";

std::uint64_t Widened(std::int32_t value)
{
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}


// The message columns that not every version has read as NULL when absent.
std::string MessageColumns(const std::vector<std::string> &present)
{
    std::string columns;
    for (const char *name : {"service", "attributedBody", "associated_message_type", "date_retracted", "guid"})
        columns += "," + DeviceDatabase::ColumnOrNull(present, "m.", name);
    return "m.ROWID,h.country,h.service,h.id,m.text,m.date,m.is_from_me" + columns;
}

// By conversation, so that each is handed on whole as its rows come.  From
// join, the conversations' messages (chat_message_join) or their Recently
// Deleted ones (chat_recoverable_message_join, iOS 16 on), deleted: the
// column that says when they were deleted, or 0.
std::string MessageQuery(const std::vector<std::string> &present, const char *join, const char *deleted)
{
    return "select cmj.chat_id," + MessageColumns(present) + "," + deleted + ",NULL from " + join +
           " cmj join message m on m.ROWID = cmj.message_id "
           "left join handle h on h.ROWID = m.handle_id order by cmj.chat_id,m.date,m.ROWID";
}

// The messages carved out of the file, each with the conversation (column
// chat) that its carved join row names where it agrees on the date, else the
// group its cache_roomnames names (rooms: the table has that column), else
// the one-to-one conversation with its handle, else NULL.  Joins, not
// lookups per message: SQLite indexes the joined tables once.
std::string RecoveredMessages(bool joinsCarved, bool rooms)
{
    std::string from = carve::RecoveredTableName("message") + " m ";
    if (joinsCarved)
        from += "left join (select message_id,message_date,min(chat_id) as chat_id from " +
                carve::RecoveredTableName("chat_message_join") +
                " group by message_id,message_date) r on r.message_id = m.ROWID and r.message_date = m.date ";
    if (rooms)
        from += "left join (select chat_identifier,min(ROWID) as chat_id from chat group by chat_identifier) g "
                "on g.chat_identifier = m.cache_roomnames ";
    return from + "left join (select j.handle_id,min(j.chat_id) as chat_id from chat_handle_join j join "
                  "(select chat_id from chat_handle_join group by chat_id having count(*) = 1) o "
                  "on o.chat_id = j.chat_id group by j.handle_id) p on p.handle_id = m.handle_id and m.handle_id != 0 ";
}

std::string RecoveredChat(bool joinsCarved, bool rooms)
{
    // A message of a group never goes to its sender's one-to-one conversation.
    const std::string ownOrGroup =
        rooms ? "(case when coalesce(m.cache_roomnames,'') != '' then g.chat_id else p.chat_id end)" : "p.chat_id";
    return joinsCarved ? "coalesce(r.chat_id," + ownOrGroup + ")" : ownOrGroup;
}

bool HasRooms(const std::vector<std::string> &present)
{
    return std::find(present.begin(), present.end(), "cache_roomnames") != present.end();
}

// Messages carved out of the file, in the order of MessageQuery; those
// without a conversation go to lost.  A group event's row is left out.
std::string RecoveredQuery(const std::vector<std::string> &present, bool joinsCarved, std::int32_t lost)
{
    const bool rooms = HasRooms(present);
    return "select coalesce(" + RecoveredChat(joinsCarved, rooms) + "," + std::to_string(lost) + ") as chat," +
           MessageColumns(present) + ",0,m.recovered_partly from " + RecoveredMessages(joinsCarved, rooms) +
           "left join handle h on h.ROWID = m.handle_id where coalesce(" +
           DeviceDatabase::ColumnOrNull(present, "m.", "item_type") + ",0) = 0 order by chat,m.date,m.ROWID";
}

// A cursor of messages at its row's place in the order all queries give
// (conversation, date, ROWID), read once per row.
struct Going {
    DeviceDatabase::Cursor *cursor;
    std::array<std::int64_t, 3> place;

    // Moves to the next row; false at the end.
    bool Next()
    {
        if (!cursor->Next())
            return false;
        const DeviceDatabase::Row &row = cursor->Current();
        place = {row.Integer("chat_id"), row.Integer("date"), row.Integer("message_id")};
        return true;
    }
};

// The text of a message; hidden text is decoded into decoded.
std::string_view MessageText(const DeviceDatabase::Row &row, std::string &decoded)
{
    if (row.Integer("date_retracted") != 0)
        return "(unsent)";
    const std::string_view text = row.Bytes("text");
    if (!text.empty())
        return text;
    decoded = AttributedBodyText(row.Bytes("attributedBody"));
    return decoded;
}

std::string MessageDate(LocalClock &clock, std::int64_t stored)
{
    return clock.MacTime(stored > kNanosecondDates || stored < -kNanosecondDates ? stored / 1000000000 : stored);
}

const std::vector<const char *> kMessageColumns = {
    "chat_id", "message_id", "country", "handle_service", "handle", "text",
    "date",    "is_from_me", "service", "attributedBody", "associated_message_type", "date_retracted", "guid",
    "deleted", carve::kRecoveredPartly};

// shown: what the message says instead of its stored text, or "".
void PutMessage(ResultSink &sink, LocalClock &clock, const DeviceDatabase::Row &row, std::string_view shown)
{
    sink.Text("country", row.Bytes("country"));
    sink.Text("service", row.Bytes(row.IsNull("service") ? "handle_service" : "service"));
    std::string decoded;
    sink.Text("text", shown.empty() ? MessageText(row, decoded) : shown);
    // What carving could not read is not made up: no date (not the epoch),
    // no side (not "received").
    const bool partly = carve::RecoveryOf(row) == carve::Recovery::Partly;
    sink.Text("date", partly && row.IsNull("date") ? std::string() : MessageDate(clock, row.Integer("date")));
    if (!partly || !row.IsNull("is_from_me"))
        sink.Uint("type", Widened(static_cast<std::int32_t>(row.Integer("is_from_me"))));
}

// A shared place travels as a "…loc.vcf" card.
bool IsLocation(const std::vector<MessageAttachment> *attachments)
{
    const std::string_view suffix = ".loc.vcf";
    if (attachments != nullptr)
        for (const MessageAttachment &attachment : *attachments) {
            const std::string_view name = attachment.name;
            if (attachment.mime == "text/x-vlocation" ||
                (name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix))
                return true;
        }
    return false;
}

void PutEdits(ResultSink &sink, LocalClock &clock, const MessageExtra &extra)
{
    if (!extra.edited)
        return;
    const std::vector<EarlierVersion> versions = EarlierVersions(extra.summary);
    if (versions.empty())
        return;
    sink.Key("edits");
    sink.BeginArray();
    for (const EarlierVersion &version : versions) {
        sink.BeginDict();
        sink.Text("text", version.text);
        sink.Text("date", clock.MacTime(static_cast<std::int64_t>(version.date)));
        sink.End();
    }
    sink.End();
}

void PutHead(ResultSink &sink, const Chat &chat)
{
    sink.BeginDict();
    sink.Uint("id", Widened(chat.chatId));
    sink.Text("phone", chat.phone);
    sink.Text("another", chat.another);
}

std::string Joined(const std::vector<std::string> &parts)
{
    std::string joined;
    for (const std::string &part : parts)
        joined += (joined.empty() ? "" : ", ") + part;
    return joined;
}

} // namespace

Sms::~Sms()
{
    Clear();
}

void Sms::Clear()
{
    for (auto &entry : chats)
        VEL_DELETE(entry.second);
    chats.clear();
    attachments.clear();
    handles.clear();
    extras.Clear();
    reactions.Clear();
}

bool Sms::ReadChats(DeviceDatabase &db)
{
    Clear();
    const bool chatsRead =
        db.Select("chat", {"ROWID", "chat_identifier", "display_name"}, "", [this](const DeviceDatabase::Row &row) {
            Chat *chat = VEL_NEW(new Chat);
            chat->chatId = static_cast<std::int32_t>(row.Integer("ROWID"));
            chat->identifier = row.Text("chat_identifier");
            chat->displayName = row.Text("display_name");
            Chat *&slot = chats[chat->chatId];
            VEL_DELETE(slot);
            slot = chat;
        });
    if (!chatsRead)
        return false;
    db.Query(kMembersQuery, {"chat_id", "id", "uncanonicalized_id"}, [this](const DeviceDatabase::Row &row) {
        auto found = chats.find(static_cast<std::int32_t>(row.Integer("chat_id")));
        if (found != chats.end())
            found->second->members.push_back({row.Text("id"), row.Text("uncanonicalized_id")});
    });
    db.Select("handle", {"ROWID", "id", "uncanonicalized_id"}, "", [this](const DeviceDatabase::Row &row) {
        handles.emplace(row.Integer("ROWID"), ChatMember{row.Text("id"), row.Text("uncanonicalized_id")});
    });
    attachments = ReadAttachments(db, *manifest);
    return true;
}

// The name the address book gives a member, by any form of its address.
const std::string *Sms::NameOf(const ChatMember &member)
{
    for (const std::string *address : {&member.typed, &member.id})
        if (!address->empty())
            if (const std::string *name = VelCheck(contact)->NameForPhone(manifest, address->c_str()))
                return name;
    return nullptr;
}

void Sms::PutNames()
{
    for (auto &entry : chats)
        NameChat(*VelCheck(entry.second));
}

void Sms::NameChat(Chat &chat)
{
    if (chat.members.size() > 1) {
        std::vector<std::string> ids, names;
        for (const ChatMember &member : chat.members) {
            ids.push_back(member.id);
            const std::string *name = NameOf(member);
            names.push_back(name != nullptr ? *name : member.id);
        }
        chat.phone = Joined(ids);
        chat.another = chat.displayName.empty() ? Joined(names) : chat.displayName;
        return;
    }
    ChatMember counterpart{chat.identifier, std::string()};
    if (!chat.members.empty())
        counterpart = chat.members.front();
    chat.phone = !chat.identifier.empty() ? chat.identifier
                 : !counterpart.typed.empty() ? counterpart.typed
                                              : counterpart.id;
    const std::string *name = VelCheck(contact)->NameForPhone(manifest, chat.phone.c_str());
    if (name == nullptr)
        name = NameOf(counterpart);
    chat.another = name != nullptr ? *name : std::string();
}

Chat &Sms::ChatOrDeleted(std::int64_t id)
{
    Chat *&chat = chats[static_cast<std::int32_t>(id)];
    if (chat == nullptr) {
        chat = VEL_NEW(new Chat);
        chat->chatId = static_cast<std::int32_t>(id);
        chat->deleted = true;
    }
    return *chat;
}

void Sms::AddDeletedChats(DeviceDatabase &db)
{
    carve::LoadRecoveredRows(db, "chat");
    const std::string joined = "(select distinct chat_id,message_id,message_date from " +
                               carve::RecoveredTableName("chat_message_join") + ") r join " +
                               carve::RecoveredTableName("message") +
                               " m on m.ROWID = r.message_id and m.date = r.message_date ";
    // Its members went with it: those who wrote its messages stand in for them.
    db.Query("select distinct r.chat_id,h.id,h.uncanonicalized_id from " + joined +
                 "join handle h on h.ROWID = m.handle_id where m.handle_id != 0 order by r.chat_id,h.id",
             {"chat_id", "id", "uncanonicalized_id"}, [this](const DeviceDatabase::Row &row) {
                 Chat &chat = ChatOrDeleted(row.Integer("chat_id"));
                 if (chat.deleted)
                     chat.members.push_back({row.Text("id"), row.Text("uncanonicalized_id")});
             });
    db.Query("select distinct r.chat_id,c.chat_identifier,c.display_name from " + joined + "left join " +
                 carve::RecoveredTableName("chat") + " c on c.ROWID = r.chat_id",
             {"chat_id", "chat_identifier", "display_name"}, [this](const DeviceDatabase::Row &row) {
                 Chat &chat = ChatOrDeleted(row.Integer("chat_id"));
                 if (!chat.deleted || !chat.identifier.empty())
                     return;
                 chat.identifier = row.Text("chat_identifier");
                 chat.displayName = row.Text("display_name");
             });
    for (auto &entry : chats) {
        Chat &chat = *VelCheck(entry.second);
        if (!chat.deleted || !chat.phone.empty() || !chat.another.empty())
            continue;
        if (chat.identifier.empty() && chat.members.size() == 1)
            chat.identifier = chat.members.front().id;
        NameChat(chat);
        // A group is known by its own name, whoever of it wrote what is left.
        if (!chat.displayName.empty())
            chat.another = chat.displayName;
        else if (chat.another.empty() && chat.phone.empty())
            chat.another = kLostConversation;
    }
}

const std::string &Sms::SenderName(const Chat &chat, const std::string &handle,
                                    Senders &senders)
{
    auto known = senders.find(handle);
    if (known != senders.end())
        return known->second;
    ChatMember sender{handle, std::string()};
    for (const ChatMember &member : chat.members)
        if (member.id == handle)
            sender = member;
    const std::string *name = NameOf(sender);
    return senders.emplace(handle, name != nullptr ? *name : handle).first->second;
}

void Sms::PutAttachments(ResultSink &sink, const std::vector<MessageAttachment> *files) const
{
    if (files == nullptr)
        return;
    sink.Key("attachments");
    sink.BeginArray();
    for (const MessageAttachment &attachment : *files) {
        sink.BeginDict();
        sink.Text("name", attachment.name);
        sink.Text("mime", attachment.mime);
        sink.Text("path", attachment.path);
        sink.Uint("size", attachment.size);
        sink.End();
    }
    sink.End();
}

std::string Sms::HandleName(std::int64_t rowId, Senders &senders)
{
    auto handle = handles.find(rowId);
    if (rowId == 0 || handle == handles.end())
        return std::string();
    auto known = senders.find(handle->second.id);
    if (known != senders.end())
        return known->second;
    const std::string *name = NameOf(handle->second);
    return senders.emplace(handle->second.id, name != nullptr ? *name : handle->second.id).first->second;
}

std::string Sms::Actor(const Chat &chat, const DeviceDatabase::Row &row, Senders &senders)
{
    if (row.Integer("is_from_me") != 0)
        return "You";
    return row.IsNull("handle") ? std::string("Someone") : SenderName(chat, row.Text("handle"), senders);
}

void Sms::PutRow(ResultSink &sink, LocalClock &clock, const DeviceDatabase::Row &row, const Chat &chat,
                 Senders &senders)
{
    const std::int64_t rowId = row.Integer("message_id");
    static const MessageExtra kPlain;
    const MessageExtra *found = extras.Of(rowId);
    const MessageExtra &extra = found != nullptr ? *found : kPlain;
    // A group event (a member added or removed, a new name or photo) is told as a sentence.
    std::string shown;
    if (extra.itemType != 0) {
        shown = GroupEventText(extra.itemType, extra.action, Actor(chat, row, senders),
                               HandleName(extra.otherHandle, senders), extra.title);
        if (shown.empty())
            return; // an event this cannot tell would be an empty bubble
    }
    auto stored = attachments.find(rowId);
    const std::vector<MessageAttachment> *files = stored == attachments.end() ? nullptr : &stored->second;
    std::string app;
    const char *kind = extra.itemType != 0 ? "group event"
                       : extra.audio       ? "audio message"
                       : IsLocation(files) ? "location"
                                           : BalloonKind(extra.balloon, app);
    if (std::string_view(kind) == "app" && row.Bytes("text").empty() && row.Bytes("attributedBody").empty())
        shown = app;
    sink.BeginDict();
    PutMessage(sink, clock, row, shown);
    PutAttachments(sink, files);
    // In a group, who wrote what the owner received; so too in the
    // conversation that takes the recovered messages none claims.
    if ((chat.members.size() > 1 || (chat.deleted && chat.members.empty())) && row.Integer("is_from_me") == 0 &&
        !row.IsNull("handle"))
        sink.Text("sender", SenderName(chat, row.Text("handle"), senders));
    sink.Text("guid", row.Bytes("guid"));
    PutReactions(sink, clock, row.Bytes("guid"), senders);
    if (!extra.replyTo.empty())
        sink.Text("reply_to", extra.replyTo);
    PutEdits(sink, clock, extra);
    if (*kind != '\0')
        sink.Text("kind", kind);
    const std::string effect = EffectName(extra.effect);
    if (!effect.empty())
        sink.Text("effect", effect);
    if (row.Integer("deleted") != 0) {
        sink.Text("deleted", "recently");
        sink.Text("deleted_date", MessageDate(clock, row.Integer("deleted")));
    }
    carve::PutRecovery(sink, carve::RecoveryOf(row));
    sink.End();
}

void Sms::PutReactions(ResultSink &sink, LocalClock &clock, std::string_view guid, Senders &senders)
{
    const std::vector<Reaction> *on = reactions.On(guid);
    if (on == nullptr)
        return;
    sink.Key("reactions");
    sink.BeginArray();
    for (const Reaction &reaction : *on) {
        sink.BeginDict();
        sink.Text("kind", reaction.kind);
        sink.Text("by", HandleName(reaction.by, senders));
        sink.Text("date", MessageDate(clock, reaction.date));
        sink.End();
    }
    sink.End();
}

void Sms::PutConversations(DeviceDatabase &db, ResultSink &sink)
{
    // Conversations come in ascending id; one without messages is handed on
    // when the rows pass it.  open is the one whose messages are being handed.
    auto next = chats.begin();
    const Chat *open = nullptr;
    LocalClock clock;
    Senders senders;
    const std::vector<std::string> columns = db.Columns("message");
    reactions.Clear();
    extras.Read(db, columns, reactions);
    auto putUntil = [&](std::map<std::int32_t, Chat *>::iterator end) {
        for (; next != end; ++next) {
            PutHead(sink, *VelCheck(next->second));
            sink.End();
        }
    };
    auto put = [&](const DeviceDatabase::Row &row) {
        auto found = chats.find(static_cast<std::int32_t>(row.Integer("chat_id")));
        if (found == chats.end() || IsReactionRow(row.Integer("associated_message_type")))
            return;
        if (found->second != open) {
            // A conversation already handed on (ids the database sorts unlike ours) gets no more.
            if (next == chats.end() || found->first < next->first)
                return;
            if (open != nullptr) {
                sink.End();
                sink.End();
            }
            putUntil(found);
            open = VelCheck(next->second);
            ++next;
            PutHead(sink, *open);
            sink.Key("message");
            sink.BeginArray();
        }
        PutRow(sink, clock, row, *open, senders);
    };
    // Recently Deleted and recovered messages join their conversations' own in date order.
    std::vector<std::unique_ptr<DeviceDatabase::Cursor>> cursors;
    cursors.push_back(std::make_unique<DeviceDatabase::Cursor>(db, MessageQuery(columns, "chat_message_join", "0"), kMessageColumns));
    if (recentlyDeleted && !db.Columns("chat_recoverable_message_join").empty())
        cursors.push_back(std::make_unique<DeviceDatabase::Cursor>(
            db, MessageQuery(columns, "chat_recoverable_message_join", "cmj.delete_date"), kMessageColumns));
    if (recoveredRows)
        if (std::string query = RecoverMessages(db, columns); !query.empty())
            cursors.push_back(std::make_unique<DeviceDatabase::Cursor>(db, query, kMessageColumns));
    // Recovering may add conversations, before the first live one too.
    next = chats.begin();
    std::vector<Going> going;
    for (const auto &cursor : cursors)
        if (Going at{cursor.get(), {}}; at.Next())
            going.push_back(at);
    while (!going.empty()) {
        auto first = std::min_element(going.begin(), going.end(),
                                      [](const Going &a, const Going &b) { return a.place < b.place; });
        put(first->cursor->Current());
        if (!first->Next())
            going.erase(first);
    }
    const bool read = !cursors.front()->Failed();
    if (open != nullptr) {
        sink.End();
        sink.End();
    }
    // Messages that cannot be read leave the conversations after them out:
    // the database is not what it seems.
    if (read)
        putUntil(chats.end());
    Clear();
}

std::string Sms::RecoverMessages(DeviceDatabase &db, const std::vector<std::string> &columns)
{
    if (carving != nullptr)
        carving->Load(db);
    // Their attachments are looked for only when one says it had some.
    if (std::find(columns.begin(), columns.end(), "cache_has_attachments") != columns.end()) {
        bool had = false;
        db.Query("select count(*) from " + carve::RecoveredTableName("message") +
                     " where ROWID is not null and cache_has_attachments = 1",
                 {"had"}, [&had](const DeviceDatabase::Row &row) { had = row.Integer("had") != 0; });
        if (had)
            AddRecoveredAttachments(db, *VelCheck(manifest), attachments);
    }
    // A carved join row counts only where its date agrees with the message's,
    // and is looked for only when a message that kept its ROWID needs one.
    const std::vector<std::string> joinColumns = db.Columns("chat_message_join");
    bool joinsCarved = std::find(joinColumns.begin(), joinColumns.end(), "message_date") != joinColumns.end();
    const bool rooms = HasRooms(columns);
    if (joinsCarved) {
        bool needed = false;
        db.Query("select count(*) from " + RecoveredMessages(false, rooms) + "where m.ROWID is not null and " +
                     RecoveredChat(false, rooms) + " is null",
                 {"needed"}, [&needed](const DeviceDatabase::Row &row) { needed = row.Integer("needed") != 0; });
        joinsCarved = needed;
    }
    if (joinsCarved) {
        carve::LoadRecoveredRows(db, "chat_message_join");
        AddDeletedChats(db);
    }
    const std::int32_t lost = chats.empty() ? 1 : chats.rbegin()->first + 1;
    bool anyLost = false;
    db.Query("select count(*) from " + RecoveredMessages(joinsCarved, rooms) + "where " +
                 RecoveredChat(joinsCarved, rooms) + " is null",
             {"lost"}, [&anyLost](const DeviceDatabase::Row &row) { anyLost = row.Integer("lost") != 0; });
    if (anyLost && lost > 0) {
        Chat *chat = VEL_NEW(new Chat);
        chat->chatId = lost;
        chat->another = kLostConversation;
        chat->deleted = true;
        chats[lost] = chat;
    }
    return RecoveredQuery(columns, joinsCarved, lost);
}

bool Sms::ScanTo(const Catalogue *from, std::int32_t, ResultSink &sink)
{
    manifest = from;
    sink.BeginArray();
    DeviceDatabase db(*VelCheck(manifest), kDomain, kRelativePath);
    // Deleted messages are carved while the live ones are read.
    if (db.IsOpen() && recoveredRows)
        carving = std::make_unique<carve::CarvingAhead>(db, "message");
    if (db.IsOpen() && ReadChats(db)) {
        PutNames();
        PutConversations(db, sink);
    }
    carving.reset();
    sink.End();
    return true;
}

} // namespace br
