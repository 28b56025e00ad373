#pragma once
// Test helpers for the preference store: a scratch directory, a second raw SQLite connection to
// look at what really reached the file, and an error sink that records its lines.

#include <filesystem>
#include <string>
#include <vector>

#include "prefs/PreferenceStore.h"

struct sqlite3;

namespace prefs::test {

// A fresh directory under the system temp dir, removed with everything in it at scope exit.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An independent connection to a database file; every call fails the test on an SQLite error.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& file);
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  ~RawDb();
  // Runs SQL text; returns every row, each column as text ("NULL" for NULL).
  std::vector<std::vector<std::string>> Query(const std::string& sql);
  // The first column of the first row, or "" without rows.
  std::string Scalar(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

// Collects the lines a store reports.
struct ErrorLog {
  std::vector<std::string> lines;
  ErrorSink Sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

// The whole content of a file ("" when it does not exist).
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
// Entries of `dir` whose name contains ".corrupt-", sorted.
std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& dir);

}  // namespace prefs::test
