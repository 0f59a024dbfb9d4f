#include "kind/whatsapp/whatsapp_chats.h"

#include "carve/recovered_table.h"
#include "carve/recovery_marks.h"
#include "carve/table_shape.h"
#include "kind/whatsapp/whatsapp_names.h"
#include "kind/whatsapp/whatsapp_store.h"
#include "result/result_sink.h"

namespace br {
namespace {

const char kMessages[] = "ZWAMESSAGE", kMedia[] = "ZWAMEDIAITEM";
const char kLostConversation[] = "Recovered messages";

// The message and media columns the query reads, by their names in kColumns.
const struct {
    const char *table, *column, *name;
} kRead[] = {
    {kMessages, "ZCHATSESSION", "session"}, {kMessages, "Z_PK", "id"},           {kMessages, "ZISFROMME", "from_me"},
    {kMessages, "ZMESSAGEDATE", "date"},    {kMessages, "ZTEXT", "text"},        {kMessages, "ZMESSAGETYPE", "type"},
    {kMessages, "ZSTANZAID", "stanza"},     {kMessages, "ZSTARRED", "starred"},  {kMessages, "ZPUSHNAME", "push"},
    {kMessages, "ZGROUPMEMBER", "member"},  {kMedia, "ZMEDIALOCALPATH", "path"}, {kMedia, "ZFILESIZE", "size"},
    {kMedia, "ZLATITUDE", "latitude"},      {kMedia, "ZLONGITUDE", "longitude"}, {kMedia, "ZTITLE", "title"},
    {kMedia, "ZVCARDNAME", "card_name"},    {kMedia, "ZVCARDSTRING", "card"},    {kMedia, "ZMETADATA", "metadata"},
};

// What a deleted row of each table looks like beside what the schema says.
carve::TableShape MessageShape(DeviceDatabase &db)
{
    carve::TableShape shape(db, kMessages);
    shape.Identify({"ZSTANZAID"}).Date("ZMESSAGEDATE", 1, carve::kCocoa2100).Range("Z_ENT", 1, 9999);
    return shape.Range("ZCHATSESSION", 1, 2147483647).Require({"Z_ENT", "ZCHATSESSION", "ZSORT"});
}

carve::TableShape MediaShape(DeviceDatabase &db)
{
    carve::TableShape shape(db, kMedia);
    return shape.Range("Z_ENT", 1, 9999).Range("ZMESSAGE", 1, 2147483647).Require({"Z_ENT", "ZMESSAGE"});
}

// The columns of table that the query reads, as "<prefix><column> as <name>" or NULL.
std::string Selected(const std::vector<std::string> &present, const char *table, const char *prefix)
{
    std::string columns;
    for (const auto &read : kRead)
        if (std::string_view(read.table) == table)
            columns += (columns.empty() ? "" : ",") + DeviceDatabase::ColumnOrNull(present, prefix, read.column) +
                       " as " + read.name;
    return columns;
}

} // namespace

WhatsAppChats::WhatsAppChats(DeviceDatabase &db, const Catalogue &catalogue, const WhatsAppStore &store,
                             WhatsAppNames &names)
    : db(db), store(store), names(names), messages(catalogue, store, names)
{
    ReadSessions();
}

void WhatsAppChats::ReadSessions()
{
    db.Select("ZWACHATSESSION", {"Z_PK", "ZCONTACTJID", "ZPARTNERNAME", "ZARCHIVED"}, "order by Z_PK",
              [this](const DeviceDatabase::Row &row) {
                  Session &session = sessions[row.Integer("Z_PK")];
                  session.jid = row.Text("ZCONTACTJID");
                  session.partner = row.Text("ZPARTNERNAME");
                  session.archived = row.Integer("ZARCHIVED") == 1;
              });
    db.Select("ZWAGROUPMEMBER", {"Z_PK", "ZCHATSESSION", "ZMEMBERJID", "ZCONTACTNAME", "ZFIRSTNAME", "ZISADMIN"},
              "order by Z_PK", [this](const DeviceDatabase::Row &row) {
                  WhatsAppMember &member = members[row.Integer("Z_PK")];
                  member.jid = row.Text("ZMEMBERJID");
                  member.name = row.Text(row.IsNull("ZCONTACTNAME") ? "ZFIRSTNAME" : "ZCONTACTNAME");
                  member.admin = row.Integer("ZISADMIN") == 1;
                  if (auto session = sessions.find(row.Integer("ZCHATSESSION")); session != sessions.end())
                      session->second.members.push_back(row.Integer("Z_PK"));
              });
}

std::string WhatsAppChats::Query(bool recover, std::int64_t lost)
{
    const std::vector<std::string> messageColumns = db.Columns(kMessages), mediaColumns = db.Columns(kMedia);
    std::string rows = "select " + Selected(messageColumns, kMessages, "") + "," +
                       DeviceDatabase::ColumnOrNull(messageColumns, "", "ZSORT") + " as sort," +
                       DeviceDatabase::ColumnOrNull(messageColumns, "", "ZPARENTMESSAGE") + " as parent_id," +
                       DeviceDatabase::ColumnOrNull(messageColumns, "", "ZMEDIAITEM") + " as media_id," +
                       DeviceDatabase::ColumnOrNull(messageColumns, "", "ZMESSAGEINFO") + " as info_id,";
    std::string all = rows + "NULL as " + carve::kRecoveredPartly + " from " + kMessages;
    std::string media = "select Z_PK," + Selected(mediaColumns, kMedia, "") + " from " + kMedia;
    if (recover) {
        carve::LoadRecoveredRows(db, MessageShape(db));
        carve::LoadRecoveredRows(db, MediaShape(db));
        // A deleted message whose session is gone goes to the session of those none claims.
        all += std::string(" union all ") +
               "select case when ZCHATSESSION in (select Z_PK from ZWACHATSESSION) then ZCHATSESSION else " +
               std::to_string(lost) + " end as session," + rows.substr(rows.find(',') + 1) +
               carve::kRecoveredPartly + " from " + carve::RecoveredTableName(kMessages);
        media += " union all select Z_PK," + Selected(mediaColumns, kMedia, "") + " from " +
                 carve::RecoveredTableName(kMedia) + " where Z_PK not in (select Z_PK from " + kMedia + ")";
    }
    return "select m.session,m.id,m.from_me,m.date,m.text,m.type,m.stanza,m.starred,m.push,m.member,p.ZSTANZAID,"
           "i.path,i.size,i.latitude,i.longitude,i.title,i.card_name,i.card,i.metadata,r.ZRECEIPTINFO,m." +
           std::string(carve::kRecoveredPartly) + " from (" + all + ") m left join " + kMessages +
           " p on p.Z_PK = m.parent_id left join (" + media + ") i on i.Z_PK = m.media_id "
           "left join ZWAMESSAGEINFO r on r.Z_PK = m.info_id order by m.session,m.sort,m.id";
}

void WhatsAppChats::PutHead(ResultSink &sink, std::int64_t id, const Session &session)
{
    const std::string kind = ChatKindOf(session.jid), number = JidNumber(session.jid);
    sink.BeginDict();
    sink.Uint("id", static_cast<std::uint64_t>(id));
    sink.Text("phone", number.empty() ? session.jid : number);
    std::string another = session.jid.empty() ? kLostConversation : session.partner;
    if (kind == "one-to-one" && !session.jid.empty())
        another = names.NameOf(session.jid, std::string());
    sink.Text("another", another);
    sink.Text("app", store.app);
    sink.Text("chat", session.jid.empty() ? "one-to-one" : kind);
    if (kind == "group") {
        sink.Key("members");
        sink.BeginArray();
        for (std::int64_t row : session.members) {
            const WhatsAppMember &member = members.at(row);
            const std::string memberNumber = JidNumber(member.jid);
            sink.BeginDict();
            sink.Text("phone", memberNumber.empty() ? member.jid : memberNumber);
            sink.Text("name", names.NameOf(member.jid, member.name));
            sink.Uint("admin", member.admin ? 1 : 0);
            sink.End();
        }
        sink.End();
    }
    if (session.archived)
        sink.Uint("archived", 1);
}

void WhatsAppChats::Put(ResultSink &sink, bool recover)
{
    const std::int64_t lost = sessions.empty() ? 1 : sessions.rbegin()->first + 1;
    const Session lostSession;
    auto next = sessions.begin();
    // A session without messages is handed on when the rows pass it.
    auto putUntil = [&](std::map<std::int64_t, Session>::iterator end) {
        for (; next != end; ++next) {
            PutHead(sink, next->first, next->second);
            sink.Key("message");
            sink.BeginArray();
            sink.End();
            sink.End();
        }
    };
    std::int64_t current = 0;
    bool open = false, group = false;
    db.Query(Query(recover, lost), WhatsAppMessages::kColumns, [&](const DeviceDatabase::Row &row) {
        const std::int64_t id = row.Integer("session");
        if (!open || id != current) {
            auto found = sessions.find(id);
            if ((found == sessions.end() && id != lost) || (found != sessions.end() && found->first < current))
                return; // a message of no session
            if (open) {
                sink.End();
                sink.End();
            }
            putUntil(found);
            const Session &session = found == sessions.end() ? lostSession : found->second;
            if (found != sessions.end())
                ++next;
            PutHead(sink, id, session);
            sink.Key("message");
            sink.BeginArray();
            open = true;
            current = id;
            group = std::string_view(ChatKindOf(session.jid)) == "group";
        }
        messages.Put(sink, row, group, members);
    });
    if (open) {
        sink.End();
        sink.End();
    }
    putUntil(sessions.end());
}

} // namespace br
