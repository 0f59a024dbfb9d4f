#include "bench/large_backup.h"

#include "support/device_schemas.h"

namespace bench {
namespace {

std::string Series(int count)
{
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" + std::to_string(count) + ") ";
}

} // namespace

std::string MessagesSql(Generation generation, int messages, int chats)
{
    const bool modern = generation == Generation::Modern;
    const std::string c = std::to_string(chats);
    // Nanoseconds from iOS 11 on, seconds before.
    const std::string date = modern ? "(700000000 + i * 37) * 1000000000" : "400000000 + i * 37";
    return std::string(modern ? test::kSmsSchemaModern : test::kSmsSchema) + "BEGIN;" + Series(chats) +
           "INSERT INTO handle (ROWID,id,country,service,uncanonicalized_id) "
           "SELECT i,'+1555' || printf('%07d',i),'us','iMessage','555' || printf('%07d',i) FROM n;" +
           Series(chats) +
           "INSERT INTO chat (ROWID,guid,chat_identifier) SELECT i,'c' || i,'+1555' || printf('%07d',i) FROM n;"
           "INSERT INTO chat_handle_join SELECT ROWID,ROWID FROM chat;" +
           Series(messages) +
           "INSERT INTO message (ROWID,guid,text,handle_id,service,date,is_from_me) "
           "SELECT i,'m' || i,'Message number ' || i || ', about the weekend and the weather',"
           "1 + i % " + c + ",'iMessage'," + date + ",i % 2 FROM n;"
           "INSERT INTO chat_message_join (chat_id,message_id) SELECT handle_id,ROWID FROM message;"
           "COMMIT;";
}

std::string AddressBookSql(int persons, bool typed)
{
    const std::string number = typed ? "'(555) ' || substr(printf('%07d',ROWID),1,3) || '-' || "
                                       "substr(printf('%07d',ROWID),4)"
                                     : "'+1555' || printf('%07d',ROWID)";
    return std::string(test::kAddressBookSchema) + "BEGIN;" + Series(persons) +
           "INSERT INTO ABPerson (ROWID,First,Last) SELECT i,'Person','Number ' || i FROM n;"
           "INSERT INTO ABMultiValueLabel (value) VALUES ('_$!<Mobile>!$_');"
           "INSERT INTO ABMultiValue (record_id,property,label,value) SELECT ROWID,3,1," + number +
           " FROM ABPerson;"
           "COMMIT;";
}

std::string CallsSql(Generation generation, int calls, int numbers)
{
    const std::string address = "'+1555' || printf('%07d', 1 + i % " + std::to_string(numbers) + ")";
    if (generation == Generation::Classic)
        return std::string(test::kCallHistorySchema) + "BEGIN;" + Series(calls) +
               "INSERT INTO call (address,date,duration,flags,country_code,network_code) SELECT " + address +
               ",1400000000 + i * 61,i % 600,4 + i % 2,'310','410' FROM n;"
               "COMMIT;";
    return std::string(test::kCallRecordSchema) + "BEGIN;" + Series(calls) +
           "INSERT INTO ZCALLRECORD (Z_PK,ZADDRESS,ZDATE,ZDURATION,ZORIGINATED,ZANSWERED,ZCALLTYPE,"
           "ZISO_COUNTRY_CODE) SELECT i," + address +
           ",700000000 + i * 61,i % 600,i % 2,i % 3 > 0,1,'us' FROM n;"
           "COMMIT;";
}

} // namespace bench
