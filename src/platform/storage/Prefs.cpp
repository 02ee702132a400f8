/*
 * Serves reads from a map and sends each set value to SQLite, updating the map even when the disk
 * refuses it. Write first retries the keys in m_Unsaved, then stores its own row; a stored key
 * leaves m_Unsaved and, in an open transaction, joins m_BatchKeys so a failed commit can put it
 * back. Opening goes through TryOpen, which checks the file, loads the rows and prepares the
 * statements; a broken file is moved aside and opening is tried once more. After failures,
 * Reconnect reopens the file but keeps the values in memory over the rows on disk.
 */
#include "platform/storage/Prefs.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>
#include <utility>

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/WriteFailure.h"

namespace eng {

namespace {

// These names are stored in the file and repeated in the table's CHECK, so changing one makes
// existing rows unreadable.
constexpr const char* KIND_INT = "int";
constexpr const char* KIND_FLOAT = "float";
constexpr const char* KIND_STRING = "string";

constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
    " value)";

// The error codes that mean the file itself is not a usable prefs database (as opposed to
// a folder we cannot write or a file another process holds locked).
bool IsBrokenFileError(int code)
{
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff gives 10, SQLITE_IOERR.
    int primary = code & 0xff;
    // SQLITE_ERROR counts as broken because a prefs table with other columns makes the SELECT in
    // LoadRows fail with it.
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

// Companion files SQLite may keep next to the database; they belong to the file they sit beside.
constexpr const char* COMPANION_SUFFIXES[] = {"-journal", "-wal", "-shm"};

std::string BrokenSuffix()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, ".broken-%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Kept outside the Prefs objects, so a handler set before the store opens, or before it is
// reopened, stays in force.
Prefs::WriteFailureHandler& FailureHandler()
{
    static Prefs::WriteFailureHandler handler;
    return handler;
}

std::unique_ptr<Prefs>& SharedSlot()
{
    static std::unique_ptr<Prefs> shared;
    return shared;
}

std::string Key(std::string_view key, const char* suffix)
{
    std::string full(key);
    full += suffix;
    return full;
}

} // namespace

Prefs::Prefs(std::filesystem::path file) : m_File(std::move(file))
{
    Open();
}

// Closing a connection rolls back an open transaction, so the writes of an unfinished batch are
// committed first.
Prefs::~Prefs()
{
    if (m_InTransaction)
        Exec("COMMIT");
}

Prefs& Prefs::OpenShared(const std::filesystem::path& folder)
{
    auto& shared = SharedSlot();
    // The old store is destroyed before the new one opens, so the same file is never held by both.
    // References returned earlier by Shared or OpenShared dangle from here on.
    shared.reset();
    shared = std::make_unique<Prefs>(folder / FILE_NAME);
    return *shared;
}

Prefs& Prefs::Shared()
{
    auto& shared = SharedSlot();
    if (!shared)
        return OpenShared(DataFolder::Get());
    return *shared;
}

void Prefs::CloseShared()
{
    SharedSlot().reset();
}

void Prefs::SetWriteFailureHandler(WriteFailureHandler handler)
{
    FailureHandler() = std::move(handler);
}

void Prefs::ReportWriteFailure(int code)
{
    const WriteFailureHandler& handler = FailureHandler();
    if (!handler)
        return;
    handler(m_Db ? DescribeSqliteWriteFailure(code, m_File) : m_OpenFailure);
}

void Prefs::Open()
{
    // An error here is not checked: if the folder is missing, opening the file fails next and is
    // handled there.
    std::error_code ec;
    if (m_File.has_parent_path())
        std::filesystem::create_directories(m_File.parent_path(), ec);

    OpenResult result = TryOpen();
    if (result == OpenResult::Broken) {
        MoveBrokenFileAside();
        result = TryOpen();
    }
    // TryOpen can fail with the connection still set. Dropping it makes IsPersistent false and
    // leaves Upsert without a statement, which is how the memory-only mode works.
    if (result != OpenResult::Opened) {
        m_Upsert.reset();
        m_Delete.reset();
        m_Db.reset();
        m_Cache.clear();
        m_OpenFailure = DescribeWriteFailure(m_File);
        Log::Error("Prefs: cannot use ", m_File.string(), " (", m_OpenFailure,
                   "); settings are kept in memory for this run only");
    }
}

Prefs::OpenResult Prefs::TryOpen()
{
    // Statements are released before the connection they were prepared on. The cache is emptied
    // too, so a caller that needs its values must move them out first, as Reconnect does.
    m_Upsert.reset();
    m_Delete.reset();
    m_Db.reset();
    m_Cache.clear();

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(m_File.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a handle even when opening fails, and it must be closed, so it is
    // owned before rc is looked at.
    m_Db.reset(raw);
    if (rc != SQLITE_OK) {
        Log::Error("Prefs: cannot open ", m_File.string(), ": ", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(m_Db.get(), 1);
    // Another copy of the game holding the file for a moment should not turn into an error.
    sqlite3_busy_timeout(m_Db.get(), 2000);

    // Reads the error code before any other call on the connection can replace it, then sorts the
    // failure: Broken lets Open move the file aside, Unusable leaves it where it is.
    auto fail = [&](const char* step) {
        int code = sqlite3_extended_errcode(m_Db.get());
        Log::Error("Prefs: ", step, " failed on ", m_File.string(), ": ", sqlite3_errmsg(m_Db.get()));
        return IsBrokenFileError(code) ? OpenResult::Broken : OpenResult::Unusable;
    };

    // The integrity check reads every page; the file is a few kilobytes, and a damaged page
    // found now is far better than one found halfway through saving the player record.
    {
        SqliteStatement check = PrepareStatement(m_Db.get(), "PRAGMA quick_check");
        if (!check)
            return fail("integrity check");
        int step = sqlite3_step(check.get());
        if (step != SQLITE_ROW)
            return fail("integrity check");
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        // quick_check returns the single row "ok" for a sound file; otherwise its rows describe
        // the damage, and the first one is logged.
        if (!text || std::string_view(text) != "ok") {
            std::string report = text ? text : "(no result)";
            std::replace(report.begin(), report.end(), '\n', ' ');
            Log::Error("Prefs: ", m_File.string(), " is damaged: ", report);
            return OpenResult::Broken;
        }
    }
    // This setting belongs to the connection, not the file, so it is made at each opening.
    if (!Exec("PRAGMA synchronous = FULL"))
        return fail("setting synchronous mode");
    // On a write-protected file that already has the table this still succeeds, so a store can
    // open for reading only and fail at its first write.
    if (!Exec(CREATE_TABLE_SQL))
        return fail("creating the table");
    if (!LoadRows())
        return fail("reading the settings");

    m_Upsert = PrepareStatement(m_Db.get(), "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
    m_Delete = PrepareStatement(m_Db.get(), "DELETE FROM prefs WHERE key = ?1");
    if (!m_Upsert || !m_Delete)
        return fail("preparing statements");
    return OpenResult::Opened;
}

bool Prefs::LoadRows()
{
    SqliteStatement select = PrepareStatement(m_Db.get(), "SELECT key, kind, value FROM prefs");
    if (!select)
        return false;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // The byte count is passed along so that text containing a NUL character is not cut short.
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        auto kindText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        std::string_view kind = kindText ? kindText : "";
        // The value column has no declared type and takes anything, so the storage type is checked
        // against the kind before a row is believed.
        int type = sqlite3_column_type(row, 2);

        if (kind == KIND_INT && type == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(row, 2);
            // SQLite integers have 64 bits: a row holding 3000000000 does not fit an int and falls
            // through to the warning instead of being cut down.
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                m_Cache[key] = static_cast<int>(value);
                continue;
            }
        } else if (kind == KIND_FLOAT && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            // A whole number is accepted as well, so a 5 typed in by hand reads as 5.0.
            m_Cache[key] = static_cast<float>(sqlite3_column_double(row, 2));
            continue;
        } else if (kind == KIND_FLOAT && type == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            m_Cache[key] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (kind == KIND_STRING && type != SQLITE_NULL) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            m_Cache[key] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
            continue;
        }
        // The row stays in the file but not in memory: getters give their default until the key is
        // set, which replaces the row.
        Log::Warning("Prefs: ignoring key \"", key, "\" with an unreadable value of kind \"", kind, "\"");
    }
    // The loop also ends on a read error; only SQLITE_DONE means that all rows were seen.
    return rc == SQLITE_DONE;
}

void Prefs::MoveBrokenFileAside()
{
    // The connection is closed before its file is renamed, so nothing still writes to the moved
    // copy.
    m_Db.reset();
    std::filesystem::path aside = m_File;
    aside += BrokenSuffix();
    std::error_code ec;
    // Two breakages within one second keep both copies.
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
        // The name is rebuilt from m_File each time, so a second clash ends in "-2" and not
        // "-1-2".
        aside = m_File;
        aside += BrokenSuffix() + "-" + std::to_string(n);
    }
    std::filesystem::rename(m_File, aside, ec);
    // The broken file is then still in place, so the second TryOpen meets it again and Open falls
    // back to memory.
    if (ec) {
        Log::Error("Prefs: cannot move the broken file ", m_File.string(), " aside: ", ec.message());
        return;
    }
    // A journal left behind could be replayed by SQLite into the fresh database. Each companion
    // takes the new name plus its own suffix, so it still matches the moved file.
    for (const char* suffix : COMPANION_SUFFIXES) {
        std::filesystem::path companion = m_File;
        companion += suffix;
        if (std::filesystem::exists(companion, ec)) {
            std::filesystem::path companionAside = aside;
            companionAside += suffix;
            std::filesystem::rename(companion, companionAside, ec);
        }
    }
    Log::Error("Prefs: ", m_File.string(), " was not a readable settings database; moved it to ",
               aside.string(), " and started a fresh one");
}

bool Prefs::Exec(const char* sql)
{
    char* error = nullptr;
    int rc = sqlite3_exec(m_Db.get(), sql, nullptr, nullptr, &error);
    // The message is not used: callers that report a failure ask the connection for it. Freeing
    // null does nothing.
    sqlite3_free(error);
    return rc == SQLITE_OK;
}

// Returns null for an unknown key. The pointer goes straight into the cache and is valid until
// that entry is removed.
const Prefs::Value* Prefs::Find(std::string_view key) const
{
    auto it = m_Cache.find(key);
    return it == m_Cache.end() ? nullptr : &it->second;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const
{
    const Value* value = Find(key);
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const
{
    const Value* value = Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const
{
    const Value* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : std::string(defaultValue);
}

bool Prefs::GetBool(std::string_view key, bool defaultValue) const
{
    // Reads the same int that GetInt sees; a key stored as a float or string gives the default.
    const Value* value = Find(key);
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored != 0 : defaultValue;
}

std::int64_t Prefs::GetInt64(std::string_view key, std::int64_t defaultValue) const
{
    const Value* lowValue = Find(Key(key, LOW_BITS_SUFFIX));
    const Value* highValue = Find(Key(key, HIGH_BITS_SUFFIX));
    const int* low = lowValue ? std::get_if<int>(lowValue) : nullptr;
    const int* high = highValue ? std::get_if<int>(highValue) : nullptr;
    if (!low && !high)
        return defaultValue;
    // Each half passes through uint32_t so its sign is not spread over the upper bits: low -1 with
    // high 0 gives 4294967295, not -1.
    std::uint64_t bits = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high ? *high : 0)) << 32)
        | static_cast<std::uint32_t>(low ? *low : 0);
    return static_cast<std::int64_t>(bits);
}

bool Prefs::SetInt(std::string_view key, int value) { return Write(key, value); }
bool Prefs::SetFloat(std::string_view key, float value) { return Write(key, value); }
bool Prefs::SetString(std::string_view key, std::string_view value) { return Write(key, std::string(value)); }
bool Prefs::SetBool(std::string_view key, bool value) { return Write(key, value ? 1 : 0); }

bool Prefs::SetInt64(std::string_view key, std::int64_t value)
{
    // Splits the bits without regard to sign: 5000000000 becomes high 1 and low 705032704, and -2
    // becomes high -1 and low -2.
    auto bits = static_cast<std::uint64_t>(value);
    auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits & 0xffffffffu));
    auto high = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32));
    // Both halves in one commit: a crash never leaves a new low word beside an old high word.
    Batch batch(*this);
    bool lowStored = Write(Key(key, LOW_BITS_SUFFIX), low);
    bool highStored = Write(Key(key, HIGH_BITS_SUFFIX), high);
    return lowStored && highStored;
}

int Prefs::Upsert(std::string_view key, const Value& value)
{
    sqlite3_stmt* upsert = m_Upsert.get();
    // With no open file there is no statement; the code returned is anything but SQLITE_DONE, so
    // Write treats the value as unsaved.
    if (!upsert)
        return SQLITE_CANTOPEN;
    const char* kind = std::holds_alternative<int>(value) ? KIND_INT
        : std::holds_alternative<float>(value)            ? KIND_FLOAT
                                                          : KIND_STRING;
    BindText(upsert, 1, key);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because the kind
    // names are constants.
    sqlite3_bind_text(upsert, 2, kind, -1, SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value))
        sqlite3_bind_int(upsert, 3, *i);
    else if (const float* f = std::get_if<float>(&value))
        sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
    else
        BindText(upsert, 3, std::get<std::string>(value));
    int rc = sqlite3_step(upsert);
    // The detailed code is fetched before the reset below, while it still belongs to this step.
    if (rc != SQLITE_DONE)
        rc = sqlite3_extended_errcode(m_Db.get());
    // The statement is shared by all writes: it must be reset before it can run again, and cleared
    // so no value of this key stays bound.
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    return rc;
}

// In a transaction the row is not final yet, so the key is also noted in m_BatchKeys for EndBatch
// to mark unsaved again if the commit fails.
void Prefs::Stored(const std::string& key)
{
    m_Unsaved.erase(key);
    if (m_InTransaction)
        m_BatchKeys.insert(key);
}

bool Prefs::Reconnect()
{
    // A connection that opened for reading only does not count, as it would refuse the write
    // again.
    if (m_Db && !sqlite3_db_readonly(m_Db.get(), "main"))
        return true;
    std::error_code ec;
    // A file that exists but could not be opened at all is never written over from memory.
    if (!m_Db && std::filesystem::exists(m_File, ec))
        return false;
    // The values in memory are the newest: they started as the file's rows and changed only
    // through writes, and every write that missed the disk is among m_Unsaved.
    auto inMemory = std::move(m_Cache);
    // TryOpen fills the cache with the file's rows, which may be older; the values set aside above
    // are put back over them whether or not it succeeds.
    bool opened = TryOpen() == OpenResult::Opened;
    if (!opened) {
        m_Upsert.reset();
        m_Delete.reset();
        m_Db.reset();
    }
    m_Cache = std::move(inMemory);
    // A file that is still read-only opens again for reading only.
    bool writable = opened && !sqlite3_db_readonly(m_Db.get(), "main");
    if (writable)
        Log::Info("Prefs: ", m_File.string(), " can be written again");
    return writable;
}

void Prefs::RetryUnsaved()
{
    if (m_Unsaved.empty())
        return;
    // Inside a batch the connection is left alone, since replacing it would lose the open
    // transaction; BeginBatch has already tried to reconnect before starting one.
    if (m_BatchDepth == 0 && !Reconnect())
        return;
    if (!m_Upsert)
        return;
    // Values that missed the disk before go with this write; they stay in memory until then.
    for (const std::string& key : std::set<std::string, std::less<>>(m_Unsaved)) {
        // The loop runs over a copy because its branches erase from m_Unsaved. A key that fails
        // again simply stays there for the next write.
        const Value* value = Find(key);
        if (!value)
            m_Unsaved.erase(key);
        else if (Upsert(key, *value) == SQLITE_DONE)
            Stored(key);
    }
}

bool Prefs::Write(std::string_view key, Value value)
{
    // Older values go first, so if this key is among them its old value is written and then
    // replaced by the new one.
    RetryUnsaved();
    // The row is written before the value is moved into the cache below.
    int rc = Upsert(key, value);
    bool stored = rc == SQLITE_DONE;

    auto it = m_Cache.find(key);
    if (it == m_Cache.end())
        it = m_Cache.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);

    if (stored) {
        Stored(it->first);
    } else {
        if (m_Db)
            Log::Error("Prefs: cannot store \"", key, "\": ", sqlite3_errmsg(m_Db.get()));
        m_Unsaved.insert(it->first);
        // The failed row is missing from the transaction, so Commit must return false even if the
        // commit itself succeeds.
        if (m_BatchDepth > 0)
            m_BatchFailed = true;
        ReportWriteFailure(rc);
    }
    return stored;
}

// A 64-bit value lives under its two suffixed keys, so asking for its plain key finds nothing.
bool Prefs::HasKey(std::string_view key) const
{
    return Find(key) != nullptr;
}

bool Prefs::DeleteKey(std::string_view key)
{
    auto it = m_Cache.find(key);
    if (it != m_Cache.end())
        m_Cache.erase(it);
    // Without this, the next RetryUnsaved would still find the deleted key on its list.
    if (auto unsaved = m_Unsaved.find(key); unsaved != m_Unsaved.end())
        m_Unsaved.erase(unsaved);
    sqlite3_stmt* remove = m_Delete.get();
    if (!remove)
        return false;
    BindText(remove, 1, key);
    // Deleting a key that has no row also ends in SQLITE_DONE, so it returns true.
    bool done = sqlite3_step(remove) == SQLITE_DONE;
    if (!done)
        Log::Error("Prefs: cannot delete \"", key, "\": ", sqlite3_errmsg(m_Db.get()));
    sqlite3_reset(remove);
    sqlite3_clear_bindings(remove);
    return done;
}

bool Prefs::DeleteAll()
{
    m_Cache.clear();
    // Emptied with the cache so that no earlier failed write is retried after the deletion.
    m_Unsaved.clear();
    if (!m_Db)
        return false;
    if (!Exec("DELETE FROM prefs")) {
        Log::Error("Prefs: cannot delete all settings: ", sqlite3_errmsg(m_Db.get()));
        return false;
    }
    return true;
}

void Prefs::BeginBatch()
{
    // Only the outermost batch opens a transaction; an inner one just raises the depth, and
    // EndBatch lowers it again.
    if (m_BatchDepth++ > 0)
        return;
    m_BatchFailed = false;
    m_BatchKeys.clear();
    if (!m_Unsaved.empty())
        Reconnect();
    if (!m_Db)
        return;
    // IMMEDIATE takes the write lock now, so the commit at the end cannot be refused for a lock.
    m_InTransaction = Exec("BEGIN IMMEDIATE");
    // The batch goes on without a transaction: each write then commits by itself, and EndBatch has
    // nothing to commit.
    if (!m_InTransaction)
        Log::Error("Prefs: cannot start a batch, writing each value on its own: ", sqlite3_errmsg(m_Db.get()));
}

bool Prefs::EndBatch()
{
    if (--m_BatchDepth > 0)
        return !m_BatchFailed;
    if (!m_InTransaction)
        return !m_BatchFailed;
    m_InTransaction = false;
    if (!Exec("COMMIT")) {
        // Read before ROLLBACK, which would replace it with its own result.
        int code = sqlite3_extended_errcode(m_Db.get());
        Log::Error("Prefs: cannot commit a batch of settings: ", sqlite3_errmsg(m_Db.get()));
        // A refused COMMIT can leave the transaction open, and a later BEGIN would then fail.
        Exec("ROLLBACK");
        // The batch's values are still in memory: the next write tries them again.
        m_Unsaved.insert(m_BatchKeys.begin(), m_BatchKeys.end());
        m_BatchKeys.clear();
        ReportWriteFailure(code);
        return false;
    }
    m_BatchKeys.clear();
    return !m_BatchFailed;
}

// Holds a reference, so the store must outlive the batch.
Prefs::Batch::Batch(Prefs& prefs) : m_Prefs(prefs)
{
    m_Prefs.BeginBatch();
}

// Leaving the scope commits, also on an early return or an exception; nothing here rolls the
// writes back.
Prefs::Batch::~Batch()
{
    if (!m_Ended)
        m_Prefs.EndBatch();
}

bool Prefs::Batch::Commit()
{
    // A second call must not lower the depth again, or it would end an outer batch too early.
    if (m_Ended)
        return false;
    m_Ended = true;
    return m_Prefs.EndBatch();
}

} // namespace eng
