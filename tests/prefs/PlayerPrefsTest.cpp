/*
 * Exercises the static preference calls in their two states: unbound, where they work on an
 * in-memory fallback, and bound to a file store the test owns. The binding and the fallback are
 * process-wide state, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include "PrefsTestSupport.h"
#include "prefs/PlayerPrefs.h"

namespace prefs {
namespace {

using test::RawDb;
using test::TempDir;

// Leaves the facade unbound and its fallback empty whatever the test did.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // Unbinding comes first so that DeleteAll empties the fallback; the other way round it would
  // wipe whatever store was still bound.
  static void Reset() {
    PlayerPrefs::Bind(nullptr);
    PlayerPrefs::DeleteAll();
  }
};

TEST_F(PlayerPrefsTest, UnboundUsesAnInMemoryStore) {
  EXPECT_TRUE(PlayerPrefs::Store().File().empty());
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 4), 4);
  PlayerPrefs::SetInt("coins", 10);
  PlayerPrefs::SetFloat("volume", 0.25f);
  PlayerPrefs::SetString("lang", "de");
  PlayerPrefs::Save();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("lang"), "de");
  EXPECT_EQ(PlayerPrefs::GetString("coins", "d"), "d");
  PlayerPrefs::DeleteKey("coins");
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

TEST_F(PlayerPrefsTest, BoundCallsReachTheStoreAndUnbindingRestoresTheFallback) {
  PlayerPrefs::SetInt("where", 1);  // lands in the fallback

  TempDir dir;
  const auto store = PreferenceStore::Open(dir.Path(), [](const std::string& line) { ADD_FAILURE() << line; });
  PlayerPrefs::Bind(store.get());
  EXPECT_EQ(&PlayerPrefs::Store(), store.get());
  EXPECT_FALSE(PlayerPrefs::HasKey("where"));
  PlayerPrefs::SetInt("where", 2);
  PlayerPrefs::Save();
  EXPECT_EQ(store->GetInt("where"), 2);
  // A separate connection reads the row, which shows that Save reached the file and not just the
  // store's memory.
  EXPECT_EQ(RawDb(store->File()).Scalar("SELECT value FROM prefs WHERE key = 'where'"), "2");

  PlayerPrefs::Bind(nullptr);
  EXPECT_NE(&PlayerPrefs::Store(), store.get());
  EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

}  // namespace
}  // namespace prefs
