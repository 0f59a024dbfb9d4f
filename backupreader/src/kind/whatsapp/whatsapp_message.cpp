#include "kind/whatsapp/whatsapp_message.h"

#include <cmath>
#include <cstdio>

#include "carve/recovery_marks.h"
#include "catalogue/catalogue.h"
#include "kind/whatsapp/message_kind.h"
#include "kind/whatsapp/receipt_info.h"
#include "kind/whatsapp/whatsapp_names.h"
#include "kind/whatsapp/whatsapp_store.h"
#include "result/result_sink.h"
#include "util/utils.h"

namespace br {
namespace {

// Dates of the store count seconds since 2001; these mean none.
const double kNoDateFrom = 4e9;
const char kCardSeparator[] = "_$!<VCard-Separator>!$_";

const struct {
    const char *extension, *mime;
} kMimes[] = {{".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".png", "image/png"},       {".webp", "image/webp"},
              {".heic", "image/heic"}, {".mp4", "video/mp4"},  {".mov", "video/quicktime"}, {".opus", "audio/ogg"},
              {".m4a", "audio/mp4"},  {".aac", "audio/aac"},  {".mp3", "audio/mpeg"},      {".pdf", "application/pdf"},
              {".vcf", "text/vcard"}};

std::string MimeOf(const std::string &path, const std::string &stated)
{
    // A MIME type is two words about a slash; other rows keep other things in that column.
    if (stated.find('/') != std::string::npos && stated.find(' ') == std::string::npos)
        return stated;
    for (const auto &known : kMimes)
        if (EndsWith(path, known.extension))
            return known.mime;
    return std::string();
}

std::string Replaced(std::string text, const std::string &what, const std::string &with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string Coordinate(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// What the message says: its text, else what its kind holds in its media item.
std::string TextOf(const DeviceDatabase::Row &row, std::int64_t type)
{
    if (!row.IsNull("text"))
        return row.Text("text");
    switch (type) {
    case kWhatsAppContact:
        return Replaced(row.Text("card_name"), kCardSeparator, ", ");
    case kWhatsAppGroupEvent:
        return "Group event"; // the row names no one: nothing is made up
    case 14:
        return "This message was deleted";
    case 8:
        return std::string(); // a document's title is its file's name, which its attachment gives
    default:
        return CarriesFile(type) || type == kWhatsAppLocation ? row.Text("title") : std::string();
    }
}

} // namespace

const std::vector<const char *> WhatsAppMessages::kColumns = {
    "session", "id",      "from_me",   "date", "text",  "type",     "stanza",  "starred",
    "push",    "member",  "parent",    "path", "size",  "latitude", "longitude", "title",
    "card_name", "card",  "metadata",  "receipt", carve::kRecoveredPartly};

std::string WhatsAppMessages::Date(const DeviceDatabase::Row &row, const char *column)
{
    const double seconds = row.Real(column);
    if (row.IsNull(column) || !(seconds > 0 && seconds < kNoDateFrom))
        return std::string();
    return clock.MacTime(static_cast<std::int64_t>(std::floor(seconds)));
}

void WhatsAppMessages::Put(ResultSink &sink, const DeviceDatabase::Row &row, bool group,
                           const std::unordered_map<std::int64_t, WhatsAppMember> &members)
{
    const std::int64_t type = row.Integer("type");
    const bool fromMe = row.Integer("from_me") == 1;
    sink.BeginDict();
    sink.Text("text", TextOf(row, type));
    sink.Text("date", Date(row, "date"));
    sink.Uint("type", fromMe ? 1 : 0);
    std::string kind = WhatsAppKind(type);
    if (type == 3 && EndsWith(row.Text("path"), ".opus"))
        kind = "voice note";
    if (!kind.empty())
        sink.Text("kind", kind);
    if (CarriesFile(type) && !row.IsNull("path"))
        PutAttachment(sink, row, type);
    if (type == kWhatsAppLocation) {
        sink.Key("location");
        sink.BeginDict();
        sink.Text("latitude", Coordinate(row.Real("latitude")));
        sink.Text("longitude", Coordinate(row.Real("longitude")));
        sink.Text("name", row.Text("title"));
        sink.End();
    }
    // A text row with a media item is a reply: the item carries what it quotes.
    std::string answered = row.Text("parent");
    if (answered.empty() && type == kWhatsAppText)
        answered = QuotedStanzaId(row.Bytes("metadata"));
    if (!answered.empty())
        sink.Text("reply_to", answered);
    if (group && !fromMe)
        sink.Text("sender", Sender(row, members));
    sink.Text("guid", row.Text("stanza"));
    PutReactions(sink, row.Bytes("receipt"));
    if (row.Integer("starred") == 1)
        sink.Uint("starred", 1);
    carve::PutRecovery(sink, carve::RecoveryOf(row));
    sink.End();
}

std::string WhatsAppMessages::Sender(const DeviceDatabase::Row &row,
                                     const std::unordered_map<std::int64_t, WhatsAppMember> &members)
{
    auto member = members.find(row.Integer("member"));
    if (member != members.end())
        return names.NameOf(member->second.jid, member->second.name);
    // A sender known by the name they gave themselves alone.
    return row.IsNull("push") ? std::string() : "~" + row.Text("push");
}

void WhatsAppMessages::PutAttachment(ResultSink &sink, const DeviceDatabase::Row &row, std::int64_t type)
{
    if (!filesRead) {
        files = catalogue.FilesUnder(store.domain, store.media);
        filesRead = true;
    }
    const std::string local = row.Text("path");
    const std::string path = store.media + local;
    std::string name = type == 8 && !row.IsNull("title") ? row.Text("title") : local.substr(local.rfind('/') + 1);
    std::uint64_t size = row.Integer("size") > 0 ? static_cast<std::uint64_t>(row.Integer("size")) : 0;
    std::string stored;
    if (auto found = files.find(path); found != files.end() && !catalogue.File(found->second).isFolder) {
        stored = catalogue.PlannedPath(found->second);
        if (size == 0)
            size = catalogue.FileSize(found->second);
    }
    sink.Key("attachments");
    sink.BeginArray();
    sink.BeginDict();
    sink.Text("name", name);
    sink.Text("mime", MimeOf(local, type == 1 ? row.Text("card") : std::string()));
    sink.Text("path", stored);
    sink.Uint("size", size);
    sink.End();
    sink.End();
}

void WhatsAppMessages::PutReactions(ResultSink &sink, std::string_view receipt)
{
    const std::vector<WhatsAppReaction> reactions = ReadReactions(receipt);
    if (reactions.empty())
        return;
    sink.Key("reactions");
    sink.BeginArray();
    for (const WhatsAppReaction &reaction : reactions) {
        sink.BeginDict();
        sink.Text("kind", "reaction");
        sink.Text("emoji", reaction.emoji);
        sink.Text("by", reaction.by.empty() ? std::string() : names.NameOf(reaction.by, std::string()));
        sink.Text("date", reaction.milliseconds > 0 ? clock.UnixTime(reaction.milliseconds / 1000) : std::string());
        sink.End();
    }
    sink.End();
}

} // namespace br
