/*
 * Runs the pen cards and the pen-progress display on values kept in PlayerPrefs. Each pen has a
 * stored status, and a nonzero one lets its card be selected. LevelManager::currentPenID links the
 * two halves: a completed progress bar puts the earned pen there, ClaimPen offers it for a
 * rewarded video, and the next enabling of PenManager turns it into a pen that a video can open
 * from its card. Ownership is written in the callbacks given to ShowRewarded, and the badges and
 * cards are then refreshed from what was stored.
 */
#include "progression/PenCollection.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "audio/SoundManager.h"
#include "core/ServiceManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "monetization/AdsManager.h"
#include "prefs/PlayerPrefs.h"
#include "progression/LevelManager.h"
#include "runtime/EngineTweens.h"
#include "servicebase/MobileToast.h"
#include "state/PrefKeys.h"

using prefs::PlayerPrefs;

namespace {

constexpr int kPenClickClip = 6;
constexpr float kRewardedPressGap = 1.0f;  // seconds of game time between accepted rewarded presses

int PenIndexStatus(int penId) {
  return PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::PenIndex_Status, penId),
                             PrefKeys::PenIndexStatusDefault(penId));
}

void SetActiveIfSet(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

LevelManager* Level() { return LevelManager::Current(); }

}  // namespace

// ---- PenLockingPanel ---------------------------------------------------------------------

void PenLockingPanel::OnEnable() {
  // The stored flag comes from UnlockForReward. It lifts a badge authored as locked to the
  // advertisement state again after a reload, and ownership, checked in the next call, overrides
  // both.
  if (PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::Set_Reward_Status, id), PrefKeys::Set_Reward_Status_Default) ==
          1 &&
      lockStatus == LockStatus::locked)
    lockStatus = LockStatus::ads;
  ChangeIconAccordingtoStatus();
}

void PenLockingPanel::ChangeIconAccordingtoStatus() {
  if (PenIndexStatus(id) == 1) lockStatus = LockStatus::unlocked;
  engine::Ref<PenLockingPanel> self(this);
  // The icons are set from lockStatus as it is when the delay ends, so a change made in the
  // meantime is the one shown. The panel may be gone by then, hence the check on self.
  runtime::DelayedCall(0.05f, [self] {
    if (!self) return;
    const auto icon = [&](std::size_t i, bool on) {
      if (i < self->icons.size() && self->icons[i]) self->icons[i]->SetActive(on);
    };
    switch (self->lockStatus) {
      case LockStatus::locked:
        icon(0, true);
        icon(1, false);
        break;
      case LockStatus::ads:
        icon(0, false);
        icon(1, true);
        break;
      case LockStatus::unlocked:
        icon(0, false);
        icon(1, false);
        if (self->offImage) self->offImage->SetEnabled(false);
        break;
    }
  });
}

// Makes the pen obtainable by video without giving it to the player. The icons are left to
// ChangeIconAccordingtoStatus.
void PenLockingPanel::UnlockForReward() {
  lockStatus = LockStatus::ads;
  PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::Set_Reward_Status, id), 1);
}

// ---- Pen ---------------------------------------------------------------------------------

void Pen::OnClick() {
  LevelManager* level = Level();
  if (level && level->penManager) level->penManager->OnClick(penId, *this);
}

// ---- PenManager --------------------------------------------------------------------------

void PenManager::Start() {
  currentlySelectedPen = PlayerPrefs::GetInt(PrefKeys::CurrentPen, PrefKeys::CurrentPen_Default);
  CheckActivePen(currentlySelectedPen);
  RefreshCards();
}

void PenManager::OnEnable() { ChangeThePenStatus(); }

void PenManager::ChangeThePenStatus() {
  // Zero stands for no pen waiting, so pen 0 cannot be handed over this way.
  if (LevelManager::currentPenID == 0) return;
  for (const auto& pen : pens)
    if (pen && pen->penId == LevelManager::currentPenID && pen->penLockingPanel)
      pen->penLockingPanel->UnlockForReward();
  // Cleared so that an earned pen is handed over once. ClaimPen reads the same field and sees pen
  // 0 from here on.
  LevelManager::currentPenID = 0;
}

// Changes the state in memory only; RefreshCards must follow for it to show. An id that no card
// has leaves every card unselected.
void PenManager::CheckActivePen(int penID) {
  for (const auto& pen : pens)
    if (pen) pen->penStatus = pen->penId == penID ? PenStatus::selected : PenStatus::unselected;
}

void PenManager::RefreshCards() {
  for (std::size_t i = 0; i < pens.size(); ++i) {
    if (!pens[i]) continue;
    Pen& card = *pens[i];
    const bool selected = card.penStatus == PenStatus::selected;
    SetActiveIfSet(card.topBorder, !selected);
    SetActiveIfSet(card.selectedImg, selected);
    const std::size_t colour = selected ? 1 : 0;
    if (card.cardBgImg && colour < cardBgColor.size()) card.cardBgImg->color = cardBgColor[colour];
    // penObjects runs parallel to pens by position, and a shorter list leaves the remaining cards
    // without an object to switch.
    if (i < penObjects.size()) SetActiveIfSet(penObjects[i], selected);
  }
}

void PenManager::OnClick(int penIndex, Pen& pen) {
  if (PenIndexStatus(penIndex) != 0) {
    const auto& hub = ServiceManager::instance;
    if (hub && hub->soundManager) hub->soundManager->PlayBtnClick(kPenClickClip);
    CheckActivePen(penIndex);
    PlayerPrefs::SetInt(PrefKeys::CurrentPen, penIndex);
    RefreshCards();
    SetActiveIfSet(PenSelectionPanel, false);
    return;
  }
  // A pen not yet owned reacts only in the advertisement state; a press on a locked one does
  // nothing.
  if (!pen.penLockingPanel || pen.penLockingPanel->lockStatus != LockStatus::ads) return;
  if (engine::Time::time() - penRewardedTimer < kRewardedPressGap) return;
  // The time is taken before the ads manager is looked up, so a press that finds none still starts
  // the one-second gap.
  penRewardedTimer = engine::Time::time();
  auto* ads = AdsManager::Instance.Get();
  if (!ads) return;
  engine::Ref<PenLockingPanel> badge = pen.penLockingPanel;
  // Unlocking does not select: the player presses the card again to use the pen.
  ads->ShowRewarded(
      [penIndex, badge] {
        // Stored before the badge is refreshed, because ChangeIconAccordingtoStatus reads this
        // value back to choose the unlocked state.
        PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::PenIndex_Status, penIndex), 1);
        if (badge) badge->ChangeIconAccordingtoStatus();
      },
      "rewarded");
}

void PenManager::ClaimPen() {
  // Copied now, since currentPenID may be cleared or replaced before the video's callback runs.
  const int id = LevelManager::currentPenID;
  if (PenIndexStatus(id) != 0) {
    // The pen is already the player's (pen 0, or opened by a video since it was earned): say so
    // rather than leave a press that does nothing.
    MobileToast::Show(kNothingToClaim, false);
    return;
  }
  if (engine::Time::time() - claimTimer < kRewardedPressGap) return;
  claimTimer = engine::Time::time();
  auto* ads = AdsManager::Instance.Get();
  if (!ads) return;
  engine::Ref<PenManager> self(this);
  ads->ShowRewarded(
      [self, id] {
        // Stored before the check on self, so the player keeps the pen even if the panel has gone.
        // Selecting it, unlike after a card press, also happens here but needs the panel.
        PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::PenIndex_Status, id), 1);
        if (!self) return;
        const auto at = static_cast<std::size_t>(id);
        // The badge is found by position, which relies on pens being in id order. A negative id
        // must be refused before the index is used, as the cast turns it into a huge number.
        if (id >= 0 && at < self->pens.size() && self->pens[at] && self->pens[at]->penLockingPanel)
          self->pens[at]->penLockingPanel->ChangeIconAccordingtoStatus();
        self->CheckActivePen(id);
        PlayerPrefs::SetInt(PrefKeys::CurrentPen, id);
        self->RefreshCards();
        if (LevelManager* level = Level()) SetActiveIfSet(level->claimBtnFromPenProgPanel, false);
      },
      "rewarded");
}

// ---- PenProgressManager ------------------------------------------------------------------

std::string PenProgressManager::PercentText(float progress) {
  // Two rewards on one panel can carry the progress past 1; the pen is then complete, not 110 %.
  return fmt::format("{:.0f}%", static_cast<double>(std::clamp(progress, 0.0f, 1.0f) * 100.0f));
}

void PenProgressManager::ShowPenProgress() {
  currentPenIndex = PlayerPrefs::GetInt(PrefKeys::CurrentPenIndex, PrefKeys::CurrentPenIndex_Default);
  engine::Log::Info("locked pen index" + std::to_string(currentPenIndex));
  // What the coming next step will store; nothing is stored here.
  progress = PlayerPrefs::GetFloat(PrefKeys::PenProgress, PrefKeys::PenProgress_Default) + 0.2f;
  // With no pen left at this index the display stays as it was and no claim is offered.
  if (currentPenIndex < 0 || currentPenIndex >= static_cast<int>(pens.size())) return;

  const Pens& entry = pens[static_cast<std::size_t>(currentPenIndex)];
  if (penMaskObj) penMaskObj->sprite = entry.penMask;
  if (penObj) {
    penObj->sprite = entry.pen;
    penFillTween = runtime::DOFillAmount(*penObj, progress, 1.0f);
    penFillTween->SetEase(tween::Ease::Linear);
  }
  if (slider) {
    engine::Ref<engine::Slider> bar = slider;
    engine::Ref<engine::Text> label = progressText;
    penSlideTween = runtime::DOValue(*slider, progress, 1.0f);
    // The label follows the moving bar rather than the target: on the way to 0.6 it passes through
    // the lower percentages and ends at 60%.
    penSlideTween->SetEase(tween::Ease::Linear).OnUpdate([bar, label] {
      if (bar && label) label->text = PercentText(bar->value());
    });
  }

  if (progress >= 1.0f) {
    LevelManager* level = Level();
    if (level) SetActiveIfSet(level->nextBtnFromPenProgPanel, false);
    // Set even without a level manager, so PenManager can still pick the pen up when it is next
    // enabled.
    LevelManager::currentPenID = entry.penId;
    if (level) {
      SetActiveIfSet(level->claimBtnFromPenProgPanel, true);
      engine::Ref<engine::GameObject> next = level->nextBtnFromPenProgPanel;
      // The next button stays hidden for three seconds while the claim button is offered, then
      // returns whether or not the pen was claimed.
      runtime::DelayedCall(3.0f, [next] { SetActiveIfSet(next, true); });
    }
    // These two changes last only until the next ShowPenProgress, which reads both values from the
    // preferences again.
    progress = 0.0f;
    ++currentPenIndex;
  }
}

void PenProgressManager::OnDisable() {
  // Either tween is null if ShowPenProgress has not yet had an image or a slider to animate.
  if (penFillTween) penFillTween->Kill();
  if (penSlideTween) penSlideTween->Kill();
}
