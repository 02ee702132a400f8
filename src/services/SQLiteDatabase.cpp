/*
 * Keeps a copy of the packaged database in the data folder and opens it read-only. Connect decides
 * from the file's presence and the stored version whether CopyPackaged must run, then OpenReadOnly
 * opens the result and proves it readable; a damaged copy is fetched once more. Reconnect reopens
 * the last path without any copying, while CheckConnection and Connection go through Connect when
 * nothing is open.
 */
#include "services/SQLiteDatabase.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/log/Log.h"
#include "platform/resources/DataPaths.h"
#include "platform/storage/DataFolder.h"
#include "services/DataHelper.h"
#include "services/FileHelper.h"

namespace {

// Every SQLite file starts with this 16-byte header (the terminating zero included).
constexpr char SQLITE_HEADER[] = "SQLite format 3";

bool LooksLikeSqliteFile(const FileHelper::Bytes& bytes)
{
    // The size is compared first so that memcmp never reads past the end of a short file.
    return bytes.size() >= sizeof SQLITE_HEADER && std::memcmp(bytes.data(), SQLITE_HEADER, sizeof SQLITE_HEADER) == 0;
}

// The name is joined to folders, so it must be a plain file name.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

} // namespace

SQLiteDatabase::SQLiteDatabase(std::filesystem::path assetsFolder) : m_AssetsFolder(std::move(assetsFolder)) {}

std::filesystem::path SQLiteDatabase::PackagedAssetsFolder()
{
    // The database sits at <root>/Data/<name>.
    auto shipped = eng::DataPaths::FindPackagedDatabase();
    // Two steps up: from <root>/Data/database.db to Data, then to <root>.
    return shipped ? shipped->parent_path().parent_path() : std::filesystem::path();
}

std::filesystem::path SQLiteDatabase::PackagedPath(const std::string& name) const
{
    return m_AssetsFolder / PACKAGED_FOLDER / name;
}

bool SQLiteDatabase::Connect(const std::string& DatabaseName)
{
    // Remembered before any check, so CheckConnection later retries the name last asked for, even
    // after a failure.
    m_LastName = DatabaseName;
    if (!IsPlainFileName(DatabaseName)) {
        eng::Log::Error("SQLiteDatabase: \"", DatabaseName, "\" is not a database file name");
        return false;
    }
    // The file may be replaced below, so the old connection to it must be closed first.
    m_Connection.reset();

    std::filesystem::path target = eng::DataFolder::Get() / DatabaseName;
    std::error_code ec;
    bool present = std::filesystem::exists(target, ec);
    // The default of -1 differs from the usual version 1, so a run with no stored version copies
    // the database.
    int storedVersion = DataHelper::GetInt(DATABASE_VERSION_PREF, -1);
    if (isDebug)
        eng::Log::Info("SQLiteDatabase: copy ", target.string(), " version ", storedVersion, ", packaged version ",
                       databaseVersion);

    // From here on this flag means that the copy matches the packaged version. With KeptOldCopy it
    // stays false: the old file is opened, but the setting is not written, and the next Connect
    // tries the copy again.
    bool versionCurrent = present && storedVersion == databaseVersion;
    bool copied = false;
    if (!versionCurrent) {
        eng::Log::Info("Database not in Persistent path");
        CopyResult result = CopyPackaged(PackagedPath(DatabaseName), target);
        if (result == CopyResult::NoCopy)
            return false;
        copied = result == CopyResult::Copied;
        versionCurrent = copied;
    }

    dbPath = target.string();
    bool opened = OpenReadOnly(dbPath);
    // Only a copy that was not just written is worth replacing; a fresh one that fails would come
    // out the same.
    if (!opened && !copied) {
        // The copy in the data folder is damaged: take a fresh one from the package.
        eng::Log::Error("SQLiteDatabase: the copy ", dbPath, " cannot be opened; copying it again");
        copied = CopyPackaged(PackagedPath(DatabaseName), target) == CopyResult::Copied;
        versionCurrent = copied;
        opened = copied && OpenReadOnly(dbPath);
    }
    if (copied)
        eng::Log::Info("Database written");
    if (versionCurrent)
        DataHelper::SetInt(DATABASE_VERSION_PREF, databaseVersion);
    if (!opened)
        return false;
    isInit = true;
    return true;
}

SQLiteDatabase::CopyResult SQLiteDatabase::CopyPackaged(const std::filesystem::path& packaged,
                                                        const std::filesystem::path& target)
{
    std::error_code ec;
    // Looked up before writing, since SaveFile may create the target and the answer must tell
    // whether an older copy existed.
    bool oldCopy = std::filesystem::exists(target, ec);
    auto bytes = FileHelper::LoadFile(packaged.string(), true);
    bool written = false;
    // The packaged bytes are read and their header checked before the target is touched, so a bad
    // package leaves the old copy alone.
    if (!bytes || !LooksLikeSqliteFile(*bytes)) {
        eng::Log::Error("SQLiteDatabase: the packaged database ", packaged.string(), " is missing or unreadable");
    } else {
        written = FileHelper::SaveFile(*bytes, target.string(), true);
    }
    if (written)
        return CopyResult::Copied;
    if (oldCopy) {
        eng::Log::Error("SQLiteDatabase: keeping the existing copy ", target.string());
        return CopyResult::KeptOldCopy;
    }
    return CopyResult::NoCopy;
}

bool SQLiteDatabase::OpenReadOnly(const std::string& path)
{
    m_Connection.reset();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // SQLite usually hands back a handle even when opening fails, and it has to be closed too.
    // Owning it before the result is checked covers the early return.
    eng::SqliteConnection connection(raw);
    // Opening is lazy: read the schema now so a damaged copy shows up here, not at the first query.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // There is no handle when SQLite could not allocate one; the text then comes from the
        // result code.
        eng::Log::Error("SQLiteDatabase: cannot open ", path, ": ", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return false;
    }
    m_Connection = std::move(connection);
    if (isDebug)
        eng::Log::Info("SQLiteDatabase: opened ", path, " read-only");
    return true;
}

bool SQLiteDatabase::Reconnect()
{
    // isInit is needed besides dbPath, because Connect sets the path before it knows whether the
    // file opens.
    if (!isInit || dbPath.empty())
        return false;
    return OpenReadOnly(dbPath);
}

bool SQLiteDatabase::CheckConnection()
{
    if (m_Connection)
        return true;
    return Connect(m_LastName.empty() ? databaseName : m_LastName);
}

sqlite3* SQLiteDatabase::Connection()
{
    CheckConnection();
    // The object keeps ownership: the pointer is valid only until the next Connect or Reconnect,
    // and callers must not close it.
    return m_Connection.get();
}
