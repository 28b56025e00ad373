// Crash-test helper: opens the store in argv[1] and commits a growing counter to a set of keys
// until it is killed, reporting each committed counter on stdout (see CrashChildProtocol.h).
// With "no-wal" as argv[2] it runs on a file system without write-ahead logging.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "CrashChildProtocol.h"
#include "NoWalVfs.h"
#include "prefs/PreferenceStore.h"

namespace {

using prefs::test::CrashChildExit;

bool WriteAll(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(STDOUT_FILENO, bytes, size);
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool noWal = argc == 3 && std::string_view(argv[2]) == prefs::test::kNoWalArgument;
  if (argc != 2 && !noWal) {
    std::fprintf(stderr, "usage: prefs_crash_child <data-dir> [%s]\n", prefs::test::kNoWalArgument);
    return static_cast<int>(CrashChildExit::Usage);
  }
  if (noWal) prefs::test::UseFileSystemWithoutWal();
  const auto store = prefs::PreferenceStore::Open(argv[1]);
  if (store->File().empty()) return static_cast<int>(CrashChildExit::NoFileStore);

  // Continue from the last committed counter, so values only grow across rounds.
  std::int32_t counter = store->GetInt(prefs::test::kCrashIntKeys[0], 0);
  for (;;) {
    ++counter;
    for (const char* key : prefs::test::kCrashIntKeys) store->SetInt(key, counter);
    store->SetFloat(prefs::test::kCrashFloatKey, static_cast<float>(counter));
    store->SetString(prefs::test::kCrashStringKey, std::to_string(counter));
    store->CommitIfDirty();
    if (store->IsDirty()) return static_cast<int>(CrashChildExit::CommitFailed);
    if (!WriteAll(&counter, sizeof counter)) return static_cast<int>(CrashChildExit::PipeClosed);
  }
}
