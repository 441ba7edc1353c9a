/* tst_orvelalib <libOrvelaLib.so> <database> <design folder>: loads the
 * library as an outside caller would (dlopen, no Qt), attaches to a new
 * Orvela database with the Firebird client and checks what the export
 * writes, into which transaction, and what it leaves alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "reportlib/orvelalib.h"

/* CHECK raises this and lets the run go on, so one run reports every failed check; main turns a
   count above zero into exit code 1. */
static int failures;
static isc_db_handle gDb;    /* the caller's attachment */
static isc_tr_handle gTr;    /* and its one transaction */
static isc_db_handle gOther; /* a second workstation */

/* The do/while makes the macro one statement, so it can stand after an if without braces. The
   format text is required, since it is handed to fprintf as it stands, and its arguments are
   evaluated only when the condition is false. */
#define CHECK(cond, ...)                                                    \
    do {                                                                    \
        if (!(cond)) {                                                      \
            fprintf(stderr, "FAIL %s:%d: %s: ", __FILE__, __LINE__, #cond); \
            fprintf(stderr, __VA_ARGS__);                                   \
            fputc('\n', stderr);                                            \
            ++failures;                                                     \
        }                                                                   \
    } while (0)

/* Ends the program on a Firebird error, because the steps after a failed call would work with
   handles or values that were never set. A status vector holds an error when its first element is
   1 and its second is not 0. fb_interpret moves vector on by one message each time and returns 0
   after the last. */
static void require(const ISC_STATUS* status, const char* what)
{
    if (status[0] != 1 || status[1] == 0)
        return;
    char text[512];
    const ISC_STATUS* vector = status;
    fprintf(stderr, "FAIL %s:", what);
    while (fb_interpret(text, sizeof text, &vector))
        fprintf(stderr, " %s", text);
    fputc('\n', stderr);
    exit(1);
}

/* The parameter buffer is a version byte followed by tag, length and text for each entry. Here
   that makes 1 + (2 + 6) + (2 + 7) = 18 bytes, and the length bytes must change together with the
   texts. A path length of 0 tells Firebird that the path ends in a null character. */
static isc_db_handle attach(const char* path)
{
    ISC_STATUS_ARRAY status;
    char dpb[64];
    int n = 0;
    dpb[n++] = isc_dpb_version1;
    dpb[n++] = isc_dpb_user_name;
    dpb[n++] = 6;
    memcpy(dpb + n, "SYSDBA", 6);
    n += 6;
    dpb[n++] = isc_dpb_lc_ctype;
    dpb[n++] = 7;
    memcpy(dpb + n, "WIN1254", 7);
    n += 7;
    isc_db_handle db = 0;
    isc_attach_database(status, 0, path, &db, (short)n, dpb);
    require(status, "attach");
    return db;
}

/* Without a parameter buffer Firebird starts its default transaction: read-write with a snapshot,
   so it does not see what others commit after its start. */
static isc_tr_handle begin(isc_db_handle* db)
{
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    isc_start_transaction(status, &tr, 1, db, 0, NULL);
    require(status, "start transaction");
    return tr;
}

/* Dialect 3 makes names in double quotes case-sensitive identifiers, which "reports" and
   "ReportID" need. A failing statement ends the program and prints the SQL as its label. */
static void run(isc_db_handle* db, isc_tr_handle* tr, const char* sql)
{
    ISC_STATUS_ARRAY status;
    isc_dsql_execute_immediate(status, db, tr, 0, sql, 3, NULL);
    require(status, sql);
}

/* The first column of a one-row select, as a number. */
static ISC_INT64 number(isc_db_handle* db, isc_tr_handle* tr, const char* sql)
{
    ISC_STATUS_ARRAY status;
    isc_stmt_handle stmt = 0;
    XSQLDA* out = calloc(1, XSQLDA_LENGTH(1));
    ISC_INT64 value = 0;
    short null = 0;
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    isc_dsql_allocate_statement(status, db, &stmt);
    require(status, sql);
    isc_dsql_prepare(status, tr, &stmt, 0, sql, 3, out);
    require(status, sql);
    /* Overrides the type that prepare described, so Firebird converts the column to a 64-bit
       integer whatever its own type. The + 1 marks it nullable, which makes the null indicator
       count. */
    out->sqlvar[0].sqltype = SQL_INT64 + 1;
    out->sqlvar[0].sqlscale = 0;
    out->sqlvar[0].sqllen = sizeof value;
    out->sqlvar[0].sqldata = (char*)&value;
    out->sqlvar[0].sqlind = &null;
    /* With an output area execute2 fetches the single row without a cursor; a select that gives
       several rows is an error and ends the program. */
    isc_dsql_execute2(status, tr, &stmt, 3, NULL, out);
    require(status, sql);
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    free(out);
    /* NULL becomes -1, for example the hash of a list over no rows. */
    return null ? -1 : value;
}

/* The ID is put into the SQL text as it is, so it must not hold a single quote. */
static ISC_INT64 rowsOf(isc_db_handle* db, isc_tr_handle* tr, const char* id)
{
    char sql[128];
    snprintf(sql, sizeof sql, "select count(*) from \"reports\" where \"ReportID\" = '%s'", id);
    return number(db, tr, sql);
}

/* Every stored column of every report row, folded into one number. */
static ISC_INT64 fingerprint(isc_db_handle* db, isc_tr_handle* tr)
{
    /* Joining text with NULL gives NULL, and list skips NULLs, so without the coalesce calls a row
       with one NULL column would drop out of the number and its changes would go unnoticed. */
    return number(db, tr,
                  "select hash(list(r, ',')) from (select \"ReportID\" || ':' || coalesce(NAME, '-') || ':'"
                  " || coalesce(\"TYPE\", -1) || ':' || coalesce(hash(\"Report\"), 0) || ':'"
                  " || coalesce(hash(SQL1), 0) || ':' || coalesce(hash(SQL1_FA), 0) as r"
                  " from \"reports\" order by \"ReportID\")");
}

/* A heap buffer that belongs to whoever receives the struct; sameBytes frees it. NULL and 0 stand
   for no bytes. */
struct Bytes {
    unsigned char* data;
    size_t size;
};

/* Fetches the blob ID with a one-row select, then reads the blob segment by segment in the same
   transaction, so an uncommitted design would be seen too. A NULL design gives an empty result. */
static struct Bytes storedDesign(isc_db_handle* db, isc_tr_handle* tr, const char* id)
{
    ISC_STATUS_ARRAY status;
    struct Bytes result = {NULL, 0};
    char sql[128];
    snprintf(sql, sizeof sql, "select \"Report\" from \"reports\" where \"ReportID\" = '%s'", id);
    isc_stmt_handle stmt = 0;
    XSQLDA* out = calloc(1, XSQLDA_LENGTH(1));
    ISC_QUAD blobId;
    short null = 0;
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    isc_dsql_allocate_statement(status, db, &stmt);
    isc_dsql_prepare(status, tr, &stmt, 0, sql, 3, out);
    require(status, sql);
    /* The column type stays as prepare described it, a blob, so what arrives here is the blob's ID
       and not its content. */
    out->sqlvar[0].sqldata = (char*)&blobId;
    out->sqlvar[0].sqlind = &null;
    isc_dsql_execute2(status, tr, &stmt, 3, NULL, out);
    require(status, sql);
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    free(out);
    if (null)
        return result;
    isc_blob_handle blob = 0;
    isc_open_blob2(status, db, tr, &blob, &blobId, 0, NULL);
    require(status, "open blob");
    char segment[4096];
    unsigned short length = 0;
    for (;;) {
        const ISC_STATUS rc = isc_get_segment(status, &blob, &length, sizeof segment, segment);
        /* isc_segment is not a failure: the buffer was too small and the rest of the segment comes
           with the next call. A segment of 10000 bytes arrives as 4096, 4096 and 1808. The end of
           the blob is also reported as a nonzero code and leaves the loop here. */
        if (rc && rc != isc_segment)
            break;
        result.data = realloc(result.data, result.size + length);
        memcpy(result.data + result.size, segment, length);
        result.size += length;
    }
    isc_close_blob(status, &blob);
    return result;
}

/* Reads the expected design in binary mode, so that no byte is translated. A file that cannot be
   opened ends the program; a short read gives size 0, which sameBytes counts as a difference. */
static struct Bytes fileBytes(const char* folder, const char* id)
{
    struct Bytes result = {NULL, 0};
    char path[1024];
    snprintf(path, sizeof path, "%s/%s.xml", folder, id);
    FILE* f = fopen(path, "rb");
    if (!f) {
        fprintf(stderr, "FAIL: cannot read %s\n", path);
        exit(1);
    }
    fseek(f, 0, SEEK_END);
    result.size = (size_t)ftell(f);
    fseek(f, 0, SEEK_SET);
    result.data = malloc(result.size);
    if (fread(result.data, 1, result.size, f) != result.size)
        result.size = 0;
    fclose(f);
    return result;
}

/* Takes over both buffers and frees them, so callers can pass fresh results directly and must not
   use them afterwards. Two empty results do not count as the same; otherwise a missing design
   could pass as a match. */
static int sameBytes(struct Bytes a, struct Bytes b)
{
    const int same = a.size == b.size && a.size > 0 && memcmp(a.data, b.data, a.size) == 0;
    free(a.data);
    free(b.data);
    return same;
}

static int qtLoaded;

/* Called by dl_iterate_phdr for each object loaded in the process; returning 0 keeps the walk
   going. */
static int findQt(struct dl_phdr_info* info, size_t size, void* data)
{
    (void)size;
    (void)data;
    if (info->dlpi_name && strstr(info->dlpi_name, "libQt"))
        qtLoaded = 1;
    return 0;
}

/* A committed change of another transaction is seen by a new one. */
static ISC_INT64 seenByOther(const char* sql)
{
    ISC_STATUS_ARRAY status;
    /* A new transaction for each question: with a snapshot, one kept open would go on showing the
       state from before the commit being tested. */
    isc_tr_handle tr = begin(&gOther);
    const ISC_INT64 value = number(&gOther, &tr, sql);
    isc_commit_transaction(status, &tr);
    require(status, "commit other");
    return value;
}

/* Each ID needs a file <ID>.xml in the design folder. */
static const char* const kIds[] = {"RN0001", "RZ0001", "RF0001", "RK0001", "RZ0002", "RF0002",
                                   "RK0002", "RZ0003", "RZ0004", "RN0002", "RK0003", "RK0004"};
/* Counts the row that main inserts without committing; asked through seenByOther it tells whether
   the library has committed the caller's work. */
static const char kMarker[] = "select count(*) from \"ayar\" where \"AyarStr\" = 'ORVELALIB_TEST'";

/* The stages build on each other's rows and transactions, so their order matters. Each run needs a
   new database: the first stage expects no RN0001 row, and the last leaves an exception and a
   trigger behind. Wrong usage returns 2, failed checks return 1. */
int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: tst_orvelalib <libOrvelaLib.so> <database> <design folder>\n");
        return 2;
    }
    /* RTLD_NOW resolves all function symbols here, so a missing one shows as a load error and not
       at the first call. */
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "FAIL: dlopen: %s\n", dlerror());
        return 1;
    }
    RaporFabrikaAyarlariFunc write = (RaporFabrikaAyarlariFunc)dlsym(lib, ORVELALIB_EXPORT_NAME);
    CHECK(write != NULL, "no export %s", ORVELALIB_EXPORT_NAME);
    if (!write)
        return 1;
    CHECK(dlsym(lib, "orvela_designs") == NULL, "only the one function is exported");
    /* Has to come after dlopen, since it looks at the objects loaded at that moment, including
       those the library pulled in. */
    dl_iterate_phdr(findQt, NULL);
    CHECK(!qtLoaded, "loading the library brought in Qt");

    const char* folder = argv[3];
    gDb = attach(argv[2]);
    gOther = attach(argv[2]);
    gTr = begin(&gDb);

    /* Arguments that cannot be used touch nothing. */
    isc_tr_handle noTr = 0;
    isc_db_handle noDb = 0;
    CHECK(write(NULL, &gDb, &gTr) == ORVELALIB_BAD_ARGUMENT, "null ID");
    CHECK(write("RN0001", NULL, &gTr) == ORVELALIB_BAD_ARGUMENT, "null connection");
    CHECK(write("RN0001", &noDb, &gTr) == ORVELALIB_BAD_ARGUMENT, "closed connection");
    CHECK(write("RN0001", &gDb, &noTr) == ORVELALIB_BAD_ARGUMENT, "no transaction");

    /* A new database has no RN0001 row: the call creates it with the design,
     * committed, so another workstation sees both. */
    CHECK(rowsOf(&gDb, &gTr, "RN0001") == 0, "new database without RN0001");
    /* Taken before the first write; after two calls the count may have grown by one only. */
    const ISC_INT64 before = number(&gDb, &gTr, "select count(*) from \"reports\"");
    CHECK(write("RN0001", &gDb, &gTr) == ORVELALIB_OK, "RN0001");
    CHECK(rowsOf(&gDb, &gTr, "RN0001") == 1, "one RN0001 row");
    CHECK(sameBytes(storedDesign(&gDb, &gTr, "RN0001"), fileBytes(folder, "RN0001")), "RN0001 design");
    CHECK(seenByOther("select count(*) from \"reports\" where \"ReportID\" = 'RN0001' and \"Report\" is not null") == 1,
          "RN0001 committed");

    /* Twice: still one row, the same design. */
    CHECK(write("RN0001", &gDb, &gTr) == ORVELALIB_OK, "RN0001 again");
    CHECK(rowsOf(&gDb, &gTr, "RN0001") == 1, "still one RN0001 row");
    CHECK(sameBytes(storedDesign(&gDb, &gTr, "RN0001"), fileBytes(folder, "RN0001")), "RN0001 design again");
    CHECK(number(&gDb, &gTr, "select count(*) from \"reports\"") == before + 1, "no other row added");

    /* An unknown ID changes nothing, and commits nothing of the caller's
     * transaction: its pending change stays its own. */
    run(&gDb, &gTr, "insert into \"ayar\" (\"AyarStr\", \"Ayar\") values ('ORVELALIB_TEST', 'bekliyor')");
    const ISC_INT64 unchanged = fingerprint(&gDb, &gTr);
    /* In turn: an ID without a design, wrong case, one character too many, empty, and a trailing
       blank. The library has to compare IDs exactly, even where the database would find a row. */
    const char* const unknown[] = {"RX9999", "rn0001", "RN00011", "", "RN0001 "};
    for (size_t i = 0; i < sizeof unknown / sizeof *unknown; ++i) {
        CHECK(write(unknown[i], &gDb, &gTr) == ORVELALIB_UNKNOWN_REPORT, "unknown ID '%s'", unknown[i]);
        /* Firebird compares text without trailing blanks: "RN0001 " finds RN0001's row. */
        CHECK(rowsOf(&gDb, &gTr, unknown[i]) == (strcmp(unknown[i], "RN0001 ") == 0), "rows of '%s'", unknown[i]);
    }
    CHECK(fingerprint(&gDb, &gTr) == unchanged, "reports unchanged by unknown IDs");
    CHECK(seenByOther(kMarker) == 0, "the caller's pending change was not committed");

    /* Every built-in design is written byte for byte; the other columns of
     * an existing row stay, and the caller's pending change is committed
     * with the design (commit retaining). */
    const ISC_INT64 others = number(&gDb, &gTr,
                                    "select hash(list(r, ',')) from (select \"ReportID\" || coalesce(NAME, '-')"
                                    " || coalesce(hash(SQL1), 0) as r from \"reports\" order by \"ReportID\")");
    for (size_t i = 0; i < sizeof kIds / sizeof *kIds; ++i) {
        CHECK(write(kIds[i], &gDb, &gTr) == ORVELALIB_OK, "%s", kIds[i]);
        CHECK(rowsOf(&gDb, &gTr, kIds[i]) == 1, "one %s row", kIds[i]);
        CHECK(sameBytes(storedDesign(&gDb, &gTr, kIds[i]), fileBytes(folder, kIds[i])), "%s design", kIds[i]);
    }
    CHECK(number(&gDb, &gTr,
                 "select hash(list(r, ',')) from (select \"ReportID\" || coalesce(NAME, '-')"
                 " || coalesce(hash(SQL1), 0) as r from \"reports\" order by \"ReportID\")")
              == others,
          "names and statements of the rows unchanged");
    CHECK(seenByOther(kMarker) == 1, "the caller's change committed with the design");

    /* The caller's transaction is still its own and usable. */
    run(&gDb, &gTr, "update \"ayar\" set \"Ayar\" = 'bitti' where \"AyarStr\" = 'ORVELALIB_TEST'");
    ISC_STATUS_ARRAY status;
    /* This commit ends the transaction and clears gTr, unlike the retaining commit, so the next
       stage begins a new one. */
    isc_commit_transaction(status, &gTr);
    require(status, "commit the caller's transaction");
    CHECK(seenByOther("select count(*) from \"ayar\" where \"AyarStr\" = 'ORVELALIB_TEST' and \"Ayar\" = 'bitti'") == 1,
          "the caller's own commit");

    /* A design the database refuses: the call says so, the row it inserted
     * stays committed without a design, and the transaction goes on. */
    isc_tr_handle setup = begin(&gOther);
    run(&gOther, &setup, "create exception E_ORVELALIB_TEST 'design refused'");
    /* The trigger fires on update only. With the RK0004 row deleted below, the library's insert
       passes and storing the design is what fails. */
    run(&gOther, &setup,
        "create trigger T_ORVELALIB_TEST for \"reports\" before update as begin"
        " if (new.\"ReportID\" = 'RK0004') then exception E_ORVELALIB_TEST; end");
    run(&gOther, &setup, "delete from \"reports\" where \"ReportID\" = 'RK0004'");
    isc_commit_transaction(status, &setup);
    require(status, "commit setup");
    gTr = begin(&gDb);
    CHECK(write("RK0004", &gDb, &gTr) == ORVELALIB_DATABASE_ERROR, "refused design");
    CHECK(seenByOther("select count(*) from \"reports\" where \"ReportID\" = 'RK0004' and \"Report\" is null") == 1,
          "the inserted row stays committed");
    CHECK(rowsOf(&gDb, &gTr, "RK0004") == 1, "the transaction goes on");
    /* Undoes nothing of the committed row; it ends the transaction, because Firebird refuses to
       detach while one is open. */
    isc_rollback_transaction(status, &gTr);
    require(status, "rollback");

    isc_detach_database(status, &gOther);
    isc_detach_database(status, &gDb);
    /* Comes after the last call through write, which points into the library's code. */
    dlclose(lib);
    if (failures) {
        fprintf(stderr, "%d check(s) failed\n", failures);
        return 1;
    }
    printf("tst_orvelalib: all checks passed\n");
    return 0;
}
