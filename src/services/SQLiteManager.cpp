/*
 * Puts the scene component's settings in front of one SQLiteDatabase and offers its connection to
 * the rest of the game. Awake registers the instance and connects; later calls pass the current
 * settings on first and then leave the work to the database object.
 */
#include "services/SQLiteManager.h"

INKFROG_REGISTER_COMPONENT(SQLiteManager)

void SQLiteManager::Reflect(eng::TypeBuilder<SQLiteManager>& t)
{
    t.Field("isDebug", &SQLiteManager::isDebug);
    t.Field("databaseName", &SQLiteManager::databaseName);
    t.Field("databaseVersion", &SQLiteManager::databaseVersion);
}

std::filesystem::path SQLiteManager::PackagedAssetsFolder() { return SQLiteDatabase::PackagedAssetsFolder(); }

SQLiteManager::SQLiteManager() : m_Database(PackagedAssetsFolder()) {}

// Must run before a call that may connect, because the database object works from its own copies
// of these fields.
void SQLiteManager::ApplySettings()
{
    m_Database.isDebug = isDebug;
    m_Database.databaseVersion = databaseVersion;
    m_Database.databaseName = databaseName;
}

void SQLiteManager::Awake()
{
    s_Instance = this;
    Connect(databaseName);
}

void SQLiteManager::OnEnable()
{
    // Tries again when the connection attempt in Awake failed.
    if (!m_Database.OpenConnection()) Connect(databaseName);
}

void SQLiteManager::OnDestroy()
{
    if (s_Instance.Get() == this) s_Instance.Reset();
}

bool SQLiteManager::Connect(const std::string& DatabaseName)
{
    ApplySettings();
    return m_Database.Connect(DatabaseName);
}

bool SQLiteManager::Reconnect() { return m_Database.Reconnect(); }

bool SQLiteManager::CheckConnection()
{
    ApplySettings();
    return m_Database.CheckConnection();
}

sqlite3* SQLiteManager::Connection()
{
    SQLiteManager* manager = Instance();
    // Before Awake or after OnDestroy there may be no instance, so callers must handle null.
    if (!manager) return nullptr;
    manager->ApplySettings();
    return manager->m_Database.Connection();
}
