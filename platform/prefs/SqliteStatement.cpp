/*
 * Runs one compiled statement: bind parameters, step through rows, read columns, then reset before
 * binding again. The object owns its handle, and a move leaves the source null, which finalizes as
 * a no-op. Failed binds and steps go through Fail, which throws with the connection's error text.
 */
#include "prefs/SqliteStatement.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <utility>

namespace prefs {

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Fail(int code, std::string_view what) const {
  // The text describes the connection's latest error, so Fail must run before another call on it.
  sqlite3* db = sqlite3_db_handle(stmt_);
  const char* detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw SqliteError(code, fmt::format("{}: {}", what, detail));
}

void SqliteStatement::BindText(int index, std::string_view text) {
  const int rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) Fail(rc, "binding a text parameter");
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
  const int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) Fail(rc, "binding an integer parameter");
}

void SqliteStatement::BindDouble(int index, double value) {
  const int rc = sqlite3_bind_double(stmt_, index, value);
  if (rc != SQLITE_OK) Fail(rc, "binding a real parameter");
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Any other code throws, including SQLITE_BUSY once the busy timeout runs out.
  Fail(rc, fmt::format("running '{}'", sqlite3_sql(stmt_)));
}

void SqliteStatement::Reset() {
  // The result of reset repeats the last step's error, which Step() has already thrown.
  sqlite3_reset(stmt_);
  // sqlite3_reset alone keeps bindings; once cleared, parameters are NULL until bound again.
  sqlite3_clear_bindings(stmt_);
}

SqliteType SqliteStatement::ColumnType(int column) const {
  // Ask for the type before reading the value, since it is undefined after SQLite converts the
  // column.
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
      return SqliteType::Integer;
    case SQLITE_FLOAT:
      return SqliteType::Float;
    case SQLITE_TEXT:
      return SqliteType::Text;
    case SQLITE_BLOB:
      return SqliteType::Blob;
    default:
      return SqliteType::Null;
  }
}

std::int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string SqliteStatement::ColumnText(int column) const {
  // Fetching the text may convert the value, so the byte count is read afterwards to match it.
  // NULL and empty text both return "".
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  const int size = sqlite3_column_bytes(stmt_, column);
  if (text == nullptr || size <= 0) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

}  // namespace prefs
