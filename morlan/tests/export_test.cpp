// The export: tables, JSON, pages from the template, copies, and the page in a real browser.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <gtest/gtest.h>
#include <memory>
#include <rapidjson/document.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/log.h>

#include "domain/domain_export.h"
#include "domain/export_copies.h"
#include "domain/export_csv.h"
#include "domain/export_icalendar.h"
#include "domain/export_progress.h"
#include "domain/kind_obj.h"
#include "base/csv_table.h"
#include "base/local_zone.h"
#include "gui_test.h"
#include "headless_browser.h"
#include "support/backup_builder.h"
#include "support/media_writer.h"

namespace {



namespace fs = std::filesystem;

using Table = DomainExport::Table;

// The vector holds plain pointers and owns nothing, so a caller that fills it with new objects has
// to pass it to Free once the export has finished reading them. The base pointer type lets one
// list mix record classes.
std::vector<VelBase *> Records(std::initializer_list<VelBase *> records)
{
    return std::vector<VelBase *>(records);
}

// Deletes through the base pointer, which for derived records relies on VelBase having a virtual
// destructor. The vector keeps its size and its now dangling pointers, so it must not be exported
// or freed again.
void Free(std::vector<VelBase *> &records)
{
    for (VelBase *record : records)
        delete record;
}

TEST(ExportTable, EveryCategoryHasItsTitlesAndRows)
{
    // Each field gets a different value, so a swapped column shows up. The order of the fields set
    // here is not that of the table, where Type comes before Duration.
    CallHistory *call = new CallHistory;
    call->name = "Ann";
    call->address = "555";
    call->date = "2020-01-01 10:00:00";
    call->duration = "00:01:00";
    call->type = "Missed";
    call->service = "FaceTime Audio";
    std::vector<VelBase *> calls = Records({call});
    // The last argument holds indices into the records, not the records themselves. {0} picks the
    // only call, which gives a title row and one body row.
    EXPECT_EQ(DomainExport::BuildTable(KIND_CALL_HISTORY, calls, {0}),
              Table({{"Name", "Phone Number", "Date Time", "Type", "Duration", "Service"},
                     {"Ann", "555", "2020-01-01 10:00:00", "Missed", "00:01:00", "FaceTime Audio"}}));
    Free(calls);

    Contact *contact = new Contact;
    contact->name = wxString::FromUTF8("Björn");
    contact->properties = {{"Mobile", "1"}, {"Mobile", "2"}, {"Home", "b@x"}};
    // An empty contact stands at index 0 and is not selected. The filled one has index 1 but is
    // the first row chosen, so its number is "1"; counting positions in the whole list from one
    // would give "2".
    std::vector<VelBase *> contacts = Records({new Contact, contact});
    Table table = DomainExport::BuildTable(1, contacts, {1});
    ASSERT_EQ(table.size(), 5u); // titles, the main row, three pairs
    EXPECT_EQ(table[1][0], "1"); // position in the selection
    EXPECT_EQ(table[1][1], "Björn");
    // Columns 9 and 10 carry the label and value of a property. The contact's own row has a dash
    // in column 9, and each property follows on a row of its own with the first nine columns
    // blank. Row 3 is therefore the second pair, which shows that two properties labelled Mobile
    // both survive.
    EXPECT_EQ(table[1][9], "-");
    EXPECT_EQ(table[3], DomainExport::Row({"", "", "", "", "", "", "", "", "", "Mobile", "2"}));
    Free(contacts);

    // A conversation without messages must still give a row, or it would vanish from the export.
    // This one has just a phone number, so the other cells of its row have to be empty strings.
    Sms *silent = new Sms;
    silent->phone = "555";
    Sms *chat = new Sms;
    Message *sent = new Message;
    sent->text = "hi";
    sent->date = "d";
    // Type 1 is shown as Sent. The second message below keeps its default type and comes out as
    // Received.
    sent->type = 1;
    chat->messages.push_back(sent);
    chat->messages.push_back(new Message);
    std::vector<VelBase *> chats = Records({silent, chat});
    // Row 0 is the titles, row 1 the silent conversation, row 2 the chat's own row, and rows 3 and
    // 4 its messages. That is why the checks below use indices 1, 3 and 4.
    table = DomainExport::BuildTable(2, chats, {0, 1});
    ASSERT_EQ(table.size(), 5u); // titles, the silent one alone, the other with two messages
    EXPECT_EQ(table[1], DomainExport::Row({"1", "", "555", "", "", "", "", ""})); // no placeholders on the page
    EXPECT_EQ(table[3], DomainExport::Row({"", "", "", "", "d", "Sent", "hi", ""}));
    EXPECT_EQ(table[4][5], "Received");
    Free(chats);

    // Pairs a kind with its number of columns. Kinds 5 and 6 use the same record class but differ
    // in width, 8 against 6, so the layout follows the kind passed in and not the class of the
    // record.
    struct Case {
        int kind;
        std::size_t columns;
    } cases[] = {{3, 3}, {4, 3}, {5, 8}, {6, 6}};
    for (const Case &c : cases) {
        // The casts give the branches of the conditional one common type, since pointers to
        // unrelated derived classes do not convert to each other.
        VelBase *record = c.kind == 3 ? static_cast<VelBase *>(new Note)
                        : c.kind == 4 ? static_cast<VelBase *>(new SafariHistory)
                                      : static_cast<VelBase *>(new Calendar);
        std::vector<VelBase *> records = Records({record});
        table = DomainExport::BuildTable(c.kind, records, {0});
        EXPECT_EQ(table.size(), 2u) << c.kind;
        EXPECT_EQ(table[0].size(), c.columns) << c.kind;
        // Even a record with nothing filled in must give as many cells as there are titles; a
        // shorter row would put later values under the wrong heading.
        EXPECT_EQ(table[1].size(), c.columns) << c.kind;
        Free(records);
    }
}

TEST(ExportTable, JsonIsOneStatementThatCannotLeaveTheScript)
{
    // The cell gathers the characters that need care in a script: a quote, a backslash, a line
    // break and a closing script tag.
    Table table = {{"Title"}, {"quote \" backslash \\ line\nbreak </script><b>"}};
    std::string json = DomainExport::TableToJson(table);
    EXPECT_EQ(json.find('\n'), std::string::npos);
    // An HTML parser ends a script element at its closing tag even inside a JavaScript string, so
    // the two characters "</" must not occur in the output at all.
    EXPECT_EQ(json.find("</"), std::string::npos);
    // Parsing the text back shows that the escapes are valid JSON and change only the spelling:
    // row 1, cell 0 must equal the cell that went in.
    rapidjson::Document parsed;
    parsed.Parse(json.c_str());
    ASSERT_FALSE(parsed.HasParseError());
    EXPECT_EQ(std::string(parsed[1][0].GetString()), table[1][0]); // same values
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own output
// folder. File names are appended straight to Path(), which works because the path ends in a
// slash.
class ExportFiles : public testing::Test {
protected:
    std::string Read(const std::string &name) { return test::ReadFileBytes(out.Path() + name); }
    bool Exists(const std::string &name) { return wxFileExists(out.Path() + name); }
    test::TempDir out;
};

TEST_F(ExportFiles, PageFromTheTemplateReplacesAnEarlierOne)
{
    const wxString templatePath = TestAppDir() + "/template.html";
    ASSERT_TRUE(DomainExport::FillTemplate(templatePath, out.Path() + "Notes.html", "[[\"a\"]]", "Notes", ""));
    // The second call writes to the same target with other data. The checks below want the new
    // data present and the old gone, so the page must be replaced, not appended to or left alone.
    ASSERT_TRUE(DomainExport::FillTemplate(templatePath, out.Path() + "Notes.html", "[[\"b\"]]", "Notes", ""));
    std::string page = Read("Notes.html");
    EXPECT_NE(page.find("var data = [[\"b\"]];"), std::string::npos);
    EXPECT_EQ(page.find("[[\"a\"]]"), std::string::npos);
    EXPECT_NE(page.find("<title>Notes</title>"), std::string::npos);

    // A template with a title but no place for the data must be refused. The calls after it cover
    // a template that does not exist and a target folder that does not exist, which FillTemplate
    // is expected not to create.
    std::ofstream(out.Path() + "plain.html") << "<html><title></title></html>";
    EXPECT_FALSE(DomainExport::FillTemplate(out.Path() + "plain.html", out.Path() + "x.html", "[]", "X", ""));
    EXPECT_FALSE(DomainExport::FillTemplate(out.Path() + "missing.html", out.Path() + "y.html", "[]", "Y", ""));
    EXPECT_FALSE(DomainExport::FillTemplate(templatePath, out.Path() + "no/such/folder.html", "[]", "Z", ""));
    // A refused export must not leave an empty or half filled page behind that could pass for a
    // real one.
    EXPECT_FALSE(Exists("x.html"));
    EXPECT_FALSE(Exists("y.html"));
}

TEST(ExportCopies, NameIsTheLastComponent)
{
    // Both kinds of slash separate components, so a name can't lead out of the target folder. A
    // name that ends in a slash, or whose last component is "." or "..", gives an empty string,
    // which the copying code reports as no usable name. Control characters, 0x7F among them, each
    // become an underscore.
    struct Case {
        const char *name, *copy;
    } cases[] = {{"IMG_0001.JPG", "IMG_0001.JPG"}, {"DCIM/100APPLE/IMG_2.JPG", "IMG_2.JPG"},
                 {"a\\b\\memo.m4a", "memo.m4a"},   {"folder/", ""},
                 {".", ""},                         {"x/..", ""},
                 {"", ""},                          {"tab\there\nand\x7f.JPG", "tab_here_and_.JPG"}};
    for (const Case &c : cases)
        EXPECT_EQ(DomainExport::CopyName(c.name), c.copy) << c.name;
    // Too long for the file system: shortened on a character boundary, the extension kept.
    std::string longName;
    for (int i = 0; i < 100; ++i)
        longName += "\xC3\xA5"; // å
    longName += ".HEIC";
    const std::string shortened = DomainExport::Utf8(DomainExport::CopyName(wxString::FromUTF8(longName)));
    EXPECT_LE(shortened.size(), DomainExport::kMostNameBytes);
    EXPECT_EQ(shortened.substr(shortened.size() - 5), ".HEIC");
    EXPECT_EQ(shortened.substr(0, 234), longName.substr(0, 234));
}

// Texts a spreadsheet would run are made text; a phone number shows as written.
TEST(ExportCsv, FormulaCellsAreNeutralised)
{
    // The first six cells begin with a character that can make a spreadsheet read the cell as a
    // formula: equals, plus, minus, at, tab or carriage return. "1-2" has its minus in the middle
    // and must stay as it is.
    const DomainExport::Table table = {{"=HYPERLINK(\"http://evil.example/\",\"click\")", "+46701234567", "-2", "@SUM(A1)",
                                        "\tx", "\rx", "plain", "a,b", "1-2"}};
    // Expected bytes: a UTF-8 byte order mark, then the cells, then CRLF. A cell that gets the
    // apostrophe is also quoted, so -2 becomes '-2 inside double quotes, and quotes within a cell
    // are doubled. The cell with a comma is quoted but gets no apostrophe, and "plain" needs
    // neither.
    EXPECT_EQ(csv::Text(table), "\xEF\xBB\xBF\"'=HYPERLINK(\"\"http://evil.example/\"\",\"\"click\"\")\","
                          "\"'+46701234567\",\"'-2\",\"'@SUM(A1)\",\"'\tx\",\"'\rx\",plain,\"a,b\",1-2\r\n");
}

// Only links a calendar may open go out as URL; any other stays text.
TEST(ExportICalendar, UrlsOfOtherSchemesAreText)
{
    // Two addresses have capitals in the scheme. Schemes are compared without regard to case, so
    // "Mailto:" has to be accepted and "FILE:" refused, each keeping its spelling in the output.
    const char *urls[] = {"https://meet.example.com/room", "javascript:alert(1)", "data:text/html,x", "FILE:///etc/passwd",
                          "Mailto:anna@example.se"};
    std::vector<VelBase *> items;
    for (const char *url : urls) {
        Calendar *item = new Calendar;
        item->title = "T";
        item->url = url;
        items.push_back(item);
    }
    const std::string ics = ICalendar(KIND_CALENDAR, items, {0, 1, 2, 3, 4}, "20250101T000000Z");
    Free(items);
    // The line breaks around the search text matter. The leading one demands a property of its
    // own, not the "URL:" inside a description, and the trailing one demands that nothing is added
    // to or cut from the address.
    EXPECT_NE(ics.find("\r\nURL:https://meet.example.com/room\r\n"), std::string::npos) << ics;
    EXPECT_NE(ics.find("\r\nURL:Mailto:anna@example.se\r\n"), std::string::npos) << ics;
    // A refused address is kept as description text, so the user loses nothing. iCalendar escapes
    // commas in text values, which is why the data: address is expected with a backslash before
    // its comma.
    for (const char *text : {"DESCRIPTION:URL: javascript:alert(1)", "DESCRIPTION:URL: data:text/html\\,x",
                             "DESCRIPTION:URL: FILE:///etc/passwd"})
        EXPECT_NE(ics.find(text), std::string::npos) << text << " in " << ics;
    // The line break put before each name limits the search to the start of a line, where a
    // property would begin.
    for (const char *link : {"URL:javascript", "URL:data", "URL:FILE"})
        EXPECT_EQ(ics.find(std::string("\n") + link), std::string::npos) << link;
}

// Runs the export task and waits for its ExportDone.
struct ExportRun : wxEvtHandler {
    // The constructor does the whole run: it builds the task, starts the thread and waits, so once
    // an ExportRun exists its fields can be read. The caller's vector is passed on by address and
    // must live, with its records, until the wait is over; the row numbers and the folder are
    // copied.
    ExportRun(int kind, std::vector<VelBase *> &records, std::vector<int> rows, const std::string &folder,
              unsigned formats = FormatPage)
    {
        // Bound before the thread starts, so an early event can't be missed. Every thread event
        // overwrites both fields, so an event with another id sets done back to false; the wait
        // therefore depends on ExportDone being the last one handled in a round.
        Bind(wxEVT_THREAD, [this](wxThreadEvent &event) {
            done = event.GetId() == ExportDone;
            summary = event.GetString();
        });
        TaskRecord *record = new TaskRecord;
        record->target = this;
        record->kind = kind;
        record->records = &records;
        record->rows = rows;
        record->folder = folder;
        record->formats = formats;
        StartTaskThread(new TaskThread(record, DomainExport::ExportKind, nullptr, nullptr));
        // The handler runs on this thread while Yield lets pending events through; a plain sleep
        // would never see the result. The number of rounds is limited, so an export that never
        // reports back leaves done false and fails the test instead of hanging it.
        for (int i = 0; i < 1000 && !done; ++i)
            Yield(1);
    }
    // These initialisers run before the constructor's body, so they don't wipe what the handler
    // stores. After a timeout done is still false.
    bool done = false;
    wxString summary; // what the user is told
};

// A copy that fails or is cancelled leaves no part of itself; a device it
// was written to stays.
TEST_F(ExportFiles, ACopyIsWholeOrNotThere)
{
    // 600 KiB, or 614,400 bytes, which is enough data for a comparison of the whole content to
    // mean something.
    std::ofstream(out.Path() + "source", std::ios::binary) << std::string(600 * 1024, 'x');
    wxEvtHandler window;
    ExportProgress progress(&window, "Voice Memos");
    EXPECT_EQ(DomainExport::CopyFile(out.Path() + "source", out.Path() + "copy", &progress), 0);
    EXPECT_EQ(Read("copy"), Read("source"));
    // Cancelling lasts: the same progress object is used again, so the next copy starts out
    // cancelled and must return -1 without leaving a target file.
    progress.Cancel();
    EXPECT_EQ(DomainExport::CopyFile(out.Path() + "source", out.Path() + "cancelled", &progress), -1);
    EXPECT_FALSE(Exists("cancelled"));
    // On Linux /dev/full can be opened but refuses each write with "no space left", so this
    // reaches the path where writing fails after the target is open. The clean-up on that path
    // must not delete the target, because it is a device and not a file the copy made.
    EXPECT_EQ(DomainExport::CopyFile(out.Path() + "source", "/dev/full"), -1) << "the disk is full";
    EXPECT_TRUE(wxFileExists("/dev/full") || access("/dev/full", F_OK) == 0);
}

TEST_F(ExportFiles, CopiesSkipMissingFilesAndKeepBothOfOneName)
{
    test::TempDir backup;
    std::ofstream(backup.Path() + "a") << "first";
    std::ofstream(backup.Path() + "b") << "second";
    // Builds a photo whose shown name and source path are independent, so a test can give two
    // sources one name or point a name at a file that isn't there.
    auto photo = [&](const char *name, const std::string &path) {
        Photo *p = new Photo;
        p->file_name = name;
        p->path = path;
        return p;
    };
    // The folder part is dropped from the first name, so the first two photos both want IMG_1.JPG.
    // The third has a source that can be read but a name that reduces to nothing, and the fourth
    // has a good name but no source.
    std::vector<VelBase *> photos = Records({photo("DCIM/IMG_1.JPG", backup.Path() + "a"),
                                             photo("IMG_1.JPG", backup.Path() + "b"), photo("..", backup.Path() + "a"),
                                             photo("gone.JPG", backup.Path() + "missing")});
    // The flag changes the summary, where the file is marked as recently deleted, but the photo is
    // still copied.
    static_cast<Photo *>(photos[1])->deleted = true;
    const ExportRun pictures(8, photos, {0, 1, 2, 3}, out.Path());
    EXPECT_TRUE(pictures.done);
    // The summary names the folder, each file written (and whether it was
    // deleted) and each skipped with why.
    EXPECT_EQ(pictures.summary.ToStdString(), "2 files copied to " + out.Path() + ":\nIMG_1.JPG\n"
                                              "IMG_1 (2).JPG (Recently Deleted)\n"
                                              "2 skipped:\n..: no usable file name\ngone.JPG: could not be read or written");
    // Order in the selection decides who keeps the plain name: the first photo gets IMG_1.JPG, and
    // the next has " (2)" put before the extension so that the file type stays recognisable.
    EXPECT_EQ(Read("IMG_1.JPG"), "first");
    EXPECT_EQ(Read("IMG_1 (2).JPG"), "second") << "a later same name does not replace the earlier";
    EXPECT_FALSE(Exists("gone.JPG"));
    Free(photos);

    // With no file_name set, the name itself serves as the file name. The next memo has both, and
    // there file_name wins, which is why no file called Dentist may appear. The third has no path
    // and so nothing to copy.
    VoiceMemos *memo = new VoiceMemos;
    memo->name = "Memo 1.wav";
    memo->path = backup.Path() + "a";
    VoiceMemos *titled = new VoiceMemos; // a title is no file name: the audio keeps its own
    titled->name = "Dentist";
    titled->file_name = "20230308 202640.m4a";
    titled->path = backup.Path() + "b";
    VoiceMemos *lost = new VoiceMemos;
    lost->name = "lost.wav";
    std::vector<VelBase *> memos = Records({memo, titled, lost});
    EXPECT_TRUE(ExportRun(7, memos, {0, 1, 2}, out.Path()).done);
    EXPECT_EQ(Read("Memo 1.wav"), "first");
    EXPECT_EQ(Read("20230308 202640.m4a"), "second");
    EXPECT_FALSE(Exists("Dentist"));
    EXPECT_FALSE(Exists("lost.wav"));
    // A page that cannot be written still ends with ExportDone, and says so.
    EXPECT_TRUE(ExportRun(3, memos, {}, out.Path() + "no/such").done);
    // The folder "no/such" is missing, so writing the page fails. The run must still finish and
    // report the failure in its summary, or the user would wait for a result that never comes.
    std::vector<VelBase *> notes = Records({new Note});
    const ExportRun unwritable(3, notes, {0}, out.Path() + "no/such");
    EXPECT_EQ(unwritable.summary, "Notes.html could not be written to " + out.Path() + "no/such.");
    // The same notes export normally to a folder that exists, so the failure above came from the
    // folder and not from the record. One item also has to be worded in the singular.
    EXPECT_EQ(ExportRun(3, notes, {0}, out.Path()).summary, "1 item written to " + out.Path() + ":\nNotes.html");
    Free(notes);
    Free(memos);
}

TEST(ExportSummary, ListsTheFirstTenThenHowManyMore)
{
    // Thirteen names are three above the limit of ten, so the last line reads "and 3 more". Each
    // entry is preceded by a line break, since the text is appended after a heading.
    std::vector<wxString> lines;
    for (int i = 1; i <= 13; ++i)
        lines.push_back(wxString::Format("IMG_%d.JPG", i));
    EXPECT_EQ(FirstLines(lines), "\nIMG_1.JPG\nIMG_2.JPG\nIMG_3.JPG\nIMG_4.JPG\nIMG_5.JPG\nIMG_6.JPG\nIMG_7.JPG\n"
                                 "IMG_8.JPG\nIMG_9.JPG\nIMG_10.JPG\nand 3 more");
    // Exactly ten is the boundary: all of them fit, and a line saying "and 0 more" would be wrong.
    lines.resize(10);
    EXPECT_FALSE(FirstLines(lines).Contains("more"));
}

TEST_F(ExportFiles, FoldersInsideTheBackupAreRefused)
{
    test::TempDir backup;
    // The link in the output folder points at "ab" in the backup, so "link/cd" really is "ab/cd"
    // there. Comparing the texts of the paths would miss that; they have to be resolved first.
    fs::create_directories(backup.Path() + "ab/cd");
    fs::create_directory_symlink(backup.Path() + "ab", out.Path() + "link");
    EXPECT_TRUE(DomainExport::IsInsideBackup(backup.Path(), backup.Path()));
    EXPECT_TRUE(DomainExport::IsInsideBackup(backup.Path() + "ab/cd", backup.Path()));
    EXPECT_TRUE(DomainExport::IsInsideBackup(out.Path() + "link/cd", backup.Path())) << "through a link";
    EXPECT_FALSE(DomainExport::IsInsideBackup(out.Path(), backup.Path()));
    // Cuts the trailing slash and adds a letter, so a backup at /tmp/abc/ is compared with
    // /tmp/abcx. A plain prefix comparison without the separator would take the second for a
    // folder inside the first. The path need not exist for the question to be answered.
    EXPECT_FALSE(DomainExport::IsInsideBackup(backup.Path().substr(0, backup.Path().size() - 1) + "x",
                                              backup.Path()))
        << "a folder whose name only starts like the backup's";
}

TEST_F(ExportFiles, OnlyRegularFilesAreCopied)
{
    test::TempDir backup, outside;
    std::ofstream(outside.Path() + "secret") << "outside the backup";
    // Opening a pipe for reading normally blocks until someone writes to it, so a copy that didn't
    // check the type first could hang here.
    ASSERT_EQ(mkfifo((backup.Path() + "pipe").c_str(), 0600), 0);
    // The target of this link is an ordinary readable file, so the refusal has to come from the
    // source being a link. Following it would bring a file from outside the backup into the
    // export.
    ASSERT_EQ(symlink((outside.Path() + "secret").c_str(), (backup.Path() + "link").c_str()), 0);
    // Reading /dev/zero never reaches an end, so a copy that followed this link would fill the
    // disk.
    ASSERT_EQ(symlink("/dev/zero", (backup.Path() + "zero").c_str()), 0);
    ASSERT_EQ(mkdir((backup.Path() + "folder").c_str(), 0700), 0);
    std::ofstream(backup.Path() + "plain") << "picture";
    for (const char *source : {"pipe", "link", "zero", "folder"}) {
        EXPECT_EQ(DomainExport::CopyFile(backup.Path() + source, out.Path() + source), -1) << source;
        // The refusal must come without creating the target, not even an empty file.
        EXPECT_FALSE(Exists(source)) << source;
    }
    // The counterpart to the refusals: an ordinary file in the same folder is copied, so CopyFile
    // isn't simply failing for everything there.
    EXPECT_EQ(DomainExport::CopyFile(backup.Path() + "plain", out.Path() + "plain"), 0);
    EXPECT_EQ(Read("plain"), "picture");
}

// Reads the exported CSV, vCard and iCalendar files back with Python's csv
// module, vobject and icalendar (Debian's python3-vobject and
// python3-icalendar), and prints what each holds, a line per item.
const char kReadBack[] = R"py(
import csv, sys, icalendar, vobject
folder = sys.argv[1]
with open(folder + "Contacts.csv", encoding="utf-8-sig", newline="") as f:
    rows = list(csv.reader(f))
print("csv", len(rows), rows[0][0], rows[0][7], rows[1][0], repr(rows[1][3]), repr(rows[1][8]))
with open(folder + "Contacts.vcf", encoding="utf-8", newline="") as f:
    for card in vobject.readComponents(f.read()):
        tels = [(t.value, t.params.get("TYPE")) for t in card.contents.get("tel", [])]
        mails = [m.value for m in card.contents.get("email", [])]
        adrs = [a.value.street for a in card.contents.get("adr", [])]
        print("vcf", card.fn.value, card.version.value, tels, mails, adrs, repr(card.note.value) if hasattr(card, "note") else "",
              card.bday.value if hasattr(card, "bday") else "")
for name in ("Calendar.ics", "Reminders.ics"):
    with open(folder + name, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    for item in calendar.walk():
        if item.name in ("VEVENT", "VTODO"):
            when = item.get("dtstart") or item.get("due")
            print(item.name, str(item.get("summary")), when.dt.isoformat() if when else "-",
                  str(when.dt.tzinfo) if when and hasattr(when.dt, "tzinfo") else "", str(item.get("status", "")),
                  str(item.get("location", "")))
# vobject builds each zone from the file's own VTIMEZONE, not from a zone database.
with open(folder + "Calendar.ics", encoding="utf-8") as f:
    for event in vobject.readOne(f.read()).vevent_list:
        start = event.dtstart.value
        print("offset", event.summary.value, start.utcoffset() if hasattr(start, "utcoffset") else "-")
)py";

// Times are exported in New York here: an event made in Stockholm keeps its
// zone, one of no known zone goes out in UTC, an all-day one as its date.
TEST_F(ExportFiles, CsvVCardAndICalendarReadBackWithIndependentParsers)
{
    // The texts in start_date carry no zone and are read in the process's zone, so the expected
    // results below depend on this line.
    ZoneGuard zone("America/New_York");
    Contact *anna = new Contact;
    anna->birthday = "1991-04-12";
    anna->name = wxString::FromUTF8("Anna Lindqvist");
    anna->note = "Line one\nLine \"two\", with comma; and semicolon";
    // The kind of a property is told from its value, not its label: of the two labelled Home, one
    // must become an e-mail and the other an address. Mobile turns into the type "cell", and the
    // number without a label gets no type at all.
    anna->properties = {{"Mobile", "+46 70 123 45 67"}, {"Home", "anna@example.se"},
                        {"Home", wxString::FromUTF8("Sveavägen 12, Stockholm, 111 57, Sweden")}, {"", "555-0100"}};
    Contact *firm = new Contact;
    // The contact has no name, so the organisation must stand in as the card's full name. With 80
    // more letters the line passes the 75 octets after which vCard lines are folded, and the
    // reader has to get it back in one piece.
    firm->organization = wxString::FromUTF8("Björk & Co ") + wxString('x', 80); // a long line to fold
    std::vector<VelBase *> contacts = Records({anna, firm});
    // Each format is a bit, so several are asked for in one run. The summary lists the files as
    // page, CSV, vCard.
    const ExportRun people(KIND_CONTACTS, contacts, {0, 1}, out.Path(), FormatPage | FormatCsv | FormatVCard);
    EXPECT_EQ(people.summary, "2 items written to " + out.Path() + ":\nContacts.html\nContacts.csv\nContacts.vcf");
    EXPECT_NE(Read("Contacts.html").find(R"(<p id="zone" class="zone">Times are in America/New_York.</p>)"),
              std::string::npos);
    Free(contacts);

    // Start and end are set to the same text. An empty start, as the reminder below has, means no
    // date at all, and the reader script then prints a dash.
    auto item = [](const char *title, const char *start, const char *allDay, const char *status,
                   const char *area = "") {
        Calendar *c = new Calendar;
        c->area = area;
        c->title = wxString::FromUTF8(title);
        c->start_date = start;
        c->end_date = start;
        c->all_day = allDay;
        c->status = status;
        c->location = "Room 1, floor 2";
        return c;
    };
    // The dates are chosen for their offsets. On 2 November 2025 New York is already back on
    // winter time, so 09:00 is 14:00 UTC and 15:00 in Stockholm. On 1 July, 08:30 is 12:30 UTC and
    // 14:30 in Stockholm. The last event names a zone that doesn't exist, so its 12:00 has to go
    // out as 16:00 UTC.
    std::vector<VelBase *> events =
        Records({item("Fika; with Anna", "2025-11-02 09:00:00", "NO", "Uncompleted", "Europe/Stockholm"),
                 item("Midsommar", "2025-06-20 00:00:00", "YES", "Uncompleted"),
                 item("Call", "2025-07-01 08:30:00", "NO", "Uncompleted", "Europe/Stockholm"),
                 item("Lunch", "2025-07-01 12:00:00", "NO", "Uncompleted", "Not/AZone")});
    // vCard is asked for along with iCalendar although it has no meaning for events; the export
    // must ignore it instead of failing or writing an empty file.
    EXPECT_TRUE(ExportRun(KIND_CALENDAR, events, {0, 1, 2, 3}, out.Path(), FormatICalendar | FormatVCard).done);
    EXPECT_FALSE(Exists("Calendar.vcf")) << "no vCard of events";
    Free(events);
    std::vector<VelBase *> reminders = Records({item("Buy milk", "", "NO", "Completed")});
    EXPECT_TRUE(ExportRun(KIND_REMINDERS, reminders, {0}, out.Path(), FormatICalendar).done);
    Free(reminders);

    // The script joins folder and file name without a separator, so it needs the trailing slash of
    // the path it gets. Its error output goes into read.txt too, so a failed run shows the Python
    // traceback in the test's message. The paths are not quoted, so they must not contain spaces.
    std::ofstream(out.Path() + "read.py") << kReadBack;
    const std::string command = "/usr/bin/python3 " + out.Path() + "read.py " + out.Path() + " > " + out.Path() +
                                "read.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << Read("read.txt");
    // The doubled backslashes stand for the "\n" that Python's repr prints for a line break. The
    // CSV has 3 rows, titles included. Empty fields still print their separating space, which
    // explains the runs of spaces. The offset lines come from the zone rules written into the file
    // itself: one hour for Stockholm in November and two in July show that both winter and summer
    // rules are there.
    EXPECT_EQ(Read("read.txt"),
              "csv 3 Name Create Date (America/New_York) Anna Lindqvist 'Line one\\nLine \"two\", with comma; and semicolon' "
              "'Mobile: +46 70 123 45 67\\nHome: anna@example.se\\nHome: Sveavägen 12, Stockholm, 111 57, "
              "Sweden\\n: 555-0100'\n"
              "vcf Anna Lindqvist 4.0 [('+46 70 123 45 67', ['cell']), ('555-0100', None)] ['anna@example.se'] "
              "['Sveavägen 12, Stockholm, 111 57, Sweden'] 'Line one\\nLine \"two\", with comma; and semicolon' "
              "19910412\n"
              "vcf Björk & Co " + std::string(80, 'x') + " 4.0 [] [] []  \n"
              "VEVENT Fika; with Anna 2025-11-02T15:00:00+01:00 Europe/Stockholm  Room 1, floor 2\n"
              "VEVENT Midsommar 2025-06-20   Room 1, floor 2\n"
              "VEVENT Call 2025-07-01T14:30:00+02:00 Europe/Stockholm  Room 1, floor 2\n"
              "VEVENT Lunch 2025-07-01T16:00:00+00:00 UTC  Room 1, floor 2\n"
              "VTODO Buy milk -  COMPLETED Room 1, floor 2\n"
              "offset Fika; with Anna 1:00:00\n"
              "offset Midsommar -\n"
              "offset Call 2:00:00\n"
              "offset Lunch 0:00:00\n");
}

// The zone the exports name is the one the process's times are in.
TEST(LocalZone, NameFromTheEnvironmentAndLocalTextsAsMoments)
{
    // Starts with no zone named by the test, so the first check only asks for some name, whatever
    // the machine is set to.
    ZoneGuard zone(nullptr);
    EXPECT_FALSE(LocalZoneName().empty()) << "the system's zone, or UTC";
    // TZ may start with a colon or hold a full path into the zone database, with "right/" before
    // the zone. The name shown has to be the bare zone in each case.
    const struct {
        const char *tz, *name;
    } cases[] = {{":Europe/Paris", "Europe/Paris"},
                 {"/usr/share/zoneinfo/right/Asia/Tokyo", "Asia/Tokyo"},
                 {"America/New_York", "America/New_York"}};
    // The order of the cases matters: the last one leaves the process in New York, and the
    // conversion after the loop counts on that. 12:30 UTC on 2025-07-01 is the 1751373000 it
    // expects.
    for (const auto &c : cases) {
        zone.Set(c.tz);
        EXPECT_EQ(LocalZoneName(), c.name) << c.tz;
    }
    // New York, summer: 2025-07-01 08:30 there is 12:30 UTC.
    EXPECT_EQ(LocalTextMoment("2025-07-01 08:30:00"), std::optional<std::time_t>(1751373000));
    // Only a full date and time with nothing after it is a moment. A date alone must not be taken
    // for midnight, and text after the time must not be ignored.
    for (const char *text : {"", "2025-07-01", "2025-07-01 08:30:00 extra", "yesterday"})
        EXPECT_EQ(LocalTextMoment(text), std::nullopt) << text;
}

TEST_F(ExportFiles, MessagesPageCopiesTheAttachmentsBesideItAndLinksThem)
{
    test::TempDir backup;
    std::ofstream(backup.Path() + "a") << "picture one";
    std::ofstream(backup.Path() + "b") << "picture two";
    // An attachment here is a name, a media type, a source path and a size. An empty path stands
    // for a file that isn't in the backup.
    auto conversation = [](const char *name, std::vector<Attachment> attachments) {
        Sms *sms = new Sms;
        sms->another = name;
        Message *message = new Message;
        message->attachments = std::move(attachments);
        sms->messages.push_back(message);
        return sms;
    };
    // The first conversation has two different pictures of one name, a file that is absent and a
    // name made to look like another line and a path. The second has a conversation name that
    // would climb out of the folder if it were used as a path.
    std::vector<VelBase *> chats =
        Records({conversation("Anna", {{"IMG_1.JPG", "image/jpeg", backup.Path() + "a", 11},
                                       {"IMG_1.JPG", "image/jpeg", backup.Path() + "b", 11},
                                       {"Report.pdf", "application/pdf", "", 0},
                                       {"x\nMessages/../../../etc/passwd", "text/plain", "", 0}}),
                 conversation("../x/..", {{"clip.mov", "video/quicktime", backup.Path() + "a", 11}})});
    const ExportRun run(KIND_MESSAGES, chats, {0, 1}, out.Path());
    Free(chats);
    // Slashes in a conversation name become underscores, so "../x/.." gives ".._x_..", and with
    // ".html" added there are three dots in a row. For the forged attachment name the summary
    // keeps just the last component, "passwd".
    EXPECT_EQ(run.summary.ToStdString(wxConvUTF8), "2 items written to " + out.Path() +
                                                        ":\nMessages.html\nMessages/Anna.html\nMessages/Anna.txt\n"
                                                        "Messages/.._x_...html\nMessages/.._x_...txt\n3 files copied to " +
                                                        out.Path() +
                               ":\nIMG_1.JPG\nIMG_1 (2).JPG\nclip.mov\n2 skipped:\nReport.pdf: not in the backup\n"
                               "passwd: not in the backup");
    // Attachments go into a folder per conversation, so a name has to be unique only within it.
    // The second picture is numbered and neither overwrites the other.
    EXPECT_EQ(Read("Messages/Anna/IMG_1.JPG"), "picture one");
    EXPECT_EQ(Read("Messages/Anna/IMG_1 (2).JPG"), "picture two");
    EXPECT_EQ(Read("Messages/.._x_../clip.mov"), "picture one") << "a name is never a path";
    const std::string page = Read("Messages.html");
    // The copies are an array of their own; a name that forges a path stays text.
    EXPECT_NE(page.find(R"x("IMG_1.JPG\nIMG_1 (2).JPG\nReport.pdf (not in backup)\nx_Messages/../../../etc/passwd (not in backup)",)x"
                        R"x(["Messages/Anna/IMG_1.JPG","Messages/Anna/IMG_1 (2).JPG","",""]])x"),
              std::string::npos)
        << page;

    // The checks above need no browser and have already run; only those from here on are skipped
    // without one.
    const std::string browser = Browser();
    if (browser.empty())
        GTEST_SKIP() << "no browser";
    const std::string dom = DumpDom(browser, out.Path() + "Messages.html");
    // In the link the space is percent-encoded, while the text keeps the name as it is. The files
    // that are absent appear as text between line breaks, without a link.
    EXPECT_NE(dom.find(R"x(<a href="Messages/Anna/IMG_1%20(2).JPG">IMG_1 (2).JPG</a>)x"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<br>Report.pdf (not in backup)<br>x_Messages/../../../etc/passwd (not in backup)</td>"),
              std::string::npos)
        << dom;
    // A quote right after the name would mean that it ended an attribute value such as href; as
    // cell text it is followed by other characters.
    EXPECT_EQ(dom.find("etc/passwd\""), std::string::npos) << "no link made of backup text";
}

// Counts what would reach the user as an error box.
class ErrorCount : public wxLog {
public:
    int errors = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString &, const wxLogRecordInfo &) override
    {
        // In wxWidgets a lower level is more severe, so this counts errors and fatal errors but
        // not warnings. The comparison adds 1 or 0. Nothing is passed on, so no box opens during
        // the test.
        errors += level <= wxLOG_Error;
    }
};

// Two conversations of one name (by number, by e-mail) each keep their own
// files; a damaged picture is named in the PDF and the summary, never in a
// box; attachment markers of a message without text stay apart.
TEST_F(ExportFiles, ConversationsOfOneNameAndDamagedPicturesLoseNothing)
{
    test::TempDir backup;
    std::ofstream(backup.Path() + "a", std::ios::binary) << test::LandscapeJpeg(64, 48, 3);
    std::ofstream(backup.Path() + "b") << "not a picture at all";
    auto conversation = [](const char *phone, const char *text, std::vector<Attachment> attachments) {
        Sms *sms = new Sms;
        sms->another = "Mom";
        sms->phone = phone;
        Message *message = new Message;
        message->text = text;
        message->date = "2025-12-01 10:00:00";
        message->attachments = std::move(attachments);
        sms->messages.push_back(message);
        return sms;
    };
    // Both are shown as "Mom" and differ only in the address, so their files must not share a
    // name. The first message has pictures but no text, and the only picture of the second can't
    // be decoded.
    std::vector<VelBase *> chats =
        Records({conversation("+46701234567", "",
                              {{"IMG_1.JPG", "image/jpeg", backup.Path() + "a", 1},
                               {"IMG_2.JPG", "image/jpeg", backup.Path() + "a", 1}}),
                 conversation("mom@example.com", "From my mail", {{"broken.jpg", "image/jpeg", backup.Path() + "b", 1}})});
    auto *errors = new ErrorCount;
    // SetActiveTarget hands back the previous target, which is kept here so that it can be put
    // back. It has to be replaced before the export starts, or early errors would go uncounted.
    std::unique_ptr<wxLog> saved(wxLog::SetActiveTarget(errors));
    const ExportRun run(KIND_MESSAGES, chats, {0, 1}, out.Path(), FormatPage | FormatPdf);
    // wxLog holds back messages from other threads until the main thread flushes them. Without
    // this the export thread's errors could be missing from the count.
    wxLog::FlushActive();
    const int boxes = errors->errors;
    // Puts the old target back and deletes the counter that is returned in exchange, which is why
    // the count was read on the line before.
    delete wxLog::SetActiveTarget(saved.release());
    Free(chats);
    EXPECT_EQ(boxes, 0);
    // The message has no text, so the markers follow the colon directly, with one space between
    // them. The second conversation gets the same files with " (2)" in their names.
    EXPECT_EQ(Read("Messages/Mom.txt"),
              "2025-12-01 10:00:00 \u2014 Mom: [attachment: IMG_1.JPG] [attachment: IMG_2.JPG]\n");
    EXPECT_EQ(Read("Messages/Mom (2).txt"), "2025-12-01 10:00:00 \u2014 Mom: From my mail [attachment: broken.jpg]\n");
    EXPECT_NE(Read("Messages/Mom (2).html").find("From my mail"), std::string::npos);
    // A picture that can't be shown is still copied byte for byte, so nothing from the backup is
    // lost.
    EXPECT_EQ(Read("Messages/Mom (2)/broken.jpg"), "not a picture at all");
    EXPECT_NE(run.summary.Find("1 picture named in a PDF instead of shown:\n"
                               "Messages/Mom (2).pdf: broken.jpg: damaged, not a picture"),
              wxNOT_FOUND)
        << run.summary;
    // The name contains a space and parentheses, which the shell would interpret without the
    // quotes.
    ASSERT_EQ(std::system(("pdftotext '" + out.Path() + "Messages/Mom (2).pdf' " + out.Path() + "pdf.txt").c_str()), 0);
    const std::string text = Read("pdf.txt");
    EXPECT_NE(text.find("From my mail"), std::string::npos) << text;
    EXPECT_NE(text.find("[broken.jpg]"), std::string::npos) << text;
}

// Each ticked conversation as people share it: its own page, a transcript
// and a PDF, with what its messages carry; a HEIC picture shown as a JPEG.
TEST_F(ExportFiles, EachConversationAsAPageATranscriptAndAPdf)
{
    test::TempDir backup;
    std::ofstream(backup.Path() + "a", std::ios::binary) << test::LandscapeJpeg(640, 480, 3);
    std::ofstream(backup.Path() + "b", std::ios::binary) << test::LandscapeHeic(320, 240, 5);
    std::ofstream(backup.Path() + "c", std::ios::binary) << "sound";
    Sms *sms = new Sms;
    sms->another = "Trip";
    // The minute is put after "10:0", so it must be a single digit. The new message is returned so
    // that the caller can add what only some messages have, such as a reply or attachments.
    auto add = [sms](std::uint64_t mine, const char *sender, const char *text, const char *guid, int minute) {
        Message *message = new Message;
        message->type = mine;
        message->sender = sender;
        message->text = text;
        message->guid = guid;
        message->date = "2025-12-01 10:0" + std::to_string(minute) + ":00";
        sms->messages.push_back(message);
        return message;
    };
    add(1, "", "Dinner?", "g1", 0)->reactions = {{"love", "Anna", "2025-12-01 10:00:30"}};
    Message *reply = add(0, "Anna", "Yes!", "g2", 1);
    // A reply points to its message by guid. The page turns that into a link to "#g1" that quotes
    // the text of that message.
    reply->replyTo = "g1";
    reply->attachments = {{"IMG_1.JPG", "image/jpeg", backup.Path() + "a", 10}};
    Message *edited = add(1, "", "At 7", "g3", 2);
    // The message text is the current wording and an edit holds an earlier one, so the PDF has to
    // say "Edited from: At 8" below "At 7".
    edited->edits = {{"At 8", "2025-12-01 10:02:00"}};
    edited->attachments = {{"IMG_2.HEIC", "image/heic", backup.Path() + "b", 10}};
    add(0, "Anna", "Anna named the conversation \u201cTrip\u201d", "g4", 3)->kind = "group event";
    Message *audio = add(0, "Chlo\u00e9", "", "g5", 4);
    audio->kind = "audio message";
    audio->attachments = {{"Audio Message.caf", "audio/x-caf", backup.Path() + "c", 5}};
    std::vector<VelBase *> chats = Records({sms});
    const ExportRun run(KIND_MESSAGES, chats, {0}, out.Path(), FormatPage | FormatPdf);
    Free(chats);
    EXPECT_NE(run.summary.Find("Messages/Trip.html\nMessages/Trip.txt\nMessages/Trip.pdf"), wxNOT_FOUND)
        << run.summary;
    // A message of type 1 without a sender is shown as "Me". The group event stands without a name
    // and colon, since it is a notice and not something a person wrote. Reactions, quotes and
    // edits are left to the page and the PDF.
    EXPECT_EQ(Read("Messages/Trip.txt"),
              "2025-12-01 10:00:00 \u2014 Me: Dinner?\n"
              "2025-12-01 10:01:00 \u2014 Anna: Yes! [attachment: IMG_1.JPG]\n"
              "2025-12-01 10:02:00 \u2014 Me: At 7 [attachment: IMG_2.HEIC]\n"
              "2025-12-01 10:03:00 \u2014 Anna named the conversation \u201cTrip\u201d\n"
              "2025-12-01 10:04:00 \u2014 Chlo\u00e9: [attachment: Audio Message.caf]\n");
    // These three bytes open a JPEG file. The converted picture is stored next to the original
    // under the same base name with a .jpg extension.
    EXPECT_EQ(Read("Messages/Trip/IMG_2.jpg").substr(0, 3), "\xFF\xD8\xFF") << "the HEIC shown as a JPEG";
    // Making the picture again with the same arguments has to give the same bytes, so the test
    // picture must not vary between calls.
    EXPECT_EQ(Read("Messages/Trip/IMG_2.HEIC"), test::LandscapeHeic(320, 240, 5)) << "the original kept";
    const std::string page = Read("Messages/Trip.html");
    // The page lies in the Messages folder, so its links start at "Trip/". The page uses the JPEG
    // made from the HEIC picture, and the audio link has its space encoded.
    for (const char *part : {"<img src=\"Trip/IMG_1.JPG\"", "<img src=\"Trip/IMG_2.jpg\"",
                             "<a class=\"q\" href=\"#g1\">Dinner?</a>", "title=\"Anna 2025-12-01 10:00:30\"",
                             "<details><summary>Edited</summary>", "<div class=\"ev\">Anna named the conversation",
                             "<a href=\"Trip/Audio%20Message.caf\">\u25b6 Audio message</a>"})
        EXPECT_NE(page.find(part), std::string::npos) << part;

    // The PDF's text, in order, as a PDF reader gives it back.
    ASSERT_EQ(std::system(("pdftotext " + out.Path() + "Messages/Trip.pdf " + out.Path() + "pdf.txt").c_str()), 0);
    const std::string text = Read("pdf.txt");
    // Each search starts where the last text was found, so the list also checks the order.
    // "Dinner?" is looked for twice, first as the message and then, with the arrow, as the quote
    // above the reply.
    std::size_t at = 0;
    for (const char *said : {"Trip", "Dinner?", "love Anna", "\u21aa Dinner?", "Yes!", "At 7", "Edited from: At 8",
                             "Anna named the conversation", "[Audio Message.caf]"}) {
        const std::size_t found = text.find(said, at);
        EXPECT_NE(found, std::string::npos) << said << " in order in:\n" << text;
        // After a miss the position stays where it was. Otherwise one absent text would make all
        // the following ones fail too.
        at = found == std::string::npos ? at : found;
    }

    // Both pictures are in it, the JPEG one with its own bytes.
    ASSERT_EQ(std::system(("pdfimages -list " + out.Path() + "Messages/Trip.pdf > " + out.Path() + "images.txt")
                              .c_str()),
              0);
    const std::string images = Read("images.txt");
    // The encoding column of pdfimages names "jpeg" only if the picture is stored in that form,
    // not unpacked and compressed in some other way.
    EXPECT_NE(images.find(" jpeg "), std::string::npos) << images;
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 4) << "a heading of two lines, then two pictures";

    const std::string browser = Browser();
    if (browser.empty())
        GTEST_SKIP() << "no browser";
    const std::string dom = DumpDom(browser, out.Path() + "Messages/Trip.html");
    EXPECT_NE(dom.find("<img src=\"Trip/IMG_2.jpg\""), std::string::npos) << dom;
    EXPECT_NE(dom.find("<summary>Edited</summary>"), std::string::npos) << dom;
    // And it prints: the browser's own PDF of the page holds its messages.
    test::TempDir profile;
    const std::string printed = out.Path() + "printed.pdf";
    // An empty profile folder keeps the run apart from the user's own browser settings and from
    // other instances. The output is thrown away, so only the exit status and the PDF tell how it
    // went.
    ASSERT_EQ(std::system((browser + " --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir=" +
                           profile.Path() + " --print-to-pdf=" + printed + " 'file://" + out.Path() +
                           "Messages/Trip.html' > /dev/null 2>&1")
                              .c_str()),
              0);
    ASSERT_EQ(std::system(("pdftotext " + printed + " " + out.Path() + "printed.txt").c_str()), 0);
    EXPECT_NE(Read("printed.txt").find("Dinner?"), std::string::npos);
}

// A WhatsApp chat exports as a Messages conversation does: in a folder of
// its category, its page, transcript and PDF holding a sticker (WebP), a
// voice note and a shared place.
TEST_F(ExportFiles, AWhatsAppChatExportsAsAConversation)
{
    test::TempDir backup;
    std::ofstream(backup.Path() + "s", std::ios::binary) << test::StickerWebp(160, 3);
    std::ofstream(backup.Path() + "v", std::ios::binary) << test::ToneWav(2.0, 1);
    Sms *sms = new Sms;
    sms->another = "Stockholm trip";
    // The guid also sets the time: skipping its first letter turns "S1" into second 01. It must
    // therefore be one letter and one digit.
    auto add = [sms](const char *sender, const char *text, const char *guid, const char *kind) {
        Message *message = new Message;
        message->sender = sender;
        message->text = text;
        message->guid = guid;
        message->kind = kind;
        message->date = "2025-10-29 00:00:0" + std::string(guid + 1);
        sms->messages.push_back(message);
        return message;
    };
    add("~Sam", "", "S1", "sticker")->attachments = {{"sticker.webp", "image/webp", backup.Path() + "s", 10}};
    add("Anna Lindqvist", "", "S2", "voice note")->attachments = {{"voice-note.opus", "audio/ogg", backup.Path() + "v", 9}};
    Message *place = add("Anna Lindqvist", "Stockholm Centralstation", "S3", "location");
    // The coordinates are text, so the map link shows exactly these digits, without rounding or a
    // decimal comma from the locale.
    place->latitude = "59.330231";
    place->longitude = "18.059196";
    std::vector<VelBase *> chats = Records({sms});
    const ExportRun run(KIND_WHATSAPP, chats, {0}, out.Path(), FormatPage | FormatPdf);
    Free(chats);
    EXPECT_NE(run.summary.Find("WhatsApp/Stockholm trip.html\nWhatsApp/Stockholm trip.txt\nWhatsApp/Stockholm trip.pdf"),
              wxNOT_FOUND)
        << run.summary;
    // In the transcript a sticker or voice note is an attachment marker like any other, and the
    // shared place is only its text; the map link belongs to the page.
    EXPECT_EQ(Read("WhatsApp/Stockholm trip.txt"),
              "2025-10-29 00:00:01 \u2014 ~Sam: [attachment: sticker.webp]\n"
              "2025-10-29 00:00:02 \u2014 Anna Lindqvist: [attachment: voice-note.opus]\n"
              "2025-10-29 00:00:03 \u2014 Anna Lindqvist: Stockholm Centralstation\n");
    const std::string page = Read("WhatsApp/Stockholm trip.html");
    // The ampersand between the coordinates is written as an entity because it stands in an HTML
    // attribute; the browser turns it back when the link is opened.
    for (const char *part : {"<img src=\"Stockholm%20trip/sticker.webp\"",
                             "<a href=\"Stockholm%20trip/voice-note.opus\">\u25b6 Voice note</a>",
                             "<a href=\"https://www.openstreetmap.org/?mlat=59.330231&amp;mlon=18.059196#map=16/59.330231/"
                             "18.059196\">\U0001F4CD Open the map</a>"})
        EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
    ASSERT_EQ(std::system(("pdfimages -list '" + out.Path() + "WhatsApp/Stockholm trip.pdf' > " + out.Path() +
                           "images.txt").c_str()),
              0);
    const std::string images = Read("images.txt");
    // Only the sticker is a picture, so there is one line below the heading; the voice note and
    // the place must not add any.
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 3) << "a heading of two lines, then the sticker: " << images;
}

// The exported page opened by a real browser: rows appear as text and an
// injected script does not run.
TEST_F(ExportFiles, PageShowsInjectedMarkupAsTextInABrowser)
{
    const std::string browser = Browser();
    if (browser.empty())
        GTEST_SKIP() << "no browser";
    Note *note = new Note;
    note->title = "Evil";
    // Tries two ways to run: closing the data script early and starting a new one, and an image
    // whose failed load triggers a handler. Either would set the same attribute on the body.
    note->body = "</script><img src=x onerror=\"document.body.setAttribute('data-pwned','yes')\"><script>document.body.setAttribute('data-pwned','yes')</script>";
    Note *plain = new Note;
    plain->title = wxString::FromUTF8("Ünïcode");
    std::vector<VelBase *> notes = Records({note, plain});
    ASSERT_TRUE(ExportRun(3, notes, {0, 1}, out.Path()).done);
    Free(notes);
    const std::string dom = DumpDom(browser, out.Path() + "Notes.html");
    EXPECT_NE(dom.find("<td>Evil</td>"), std::string::npos) << dom;
    // The browser writes text content back with its angle brackets as entities, so this form shows
    // that the body became text in a cell and not elements.
    EXPECT_NE(dom.find("&lt;/script&gt;&lt;img src=x onerror="), std::string::npos);
    EXPECT_NE(dom.find("<td>Ünïcode</td>"), std::string::npos);
    EXPECT_NE(dom.find("<th aria-sort=\"none\">Contents</th>"), std::string::npos);
    EXPECT_NE(dom.find("2 of 2 rows"), std::string::npos);
    // The note's own text also mentions the attribute name, but with single quotes and a comma.
    // The form with an equals sign and double quotes appears only if the attribute was really set.
    EXPECT_EQ(dom.find("data-pwned=\"yes\""), std::string::npos); // the attribute the injected code would set
}

// Each pair is a date and a text, in that order. The conversation is allocated here and belongs to
// the caller, who releases it through Free.
Sms *Conversation(const char *name, std::vector<std::pair<const char *, const char *>> messages)
{
    Sms *conversation = new Sms;
    conversation->another = name;
    conversation->phone = "555";
    for (const auto &[date, text] : messages) {
        Message *message = new Message;
        message->date = date;
        message->text = text;
        conversation->messages.push_back(message);
    }
    return conversation;
}

// Search and sort on a messages page keep each message under its
// conversation; a driver script added to a copy of the page types and clicks
// as a user would and writes what the table showed after each step.
TEST_F(ExportFiles, SearchAndSortKeepMessagesWithTheirConversation)
{
    const std::string browser = Browser();
    if (browser.empty())
        GTEST_SKIP() << "no browser";
    // The word "see" occurs in one message of each conversation, and the name Anna in no message,
    // so searching for a message and for a conversation give different results.
    std::vector<VelBase *> sms = Records({Conversation("Anna", {{"2024-01-01 09:00:00", "hello there"},
                                                              {"2024-01-02 09:00:00", "see you soon"}}),
                                          Conversation("Bo", {{"2024-01-03 09:00:00", "see the list"},
                                                            {"2024-01-04 09:00:00", "bye"}})});
    ASSERT_TRUE(ExportRun(KIND_MESSAGES, sms, {0, 1}, out.Path()).done);
    Free(sms);
    std::string page = Read("Messages.html");
    // A conversation row is marked with "#" and shown by its name in cell 1; a message row has
    // that cell empty and shows cell 6, its text. A search sends the input event itself, because
    // setting the value in a script doesn't. Each heading is clicked twice to reach the descending
    // order.
    const std::string driver = R"js(<script>
var steps = [];
function shown() {
  var rows = Array.prototype.map.call(document.querySelectorAll("tbody tr"), function (tr) {
    return (tr.className === "group" ? "#" : "") + (tr.cells[1].textContent || tr.cells[6].textContent);
  });
  steps.push(rows.join(",") + " (" + document.getElementById("count").textContent + ")");
}
var filter = document.getElementById("filter"), th = document.querySelectorAll("th");
function search(text) { filter.value = text; filter.dispatchEvent(new Event("input")); shown(); }
search("see");
search("anna");
search("");
th[1].click(); th[1].click(); shown();
th[4].click(); th[4].click(); shown();
var result = document.createElement("pre");
result.id = "result";
result.textContent = steps.join("\n");
document.body.appendChild(result);
</script></body>)js";
    // The last closing body tag is looked for, so the driver comes after the page's own script and
    // finds the table ready. The 7 is the length of that tag, which the driver puts back at its
    // end.
    page.replace(page.rfind("</body>"), 7, driver);
    std::ofstream(out.Path() + "driven.html", std::ios::binary) << page;
    const std::string dom = DumpDom(browser, out.Path() + "driven.html");
    const std::size_t start = dom.find("<pre id=\"result\">");
    ASSERT_NE(start, std::string::npos) << dom;
    // 17 is the length of the opening pre tag searched for above, so the cut starts at the first
    // step and stops before the closing tag.
    const std::string steps = dom.substr(start + 17, dom.find("</pre>", start) - start - 17);
    // "see" leaves only the matching message under each conversation, while "anna" matches the
    // conversation itself and so keeps all its messages. The count is of conversations, not rows.
    // Sorting by name downwards moves whole conversations and leaves their messages in order;
    // sorting by date downwards reverses the messages inside each one.
    EXPECT_EQ(steps, "#Anna,see you soon,#Bo,see the list (2 of 2 items)\n"
                     "#Anna,hello there,see you soon (1 of 2 items)\n"
                     "#Anna,hello there,see you soon,#Bo,see the list,bye (2 of 2 items)\n"
                     "#Bo,see the list,bye,#Anna,hello there,see you soon (2 of 2 items)\n"
                     "#Anna,see you soon,hello there,#Bo,bye,see the list (2 of 2 items)");
}

} // namespace
