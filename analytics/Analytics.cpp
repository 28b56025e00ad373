/*
 * Turns game steps into calls on three reporting services. The level methods build a name from the
 * level number and send it to AppMetrica, then GameAnalytics; LogEvent goes to Firebase alone, and
 * AdEvent to Firebase and GameAnalytics. GameAnalytics is looked up on each call and skipped when
 * absent, so the other reports still go out.
 */
#include "analytics/Analytics.h"

#include <fmt/format.h>

#include "analytics/AnalyticsManager.h"
#include "analytics/AppmetricaAnalytics.h"
#include "analytics/FirebaseAnalyticsManager.h"
#include "analytics/FirebaseAnalyticsX.h"
#include "analytics/FirebaseInitializer.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "servicebase/ThreadDispatcher.h"
#include "tween/TweenEngine.h"

namespace {

// The list runs from outer key to inner value: level 7 with "Skip" sends {"Level_7", "Skip"}.
void GameData(int levelNo, const char* step) {
  AppmetricaAnalytics::ReportCustomEvent(AnalyticsType::GameData, {fmt::format("Level_{}", levelNo), step});
}

// Start and Complete go out as progression events; the other steps use Design, which carries the
// step inside the event id.
void Progression(sdk::GAProgressionStatus status, int levelNo) {
  if (auto ga = sdk::GameAnalytics::Get()) ga->NewProgressionEvent(status, fmt::format("Level_{}", levelNo));
}

void Design(const std::string& eventId) {
  if (auto ga = sdk::GameAnalytics::Get()) ga->NewDesignEvent(eventId);
}

}  // namespace

void Analytics::Initialize() {
  // From now on a failing dispatcher action is reported to AppMetrica while "UseLogs" is off.
  ThreadDispatcher::SetErrorReport(AnalyticsManager::ReportError);
  FirebaseAnalyticsManager::Initialize();
  tween::TweenEngine::Main().DelayedCall(
      2.0f,
      [] {
        AppmetricaAnalytics::ReportCustomEvent(
            AnalyticsType::Extras,
            {"DeviceInfo", "ProcessorCount", std::to_string(engine::SystemInfo::processorCount())});
      },
      true);
  if (auto ga = sdk::GameAnalytics::Get()) ga->Initialize();
}

void Analytics::LogEvent(const std::string& eventName, const Parameters& parameter) {
  FirebaseAnalyticsManager::LogEvent(eventName, parameter);
}

void Analytics::AdEvent(sdk::GAAdAction adAction, sdk::GAAdType adType, const std::string& adNetwork,
                        const std::string& adID) {
  // The Firebase path turns spaces in the network name into underscores, while GameAnalytics below
  // receives the name unchanged.
  LogEvent(fmt::format("{}_{}_{}", adNetwork, sdk::ToString(adType), sdk::ToString(adAction)), {});
  if (auto ga = sdk::GameAnalytics::Get()) ga->NewAdEvent(adAction, adType, adNetwork, adID);
}

void Analytics::LogAppMatricStart(int levelNo) {
  // The dollar sign is literal text: level 3 logs "$Level_Start_3".
  engine::Log::Info(fmt::format("$Level_Start_{}", levelNo));
  GameData(levelNo, "Start");
  Progression(sdk::GAProgressionStatus::Start, levelNo);
}

void Analytics::LogAppMatricComplete(int levelNo) {
  GameData(levelNo, "Complete");
  Progression(sdk::GAProgressionStatus::Complete, levelNo);
}

void Analytics::LogAppMatricOutlineComplete(int levelNo) {
  GameData(levelNo, "Outline_Complete");
  // The two services spell this step differently: for level 4 AppMetrica gets "Outline_Complete"
  // and GameAnalytics "Level_4_Outline_Completed".
  Design(fmt::format("Level_{}_Outline_Completed", levelNo));
}

void Analytics::LogAppMatricColorSelection(int levelNo) {
  GameData(levelNo, "Color_Selected");
  Design(fmt::format("Level_{}_Color_Selected", levelNo));
}

void Analytics::LogAppMatricSkip(int levelNo) {
  GameData(levelNo, "Skip");
  Design(fmt::format("Level_{}_Skip", levelNo));
}

void Analytics::LogAppMatricNext(int levelNo) {
  GameData(levelNo, "Next");
  Design(fmt::format("Level_{}_Next", levelNo));
}

void Analytics::Reset() {
  FirebaseAnalyticsManager::Reset();
  FirebaseAnalyticsX::Reset();
  // Lowered here because FirebaseInitializer has no reset of its own; its next Initialize raises
  // it again.
  FirebaseInitializer::hasInitialized.store(false);
  AnalyticsManager::PlacementName = std::string("none");
  ThreadDispatcher::SetErrorReport(nullptr);
}

void Analytics::OnEnable() {
  // Empty references are skipped; nothing in this class switches the objects off again.
  for (auto& object : androidObj)
    if (object) object->SetActive(true);
}
