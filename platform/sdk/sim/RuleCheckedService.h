#pragma once
// A simulated SDK service that also checks each call against the input rules the real service
// documents. A call that breaks one is a violation: a "violation" note in the service's call log
// (naming the call and the rule), an error line on standard error, and a count that tests and
// the headless run hold to zero. Thread-safe.

#include <atomic>
#include <string>

#include "services/SimulatedService.h"

namespace sdk::sim {

class RuleCheckedService : public services::SimulatedService {
 public:
  RuleCheckedService(services::ServiceHost& host, std::string name) : SimulatedService(host, std::move(name)) {}

  int Violations() const { return violations_.load(); }

 protected:
  void Violation(const std::string& call, const std::string& rule);

 private:
  std::atomic<int> violations_{0};
};

}  // namespace sdk::sim
