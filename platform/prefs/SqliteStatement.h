#pragma once
// One prepared SQLite statement (RAII). Values only ever reach SQL through bound parameters;
// every failing call throws SqliteError.

#include <cstdint>
#include <string>
#include <string_view>

#include "prefs/SqliteError.h"

struct sqlite3_stmt;

namespace prefs {

// Storage class of a result column, mirroring SQLite's fundamental types.
enum class SqliteType { Integer, Float, Text, Blob, Null };

class SqliteStatement {
 public:
  SqliteStatement(SqliteStatement&&) noexcept;
  SqliteStatement& operator=(SqliteStatement&&) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  // Binds text to parameter `index` (1-based); the text is copied, so the view may die after.
  void BindText(int index, std::string_view text);
  // Binds a 64-bit integer to parameter `index` (1-based).
  void BindInt(int index, std::int64_t value);
  // Binds a double to parameter `index` (1-based); SQLite stores NaN as NULL.
  void BindDouble(int index, double value);
  // Runs one step: true when a result row is available, false when the statement is done.
  bool Step();
  // Makes the statement runnable again and clears its bindings.
  void Reset();

  // Storage class of column `column` (0-based) in the current row.
  SqliteType ColumnType(int column) const;
  // Column `column` of the current row as a 64-bit integer.
  std::int64_t ColumnInt(int column) const;
  // Column `column` of the current row as a double.
  double ColumnDouble(int column) const;
  // Column `column` of the current row as text, embedded NULs included.
  std::string ColumnText(int column) const;

 private:
  friend class SqliteConnection;
  explicit SqliteStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  [[noreturn]] void Fail(int code, std::string_view what) const;

  sqlite3_stmt* stmt_;
};

}  // namespace prefs
