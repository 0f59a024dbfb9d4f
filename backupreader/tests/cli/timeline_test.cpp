// backupreader-cli timeline on a backup of calls, a note and voicemail on
// both sides of the end of summer time in Europe/Stockholm (2025-10-26) and
// America/New_York (2025-11-02): each line compared with what the fixture's
// own moments say, in each zone, and checked as Timesketch imports a line.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/schema.h>
#include <sstream>

#include "support/cli_run.h"
#include "support/scan_fixture.h"

namespace {

// Unix seconds of the fixture's moments, UTC.
const long long kCallAnna = 1761438600;    // 2025-10-26 00:30, an hour before Stockholm's clocks go back
const long long kNoteMade = 1761440400;    // 01:00, the moment they do
const long long kCallUnknown = 1761442200; // 01:30
const long long kNoteEdited = 1762061400;  // 2025-11-02 05:30, half an hour before New York's go back
const long long kVoicemail = 1762065000;   // 06:30
const long long kCocoa = 978307200;

struct Expected {
    long long seconds;
    const char *stockholm, *newYork, *meaning, *message, *category, *person, *id, *deleted;
};

const Expected kEvents[] = {
    {kCallAnna, "2025-10-26T02:30:00+02:00", "2025-10-25T20:30:00-04:00", "Call started",
     "Incoming call, 00:01:05 (Phone)", "calls", "Anna (+46701234567)", "calls/0", ""},
    {kNoteMade, "2025-10-26T02:00:00+01:00", "2025-10-25T21:00:00-04:00", "Note created", "Packing list", "notes", "",
     "notes/0", ""},
    {kCallUnknown, "2025-10-26T02:30:00+01:00", "2025-10-25T21:30:00-04:00", "Call started",
     "Outgoing call, 00:00:00 (Phone)", "calls", "5550100", "calls/1", ""},
    {kNoteEdited, "2025-11-02T06:30:00+01:00", "2025-11-02T01:30:00-04:00", "Note modified", "Packing list", "notes",
     "", "notes/0", ""},
    {kVoicemail, "2025-11-02T07:30:00+01:00", "2025-11-02T01:30:00-05:00", "Voicemail left", "Voicemail, 00:00:09",
     "voicemail", "+46701234567", "voicemail/1", "recently"}, // the undated message is first in its scan
};

// The seconds an ISO 8601 text with its offset names, read by the test's own arithmetic.
long long IsoSeconds(const std::string &iso)
{
    int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
    char sign;
    if (std::sscanf(iso.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &year, &month, &day, &hour, &minute, &second,
                    &sign, &offsetHours, &offsetMinutes) != 9)
        return -1;
    // Days from 1970 by the civil calendar.
    const int y = year - (month <= 2), era = y / 400, yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long days = era * 146097LL + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
    const long long offset = (offsetHours * 3600 + offsetMinutes * 60) * (sign == '-' ? -1 : 1);
    return days * 86400 + hour * 3600 + minute * 60 + second - offset;
}

class TimelineTest : public test::ScanFixture {
protected:
    TimelineTest()
    {
        AddDatabase("WirelessDomain", "Library/CallHistory/call_history.db",
                    std::string(test::kCallHistorySchema) +
                        "INSERT INTO call (name,address,date,flags,duration) VALUES ('Anna','+46701234567'," +
                        std::to_string(kCallAnna) + ",4,65),(NULL,'5550100'," + std::to_string(kCallUnknown) +
                        ",5,0),(NULL,'5550101',0,4,0);");
        AddDatabase("HomeDomain", "Library/Notes/notes.sqlite",
                    std::string(test::kNotesSchema) +
                        "INSERT INTO ZNOTEBODY (Z_PK,ZOWNER,ZCONTENT) VALUES (1,1,'Packing list<br>Passport');"
                        "INSERT INTO ZNOTE (Z_PK,ZBODY,ZCREATIONDATE,ZMODIFICATIONDATE,ZTITLE) VALUES (1,1," +
                        std::to_string(kNoteMade - kCocoa) + "," + std::to_string(kNoteEdited - kCocoa) +
                        ",'Packing list');");
        AddDatabase("HomeDomain", "Library/Voicemail/voicemail.db",
                    std::string(test::kVoicemailSchema) +
                        "INSERT INTO voicemail (ROWID,remote_uid,date,sender,callback_num,duration,trashed_date,flags) "
                        "VALUES (1,7," + std::to_string(kVoicemail) + ",'+46701234567','',9," +
                        std::to_string(kVoicemail + 60 - kCocoa) + ",75),(2,8,0,'5550101','',3,0,3);");
        Entry();
    }
    std::vector<std::string> Lines(const char *zone, const std::string &options)
    {
        const test::CliRun run = test::Shell("TZ=" + std::string(zone) + " " + test::Quote(BACKUPREADER_CLI) +
                                             " timeline --root " + test::Quote(root.Path()) + " " + options +
                                             " backup 2>/dev/null");
        EXPECT_EQ(run.status, 0) << options;
        std::vector<std::string> lines;
        std::istringstream out(run.out);
        for (std::string line; std::getline(out, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(TimelineTest, EventsInTimeOrderAsTimesketchImportsThem)
{
    rapidjson::Document schemaSource;
    schemaSource.Parse(test::ReadFileBytes(std::string(SOURCE_DIR) + "/../../docs/schemas/timeline.schema.json").c_str());
    ASSERT_TRUE(schemaSource.IsObject());
    const rapidjson::SchemaDocument schema(schemaSource);
    for (const char *zone : {"Europe/Stockholm", "America/New_York"}) {
        const std::vector<std::string> lines = Lines(zone, "");
        ASSERT_EQ(lines.size(), std::size(kEvents)) << zone << ": no event of a date the phone did not store";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Expected &e = kEvents[i];
            rapidjson::Document line;
            line.Parse(lines[i].c_str());
            ASSERT_TRUE(line.IsObject()) << lines[i];
            rapidjson::SchemaValidator validator(schema);
            EXPECT_TRUE(line.Accept(validator)) << lines[i];
            const std::string datetime = line["datetime"].GetString();
            EXPECT_EQ(datetime, std::string(zone[0] == 'E' ? e.stockholm : e.newYork)) << lines[i];
            // Timesketch's import: message, datetime (ISO 8601 with offset), timestamp (microseconds), timestamp_desc.
            EXPECT_EQ(IsoSeconds(datetime), e.seconds);
            ASSERT_TRUE(line["timestamp"].IsUint64());
            EXPECT_EQ(line["timestamp"].GetUint64(), static_cast<std::uint64_t>(e.seconds) * 1000000u);
            EXPECT_STREQ(line["timestamp_desc"].GetString(), e.meaning);
            EXPECT_STREQ(line["message"].GetString(), e.message);
            EXPECT_STREQ(line["category"].GetString(), e.category);
            EXPECT_STREQ(line["person"].GetString(), e.person);
            EXPECT_STREQ(line["id"].GetString(), e.id);
            EXPECT_STREQ(line["deleted"].GetString(), e.deleted);
            EXPECT_EQ(line.MemberCount(), 8u);
        }
    }
}

TEST_F(TimelineTest, ADayACategoryAndTheCsvForm)
{
    // A date alone is that whole day in the user's zone: the night the clocks went back has 25 hours.
    EXPECT_EQ(Lines("Europe/Stockholm", "--from 2025-10-26 --to 2025-10-26").size(), 3u);
    EXPECT_EQ(Lines("Europe/Stockholm", "--from 2025-10-26T02:30:00 --to 2025-10-26T02:30:00").size(), 1u)
        << "the first 02:30, both ends included";
    EXPECT_EQ(Lines("America/New_York", "--from 2025-11-02").size(), 2u);
    const std::vector<std::string> notes = Lines("Europe/Stockholm", "--kind notes,voicemail --deleted none");
    ASSERT_EQ(notes.size(), 2u) << "the trashed voicemail left out";
    EXPECT_NE(notes[1].find("Note modified"), std::string::npos);
    const std::vector<std::string> csv = Lines("Europe/Stockholm", "--format csv --kind calls");
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[0], "\xEF\xBB\xBF" "Date Time (Europe/Stockholm),Category,Meaning,Person,Summary,Deleted,ID\r");
    EXPECT_EQ(csv[1], "2025-10-26 02:30:00,calls,Call started,Anna (+46701234567),\"Incoming call, 00:01:05 (Phone)\",,"
                      "calls/0\r");
    for (const char *wrong : {"--from 2025-13-01", "--to yesterday", "--kind everything", "--format json"})
        EXPECT_EQ(test::Cli("timeline --root " + test::Quote(root.Path()) + " " + wrong + " backup").status, 2) << wrong;
}

} // namespace

namespace {

// search: each text that holds the words, case and accents aside, with its item and key.
TEST_F(TimelineTest, SearchFindsEveryTextCaseAndAccentsAside)
{
    auto search = [this](const std::string &text) {
        return test::Cli("search --root " + test::Quote(root.Path()) + " backup " + test::Quote(text)).out;
    };
    EXPECT_EQ(search("ANNA"), "{\"category\":\"calls\",\"id\":\"calls/0\",\"field\":\"name\",\"text\":\"Anna\"}\n");
    const std::string passport = search("PASSPÖRT");
    EXPECT_NE(passport.find("{\"category\":\"notes\",\"id\":\"notes/0\",\"field\":\"body\",\"text\":\"Packing list<br>Passport\"}"),
              std::string::npos)
        << passport;
    EXPECT_EQ(search("no such words"), "");
    EXPECT_EQ(test::Cli("search --root " + test::Quote(root.Path()) + " backup").status, 2) << "TEXT is missing";
}

} // namespace
