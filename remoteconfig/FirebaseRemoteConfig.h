#pragma once
// The game's one remote A/B test. The first successful contact with Remote Config reads
// "Variant", keeps it for good under "ABTestID_ANDROID" and applies it; every later launch uses
// the stored answer and asks nothing, so a device stays in the variant it was first given.
//
// The hub's AdDelayTestingScenario follows the applied variant: this component sits below the
// hub, so it raises AdDelayTestingScenarioChanged and the hub's builder forwards it.
// Main thread only; the SDK continuations run there.

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "sdk/FirebaseApp.h"
#include "sdk/Task.h"

class FirebaseRemoteConfig : public engine::Component {
 public:
  sdk::DependencyStatus dependencyStatus = sdk::DependencyStatus::UnavailableOther;  // not used
  // Set once the variant attempt has ended: a stored answer was used or a fetch came back.
  bool RemoteDataDone = false;
  // Set while a fetch is out; cleared with every setting of RemoteDataDone.
  bool StartRemoteData = false;
  // Seconds of scaled time a fetch may take before the attempt counts as ended (a late answer is
  // still used).
  float timeLeftToFetch = 10.0f;

  // Raised with the variant number whenever one is applied.
  engine::Event<int> AdDelayTestingScenarioChanged;

  // Resolves the variant from the store, or by a fetch when none is stored.
  void Get_NewPopUpValue();
  // Starts the fetch (cache expiration zero) and returns its pending result.
  sdk::Task<sdk::Done> FetchDataAsyncPopUp();
  // Writes `s` to the engine's log.
  void DebugLog(const std::string& s);
  // Enables Firebase Analytics collection.
  void InitializeFirebase();

  void Update() override;
  const char* TypeName() const override { return "FirebaseRemoteConfig"; }

 private:
  void FetchCompletePopUp(const sdk::Task<sdk::Done>& fetchTask);
  void Apply(const std::string& variant);
};
