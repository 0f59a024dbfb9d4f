/*
 * Checks how a SQLite file is opened for reading: first the URI built from a path, then a
 * connection to a database in a folder without write permission. The second test writes its file,
 * locks the folder, queries it through DeviceDatabase and counts the folder's entries while the
 * connection is still open.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "kind/device_database.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"

namespace {

TEST(DeviceDatabase, UriEscapesEverythingSqliteCouldReadAsSyntax)
{
    EXPECT_EQ(br::ReadOnlyUri("/tmp/a b/x?y#z%.db"),
              "file:/tmp/a%20b/x%3Fy%23z%25.db?mode=ro&immutable=1");
    // Escaping works on UTF-8 bytes, not characters: ë is the two bytes C3 AB, so it becomes
    // %C3%AB.
    EXPECT_EQ(br::ReadOnlyUri("/b/Zoë"), "file:/b/Zo%C3%AB?mode=ro&immutable=1");
}

TEST(DeviceDatabase, OpensWalDatabaseInReadOnlyFolderWithoutSideFiles)
{
    test::TempDir dir;
    std::string folder = dir.Path() + "odd ?#% name/";
    std::filesystem::create_directory(folder);
    test::BackupBuilder(dir.Path(), "odd ?#% name")
        .WriteRaw("db", test::DatabaseBytes(std::string(test::kNotesSchema) +
                                                "INSERT INTO ZNOTE (Z_PK) VALUES (1);",
                                            true));
    // This has to come after WriteRaw, since mode 0555 takes away the write permission needed to
    // create the file.
    chmod(folder.c_str(), 0555);
    int rows = 0;
    br::DeviceDatabase db(folder + "db");
    ASSERT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.Run("select Z_PK from ZNOTE", [&rows](char **) { ++rows; }));
    EXPECT_FALSE(db.Run("select nothing from nowhere", [](char **) {}));
    EXPECT_EQ(rows, 1);
    // Side files would exist while the connection is open.
    std::size_t files = 0;
    for (const auto &item : std::filesystem::directory_iterator(folder)) {
        (void)item;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    br::DeviceDatabase missing(folder + "missing.db");
    EXPECT_FALSE(missing.Run("select 1", [](char **) {}));
    br::DeviceDatabase none("");
    EXPECT_FALSE(none.IsOpen());
}

} // namespace
