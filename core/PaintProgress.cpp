/*
 * Copies progress the game already holds into two on-screen widgets, asking afresh in each
 * LateUpdate and keeping nothing between frames. The bar follows the UI manager's optional
 * progress value; the tile count reads the current level's character and the stored prefs. Both do
 * nothing while their target widget is not set.
 */
#include "core/PaintProgress.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/Character.h"
#include "core/LevelContext.h"
#include "core/PaintColors.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "prefs/PlayerPrefs.h"
#include "state/PrefKeys.h"

void PaintProgressBar::LateUpdate() {
  if (!bar) return;
  const UIManager* ui = ServiceManager::CurrentUIManager();
  const bool wanted =
      prefs::PlayerPrefs::GetInt(PrefKeys::ShowProgressBar, PrefKeys::ShowProgressBar_Default) == 1;  // a setting
  // An empty value means hidden: no UI manager, the setting off, or no progress reported.
  const std::optional<float> progress = ui && wanted ? ui->PaintProgress() : std::nullopt;
  if (bar->activeSelf() != progress.has_value()) bar->SetActive(progress.has_value());
  if (progress && fill) fill->fillAmount = *progress;
}

void MuralTileCount::LateUpdate() {
  if (!text) return;
  const LevelContext* level = ServiceManager::CurrentLevel();
  const Character* character = level ? level->currentCharacter.Get() : nullptr;
  PaintColors* painter = character && character->isMural ? character->paintAreas.Get() : nullptr;
  if (!painter) {
    text->color.a = 0.0f;
    return;
  }
  // The tiles stored as done: each is stored the moment it is completed.
  const int all = static_cast<int>(painter->PaintAreas.size());
  const int mural = prefs::PlayerPrefs::GetInt(PrefKeys::CurrentMural, PrefKeys::CurrentMural_Default);
  const bool finished = prefs::PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, mural),
                                                   PrefKeys::MuralArtCompleted_Default) == 1;
  const int stored = prefs::PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::PaintingProgression, mural),
                                                PrefKeys::PaintingProgression_Default);
  // A finished mural shows all its tiles whatever count is stored; otherwise the count is kept in
  // range, so with 25 tiles a stored 30 shows as 25 / 25.
  const int done = finished ? all : std::clamp(stored, 0, all);
  text->text = std::to_string(done) + " / " + std::to_string(all);
  text->color.a = 1.0f;
}
