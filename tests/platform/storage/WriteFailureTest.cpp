/*
 * Checks the wording shown to the player when a write fails. One test maps SQLite result codes to
 * sentences for a path where no file was created. The other sets up real folders and files, takes
 * write access away, and expects the text to name whichever of them blocks the write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>

#include "platform/storage/WriteFailure.h"
#include "support/TempDir.h"
#include "support/WithoutFileRights.h"

namespace {

namespace fs = std::filesystem;

TEST(WriteFailureTest, SqliteFailuresAreToldInThePlayersWords)
{
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    const std::string name = file.string();
    struct Case {
        int code;
        std::string reason;
    };
    const Case cases[] = {
        {SQLITE_FULL, "the disk is full"},
        {SQLITE_BUSY, name + " is in use by another program"},
        {SQLITE_LOCKED, name + " is in use by another program"},
        {SQLITE_CORRUPT, name + " is damaged"},
        {SQLITE_NOTADB, name + " is damaged"},
        {SQLITE_READONLY, name + " cannot be written"}, // nothing in the file system explains it
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::DescribeSqliteWriteFailure(c.code, file), c.reason) << c.code;
}

TEST(WriteFailureTest, ReadOnlyFoldersAndFilesAreNamed)
{
    testsupport::TempDir dir;
    const fs::path locked = dir.path() / "locked";
    const fs::path open = dir.path() / "open";
    fs::create_directories(locked);
    fs::create_directories(open);
    // The temporary stream closes at the end of this statement, so the content is written before
    // write access goes.
    std::ofstream(open / "datagame") << "{}";
    fs::permissions(open / "datagame", fs::perms::owner_read);
    // Execute stays so that paths inside can still be looked up; without write no file can be
    // created there, so the folder gets the blame.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    {
        testsupport::WithoutFileRights rights;
        EXPECT_EQ(eng::DescribeWriteFailure(locked / "datagame"), "the folder " + locked.string() + " is read-only");
        EXPECT_EQ(eng::DescribeWriteFailure(open / "datagame"), (open / "datagame").string() + " is read-only");
        // The same code gave "cannot be written" for the absent prefs.db; here the file's own
        // permissions supply the reason.
        EXPECT_EQ(eng::DescribeSqliteWriteFailure(SQLITE_READONLY, open / "datagame"),
                  (open / "datagame").string() + " is read-only");
        EXPECT_EQ(eng::DescribeWriteFailure(dir.path() / "gone" / "datagame"),
                  "the folder " + (dir.path() / "gone").string() + " does not exist");
    }
    fs::permissions(locked, fs::perms::owner_all);
}

} // namespace
