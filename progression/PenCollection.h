#pragma once
// Pens: the selection panel (PenManager with one Pen card and one PenLockingPanel badge per pen,
// in id order) and the pen-progress display shown between levels (PenProgressManager).

#include <memory>
#include <vector>

#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "state/LockStatus.h"
#include "tween/Tween.h"

enum class PenStatus : int { unselected = 0, selected = 1 };

class PenLockingPanel : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> icons;  // 0 the lock icon, 1 the advertisement icon
  int id = 0;
  LockStatus lockStatus = LockStatus::locked;  // authored per pen
  engine::Ref<engine::Image> offImage;

  void ChangeIconAccordingtoStatus();
  void UnlockForReward();
  void OnEnable() override;
  const char* TypeName() const override { return "PenLockingPanel"; }
};

class Pen : public engine::Component {
 public:
  engine::Ref<engine::Image> cardBgImg;
  engine::Ref<engine::Image> loading;
  int penId = 0;
  engine::Ref<engine::Image> penImg;
  engine::Ref<PenLockingPanel> penLockingPanel;
  PenStatus penStatus = PenStatus::unselected;
  engine::Ref<engine::GameObject> selectedImg;
  engine::Ref<engine::GameObject> topBorder;

  // The card's control.
  void OnClick();
  const char* TypeName() const override { return "Pen"; }
};

class PenManager : public engine::Component {
 public:
  std::vector<engine::Color> cardBgColor;  // 0 unselected, 1 selected
  int currentlySelectedPen = 0;
  std::vector<engine::Ref<engine::GameObject>> penObjects;
  std::vector<engine::Ref<Pen>> pens;
  engine::Ref<engine::GameObject> PenSelectionPanel;
  float penRewardedTimer = -1000.0f;
  float claimTimer = -1000.0f;
  // The toast of a claim press with no pen left to claim.
  static constexpr const char* kNothingToClaim = "You already have this pen!";

  void OnClick(int penIndex, Pen& pen);
  void ClaimPen();
  void CheckActivePen(int penID);
  void ChangeThePenStatus();
  // Refreshes every card from its selection state.
  void RefreshCards();

  void Start() override;
  void OnEnable() override;
  const char* TypeName() const override { return "PenManager"; }
};

struct Pens {
  std::shared_ptr<engine::Sprite> pen;
  int penId = 0;
  std::shared_ptr<engine::Sprite> penMask;
};

class PenProgressManager : public engine::Component {
 public:
  int currentPenIndex = 0;
  engine::Ref<engine::Image> penMaskObj;
  engine::Ref<engine::Image> penObj;
  std::vector<Pens> pens;
  float progress = 0.0f;
  engine::Ref<engine::Text> progressText;
  engine::Ref<engine::Slider> slider;

  void ShowPenProgress();
  // "NN%" of a progress value, no decimals, at most "100%".
  static std::string PercentText(float progress);
  void OnDisable() override;
  const char* TypeName() const override { return "PenProgressManager"; }

 private:
  std::shared_ptr<tween::Tween> penFillTween;
  std::shared_ptr<tween::Tween> penSlideTween;
};
