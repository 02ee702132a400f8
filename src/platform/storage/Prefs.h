#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/storage/SqliteHandles.h"

namespace eng {

// The stored settings: a persistent key-value store of ints, floats and strings.
//
// Kept in the SQLite file "prefs.db" of the data folder, one row per key in table
// prefs(key, kind, value), so it can be inspected with the sqlite3 command. Reads come from
// an in-memory copy; every write is committed (synchronous=FULL) before it returns, so a
// crash right after a Set loses nothing. A Batch groups many writes into one commit.
//
// Conventions shared by the whole game: a bool is the int 1 or 0 (true when not 0); a
// 64-bit int is two 32-bit ints under key+"_lowBits" (the low word, its bits taken as a
// signed int) and key+"_highBits". Reading a key that holds another kind gives the default.
//
// A prefs file that is not a readable database is moved aside as
// "prefs.db.broken-YYYYMMDD-HHMMSS" and a fresh one started. When the file cannot be used at
// all (folder not writable, locked by another process), the values live in memory for this
// run only: the setters then return false and the failure is logged.
//
// Every write that does not reach the disk is also handed, with a reason a player can read
// ("the disk is full"), to the write-failure handler, so the game can tell the player. A failed
// write is never given up on: the next write to an open file tries the disk again.
//
// Main thread only.
class Prefs {
public:
    static constexpr const char* FILE_NAME = "prefs.db";
    static constexpr const char* LOW_BITS_SUFFIX = "_lowBits";
    static constexpr const char* HIGH_BITS_SUFFIX = "_highBits";

    explicit Prefs(std::filesystem::path file);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The process-wide store. OpenShared(folder) (re)opens it on folder/"prefs.db";
    // Shared() opens it in DataFolder::Get() on first use if nobody did.
    static Prefs& OpenShared(const std::filesystem::path& folder);
    static Prefs& Shared();
    static void CloseShared();

    // Called (main thread) with a reason each time a write does not reach the disk; null: none.
    using WriteFailureHandler = std::function<void(const std::string& reason)>;
    static void SetWriteFailureHandler(WriteFailureHandler handler);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    // A missing half reads as 0; the default is given only when both halves are missing.
    std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) const;

    // Each returns true once the value is on disk (inside a Batch: once it is in the batch's
    // transaction). The in-memory value changes even when the disk write fails.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool SetBool(std::string_view key, bool value);
    bool SetInt64(std::string_view key, std::int64_t value);

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // False when the file could not be opened and the values live in memory only.
    bool IsPersistent() const { return m_Db != nullptr; }
    const std::filesystem::path& FilePath() const { return m_File; }

    // Groups the writes made while it lives into one transaction, committed when the
    // outermost Batch ends. Killing the process before that keeps none of them.
    class Batch {
    public:
        explicit Batch(Prefs& prefs);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Ends the batch now. True when its writes are on disk (an inner batch: when they are
        // in the outer batch's transaction and none of them failed).
        bool Commit();

    private:
        Prefs& m_Prefs;
        bool m_Ended = false;
    };

private:
    using Value = std::variant<int, float, std::string>;
    enum class OpenResult { Opened, Broken, Unusable };

    void Open();
    OpenResult TryOpen();
    bool LoadRows();
    void MoveBrokenFileAside();
    const Value* Find(std::string_view key) const;
    bool Write(std::string_view key, Value value);
    // One row to disk; SQLITE_DONE or the failure's extended code.
    int Upsert(std::string_view key, const Value& value);
    void Stored(const std::string& key);
    void RetryUnsaved();
    // After failed writes: a connection that can write again (the file or folder made writable,
    // or created at last). True when there is one.
    bool Reconnect();
    bool Exec(const char* sql);
    void BeginBatch();
    bool EndBatch();
    // Logs nothing: tells the handler why the last SQLite call on the file failed.
    void ReportWriteFailure(int code);

    std::filesystem::path m_File;
    std::map<std::string, Value, std::less<>> m_Cache;
    SqliteConnection m_Db;
    SqliteStatement m_Upsert;
    SqliteStatement m_Delete;
    int m_BatchDepth = 0;
    bool m_InTransaction = false;
    bool m_BatchFailed = false;   // a write of the open batch did not reach its transaction
    std::string m_OpenFailure;
    // Keys whose value in memory has not reached the disk (a failed write or a failed commit).
    std::set<std::string, std::less<>> m_Unsaved;
    std::set<std::string, std::less<>> m_BatchKeys; // written in the open transaction    // why the file could not be used, for the write-failure handler
};

} // namespace eng
