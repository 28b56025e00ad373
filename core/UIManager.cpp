/*
 * Runs the colouring loop of a level: a palette pick colours the pen, a per-frame watch compares
 * the region's coverage with its threshold, and the complete button fills the region, then opens
 * the next palette or ends the level or mural. The steps are joined by button presses and delayed
 * calls, so the phase is held in flags: oneTime tells later regions from the first,
 * changingColour_ redirects the next pick, and muralFinished_ and levelFinished_ stop the watch.
 * Painter and pen are looked up through the hub rather than stored. A mural's progress is kept in
 * PlayerPrefs, so it survives a restart.
 */
#include "core/UIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "analytics/Analytics.h"
#include "audio/SoundManager.h"
#include "core/CalculatorHit.h"
#include "core/Character.h"
#include "core/ColorPercentage.h"
#include "core/LevelContext.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "haptics/Haptics.h"
#include "monetization/AdsManager.h"
#include "prefs/PlayerPrefs.h"
#include "runtime/EngineTweens.h"
#include "state/PlayOptions.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"
#include "tween/Tween.h"

using prefs::PlayerPrefs;

namespace {

// The clips of the sound table this screen plays.
constexpr int kCompleteClick = 1;
constexpr int kColourClick = 2;
constexpr int kRegionComplete = 4;
constexpr int kButtonClick = 5;

int StoredLevel() { return PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, PrefKeys::SET_LEVEL_NUM_Default); }

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
  if (object) object->SetActive(value);
}

// For a GameObject reference the plain overload above wins over this template, so gameObject() is
// asked only of components. The whole object is switched, not just the component.
template <class T>
void SetActive(const engine::Ref<T>& component, bool value) {
  if (component) component->gameObject().SetActive(value);
}

// The ads manager decides whether an advertisement is actually shown.
void RequestInterstitial() {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitial("interstitial", false);
}

}  // namespace

void UIManager::Awake() { ServiceManager::instance->uiManager = this; }

// ---- Service look-ups: every scene reference is optional, a missing one is skipped.

PaintColors* UIManager::Painter() const {
  // Any missing link (level, character, painter) gives nullptr. Callers ask again inside delayed
  // calls instead of capturing the pointer, because the character may have changed by then.
  LevelContext* level = ServiceManager::CurrentLevel();
  if (!level) return nullptr;
  Character* character = level->currentCharacter.Get();
  return character ? character->paintAreas.Get() : nullptr;
}

PenControl* UIManager::Pen() const {
  LevelContext* level = ServiceManager::CurrentLevel();
  return level ? level->PenController.Get() : nullptr;
}

SoundManager* UIManager::Sound() const { return ServiceManager::CurrentSoundManager(); }

bool UIManager::IsMural() const {
  LevelContext* level = ServiceManager::CurrentLevel();
  // With no level or no character the answer is false, so callers take the ordinary-level path.
  return level && level->currentCharacter && level->currentCharacter->isMural;
}

void UIManager::HidePen() const {
  if (PenControl* pen = Pen(); pen && pen->Animations) pen->Animations->RevealPen(false);
}

// ---- Palette.

engine::Color UIManager::ButtonColor(int index) const {
  // The range is tested before the slot is read: with 4 buttons, index 4 or -1 returns white
  // without touching the vector. An empty slot does the same.
  if (index < 0 || static_cast<std::size_t>(index) >= ColorBtns.size() || !ColorBtns[static_cast<std::size_t>(index)])
    return engine::Color::White();
  const auto* image = ColorBtns[static_cast<std::size_t>(index)]->gameObject().GetComponent<engine::Image>();
  return image ? image->color : engine::Color::White();
}

void UIManager::SetButtonColor(int index, engine::Color color) {
  if (index < 0 || static_cast<std::size_t>(index) >= ColorBtns.size() || !ColorBtns[static_cast<std::size_t>(index)])
    return;
  if (auto* image = ColorBtns[static_cast<std::size_t>(index)]->gameObject().GetComponent<engine::Image>())
    image->color = color;
}

void UIManager::ShowSwatchSymbols() {
  // Read again each time UpdateColors fills the palette, so a changed option shows at the next
  // filling.
  const bool on = PlayOptions::On(PlayOption::ColourSymbols);
  for (const auto& symbol : SwatchSymbols) SetActive(symbol, on);
}

void UIManager::UpdateMuralButtons() {
  const int mural = PlayerPrefs::GetInt(PrefKeys::CurrentMural, PrefKeys::CurrentMural_Default);
  const bool completed = PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, mural),
                                             PrefKeys::MuralArtCompleted_Default) == 1;
  if (completed) HidePen();
  // Follows the stored flag both ways: a mural not marked complete is watched by Update again.
  muralFinished_ = completed;
  SetActive(ReplayBtnMuralArt, completed);
  SetActive(NextBtnMuralArt, completed);
}

void UIManager::OpenColorsPallet() {
  PaintColors* painter = Painter();
  if (IsMural()) {
    UpdateMuralButtons();
    // CompletePaint and ReplayMuralArt build their preference keys from this number, so it has to
    // be set before either runs.
    currentlySelectedMural = PlayerPrefs::GetInt(PrefKeys::CurrentMural, PrefKeys::CurrentMural_Default);
    // A mural resumes at the region after the last one stored.
    if (painter && painter->index < 0)
      painter->index = PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::PaintingProgression, currentlySelectedMural),
                                           PrefKeys::PaintingProgression_Default);
  } else {
    HidePen();
  }
  // Cleared before the timers start, so the one-second call sees only a pick made by this
  // opening's half-second call.
  pickedAtOnce_ = false;

  // The scene can go away before the timers fire; each callback holds a Ref and tests it before
  // touching the component.
  engine::Ref<UIManager> self(this);
  runtime::DelayedCall(0.5f, [self] {
    if (!self) return;
    // Skipped for the first region of a level. It precedes UpdateColors, which reads the painter's
    // selected region.
    if (self->oneTime)
      if (PaintColors* p = self->Painter()) p->DisableCompletedItems();
    self->UpdateColors();
  });
  runtime::DelayedCall(1.0f, [self] {
    if (!self) return;
    if (self->IsMural()) {
      // Only when the stored progression was negative as well: the mural then starts at region 0.
      if (PaintColors* p = self->Painter(); p && p->index < 0) p->index = 0;
    } else if (!self->pickedAtOnce_) {
      // A single colour was the pick already: the region is being painted, and a palette
      // opened now would stop the coverage watch and turn its next pick into a region change.
      SetActive(self->ColorsPallet, true);
    }
    // Applies to murals too. The button may still be up from the region just completed; until now
    // playCompletePaintOneTime has been swallowing further presses, and Update clears that flag
    // when it shows the button again.
    SetActive(self->CompleteBtn, false);
  });
}

void UIManager::UpdateColors() {
  PaintColors* painter = Painter();
  PaintArea* area = painter ? painter->SelectedArea() : nullptr;
  if (!area) {
    engine::Log::Error("UIManager: no region to colour, the palette stays as it is");
    return;
  }
  ShowSwatchSymbols();
  const std::vector<engine::Color>& colors = area->colors;
  // An empty list also ends here: button 0 keeps the colour it has and that colour is picked.
  if (colors.size() < 2) {
    // One colour (or none): nothing to choose, the pick happens at once.
    if (!colors.empty()) SetButtonColor(0, colors.front());
    // Tells the one-second call in OpenColorsPallet to leave the panel shut. Button 0 is coloured
    // first because SelectColor takes its colour from the button, not from the region.
    pickedAtOnce_ = true;
    SelectColor(0);
    return;
  }
  if (colors.size() < ColorBtns.size())
    engine::Log::Error(
        fmt::format("UIManager: region '{}' has {} colours for {} palette buttons; the rest keep "
                    "their colour",
                    area->gameObject().name(), colors.size(), ColorBtns.size()));
  // Both bounds are needed: 3 colours on 4 buttons stop at i = 3, 5 colours on 4 buttons stop at i
  // = 4, so neither list is read past its end.
  for (std::size_t i = 0; i < ColorBtns.size() && i < colors.size(); ++i)
    SetButtonColor(static_cast<int>(i), colors[i]);
}

// Serves two kinds of pick. After OpenPaletteForChange it only records the new colour and may ask
// about the old paint; otherwise it sets the pen up for the region. The region's swatch mark is
// updated in both.
void UIManager::SelectColor(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= ColorBtns.size()) {
    engine::Log::Error(fmt::format("UIManager: no palette button {} (the palette has {})", index, ColorBtns.size()));
    return;
  }
  if (!IsMural()) {
    if (SoundManager* sound = Sound()) {
      sound->PlayBtnClick(kColourClick);
      sound->PlayHaptic(haptics::HapticTypes::Selection);
    }
  }
  // The region shows which swatch it is painted with, when the symbols are on.
  if (PaintColors* painter = Painter(); PaintArea* area = painter ? painter->SelectedArea() : nullptr)
    area->MarkIndication(PlayOptions::On(PlayOption::ColourSymbols) ? std::optional<int>(index) : std::nullopt);
  if (changingColour_) {
    // Cleared at once so that one opening redirects one pick only.
    changingColour_ = false;
    SetActive(ColorsPallet, false);
    // Held apart from selectedColor until ApplyColourChange runs, so the comparison below still
    // sees the old colour while the player has yet to answer the panel.
    pendingColour_ = ButtonColor(index);
    PaintColors* painter = Painter();
    PaintArea* area = painter ? painter->SelectedArea() : nullptr;
    // Paint in another colour asks whether it stays; an unpainted region just takes the colour.
    if (area && area->paintable && area->paintable->HasTexture() && !(pendingColour_ == selectedColor) &&
        KeepOrClearPanel)
      KeepOrClearPanel->SetActive(true);
    else
      ApplyColourChange(true);
    return;
  }
  // The button's image is the source of the colour, so what the player sees on the swatch is what
  // the pen gets.
  selectedColor = ButtonColor(index);
  _countColor = selectedColor;

  PenControl* pen = Pen();
  // Called while the pen still has its previous colour; ApplyColourChange keeps the same order.
  if (pen && pen->SmoothPaint) pen->SmoothPaint->InstantPaint();
  // Once a region has been completed, or a resumed level says so, the pen is already in the
  // painting phase and is only reset. The first pick instead reports the colour selection and
  // switches the pen from tracing to painting.
  if (oneTime) {
    if (PaintColors* painter = Painter()) painter->ResetPen();
  } else {
    Analytics::LogAppMatricColorSelection(StoredLevel());
    if (pen) pen->SwitchToPainting();
  }
  if (pen) pen->SetColor(selectedColor);
  SetActive(ColorsPallet, false);
}

void UIManager::OpenPaletteForChange() {
  // Refused once everything is painted, and while the palette is already open, where a pick is
  // still awaited.
  if (Finished() || (ColorsPallet && ColorsPallet->activeInHierarchy())) return;
  if (SoundManager* sound = Sound()) sound->PlayBtnClick(kButtonClick);
  // Sends the next SelectColor down its change branch, so it does not set up the pen as for a new
  // region.
  changingColour_ = true;
  UpdateColors();
  SetActive(ColorsPallet, true);
  // The watch is paused while the palette is open; it brings the button back after the pick.
  SetActive(CompleteBtn, false);
}

// Reached directly from SelectColor when there is nothing to ask, or from the panel's buttons with
// the player's answer. Closing the panel is harmless when it was never opened.
void UIManager::ApplyColourChange(bool keepPaint) {
  SetActive(KeepOrClearPanel, false);
  selectedColor = pendingColour_;
  _countColor = selectedColor;
  PenControl* pen = Pen();
  if (pen) {
    if (pen->SmoothPaint) pen->SmoothPaint->InstantPaint();
    pen->SetColor(selectedColor);
    if (pen->penParticle) pen->penParticle->startColor = selectedColor;
  }
  if (!keepPaint) {
    PaintColors* painter = Painter();
    PaintArea* area = painter ? painter->SelectedArea() : nullptr;
    if (area && area->paintable) area->paintable->ReleaseTexture();
  }
  // Needed even when the paint stays: _countColor has changed, so the counted coverage can drop
  // below the threshold while the button is up.
  HideCompleteIfShort();
}

void UIManager::HideCompleteIfShort() {
  // A hidden button needs no check, which also spares the coverage reading. This method only
  // hides; showing is left to Update.
  if (!percentageCalculator || !CompleteBtn || !CompleteBtn->gameObject().activeSelf()) return;
  const float ratio = percentageCalculator->Ratio();
  LevelContext* level = ServiceManager::CurrentLevel();
  // Equality counts as short: with maxRatio 0 the threshold is 0.7, so a ratio of exactly 0.7
  // hides the button and 0.71 keeps it.
  if (!IsCoverageEnough(ratio, level ? level->maxRatio : 0.0f)) CompleteBtn->gameObject().SetActive(false);
}

// ---- Coverage watch and region completion.

void UIManager::Update() {
  // Reset before the early returns, so PaintProgress reports nothing on frames where the watch is
  // paused instead of an old value.
  paintProgress_.reset();
  if (muralFinished_ || levelFinished_) return;
  if (ColorsPallet && ColorsPallet->activeInHierarchy()) return;
  if (!percentageCalculator || !CompleteBtn) return;
  // The ratio first: reading it selects the region, which publishes its threshold.
  const float ratio = percentageCalculator->Ratio();
  LevelContext* level = ServiceManager::CurrentLevel();
  const float maxRatio = level ? level->maxRatio : 0.0f;
  // Only while the region is painted: the watch runs during tracing too (on the first region).
  const PenControl* pen = Pen();
  const bool painting = pen && pen->CurrentDrawing() == Painter();
  // At a threshold of 0.7 a ratio of 0.35 gives 0.5, and 0.8 is clamped to 1. The test above zero
  // keeps the division valid.
  if (const float threshold = Threshold(maxRatio); painting && threshold > 0.0f)
    paintProgress_ = std::clamp(ratio / threshold, 0.0f, 1.0f);
  // Acts only on the change from hidden to shown, so the press guard is re-armed once per
  // appearance and not on every frame above the threshold.
  if (IsCoverageEnough(ratio, maxRatio) && !CompleteBtn->gameObject().activeSelf()) {
    CompleteBtn->gameObject().SetActive(true);
    playCompletePaintOneTime = false;
  }
}

// Sets the button to 0.85, squashes it wide, then tall, then returns it to 0.85: three tweens of
// 0.2 s, 0.6 s in all. Each starts from the previous one's completion, so the Ref is tested at
// every step in case the button has been destroyed meanwhile.
void UIManager::SquashCompleteButton() {
  if (!CompleteBtn) return;
  engine::Ref<engine::Transform> button(&CompleteBtn->transform());
  runtime::DOScale(*button, 0.85f, 0.0f)->OnComplete([button] {
    if (!button) return;
    runtime::DOScale(*button, engine::Vector3{0.95f, 0.75f, 0.0f}, 0.2f)->OnComplete([button] {
      if (!button) return;
      runtime::DOScale(*button, engine::Vector3{0.75f, 0.95f, 0.0f}, 0.2f)->OnComplete([button] {
        if (button) runtime::DOScale(*button, 0.85f, 0.2f);
      });
    });
  });
}

void UIManager::CompletePaint() {
  // One completion per appearance of the button.
  if (playCompletePaintOneTime) return;
  // Set before any other work, so a second press during the animation or the wait for the next
  // palette cannot fill or store twice.
  playCompletePaintOneTime = true;

  SquashCompleteButton();
  SoundManager* sound = Sound();
  if (sound) {
    sound->PlayHaptic(haptics::HapticTypes::Selection);
    sound->PlayBtnClick(kCompleteClick);
  }

  PaintColors* painter = Painter();
  if (!painter) {
    engine::Log::Error("UIManager: complete pressed with no character loaded");
    return;
  }
  // Fills the region before the painter is asked below whether the level is complete.
  painter->FillColor();
  if (PaintArea* area = painter->SelectedArea()) area->PlayParticle();
  if (sound) sound->PlayLineAndColorComplete(kRegionComplete);

  engine::Ref<UIManager> self(this);
  if (IsMural()) {
    RequestInterstitial();
    // Stored at once so that a restart resumes at the next region.
    PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::PaintingProgression, currentlySelectedMural), painter->index + 1);
    const int regions = static_cast<int>(painter->PaintAreas.size());
    // With 5 regions, index 4 is the last: progression is stored as 5 and the mural is marked
    // complete. At index 2 the stored value is 3, the region a restart opens.
    if (painter->index >= regions - 1) {
      PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, currentlySelectedMural), 1);
      muralFinished_ = true;
      SetActive(CompleteBtn, false);
      HidePen();
      runtime::DelayedCall(0.3f, [self] {
        if (self) SetActive(self->NextBtnMuralArt, true);
      });
      return;
    }
  } else if (painter->hasCompleted()) {
    engine::Log::Info("From above level 3");
    // The level is over: its complete button would otherwise stay up (and the watch bring it
    // back) under the screens that follow.
    levelFinished_ = true;
    SetActive(CompleteBtn, false);
    HidePen();
    // Read before the delay, so the reports carry the level just finished. The format pads to two
    // digits: level 7 is logged as Level_Completed_07.
    const int level = StoredLevel();
    Analytics::LogEvent(fmt::format("Level_Completed_{:02}", level));
    Analytics::LogAppMatricComplete(level);
    runtime::DelayedCall(0.5f, [self] {
      if (!self) return;
      SetActive(self->CompleteCamera, true);
      SetActive(self->CompleteScreen, true);
    });
    return;
  }
  // Reached when regions remain, in a mural or a level. Set before the palette opens, so its
  // timers and the next pick treat the region as a later one.
  oneTime = true;
  OpenColorsPallet();
}

// Puts the flags and objects in the state CompletePaint leaves at the end of a level, but shows
// the screen without the half-second wait. levelFinished_ keeps Update from bringing the complete
// button back.
void UIManager::ResumeCompletedLevel() {
  levelFinished_ = true;
  oneTime = true;
  SetActive(CompleteBtn, false);
  SetActive(ColorsPallet, false);
  HidePen();
  SetActive(CompleteCamera, true);
  SetActive(CompleteScreen, true);
}

// ---- Scene changes from the completion screen and a finished mural.

void UIManager::ChangeScene(std::function<void()> first, std::function<void()> then) {
  if (SoundManager* sound = Sound()) sound->PlayBtnClick(kButtonClick);
  ServiceManager* hub = ServiceManager::instance.Get();
  // Without a hub neither function runs: no advertisement is requested and the current scene
  // stays.
  if (!hub) {
    engine::Log::Error("UIManager: no service hub for the scene change");
    return;
  }
  hub->StartLoading(std::move(first), std::move(then));
}

void UIManager::ReloadScene() {
  ChangeScene([] { RequestInterstitial(); },
              [] { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex()); });
}

void UIManager::LoadGamePlayScene() {
  ChangeScene([] { RequestInterstitial(); }, [] { engine::SceneManager::LoadScene(kGameplaySceneName); });
}

void UIManager::ReplayMuralArt() {
  // Copied so that the callback captures a plain number and does not depend on this component
  // still existing when it runs.
  const int mural = currentlySelectedMural;
  ChangeScene(
      [mural] {
        // Both values must be reset before the scene loads: a remaining completion flag would make
        // UpdateMuralButtons end the mural again, and a remaining progression would resume it past
        // the first region.
        PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, mural), 0);
        PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::PaintingProgression, mural), 0);
        RequestInterstitial();
      },
      [] { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex()); });
}
