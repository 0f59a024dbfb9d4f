/*
** Writes a believable sample backup under the backup root given as the first
** argument, for the README's run command and for people trying the program
** without a device.
*/
#include <cstdio>
#include <string>

#include "support/backup_builder.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: make_sample_backup BACKUP_ROOT\n", stderr);
        return 2;
    }
    std::string root = argv[1];
    if (root.back() != '/')
        root += '/';
    test::BackupBuilder phone(root, "4f8a3c2e9d1b7a6f5e4d3c2b1a0f9e8d7c6b5a49");
    phone.WriteInfoPlist(test::DeviceFacts{std::string("Anna’s iPhone"), 1765872000,
                                           std::string("F2LXK7QJHG7F")});
    phone.AddFile("HomeDomain", "Library/Preferences/com.apple.springboard.plist", "");
    phone.WriteCatalogue();
    test::BackupBuilder pad(root, "9e1f0a4b7c2d5e8f3a6b9c0d1e2f3a4b5c6d7e8f");
    pad.WriteInfoPlist(test::DeviceFacts{std::string("Family iPad"), 1731628800,
                                         std::string("DMPHK2ABCD12")},
                       test::PlistFormat::Binary);
    pad.WriteCatalogue();
    return 0;
}
