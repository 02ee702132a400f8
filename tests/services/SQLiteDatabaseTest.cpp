/*
 * Checks how a packaged SQLite database reaches the data folder and is opened there. Each test
 * builds its own package under the temporary root, lets SQLiteDatabase connect, then judges the
 * outcome by the copied file, the stored version preference, the captured log and a query on the
 * open connection. The edition number in the meta table marks which package a copy came from, so a
 * stale copy and a fresh one can be told apart. The last test leaves the made-up packages and
 * connects to the database the build produced.
 */
#include <gtest/gtest.h>

#include <string>

#include <sqlite3.h>

#include "ServicesFixture.h"
#include "platform/log/LogCapture.h"
#include "platform/resources/DataPaths.h"
#include "services/DataHelper.h"
#include "services/SQLiteDatabase.h"

namespace {

using eng::Log;

// Reads one integer with a query on an open connection; -1 when the query fails.
int QueryInt(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    int value = -1;
    // The step runs only when the prepare succeeded, since && stops at the first failure. A query
    // that yields no row also leaves value at -1.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int(statement, 0);
    // After a failed prepare the statement is still null, and sqlite3_finalize does nothing with
    // null, so one call covers both outcomes.
    sqlite3_finalize(statement);
    return value;
}

class SQLiteDatabaseTest : public ServicesTest {
protected:
    std::filesystem::path Assets() const { return Root() / "assets"; }
    std::filesystem::path Packaged() const { return Assets() / "Data" / "database.db"; }
    std::filesystem::path Copy() const { return Data() / "database.db"; }

    // A packaged database whose meta table says which edition it is.
    void Package(int edition) const
    {
        std::filesystem::create_directories(Packaged().parent_path());
        // The old file has to go first: CREATE TABLE would fail on a package that already holds a
        // meta table, and several tests call Package more than once.
        std::filesystem::remove(Packaged());
        sqlite3* db = nullptr;
        // ASSERT_ macros need a function returning void, and on failure they leave only this
        // helper, not the calling test.
        ASSERT_EQ(sqlite3_open(Packaged().c_str(), &db), SQLITE_OK);
        std::string sql = "CREATE TABLE meta(version INTEGER); INSERT INTO meta VALUES(" + std::to_string(edition) + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Reads through the database's own connection rather than the file, so it tells which
    // package's content is really in use.
    static int Edition(SQLiteDatabase& database) { return QueryInt(database.Connection(), "SELECT version FROM meta"); }
};

TEST_F(SQLiteDatabaseTest, FirstConnectCopiesThePackagedDatabaseAndOpensItReadOnly)
{
    Package(1);
    SQLiteDatabase database(Assets());
    eng::LogCapture capture;
    ASSERT_TRUE(database.Connect("database.db"));

    EXPECT_TRUE(capture.Contains(Log::Level::Info, "Database not in Persistent path"));
    EXPECT_TRUE(capture.Contains(Log::Level::Info, "Database written"));
    EXPECT_TRUE(database.isInit);
    EXPECT_EQ(database.dbPath, Copy().string());
    EXPECT_EQ(ReadFile(Copy()), ReadFile(Packaged()));
    // The preference holds the version the game asks for, not the edition in the meta table. Both
    // happen to be 1 here; the next test sets them apart.
    EXPECT_EQ(DataHelper::GetInt(SQLiteDatabase::DATABASE_VERSION_PREF, -1), 1);
    EXPECT_EQ(Edition(database), 1);
    // The write must be refused with this exact code, which a connection opened for writing would
    // not return for a valid CREATE TABLE.
    EXPECT_EQ(sqlite3_exec(database.Connection(), "CREATE TABLE x(a)", nullptr, nullptr, nullptr), SQLITE_READONLY);
}

TEST_F(SQLiteDatabaseTest, CopyIsRenewedOnlyWhenMissingOrOfAnotherVersion)
{
    Package(1);
    {
        SQLiteDatabase database(Assets());
        ASSERT_TRUE(database.Connect("database.db"));
    }
    Package(2); // a new package, but the game still says version 1

    {
        SQLiteDatabase sameVersion(Assets());
        eng::LogCapture capture;
        ASSERT_TRUE(sameVersion.Connect("database.db"));
        // The copy exists and the stored version 1 equals the wanted version 1, so the package
        // with edition 2 is not looked at and edition 1 is still read.
        EXPECT_FALSE(capture.Contains(Log::Level::Info, "Database not in Persistent path"));
        EXPECT_EQ(Edition(sameVersion), 1);
    }
    {
        SQLiteDatabase raised(Assets());
        // Wanted version 2 now differs from the stored 1, which brings the copy: edition 2 is read
        // and 2 is stored.
        raised.databaseVersion = 2;
        ASSERT_TRUE(raised.Connect("database.db"));
        EXPECT_EQ(Edition(raised), 2);
        EXPECT_EQ(DataHelper::GetInt(SQLiteDatabase::DATABASE_VERSION_PREF, -1), 2);
    }
    Package(3);
    // Stored and wanted version are both 2 from here on, so only the missing file can cause a new
    // copy. Edition 3 then shows that it came from the latest package, and that the edition itself
    // is not held against databaseVersion.
    std::filesystem::remove(Copy());
    {
        SQLiteDatabase missingCopy(Assets());
        missingCopy.databaseVersion = 2;
        ASSERT_TRUE(missingCopy.Connect("database.db"));
        EXPECT_EQ(Edition(missingCopy), 3);
    }
}

TEST_F(SQLiteDatabaseTest, UnreadablePackageNeverReplacesAWorkingCopy)
{
    struct Case {
        const char* name;
        // Gets the path of the package and damages it in the way the case is named after.
        std::function<void(const std::filesystem::path&)> spoil;
    };
    const Case cases[] = {
        {"missing", [](const std::filesystem::path& p) { std::filesystem::remove(p); }},
        {"empty", [](const std::filesystem::path& p) { WriteFile(p, ""); }},
        {"not a database", [](const std::filesystem::path& p) { WriteFile(p, "<html>404</html>"); }},
    };
    for (const Case& c : cases) {
        Package(1);
        // Without a copy and with -1 stored, each case begins like a first run, whatever the case
        // before it left behind.
        std::filesystem::remove(Copy());
        DataHelper::SetInt(SQLiteDatabase::DATABASE_VERSION_PREF, -1);
        // The temporary database is destroyed at the end of this statement, before the copy is
        // read and the package spoiled.
        ASSERT_TRUE(SQLiteDatabase(Assets()).Connect("database.db")) << c.name;
        const std::string working = ReadFile(Copy());
        c.spoil(Packaged());

        SQLiteDatabase raised(Assets());
        // 2 against the stored 1 forces an attempt to copy from the spoiled package. Connect must
        // still succeed, on the old copy.
        raised.databaseVersion = 2;
        eng::LogCapture capture;
        EXPECT_TRUE(raised.Connect("database.db")) << c.name;
        EXPECT_GE(capture.Count(Log::Level::Error), 1u) << c.name;
        EXPECT_FALSE(capture.Contains(Log::Level::Info, "Database written")) << c.name;
        EXPECT_EQ(ReadFile(Copy()), working) << c.name;
        EXPECT_EQ(Edition(raised), 1) << c.name;
        // The stored version stays, so the next run tries the copy again.
        EXPECT_EQ(DataHelper::GetInt(SQLiteDatabase::DATABASE_VERSION_PREF, -1), 1) << c.name;
    }
}

TEST_F(SQLiteDatabaseTest, UnreadablePackageWithoutACopyFailsWithoutWritingAnything)
{
    // Package() is not called, so there is neither a package nor a copy to fall back on.
    SQLiteDatabase database(Assets());
    eng::LogCapture capture;
    EXPECT_FALSE(database.Connect("database.db"));
    EXPECT_FALSE(database.isInit);
    EXPECT_EQ(database.Connection(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Copy()));
    EXPECT_FALSE(eng::Prefs::Shared().HasKey(SQLiteDatabase::DATABASE_VERSION_PREF));
    EXPECT_GE(capture.Count(Log::Level::Error), 1u);
}

TEST_F(SQLiteDatabaseTest, DamagedCopyIsTakenAgainFromThePackage)
{
    Package(1);
    ASSERT_TRUE(SQLiteDatabase(Assets()).Connect("database.db"));
    // The file exists and the stored version matches, so neither of those checks asks for a new
    // copy. Only the content, which lacks the header of an SQLite file, can give the damage away.
    WriteFile(Copy(), "scribbled over");

    SQLiteDatabase database(Assets());
    ASSERT_TRUE(database.Connect("database.db"));
    EXPECT_EQ(Edition(database), 1);
}

TEST_F(SQLiteDatabaseTest, CheckConnectionAndReconnectOpenTheLastDatabaseAgain)
{
    Package(1);
    SQLiteDatabase database(Assets());
    EXPECT_FALSE(database.Reconnect()); // nothing opened yet

    // No connection yet: the configured name is used.
    ASSERT_TRUE(database.CheckConnection());
    EXPECT_EQ(database.LastConnectedName(), "database.db");
    sqlite3* first = database.OpenConnection();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(database.CheckConnection());
    // The same handle comes back while the connection is open, so asking twice does not open a
    // second one.
    EXPECT_EQ(database.OpenConnection(), first);

    ASSERT_TRUE(database.Reconnect());
    // A handle opened anew may land on the address of the old one, so comparing it with first
    // would prove nothing.
    EXPECT_NE(database.OpenConnection(), nullptr);
    EXPECT_EQ(Edition(database), 1);
}

TEST_F(SQLiteDatabaseTest, NamesThatAreNotPlainFileNamesAreRefused)
{
    Package(1);
    SQLiteDatabase database(Assets());
    for (const char* name : {"", "..", "../database.db", "sub/database.db"}) {
        eng::LogCapture capture;
        EXPECT_FALSE(database.Connect(name)) << name;
        EXPECT_EQ(capture.Count(Log::Level::Error), 1u) << name;
    }
    // From the data folder, "../database.db" leads to the root, so a copy that escaped would turn
    // up here.
    EXPECT_FALSE(std::filesystem::exists(Root() / "database.db"));
}

TEST_F(SQLiteDatabaseTest, ShippedDatabaseIsBuiltWithTipsAndTheGamesVersion)
{
    // The test programs run in the build tree, so the lookup finds the database the build made.
    auto shipped = eng::DataPaths::FindPackagedDatabase();
    // Stops the test on an empty result, since the path is dereferenced just below.
    ASSERT_TRUE(shipped);
    SQLiteDatabase database(SQLiteDatabase::PackagedAssetsFolder());
    EXPECT_EQ(database.PackagedPath("database.db"), *shipped);
    ASSERT_TRUE(database.Connect(database.databaseName));
    // Unlike the made-up packages, the shipped one must carry the very version the game asks for.
    EXPECT_EQ(Edition(database), database.databaseVersion);
    // QueryInt gives -1 when the query fails, so a missing tips table fails this check just as an
    // empty one does.
    EXPECT_GT(QueryInt(database.Connection(), "SELECT count(*) FROM tips WHERE length(text) > 0"), 0);
}

} // namespace
