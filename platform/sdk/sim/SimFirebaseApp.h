#pragma once
// The Firebase application simulated: a dependency check that ends `latency` seconds of engine
// real time after it starts, with a chosen status or a fault. The frame pumps it (Pump, main
// thread, before the continuations drain), so runs on the fixed step repeat exactly.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "sdk/FirebaseApp.h"
#include "sdk/ServiceRecord.h"

namespace sdk::sim {

struct FirebaseAppBehaviour {
  double latency = 0.2;                                 // seconds of engine real time
  DependencyStatus result = DependencyStatus::Available;
  std::optional<std::string> fault;                     // set: the check ends in this error
};

class SimFirebaseApp : public FirebaseApp {
 public:
  using Clock = std::function<double()>;
  SimFirebaseApp(std::shared_ptr<ServiceRecord> record, FirebaseAppBehaviour behaviour, Clock now);

  void CheckAndFixDependenciesAsync(Continuation then) override;
  void SetLogLevel(FirebaseLogLevel level) override;

  // Ends every check that is due and posts its continuation.
  void Pump();
  void SetBehaviour(const FirebaseAppBehaviour& behaviour);
  int PendingChecks() const;

 private:
  struct Pending {
    double due;
    Continuation then;
  };
  std::shared_ptr<ServiceRecord> record_;
  Clock now_;
  mutable std::mutex mutex_;
  FirebaseAppBehaviour behaviour_;
  std::vector<Pending> pending_;
};

}  // namespace sdk::sim
