/*
 * Sorts SQLite result codes for the open path.
 */
#include "prefs/SqliteError.h"

#include <sqlite3.h>

namespace prefs {

bool SqliteError::IsCorruption() const {
  // The low byte is the primary code: 267 (SQLITE_CORRUPT_VTAB) gives 11, SQLITE_CORRUPT.
  const int primary = code_ & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool SqliteError::NeedsRecovery() const {
  return code_ == SQLITE_READONLY_ROLLBACK || code_ == SQLITE_READONLY_RECOVERY || code_ == SQLITE_READONLY_CANTINIT;
}

}  // namespace prefs
