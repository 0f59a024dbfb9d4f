// Voicemail in the program: its tree entry and count, its grid, a message
// played inside the program (ALSA's default output sent to a file by the
// test's own ALSA configuration), a phone without voicemail saying so, and
// an export whose page plays the messages in Chromium.
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "domain/audio_samples.h"
#include "headless_browser.h"
#include "pages_fixture.h"
#include "support/media_writer.h"
#include "support/sample_voicemail.h"
#include "window/content/kind_columns.h"

namespace {

// Checks voicemail from decoding its recordings to playing and exporting them. The audio test
// works on files alone; the page tests open a sample device, select its voicemail and click cells
// of the grid. For playback the fixture points ALSA's default output at a named pipe, which a
// SlowSpeaker reads on its own thread, so a test can hold the sound back or compare its bytes with
// the decoded samples. The speaker is made before the click that plays, and its bytes are complete
// only once the player has closed the pipe.
TEST(VoicemailAudio, AnAmrRecordingDecodesToItsLengthAndConvertsToWavWhole)
{
    test::TempDir dir;
    std::ofstream(dir.Path() + "1.amr") << test::VoicemailAmr(12, 1);
    const AudioSamples amr = DecodeAudio(dir.Path() + "1.amr");
    EXPECT_EQ(amr.rate, 8000);
    EXPECT_EQ(amr.samples.size(), 12u * 8000u) << "20 ms a frame";
    std::ofstream(dir.Path() + "1.wav") << WavBytes(amr);
    const AudioSamples wav = DecodeAudio(dir.Path() + "1.wav");
    EXPECT_EQ(wav.rate, 8000);
    EXPECT_EQ(wav.samples, amr.samples);
    // A header with no frames, a header followed by bytes that are no frames, and plain text: each
    // must give no samples, as must a file that does not exist.
    for (const std::string &damaged : {std::string("#!AMR\n"), std::string("#!AMR\n") + std::string(500, '\xff'),
                                       std::string("not audio at all")}) {
        std::ofstream(dir.Path() + "bad.amr", std::ios::trunc) << damaged;
        EXPECT_TRUE(DecodeAudio(dir.Path() + "bad.amr").samples.empty());
    }
    EXPECT_TRUE(DecodeAudio(dir.Path() + "missing.amr").samples.empty());
}

// The far end of the sound output: a pipe read on a thread of its own, held
// back until told to go on, as a speaker that lags behind; what it read.
class SlowSpeaker {
public:
    explicit SlowSpeaker(const std::string &pipe) : reader([this, pipe] { Read(pipe); }) {}
    ~SlowSpeaker()
    {
        GoOn();
        if (reader.joinable())
            reader.join();
    }
    void GoOn() { held = false; }
    // Lets the reading go on and waits for its thread to end, so heard can be read without a lock.
    // Call it once per speaker: a second join on the ended thread would throw. The destructor
    // finds nothing left to join.
    std::string Heard()
    {
        GoOn();
        reader.join();
        reader = std::thread();
        return heard;
    }

private:
    void Read(const std::string &pipe)
    {
        // Opening a pipe to read waits until something opens it to write, hence the separate
        // thread. If nothing ever played, the join would wait too.
        const int fd = open(pipe.c_str(), O_RDONLY);
        char buffer[4096];
        ssize_t got = 1;
        // read gives 0 once the writer has closed the pipe, which ends the loop; a failed open
        // skips it.
        while (fd >= 0 && got > 0) {
            while (held)
                usleep(1000);
            if ((got = read(fd, buffer, sizeof buffer)) > 0)
                heard.append(buffer, static_cast<std::size_t>(got));
        }
        if (fd >= 0)
            close(fd);
    }
    std::atomic<bool> held{true};
    std::string heard;
    // Declared last because members are built in this order: the thread starts in the constructor
    // and uses held and heard at once.
    std::thread reader;
};

class VoicemailPage : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // ALSA reads $XDG_CONFIG_HOME/alsa/asoundrc: its default output writes what it is given to a pipe.
        mkdir((home.Path() + "alsa").c_str(), 0700);
        // The pipe must exist before a speaker starts, or its open fails and it hears nothing.
        mkfifo(played().c_str(), 0600);
        // The exclamation mark replaces ALSA's own default instead of adding to it. The sound goes
        // on to the null device, and the raw format writes bare samples with no header, so they
        // compare byte for byte.
        std::ofstream(home.Path() + "alsa/asoundrc")
            << "pcm.!default { type file slave.pcm \"null\" file \"" << played() << "\" format \"raw\" }\n";
    }
    std::string played() const { return home.Path() + "played.raw"; }
    void Open(int row)
    {
        Choose(row);
        WaitForEvents(kKindCount);
        SelectKind(KIND_VOICEMAIL);
    }
    // Looks in the first device whatever row was opened, so it goes with Open(0). The item is the
    // record's index, which is also its row in the unfiltered grid.
    const Voicemail &Message(int item)
    {
        return *static_cast<const Voicemail *>((*list->Devices()[0]->results[KIND_VOICEMAIL])[item]);
    }
};

TEST_F(VoicemailPage, ItsMessagesShowAndOnePlaysInsideTheProgram)
{
    Open(0);
    EXPECT_EQ(Label(KIND_VOICEMAIL), "Voicemail (6)");
    TgGrid *grid = kind->ItemGrid();
    ASSERT_EQ(grid->GetNumberRows(), 6);
    const wxString play = wxString::FromUTF8("\u25b6 Play");
    // Rows 3 and 5 have no Play text in their cell; a click on row 3 below shows that nothing
    // starts there.
    const std::vector<std::vector<wxString>> rows = {
        {"2025-11-25 00:00:00", "Anna Lindqvist", "00:00:12", "Yes", play, ""},
        {"2025-11-27 00:00:00", "Anna Lindqvist (Recently Deleted)", "00:00:05", "Yes", play, ""},
        {"2025-11-28 00:00:00", "+46812345678", "00:00:07", "No", play,
         "Hi, this is Lindholmen Dental confirming your appointment on Thursday at ten. Please call us back."},
        {"2025-11-29 23:00:00", "+46705550123", "00:00:09", "No", "", ""},
        {"2025-11-26 00:00:00", "Anna Lindqvist (Recently Deleted)", "00:00:04", "Yes", play, ""},
        {"2025-11-24 00:00:00", "+46739876543 (Deleted, recovered)", "00:00:06", "Yes", "", ""},
    };
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(grid->GetCellValue(row, col), rows[row][col]) << row << " " << col;

    // A message plays whole, every sample in order, and its cell plays again after.
    {
        SlowSpeaker speaker(played());
        speaker.GoOn();
        ClickCell(grid, 4, kVoicemailPlayColumn, false);
        for (int i = 0; i < 400 && kind->PlayingItem() >= 0; ++i)
            Yield(10);
        EXPECT_EQ(kind->PlayingItem(), -1) << "it stops at its end";
        EXPECT_EQ(grid->GetCellValue(4, kVoicemailPlayColumn), play);
        const AudioSamples decoded = DecodeAudio(Message(4).recording.path.ToStdString());
        ASSERT_EQ(decoded.samples.size(), 4u * 8000u);
        const std::string bytes = speaker.Heard();
        // 4 s at 8000 samples a second are 32,000 samples of 2 bytes, 64,000 bytes in all. The
        // sizes are asserted first so that memcmp stays within both buffers.
        ASSERT_EQ(bytes.size(), decoded.samples.size() * 2);
        EXPECT_EQ(std::memcmp(bytes.data(), decoded.samples.data(), bytes.size()), 0);
    }
    // While the speaker lags, the cell says how far the sound got; a second click stops it.
    {
        // Left held, so the pipe fills up. Linux gives a pipe 64 KiB by default, about 4 s at
        // 16,000 bytes a second, so the position leaves 0:00 but stays below 0:10, as the pattern
        // further down needs.
        SlowSpeaker speaker(played());
        ClickCell(grid, 0, kVoicemailPlayColumn, false);
        EXPECT_EQ(kind->PlayingItem(), 0);
        const wxString start = wxString::FromUTF8("\u25a0 0:00 / 0:12");
        EXPECT_EQ(grid->GetCellValue(0, kVoicemailPlayColumn), start);
        for (int i = 0; i < 400 && grid->GetCellValue(0, kVoicemailPlayColumn) == start; ++i)
            Yield(10);
        // A pipe holds a few seconds of it.
        const wxString moved = grid->GetCellValue(0, kVoicemailPlayColumn);
        EXPECT_TRUE(moved.Matches(wxString::FromUTF8("\u25a0 0:0? / 0:12")) && moved != start) << moved;
        EXPECT_EQ(kind->PlayingItem(), 0);
        // A write to a full pipe waits for its reader, so the speaker reads again before the click
        // that stops the player.
        speaker.GoOn();
        ClickCell(grid, 0, kVoicemailPlayColumn, false);
        EXPECT_EQ(kind->PlayingItem(), -1);
        EXPECT_EQ(grid->GetCellValue(0, kVoicemailPlayColumn), play);
        EXPECT_LT(speaker.Heard().size(), 12u * 8000u * 2u) << "stopped before its end";
    }
    ClickCell(grid, 3, kVoicemailPlayColumn, false);
    EXPECT_EQ(kind->PlayingItem(), -1) << "no recording, nothing plays";
}

TEST_F(VoicemailPage, APhoneWithoutVoicemailSaysSo)
{
    Open(2); // the pad
    EXPECT_EQ(Label(KIND_VOICEMAIL), "Voicemail (0)");
    ASSERT_NE(kind->EmptyNote(), nullptr);
    EXPECT_TRUE(kind->EmptyNote()->IsShown());
    EXPECT_EQ(kind->EmptyNote()->GetLabel(), "No voicemail on this phone");
    SelectKind(KIND_NOTES);
    EXPECT_FALSE(kind->EmptyNote()->IsShown()) << "only over the voicemail";
}

TEST_F(VoicemailPage, AnExportPlaysInTheBrowserBesideItsOriginals)
{
    Open(0);
    // Rows 0 and 2 have recordings and row 3 has none, which gives two files copied and one row
    // marked as not in the backup.
    for (int row : {0, 2, 3})
        ClickCell(kind->ItemGrid(), row, 0);
    test::TempDir out;
    TaskRecord *record = new TaskRecord;
    record->target = kind->GetEventHandler();
    record->kind = KIND_VOICEMAIL;
    kind->CollectTicked(*record);
    record->records = list->Devices()[0]->results[KIND_VOICEMAIL];
    record->folder = out.Path();
    record->formats = FormatPage | FormatCsv;
    DialogAnswers summaries(wxID_NO);
    kind->StartExport(record);
    for (int i = 0; i < 1000 && summaries.asked.empty(); ++i)
        Yield(1);
    ASSERT_EQ(summaries.asked.size(), 1u);
    EXPECT_NE(summaries.asked[0].find("2 files copied"), wxString::npos) << summaries.asked[0];
    // The file name is the message's date, time and caller, with dots for the colons of the time.
    const std::string anna = "Voicemail/2025-11-25 00.00.00 Anna Lindqvist",
                      dentist = "Voicemail/2025-11-28 00.00.00 +46812345678";
    EXPECT_EQ(test::ReadFileBytes(out.Path() + anna + ".amr"), test::VoicemailAmr(12, 1)) << "the original";
    EXPECT_EQ(DecodeAudio(out.Path() + dentist + ".wav").samples.size(), 7u * 8000u);
    const std::string csv = test::ReadFileBytes(out.Path() + "Voicemail.csv");
    // The apostrophe before the number keeps a spreadsheet from taking the leading plus sign as
    // the start of a formula.
    EXPECT_NE(csv.find(",No,\"'+46709998800\",,(not in backup)"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",Yes,\"'+46709998800\",," + anna + ".amr"), std::string::npos) << csv;

    const std::string browser = Browser();
    // The checks on the copied files and the spreadsheet have run by now; only those that need a
    // browser are skipped.
    if (browser.empty())
        GTEST_SKIP() << "no browser";
    // The page as its reader sees it, with a line that writes down what its players read of their recordings.
    std::string page = test::ReadFileBytes(out.Path() + "Voicemail.html");
    // The script goes in before the last closing body tag, whose 7 characters are replaced and
    // written back. A player that already has its metadata is read at once, since its event will
    // not come again. Lengths are kept by the player's place in the page, and the attribute is set
    // when the last one is in.
    page.replace(page.rfind("</body>"), 7,
                 "<script>addEventListener('load', function () {"
                 "  var players = document.querySelectorAll('audio'), lengths = [], ready = 0;"
                 "  players.forEach(function (player, i) {"
                 "    function read() { lengths[i] = player.duration;"
                 "      if (++ready === players.length) document.body.setAttribute('data-lengths', lengths.join(' ')); }"
                 "    if (player.readyState >= 1) read(); else player.addEventListener('loadedmetadata', read);"
                 "  });"
                 "});</script></body>");
    // Written beside the exported page so that its relative links to the recordings still work.
    std::ofstream(out.Path() + "read.html") << page;
    const std::string dom = DumpDom(browser, out.Path() + "read.html");
    // Two players, 12 s and 7 s in page order; the message without a recording adds none.
    EXPECT_NE(dom.find("data-lengths=\"12 7\""), std::string::npos) << dom;
    EXPECT_NE(dom.find("<a href=\"Voicemail/2025-11-25%2000.00.00%20Anna%20Lindqvist.amr\">"), std::string::npos);
}

} // namespace
