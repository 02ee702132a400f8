#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "services/SQLiteDatabase.h"

// The read-only database of the game scene: connects when it is created (copying the packaged
// database into the data folder when missing or of another version), and again when it is
// enabled without a connection.
class SQLiteManager : public eng::Component {
    INKFROG_COMPONENT(SQLiteManager, eng::Component)
public:
    static void Reflect(eng::TypeBuilder<SQLiteManager>& t);
    static SQLiteManager* Instance() { return s_Instance.Get(); }

    bool isDebug = false;
    std::string databaseName = "database.db";
    int databaseVersion = 1;

    SQLiteManager();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    bool Connect(const std::string& DatabaseName);
    bool Reconnect();
    bool CheckConnection();
    bool isInit() const { return m_Database.isInit; }
    const std::string& dbPath() const { return m_Database.dbPath; }

    // The scene's connection, connecting first when none is open; null without the object or
    // when connecting fails.
    static sqlite3* Connection();

    // Where the packaged database.db is looked up: the one place to change when it moves.
    static std::filesystem::path PackagedAssetsFolder();

private:
    void ApplySettings();

    SQLiteDatabase m_Database;
    static inline eng::Ref<SQLiteManager> s_Instance;
};
