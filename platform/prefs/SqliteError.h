#pragma once
// A failed SQLite call, carrying SQLite's result code so callers can tell a damaged file from an
// I/O or lock fault.

#include <stdexcept>
#include <string>

namespace prefs {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  // The extended SQLite result code.
  int Code() const { return code_; }
  // True when the file itself is damaged or not a database (as opposed to an I/O or lock fault).
  bool IsCorruption() const;
  // True when a read-only connection met a journal or log it must write to replay: a writer died
  // mid-commit, and a read-write connection recovers the file.
  bool NeedsRecovery() const;

 private:
  int code_;
};

}  // namespace prefs
