/*
 * Scans small made-up backups for pictures and voice memos and compares the JSON, mostly as a
 * whole text. Each test first adds a catalogue database and the media files it names, then calls
 * Scan, so everything a scan should see must be in place before that call. The expected results
 * show how rows and files are paired: picture rows without a file drop out, while memo rows stay
 * with an empty path and size 0. Sizes in the JSON are the lengths of the short strings written as
 * file contents.
 */
#include <gtest/gtest.h>

#include "support/scan_fixture.h"

namespace {

const char kPhotosPath[] = "Media/PhotoData/Photos.sqlite";
const char kRecordingsPath[] = "Media/Recordings/Recordings.db";

class PhotosTest : public test::ScanFixture {
protected:
    // The schema and the rows run as one script, so the rows text may also hold other statements,
    // such as the ALTER TABLE lines that add the trash columns.
    void AddAssets(const std::string &rows)
    {
        AddDatabase("CameraRollDomain", kPhotosPath, std::string(test::kPhotosSchema) + rows);
    }
    std::string Stored(const std::string &path)
    {
        return Backup().Folder() + test::StoredNameOf("CameraRollDomain", path);
    }
};

// Rows under DCIM belong to the camera roll with type 1, and the others to the photos list with
// type 0. Of the five rows only 1 and 2 are listed: row 3 has no file at its own path, and rows 4
// and 5 lack a folder or a file name.
TEST_F(PhotosTest, CameraRollAndStreamsAreSplitAndNeedTheirFile)
{
    AddAssets("INSERT INTO ZGENERICASSET (Z_PK,ZDIRECTORY,ZFILENAME) VALUES "
              "(1,'DCIM/100APPLE','IMG_0001.JPG'),"
              "(2,'PhotoStreamsData/1234/100APPLE','IMG_0100.JPG'),"
              "(3,'DCIM/100APPLE','IMG_0002.JPG'),"
              "(4,NULL,'x.jpg'),(5,'DCIM',NULL);");
    // This path ends in row 3's DCIM/100APPLE/IMG_0002.JPG but is not Media/ plus that path.
    // Matching by the end of a path would list the picture with its thumbnail.
    Backup().AddFile("CameraRollDomain", "Media/PhotoData/Thumbnails/DCIM/100APPLE/IMG_0002.JPG", "t");
    Backup().AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "jpeg-1");
    // The stream picture lies in MediaDomain while the catalogue lies in CameraRollDomain. In this
    // layout the file is still found, so the match must not depend on the domain.
    Backup().AddFile("MediaDomain", "Media/PhotoStreamsData/1234/100APPLE/IMG_0100.JPG", "jpeg-100");
    std::string stream =
        Backup().Folder() + test::StoredNameOf("MediaDomain", "Media/PhotoStreamsData/1234/100APPLE/IMG_0100.JPG");
    EXPECT_EQ(Scan(KIND_CAMERA_ROLL),
              R"([{"file_name":"IMG_0001.JPG","path":")" + Stored("Media/DCIM/100APPLE/IMG_0001.JPG") +
                  R"(","size":6,"type":1,"query_path":"DCIM/100APPLE/IMG_0001.JPG"}])");
    // The second scan is served from memory.
    std::remove(Stored(kPhotosPath).c_str());
    EXPECT_EQ(Scan(KIND_PHOTOS),
              R"([{"file_name":"IMG_0100.JPG","path":")" + stream +
                  R"(","size":8,"type":0,"query_path":"PhotoStreamsData/1234/100APPLE/IMG_0100.JPG"}])");
}

// iOS 9 to 13 keep the same rules as ZASSET: a file is found at its exact
// path in any folder; a picture in Recently Deleted is listed and marked so,
// one deleted for good (state 2) is not.
TEST_F(PhotosTest, FilesAreFoundByExactPathAndRecentlyDeletedPicturesMarked)
{
    // iOS 9 added the Recently Deleted columns.
    AddAssets("ALTER TABLE ZGENERICASSET ADD COLUMN ZTRASHEDSTATE INTEGER;"
              "ALTER TABLE ZGENERICASSET ADD COLUMN ZTRASHEDDATE TIMESTAMP;"
              "INSERT INTO ZGENERICASSET (Z_PK,ZDIRECTORY,ZFILENAME,ZTRASHEDSTATE,ZTRASHEDDATE) VALUES "
              "(1,'DCIM/100APPLE','IMG_1.JPG',0,NULL),(2,'DCIM/100APPLE','IMG_1.JPG.xmp',0,NULL),"
              "(3,'PhotoData/CPLAssets/group412','7D0B.JPG',0,NULL),(4,'DCIM/100APPLE','IMG_4.JPG',1,700000000.5),"
              "(5,'DCIM/100APPLE','IMG_5.JPG',2,700000000);");
    // IMG_1.JPG itself gets no file, only IMG_1.JPG.xmp does, so a match by prefix would wrongly
    // list row 1. IMG_5.JPG does get one, which shows that its state 2 keeps it out and not a
    // missing file.
    for (const char *path : {"Media/DCIM/100APPLE/IMG_1.JPG.xmp", "Media/PhotoData/CPLAssets/group412/7D0B.JPG",
                             "Media/DCIM/100APPLE/IMG_4.JPG", "Media/DCIM/100APPLE/IMG_5.JPG"})
        Backup().AddFile("CameraRollDomain", path, "jpeg");
    // The trash date counts seconds from 2001-01-01: 700000000.5 gives 2023-03-08 20:26:40 with
    // the fraction dropped. The two deleted fields appear only on the row with state 1; a row with
    // state 0 has neither.
    EXPECT_EQ(Scan(KIND_CAMERA_ROLL), R"([{"file_name":"IMG_1.JPG.xmp","path":")" +
                                          Stored("Media/DCIM/100APPLE/IMG_1.JPG.xmp") +
                                          R"(","size":4,"type":1,"query_path":"DCIM/100APPLE/IMG_1.JPG.xmp"},)"
                                          R"({"file_name":"IMG_4.JPG","path":")" +
                                          Stored("Media/DCIM/100APPLE/IMG_4.JPG") +
                                          R"(","size":4,"type":1,"query_path":"DCIM/100APPLE/IMG_4.JPG",)"
                                          R"("deleted":"recently","deleted_date":"2023-03-08 20:26:40"}])");
    // The folder decides the list: PhotoData/CPLAssets is outside DCIM, so this row is missing
    // from the camera roll and appears here with type 0.
    EXPECT_EQ(Scan(KIND_PHOTOS), R"([{"file_name":"7D0B.JPG","path":")" +
                                     Stored("Media/PhotoData/CPLAssets/group412/7D0B.JPG") +
                                     R"(","size":4,"type":0,"query_path":"PhotoData/CPLAssets/group412/7D0B.JPG"}])");
}

// Photo libraries of iOS 14 on come in backups with Manifest.db, where domains count.
class ModernPhotosTest : public test::ScanFixture {
protected:
    ModernPhotosTest() : ScanFixture(test::Layout::ManifestDb) {}
    // Asks the builder for the stored path rather than joining the folder and StoredNameOf as
    // PhotosTest does, so the result fits the layout chosen in the constructor.
    std::string Stored(const std::string &path) { return Backup().StoredPathOf("CameraRollDomain", path); }
};

// Row 4 is inserted before row 1, yet IMG_0001 is expected first: the output follows Z_PK, not the
// order of insertion. Rows 2, 3 and 6 must drop out, for their trash state, their missing file and
// their NULL folder.
TEST_F(ModernPhotosTest, AssetsAreFoundDirectlyByDomainAndPath)
{
    AddDatabase("CameraRollDomain", kPhotosPath,
                std::string(test::kAssetSchema) +
                    "INSERT INTO ZASSET (Z_PK,ZDIRECTORY,ZFILENAME,ZTRASHEDSTATE,ZKIND) VALUES "
                    "(4,'DCIM/100APPLE','IMG_0004.MOV',0,1),"
                    "(1,'DCIM/100APPLE','IMG_0001.HEIC',0,0),"
                    "(2,'DCIM/100APPLE','IMG_0002.HEIC',2,0),"   // deleted for good
                    "(3,'DCIM/100APPLE','IMG_0003.HEIC',0,0),"   // not in the backup
                    "(5,'CPLAssets/group7','4F2A.PNG',0,0),"
                    "(6,NULL,'x.JPG',0,0);");
    for (const char *path : {"Media/DCIM/100APPLE/IMG_0001.HEIC", "Media/DCIM/100APPLE/IMG_0002.HEIC",
                             "Media/DCIM/100APPLE/IMG_0004.MOV", "Media/CPLAssets/group7/4F2A.PNG"})
        Backup().AddFile("CameraRollDomain", path, "bytes");
    // The path is the one row 3 asks for, but in another domain. Here that must not count as a
    // match, unlike the stream picture in PhotosTest.
    Backup().AddFile("MediaDomain", "Media/DCIM/100APPLE/IMG_0003.HEIC", "other domain");
    // Size 5 is the length of "bytes". The type is passed in because it follows the list and not
    // ZKIND: IMG_0004.MOV with ZKIND 1 and IMG_0001.HEIC with ZKIND 0 both expect 1.
    auto asset = [this](const char *name, const char *folder, int type) {
        const std::string query = std::string(folder) + "/" + name;
        return R"({"file_name":")" + std::string(name) + R"(","path":")" + Stored("Media/" + query) +
               R"(","size":5,"type":)" + std::to_string(type) + R"(,"query_path":")" + query + "\"}";
    };
    EXPECT_EQ(Scan(KIND_CAMERA_ROLL), "[" + asset("IMG_0001.HEIC", "DCIM/100APPLE", 1) + "," +
                                          asset("IMG_0004.MOV", "DCIM/100APPLE", 1) + "]");
    EXPECT_EQ(Scan(KIND_PHOTOS), "[" + asset("4F2A.PNG", "CPLAssets/group7", 0) + "]");
}

// One ZCLOUDRECORDING row: date, duration, path, sort label, custom label.
std::string CloudMemo(int pk, const char *path, const char *sortLabel, const char *label)
{
    // A null pointer becomes SQL NULL and an empty string stays an empty text, so the tests can
    // tell a label that is absent from one that is blank.
    auto literal = [](const char *text) { return text ? test::Sql(text) : std::string("NULL"); };
    return "INSERT INTO ZCLOUDRECORDING (Z_PK,ZDATE,ZDURATION,ZPATH,ZCUSTOMLABELFORSORTING,ZCUSTOMLABEL) VALUES (" +
           std::to_string(pk) + ",700000000.5,65.7," + literal(path) + "," + literal(sortLabel) + "," +
           literal(label) + ");";
}

// The name is the sort label if there is one, then the custom label, then the file name. Memo 2
// has both labels and shows "Dentist", memo 1 has only "Lecture", and memo 3 has a blank and a
// NULL label and falls back to missing.m4a.
TEST_F(ModernPhotosTest, CloudRecordingsFindTheirAudioBesideThem)
{
    const char *group = "AppDomainGroup-group.com.apple.VoiceMemos.shared";
    AddDatabase("MediaDomain", "Media/Recordings/CloudRecordings.db",
                std::string(test::kCloudRecordingsSchema) +
                    CloudMemo(2, "20230308 202640.m4a", "Dentist", "old label") +
                    CloudMemo(1, "/var/mobile/Media/Recordings/20230301 080000.m4a", nullptr, "Lecture") +
                    CloudMemo(3, "missing.m4a", "", nullptr));
    // This second database reuses key 1. Its memo must still be listed, after those of the first
    // database, with its audio taken from the group's own domain.
    AddDatabase(group, "Recordings/CloudRecordings.db",
                std::string(test::kCloudRecordingsSchema) + CloudMemo(1, "later.m4a", nullptr, nullptr));
    Backup().AddFile("MediaDomain", "Media/Recordings/20230308 202640.m4a", "aac-1");
    Backup().AddFile("MediaDomain", "Media/Recordings/20230301 080000.m4a", "aac-22");
    Backup().AddFile(group, "Recordings/later.m4a", "aac-333");
    // The name only starts with missing.m4a, so memo 3 must keep an empty path and size 0.
    Backup().AddFile("MediaDomain", "Media/Recordings/missing.m4a.bak", "not it");
    // Each row made by CloudMemo shares one date and duration, so both are fixed here: 65.7
    // seconds become 00:01:05, with the fraction cut and not rounded.
    auto memo = [this](const char *name, const char *file, const std::string &stored, int size) {
        return R"({"date":"2023-03-08 20:26:40","duration":"00:01:05","name":")" + std::string(name) +
               R"(","file_name":")" + file + R"(","path":")" + stored + R"(","size":)" + std::to_string(size) + "}";
    };
    // Within the first database the memos come by key, 1, 2, 3, though 2 was inserted first. Memo
    // 1 stores a full device path, of which only the last part becomes file_name.
    EXPECT_EQ(Scan(KIND_VOICE_MEMOS),
              "[" + memo("Lecture", "20230301 080000.m4a",
                         Backup().StoredPathOf("MediaDomain", "Media/Recordings/20230301 080000.m4a"), 6) +
                  "," +
                  memo("Dentist", "20230308 202640.m4a",
                       Backup().StoredPathOf("MediaDomain", "Media/Recordings/20230308 202640.m4a"), 5) +
                  "," + memo("missing.m4a", "missing.m4a", "", 0) + "," +
                  memo("later.m4a", "later.m4a", Backup().StoredPathOf(group, "Recordings/later.m4a"), 7) + "]");
}

// Without a catalogue the result is null, not an empty array; the next test has a catalogue but no
// picture files and expects [].
TEST_F(PhotosTest, NoDatabaseGivesNull)
{
    EXPECT_EQ(Scan(KIND_CAMERA_ROLL), "null");
    EXPECT_EQ(Scan(KIND_PHOTOS), "null");
}

TEST_F(PhotosTest, AssetsWithoutFilesGiveEmptyArrays)
{
    AddAssets("INSERT INTO ZGENERICASSET (Z_PK,ZDIRECTORY,ZFILENAME) VALUES (1,'DCIM/100APPLE','a.JPG');");
    EXPECT_EQ(Scan(KIND_CAMERA_ROLL), "[]");
    EXPECT_EQ(Scan(KIND_PHOTOS), "[]");
}

class MemosTest : public test::ScanFixture {
protected:
    void AddMemos(const std::string &rows)
    {
        AddDatabase("MediaDomain", kRecordingsPath, std::string(test::kRecordingsSchema) + rows);
    }
};

// 3725.9 seconds are 1 hour, 2 minutes and 5 seconds, so 01:02:05. The name is what follows the
// last slash: a path that ends in a slash gives an empty name, and so does nodir.m4a, which has no
// slash at all. NULL dates and durations count as 0, which is 2001-01-01 00:00:00 and 00:00:00.
TEST_F(MemosTest, MemosFindTheirAudioByName)
{
    AddMemos("INSERT INTO ZRECORDING (ZDATE,ZDURATION,ZPATH) VALUES "
             "(412345678, 3725.9, '/var/mobile/Media/Recordings/Memo 1.m4a'),"
             "(0, 1, '/var/mobile/Media/Recordings/'),"
             "(NULL, NULL, 'nodir.m4a'),"
             "(1, 2, '/var/mobile/Media/Recordings/Gone.m4a');");
    Backup().AddFile("MediaDomain", "Media/Recordings/Memo 1.m4a", "audio!");
    std::string stored = Backup().Folder() + test::StoredNameOf("MediaDomain", "Media/Recordings/Memo 1.m4a");
    EXPECT_EQ(Scan(KIND_VOICE_MEMOS),
              R"([{"date":"2014-01-25 12:27:58","duration":"01:02:05","name":"Memo 1.m4a","file_name":"Memo 1.m4a","path":")" +
                  stored + R"(","size":6},)"
                  R"({"date":"2001-01-01 00:00:00","duration":"00:00:01","name":"","file_name":"","path":"","size":0},)"
                  R"({"date":"2001-01-01 00:00:00","duration":"00:00:00","name":"","file_name":"","path":"","size":0},)"
                  R"({"date":"2001-01-01 00:00:01","duration":"00:00:02","name":"Gone.m4a","file_name":"Gone.m4a","path":"","size":0}])");
}

// The order of the AddFile calls matters. Once a.m4a and b.m4a are matched, the walk is over, so
// old/b.m4a, which has the same file name, must not take the place of the first b.m4a.
TEST_F(MemosTest, WalkStopsOnceEveryMemoMatched)
{
    AddMemos("INSERT INTO ZRECORDING (ZDATE,ZDURATION,ZPATH) VALUES "
             "(0,0,'/r/a.m4a'),(0,0,'/r/b.m4a');");
    Backup().AddFile("MediaDomain", "Media/Recordings/a.m4a", "a");
    Backup().AddFile("MediaDomain", "Media/Recordings/b.m4a", "b");
    Backup().AddFile("MediaDomain", "Media/Recordings/old/b.m4a", "old");
    std::string json = Scan(KIND_VOICE_MEMOS);
    EXPECT_NE(json.find(test::StoredNameOf("MediaDomain", "Media/Recordings/b.m4a")), std::string::npos);
    EXPECT_EQ(json.find(test::StoredNameOf("MediaDomain", "Media/Recordings/old/b.m4a")), std::string::npos);
}

TEST_F(MemosTest, NoDatabaseGivesNull)
{
    EXPECT_EQ(Scan(KIND_VOICE_MEMOS), "null");
}

} // namespace
