#pragma once
// The simulated analytics services of one test: installed with a dependency check that ends on
// the first frame, and started as the ads manager starts them in a real run, so the game's
// events reach the service records the tests read. Every test that holds one fails if any
// service saw a call that breaks its rules.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/Analytics.h"
#include "sdk/Continuations.h"
#include "sdk/ServiceRecord.h"
#include "sdk/sim/SimAnalyticsServices.h"

class ServiceRecords {
 public:
  struct FirebaseEvent {
    std::string name;
    nlohmann::json parameters;  // {"name": value, ...}; empty for the parameterless call
  };

  explicit ServiceRecords(bool start = true) : services_({}, FirebaseBehaviour()) {
    current_ = this;
    sdk::ServiceRecord::NameThisThread("main");
    sdk::Continuations::Clear();
    Analytics::Reset();
    if (start) Analytics::Initialize();
  }
  ~ServiceRecords() {
    EXPECT_EQ(services_.Violations(), 0) << "a simulated service saw a call that breaks its rules";
    Analytics::Reset();
    sdk::Continuations::Clear();
    if (current_ == this) current_ = nullptr;
  }
  ServiceRecords(const ServiceRecords&) = delete;
  ServiceRecords& operator=(const ServiceRecords&) = delete;

  static ServiceRecords& Current() { return *current_; }
  sdk::sim::SimAnalyticsServices& services() { return services_; }

  // Forgets what the services received so far (their rules still hold for the whole test).
  void Clear() {
    violationsBefore_ += services_.Violations();
    services_.Clear();
  }
  int Violations() { return violationsBefore_ + services_.Violations(); }

  std::vector<FirebaseEvent> FirebaseEvents() {
    std::vector<FirebaseEvent> out;
    for (const auto& line : services_.firebase().Lines("logEvent")) {
      nlohmann::json parameters = nlohmann::json::object();
      if (line["parameters"].is_array())
        for (const auto& p : line["parameters"]) parameters[p["name"].get<std::string>()] = nlohmann::json::parse(p["value"].dump());
      out.push_back({line["name"].get<std::string>(), parameters});
    }
    return out;
  }
  int CountFirebase(const std::string& name) {
    int n = 0;
    for (const auto& e : FirebaseEvents()) n += e.name == name ? 1 : 0;
    return n;
  }
  // True if a line of any service holds the text (names, values, parameters).
  bool Contains(const std::string& text) {
    for (auto* record : {&services_.firebase(), &services_.appmetrica(), &services_.gameanalytics(), &services_.adjust()})
      for (const auto& line : record->Lines())
        if (line.dump().find(text) != std::string::npos) return true;
    return false;
  }

  static sdk::sim::FirebaseAppBehaviour FirebaseBehaviour() {
    sdk::sim::FirebaseAppBehaviour b;
    b.latency = 0.0;
    return b;
  }

 private:
  sdk::sim::SimAnalyticsServices services_;
  int violationsBefore_ = 0;
  static inline ServiceRecords* current_ = nullptr;
};
