#include <gtest/gtest.h>

#include "support/scan_fixture.h"

namespace {

const char kSmsPath[] = "Library/SMS/sms.db";

class MessagesTest : public test::ScanFixture {};

// Chat 1 is one-to-one with handle 1; chat 2 is a group of handles 1 and 2;
// chat 3 has no messages.
const char kRows[] =
    "INSERT INTO handle (ROWID,id,country,service,uncanonicalized_id) VALUES "
    "(1,'+15550001','us','SMS',NULL),(2,'a@b.c','us','iMessage','a@b.c'),"
    "(3,'+15550009','us','SMS','+1 555-0009');"
    "INSERT INTO chat (ROWID,guid) VALUES (1,'c1'),(2,'c2'),(3,'c3');"
    "INSERT INTO chat_handle_join VALUES (1,1),(2,1),(2,2);"
    "INSERT INTO message (ROWID,guid,text,handle_id,date,is_from_me) VALUES "
    "(1,'m1','Hi \"there\"',1,412345678,1),"
    "(2,'m2','Hi \"there\"',1,412345678,1),"
    "(3,'m3','from group',2,412345700,NULL),"
    "(4,'m4','no handle',0,412345800,0);";

TEST_F(MessagesTest, ConversationsThroughHandles)
{
    AddDatabase("HomeDomain", kSmsPath, std::string(test::kSmsSchema) + kRows +
                                            "UPDATE handle SET uncanonicalized_id='5550001' "
                                            "WHERE ROWID=1;");
    AddDatabase("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb",
                std::string(test::kAddressBookSchema) +
                    "INSERT INTO ABPerson (ROWID,First) VALUES (4,'Ola');"
                    "INSERT INTO ABMultiValue (record_id,value) VALUES (4,'555-0001');");
    const std::string expected =
        R"([{"id":1,"phone":"5550001","another":"Ola","message":[)"
        R"({"country":"us","service":"SMS","text":"Hi \"there\"","date":"2014-01-25 12:27:58","type":1}]},)"
        R"({"id":2,"phone":"5550001","another":"Ola","message":[)"
        R"({"country":"us","service":"SMS","text":"Hi \"there\"","date":"2014-01-25 12:27:58","type":1},)"
        R"({"country":"us","service":"iMessage","text":"from group","date":"2014-01-25 12:28:20","type":0}]},)"
        R"({"id":3,"phone":"","another":""}])";
    EXPECT_EQ(Scan(KIND_MESSAGES), expected);
    EXPECT_EQ(Scan(KIND_MESSAGES), expected); // read again, nothing doubled
}

TEST_F(MessagesTest, PhoneComesFromFirstRowThatHasOne)
{
    AddDatabase("HomeDomain", kSmsPath,
                std::string(test::kSmsSchema) + kRows + "UPDATE message SET handle_id=2 WHERE ROWID=3;"
                "INSERT INTO chat_handle_join VALUES (3,1),(3,3);"
                "INSERT INTO message (ROWID,guid,text,handle_id,date) VALUES (5,'m5','x',3,0);");
    std::string json = Scan(KIND_MESSAGES);
    EXPECT_NE(json.find(R"({"id":3,"phone":"+1 555-0009","another":"","message":)"),
              std::string::npos)
        << json;
}

TEST_F(MessagesTest, MissingOrBrokenDatabaseGivesEmptyArray)
{
    EXPECT_EQ(Scan(KIND_MESSAGES), "[]");
}

TEST_F(MessagesTest, FailingMessageQueryReturnsNoConversations)
{
    AddDatabase("HomeDomain", kSmsPath, "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY);"
                                        "INSERT INTO chat VALUES (1);");
    EXPECT_EQ(Scan(KIND_MESSAGES), "[]");
}

} // namespace
