/*
 * Runs one level per scene load and carries the sequence from scene to scene through PlayerPrefs.
 * Start reads the stored level and character index, then a routine loads the prefab, instantiates
 * it, wires it to the pen and starts the pen. Moving on means storing the next numbers in
 * AdvanceCounters and reloading the active scene, so the next Start picks them up. Pen progress is
 * stored the same way, either by the advertisement reward on the panel or by the step to the next
 * level. Callbacks that may fire late hold an engine::Ref and check it, because the reload can
 * destroy the manager before they run.
 */
#include "progression/LevelManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "analytics/Analytics.h"
#include "audio/SoundManager.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/PaintColors.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "monetization/AdsManager.h"
#include "prefs/PlayerPrefs.h"
#include "presentation/TweenWidgets.h"
#include "progression/LevelResume.h"
#include "progression/PenCollection.h"
#include "progression/RateUs.h"
#include "runtime/EngineTweens.h"
#include "spline/SplineFollower.h"
#include "state/Constants.h"
#include "state/LevelTextDelegates.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"

using prefs::PlayerPrefs;

int LevelManager::currentPenID = 0;

namespace {

constexpr int kClickClip = 5;
constexpr float kRewardedPressGap = 1.0f;  // seconds of game time between accepted rewarded presses
constexpr float kLevelStep = 0.2f;         // pen progress of an ordinary level
constexpr float kRewardStep = 0.3f;        // pen progress of a rewarded advertisement on the panel
constexpr float kNextButtonHold = 3.0f;    // the next control stays hidden while the claim is offered

// Decides between the two loading paths: the gameplay scene loads from the catalogue by index, and
// every other scene loads the mural named in PlayerPrefs.
bool IsGameplayScene() { return engine::SceneManager::GetActiveScene().name() == kGameplaySceneName; }

void ReloadActiveScene() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex()); }

// May be null, so each caller tests the result. Start then runs without a banner, and a rewarded
// press ends after the click sound.
AdsManager* Ads() { return AdsManager::Instance.Get(); }

void SetActiveIfSet(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// The handlers are attached at construction, before Awake. An event raised before the scene
// builder has set Cross, Circle or the particle does no harm, because each handler checks the
// references it uses.
LevelManager::LevelManager() {
  markersPlaced.Add([this](engine::Vector3 cross, engine::Vector3 circle) { SetPosition(cross, circle); });
  markersShown.Add([this](bool cross, bool circle) { SetActive(cross, circle); });
  lineCompleted.Add([this] { PlayParticleOnLineCompletion(); });
}

// Null when the hub holds no level or one of another type, so callers must check the result.
LevelManager* LevelManager::Current() { return dynamic_cast<LevelManager*>(ServiceManager::CurrentLevel()); }

// Registers in Awake, ahead of Start, so the hub already knows this level when Start methods look
// it up. The hub itself must exist by then, since `instance` is dereferenced without a check.
void LevelManager::Awake() { ServiceManager::instance->level = this; }

// The stored numbers are read first because everything after them depends on them: the event name,
// the character to load, the level text and the hints.
void LevelManager::Start() {
  if (auto* ads = Ads()) ads->ShowBanner();
  engine::Application::SetTargetFrameRate(120);
  engine::Input::SetMultiTouchEnabled(false);
  // When the resource is absent, `particle` stays null and PlayParticleOnLineCompletion does
  // nothing.
  if (engine::Resources::Has("Particles/CompletionParticle"))
    particle = engine::Resources::Load("Particles/CompletionParticle");

  levelIndex = StoredLevelNumber(PrefKeys::SET_LEVEL_NUM_Default, 1);
  unlockPenCounter = PlayerPrefs::GetInt(PrefKeys::TotalUnlockedPens, PrefKeys::TotalUnlockedPens_Default);
  // The gallery flag is set on opening and cleared on closing, so a gallery still flagged as open
  // when the gameplay scene starts is shown again.
  if (Constants::isMuralSelectionOpen() && IsGameplayScene()) MuralSelection(true);
  characterIndex = PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, PrefKeys::CHARACTER_ID_Default);

  // The number is padded to two digits: level 7 gives "Level_Started_07", level 12 gives
  // "Level_Started_12".
  Analytics::LogEvent(fmt::format("Level_Started_{:02}", levelIndex));
  Analytics::LogAppMatricStart(levelIndex);

  engine::Log::Info("$ Character Index 1 " + std::to_string(characterIndex));
  LoadCharacter(characterIndex);
  engine::Log::Info("$ Character Index 2 " + std::to_string(characterIndex));

  LevelTextDelegates::changeLevelText().Invoke(levelIndex);

  // The hints wait until the level is on screen; the level manager may be gone by then.
  engine::Ref<LevelManager> self(this);
  // The call goes into the pending list too, so disabling within the first two seconds cancels the
  // hints. The gallery button shakes from level 6 and the pen button from level 2; at level 4 only
  // the pen button moves.
  shakeTweens_.push_back(runtime::DelayedCall(2.0f, [self] {
    if (!self) return;
    if (self->levelIndex > 5) self->ShakeButton(self->muralBtn.Get(), true);
    if (self->levelIndex > 1) self->ShakeButton(self->penBtn.Get(), true);
  }));
}

// `shakeTween` holds just the latest rotation, while two buttons can shake at once and pauses are
// separate tweens. The list is what reaches the rest.
void LevelManager::OnDisable() {
  if (shakeTween) shakeTween->Kill();
  for (const auto& t : shakeTweens_)
    if (t) t->Kill();
  shakeTweens_.clear();
}

// Shakes the button now and, with `again`, once more after a two-second pause. The repeat passes
// false, which ends the chain after two shakes.
void LevelManager::ShakeButton(engine::RectTransform* button, bool again) {
  if (!button) return;
  // Finished entries are dropped so a long level does not pile them up.
  std::erase_if(shakeTweens_, [](const std::shared_ptr<tween::Tween>& t) { return !t || !t->IsActive(); });
  engine::Ref<LevelManager> self(this);
  engine::Ref<engine::RectTransform> target(button);
  shakeTween = runtime::DOLocalRotate(button->transform(), {0.0f, 0.0f, rotateAngle}, 0.2f);
  // Six yoyo legs of 0.2 s make three swings out and back in 1.2 s. An even number of legs brings
  // the button back to the angle it started from.
  shakeTween->SetEase(tween::Ease::InOutSine).SetLoops(6, tween::LoopType::Yoyo);
  if (again) {
    shakeTween->OnComplete([self, target] {
      if (!self || !target) return;
      // The pause is listed as well; otherwise a disable between the two shakes would leave the
      // second one waiting to run.
      self->shakeTweens_.push_back(runtime::DelayedCall(2.0f, [self, target] {
        if (self && target) self->ShakeButton(target.Get(), false);
      }));
    });
  }
  shakeTweens_.push_back(shakeTween);
}

// Silent when the hub or its sound manager is missing, so the controls work without audio.
void LevelManager::ButtonClick() const {
  const auto& hub = ServiceManager::instance;
  if (hub && hub->soundManager) hub->soundManager->PlayBtnClick(kClickClip);
}

// Zero without a pen progress manager. The unlocked-pen count then reaches the length at once, and
// both the panel and the pen progress are passed over.
int LevelManager::PenProgressListLength() const {
  return penProgressManager ? static_cast<int>(penProgressManager->pens.size()) : 0;
}

// ---- Level steps -------------------------------------------------------------------------

int LevelManager::StoredLevelNumber(int def, int lowest) {
  const int stored = PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, def);
  if (stored >= lowest) return stored;
  // A damaged store: level numbers start at 1, and a lower one would be played and reported
  // (an event name with a minus sign is refused by the analytics services). It is stored again
  // so every later reader sees the same level.
  engine::Log::Warning(fmt::format("stored level {} is below {}; playing level 1", stored, lowest));
  PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, 1);
  return 1;
}

// Stores the step to the next level and character; the caller reloads the scene afterwards. The
// analytics calls come before the increment, so they report the level being left.
void LevelManager::AdvanceCounters(bool skip) {
  const int n = static_cast<int>(characterPath.size());
  // Zero is accepted here, unlike in Start, because the result is about to be stepped: a stored 0
  // becomes level 1.
  levelIndex = StoredLevelNumber(PrefKeys::SET_LEVEL_NUM_DefaultInSteps, 0);
  if (skip) {
    Analytics::LogEvent(fmt::format("Skip_Tapped{:02}", levelIndex));
    Analytics::LogAppMatricSkip(levelIndex);
  } else {
    Analytics::LogEvent(fmt::format("Next_Tapped_{:02}", levelIndex));
    Analytics::LogAppMatricNext(levelIndex);
  }
  // Levels count from 1 to n and wrap to 1. With a catalogue of 10, level 9 goes to 10 and level
  // 10 goes to 1.
  levelIndex = levelIndex < n ? levelIndex + 1 : 1;
  PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, levelIndex);
  // The saved mid-way state belongs to the level being left, so it is dropped before the next one
  // loads.
  progression::LevelResume::Forget();
  LevelTextDelegates::changeLevelText().Invoke(levelIndex);

  characterIndex = PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, PrefKeys::CHARACTER_ID_Default);
  // Character indices count from 0 to n - 1, one below the level range. With 10 entries, 8 goes to
  // 9 and 9 goes to 0. The index is stored separately from the level number, so the two can
  // differ.
  characterIndex = characterIndex < n - 1 ? characterIndex + 1 : 0;
  PlayerPrefs::SetInt(PrefKeys::CHARACTER_ID, characterIndex);
}

void LevelManager::SkipCharacter() {
  // `skipTime` starts at -1000, so a press at game time 0 passes (0 + 1000 is not below 1).
  // Rewarded presses on the pen panel keep their own time, so one control does not block the
  // other.
  if (engine::Time::time() - skipTime < kRewardedPressGap) return;
  skipTime = engine::Time::time();
  ButtonClick();
  auto* ads = Ads();
  if (!ads) return;
  engine::Ref<LevelManager> self(this);
  ads->ShowRewarded(
      [self] {
        // The hub is looked up again when the reward arrives, as the advertisement may outlast
        // both it and this manager.
        const auto& hub = ServiceManager::instance;
        if (!self || !hub) return;
        hub->StartLoading(
            [self] {
              if (self) self->AdvanceCounters(true);
            },
            ReloadActiveScene);
      },
      "rewarded");
}

// Adds 0.3 to the stored pen progress once the advertisement pays out, animates the panel to the
// new value and, at 1 or more, unlocks the pen. Setting `hasRewarded` tells the following level
// step not to add its own 0.2.
void LevelManager::ClickRewardFromPenProgressPanel() {
  if (engine::Time::time() - rewardTime < kRewardedPressGap) return;
  rewardTime = engine::Time::time();
  ButtonClick();
  auto* ads = Ads();
  if (!ads) return;
  engine::Ref<LevelManager> self(this);
  ads->ShowRewarded(
      [self] {
        if (!self) return;
        LevelManager& lm = *self;
        lm.penProgress = PlayerPrefs::GetFloat(PrefKeys::PenProgress, PrefKeys::PenProgress_Default) + kRewardStep;
        lm.currentPenIndex = PlayerPrefs::GetInt(PrefKeys::CurrentPenIndex, PrefKeys::CurrentPenIndex_Default);
        // Guards the access to `pens` below. It also covers a missing panel manager, because the
        // list length is then 0 and every index is refused.
        if (lm.currentPenIndex < 0 || lm.currentPenIndex >= lm.PenProgressListLength()) return;

        PenProgressManager& panel = *lm.penProgressManager;
        const Pens& entry = panel.pens[static_cast<std::size_t>(lm.currentPenIndex)];
        if (panel.penMaskObj) panel.penMaskObj->sprite = entry.penMask;
        if (panel.penObj) {
          panel.penObj->sprite = entry.pen;
          runtime::DOFillAmount(*panel.penObj, lm.penProgress, 1.0f)->SetEase(tween::Ease::Linear);
        }
        if (panel.slider) runtime::DOValue(*panel.slider, lm.penProgress, 1.0f)->SetEase(tween::Ease::Linear);
        if (panel.progressText) panel.progressText->text = PenProgressManager::PercentText(lm.penProgress);

        // Progress beyond a full pen is not carried over: a stored 0.8 plus 0.3 gives 1.1, which
        // unlocks the pen and stores 0. The panel was given its values above, so it still runs to
        // the full amount rather than to the reset one.
        if (lm.penProgress >= 1.0f) {
          SetActiveIfSet(lm.nextBtnFromPenProgPanel, false);
          SetActiveIfSet(lm.claimBtnFromPenProgPanel, true);
          // The timer holds the button's own reference, so it needs nothing from the manager and
          // does nothing if the button is gone after the three seconds.
          engine::Ref<engine::GameObject> next = lm.nextBtnFromPenProgPanel;
          runtime::DelayedCall(kNextButtonHold, [next] { SetActiveIfSet(next, true); });
          // `entry` was bound before the index moves on, so this is the id of the pen just
          // unlocked and not of the next one.
          currentPenID = entry.penId;
          ++lm.currentPenIndex;
          PlayerPrefs::SetInt(PrefKeys::CurrentPenIndex, lm.currentPenIndex);
          ++lm.unlockPenCounter;
          PlayerPrefs::SetInt(PrefKeys::TotalUnlockedPens, lm.unlockPenCounter);
          lm.penProgress = 0.0f;
        }
        PlayerPrefs::SetFloat(PrefKeys::PenProgress, lm.penProgress);
        lm.hasRewarded = true;
      },
      "");
}

// With every pen unlocked there is no progress to show, so the flow goes straight to the rating
// check, which in turn leads to the next level.
void LevelManager::OpenPenProgressPanel() {
  if (PlayerPrefs::GetInt(PrefKeys::TotalUnlockedPens, PrefKeys::TotalUnlockedPens_Default) >=
      PenProgressListLength()) {
    ShowRateUsBeforeNextCharacter();
    return;
  }
  ButtonClick();
  SetActiveIfSet(penProgressPanel, true);
  if (penProgressManager) penProgressManager->ShowPenProgress();
  const auto& hub = ServiceManager::instance;
  if (hub && hub->uiManager) SetActiveIfSet(hub->uiManager->CompleteScreen, false);
}

void LevelManager::ClosePenProgressPanel() {
  ButtonClick();
  SetActiveIfSet(penProgressPanel, false);
}

// The common exit from a finished level, reached directly or through the rating step. Pen progress
// is settled first, then the level advances; once all pens are unlocked, just the level advances.
void LevelManager::LoadNextCharacterFromPenProgressPanel() {
  const auto& hub = ServiceManager::instance;
  if (!hub) return;
  engine::Ref<LevelManager> self(this);
  hub->StartLoading(
      [self] {
        if (!self) return;
        LevelManager& lm = *self;
        if (auto* ads = Ads()) ads->ShowInterstitial("interstitial", false);
        if (PlayerPrefs::GetInt(PrefKeys::TotalUnlockedPens, PrefKeys::TotalUnlockedPens_Default) <
            lm.PenProgressListLength()) {
          if (lm.hasRewarded) {
            // The reward on the panel already stored this level's progress.
            lm.hasRewarded = false;
          } else {
            lm.penProgress = PlayerPrefs::GetFloat(PrefKeys::PenProgress, PrefKeys::PenProgress_Default) + kLevelStep;
            lm.currentPenIndex = PlayerPrefs::GetInt(PrefKeys::CurrentPenIndex, PrefKeys::CurrentPenIndex_Default);
            engine::Log::Info(fmt::format("$ Pen Current Progress : {}", lm.penProgress));
            // From 0, four levels of 0.2 bring the pen to about 0.8 and the fifth unlocks it. As
            // with the reward, the progress then restarts at 0 without a remainder.
            if (lm.penProgress >= 1.0f) {
              ++lm.currentPenIndex;
              PlayerPrefs::SetInt(PrefKeys::CurrentPenIndex, lm.currentPenIndex);
              lm.penProgress = 0.0f;
              ++lm.unlockPenCounter;
              PlayerPrefs::SetInt(PrefKeys::TotalUnlockedPens, lm.unlockPenCounter);
            }
            PlayerPrefs::SetFloat(PrefKeys::PenProgress, lm.penProgress);
          }
        }
        lm.AdvanceCounters(false);
      },
      ReloadActiveScene);
}

// ---- Panels ------------------------------------------------------------------------------

void LevelManager::OpenSettingPanel() {
  ButtonClick();
  SetActiveIfSet(settingPanel, true);
}

void LevelManager::CloseSettingPanel() {
  ButtonClick();
  SetActiveIfSet(settingPanel, false);
}

void LevelManager::OpenPenSelectionPanel() {
  ButtonClick();
  Analytics::LogEvent("Pen_Selection_");
  SetActiveIfSet(penSelectionPanel, true);
}

void LevelManager::ClosePenSelectionPanel() {
  ButtonClick();
  SetActiveIfSet(penSelectionPanel, false);
}

void LevelManager::OpenMuralSelectionPanel() {
  ButtonClick();
  Analytics::LogEvent("Gallery_Selection_");
  Constants::SetIsMuralSelectionOpen(true);
  MuralSelection(true);
}

void LevelManager::CloseMuralSelectionPanel() {
  Constants::SetIsMuralSelectionOpen(false);
  ButtonClick();
  MuralSelection(false);
}

void LevelManager::OpenMuralWarningPanel() { SetActiveIfSet(muralWarningPanel, true); }

void LevelManager::CloseMuralWarningPanel() {
  ButtonClick();
  SetActiveIfSet(muralWarningPanel, false);
}

// The panel is built from its resource once per manager, under the UI canvas, and then merely
// switched on and off. If the resource is missing, the call has no effect and the next one tries
// again.
void LevelManager::MuralSelection(bool show) {
  if (!muralSelectionPanel) {
    if (!engine::Resources::Has("UI/MuralSelectionPanel")) return;
    auto panel = engine::Resources::Load("UI/MuralSelectionPanel");
    if (!panel) return;
    muralSelectionPanel = &engine::Instantiate(*panel, uiCanvas.Get());
  }
  muralSelectionPanel->SetActive(show);
}

// ---- Rating and feedback -----------------------------------------------------------------

void LevelManager::ShowRateUsBeforeNextCharacter() {
  ButtonClick();
  if (PlayerPrefs::GetInt(PrefKeys::AlreadyRate, PrefKeys::AlreadyRate_Default) == PrefKeys::AlreadyRate_Done ||
      levelIndex % 3 != 0) {
    LoadNextCharacterFromPenProgressPanel();
    return;
  }
  OpenRateUsPanel();
}

void LevelManager::OpenRateUsPanel() { SetActiveIfSet(rateUsPanel, true); }

void LevelManager::CloseRateUsPanel() {
  // The panel takes one answer per showing: after a star, closing it is no second step.
  if (rateUsPanel)
    if (RateUs* panel = rateUsPanel->GetComponent<RateUs>(); panel && !panel->TakeAnswer()) return;
  ButtonClick();
  SetActiveIfSet(rateUsPanel, false);
  LoadNextCharacterFromPenProgressPanel();
}

// Marks the rating as done as soon as the store page is requested. Feedback stores the same mark,
// so either choice ends the later prompts.
void LevelManager::Rate() {
  engine::Application::OpenURL(storeWebAddress + "/store/apps/details?id=" + engine::Application::identifier());
  PlayerPrefs::SetInt(PrefKeys::AlreadyRate, PrefKeys::AlreadyRate_Done);
}

void LevelManager::Feedback() {
  const std::string subject =
      MyEscapeURL("User Feedback [" + engine::Application::version() + "] - " + engine::Application::productName());
  const std::string body = MyEscapeURL("");
  engine::Application::OpenURL("mailto:" + feedbackAddress + "?subject=" + subject + "&body=" + body);
  PlayerPrefs::SetInt(PrefKeys::AlreadyRate, PrefKeys::AlreadyRate_Done);
}

// Works in two passes, form encoding first and then "+" to "%20". For example, "a b+c" becomes
// "a+b%2Bc" and then "a%20b%2Bc", so a typed plus and a space stay distinct.
std::string LevelManager::MyEscapeURL(const std::string& url) {
  // Form encoding of a query value, byte by byte over the UTF-8 text; a space becomes "+", and a
  // "+" of the input is escaped, so every "+" left stands for a space.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string form;
  // Three output characters per byte is the worst case, so the first pass never reallocates.
  form.reserve(url.size() * 3);
  for (const char ch : url) {
    // Plain char may be signed. Without the cast, bytes of 0x80 and above could turn negative and
    // index outside kHex; with it, 0xC3 yields "%C3".
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '_' || c == '.' || c == '~';
    if (unreserved) {
      form += ch;
    } else if (c == ' ') {
      form += '+';
    } else {
      form += '%';
      form += kHex[c >> 4];
      form += kHex[c & 0x0F];
    }
  }
  // Mail applications show "+" literally; they need "%20" for a space.
  std::string out;
  out.reserve(form.size() + form.size() / 2);
  for (const char ch : form) {
    if (ch == '+')
      out += "%20";
    else
      out += ch;
  }
  return out;
}

// ---- Outline markers ---------------------------------------------------------------------

void LevelManager::SetPosition(engine::Vector3 cross, engine::Vector3 circle) {
  // Slightly above the outline so the markers do not sit inside the stroke.
  const engine::Vector3 lift{0.0f, 0.02f, 0.0f};
  if (Cross) Cross->transform().SetPosition(cross + lift);
  if (Circle) Circle->transform().SetPosition(circle + lift);
}

// Each marker is activated before AnimateSprite, which starts its routine only on an active
// object. A marker being hidden is just scaled to zero. The circle waits 0.25 s, so it appears
// after the cross has begun.
void LevelManager::SetActive(bool cross, bool circle) {
  if (Cross) {
    Cross->gameObject().SetActive(cross);
    Cross->AnimateSprite(0.0f);
  }
  if (Circle) {
    Circle->gameObject().SetActive(circle);
    Circle->AnimateSprite(0.25f);
  }
}

void LevelManager::PlayParticleOnLineCompletion() {
  if (!particle || !Circle) return;
  engine::Instantiate(*particle, Circle->transform().position(), engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
}

// ---- Character loading -------------------------------------------------------------------

void LevelManager::LoadCharacter(int characterID) {
  if (currentCharacter) {
    engine::Destroy(currentCharacter->gameObject());
    currentCharacter.Reset();
  }
  if (IsGameplayScene())
    StartRoutine(LoadCharacterAsync(characterID));
  else
    StartRoutine(LoadMuralCharacterAsync());
}

engine::Routine LevelManager::LoadCharacterAsync(int characterID) {
  const int n = static_cast<int>(characterPath.size());
  // Tested before the range check, since resetting the index to 0 would still be out of range in
  // an empty catalogue.
  if (n == 0) {
    engine::Log::Error("Failed to load CharacterData");
    engine::Log::Error("the character catalogue is empty");
    co_return;
  }
  if (characterID < 0 || characterID >= n) {
    // A catalogue shortened since the index was stored, or a damaged store: start again from its
    // first character.
    engine::Log::Warning(
        fmt::format("character index {} is outside the catalogue of {}; loading character 0", characterID, n));
    characterID = 0;
    characterIndex = 0;
    // Stored too: the next step reads the index from the store, and would otherwise step from the
    // bad value again (a negative one plays character 0 several times over).
    PlayerPrefs::SetInt(PrefKeys::CHARACTER_ID, 0);
  }
  const CharacterData& entry = characterPath[static_cast<std::size_t>(characterID)];
  // An entry without a path asks for ".prefab" instead of throwing. The handle is kept in a
  // member, so the load stays reachable after the routine suspends.
  handle = assets::AssetLoader::LoadAssetAsync(entry.CharacterPath.value_or("") + ".prefab");
  handle->WaitForCompletion();
  co_await engine::NextFrame{};

  if (handle->Status != assets::AsyncOperationStatus::Succeeded || !handle->Result) {
    engine::Log::Error("Failed to load CharacterData");
    if (!handle->error.empty()) engine::Log::Error(handle->error);
    co_return;
  }
  character = handle->Result;
  engine::GameObject& copy = engine::Instantiate(*character);
  currentCharacter = copy.GetComponent<Character>();
  // The copy already exists in the scene at this point, so it is destroyed before giving up;
  // otherwise a stray object would remain.
  if (!currentCharacter) {
    engine::Log::Error("Failed to load CharacterData");
    engine::Log::Error(fmt::format("template \"{}\" has no Character component", character->name));
    engine::Destroy(copy);
    co_return;
  }
  SetupCharacter(characterID);
}

namespace {

// Hands the pen's transform and painting sound to the painting phase, then starts the pen.
void WirePainterAndStartPen(Character& character, PenControl* pen) {
  if (!pen) return;
  if (character.paintAreas) {
    character.paintAreas->pen = &pen->transform();
    character.paintAreas->AudioObj = pen->ColorSfx;
  }
  // The painter has its pen and sound before the pen object is switched on and initialised, so
  // painting does not start half-wired. Without a pen, neither side is touched.
  pen->gameObject().SetActive(true);
  pen->Initialize();
}

}  // namespace

// Expects `currentCharacter` to be set. The order matters: the outlines get their follower and
// line sound first, since starting the pen may already use them. The name and picture are updated
// even if the later steps do not apply.
void LevelManager::SetupCharacter(int characterID) {
  if (characterID >= 0 && characterID < static_cast<int>(characterPath.size()) && characterName)
    characterName->text = characterPath[static_cast<std::size_t>(characterID)].name.value_or("");
  SetCharacterImg();
  if (!currentCharacter) return;
  if (IsGameplayScene() && currentCharacter->outlines && PenController) {
    currentCharacter->outlines->OutlineFollower = PenController->gameObject().GetComponent<spline::SplineFollower>();
    currentCharacter->outlines->AudioObj = PenController->LineSfx;
  }
  // A level left mid-way comes back as it was; the outlines before the pen starts tracing.
  progression::LevelResume* resume =
      IsGameplayScene() && !currentCharacter->isMural
          ? &progression::LevelResume::AddTo(*currentCharacter, levelIndex, characterIndex)
          : nullptr;
  if (resume) resume->RestoreOutlines();
  WirePainterAndStartPen(*currentCharacter, PenController.Get());
  if (resume) resume->RestorePainting();
}

// Follows the same load, check and clean-up steps as the catalogue path, but takes the prefab name
// from PlayerPrefs and restores the painting from a stored count rather than through LevelResume.
engine::Routine LevelManager::LoadMuralCharacterAsync() {
  const std::string muralName = PlayerPrefs::GetString(PrefKeys::MuralName, "");
  handle = assets::AssetLoader::LoadAssetAsync("Murals/" + muralName + ".prefab");
  handle->WaitForCompletion();
  co_await engine::NextFrame{};

  if (handle->Status != assets::AsyncOperationStatus::Succeeded || !handle->Result) {
    engine::Log::Error("Failed to load mural character from the addressable asset loader: " + muralName);
    if (!handle->error.empty()) engine::Log::Error(handle->error);
    co_return;
  }
  engine::GameObject& copy = engine::Instantiate(*handle->Result);
  currentCharacter = copy.GetComponent<Character>();
  if (!currentCharacter) {
    engine::Log::Error("Failed to load mural character from the addressable asset loader: " + muralName);
    engine::Destroy(copy);
    co_return;
  }
  // The regions already painted are filled before the pen starts, so painting goes on from the
  // restored state.
  LoadPaintProgress();
  WirePainterAndStartPen(*currentCharacter, PenController.Get());
}

// Each mural has its own stored count, and regions are filled in id order from 0. With 3 regions,
// a count of 2 fills ids 0 and 1, a count of 5 is cut to 3, and a negative count fills nothing.
void LevelManager::LoadPaintProgress() {
  if (!currentCharacter || !currentCharacter->paintAreas) return;
  PaintColors& painter = *currentCharacter->paintAreas;
  const int mural = PlayerPrefs::GetInt(PrefKeys::CurrentMural, PrefKeys::CurrentMural_Default);
  int count = PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::PaintingProgression, mural),
                                  PrefKeys::PaintingProgression_Default);
  // Ids past the last region fill nothing; a damaged count must not spin through billions of them.
  count = std::min(count, static_cast<int>(painter.PaintAreas.size()));
  for (int id = 0; id < count; ++id) painter.AutoFill(id);
}

// Copies the sprite from the instantiated character, so it has to run after `currentCharacter` is
// set; if any of the three references is empty, the old picture stays.
void LevelManager::SetCharacterImg() {
  if (!currentCharacter || !currentCharacter->_spriteRenderer || !selectedCharacterImg) return;
  selectedCharacterImg->sprite = currentCharacter->_spriteRenderer->sprite;
}
