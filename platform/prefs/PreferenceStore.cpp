#include "prefs/PreferenceStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "prefs/SqliteConnection.h"

namespace prefs {

namespace fs = std::filesystem;

namespace {

static_assert(sizeof(int) == 4, "preference ints are 32-bit");

// Bumped whenever the table layout changes; a file with another version is not this store.
constexpr std::int64_t kSchemaVersion = 1;
// A frame commit waits this long for another process's lock before giving up until next frame.
constexpr int kBusyTimeoutMs = 100;

// The type tag stored beside each value. The value column has no declared type, so SQLite keeps
// each value's own storage class; the tag keeps a float NaN (stored as NULL) a float.
enum class Kind : std::int64_t { Int = 0, Float = 1, String = 2 };

void WriteToStderr(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

void Emit(const ErrorSink& sink, const std::string& line) noexcept {
  try {
    if (sink) {
      sink(line);
    } else {
      WriteToStderr(line);
    }
  } catch (...) {
    // A failing sink must not take the game down; the line is lost.
  }
}

enum class OpenFault {
  None,
  InvalidStore,  // the file is damaged or something else: move it aside and start fresh
  Unusable,      // the file cannot be opened or written (I/O, permissions, locks): leave it be
};

// The files SQLite keeps beside a database: the log and its index in WAL mode, the rollback
// journal otherwise (and during the first switch to WAL).
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

struct Opened {
  std::unique_ptr<SqliteConnection> db;
  std::vector<std::string> companionsBefore;  // of kCompanions, those present before we looked
  PreferenceStore::Cache cache;
  std::vector<std::string> notes;
  OpenFault fault = OpenFault::None;
  std::string reason;
};

enum class SchemaState { Empty, Ours, Foreign };

// Looks at the schema without changing anything, so a file that turns out not to be ours is
// moved aside exactly as it was. Sets `reason` for a foreign schema.
SchemaState InspectSchema(SqliteConnection& db, std::string& reason) {
  const auto queryInt = [&db](const char* sql) {
    SqliteStatement stmt = db.Prepare(sql);
    return stmt.Step() ? stmt.ColumnInt(0) : std::int64_t{0};
  };
  const std::int64_t version = queryInt("PRAGMA user_version");
  const std::int64_t objectCount = queryInt("SELECT count(*) FROM sqlite_schema");
  if (version == 0 && objectCount == 0) return SchemaState::Empty;
  if (version != kSchemaVersion) {
    reason = fmt::format("not a preference store: schema version {}, expected {}", version, kSchemaVersion);
    return SchemaState::Foreign;
  }

  SqliteStatement columns = db.Prepare("SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
  const std::pair<const char*, std::int64_t> expected[] = {{"key", 1}, {"kind", 0}, {"value", 0}};
  std::size_t seen = 0;
  bool matches = true;
  while (columns.Step()) {
    matches = matches && seen < std::size(expected) && columns.ColumnText(0) == expected[seen].first &&
              columns.ColumnInt(1) == expected[seen].second;
    ++seen;
  }
  if (seen == 0) {
    reason = "no 'prefs' table";
    return SchemaState::Foreign;
  }
  if (!matches || seen != std::size(expected)) {
    reason = "table 'prefs' does not have the columns (key, kind, value)";
    return SchemaState::Foreign;
  }
  return SchemaState::Ours;
}

void CreateSchema(SqliteConnection& db) {
  // IF NOT EXISTS: another process may have created the same table since we looked.
  db.Execute("BEGIN IMMEDIATE");
  db.Execute(
      "CREATE TABLE IF NOT EXISTS prefs ("
      " key TEXT PRIMARY KEY NOT NULL,"
      " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
      " value)");
  db.Execute(fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str());
  db.Execute("COMMIT");
}

// Decodes one (key, kind, value) row; nullopt when the value does not fit its tag.
std::optional<PreferenceStore::Value> DecodeRow(const SqliteStatement& row) {
  if (row.ColumnType(1) != SqliteType::Integer) return std::nullopt;
  const std::int64_t kind = row.ColumnInt(1);
  const SqliteType type = row.ColumnType(2);
  if (kind == static_cast<std::int64_t>(Kind::Int) && type == SqliteType::Integer) {
    const std::int64_t v = row.ColumnInt(2);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      return std::nullopt;
    }
    return PreferenceStore::Value(static_cast<int>(v));
  }
  if (kind == static_cast<std::int64_t>(Kind::Float) && type == SqliteType::Float) {
    const double v = row.ColumnDouble(2);
    if (std::isfinite(v) && std::fabs(v) > double{std::numeric_limits<float>::max()}) {
      return std::nullopt;
    }
    return PreferenceStore::Value(static_cast<float>(v));
  }
  if (kind == static_cast<std::int64_t>(Kind::Float) && type == SqliteType::Null) {
    return PreferenceStore::Value(std::numeric_limits<float>::quiet_NaN());
  }
  if (kind == static_cast<std::int64_t>(Kind::String) && type == SqliteType::Text) {
    return PreferenceStore::Value(row.ColumnText(2));
  }
  return std::nullopt;
}

// Checks an existing file through a read-only connection, so that a file which is not a valid
// store keeps its exact bytes and its -wal/-shm files for the move aside. Sets `result.fault`
// and `result.reason` on failure.
SchemaState InspectOnce(const fs::path& file, Opened& result) {
  SqliteConnection probe(file, SqliteOpenMode::Inspect);
  probe.SetBusyTimeout(kBusyTimeoutMs);
  // The first statement reads the header, so a file that is no database fails right here.
  const std::string integrity = probe.QueryText("PRAGMA integrity_check");
  if (integrity != "ok") {
    result.fault = OpenFault::InvalidStore;
    result.reason = fmt::format("integrity check failed: {}", integrity);
    return SchemaState::Foreign;
  }
  const SchemaState schema = InspectSchema(probe, result.reason);
  if (schema == SchemaState::Foreign) result.fault = OpenFault::InvalidStore;
  return schema;
}

// Replays what a writer killed mid-commit left behind (a hot rollback journal, a log whose index
// must be rebuilt): the first read of a read-write connection does it, as any SQLite reader would.
void Recover(const fs::path& file) {
  SqliteConnection db(file, SqliteOpenMode::ReadWriteCreate);
  db.SetBusyTimeout(kBusyTimeoutMs);
  db.QueryText("SELECT count(*) FROM sqlite_schema");
}

// Inspects the file; when a read-only look is not possible before a killed writer's journal is
// replayed, replays it and looks again. Replaying changes the file only as any reader would.
SchemaState Inspect(const fs::path& file, Opened& result) {
  try {
    return InspectOnce(file, result);
  } catch (const SqliteError& e) {
    if (!e.NeedsRecovery()) throw;
  }
  Recover(file);
  return InspectOnce(file, result);
}

Opened TryOpen(const fs::path& file) {
  Opened result;
  try {
    std::error_code ec;
    for (const char* suffix : kCompanions) {
      if (fs::exists(file.string() + suffix, ec)) result.companionsBefore.emplace_back(suffix);
    }
    const SchemaState schema = fs::exists(file, ec) ? Inspect(file, result) : SchemaState::Empty;
    if (result.fault != OpenFault::None) return result;

    auto db = std::make_unique<SqliteConnection>(file, SqliteOpenMode::ReadWriteCreate);
    if (db->IsReadOnly()) {
      result.fault = OpenFault::Unusable;
      result.reason = "the file is write-protected";
      return result;
    }
    db->SetBusyTimeout(kBusyTimeoutMs);
    const std::string mode = db->QueryText("PRAGMA journal_mode = WAL");
    if (mode != "wal") {
      result.notes.push_back(
          fmt::format("prefs: '{}' cannot use write-ahead logging (journal mode '{}'); continuing without it",
                      file.string(), mode));
    }
    // NORMAL in WAL mode never corrupts; it may only lose the last commits on power loss. A
    // rollback journal needs FULL for that.
    db->Execute(mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
    if (schema == SchemaState::Empty) CreateSchema(*db);

    SqliteStatement rows = db->Prepare("SELECT key, kind, value FROM prefs");
    while (rows.Step()) {
      std::string key = rows.ColumnText(0);
      if (std::optional<PreferenceStore::Value> value = DecodeRow(rows)) {
        result.cache.insert_or_assign(std::move(key), std::move(*value));
      } else {
        result.notes.push_back(
            fmt::format("prefs: ignoring key '{}' in '{}': its value does not match its type", key, file.string()));
      }
    }
    result.db = std::move(db);
  } catch (const SqliteError& e) {
    result.fault = e.IsCorruption() ? OpenFault::InvalidStore : OpenFault::Unusable;
    result.reason = e.what();
    result.cache.clear();
    result.notes.clear();
  }
  return result;
}

// The rows of a store that cannot be written (a read-only folder, a write-protected file), read as
// they stand; nullopt when even that fails or the file is not a store.
std::optional<PreferenceStore::Cache> ReadWithoutWriting(const fs::path& file, std::vector<std::string>& notes) {
  for (const SqliteOpenMode mode : {SqliteOpenMode::Inspect, SqliteOpenMode::Immutable}) {
    try {
      SqliteConnection db(file, mode);
      db.SetBusyTimeout(kBusyTimeoutMs);
      std::string reason;
      if (InspectSchema(db, reason) != SchemaState::Ours) return std::nullopt;
      PreferenceStore::Cache cache;
      SqliteStatement rows = db.Prepare("SELECT key, kind, value FROM prefs");
      while (rows.Step()) {
        std::string key = rows.ColumnText(0);
        if (std::optional<PreferenceStore::Value> value = DecodeRow(rows)) {
          cache.insert_or_assign(std::move(key), std::move(*value));
        } else {
          notes.push_back(
              fmt::format("prefs: ignoring key '{}' in '{}': its value does not match its type", key, file.string()));
        }
      }
      return cache;
    } catch (const SqliteError&) {
      notes.clear();  // the next way of reading it, if any, reports afresh
    }
  }
  return std::nullopt;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                     utc.tm_min, utc.tm_sec);
}

// Renames `file` and the companions it had before we opened it to `<file>.corrupt-<stamp>[-n]`
// so they stay an openable set; companions our inspection created are removed. Returns the new
// main file name, or sets `error`.
fs::path MoveAside(const fs::path& file, const std::vector<std::string>& companionsBefore, std::string& error) {
  const std::string stamp = UtcStamp();
  std::error_code ec;
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = file.string() + ".corrupt-" + stamp + (n > 1 ? fmt::format("-{}", n) : "");
    bool taken = fs::exists(aside, ec);
    for (const char* suffix : kCompanions) taken = taken || fs::exists(aside.string() + suffix, ec);
    if (!taken) break;
    if (n == 1000) {
      error = "no free name to move it aside";
      return {};
    }
  }
  fs::rename(file, aside, ec);
  if (ec) {
    error = fmt::format("cannot move it aside: {}", ec.message());
    return {};
  }
  for (const char* suffix : kCompanions) {
    const fs::path companion = file.string() + suffix;
    if (!fs::exists(companion, ec)) continue;
    const bool wasThere = std::find(companionsBefore.begin(), companionsBefore.end(), suffix) != companionsBefore.end();
    // A stale log left beside a fresh file could be replayed into it, so this must succeed too.
    if (wasThere) {
      fs::rename(companion, aside.string() + suffix, ec);
    } else {
      fs::remove(companion, ec);
    }
    if (ec) {
      error = fmt::format("cannot move '{}' aside: {}", companion.string(), ec.message());
      return {};
    }
  }
  return aside;
}

bool IsSame(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<SqliteConnection> db, fs::path file, Cache cache, ErrorSink sink)
    : db_(std::move(db)), file_(std::move(file)), cache_(std::move(cache)), sink_(std::move(sink)) {}

PreferenceStore::~PreferenceStore() { Commit(true); }

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory(ErrorSink sink) {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(nullptr, {}, {}, std::move(sink)));
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& dir, ErrorSink sink) {
  const std::string lostNote = "progress will not be saved this session";
  try {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      Emit(sink,
           fmt::format("prefs: cannot create the data directory '{}' ({}); {}", dir.string(), ec.message(), lostNote));
      return InMemory(std::move(sink));
    }
    const fs::path file = dir / kFileName;
    Opened opened = TryOpen(file);
    if (opened.fault == OpenFault::InvalidStore) {
      std::string moveError;
      const fs::path aside = MoveAside(file, opened.companionsBefore, moveError);
      if (!moveError.empty()) {
        Emit(sink, fmt::format("prefs: '{}' is not a valid preference store ({}) and {}; {}", file.string(),
                               opened.reason, moveError, lostNote));
        return InMemory(std::move(sink));
      }
      Emit(sink, fmt::format("prefs: '{}' is not a valid preference store ({}); moved it to '{}' and "
                             "starting from defaults",
                             file.string(), opened.reason, aside.string()));
      opened = TryOpen(file);
    }
    if (opened.fault != OpenFault::None) {
      // The player's progress is still there to play from, even where it cannot be added to.
      std::vector<std::string> notes;
      std::error_code existsError;
      if (fs::exists(file, existsError)) {
        if (std::optional<Cache> saved = ReadWithoutWriting(file, notes)) {
          Emit(sink, fmt::format("prefs: '{}' cannot be written ({}); playing from the progress saved there, but {}",
                                 file.string(), opened.reason, lostNote));
          for (const std::string& note : notes) Emit(sink, note);
          return std::unique_ptr<PreferenceStore>(new PreferenceStore(nullptr, {}, std::move(*saved), std::move(sink)));
        }
      }
      Emit(sink, fmt::format("prefs: cannot use '{}' ({}); {}", file.string(), opened.reason, lostNote));
      return InMemory(std::move(sink));
    }
    for (const std::string& note : opened.notes) Emit(sink, note);
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(std::move(opened.db), file, std::move(opened.cache), std::move(sink)));
  } catch (const std::exception& e) {
    Emit(sink, fmt::format("prefs: cannot open the store in '{}' ({}); {}", dir.string(), e.what(), lostNote));
  } catch (...) {
    Emit(sink, fmt::format("prefs: cannot open the store in '{}'; {}", dir.string(), lostNote));
  }
  return InMemory(std::move(sink));
}

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
  const auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
  const Value* v = Find(key);
  const int* i = v != nullptr ? std::get_if<int>(v) : nullptr;
  return i != nullptr ? *i : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
  const Value* v = Find(key);
  const float* f = v != nullptr ? std::get_if<float>(v) : nullptr;
  return f != nullptr ? *f : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
  const Value* v = Find(key);
  const std::string* s = v != nullptr ? std::get_if<std::string>(v) : nullptr;
  return s != nullptr ? *s : std::string(def);
}

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PreferenceStore::SetInt(std::string_view key, int value) { Put(key, Value(value)); }

void PreferenceStore::SetFloat(std::string_view key, float value) { Put(key, Value(value)); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Put(key, Value(std::string(value))); }

void PreferenceStore::Put(std::string_view key, Value value) {
  const auto it = cache_.find(key);
  if (it != cache_.end()) {
    // Rewriting the same value changes nothing, so it costs no commit.
    if (IsSame(it->second, value)) return;
    it->second = std::move(value);
  } else {
    cache_.emplace(std::string(key), std::move(value));
  }
  dirtyKeys_.emplace(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = cache_.find(key);
  if (it == cache_.end()) return;
  cache_.erase(it);
  dirtyKeys_.emplace(key);
}

void PreferenceStore::DeleteAll() {
  cache_.clear();
  dirtyKeys_.clear();
  // Also clears rows that were ignored at open and so never reached the cache.
  clearAll_ = true;
}

bool PreferenceStore::IsDirty() const { return clearAll_ || !dirtyKeys_.empty(); }

void PreferenceStore::Save() { Commit(true); }

void PreferenceStore::CommitIfDirty() { Commit(false); }

void PreferenceStore::Report(const std::string& line) const { Emit(sink_, line); }

void PreferenceStore::Commit(bool reportEveryFailure) {
  if (!IsDirty()) return;
  if (db_ == nullptr) {
    dirtyKeys_.clear();
    clearAll_ = false;
    return;
  }
  std::string failure;
  try {
    db_->Execute("BEGIN IMMEDIATE");
    try {
      if (clearAll_) db_->Execute("DELETE FROM prefs");
      SqliteStatement upsert = db_->Prepare(
          "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
          "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
      SqliteStatement erase = db_->Prepare("DELETE FROM prefs WHERE key = ?1");
      for (const std::string& key : dirtyKeys_) {
        const Value* value = Find(key);
        if (value == nullptr) {
          erase.BindText(1, key);
          erase.Step();
          erase.Reset();
          continue;
        }
        upsert.BindText(1, key);
        if (const int* i = std::get_if<int>(value)) {
          upsert.BindInt(2, static_cast<std::int64_t>(Kind::Int));
          upsert.BindInt(3, *i);
        } else if (const float* f = std::get_if<float>(value)) {
          upsert.BindInt(2, static_cast<std::int64_t>(Kind::Float));
          // SQLite stores NaN as NULL, which the Float tag reads back as NaN.
          upsert.BindDouble(3, double{*f});
        } else {
          upsert.BindInt(2, static_cast<std::int64_t>(Kind::String));
          upsert.BindText(3, std::get<std::string>(*value));
        }
        upsert.Step();
        upsert.Reset();
      }
      db_->Execute("COMMIT");
    } catch (...) {
      if (db_->IsInTransaction()) {
        try {
          db_->Execute("ROLLBACK");
        } catch (...) {
          // The rollback's own failure adds nothing to the original error.
        }
      }
      throw;
    }
    dirtyKeys_.clear();
    clearAll_ = false;
    lastCommitError_.clear();
    return;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  // Every frame retries, so a persisting fault is reported once, not sixty times a second.
  if (reportEveryFailure || failure != lastCommitError_) {
    Report(fmt::format("prefs: cannot save to '{}' ({}); will retry", file_.string(), failure));
  }
  lastCommitError_ = std::move(failure);
}

}  // namespace prefs
