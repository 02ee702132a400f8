#pragma once

#include <filesystem>
#include <string>

#include "platform/storage/SqliteHandles.h"

// The read-only database shipped with the game. The packaged copy (<assets>/Data/<name>) is
// copied into the data folder the first time, and again whenever `databaseVersion` differs from
// the version recorded in the stored setting "database_version"; the copy is then opened
// read-only. The scene singleton that owns one of these connects when it is created.
class SQLiteDatabase {
public:
    static constexpr const char* DATABASE_VERSION_PREF = "database_version";
    static constexpr const char* PACKAGED_FOLDER = "Data";

    // `assetsFolder` holds the packaged database under Data/.
    explicit SQLiteDatabase(std::filesystem::path assetsFolder);

    // The content root holding the shipped Data/database.db, as eng::DataPaths::FindPackagedDatabase()
    // finds it for this run (build tree or install); empty when there is none.
    static std::filesystem::path PackagedAssetsFolder();

    bool isDebug = false; // logs the paths involved
    std::string databaseName = "database.db";
    std::string password; // unused: the shipped database is not encrypted
    int databaseVersion = 1;
    bool isInit = false;
    std::string dbPath;

    // Copies the packaged database if needed, then opens the copy read-only. A packaged copy that
    // cannot be read never replaces a working copy: the error is logged and the old copy (if any)
    // is opened, with the stored version left as it was so the next run tries again.
    bool Connect(const std::string& DatabaseName);
    // A new read-only connection on the last opened copy.
    bool Reconnect();
    // Connects again with the last name (or databaseName) when no connection is open.
    bool CheckConnection();

    // The open connection, connecting first when none is open; null when that fails.
    sqlite3* Connection();
    sqlite3* OpenConnection() const { return m_Connection.get(); }
    const std::string& LastConnectedName() const { return m_LastName; }
    std::filesystem::path PackagedPath(const std::string& name) const;

private:
    enum class CopyResult { Copied, KeptOldCopy, NoCopy };
    CopyResult CopyPackaged(const std::filesystem::path& packaged, const std::filesystem::path& target);
    bool OpenReadOnly(const std::string& path);

    std::filesystem::path m_AssetsFolder;
    std::string m_LastName;
    eng::SqliteConnection m_Connection;
};
