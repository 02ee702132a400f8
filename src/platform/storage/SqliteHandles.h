#pragma once

#include <memory>
#include <string_view>

#include <sqlite3.h>

namespace eng {

// Owning handles for SQLite connections and prepared statements. A statement must be
// destroyed before its connection: declare the connection member first.
struct SqliteConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteConnectionCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

// Prepares one statement of constant SQL; values always go in through sqlite3_bind_*.
// Returns null on failure (the caller logs sqlite3_errmsg).
inline SqliteStatement PrepareStatement(sqlite3* db, std::string_view sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    return SqliteStatement(raw);
}

// Binds text by length (keys and values may hold any bytes, including '\0').
inline int BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace eng
