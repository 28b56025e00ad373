#pragma once
// One SQLite connection (RAII). Every failing call throws SqliteError.

#include <filesystem>
#include <string>
#include <string_view>

#include "prefs/SqliteError.h"
#include "prefs/SqliteStatement.h"

struct sqlite3;

namespace prefs {

// How a connection opens its file.
enum class SqliteOpenMode {
  ReadWriteCreate,  // creates a missing file
  Inspect,          // read-only, and closing leaves the file and its -wal/-shm as they were
  // Read-only on a medium that cannot be written at all (a read-only folder or file system):
  // the file is read as it stands, without locks or the shared-memory index.
  Immutable,
};

class SqliteConnection {
 public:
  // Opens the database file in the given mode. Throws SqliteError.
  SqliteConnection(const std::filesystem::path& file, SqliteOpenMode mode);
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  ~SqliteConnection();

  // Runs fixed SQL text (no parameters), discarding any result rows.
  void Execute(const char* sql);
  // Runs fixed SQL text and returns the first column of its first row as text ("" when no row).
  std::string QueryText(const char* sql);
  // Compiles one statement; values go in through its Bind calls, never into `sql`.
  SqliteStatement Prepare(std::string_view sql);
  // True when SQLite could only open the file for reading (write-protected file).
  bool IsReadOnly() const;
  // True while a transaction is open on this connection.
  bool IsInTransaction() const;
  // Milliseconds a statement waits for another connection's lock before failing with SQLITE_BUSY.
  void SetBusyTimeout(int milliseconds);

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace prefs
