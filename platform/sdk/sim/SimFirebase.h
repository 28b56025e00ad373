#pragma once
// Firebase simulated: the application's dependency check and Firebase Analytics, recorded in
// the "firebase" call log.
//
// The dependency check ends on the service's worker thread after "dependency_check_ms" of
// service time (default 200), with the status "dependency_status" (default "Available") or, when
// "dependency_fault" is set, in that error; its continuation then goes to the main thread
// through the continuation queue. A test scripts one check with
// Script("checkDependencies", {"status": "UnavailableOther"}) or {"fault": "..."}, and may give
// it its own "latency_ms".
//
// logEvent is checked against the limits the Firebase reference documents: event and parameter
// names of 1 to 40 letters, digits and underscores, starting with a letter, not starting with
// "firebase_", "google_" or "ga_"; at most 25 parameters; string values of at most 100 characters.

#include "sdk/FirebaseAnalytics.h"
#include "sdk/FirebaseApp.h"
#include "sdk/sim/RuleCheckedService.h"

namespace sdk::sim {

class SimFirebase : public FirebaseApp, public FirebaseAnalytics, public RuleCheckedService {
 public:
  explicit SimFirebase(services::ServiceHost& host) : RuleCheckedService(host, "firebase") {}
  ~SimFirebase() override { Stop(); }

  void CheckAndFixDependenciesAsync(Continuation then) override;
  void SetLogLevel(FirebaseLogLevel level) override;

  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override;
  void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;

 private:
  void Check(const std::string& name, const std::vector<FirebaseParameter>* parameters);
};

// The empty string when `name` is a valid event or parameter name, else the broken rule.
std::string FirebaseNameProblem(const std::string& name);

}  // namespace sdk::sim
