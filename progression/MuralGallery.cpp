/*
 * Runs the mural gallery on stored preferences: one unlock flag per mural decides what a press
 * does, and one stored number says which mural is current. When the panel is enabled it first
 * writes the flags the level number has earned, then swaps in finished pictures; its start marks
 * and frames the current mural. A press on an open mural stores the choice and loads the mural
 * scene, while one on an advertisement mural does so from the reward callback. Frames are drawn
 * from each entry's selection status and its badge's state, so both must be up to date before the
 * frames are refreshed.
 */
#include "progression/MuralGallery.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "audio/SoundManager.h"
#include "core/ServiceManager.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "monetization/AdsManager.h"
#include "prefs/PlayerPrefs.h"
#include "progression/LevelManager.h"
#include "state/PrefKeys.h"

using prefs::PlayerPrefs;

namespace {

constexpr int kMuralClickClip = 6;
constexpr float kRewardedPressGap = 1.0f;  // seconds of game time between accepted rewarded presses
constexpr std::size_t kChosenColour = 0;
constexpr std::size_t kAdsColour = 2;

// The unlock flag as the badge and the press read it: mural 0 is open without any write.
int MuralIndexStatus(int mural) {
  // The default depends on the mural, so a missing key can still read as open. The unlock pass
  // reads the same key with a default of its own.
  return PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::MuralIndex_Status, mural),
                             PrefKeys::MuralIndexStatusDefault(mural));
}

int CurrentMural() { return PlayerPrefs::GetInt(PrefKeys::CurrentMural, PrefKeys::CurrentMural_Default); }

void SetActiveIfSet(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Switches to the mural scene under the loading cover, after an interstitial request.
void GoToMuralScene() {
  ServiceManager* hub = ServiceManager::instance.Get();
  if (!hub) {
    engine::Log::Error("MuralManager: no service hub to switch to the mural scene");
    return;
  }
  hub->StartLoading(
      [] {
        // The ads manager is looked up when the callback runs; without one the request is skipped,
        // and the callback that loads the scene does not depend on it.
        if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitial("interstitial", false);
      },
      [] { engine::SceneManager::LoadScene(kMuralSceneName); });
}

}  // namespace

// ---- MuralLock ---------------------------------------------------------------------------

void MuralLock::OnEnable() { ChangeIconAccordingtoStatus(); }

void MuralLock::ChangeIconAccordingtoStatus() {
  // The state only moves towards unlocked: with any other flag value the authored state stands.
  // Unlocked matches neither test below, so both icons are hidden.
  if (MuralIndexStatus(id) == 1) lockStatus = LockStatus::unlocked;
  const auto icon = [&](std::size_t i, bool on) {
    if (i < icons.size()) SetActiveIfSet(icons[i], on);
  };
  icon(0, lockStatus == LockStatus::locked);
  icon(1, lockStatus == LockStatus::ads);
}

// ---- Mural -------------------------------------------------------------------------------

void Mural::OnEnable() {
  muralStatus = CurrentMural() == muralID ? MuralStatus::selected : MuralStatus::unselected;
  ShowProgress();
}

void Mural::ShowProgress() {
  if (!progressBand) return;
  const int done = prefs::PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::PaintingProgression, muralID),
                                              PrefKeys::PaintingProgression_Default);
  const bool finished = prefs::PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, muralID),
                                                   PrefKeys::MuralArtCompleted_Default) == 1;
  // A region count of 0 fails here, which also keeps the divisions below from dividing by zero.
  const bool begun = regionCount > 0 && done > 0 && done < regionCount && !finished;
  progressBand->SetActive(begun);
  if (!begun) return;
  const float share = static_cast<float>(done) / static_cast<float>(regionCount);
  if (progressFill) progressFill->fillAmount = share;
  // Integer division rounds down: 5 of 8 regions fill 0.625 of the bar and read 62%. As done is
  // below the count here, the text never reaches 100%.
  if (progressText) progressText->text = fmt::format("{}%", done * 100 / regionCount);
}

// ---- MuralManager ------------------------------------------------------------------------

void MuralManager::OnEnable() {
  UnlockTheLockCharacter();
  CheckIsMuralArtComplete();
}

void MuralManager::Start() {
  currentlySelectedMural = CurrentMural();
  CheckActiveMural(currentlySelectedMural);
  RefreshFrames();
}

Mural* MuralManager::Entry(int muralIndex) const {
  if (muralIndex < 0 || static_cast<std::size_t>(muralIndex) >= murals.size()) return nullptr;
  return murals[static_cast<std::size_t>(muralIndex)].Get();
}

// Changes the statuses alone; the frames follow at the next RefreshFrames. A number that no entry
// has leaves every entry unselected.
void MuralManager::CheckActiveMural(int muralID) {
  for (const auto& ref : murals)
    if (Mural* m = ref.Get()) m->muralStatus = m->muralID == muralID ? MuralStatus::selected : MuralStatus::unselected;
}

void MuralManager::UnlockTheLockCharacter() {
  const int level = PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, PrefKeys::SET_LEVEL_NUM_Default);
  if (level < 10) return;
  // Level 20 gives (20 - 10) / 5 + 1 = 3 murals, cut to the length of the list.
  const int count = std::min(OpenedByLevel(level), static_cast<int>(lockedMurals.size()));
  if (count <= 0) return;
  for (int k = 0; k < count; ++k) {
    Mural* m = lockedMurals[static_cast<std::size_t>(k)].Get();
    if (!m) continue;
    const std::string key = PrefKeys::Family(PrefKeys::MuralIndex_Status, m->muralID);
    // A flag already set is left alone, so showing the gallery again writes nothing for murals
    // opened before.
    if (PlayerPrefs::GetInt(key, PrefKeys::MuralIndex_Status_DefaultInUnlockPass) != 0) continue;
    PlayerPrefs::SetInt(key, 1);
    if (m->muralLock) m->muralLock->ChangeIconAccordingtoStatus();
  }
  // Comes after the loop because the frames read the lock state that the badges have just updated.
  RefreshFrames();
}

void MuralManager::CheckIsMuralArtComplete() {
  for (std::size_t i = 0; i < murals.size(); ++i) {
    Mural* m = murals[i].Get();
    if (!m) continue;
    // The key uses the position in the list, while ShowProgress uses muralID; the two agree only
    // while entry i carries number i.
    const bool finished = PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, static_cast<int>(i)),
                                              PrefKeys::MuralArtCompleted_Default) == 1;
    if (finished && m->muralImage) m->muralImage->sprite = m->muralCompleteSprite;
  }
}

void MuralManager::RefreshFrames() {
  for (const auto& ref : murals) {
    Mural* m = ref.Get();
    if (!m || !m->selectedImage) continue;
    engine::Image& frame = *m->selectedImage;
    const auto tint = [&](std::size_t colour) {
      if (colour < m->selectionColors.size()) frame.color = m->selectionColors[colour];
    };
    // Selection is tested before the badge, so a chosen mural gets the chosen colour whatever its
    // lock state.
    if (m->muralStatus == MuralStatus::selected) {
      tint(kChosenColour);
      frame.gameObject().SetActive(true);
    } else if (m->muralLock) {
      const bool byAds = m->muralLock->lockStatus == LockStatus::ads;
      if (byAds) tint(kAdsColour);
      // An unchosen mural that is locked or unlocked loses its frame here, which also clears the
      // frame of the previous choice.
      frame.gameObject().SetActive(byAds);
    }
    // An entry without a badge keeps its frame as it was.
  }
}

void MuralManager::OnClick(int muralIndex) {
  Mural* entry = Entry(muralIndex);
  if (!entry) {
    engine::Log::Error(
        fmt::format("MuralManager: no gallery entry {} (the gallery has {})", muralIndex, murals.size()));
    return;
  }
  const int status = MuralIndexStatus(muralIndex);
  // The reward callback stores only the number and relies on the name written here.
  PlayerPrefs::SetString(PrefKeys::MuralName, entry->muralName);

  if (status != 0) {
    if (SoundManager* sound = ServiceManager::CurrentSoundManager()) sound->PlayBtnClick(kMuralClickClip);
    // Statuses change before RefreshFrames, which reads them to move the frame to the new choice.
    CheckActiveMural(muralIndex);
    PlayerPrefs::SetInt(PrefKeys::CurrentMural, muralIndex);
    RefreshFrames();
    GoToMuralScene();
    return;
  }
  if (!entry->muralLock || entry->muralLock->lockStatus != LockStatus::ads) return;  // locked: nothing
  // The initial time of -1000 lets the first press through. After a press accepted at 12.0, one at
  // 12.6 is ignored and one at 13.0 passes.
  if (engine::Time::time() - rewardedAdTime < kRewardedPressGap) return;
  rewardedAdTime = engine::Time::time();
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads) return;
  // The callback can run after the panel or the badge is gone, so it captures references that it
  // tests before use, not a bare this.
  engine::Ref<MuralManager> self(this);
  engine::Ref<MuralLock> badge = entry->muralLock;
  ads->ShowRewarded(
      [self, badge, muralIndex] {
        // The reward is kept even if the gallery has gone meanwhile; only the switch needs it.
        PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::MuralIndex_Status, muralIndex), 1);
        if (self) self->RefreshFrames();
        if (badge) badge->ChangeIconAccordingtoStatus();
        PlayerPrefs::SetInt(PrefKeys::CurrentMural, muralIndex);
        if (self) GoToMuralScene();
      },
      "rewarded");
}

void MuralManager::CloseMuralSelection() {
  LevelManager* level = LevelManager::Current();
  if (!level) {
    engine::Log::Error("MuralManager: no level manager to close the gallery");
    return;
  }
  level->CloseMuralSelectionPanel();
}
