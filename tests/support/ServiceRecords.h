#pragma once
// The simulated analytics services of one test, on a service host of their own (deterministic
// clock, logs in memory) attached to the current engine: the dependency check ends on the first
// frame, and the services are started as the ads manager starts them in a real run, so the
// game's events reach the call logs the tests read. Every test that holds one fails if any
// service saw a call that breaks its rules.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/Analytics.h"
#include "engine/Engine.h"
#include "sdk/Continuations.h"
#include "sdk/sim/SimAdServices.h"
#include "sdk/sim/SimAnalyticsServices.h"
#include "services/ServiceHost.h"

class ServiceRecords {
 public:
  struct FirebaseEvent {
    std::string name;
    nlohmann::json parameters;  // {"name": value, ...}; empty for the parameterless call
  };

  // `behaviour` is the service behaviour document; by default the dependency check takes no time.
  explicit ServiceRecords(bool start = true, nlohmann::json behaviour = {{"firebase", {{"dependency_check_ms", 0}}}})
      : host_(std::make_unique<services::ServiceHost>(Settings(std::move(behaviour)))),
        services_(std::make_unique<sdk::sim::SimAnalyticsServices>(*host_)),
        ads_(std::make_unique<sdk::sim::SimAdServices>(*host_)) {
    current_ = this;
    sdk::Continuations::Clear();
    Analytics::Reset();
    if (engine::Engine::HasCurrent()) {
      host_->Attach(engine::Engine::Current());
      sdk::sim::SimAnalyticsServices::AttachContinuations(engine::Engine::Current());
    }
    if (start) Analytics::Initialize();
  }
  ~ServiceRecords() {
    EXPECT_EQ(services_->Violations(), acknowledged_) << "a simulated service saw a call that breaks its rules";
    Analytics::Reset();
    ads_.reset();
    services_.reset();
    host_.reset();
    sdk::Continuations::Clear();
    if (current_ == this) current_ = nullptr;
  }
  ServiceRecords(const ServiceRecords&) = delete;
  ServiceRecords& operator=(const ServiceRecords&) = delete;

  static ServiceRecords& Current() { return *current_; }
  services::ServiceHost& host() { return *host_; }
  sdk::sim::SimAnalyticsServices& services() { return *services_; }
  services::CallLog& firebase() { return services_->firebase().log(); }
  services::CallLog& appmetrica() { return services_->appmetrica().log(); }
  services::CallLog& adjust() { return services_->adjust().log(); }
  services::CallLog& gameanalytics() { return services_->gameanalytics().log(); }
  // The simulated ad networks (quick by default in tests: see Settings).
  sdk::sim::SimAdServices& ads() { return *ads_; }

  // Forgets what the services received so far (their rules still hold for the whole test).
  void Clear() {
    for (auto* log : {&firebase(), &appmetrica(), &adjust(), &gameanalytics()}) log->Clear();
  }
  int Violations() { return services_->Violations(); }
  // Marks the violations so far as the ones a test provoked on purpose; returns how many were new.
  int AcknowledgeViolations() {
    const int fresh = services_->Violations() - acknowledged_;
    acknowledged_ = services_->Violations();
    return fresh;
  }

  std::vector<FirebaseEvent> FirebaseEvents() {
    std::vector<FirebaseEvent> out;
    for (const auto& line : firebase().Entries("logEvent")) {
      nlohmann::json parameters = nlohmann::json::object();
      if (line["parameters"].is_array())
        for (const auto& p : line["parameters"])
          parameters[p["name"].get<std::string>()] = nlohmann::json::parse(p["value"].dump());
      out.push_back({line["name"].get<std::string>(), parameters});
    }
    return out;
  }
  std::vector<std::string> FirebaseNames() {
    std::vector<std::string> out;
    for (const auto& e : FirebaseEvents()) out.push_back(e.name);
    return out;
  }
  int CountFirebase(const std::string& name) {
    int n = 0;
    for (const auto& e : FirebaseEvents()) n += e.name == name ? 1 : 0;
    return n;
  }
  // True if a line of any service holds the text (names, values, parameters).
  bool Contains(const std::string& text) {
    for (auto* log : {&firebase(), &appmetrica(), &gameanalytics(), &adjust()})
      for (const auto& line : log->Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  // Tests run the ad networks quick unless they say otherwise: sub-second starts, loads and shows.
  static services::ServiceHostSettings Settings(nlohmann::json behaviour) {
    const nlohmann::json quick = {{"latency_ms", 20}, {"watch_ms", 0}};
    for (const char* network : {"admob", "max"}) {
      if (!behaviour.is_object() || behaviour.contains(network)) continue;
      behaviour[network] = {{"initialize_ms", 10}};
      for (const char* format : {"interstitial", "rewarded", "app_open", "banner", "mrec"})
        behaviour[network][format] = quick;
    }
    services::ServiceHostSettings s;
    s.behaviour = std::move(behaviour);
    return s;
  }

  std::unique_ptr<services::ServiceHost> host_;
  std::unique_ptr<sdk::sim::SimAnalyticsServices> services_;
  std::unique_ptr<sdk::sim::SimAdServices> ads_;
  int acknowledged_ = 0;
  static inline ServiceRecords* current_ = nullptr;
};
