/*
 * Opens a SQLite file, prepares SQL on that handle and turns open and prepare failures into
 * SqliteError. Execute and QueryText both go through Prepare, whose result owns the compiled
 * statement. Statements must be destroyed before their connection, because sqlite3_close refuses
 * to close while one is unfinalized.
 */
#include "prefs/SqliteConnection.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace prefs {

SqliteConnection::SqliteConnection(const std::filesystem::path& file, SqliteOpenMode mode) {
  const int flags = mode == SqliteOpenMode::Inspect ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still leave a handle, and the destructor does not run after a throwing
    // constructor. The message belongs to that handle, so it is copied before the close.
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(rc, fmt::format("opening the database: {}", message));
  }
  // NeedsRecovery() compares extended codes, which later calls return only after this.
  sqlite3_extended_result_codes(db_, 1);
  if (mode == SqliteOpenMode::Inspect) {
    // Closing the last connection normally checkpoints the log into the file and deletes it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

void SqliteConnection::Execute(const char* sql) {
  SqliteStatement stmt = Prepare(sql);
  while (stmt.Step()) {
  }
}

std::string SqliteConnection::QueryText(const char* sql) {
  SqliteStatement stmt = Prepare(sql);
  return stmt.Step() ? stmt.ColumnText(0) : std::string();
}

SqliteStatement SqliteConnection::Prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The null tail argument means text after the first statement is ignored.
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    throw SqliteError(rc, fmt::format("preparing '{}': {}", sql, sqlite3_errmsg(db_)));
  }
  return SqliteStatement(stmt);
}

bool SqliteConnection::IsReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

bool SqliteConnection::IsInTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

void SqliteConnection::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

}  // namespace prefs
