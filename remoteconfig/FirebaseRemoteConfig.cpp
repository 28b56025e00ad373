/*
 * Gives the device one lasting A/B variant and announces its number. Get_NewPopUpValue either
 * applies the stored text at once or chains set-defaults, fetch and activate on the main thread,
 * then stores and applies what came back. Two flags show how far the attempt is, and Update can
 * end the wait by countdown without cancelling the fetch. The continuations hold an engine::Ref
 * and test it, since the component may be gone when they run.
 */
#include "remoteconfig/FirebaseRemoteConfig.h"

#include <fmt/format.h>

#include <map>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "prefs/PlayerPrefs.h"
#include "remoteconfig/VariantNumber.h"
#include "sdk/FirebaseAnalytics.h"
#include "sdk/RemoteConfig.h"
#include "state/PrefKeys.h"

void FirebaseRemoteConfig::Get_NewPopUpValue() {
  std::map<std::string, std::string> defaults{{"Variant", "0"}};
  // The key's presence decides, not its content: a stored text that is no number still prevents a
  // new fetch, and Apply raises nothing for it.
  if (prefs::PlayerPrefs::HasKey(PrefKeys::ABTestID_ANDROID)) {
    Apply(prefs::PlayerPrefs::GetString(PrefKeys::ABTestID_ANDROID, PrefKeys::ABTestID_ANDROID_Default));
    RemoteDataDone = true;
    StartRemoteData = false;
    return;
  }
  engine::Ref<FirebaseRemoteConfig> self(this);
  sdk::RemoteConfig::DefaultInstance()
      .SetDefaultsAsync(std::move(defaults))
      .ContinueWithOnMainThread([self](const sdk::Task<sdk::Done>&) {
        if (self) self->FetchDataAsyncPopUp();
      });
}

sdk::Task<sdk::Done> FirebaseRemoteConfig::FetchDataAsyncPopUp() {
  DebugLog("Fetching data...");
  StartRemoteData = true;  // arms the countdown in Update
  engine::Ref<FirebaseRemoteConfig> self(this);
  sdk::Task<sdk::Done> fetch = sdk::RemoteConfig::DefaultInstance().FetchAsync(std::chrono::seconds(0));
  fetch.ContinueWithOnMainThread([self](const sdk::Task<sdk::Done>& task) {
    if (self) self->FetchCompletePopUp(task);
  });
  return fetch;
}

void FirebaseRemoteConfig::FetchCompletePopUp(const sdk::Task<sdk::Done>& fetchTask) {
  if (fetchTask.IsCanceled()) {
    DebugLog("Fetch canceled.");
  } else if (fetchTask.IsFaulted()) {
    DebugLog("Fetch encountered an error.");
  } else if (fetchTask.IsCompleted()) {
    DebugLog("Fetch completed successfully!");
  }
  // The task's state was only logged above; the last fetch status decides what happens next.
  sdk::RemoteConfig& config = sdk::RemoteConfig::DefaultInstance();
  const sdk::ConfigInfo info = config.Info();
  switch (info.lastFetchStatus) {
    case sdk::LastFetchStatus::Pending:
      DebugLog("Latest Fetch call still pending.");
      break;
    case sdk::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
        DebugLog("Fetch throttled until " + sdk::FormatDateTime(info.throttledEndTime));
      else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error)
        DebugLog("Fetch failed for unknown reason");
      break;
    case sdk::LastFetchStatus::Success: {
      engine::Ref<FirebaseRemoteConfig> self(this);
      config.ActivateAsync().ContinueWithOnMainThread([self](const sdk::Task<bool>&) {
        if (!self) return;
        sdk::RemoteConfig& rc = sdk::RemoteConfig::DefaultInstance();
        self->DebugLog(fmt::format("Remote data loaded and ready (last fetch time {}).",
                                   sdk::FormatDateTime(rc.Info().fetchTime)));
        // When the server has no value for the key, the "0" set as default in Get_NewPopUpValue
        // can come back, and it is stored like a fetched answer.
        const std::string variant = rc.GetValue("Variant").StringValue();
        // Kept as received, number or not: the device keeps this answer for good.
        prefs::PlayerPrefs::SetString(PrefKeys::ABTestID_ANDROID, variant);
        self->Apply(variant);
      });
      break;
    }
  }
  // Set after a failed or throttled fetch too, and possibly before the activation continuation has
  // run. It means the wait is over, not that a variant has been applied.
  RemoteDataDone = true;
  StartRemoteData = false;
}

void FirebaseRemoteConfig::Apply(const std::string& variant) {
  if (const auto number = remoteconfig::ParseVariantNumber(variant)) AdDelayTestingScenarioChanged.Invoke(*number);
}

void FirebaseRemoteConfig::DebugLog(const std::string& s) { engine::Log::Info(s); }

void FirebaseRemoteConfig::InitializeFirebase() {
  if (auto analytics = sdk::FirebaseAnalytics::Get()) analytics->SetAnalyticsCollectionEnabled(true);
}

void FirebaseRemoteConfig::Update() {
  if (!StartRemoteData || RemoteDataDone) return;
  timeLeftToFetch -= engine::Time::deltaTime();
  // The test is strict: with frames of 0.5 seconds the twentieth brings 10 down to exactly 0, and
  // the twenty-first ends the wait.
  if (timeLeftToFetch < 0.0f) {
    RemoteDataDone = true;
    StartRemoteData = false;
  }
}
