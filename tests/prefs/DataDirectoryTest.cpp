/*
 * Checks which data directory is derived from three environment variables. Each table row sets or
 * unsets all three through scoped overrides, asks for the directory and compares the result as a
 * path. The overrides undo themselves when the test body ends, so rows depend neither on each
 * other nor on the machine's own environment.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <ostream>
#include <string>

#include "prefs/DataDirectory.h"

namespace prefs {
namespace {

// Sets (or with nullopt unsets) one environment variable and restores it at scope exit.
class EnvOverride {
 public:
  EnvOverride(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied before Apply runs, because setenv and unsetenv may invalidate
    // getenv's pointer. A variable that was unset leaves old_ empty and is unset again at the end.
    if (const char* old = getenv(name)) old_ = old;
    Apply(value);
  }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;
  ~EnvOverride() { Apply(old_); }

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

struct DataDirCase {
  const char* name;
  std::optional<std::string> explicitDir;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::string expected;
};

void PrintTo(const DataDirCase& c, std::ostream* os) { *os << c.name; }

class DefaultDataDirectoryTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DefaultDataDirectoryTest, FollowsTheEnvironment) {
  const DataDirCase& c = GetParam();
  const EnvOverride explicitDir("TRACEPAINT_DATA_DIR", c.explicitDir);
  const EnvOverride xdg("XDG_DATA_HOME", c.xdgDataHome);
  const EnvOverride home("HOME", c.home);
  EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(c.expected));
}

// An explicit directory is taken as it stands, while the XDG and home rows expect a subdirectory:
// "/xdg" gives "/xdg/tracepaint". In the overrides nullopt means unset, which differs from set but
// empty.
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultDataDirectoryTest,
    ::testing::Values(
        DataDirCase{"ExplicitWins", "/games/tp", "/xdg", "/home/p", "/games/tp"},
        DataDirCase{"EmptyExplicitIsIgnored", "", "/xdg", "/home/p", "/xdg/tracepaint"},
        DataDirCase{"XdgDataHome", std::nullopt, "/xdg", "/home/p", "/xdg/tracepaint"},
        DataDirCase{"RelativeXdgIsIgnored", std::nullopt, "rel/xdg", "/home/p", "/home/p/.local/share/tracepaint"},
        DataDirCase{"EmptyXdgFallsBackToHome", std::nullopt, "", "/home/p", "/home/p/.local/share/tracepaint"},
        DataDirCase{"NoHomeUsesTheWorkingDirectory", std::nullopt, std::nullopt, std::nullopt, "tracepaint"}),
    [](const ::testing::TestParamInfo<DataDirCase>& param) { return param.param.name; });

}  // namespace
}  // namespace prefs
