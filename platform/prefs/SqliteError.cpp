#include "prefs/SqliteError.h"

#include <sqlite3.h>

namespace prefs {

bool SqliteError::IsCorruption() const {
  const int primary = code_ & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace prefs
