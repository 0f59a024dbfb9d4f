/*
** Preloaded into a scan by the benchmarks: appends every statement the scan
** gives SQLite, with the file of its connection, to the file that
** BENCH_SQL_LOG names, so that the sqlite3 shell can run exactly the same
** queries.  A record is the file name, a NUL, the statement text and a NUL.
*/
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Calls made inside SQLite (by sqlite3_exec, the schema's loading, virtual
** tables) are its own work, not the scan's statements: only the outermost is
** logged. */
static __thread int depth;

static void Log(sqlite3 *db, const char *sql, size_t length)
{
    const char *path = getenv("BENCH_SQL_LOG");
    const char *file = sqlite3_db_filename(db, "main");
    if (path == NULL || sql == NULL)
        return;
    FILE *log = fopen(path, "ab");
    if (log == NULL)
        return;
    fwrite(file != NULL ? file : "", 1, strlen(file != NULL ? file : "") + 1, log);
    fwrite(sql, 1, length, log);
    fputc('\0', log);
    fclose(log);
}

int sqlite3_exec(sqlite3 *db, const char *sql, int (*callback)(void *, int, char **, char **), void *context,
                 char **error)
{
    typedef int (*Exec)(sqlite3 *, const char *, int (*)(void *, int, char **, char **), void *, char **);
    const Exec next = (Exec)dlsym(RTLD_NEXT, "sqlite3_exec");
    if (depth == 0)
        Log(db, sql, sql != NULL ? strlen(sql) : 0);
    ++depth;
    const int rc = next(db, sql, callback, context, error);
    --depth;
    return rc;
}

int sqlite3_prepare_v2(sqlite3 *db, const char *sql, int length, sqlite3_stmt **statement, const char **tail)
{
    typedef int (*Prepare)(sqlite3 *, const char *, int, sqlite3_stmt **, const char **);
    const Prepare next = (Prepare)dlsym(RTLD_NEXT, "sqlite3_prepare_v2");
    const char *end = NULL;
    ++depth;
    const int rc = next(db, sql, length, statement, &end);
    --depth;
    if (tail != NULL)
        *tail = end;
    if (depth == 0 && sql != NULL && end != NULL)
        Log(db, sql, (size_t)(end - sql));
    return rc;
}

int sqlite3_step(sqlite3_stmt *statement)
{
    typedef int (*Step)(sqlite3_stmt *);
    const Step next = (Step)dlsym(RTLD_NEXT, "sqlite3_step");
    ++depth;
    const int rc = next(statement);
    --depth;
    return rc;
}
