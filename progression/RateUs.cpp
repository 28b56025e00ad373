#include "progression/RateUs.h"

#include <cstddef>
#include <string>

#include "analytics/Analytics.h"
#include "core/ServiceManager.h"
#include "engine/Time.h"
#include "progression/LevelManager.h"
#include "runtime/EngineTweens.h"

void RateUs::OnEnable() {
  answered_ = false;
  for (const auto& star : stars)
    if (star) star->sprite = offStar;
}

void RateUs::OnClick(int starID) {
  // One answer per showing: a second star pressed before the panel closes would otherwise open a
  // second mail or store page and advance the level twice.
  if (answered_) return;
  answered_ = true;

  for (std::size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->sprite = static_cast<int>(i) <= starID ? onStar : offStar;
  Analytics::LogEvent("rate_us_stars", {{"starscount", std::to_string(starID + 1)}});

  // The filled stars get a few frames on screen before the system takes over.
  runtime::DelayedCall(5.0f * engine::Time::unscaledDeltaTime(), [starID] {
    const auto& hub = ServiceManager::instance;
    if (!hub || !hub->levelManager) return;
    if (starID < 3) hub->levelManager->Feedback();
    else hub->levelManager->Rate();
  });
  runtime::DelayedCall(0.5f, [] {
    const auto& hub = ServiceManager::instance;
    if (!hub || !hub->levelManager) return;
    LevelManager& lm = *hub->levelManager;
    if (lm.rateUsPanel) lm.rateUsPanel->SetActive(false);
    lm.LoadNextCharacterFromPenProgressPanel();
  });
}
