/*
** Rows of WhatsApp's ChatStorage.sqlite as the app writes them, for the
** tests and the sample backup: messages, media items and the reactions of
** ZRECEIPTINFO.
*/
#ifndef WHATSAPP_ROWS_H
#define WHATSAPP_ROWS_H

#include <cstdint>
#include <string>

namespace test {

// A ZWAMESSAGE row: n is its Z_PK and its stanza "S<n>"; its date n seconds after base.
struct WaRow {
    int n, session, sort, fromMe, type;
    std::string text;
    int member = 0, media = 0, parent = 0, info = 0;
    std::string push = "";
    bool starred = false;
};

std::string WaMessageSql(const WaRow &row, long long base = 700000000);

// A ZWAMEDIAITEM row of message; rest names more columns (",ZTITLE") and values gives them (",'x'").
std::string WaMediaSql(int pk, int message, const std::string &path, const std::string &rest,
                       const std::string &values);

// One reaction as field 7 of ZRECEIPTINFO to message stanza of chat: the
// reacted message's key, the reactor (none when by is ""), the emoji (""
// for a withdrawn one), the time.
std::string WaReaction(const std::string &chat, const std::string &stanza, const std::string &by,
                       const std::string &emoji, std::uint64_t macSecond);

} // namespace test

#endif
