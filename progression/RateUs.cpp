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

bool RateUs::TakeAnswer() {
  if (answered_) return false;
  answered_ = true;
  return true;
}

void RateUs::OnClick(int starID) {
  // One answer per showing: a second star, or the close control, pressed before the panel
  // closes would otherwise open a second mail or store page and advance the level twice.
  if (!TakeAnswer()) return;

  for (std::size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->sprite = static_cast<int>(i) <= starID ? onStar : offStar;
  Analytics::LogEvent("rate_us_stars", {{"starscount", std::to_string(starID + 1)}});

  // The answer belongs to this level: once its scene has gone, the hand-over has nothing to do
  // (the next level's manager must not step again).
  const engine::Ref<LevelManager> level = LevelManager::Current();
  // The filled stars get a few frames on screen before the system takes over.
  runtime::DelayedCall(5.0f * engine::Time::unscaledDeltaTime(), [starID, level] {
    if (!level) return;
    if (starID < 3)
      level->Feedback();
    else
      level->Rate();
  });
  runtime::DelayedCall(0.5f, [level] {
    if (!level) return;
    if (level->rateUsPanel) level->rateUsPanel->SetActive(false);
    level->LoadNextCharacterFromPenProgressPanel();
  });
}
