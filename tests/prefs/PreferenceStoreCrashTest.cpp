// Kills a process in the middle of committing, many times, and checks that the store always
// reopens intact and writable with every reported commit kept and no commit half-applied: on a
// store that already exists and on one being created (kills during its first start), with and
// without write-ahead logging.

#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "CrashChildProtocol.h"
#include "NoWalVfs.h"
#include "PrefsTestSupport.h"
#include "prefs/PreferenceStore.h"

namespace prefs {
namespace {

namespace fs = std::filesystem;
using test::AsideFiles;
using test::ErrorLog;
using test::RawDb;
using test::TempDir;

struct RoundResult {
  std::optional<std::int32_t> lastReported;  // last counter the child reported committed
  bool killed = false;                       // died by our SIGKILL, not on its own
  int status = 0;
};

// Runs the helper on `dir` and SIGKILLs it after `delay`, collecting what it reported.
RoundResult RunAndKill(const fs::path& dir, std::chrono::milliseconds delay, bool afterFirstCommit, bool noWal) {
  RoundResult result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return result;
  }
  const std::string helper = TP_PREFS_CRASH_CHILD;
  const std::string dirArg = dir.string();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    dup2(fds[1], STDOUT_FILENO);
    if (noWal) {
      execl(helper.c_str(), helper.c_str(), dirArg.c_str(), test::kNoWalArgument, static_cast<char*>(nullptr));
    } else {
      execl(helper.c_str(), helper.c_str(), dirArg.c_str(), static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return result;
  }

  std::string received;
  char buffer[4096];
  // Some rounds first wait (up to 10 s) for the helper's first commit, so a loaded machine where
  // the helper starts slowly still kills writers that are past their first transaction.
  if (afterFirstCommit) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (received.size() < sizeof(std::int32_t) && std::chrono::steady_clock::now() < limit) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      received.append(buffer, static_cast<std::size_t>(n));
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + delay;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;  // the child is gone already
    received.append(buffer, static_cast<std::size_t>(n));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &result.status, 0);
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
    received.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);

  result.killed = WIFSIGNALED(result.status) && WTERMSIG(result.status) == SIGKILL;
  if (received.size() >= sizeof(std::int32_t)) {
    const std::size_t last = (received.size() / sizeof(std::int32_t) - 1) * sizeof(std::int32_t);
    std::int32_t value = 0;
    std::memcpy(&value, received.data() + last, sizeof value);
    result.lastReported = value;
  }
  return result;
}

struct CrashCase {
  const char* name;
  bool noWal;      // the store's file system has no write-ahead logging
  bool freshEach;  // every round starts without a store, so kills land during its creation
  int rounds;
  int maxDelayMs;
};

class PreferenceStoreCrash : public ::testing::TestWithParam<CrashCase> {
 protected:
  void SetUp() override {
    if (GetParam().noWal) test::UseFileSystemWithoutWal();
  }
  void TearDown() override { test::UseNormalFileSystem(); }
};

// The one line a store without WAL may report at every open.
bool IsNoWalNote(const std::string& line) { return line.find("cannot use write-ahead logging") != std::string::npos; }

TEST_P(PreferenceStoreCrash, KilledWriterNeverCorruptsOrLosesCommittedValues) {
  const CrashCase& c = GetParam();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("random seed {}", seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMs(0, c.maxDelayMs);

  std::optional<TempDir> dir;
  std::int32_t onDisk = 0;  // counter the store held after the previous round (0: no keys yet)
  int roundsWithCommits = 0;
  for (int round = 0; round < c.rounds; ++round) {
    if (!dir || c.freshEach) {
      dir.reset();
      dir.emplace();
      onDisk = 0;
    }
    const fs::path file = dir->Path() / PreferenceStore::kFileName;
    const int delay = delayMs(rng);
    SCOPED_TRACE(fmt::format("round {}, killed after {} ms", round, delay));
    const RoundResult run =
        RunAndKill(dir->Path(), std::chrono::milliseconds(delay), !c.freshEach && round % 4 == 3, c.noWal);
    ASSERT_TRUE(run.killed) << "the helper stopped on its own, status " << run.status;
    if (run.lastReported) ++roundsWithCommits;

    ErrorLog log;
    std::int32_t counter = 0;
    {
      const auto store = PreferenceStore::Open(dir->Path(), log.Sink());
      if (c.noWal) std::erase_if(log.lines, IsNoWalNote);
      ASSERT_THAT(log.lines, ::testing::IsEmpty());
      ASSERT_EQ(store->File(), file);
      // All keys come from one transaction each: all absent or all the same counter.
      const int first = store->GetInt(test::kCrashIntKeys[0], -1);
      for (const char* key : test::kCrashIntKeys) EXPECT_EQ(store->GetInt(key, -1), first) << key;
      EXPECT_EQ(store->GetFloat(test::kCrashFloatKey, -1.0f), static_cast<float>(first));
      EXPECT_EQ(store->GetString(test::kCrashStringKey, "-1"), std::to_string(first));
      counter = first == -1 ? 0 : first;
      // The store saves again: a killed start must not leave it read-only for good.
      store->SetInt("crash/afterwards", round);
      store->Save();
      ASSERT_FALSE(store->IsDirty());
      if (c.noWal) std::erase_if(log.lines, IsNoWalNote);
      ASSERT_THAT(log.lines, ::testing::IsEmpty());
    }
    ASSERT_THAT(AsideFiles(dir->Path()), ::testing::IsEmpty());
    EXPECT_EQ(RawDb(file).Scalar("PRAGMA integrity_check"), "ok");

    // Committed and reported values are kept; at most the one commit after the last report
    // may be on disk without having been reported.
    const std::int32_t floor = std::max(onDisk, run.lastReported.value_or(0));
    EXPECT_GE(counter, floor);
    EXPECT_LE(counter, floor + 1);
    if (::testing::Test::HasFailure()) return;
    onDisk = counter;
  }
  // Kills during creation often come before the first commit; only a continuing store must
  // get that far.
  if (!c.freshEach) {
    EXPECT_GT(roundsWithCommits, 0) << "no round got as far as a commit";
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreCrash,
                         ::testing::Values(CrashCase{"Continuing", false, false, 40, 150},
                                           CrashCase{"Creating", false, true, 60, 60},
                                           CrashCase{"ContinuingWithoutWal", true, false, 40, 150},
                                           CrashCase{"CreatingWithoutWal", true, true, 40, 60}),
                         [](const ::testing::TestParamInfo<CrashCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace prefs
