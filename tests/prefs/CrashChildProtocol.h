#pragma once
// What the crash-test helper and the test agree on: the helper commits one counter to all of
// these keys per transaction and then writes that counter (an int32 in native byte order) to
// its stdout, so every reported counter is known to be committed.

namespace prefs::test {

inline constexpr const char* kCrashIntKeys[] = {"crash/int0", "crash/int1", "crash/int2", "crash/int3"};
inline constexpr const char* kCrashFloatKey = "crash/float";
inline constexpr const char* kCrashStringKey = "crash/string";
// The helper's second argument that puts the store on a file system without WAL.
inline constexpr const char* kNoWalArgument = "no-wal";

// Exit codes the helper uses when it stops on its own (it normally dies by SIGKILL).
enum class CrashChildExit : int { Usage = 2, NoFileStore = 3, CommitFailed = 4, PipeClosed = 5 };

}  // namespace prefs::test
