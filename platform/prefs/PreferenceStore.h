#pragma once
// The player's preference store: a flat key-value store of int, float and string values kept in
// one SQLite file (`prefs.sqlite`, WAL mode) inside the data directory.
//
// All rows are loaded at open and the whole store lives in memory; reads never touch the file.
// Writes change the in-memory copy at once and are flushed in one transaction by
// CommitIfDirty(), which the engine calls at the end of every frame, or by Save(), an explicit
// flush; the destructor flushes what is left. A killed process therefore loses at most its last
// frame, and the transaction keeps the file consistent.
//
// A journal or log that a process killed mid-commit left behind is replayed at open (on file
// systems without WAL too, where the store keeps a rollback journal). Opening never throws: a
// file that is not a valid store is moved aside to
// `prefs.sqlite.corrupt-<UTC timestamp>` and the store starts empty; if no file can be used at
// all the store runs in memory only. Both cases are reported through the error sink.
// Not thread-safe: use it from the main loop.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace prefs {

class SqliteConnection;

// Receives one line per fault (unusable file, failed commit, ignored row).
using ErrorSink = std::function<void(const std::string&)>;

class PreferenceStore {
 public:
  // One stored value, and the whole store as held in memory.
  using Value = std::variant<int, float, std::string>;
  using Cache = std::map<std::string, Value, std::less<>>;

  // The store's file name inside the data directory.
  static constexpr const char* kFileName = "prefs.sqlite";

  // Opens or creates `dir`/prefs.sqlite (creating `dir` too). An empty sink writes to stderr.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dir, ErrorSink sink = {});
  // A store without a file: commits only clear the dirty state.
  static std::unique_ptr<PreferenceStore> InMemory(ErrorSink sink = {});

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  // Flushes pending writes (errors go to the sink).
  ~PreferenceStore();

  // The stored int, or `def` when the key is absent or holds another type.
  int GetInt(std::string_view key, int def = 0) const;
  // Stores an int, replacing a value of any type under that key.
  void SetInt(std::string_view key, int value);
  // The stored float, or `def` when the key is absent or holds another type.
  float GetFloat(std::string_view key, float def = 0.0f) const;
  // Stores a float, replacing a value of any type under that key.
  void SetFloat(std::string_view key, float value);
  // The stored string, or `def` when the key is absent or holds another type.
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  // Stores a string, replacing a value of any type under that key.
  void SetString(std::string_view key, std::string_view value);
  // True when the key holds a value of any type.
  bool HasKey(std::string_view key) const;
  // Removes one key; the removal is committed like a write.
  void DeleteKey(std::string_view key);
  // Removes every key; committed like a write.
  void DeleteAll();

  // Commits pending changes now; a failure is reported every time and the changes stay pending.
  void Save();
  // Commits pending changes in one transaction, or does nothing when no key changed. Called once
  // per frame; a failure keeps the changes pending for the next frame and is reported once.
  void CommitIfDirty();
  // True while changes are waiting for a commit.
  bool IsDirty() const;
  // The backing file; empty when the store runs in memory.
  const std::filesystem::path& File() const { return file_; }

 private:
  PreferenceStore(std::unique_ptr<SqliteConnection> db, std::filesystem::path file, Cache cache, ErrorSink sink);
  void Put(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;
  void Commit(bool reportEveryFailure);
  void Report(const std::string& line) const;

  std::unique_ptr<SqliteConnection> db_;
  std::filesystem::path file_;
  Cache cache_;
  std::set<std::string, std::less<>> dirtyKeys_;
  bool clearAll_ = false;
  std::string lastCommitError_;
  ErrorSink sink_;
};

}  // namespace prefs
