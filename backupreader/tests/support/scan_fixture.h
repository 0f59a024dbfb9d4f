/*
** A backup built in a test, listed and scanned through the library's own
** operations; results are compared as JSON text.  Dates read in UTC.
*/
#ifndef SCAN_FIXTURE_H
#define SCAN_FIXTURE_H

#include <gtest/gtest.h>
#include <string>

#include "backupreader.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"

namespace test {

class ScanFixture : public testing::Test {
protected:
    explicit ScanFixture(Layout layout = Layout::Mbdb);
    ~ScanFixture() override;

    BackupBuilder &Backup() { return backup; }

    // Stores a database made from sql at the device path.
    void AddDatabase(const std::string &domain, const std::string &path, const std::string &sql);

    // Lists the backup on first use and scans it: the result as JSON text,
    // "null" for a null result.
    std::string Scan(KindSelector kind);

    BackupEntry *Entry();

    TempDir root;

private:
    BackupBuilder backup;
    BackupEntry *list = nullptr;
};

} // namespace test

#endif
