/*
** Writes the sample backups under the backup root given as the only argument.
*/
#include <cstdio>
#include <string>

#include "support/sample_backup.h"

int main(int argc, char **argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fputs("usage: make_sample_backup BACKUP_ROOT\n", stderr);
        return 2;
    }
    std::string root = argv[1];
    if (root.back() != '/')
        root += '/';
    test::WriteSampleBackups(root);
    return 0;
}
