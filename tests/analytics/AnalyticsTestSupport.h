#pragma once
// A game test whose analytics services are restarted by each case the way it needs them:
// started or not, with its own service behaviour.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameTest.h"

namespace analytics_test {

class AnalyticsTest : public GameTest {
 protected:
  // Fresh services and a fresh reporting state; `start` runs Analytics::Initialize as the ads
  // manager would.
  ServiceRecords& Restart(bool start, nlohmann::json behaviour = {{"firebase", {{"dependency_check_ms", 0}}}}) {
    records_.reset();
    tween::TweenEngine::Main().KillAll();  // the delayed steps of the start-up before
    records_.emplace(start, std::move(behaviour));
    return *records_;
  }
  ServiceRecords& R() { return *records_; }

  // The entries of one log and operation without the envelope (seq, time, frame, thread, kind).
  static std::vector<nlohmann::ordered_json> Bodies(const services::CallLog& log, const std::string& op) {
    std::vector<nlohmann::ordered_json> out;
    for (auto e : log.Entries(op)) {
      for (const char* k : {"seq", "time", "frame", "thread", "kind", "op"}) e.erase(k);
      out.push_back(std::move(e));
    }
    return out;
  }
};

}  // namespace analytics_test
