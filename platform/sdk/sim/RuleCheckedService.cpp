/*
 * Adds a broken input rule to the count, the call log and standard error, where one shared mutex
 * makes services print in turn.
 */
#include "sdk/sim/RuleCheckedService.h"

#include <cstdio>
#include <mutex>

namespace sdk::sim {

namespace {
std::mutex g_stderr;
}

void RuleCheckedService::Violation(const std::string& call, const std::string& rule) {
  ++violations_;
  RecordNote("violation", {{"call", call}, {"rule", rule}});
  std::lock_guard lock(g_stderr);
  std::fprintf(stderr, "tracepaint: %s rejects %s: %s\n", name().c_str(), call.c_str(), rule.c_str());
}

}  // namespace sdk::sim
