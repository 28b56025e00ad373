#pragma once
// TP_CHECK(condition, message): an internal invariant, checked in debug builds only. A failed
// check is a programmer's mistake, not a runtime fault: it prints where and why, then aborts, so
// the test that reached it stops at the cause. Release builds compile it away (the condition is
// not evaluated), so it must have no side effects. Runtime faults (bad content, a corrupt store)
// are logged and fallen back from instead; never check them with this.

#ifdef NDEBUG
#define TP_CHECK(condition, message) static_cast<void>(0)
#else
#include <cstdio>
#include <cstdlib>
#define TP_CHECK(condition, message)                                                                               \
  ((condition) ? static_cast<void>(0)                                                                              \
               : (std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", __FILE__, __LINE__, #condition, message), \
                  std::abort()))
#endif
