#pragma once
// The per-scene controller of the level sequence: registers with the hub, starts the stored
// level, loads its character, and owns the controls around the colouring (skip, pen progress,
// next level, settings, pen selection, gallery and warning panels, rating) and the outline
// markers. Levels advance only by reloading the scene.

#include <memory>
#include <string>
#include <vector>

#include "assets/AssetLoader.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Vector.h"
#include "state/CharacterData.h"
#include "tween/Tween.h"

class CameraController;
class Character;
class PenControl;
class PenManager;
class PenProgressManager;
class SpriteFadeAndScale;

class LevelManager : public engine::Component {
 public:
  static int currentPenID;

  // Set by the scene builder.
  engine::Ref<CameraController> cameraController;
  engine::Ref<engine::Text> characterName;
  std::vector<CharacterData> characterPath;  // the catalogue
  engine::Ref<engine::Transform> uiCanvas;
  engine::Ref<engine::GameObject> claimBtnFromPenProgPanel;
  engine::Ref<SpriteFadeAndScale> Cross;
  engine::Ref<SpriteFadeAndScale> Circle;
  engine::Ref<engine::RectTransform> muralBtn;
  engine::Ref<engine::GameObject> muralWarningPanel;
  engine::Ref<engine::GameObject> nextBtnFromPenProgPanel;
  engine::Ref<engine::RectTransform> penBtn;
  engine::Ref<PenControl> PenController;
  engine::Ref<PenManager> penManager;
  engine::Ref<PenProgressManager> penProgressManager;
  engine::Ref<engine::GameObject> penProgressPanel;
  engine::Ref<engine::GameObject> penSelectionPanel;
  engine::Ref<engine::GameObject> rateUsPanel;
  engine::Ref<engine::Image> selectedCharacterImg;
  engine::Ref<engine::GameObject> settingPanel;
  // The store's web address and the feedback e-mail address (from the game's settings).
  std::string storeWebAddress = "https://play.google.com";
  std::string feedbackAddress = "feedback@larchway.example";

  // State.
  std::shared_ptr<const engine::Template> character;  // the loaded template
  std::shared_ptr<assets::LoadHandle> handle;         // the running (or last) character load
  int characterIndex = 0;
  engine::Ref<Character> currentCharacter;
  int currentPenIndex = 0;
  bool hasRewarded = false;
  int levelIndex = 1;
  float maxRatio = 0.0f;
  engine::Ref<engine::GameObject> muralSelectionPanel;
  std::shared_ptr<const engine::Template> particle;
  float penProgress = 0.0f;
  int unlockPenCounter = 0;
  float skipTime = -1000.0f;
  float rewardTime = -1000.0f;
  static constexpr float rotateAngle = 12.0f;
  std::shared_ptr<tween::Tween> shakeTween;

  // Controls.
  void SkipCharacter();
  void ClickRewardFromPenProgressPanel();
  void OpenPenProgressPanel();
  void ClosePenProgressPanel();
  void LoadNextCharacterFromPenProgressPanel();
  void ShowRateUsBeforeNextCharacter();
  void OpenSettingPanel();
  void CloseSettingPanel();
  void OpenPenSelectionPanel();
  void ClosePenSelectionPanel();
  void OpenMuralSelectionPanel();
  void CloseMuralSelectionPanel();
  void OpenMuralWarningPanel();
  void CloseMuralWarningPanel();
  void OpenRateUsPanel();
  void CloseRateUsPanel();
  void Rate();
  void Feedback();
  static std::string MyEscapeURL(const std::string& url);

  // Outline markers and the line-completion particle.
  void SetPosition(engine::Vector3 cross, engine::Vector3 circle);
  void SetActive(bool cross, bool circle);
  void PlayParticleOnLineCompletion();

  // Character loading.
  void LoadCharacter(int characterID);
  void SetupCharacter(int characterID);
  void LoadPaintProgress();
  void SetCharacterImg();
  // Shows or hides the gallery panel, creating it on first use.
  void MuralSelection(bool show);

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  const char* TypeName() const override { return "LevelManager"; }

 private:
  engine::Routine LoadCharacterAsync(int characterID);
  engine::Routine LoadMuralCharacterAsync();
  void AdvanceCounters(bool skip);
  // The stored level number (`def` when none), at least `lowest`; a lower one is replaced by 1.
  static int StoredLevelNumber(int def, int lowest);
  void ShakeButton(engine::RectTransform* button, bool again);
  void ButtonClick() const;
  int PenProgressListLength() const;
  // Every shake rotation and pause still pending, so disabling stops them all.
  std::vector<std::shared_ptr<tween::Tween>> shakeTweens_;
};
