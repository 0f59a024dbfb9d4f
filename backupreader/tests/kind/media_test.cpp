#include <gtest/gtest.h>

#include "support/scan_fixture.h"

namespace {

const char kPhotosPath[] = "Media/PhotoData/Photos.sqlite";
const char kRecordingsPath[] = "Media/Recordings/Recordings.db";

class PhotosTest : public test::ScanFixture {
protected:
    void AddAssets(const std::string &rows)
    {
        AddDatabase("CameraRollDomain", kPhotosPath, std::string(test::kPhotosSchema) + rows);
    }
    std::string Stored(const std::string &path)
    {
        return Backup().Folder() + test::StoredNameOf("CameraRollDomain", path);
    }
};

TEST_F(PhotosTest, CameraRollAndStreamsAreSplitAndNeedTheirFile)
{
    AddAssets("INSERT INTO ZGENERICASSET (Z_PK,ZDIRECTORY,ZFILENAME) VALUES "
              "(1,'DCIM/100APPLE','IMG_0001.JPG'),"
              "(2,'PhotoStreamsData/1234/100APPLE','IMG_0100.JPG'),"
              "(3,'DCIM/100APPLE','IMG_0002.JPG'),"
              "(4,NULL,'x.jpg'),(5,'DCIM',NULL);");
    Backup().AddFile("CameraRollDomain", "Media/PhotoData/Thumbnails/DCIM/100APPLE/IMG_0002.JPG", "t");
    Backup().AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "jpeg-1");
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

TEST_F(PhotosTest, RecordGoesToFirstAssetItContains)
{
    AddAssets("INSERT INTO ZGENERICASSET (Z_PK,ZDIRECTORY,ZFILENAME) VALUES "
              "(1,'DCIM/100APPLE','IMG_1.JPG'),(2,'DCIM/100APPLE','IMG_1.JPG.xmp');");
    Backup().AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_1.JPG.xmp", "xmp");
    std::string json = Scan(KIND_CAMERA_ROLL);
    EXPECT_EQ(json, R"([{"file_name":"IMG_1.JPG","path":")" +
                        Stored("Media/DCIM/100APPLE/IMG_1.JPG.xmp") +
                        R"(","size":3,"type":1,"query_path":"DCIM/100APPLE/IMG_1.JPG"}])");
}

// Photo libraries of iOS 14 on come in backups with Manifest.db, where domains count.
class ModernPhotosTest : public test::ScanFixture {
protected:
    ModernPhotosTest() : ScanFixture(test::Layout::ManifestDb) {}
    std::string Stored(const std::string &path) { return Backup().StoredPathOf("CameraRollDomain", path); }
};

TEST_F(ModernPhotosTest, AssetsAreFoundDirectlyByDomainAndPath)
{
    AddDatabase("CameraRollDomain", kPhotosPath,
                std::string(test::kAssetSchema) +
                    "INSERT INTO ZASSET (Z_PK,ZDIRECTORY,ZFILENAME,ZTRASHEDSTATE,ZKIND) VALUES "
                    "(4,'DCIM/100APPLE','IMG_0004.MOV',0,1),"
                    "(1,'DCIM/100APPLE','IMG_0001.HEIC',0,0),"
                    "(2,'DCIM/100APPLE','IMG_0002.HEIC',1,0),"   // Recently Deleted
                    "(3,'DCIM/100APPLE','IMG_0003.HEIC',0,0),"   // not in the backup
                    "(5,'CPLAssets/group7','4F2A.PNG',0,0),"
                    "(6,NULL,'x.JPG',0,0);");
    for (const char *path : {"Media/DCIM/100APPLE/IMG_0001.HEIC", "Media/DCIM/100APPLE/IMG_0002.HEIC",
                             "Media/DCIM/100APPLE/IMG_0004.MOV", "Media/CPLAssets/group7/4F2A.PNG"})
        Backup().AddFile("CameraRollDomain", path, "bytes");
    Backup().AddFile("MediaDomain", "Media/DCIM/100APPLE/IMG_0003.HEIC", "other domain");
    auto asset = [this](const char *name, const char *folder, int type) {
        const std::string query = std::string(folder) + "/" + name;
        return R"({"file_name":")" + std::string(name) + R"(","path":")" + Stored("Media/" + query) +
               R"(","size":5,"type":)" + std::to_string(type) + R"(,"query_path":")" + query + "\"}";
    };
    EXPECT_EQ(Scan(KIND_CAMERA_ROLL), "[" + asset("IMG_0001.HEIC", "DCIM/100APPLE", 1) + "," +
                                          asset("IMG_0004.MOV", "DCIM/100APPLE", 1) + "]");
    EXPECT_EQ(Scan(KIND_PHOTOS), "[" + asset("4F2A.PNG", "CPLAssets/group7", 0) + "]");
}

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
              R"([{"date":"2014-01-25 12:27:58","duration":"01:02:05","name":"Memo 1.m4a","path":")" +
                  stored + R"(","size":6},)"
                  R"({"date":"2001-01-01 00:00:00","duration":"00:00:01","name":"","path":"","size":0},)"
                  R"({"date":"2001-01-01 00:00:00","duration":"00:00:00","name":"","path":"","size":0},)"
                  R"({"date":"2001-01-01 00:00:01","duration":"00:00:02","name":"Gone.m4a","path":"","size":0}])");
}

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
