/*
 * Opens an SQLite file in one of three modes and throws SqliteError when opening or compiling
 * fails. Execute and QueryText both run through Prepare, which hands out a statement bound to this
 * connection's handle. Statements must be destroyed before the connection, since sqlite3_close
 * refuses while one is unfinalized.
 */
#include "prefs/SqliteConnection.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace prefs {

namespace {

// The file as an SQLite URI that opens it immutable: "?", "#" and "%" in the path are escaped.
std::string ImmutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '?' || c == '#' || c == '%') {
      // Unescaped, "?" would start the query part and "#" the fragment, cutting the path short:
      // "a#1" becomes "a%231".
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file, SqliteOpenMode mode) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  std::string name = file.string();
  if (mode == SqliteOpenMode::Inspect) flags = SQLITE_OPEN_READONLY;
  if (mode == SqliteOpenMode::Immutable) {
    flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    name = ImmutableUri(std::filesystem::absolute(file));
  }
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The message is copied before the close because its text belongs to the handle, which is null
    // only when SQLite could not allocate it.
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // A failed open still yields a handle, and the destructor does not run after a throwing
    // constructor.
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(rc, fmt::format("opening the database: {}", message));
  }
  sqlite3_extended_result_codes(db_, 1);
  if (mode != SqliteOpenMode::ReadWriteCreate) {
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
  // The length is passed because a string_view need not end in NUL; only the first statement in
  // the text is compiled.
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    throw SqliteError(rc, fmt::format("preparing '{}': {}", sql, sqlite3_errmsg(db_)));
  }
  return SqliteStatement(stmt);
}

bool SqliteConnection::IsReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

// Autocommit is off from BEGIN until COMMIT or ROLLBACK.
bool SqliteConnection::IsInTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

void SqliteConnection::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

}  // namespace prefs
