#include "support/whatsapp_rows.h"

#include "support/device_schemas.h"

namespace test {
namespace {

std::string Quoted(const std::string &text)
{
    return text.empty() ? "NULL" : "'" + text + "'";
}

std::string Id(int value)
{
    return value == 0 ? std::string("NULL") : std::to_string(value);
}

} // namespace

std::string WaMessageSql(const WaRow &r, long long base)
{
    return "INSERT INTO ZWAMESSAGE (Z_PK,Z_ENT,Z_OPT,ZCHATSESSION,ZSORT,ZISFROMME,ZMESSAGETYPE,ZTEXT,ZGROUPMEMBER,"
           "ZMEDIAITEM,ZPARENTMESSAGE,ZMESSAGEINFO,ZPUSHNAME,ZSTANZAID,ZMESSAGEDATE,ZSTARRED) VALUES (" +
           std::to_string(r.n) + ",10,1," + std::to_string(r.session) + "," + std::to_string(r.sort) + "," +
           std::to_string(r.fromMe) + "," + std::to_string(r.type) + "," + Quoted(r.text) + "," + Id(r.member) + "," +
           Id(r.media) + "," + Id(r.parent) + "," + Id(r.info) + "," + Quoted(r.push) + ",'S" + std::to_string(r.n) +
           "'," + std::to_string(base + r.n) + ".5," + (r.starred ? "1" : "0") + ");";
}

std::string WaMediaSql(int pk, int message, const std::string &path, const std::string &rest, const std::string &values)
{
    return "INSERT INTO ZWAMEDIAITEM (Z_PK,Z_ENT,Z_OPT,ZMESSAGE,ZMEDIALOCALPATH" + rest + ") VALUES (" +
           std::to_string(pk) + ",9,1," + std::to_string(message) + "," + Quoted(path) + values + ");";
}

std::string WaReaction(const std::string &chat, const std::string &stanza, const std::string &by,
                       const std::string &emoji, std::uint64_t macSecond)
{
    const std::string key = Field(1, chat) + FieldVarint(2, 0) + Field(3, stanza);
    return Field(7, Field(1, key) + (by.empty() ? "" : Field(2, by)) + Field(3, emoji) +
                        FieldVarint(4, (978307200ULL + macSecond) * 1000));
}

} // namespace test
