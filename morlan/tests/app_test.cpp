// Start-up pieces without windows: paths, sizes, settings and the skin layout.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "app/app_util.h"
#include "app/domain_option.h"
#include "app/face_layout.h"
#include "app/file_util.h"
#include "app/product.h"
#include "app/translations.h"
#include "app/user_settings.h"
#include "domain/kind_table.h"
#include "gui_test.h"
#include "support/backup_builder.h"

namespace {

// The stream is a temporary that closes at the end of the statement, so the file is complete when
// the next line of a test reads it.
void Write(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The user's language is spoken where its catalogue is installed: the
// program's own words and the category names come through it, what it lacks
// stays English, and numbers keep their dots.
TEST(Translations, TheUsersLanguageIsSpokenWhereItsCatalogueIsInstalled)
{
    test::TempDir locale;
    std::filesystem::create_directories(locale.Path() + "de/LC_MESSAGES");
    // The entry with the empty msgid is the catalogue's header; it declares the charset in which
    // the umlaut below is to be read.
    Write(locale.Path() + "de.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                   "msgid \"Call History\"\nmsgstr \"Anrufliste\"\n\n"
                                   "msgid \"Select a backup of your iOS device below to scan.\"\n"
                                   "msgstr \"W\u00e4hlen Sie eine Sicherung.\"\n");
    // This needs gettext's msgfmt on the path. A failure ends the test here, before the
    // environment is changed.
    ASSERT_EQ(std::system(("msgfmt -o '" + locale.Path() + "de/LC_MESSAGES/morlan.mo' '" + locale.Path() + "de.po'")
                              .c_str()),
              0);
    setenv("LANGUAGE", "de", 1);
    UseTranslations(locale.Path());
    EXPECT_EQ(wxGetTranslation(kKinds[KIND_CALL_HISTORY].label), "Anrufliste");
    EXPECT_EQ(_("Select a backup of your iOS device below to scan."),
              wxString::FromUTF8("W\u00e4hlen Sie eine Sicherung."));
    // The catalogue above has no entry for this text, so it comes back unchanged.
    EXPECT_EQ(_("Show deleted items"), "Show deleted items");
    char number[8];
    // printf takes its decimal sign from the C locale. If switching the language also switched
    // LC_NUMERIC to German, this would give "1,5".
    std::snprintf(number, sizeof number, "%.1f", 1.5);
    EXPECT_STREQ(number, "1.5");
    // Translations and environment belong to the whole process, so both are reset; otherwise later
    // tests could meet German texts.
    wxTranslations::Set(nullptr);
    unsetenv("LANGUAGE");
}

TEST(AppUtil, ApplicationDirectoryIsParentOfExecutableFolder)
{
    // Each row holds a path and the two folders expected from it. Backslashes come out as slashes,
    // and a path with too few levels gives "" instead of an error: "bin/morlan" has the folder
    // "bin" but nothing above it.
    struct Case {
        const char *executable, *exeDir, *appDir;
    } cases[] = {{"/opt/R/bin/morlan", "/opt/R/bin", "/opt/R"},
                 {"C:\\Program Files\\R\\bin\\morlan.exe", "C:/Program Files/R/bin", "C:/Program Files/R"},
                 {"bin/morlan", "bin", ""},
                 {"morlan", "", ""}};
    for (const Case &c : cases) {
        EXPECT_EQ(AppUtil::ExecutableDirOf(c.executable), c.exeDir) << c.executable;
        EXPECT_EQ(AppUtil::AppDirOf(c.executable), c.appDir) << c.executable;
    }
    EXPECT_EQ(AppUtil::GetAppDir(), TestAppDir()); // the tests run from app/tests
}

TEST(Product, NamesAndBuildYear)
{
    EXPECT_EQ(GetProductName(), "Corvane Morlan");
    EXPECT_EQ(GetMakerName(), "Corvane");
    EXPECT_EQ(GetProductVersion(), MORLAN_VERSION);
    long year = 0;
    // ToLong succeeds only when the whole text is a number, so a year with anything appended fails
    // here.
    EXPECT_TRUE(GetBuildYear().ToLong(&year));
    EXPECT_GE(year, 2024);
}

TEST(FileUtil, FolderDialogsOpenOnTheLastFolderWhileItExistsElseHome)
{
    test::TempDir dir;
    EXPECT_EQ(FileUtil::DialogStart(dir.Path()), dir.Path());
    EXPECT_EQ(FileUtil::DialogStart(dir.Path() + "gone"), wxGetHomeDir());
    EXPECT_EQ(FileUtil::DialogStart(""), wxGetHomeDir());
}

TEST(UserSettings, TheOutputFolderIsRememberedBesideTheBackupFolders)
{
    test::TempDir config;
    // Settings go to an empty temporary folder, so the first read below finds nothing stored and
    // the user's own settings stay out of the test.
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    EXPECT_EQ(UserSettings::OutputFolder(), "");
    EXPECT_TRUE(UserSettings::AddBackupFolder("/media/usb/Backup"));
    EXPECT_TRUE(UserSettings::SetOutputFolder("/home/a/Recovered"));
    // A second call replaces the stored folder. The last check then shows that neither call
    // touched the list of backup folders.
    EXPECT_TRUE(UserSettings::SetOutputFolder("/home/a/Recovered again"));
    EXPECT_EQ(UserSettings::OutputFolder(), "/home/a/Recovered again");
    EXPECT_EQ(UserSettings::BackupFolders(), wxArrayString(1, "/media/usb/Backup"));
    unsetenv("XDG_CONFIG_HOME");
}

TEST(FileUtil, FormatSizePicksUnitBeforeRounding)
{
    // 1048575 is one byte short of the next unit, so KB is chosen first and 1023.999 then rounds
    // to "1024.0 KB". GB is the largest unit, so 1024 GB keeps it.
    struct Case {
        unsigned long long bytes;
        const char *text;
    } cases[] = {{0, "0 B"},            {500, "500 B"},             {1023, "1023 B"},          {1024, "1.0 KB"},
                 {1536, "1.5 KB"},      {1048575, "1024.0 KB"},     {1073741824, "1.0 GB"},
                 {1099511627776ULL, "1024.0 GB"}};
    for (const Case &c : cases)
        EXPECT_EQ(FileUtil::FormatSize(c.bytes), c.text) << c.bytes;
}

TEST(DomainOption, ValuesAreTakenByPosition)
{
    test::TempDir dir;
    // Element names carry no meaning and the comment node is not counted: the first, third, fifth
    // and sixth elements are the help, support, update and product values.
    Write(dir.Path() + "full.cfg", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><!-- c --><any>"
                                   "<a>help</a><b>two</b><c>support</c><d>four</d>"
                                   "<e>http://u/p</e><f>product</f><g>seven</g></any></r>");
    DomainOption full(dir.Path() + "full.cfg");
    EXPECT_TRUE(full.Load());
    EXPECT_EQ(full.GetHelpUrl(), "help");
    EXPECT_EQ(full.GetSupportUrl(), "support");
    // The file holds only the stem of the update address; "-update.xml" is appended to it.
    EXPECT_EQ(full.GetUpdateUrl(), "http://u/p-update.xml");
    EXPECT_EQ(full.GetProductUrl(), "product");

    Write(dir.Path() + "four.cfg", "<r><x><a>1</a><a>2</a><a>3</a><a>4</a></x></r>");
    DomainOption four(dir.Path() + "four.cfg");
    // Too few values make Load report failure, yet those that were read stay available. The
    // missing update value stays "" and does not become a bare "-update.xml".
    EXPECT_FALSE(four.Load());
    EXPECT_EQ(four.GetSupportUrl(), "3");
    EXPECT_EQ(four.GetUpdateUrl(), "");
    EXPECT_EQ(four.GetProductUrl(), "");

    // A malformed file and an absent one must behave alike: Load fails and the values are empty.
    Write(dir.Path() + "bad.cfg", "<r><x>");
    for (const char *name : {"bad.cfg", "missing.cfg"}) {
        DomainOption option(dir.Path() + name);
        EXPECT_FALSE(option.Load()) << name;
        EXPECT_EQ(option.GetHelpUrl(), "") << name;
    }
    DomainOption staged(TestAppDir() + "/option.cfg");
    EXPECT_TRUE(staged.Load());
    EXPECT_TRUE(staged.GetHelpUrl().StartsWith("file://"));
}

class FaceLayoutTest : public testing::Test {
protected:
    // The layout is static and shared by all tests in the process. Clearing removes the keys of
    // the test's own file, and loading the staged skin restores what other tests read.
    void TearDown() override
    {
        FaceLayout::Clear();
        FaceLayout::Load(TestAppDir() + "/Themes/face.xml");
    }
    test::TempDir dir;
};

TEST_F(FaceLayoutTest, KeysArePathsOfElementsWithAttributes)
{
    Write(dir.Path() + "face.xml",
          "<face><listwindow><grid x=\"10\" y=\"20\" width=\"300\" height=\"200\"/>"
          "<font size=\"7\" weight=\"12px\"/><label x=\" -3\" y=\"px\"/></listwindow>"
          "<listwindow><grid x=\"1\"/></listwindow></face>");
    FaceLayout::Clear();
    ASSERT_EQ(FaceLayout::Load(dir.Path() + "face.xml"), 0);
    const FaceRect &grid = FaceLayout::Get("/face/listwindow/grid");
    EXPECT_EQ(grid.x, 1); // a later element of the same path replaces the earlier one
    // The first grid had height 200. A 0 here shows that the later element replaces the whole
    // entry and is not merged into it.
    EXPECT_EQ(grid.height, 0);
    const FaceRect &font = FaceLayout::Get("/face/listwindow/font");
    // The font's weight is returned as the height, and "12px" is read up to its first non-digit.
    EXPECT_EQ(font.height, 12);
    const FaceRect &label = FaceLayout::Get("/face/listwindow/label");
    // A leading blank and a sign are accepted, while text without a number, such as "px", gives 0.
    EXPECT_EQ(label.x, -3);
    EXPECT_EQ(label.y, 0);
    EXPECT_EQ(FaceLayout::Get("/face/listwindow").width, 0); // no attributes, no entry
    EXPECT_EQ(FaceLayout::Load(dir.Path() + "missing.xml"), -1);
}

TEST_F(FaceLayoutTest, CutOffFileKeepsEarlierEntriesAndReportsOnce)
{
    Write(dir.Path() + "cut.xml", "<face><a x=\"5\"/><b y=\"6\"/><c wid");
    FaceLayout::Clear();
    testing::internal::CaptureStderr();
    // The file breaks off inside its third element, but Load still returns 0, unlike for a missing
    // file, because the complete elements before the break are kept.
    EXPECT_EQ(FaceLayout::Load(dir.Path() + "cut.xml"), 0);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(FaceLayout::Get("/face/a").x, 5);
    EXPECT_EQ(FaceLayout::Get("/face/b").y, 6);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(" at line 1 ->" + dir.Path() + "cut.xml"), std::string::npos) << errors;
}

TEST(FaceLayout, StagedSkinDefinesEveryKeyTheWindowsUse)
{
    // Nothing is loaded here: the test reads the shared layout, which FaceLayoutTest puts back
    // after each of its tests. A key without an entry has width 0, so a width above 0 proves that
    // the key is defined.
    const char *keys[] = {"/face/titlewindow", "/face/toolwindow", "/face/listwindow", "/face/kindwindow",
                          "/face/listwindow/grid", "/face/kindwindow/treectrl", "/face/kindwindow/grid",
                          "/face/kindwindow/gauge"};
    for (const char *key : keys)
        EXPECT_GT(FaceLayout::Get(key).width, 0) << key;
    EXPECT_EQ(FaceLayout::Get("/face/listwindow/grid").width, 600);
    EXPECT_GT(FaceLayout::Get("/face/toolwindow/titlefont").height, 0);
}

} // namespace
