/*
 * Checks the Prefs key-value store, which keeps its values in a SQLite file. Most tests write
 * through one Prefs, close it by leaving a scope, and read back through a second one or through
 * plain sqlite3, so that memory cannot pass for disk. Others kill a child process, damage the
 * file, take away write permission or hold a lock on it, and check what survives. When a write
 * misses the disk, the value stays in memory, the failure handler is told why, and the next
 * successful write carries it along.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/log/LogCapture.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"
#include "support/WithoutFileRights.h"

using eng::Log;
using eng::LogCapture;
using eng::Prefs;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return m_Dir.path() / Prefs::FILE_NAME; }

    // What a plain sqlite3 client sees in the file: kind and value as text, or "missing".
    std::string RawRow(const std::string& key) const
    {
        // Opened read-only on a connection of its own, so it sees only committed data and cannot
        // create or change the file.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* select = nullptr;
        // quote() renders the value as an SQL literal: text comes back in single quotes and
        // numbers bare, as in "string 'now text'" and "int -7".
        sqlite3_prepare_v2(db, "SELECT kind, quote(value) FROM prefs WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::string row = "missing";
        if (sqlite3_step(select) == SQLITE_ROW)
            row = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))) + " "
                + reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        // The column texts belong to the statement, so they are copied into `row` before it is
        // finalized. The statement goes before the connection, since sqlite3_close refuses to
        // close while one is left.
        sqlite3_finalize(select);
        sqlite3_close(db);
        return row;
    }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        // Binary mode, because the result is compared byte for byte with a database file.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    std::vector<std::filesystem::path> BrokenCopies() const
    {
        std::vector<std::filesystem::path> found;
        // rfind with position 0 matches only at the start of the name, so this is a prefix test.
        for (const auto& entry : std::filesystem::directory_iterator(m_Dir.path()))
            if (entry.path().filename().string().rfind("prefs.db.broken-", 0) == 0)
                found.push_back(entry.path());
        return found;
    }

    // Runs `body` in a child process that is then killed with SIGKILL: no destructors, no
    // flushing, exactly what a crash or a task killer does.
    static void RunAndKill(const std::function<void()>& body)
    {
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            body();
            kill(getpid(), SIGKILL);
            _exit(0);
        }
        int status = 0;
        // Only death by SIGKILL counts. A body that kills itself partway passes as well, which the
        // cut-short batch relies on.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child was not killed";
    }

    testsupport::TempDir m_Dir;
};

TEST_F(PrefsTest, ValuesOfEveryKindSurviveReopeningAndAreVisibleToSqlite)
{
    // Pasted into SQL text, this key would end its literal and drop the table; it has to work as
    // an ordinary key.
    const std::string awkwardKey = "it's \"x\"; DROP TABLE prefs; --";
    // The explicit length keeps all three bytes, where a plain literal would stop at the zero byte
    // and give "a".
    const std::string withNul("a\0b", 3);
    {
        Prefs prefs(File());
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_TRUE(prefs.SetInt("coin", 100));
        EXPECT_TRUE(prefs.SetInt("coin", -7)); // replaced, not duplicated
        EXPECT_TRUE(prefs.SetFloat("volume", 0.25f));
        EXPECT_TRUE(prefs.SetString("Cosmetic_Used_Pencil", "Pencil Blue ✏"));
        EXPECT_TRUE(prefs.SetString("empty", ""));
        EXPECT_TRUE(prefs.SetString(awkwardKey, withNul));
        EXPECT_TRUE(prefs.SetInt("level_Catch Them All_7", 3));
    }
    Prefs reopened(File());
    EXPECT_EQ(reopened.GetInt("coin", 0), -7);
    EXPECT_EQ(reopened.GetFloat("volume", 1.0f), 0.25f);
    EXPECT_EQ(reopened.GetString("Cosmetic_Used_Pencil", ""), "Pencil Blue ✏");
    // A stored empty string is a value of its own, so the key exists and the default is not used.
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty", "default"), "");
    EXPECT_EQ(reopened.GetString(awkwardKey, ""), withNul);
    EXPECT_EQ(reopened.GetInt("level_Catch Them All_7", 0), 3);

    EXPECT_EQ(RawRow("coin"), "int -7");
    // 0.25 has an exact binary form, so neither the float comparison nor its text needs a
    // tolerance.
    EXPECT_EQ(RawRow("volume"), "float 0.25");
    EXPECT_EQ(RawRow("Cosmetic_Used_Pencil"), "string 'Pencil Blue ✏'");
}

TEST_F(PrefsTest, MissingKeysGiveTheDefault)
{
    Prefs prefs(File());
    EXPECT_FALSE(prefs.HasKey("hint"));
    EXPECT_EQ(prefs.GetInt("hint", 5), 5);
    EXPECT_EQ(prefs.GetFloat("hint", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("hint", "none"), "none");
    EXPECT_TRUE(prefs.GetBool("hint", true));
    EXPECT_EQ(prefs.GetInt64("hint", -3), -3);
}

TEST_F(PrefsTest, ReadingAKeyAsAnotherKindGivesTheDefault)
{
    // Kinds are never converted on reading: the string "12" does not read as the int 12, nor the
    // int 4 as a float.
    Prefs prefs(File());
    prefs.SetInt("an int", 4);
    prefs.SetFloat("a float", 2.5f);
    prefs.SetString("a string", "12");

    EXPECT_EQ(prefs.GetFloat("an int", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("an int", "def"), "def");
    EXPECT_EQ(prefs.GetInt("a float", -1), -1);
    EXPECT_FALSE(prefs.GetBool("a float", false));
    EXPECT_EQ(prefs.GetString("a float", "def"), "def");
    EXPECT_EQ(prefs.GetInt("a string", -1), -1);
    EXPECT_EQ(prefs.GetFloat("a string", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetInt64("a string", -1), -1);

    // Writing another kind under the same key replaces the kind too.
    prefs.SetString("an int", "now text");
    EXPECT_EQ(prefs.GetInt("an int", -1), -1);
    EXPECT_EQ(RawRow("an int"), "string 'now text'");
}

TEST_F(PrefsTest, BoolIsStoredAsIntOneOrZeroAndAnyNonZeroIntReadsTrue)
{
    Prefs prefs(File());
    prefs.SetBool("rated", true);
    prefs.SetBool("muted", false);
    EXPECT_EQ(RawRow("rated"), "int 1");
    EXPECT_EQ(RawRow("muted"), "int 0");

    const std::pair<int, bool> stored[] = {{1, true}, {0, false}, {2, true}, {-1, true}};
    for (auto [value, expected] : stored) {
        prefs.SetInt("flag", value);
        // The default is the opposite of the expected answer, so a read that fell back to it would
        // fail.
        EXPECT_EQ(prefs.GetBool("flag", !expected), expected) << value;
    }
}

TEST_F(PrefsTest, Int64RoundTripsThroughTwoIntHalves)
{
    // A value v is kept as v >> 32 in key_highBits and its lower 32 bits in key_lowBits, both as
    // signed ints. TWO_32 + 5 gives high 1 and low 5; -TWO_32 - 7 gives high -2 and low -7, since
    // -2 * 2^32 + (2^32 - 7) is the value again.
    constexpr std::int64_t TWO_32 = std::int64_t(1) << 32;
    const std::int64_t values[] = {
        0, 1, -1, 0xffffffffLL, TWO_32, TWO_32 + 5, -TWO_32 - 7,
        63871286400LL, // a time in seconds since year 1
        std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    {
        Prefs prefs(File());
        for (std::size_t i = 0; i < std::size(values); ++i)
            EXPECT_TRUE(prefs.SetInt64("v" + std::to_string(i), values[i]));
    }
    Prefs reopened(File());
    for (std::size_t i = 0; i < std::size(values); ++i) {
        std::string key = "v" + std::to_string(i);
        std::int64_t v = values[i];
        // 42 is not among the values, so a missing key cannot pass as a correct read.
        EXPECT_EQ(reopened.GetInt64(key, 42), v) << v;
        // The halves other readers of the file rely on.
        EXPECT_EQ(reopened.GetInt(key + "_lowBits", 42), static_cast<std::int32_t>(static_cast<std::uint32_t>(v))) << v;
        EXPECT_EQ(reopened.GetInt(key + "_highBits", 42), static_cast<std::int32_t>(v >> 32)) << v;
    }
}

TEST_F(PrefsTest, Int64ReadsHalvesWrittenByOthersWithAMissingHalfAsZero)
{
    struct Case {
        const char* name;
        std::optional<int> low, high;
        std::int64_t expected;
    };
    // The low half counts as unsigned: -1 with high 0 reads as 4294967295, not -1. One missing
    // half counts as zero, so high 3 alone gives 3 * 2^32; only when both are missing does the
    // default of 99 apply.
    const Case cases[] = {
        {"low word is unsigned", -1, 0, 0xffffffffLL},
        {"missing high half", -2, std::nullopt, 0xfffffffeLL},
        {"missing low half", std::nullopt, 3, std::int64_t(3) << 32},
        {"negative high half", 0, -1, -(std::int64_t(1) << 32)},
        {"both missing", std::nullopt, std::nullopt, 99},
    };
    Prefs prefs(File());
    for (const Case& c : cases) {
        // Clears the halves of the previous row, which would otherwise fill in for the ones this
        // row leaves out.
        prefs.DeleteAll();
        if (c.low)
            prefs.SetInt("start_lowBits", *c.low);
        if (c.high)
            prefs.SetInt("start_highBits", *c.high);
        EXPECT_EQ(prefs.GetInt64("start", 99), c.expected) << c.name;
    }
}

TEST_F(PrefsTest, DeletionsArePersistent)
{
    {
        Prefs prefs(File());
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        EXPECT_TRUE(prefs.DeleteKey("a"));
        EXPECT_FALSE(prefs.HasKey("a"));
        // Deleting a key that does not exist is a success, not a failure.
        EXPECT_TRUE(prefs.DeleteKey("never there"));
    }
    {
        Prefs prefs(File());
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("b", 0), 2);
        EXPECT_TRUE(prefs.DeleteAll());
        EXPECT_FALSE(prefs.HasKey("b"));
    }
    Prefs prefs(File());
    EXPECT_FALSE(prefs.HasKey("b"));
}

TEST_F(PrefsTest, WritesSurviveAProcessKilledRightAfterThem)
{
    struct Case {
        const char* name;
        std::function<void(Prefs&)> write;
        std::vector<std::pair<std::string, int>> expected; // key -> value, -1 for missing
    };
    const Case cases[] = {
        {"single write", [](Prefs& p) { p.SetInt("coin", 250); }, {{"coin", 250}}},
        {"finished batch",
         [](Prefs& p) {
             // The batch ends with the lambda and so commits before RunAndKill kills the child.
             Prefs::Batch batch(p);
             p.SetInt("coin", 1);
             p.SetInt("hint", 2);
             p.SetInt("star", 3);
         },
         {{"coin", 1}, {"hint", 2}, {"star", 3}}},
        {"batch cut short keeps none of it",
         [](Prefs& p) {
             // Written before the batch opens, so it is committed on its own and survives, while
             // coin and hint are lost with the open transaction.
             p.SetInt("star", 9);
             Prefs::Batch batch(p);
             p.SetInt("coin", 1);
             p.SetInt("hint", 2);
             kill(getpid(), SIGKILL); // dies inside the batch
         },
         {{"star", 9}, {"coin", -1}, {"hint", -1}}},
    };
    for (const Case& c : cases) {
        // The previous pass has closed its store by now. That matters because a SQLite connection
        // must not be carried across a fork.
        std::filesystem::remove(File());
        RunAndKill([&] {
            Prefs prefs(File());
            c.write(prefs);
        });
        Prefs reopened(File());
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(reopened.GetInt(key, -1), value) << c.name << ": " << key;
    }
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndAFreshStoreStarted)
{
    // A real prefs file with enough rows to span several pages, then damaged in the middle.
    auto damagedDatabase = [this] {
        {
            // The scope closes the store, so the file is complete before its bytes are read.
            Prefs prefs(File());
            Prefs::Batch batch(prefs);
            for (int i = 0; i < 400; ++i)
                prefs.SetString("key" + std::to_string(i), std::string(40, 'v'));
        }
        std::string bytes = ReadFile(File());
        // The overwritten range runs from byte 4096 to 12287 and must lie inside the file. The
        // start with the SQLite header stays intact, so the file is still recognised as a database
        // and the damage sits in its contents.
        EXPECT_GT(bytes.size(), 4u * 4096);
        std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\x5a');
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
        return bytes;
    };
    // A sound SQLite file whose prefs table lacks the key, kind and value columns the store works
    // with.
    auto otherSchema = [this] {
        sqlite3* db = nullptr;
        sqlite3_open(File().c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE prefs (name TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return ReadFile(File());
    };
    struct Case {
        const char* name;
        std::function<std::string()> make; // writes File() and returns its bytes
    };
    const Case cases[] = {
        {"text file", [this] { std::ofstream(File()) << "coin=100\nhint=5\n"; return ReadFile(File()); }},
        {"damaged database", damagedDatabase},
        {"database of another layout", otherSchema},
    };
    for (const Case& c : cases) {
        // Copies from the previous case go first, so the single copy counted below belongs to this
        // one.
        for (const auto& old : BrokenCopies())
            std::filesystem::remove(old);
        std::filesystem::remove(File());
        std::string original = c.make();

        LogCapture capture;
        {
            Prefs prefs(File());
            EXPECT_TRUE(prefs.IsPersistent()) << c.name;
            // key1 was a row of the damaged database; nothing is carried over into the fresh
            // store.
            EXPECT_FALSE(prefs.HasKey("key1")) << c.name;
            EXPECT_TRUE(prefs.SetInt("coin", 5)) << c.name;
        }
        EXPECT_TRUE(capture.Contains(Log::Level::Error, "moved it to")) << c.name;
        auto broken = BrokenCopies();
        ASSERT_EQ(broken.size(), 1u) << c.name;
        // The file set aside keeps every byte, so its contents can still be looked at or recovered
        // by hand.
        EXPECT_EQ(ReadFile(broken[0]), original) << c.name;
        EXPECT_EQ(Prefs(File()).GetInt("coin", 0), 5) << c.name;
    }
}

TEST_F(PrefsTest, UnusableLocationKeepsValuesInMemoryAndReportsFailedWrites)
{
    std::ofstream(m_Dir.path() / "plain-file") << "x";
    LogCapture capture;
    Prefs prefs(m_Dir.path() / "plain-file" / Prefs::FILE_NAME);
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_GE(capture.Count(Log::Level::Error), 1u);

    // False says the value did not reach the disk, yet the reads below still find it in memory.
    EXPECT_FALSE(prefs.SetInt("coin", 7));
    EXPECT_FALSE(prefs.SetInt64("start", -5));
    EXPECT_EQ(prefs.GetInt("coin", 0), 7);
    EXPECT_EQ(prefs.GetInt64("start", 0), -5);
    {
        Prefs::Batch batch(prefs);
        EXPECT_FALSE(prefs.SetString("name", "frog"));
    }
    EXPECT_EQ(prefs.GetString("name", ""), "frog");
    EXPECT_EQ(std::filesystem::file_size(m_Dir.path() / "plain-file"), 1u);
}

// Read-only files and folders: every write that misses the disk is reported with the reason,
// and once the place can be written again the next write takes the missed values along.
TEST_F(PrefsTest, WritesThatMissTheDiskAreReportedAndTakenAlongByTheNextWrite)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_Dir.path() / "data";
    const fs::path file = folder / Prefs::FILE_NAME;
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    struct Case {
        const char* name;
        bool fileFirst;     // a prefs file with a row exists before the run
        fs::path locked;    // made read-only for the first part of the run
        std::string reason; // what the handler is told
    };
    // In the last row prefs.db itself may be written, but SQLite needs to create its journal file
    // beside it, so the folder's permission decides and is what the reason names.
    const Case cases[] = {
        {"read-only prefs.db", true, file, file.string() + " is read-only"},
        {"read-only folder, no prefs.db yet", false, folder, "the folder " + folder.string() + " is read-only"},
        {"read-only folder around prefs.db", true, folder, "the folder " + folder.string() + " is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.fileFirst) {
            // The temporary store closes at the end of the statement, so the row is on disk before
            // anything is locked.
            EXPECT_TRUE(Prefs(file).SetInt("coin", 100));
        }
        std::vector<std::string> reasons;
        Prefs::SetWriteFailureHandler([&](const std::string& reason) { reasons.push_back(reason); });
        {
            testsupport::WithoutFileRights rights;
            // A folder keeps the exec permission along with read, as without it the files inside
            // could not be reached at all.
            fs::permissions(c.locked, c.locked == file ? fs::perms::owner_read : readOnly);
            Prefs prefs(file);
            EXPECT_FALSE(prefs.SetInt("star", 3));
            {
                Prefs::Batch batch(prefs);
                prefs.SetInt("hint", 4);
                // Committed by hand because the result is needed, which the batch's destructor
                // could not return.
                EXPECT_FALSE(batch.Commit());
            }
            EXPECT_EQ(prefs.GetInt("star"), 3) << "kept in memory";
            // At least one report for star and one for the batch.
            ASSERT_GE(reasons.size(), 2u);
            for (const std::string& reason : reasons)
                EXPECT_EQ(reason, c.reason);

            // The same Prefs stays open across the change. Its write of level has to bring star
            // and hint to the disk too, without anyone setting them again.
            fs::permissions(c.locked, fs::perms::owner_all);
            EXPECT_TRUE(prefs.SetInt("level", 2));
        }
        // The handler refers to `reasons`, which ends with this pass of the loop, so it is removed
        // first.
        Prefs::SetWriteFailureHandler(nullptr);
        Prefs onDisk(file);
        EXPECT_EQ(onDisk.GetInt("star"), 3);
        EXPECT_EQ(onDisk.GetInt("hint"), 4);
        EXPECT_EQ(onDisk.GetInt("level"), 2);
        if (c.fileFirst) {
            EXPECT_EQ(onDisk.GetInt("coin"), 100) << "the record on disk is not replaced by memory";
        }
    }
}

// A batch whose writes went in but whose commit was refused (here another program reads the
// file for longer than the store waits) is written by the next write, not lost.
TEST_F(PrefsTest, ABatchWhoseCommitFailsIsWrittenByTheNextWrite)
{
    Prefs prefs(File());
    ASSERT_TRUE(prefs.SetInt("coin", 1));
    std::vector<std::string> reasons;
    Prefs::SetWriteFailureHandler([&](const std::string& reason) { reasons.push_back(reason); });

    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* reading = nullptr;
    sqlite3_prepare_v2(reader, "SELECT key FROM prefs", -1, &reading, nullptr);
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW); // holds the file's shared lock while it lives
    {
        Prefs::Batch batch(prefs);
        // SQLite lets a writer prepare changes while another connection reads; only the commit has
        // to wait for the reader, so both writes succeed and Commit fails.
        EXPECT_TRUE(prefs.SetInt("star", 3));
        EXPECT_TRUE(prefs.SetInt("legacy_level_1", 3));
        EXPECT_FALSE(batch.Commit());
    }
    // Ends the read and with it the shared lock, so the next write can get through.
    sqlite3_finalize(reading);
    sqlite3_close(reader);
    // One report for the whole commit, not one for each value in it.
    EXPECT_EQ(reasons, std::vector<std::string>{File().string() + " is in use by another program"});
    Prefs::SetWriteFailureHandler(nullptr);

    // This single write must also store the two values of the refused batch.
    EXPECT_TRUE(prefs.SetInt("hint", 2));
    Prefs onDisk(File());
    EXPECT_EQ(onDisk.GetInt("star"), 3);
    EXPECT_EQ(onDisk.GetInt("legacy_level_1"), 3);
    EXPECT_EQ(onDisk.GetInt("hint"), 2);
}

TEST_F(PrefsTest, NestedBatchesCommitOnceWhenTheOutermostEnds)
{
    Prefs prefs(File());
    {
        Prefs::Batch outer(prefs);
        {
            // The end of the inner batch commits nothing; its write waits for `outer`, which then
            // stores a and both halves of b together.
            Prefs::Batch inner(prefs);
            prefs.SetInt("a", 1);
        }
        // Still inside the outer transaction: a second connection does not see it yet.
        EXPECT_EQ(RawRow("a"), "missing");
        prefs.SetInt64("b", 1);
    }
    EXPECT_EQ(RawRow("a"), "int 1");
    EXPECT_EQ(Prefs(File()).GetInt64("b", 0), 1);
}

TEST_F(PrefsTest, SharedStoreLivesInTheDataFolder)
{
    auto folder = m_Dir.path() / "data";
    eng::DataFolder::Set(folder);
    // Any shared store still open is closed after the folder is chosen, so the next call to Shared
    // opens the file there.
    Prefs::CloseShared();
    Prefs::Shared().SetInt("coin", 3);
    EXPECT_TRUE(std::filesystem::exists(folder / Prefs::FILE_NAME));

    Prefs& reopened = Prefs::OpenShared(folder);
    // OpenShared replaces what Shared returns, so both give the same object and coin is read back
    // from the file.
    EXPECT_EQ(&reopened, &Prefs::Shared());
    EXPECT_EQ(Prefs::Shared().GetInt("coin", 0), 3);
    Prefs::CloseShared();
    eng::DataFolder::Reset();
}

} // namespace
