/*
 * Scratch directories, a raw SQLite connection and whole-file helpers let tests set up and inspect
 * files independently of the store. TempDir throws when it cannot create its directory, while
 * RawDb and WriteFile record a non-fatal gtest failure and carry on, so a caller may continue with
 * empty or partial results. Scalar goes through Query, so its whole SQL text runs even though one
 * value is kept.
 */
#include "PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace prefs::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "tp-prefs-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and the pattern holds
  // the real name only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports file system errors without throwing, since an exception
  // leaving a destructor would end the test process.
  fs::remove_all(path_, ec);
}

RawDb::RawDb(const fs::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "raw open of " << file << ": " << sqlite3_errmsg(db_);
  }
}

RawDb::~RawDb() { sqlite3_close(db_); }

std::vector<std::vector<std::string>> RawDb::Query(const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  const char* tail = sql.c_str();
  while (*tail != '\0') {
    sqlite3_stmt* stmt = nullptr;
    // Each call compiles one statement and moves tail past it, so "INSERT ...; SELECT ..." takes
    // two rounds, and rows from all statements land in one list.
    if (sqlite3_prepare_v2(db_, tail, -1, &stmt, &tail) != SQLITE_OK) {
      ADD_FAILURE() << "raw prepare of '" << sql << "': " << sqlite3_errmsg(db_);
      return rows;
    }
    if (stmt == nullptr) continue;  // trailing whitespace or comment
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const auto* text = sqlite3_column_text(stmt, c);
        row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
      }
    }
    if (rc != SQLITE_DONE) ADD_FAILURE() << "raw step of '" << sql << "': " << sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
  }
  return rows;
}

std::string RawDb::Scalar(const std::string& sql) {
  const auto rows = Query(sql);
  return rows.empty() || rows.front().empty() ? std::string() : rows.front().front();
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
      found.push_back(entry.path());
    }
  }
  // Directory iteration order is unspecified; sorting gives tests a stable order.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace prefs::test
