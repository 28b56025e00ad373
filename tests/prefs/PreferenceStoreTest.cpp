/*
 * Tests a store that keeps typed key-value pairs in memory and commits them to a SQLite file.
 * After a first test without a file, a fixture gives each test its own directory and error log.
 * Tests write through a store, then check the outcome by reopening it or by reading the file over
 * a second, raw connection. Later ones prepare damaged, locked or half-written files first and
 * check whether opening moves them aside, reads them, rolls them back or falls back to memory.
 * Destroying a store flushes its pending changes, so the scopes around stores are part of what is
 * tested.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "PrefsTestSupport.h"
#include "prefs/PreferenceStore.h"

namespace prefs {
namespace {

namespace fs = std::filesystem;
using test::AsideFiles;
using test::ErrorLog;
using test::RawDb;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
using ::testing::HasSubstr;

// Shared setup for the file-backed tests. Stores are locals of the test body, so they flush and
// close before dir_ and log_ are destroyed. The log collects lines across every OpenStore call of
// a test, so an expected line count covers all opens so far.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<PreferenceStore> OpenStore() { return PreferenceStore::Open(dir_.Path(), log_.Sink()); }
  fs::path StoreFile() const { return dir_.Path() / PreferenceStore::kFileName; }

  TempDir dir_;
  ErrorLog log_;
};

TEST(PreferenceStoreValues, DefaultsTypeMismatchAndReplacement) {
  const auto store = PreferenceStore::InMemory();

  // Never written: the read's default, explicit or implicit.
  EXPECT_FALSE(store->HasKey("absent"));
  EXPECT_EQ(store->GetInt("absent"), 0);
  EXPECT_EQ(store->GetInt("absent", 7), 7);
  EXPECT_EQ(store->GetFloat("absent"), 0.0f);
  EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("absent"), "");
  EXPECT_EQ(store->GetString("absent", "dflt"), "dflt");

  // Stored zeros are values, not absence.
  store->SetInt("zeroInt", 0);
  store->SetFloat("zeroFloat", 0.0f);
  store->SetString("emptyString", "");
  EXPECT_TRUE(store->HasKey("zeroInt"));
  EXPECT_EQ(store->GetInt("zeroInt", 7), 0);
  EXPECT_EQ(store->GetFloat("zeroFloat", 2.5f), 0.0f);
  EXPECT_EQ(store->GetString("emptyString", "dflt"), "");

  // Read with another type: that read's default.
  store->SetInt("int", 5);
  store->SetFloat("float", 1.5f);
  store->SetString("string", "text");
  // No conversion takes place even where one would be exact: the stored int 5 read as a float
  // gives the default -1, not 5.
  EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("int", "d"), "d");
  EXPECT_EQ(store->GetInt("float", -1), -1);
  EXPECT_EQ(store->GetString("float"), "");
  EXPECT_EQ(store->GetInt("string", -1), -1);
  EXPECT_EQ(store->GetFloat("string"), 0.0f);

  // Writing another type replaces the value.
  store->SetString("int", "now a string");
  // A key holds one value of one type, so the earlier int 5 is gone and not kept beside the
  // string.
  EXPECT_EQ(store->GetInt("int", -1), -1);
  EXPECT_EQ(store->GetString("int"), "now a string");

  store->DeleteKey("float");
  EXPECT_FALSE(store->HasKey("float"));
  EXPECT_EQ(store->GetFloat("float", 3.0f), 3.0f);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("string"));
  EXPECT_FALSE(store->HasKey("zeroInt"));
}

// A value as written, compared exactly (floats bit for bit, so -0 and NaN count).
struct StoredCase {
  std::string key;
  PreferenceStore::Value value;
};

void ExpectHolds(const PreferenceStore& store, const StoredCase& c) {
  SCOPED_TRACE(fmt::format("key '{}'", c.key));
  // A fatal assertion leaves only this helper, so the caller's loop still goes on to the remaining
  // keys.
  ASSERT_TRUE(store.HasKey(c.key));
  if (const int* i = std::get_if<int>(&c.value)) {
    // The default is picked to differ from the stored value, so a lost value cannot pass as a
    // match: a stored 1 is read with default 2, anything else with default 1.
    EXPECT_EQ(store.GetInt(c.key, *i == 1 ? 2 : 1), *i);
    EXPECT_EQ(store.GetFloat(c.key, 9.0f), 9.0f) << "an int must stay an int";
  } else if (const float* f = std::get_if<float>(&c.value)) {
    // Comparing bits is needed because NaN is unequal to itself and -0 equals 0 under ==, so a
    // plain comparison would reject the first and miss a lost sign on the second.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(c.key, 12345.0f)), std::bit_cast<std::uint32_t>(*f));
    EXPECT_EQ(store.GetInt(c.key, 9), 9) << "a float must stay a float";
  } else {
    EXPECT_EQ(store.GetString(c.key, "<default>"), std::get<std::string>(c.value));
    EXPECT_EQ(store.GetInt(c.key, 9), 9) << "a string must stay a string";
  }
}

TEST_F(PreferenceStoreTest, EveryValueSurvivesReopenExactly) {
  const std::vector<StoredCase> cases = {
      {"int.min", std::numeric_limits<int>::min()},
      {"int.max", std::numeric_limits<int>::max()},
      {"int.zero", 0},
      {"float.fraction", 0.1f},
      {"float.negativeZero", -0.0f},
      {"float.integral", 3.0f},
      {"float.infinity", -std::numeric_limits<float>::infinity()},
      {"float.nan", std::numeric_limits<float>::quiet_NaN()},
      {"float.tiny", std::numeric_limits<float>::denorm_min()},
      {"string.empty", std::string()},
      {"string.unicode", std::string("Farbe \xc3\xbc \xe2\x9c\x93")},
      {"string.embeddedNul", std::string("a\0b", 3)},
      {"string.sql", std::string("'); DROP TABLE prefs; --")},
      {"key'); DROP TABLE prefs; --", 42},
      {"", std::string("empty key")},
      {std::string("key\0nul", 7), 7},
  };
  {
    const auto store = OpenStore();
    // The same key is written twice before the commit, first as a string and then as an int, so
    // the last write must win with its type as well as its value.
    store->SetString("int.max", "replaced below by an int");
    for (const StoredCase& c : cases) {
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The variant's active type selects the setter at compile time, so each value goes
            // through the call for exactly its own type without an implicit conversion.
            if constexpr (std::is_same_v<T, int>) store->SetInt(c.key, v);
            if constexpr (std::is_same_v<T, float>) store->SetFloat(c.key, v);
            if constexpr (std::is_same_v<T, std::string>) store->SetString(c.key, v);
          },
          c.value);
    }
    store->Save();
  }
  const auto reopened = OpenStore();
  EXPECT_THAT(log_.lines, ::testing::IsEmpty());
  for (const StoredCase& c : cases) ExpectHolds(*reopened, c);
  // One case has the seven-byte key "key\0nul". If keys were cut at the NUL, it would come back as
  // "key", which no case writes.
  EXPECT_FALSE(reopened->HasKey("key"));
}

TEST_F(PreferenceStoreTest, DeletionsPersistAndPendingWritesFlushOnDestruction) {
  {
    const auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->Save();
    // This deletes a row that is already committed, so the flush has to remove it from the file
    // and not merely drop a pending write.
    store->DeleteKey("a");
    store->SetInt("c", 3);
    // No commit: destruction flushes the pending delete and write.
  }
  {
    const auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_EQ(store->GetInt("c"), 3);
    // Order within one batch matters: the delete must take effect before the write that follows
    // it, or "d" would be lost too.
    store->DeleteAll();
    store->SetInt("d", 4);
    store->Save();
  }
  const auto store = OpenStore();
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetInt("d"), 4);
  // Counting rows in the file shows that the deleted keys are really gone and not just hidden by
  // the store.
  EXPECT_EQ(RawDb(StoreFile()).Scalar("SELECT count(*) FROM prefs"), "1");
}

TEST_F(PreferenceStoreTest, CommitIfDirtyWritesOneBatchAndOnlyWhenSomethingChanged) {
  const auto store = OpenStore();
  RawDb raw(StoreFile());
  // SQLite changes this number when another connection has committed to the database. Values can
  // only be compared on the same connection, so every reading goes through raw, and commits made
  // by the store show up as a difference.
  const auto dataVersion = [&raw] { return raw.Scalar("PRAGMA data_version"); };

  store->SetInt("level", 3);
  store->SetString("name", "x");
  EXPECT_TRUE(store->IsDirty());
  EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), "0") << "writes must wait for the commit";

  const std::string before = dataVersion();
  store->CommitIfDirty();
  EXPECT_FALSE(store->IsDirty());
  EXPECT_THAT(raw.Query("SELECT key, value FROM prefs ORDER BY key"),
              ::testing::ElementsAre(::testing::ElementsAre("level", "3"), ::testing::ElementsAre("name", "x")));
  const std::string afterCommit = dataVersion();
  EXPECT_NE(afterCommit, before);

  // Nothing changed, including a rewrite of the same values: no transaction at all.
  store->CommitIfDirty();
  // The store compares the new value with the one it holds, so writing 3 over 3 leaves it clean
  // and the next CommitIfDirty has nothing to do.
  store->SetInt("level", 3);
  store->SetString("name", "x");
  EXPECT_FALSE(store->IsDirty());
  store->CommitIfDirty();
  EXPECT_EQ(dataVersion(), afterCommit);

  store->SetInt("level", 4);
  store->CommitIfDirty();
  EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = 'level'"), "4");
  EXPECT_THAT(log_.lines, ::testing::IsEmpty());
}

TEST_F(PreferenceStoreTest, SaveCommitsAtOnce) {
  const auto store = OpenStore();
  RawDb raw(StoreFile());
  store->SetFloat("volume", 0.5f);
  store->Save();
  EXPECT_FALSE(store->IsDirty());
  // 0.5 is exact in binary, so SQLite's text for it is just "0.5"; a value such as 0.1f would show
  // its rounding error here.
  EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = 'volume'"), "0.5");
}

TEST_F(PreferenceStoreTest, FailedCommitKeepsChangesAndRetries) {
  const auto store = OpenStore();
  RawDb locker(StoreFile());
  // BEGIN IMMEDIATE takes the write lock without changing anything, so commits fail until the
  // ROLLBACK below while the file stays intact.
  locker.Query("BEGIN IMMEDIATE");  // another writer holds the lock

  store->SetInt("stars", 9);
  store->CommitIfDirty();
  store->CommitIfDirty();
  EXPECT_TRUE(store->IsDirty());
  // Two failed CommitIfDirty calls give one line, and the failed Save then adds the second.
  ASSERT_EQ(log_.lines.size(), 1u) << "a persisting fault is reported once per frame streak";
  EXPECT_THAT(log_.lines[0], HasSubstr(StoreFile().string()));
  store->Save();
  EXPECT_EQ(log_.lines.size(), 2u) << "an explicit Save reports every failure";

  locker.Query("ROLLBACK");
  // "stars" is not set again after the lock is gone, so the 9 in the file can only come from the
  // change kept through the three failures.
  store->CommitIfDirty();
  EXPECT_FALSE(store->IsDirty());
  EXPECT_EQ(locker.Scalar("SELECT value FROM prefs WHERE key = 'stars'"), "9");
}

// Builds a bad store file (and maybe its log files) in `dir`.
using Corruption = std::function<void(const fs::path& dir)>;

// A fixed seed gives the same bytes on every run, so a failure can be repeated, and different
// seeds keep the files of one test distinguishable.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(rng() & 0xffu);
  return bytes;
}

// 400 values of 100 characters make at least 40,000 bytes of data, enough for the cases that cut
// the file at 20,000 bytes or overwrite its third page. The store is closed on return, so the
// caller can damage the file without an open connection.
void WriteFullStore(const fs::path& dir) {
  const auto store = PreferenceStore::Open(dir, [](const std::string&) {});
  for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'x'));
  store->Save();
}

// The damage is a function and not ready-made data, because the directory it works in exists only
// once the test is running.
struct CorruptionCase {
  const char* name;
  Corruption make;
  std::vector<const char*> companions;  // -wal/-shm files the case leaves beside the store
};

// GoogleTest finds this by argument-dependent lookup; without it, a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const CorruptionCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in a
// second ::testing::Test base.
class CorruptStoreTest : public PreferenceStoreTest, public ::testing::WithParamInterface<CorruptionCase> {};

TEST_P(CorruptStoreTest, IsMovedAsideReportedAndReplacedByAnEmptyStore) {
  const CorruptionCase& c = GetParam();
  c.make(dir_.Path());
  // The bytes are read before the store opens, since opening moves the file away and puts a new
  // one under the same name.
  const std::string original = ReadFile(StoreFile());
  std::vector<std::string> originalCompanions;
  for (const char* suffix : c.companions) {
    originalCompanions.push_back(ReadFile(StoreFile().string() + suffix));
  }

  {
    const auto store = OpenStore();
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_THAT(log_.lines[0], HasSubstr(fmt::format("'{}'", StoreFile().string())));
    EXPECT_THAT(log_.lines[0], HasSubstr("not a valid preference store"));
    EXPECT_EQ(store->File(), StoreFile());
    // Four of the cases write a "key0" into the bad file, so its absence shows that nothing was
    // carried over into the replacement.
    EXPECT_FALSE(store->HasKey("key0"));
    EXPECT_EQ(store->GetInt("anything", 5), 5);
    store->SetInt("fresh", 1);
  }

  const auto aside = AsideFiles(dir_.Path());
  // The main file counts as one and each companion adds one, so the case with -wal and -shm
  // expects three. The front() below relies on the main file being listed ahead of its companions.
  ASSERT_EQ(aside.size(), 1 + c.companions.size());
  const fs::path asideMain = aside.front();
  EXPECT_TRUE(std::regex_match(asideMain.filename().string(), std::regex(R"(prefs\.sqlite\.corrupt-\d{8}T\d{6}Z)")))
      << asideMain;
  EXPECT_THAT(log_.lines[0], HasSubstr(asideMain.string()));
  // Compared as a whole: a byte dump of a damaged database helps nobody.
  EXPECT_TRUE(ReadFile(asideMain) == original) << "the bad file must be kept byte for byte";
  for (std::size_t i = 0; i < c.companions.size(); ++i) {
    const fs::path moved = asideMain.string() + c.companions[i];
    EXPECT_TRUE(fs::exists(moved)) << moved;
    // SQLite rebuilds the -shm index on every open, so only the log's bytes are meaningful.
    if (std::string_view(c.companions[i]) == "-wal") {
      EXPECT_TRUE(ReadFile(moved) == originalCompanions[i]) << "the log must move along unchanged";
    }
  }

  // The replacement is a working store.
  const auto reopened = OpenStore();
  // The count is still one after a second open, so the replacement was accepted without complaint.
  // "fresh" was never saved explicitly; the end of the block above flushed it.
  EXPECT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(reopened->GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Corruptions, CorruptStoreTest,
                         ::testing::Values(CorruptionCase{"RandomBytes",
                                                          [](const fs::path& dir) {
                                                            WriteFile(dir / "prefs.sqlite", RandomBytes(8192, 1));
                                                          },
                                                          {}},
                                           CorruptionCase{"RandomBytesWithLogFiles",
                                                          [](const fs::path& dir) {
                                                            WriteFile(dir / "prefs.sqlite", RandomBytes(8192, 2));
                                                            WriteFile(dir / "prefs.sqlite-wal", RandomBytes(4096, 3));
                                                            WriteFile(dir / "prefs.sqlite-shm", RandomBytes(4096, 4));
                                                          },
                                                          {"-wal", "-shm"}},
                                           CorruptionCase{"OtherProgramsDatabase",
                                                          [](const fs::path& dir) {
                                                            // This is a healthy SQLite file without a prefs
                                                            // table, so it has to be rejected by its schema and
                                                            // not by its format. The temporary connection closes
                                                            // at the end of the statement, before the store
                                                            // opens.
                                                            RawDb(dir / "prefs.sqlite")
                                                                .Query(
                                                                    "CREATE TABLE scores (name TEXT, points INTEGER);"
                                                                    "INSERT INTO scores VALUES ('key0', 10);");
                                                          },
                                                          {}},
                                           CorruptionCase{"PrefsTableWithOtherColumns",
                                                          [](const fs::path& dir) {
                                                            // The table name matches, but it has two columns
                                                            // where the rows inserted by later tests have three,
                                                            // so checking the name alone would not be enough.
                                                            RawDb(dir / "prefs.sqlite")
                                                                .Query(
                                                                    "CREATE TABLE prefs (key TEXT, value TEXT);"
                                                                    "INSERT INTO prefs VALUES ('key0', 'x');"
                                                                    "PRAGMA user_version = 1;");
                                                          },
                                                          {}},
                                           CorruptionCase{"TruncatedStore",
                                                          [](const fs::path& dir) {
                                                            WriteFullStore(dir);
                                                            // With 4096-byte pages this leaves four whole pages
                                                            // and 3616 bytes of a fifth. The start of the file,
                                                            // with its header, stays valid.
                                                            fs::resize_file(dir / "prefs.sqlite", 20000);
                                                          },
                                                          {}},
                                           CorruptionCase{"OverwrittenPage",
                                                          [](const fs::path& dir) {
                                                            WriteFullStore(dir);
                                                            std::string bytes = ReadFile(dir / "prefs.sqlite");
                                                            // The overwritten range is bytes 8192 to 12287, so
                                                            // the file must be longer than 12288 or the damage
                                                            // would reach its end. A failure here leaves only
                                                            // the lambda, and the test body carries on.
                                                            ASSERT_GT(bytes.size(), 3 * 4096u);
                                                            // Exactly 4096 bytes replace 4096, so the size and
                                                            // the first two pages are unchanged and the damage
                                                            // shows only to a check that reads further in.
                                                            bytes.replace(2 * 4096, 4096, RandomBytes(4096, 5));
                                                            WriteFile(dir / "prefs.sqlite", bytes);
                                                          },
                                                          {}}),
                         [](const ::testing::TestParamInfo<CorruptionCase>& param) { return param.param.name; });

TEST_F(PreferenceStoreTest, RepeatedCorruptionKeepsEveryAsideFile) {
  WriteFile(StoreFile(), RandomBytes(4096, 6));
  OpenStore().reset();
  // The name of an aside file carries a time in whole seconds, and both opens can fall within the
  // same second, so the second move must find another name instead of replacing the first file.
  WriteFile(StoreFile(), RandomBytes(4096, 7));
  OpenStore().reset();
  const auto aside = AsideFiles(dir_.Path());
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(ReadFile(aside[0]), ReadFile(aside[1]));
  EXPECT_EQ(log_.lines.size(), 2u);
}

TEST_F(PreferenceStoreTest, UnusableDirectoryFallsBackToMemory) {
  // A regular file in the middle of the path makes creating the directory fail for every user,
  // whereas missing permissions would not stop root.
  WriteFile(dir_.Path() / "file", "not a directory");
  const fs::path dir = dir_.Path() / "file" / "data";

  const auto store = PreferenceStore::Open(dir, log_.Sink());
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_THAT(log_.lines[0], HasSubstr(dir.string()));
  EXPECT_TRUE(store->File().empty());
  store->SetInt("stars", 3);
  store->Save();
  // Saving a memory store counts as success: it clears the dirty state and adds no line to the one
  // from opening.
  EXPECT_FALSE(store->IsDirty());
  EXPECT_EQ(store->GetInt("stars"), 3);
  EXPECT_EQ(log_.lines.size(), 1u);
}

TEST_F(PreferenceStoreTest, StoreLockedByAnotherWriterOpensWithItsValues) {
  // The temporary store is destroyed at the end of the statement, which commits the 12 without a
  // Save.
  OpenStore()->SetInt("progress", 12);
  RawDb locker(StoreFile());
  // The open transaction holds the write lock and an uncommitted row. Opening must manage with
  // reading alone, must not see that row, and must not mistake the lock for corruption and move
  // the file aside.
  locker.Query("BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('uncommitted', 0, 1);");

  const auto store = OpenStore();
  EXPECT_THAT(log_.lines, ::testing::IsEmpty());
  EXPECT_EQ(store->File(), StoreFile());
  EXPECT_EQ(store->GetInt("progress"), 12);
  EXPECT_FALSE(store->HasKey("uncommitted"));
  EXPECT_THAT(AsideFiles(dir_.Path()), ::testing::IsEmpty());
  locker.Query("ROLLBACK");
}

// A writer killed mid-commit leaves a hot journal beside the file (the first switch to WAL does
// this too, and every commit does on a file system without WAL). Opening rolls it back.
TEST_F(PreferenceStoreTest, HotJournalOfAKilledWriterIsRolledBack) {
  OpenStore()->SetInt("progress", 12);
  // The writer works on a copy elsewhere because SQLite treats a journal as hot only if no live
  // writer holds a lock on its database. Files copied out of staging carry no lock, just as after
  // a kill.
  TempDir staging;
  const fs::path file = staging.Path() / PreferenceStore::kFileName;
  fs::copy_file(StoreFile(), file);
  {
    RawDb writer(file);
    // DELETE mode makes SQLite write a -journal file, and a cache of one page forces changed pages
    // out early. Without both, there would be no half-written file to recover.
    writer.Query("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 1;");
    // Enough rows that the cache spills changed pages into the file before the commit.
    writer.Query(
        "BEGIN IMMEDIATE; UPDATE prefs SET value = 13 WHERE key = 'progress';"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
        " INSERT INTO prefs SELECT 'junk' || i, 2, hex(randomblob(200)) FROM n;");
    ASSERT_TRUE(fs::exists(file.string() + "-journal"));
    // The file and its journal as a killed process leaves them.
    fs::remove(StoreFile());
    // Both files are copied while the transaction is open: the database already contains some
    // changed pages and the journal holds their original content.
    fs::copy_file(file, StoreFile());
    fs::copy_file(file.string() + "-journal", StoreFile().string() + "-journal");
    // This ends the transaction in staging only; the copies beside the store keep their
    // half-written state.
    writer.Query("ROLLBACK");
  }

  {
    const auto store = OpenStore();
    EXPECT_THAT(log_.lines, ::testing::IsEmpty());
    EXPECT_EQ(store->File(), StoreFile());
    // 12 is the last committed value. Reading 13 would mean that part of the unfinished
    // transaction had survived.
    EXPECT_EQ(store->GetInt("progress"), 12);
    EXPECT_FALSE(store->HasKey("junk1"));
    store->SetInt("progress", 14);
  }
  EXPECT_FALSE(fs::exists(StoreFile().string() + "-journal"));
  EXPECT_THAT(AsideFiles(dir_.Path()), ::testing::IsEmpty());
  EXPECT_EQ(RawDb(StoreFile()).Scalar("PRAGMA integrity_check"), "ok");
  // 14 was written after the recovery and flushed when that store closed, so the recovered file
  // accepts commits again.
  EXPECT_EQ(OpenStore()->GetInt("progress"), 14);
}

TEST_F(PreferenceStoreTest, RowsThatDoNotMatchTheirTypeAreIgnoredWithAnError) {
  OpenStore()->SetInt("good", 3);
  // 1099511627776 is 2 to the power of 40, too large for an int, and 'seven' is text under the tag
  // 0 that the int rows use. Each bad row costs one log line, while the good row still loads and
  // the file stays in place.
  RawDb(StoreFile())
      .Query(
          "INSERT INTO prefs VALUES ('tooBig', 0, 1099511627776);"
          "INSERT INTO prefs VALUES ('textTaggedInt', 0, 'seven');");

  const auto store = OpenStore();
  EXPECT_EQ(store->GetInt("good"), 3);
  EXPECT_FALSE(store->HasKey("tooBig"));
  EXPECT_FALSE(store->HasKey("textTaggedInt"));
  ASSERT_EQ(log_.lines.size(), 2u);
  EXPECT_THAT(log_.lines, ::testing::UnorderedElementsAre(HasSubstr("'tooBig'"), HasSubstr("'textTaggedInt'")));
  EXPECT_THAT(AsideFiles(dir_.Path()), ::testing::IsEmpty());

  // The two ignored rows are unknown to the store, so deleting only the keys it holds would leave
  // them behind; the count of 0 requires the whole table to be emptied.
  store->DeleteAll();
  store->Save();
  EXPECT_EQ(RawDb(StoreFile()).Scalar("SELECT count(*) FROM prefs"), "0");
}

}  // namespace
}  // namespace prefs
