/*
 * Collects databases into a backup under a temporary folder, then lists that folder and turns scan
 * results into JSON text for the tests to compare.
 */
#include "support/scan_fixture.h"

#include <cstdlib>
#include <ctime>

#include "support/plist_json.h"
#include "ib/backup_list.h"

namespace test {

ScanFixture::ScanFixture(Layout layout) : backup(root.Path(), "backup", layout)
{
    setenv("TZ", "UTC", 1);
    tzset();
}

ScanFixture::~ScanFixture()
{
    br::FreeBackupList(list);
}

void ScanFixture::AddDatabase(const std::string &domain, const std::string &path,
                              const std::string &sql)
{
    backup.AddFile(domain, path, DatabaseBytes(sql));
}

BackupEntry *ScanFixture::Entry()
{
    // Once a list exists neither step runs again, so files have to be added before the first Entry
    // or Scan.
    if (list == nullptr) {
        backup.WriteCatalogue();
        list = br::ListBackupsIn(root.Path());
    }
    return list;
}

std::string ScanFixture::Scan(KindSelector kind)
{
    plist_t result = br::ScanKind(Entry(), kind);
    std::string json = PlistToJson(result);
    plist_free(result);
    return json;
}

} // namespace test
