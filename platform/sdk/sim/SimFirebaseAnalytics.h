#pragma once
// Firebase Analytics simulated: one line of the "firebase" record per call, checked against the
// limits of logEvent and its parameters: names of 1 to 40 letters, digits and underscores that
// start with a letter and do not start with "firebase_", "google_" or "ga_"; at most 25
// parameters; string values of at most 100 characters.

#include <memory>

#include "sdk/FirebaseAnalytics.h"
#include "sdk/ServiceRecord.h"

namespace sdk::sim {

class SimFirebaseAnalytics : public FirebaseAnalytics {
 public:
  explicit SimFirebaseAnalytics(std::shared_ptr<ServiceRecord> record) : record_(std::move(record)) {}
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override;
  void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;

 private:
  void Check(const std::string& name, const std::vector<FirebaseParameter>* parameters);
  std::shared_ptr<ServiceRecord> record_;
};

// The empty string when `name` is a valid event or parameter name, else the broken rule.
std::string FirebaseNameProblem(const std::string& name);

}  // namespace sdk::sim
