#include "scenes/GameplayScene.h"

#include <fmt/format.h>

#include <cstddef>
#include <iterator>

#include "audio/SettingsButtonScript.h"
#include "core/CalculatorHit.h"
#include "core/CameraController.h"
#include "core/ColorPercentage.h"
#include "core/CompletionPanel.h"
#include "core/LevelDecorations.h"
#include "core/PaintingAids.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/SwipePad.h"
#include "core/UIManager.h"
#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "monetization/AvoidAppOpen.h"
#include "monetization/ConsentSettings.h"
#include "monetization/PrivacyPolicyBtn.h"
#include "paint/SphereBrush.h"
#include "presentation/DimmedWhileShown.h"
#include "presentation/TweenWidgets.h"
#include "progression/LevelManager.h"
#include "progression/PenCollection.h"
#include "progression/RateUs.h"
#include "scenes/AdTestPanel.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayBigLayout.h"
#include "scenes/HandedLayout.h"
#include "scenes/ObjectNames.h"
#include "scenes/SavingControl.h"
#include "scenes/ScenePieces.h"
#include "scenes/UiBuilder.h"
#include "spline/SplineFollower.h"
#include "state/ColourSymbols.h"
#include "state/KeepsakeActions.h"
#include "state/LevelTextDelegates.h"

namespace scenes {

namespace {

using namespace engine;
using namespace palette;

SpriteFadeAndScale& MakeMarker(const std::string& name, const std::string& sprite, Color color) {
  GameObject& go = GameObject::Create(name);
  auto& r = go.AddComponent<SpriteRenderer>();
  r.sprite = Sprite::Make(sprite, {40.0f, 40.0f});
  r.color = color;
  r.sortingOrder = 50;
  auto& fade = go.AddComponent<SpriteFadeAndScale>();
  fade.Renderer = &r;
  fade.defaultScale = {1.0f, 1.0f, 1.0f};
  fade.duration = 0.3f;
  go.SetActive(false);
  return fade;
}

// The praise word and the sparkles around it, over the finished character. They hang under the
// completion camera's object, which the last region's completion switches on, so each starts
// (a random word floating up, the sparkles fading in) as the level ends.
void BuildCompletionDecorations(Transform& parent) {
  constexpr float kPixelsPerUnit = 200.0f;
  GameObject& word = GameObject::Create("PraiseWord", &parent);
  word.transform().SetPosition({0.0f, -0.5f, 0.0f});
  auto& wordSprite = word.AddComponent<SpriteRenderer>();
  wordSprite.color = Color{1.0f, 1.0f, 1.0f, 0.0f};
  wordSprite.sortingOrder = 120;
  auto& praise = word.AddComponent<AddTextWithParticle>();
  praise.spriteRenderer = &wordSprite;
  // Each word stands on its point, so it rises out of the finished picture and rests above it.
  for (const char* art : {"praise_great", "praise_super", "praise_wow"}) {
    auto sprite = Sprite::Make(art, {600.0f, 200.0f}, kPixelsPerUnit);
    sprite->pivot = {0.5f, 0.0f};
    praise.appreciativeTextSprite.push_back(std::move(sprite));
  }

  const Vector3 sparkles[] = {{-2.0f, 1.6f, 0.0f}, {2.0f, 1.4f, 0.0f}, {-1.6f, 0.2f, 0.0f}, {1.7f, 0.3f, 0.0f}};
  for (std::size_t i = 0; i < std::size(sparkles); ++i) {
    GameObject& sparkle = GameObject::Create(fmt::format("Sparkle {}", i), &parent);
    sparkle.transform().SetPosition(sparkles[i]);
    auto& sprite = sparkle.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Make("star_on", {90.0f, 90.0f}, kPixelsPerUnit);
    sprite.color = Color{1.0f, 1.0f, 1.0f, 0.0f};
    sprite.sortingOrder = 115;
    sparkle.AddComponent<OtherObjects>().objectSprite = &sprite;
  }
}

// Level manager and its markers.
LevelManager& BuildLevelManager(const GameConfig& config, CameraController& cameraController, PenControl& pen,
                                Transform& canvas) {
  GameObject& levelObject = GameObject::Create("LevelManager");
  auto& level = levelObject.AddComponent<LevelManager>();
  level.characterPath = config.catalogue;
  level.cameraController = &cameraController;
  level.PenController = &pen;
  level.uiCanvas = &canvas;
  level.storeWebAddress = config.storeWebAddress;
  level.feedbackAddress = config.feedbackAddress;
  level.Cross = &MakeMarker("Cross", "marker_cross", Color{0.9f, 0.3f, 0.3f, 1.0f});
  level.Circle = &MakeMarker("Circle", "marker_circle", kGood);
  return level;
}

// Top bar: level label, character name, pen and gallery buttons, skip.
void BuildTopBar(Transform& canvas, LevelManager& level) {
  // The bar's own strip in the page's colour, under its controls: the pen, reaching up from a
  // line near the top of the picture, passes beneath it instead of over the title and buttons.
  Image& strip = ui::MakeImage("TopBarStrip", canvas, {0.5f, 1.0f}, {0.0f, -kTopBarHeight / 2.0f},
                               {0.0f, kTopBarHeight}, palette::kField);
  RectTransform& stripRect = *strip.gameObject().GetComponent<RectTransform>();
  stripRect.anchorMin = {0.0f, 1.0f};
  stripRect.anchorMax = {1.0f, 1.0f};
  strip.raycastTarget = false;
  Text& levelLabel =
      ui::MakeText(names::kLevelLabel, canvas, {0.5f, 1.0f}, {0.0f, -90.0f}, {500.0f, 100.0f}, "LEVEL 01", 64.0f);
  levelLabel.bold = true;
  levelLabel.gameObject().AddComponent<LevelNumber>().levelText = &levelLabel;
  level.characterName =
      &ui::MakeText("CharacterName", canvas, {0.5f, 1.0f}, {0.0f, -170.0f}, {600.0f, 60.0f}, "", 40.0f);
  Button& penButton = ui::MakeIconButton(names::kPenButton, canvas, {0.0f, 1.0f}, {100.0f, -100.0f}, 130.0f, kAccent,
                                         "icon_pens", Call(level, &LevelManager::OpenPenSelectionPanel));
  level.penBtn = penButton.gameObject().GetComponent<RectTransform>();
  Button& galleryButton = ui::MakeIconButton(names::kGalleryButton, canvas, {0.0f, 1.0f}, {250.0f, -100.0f}, 130.0f,
                                             Color{0.95f, 0.55f, 0.3f, 1.0f}, "icon_gallery",
                                             Call(level, &LevelManager::OpenMuralSelectionPanel));
  level.muralBtn = galleryButton.gameObject().GetComponent<RectTransform>();
  ui::MakeIconButton("SettingsButton", canvas, {1.0f, 1.0f}, {-250.0f, -100.0f}, 130.0f,
                     Color{0.55f, 0.55f, 0.65f, 1.0f}, "icon_settings", Call(level, &LevelManager::OpenSettingPanel));
  ui::MakeIconButton("SkipButton", canvas, {1.0f, 1.0f}, {-100.0f, -100.0f}, 130.0f, kGood, "icon_skip",
                     Call(level, &LevelManager::SkipCharacter));
  // Skipping plays a rewarded video: the control says so before it is pressed.
  ui::MakeText("SkipVideoCaption", canvas, {1.0f, 1.0f}, {-100.0f, -192.0f}, {200.0f, 40.0f}, "skip: video", 28.0f);
}

// The controls the left-handed layout mirrors: the top bar's and the palette's swatches.
void BuildHandedLayout(Transform& canvas, const UIManager& uiManager) {
  auto& layout = canvas.gameObject().AddComponent<HandedLayout>();
  for (const char* name :
       {names::kPenButton, names::kGalleryButton, "SettingsButton", "SkipButton", "SkipVideoCaption"})
    if (Transform* t = canvas.Find(name))
      if (auto* rt = t->gameObject().GetComponent<RectTransform>()) layout.controls.emplace_back(rt);
  for (const auto& swatch : uiManager.ColorBtns)
    if (swatch)
      if (auto* rt = swatch->gameObject().GetComponent<RectTransform>()) layout.controls.emplace_back(rt);
}

// The completion screen covers the top bar's buttons: they are drawn dimmed and take no presses.
void DimTopBarUnder(GameObject& screen, Transform& canvas) {
  auto& dim = screen.AddComponent<presentation::DimmedWhileShown>();
  for (const char* name :
       {names::kPenButton, names::kGalleryButton, "SettingsButton", "SkipButton", "SkipVideoCaption"}) {
    Transform* t = canvas.Find(name);
    if (!t) continue;
    if (auto* button = t->gameObject().GetComponent<Button>()) dim.controls.emplace_back(button);
    for (Graphic* g : t->gameObject().GetComponentsInChildren<Graphic>(true)) dim.pictures.emplace_back(g);
  }
}

// The painting helpers, on the row the palette takes before painting (it is shut while they
// show), in the band under the picture: "Undo" on the left, "Colour" in the middle (under the
// complete button), "Find" on the right. Their asking panel after a colour change sits there too.
void BuildPaintingAids(Transform& canvas, UIManager& uiManager) {
  auto& aids = uiManager.gameObject().AddComponent<PaintingAids>();
  aids.ui = &uiManager;
  const Vector2 size{230.0f, 120.0f};
  const auto control = [&](const char* name, float x, Color color, const char* label, void (PaintingAids::*action)()) {
    Button& b = ui::MakeButton(name, canvas, {0.5f, 0.0f}, {x, 150.0f}, size, color, label, Call(aids, action));
    b.gameObject().SetActive(false);
    return &b;
  };
  aids.UndoBtn = control(names::kUndoButton, -380.0f, kAccent, "Undo", &PaintingAids::Undo);
  aids.ColourBtn =
      control(names::kColourButton, 0.0f, Color{0.95f, 0.55f, 0.3f, 1.0f}, "Colour", &PaintingAids::ChangeColour);
  aids.FindBtn = control(names::kFindButton, 380.0f, kGood, "Find", &PaintingAids::Find);

  GameObject& ask = GameObject::Create("KeepOrClearPanel", &canvas);
  ui::Place(ask, {0.5f, 0.0f}, {0.0f, 150.0f}, {1000.0f, 220.0f});
  ask.AddComponent<Image>().color = kPanel;
  ui::MakeButton(names::kKeepPaintButton, ask.transform(), {0.5f, 0.5f}, {-250.0f, 0.0f}, {440.0f, 160.0f}, kAccent,
                 "Keep paint", [ref = Ref<UIManager>(&uiManager)] {
                   if (ref) ref->ApplyColourChange(true);
                 });
  ui::MakeButton(names::kClearPaintButton, ask.transform(), {0.5f, 0.5f}, {250.0f, 0.0f}, {440.0f, 160.0f},
                 Color{0.85f, 0.35f, 0.35f, 1.0f}, "Clear paint", [ref = Ref<UIManager>(&uiManager)] {
                   if (ref) ref->ApplyColourChange(false);
                 });
  ask.SetActive(false);
  uiManager.KeepOrClearPanel = &ask;
}

// UI manager: palette and complete button.
UIManager& BuildUiManager(Transform& canvas) {
  GameObject& uiObject = GameObject::Create("UIManager");
  auto& uiManager = uiObject.AddComponent<UIManager>();
  uiManager.percentageCalculator = &uiObject.AddComponent<ColorPercentage>();
  GameObject& paletteObject = GameObject::Create("ColorsPallet", &canvas);
  ui::Place(paletteObject, {0.5f, 0.0f}, {0.0f, 150.0f}, {1000.0f, 220.0f});
  paletteObject.AddComponent<Image>().color = kPanel;
  for (int i = 0; i < 4; ++i) {
    const float x = -375.0f + 250.0f * static_cast<float>(i);
    Button& b = ui::MakeSwatch(fmt::format("Color {}", i), paletteObject.transform(), {x, 0.0f}, 190.0f,
                               [ref = Ref<UIManager>(&uiManager), i] {
                                 if (ref) ref->SelectColor(i);
                               });
    uiManager.ColorBtns.emplace_back(&b);
    Image& symbol = ui::MakeImage(fmt::format("Color {} symbol", i), b.transform(), {0.5f, 0.5f}, {}, {84.0f, 84.0f},
                                  Color::White(), colour_symbols::SpriteFor(i));
    symbol.raycastTarget = false;  // presses go to the swatch
    symbol.gameObject().SetActive(false);
    uiManager.SwatchSymbols.emplace_back(&symbol.gameObject());
  }
  paletteObject.SetActive(false);
  uiManager.ColorsPallet = &paletteObject;
  Button& complete = ui::MakeButton("CompleteButton", canvas, {0.5f, 0.0f}, {0.0f, 360.0f}, {360.0f, 140.0f}, kGood,
                                    "Done", Call(uiManager, &UIManager::CompletePaint));
  complete.gameObject().SetActive(false);
  uiManager.CompleteBtn = &complete;
  BuildPaintingAids(canvas, uiManager);
  return uiManager;
}

void BuildCompleteCamera(UIManager& uiManager) {
  GameObject& completeCameraObject = GameObject::Create("CompleteCamera");
  completeCameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto& completeCamera = completeCameraObject.AddComponent<Camera>();
  completeCamera.orthographicSize = 6.0f;
  // The finished character stays in the main view under the completion screen; this camera only
  // marks the moment, it draws nothing of its own.
  completeCamera.renderWorld = false;
  completeCameraObject.SetActive(false);
  uiManager.CompleteCamera = completeCameraObject.GetComponent<Camera>();
  BuildCompletionDecorations(completeCameraObject.transform());
}

// The keep controls in a row between the picture and Next: they write the finished picture and
// its time-lapse through whatever the program installed.
void BuildKeepControls(Transform& screen) {
  const auto call = [](std::function<void()>& action) {
    return [&action] {
      if (action) action();
    };
  };
  const auto keep = [&](const char* name, float x, const char* label, std::function<void()>& action) {
    Button& b = ui::MakeButton(name, screen, {0.5f, 0.0f}, {x, 375.0f}, {420.0f, 130.0f}, kAccent, label, call(action));
    if (auto* text = b.transform().children().front()->gameObject().GetComponent<Text>()) text->fontSize = 40.0f;
    return &b;
  };
  keep(names::kSavePictureButton, -225.0f, "Save picture", KeepsakeActions::savePicture);
  Button* timelapse = keep(names::kSaveTimelapseButton, 225.0f, "Save time-lapse", KeepsakeActions::saveTimelapse);
  // It reads "Saving…" and waits while the time-lapse is made.
  auto& saving = timelapse->gameObject().AddComponent<SavingControl>();
  saving.button = timelapse;
  saving.label = timelapse->transform().children().front()->gameObject().GetComponent<Text>();
  saving.idleText = "Save time-lapse";
}

// The player's own finished painting, with the praise word over it, is the one picture of the
// completion screen: the screen itself is clear (it still takes the presses), its rays burst
// behind the title, between the top bar and the picture, and the character's picture it
// carries for the entrance is not drawn over the painting. The level's complete button, the
// pen and the tracing dots are gone by then.
void BuildCompletionScreen(Transform& overlay, UIManager& uiManager, LevelManager& level) {
  GameObject& completeScreen = ui::MakePanel("CompleteScreen", overlay, Color::Clear(), false);
  auto& completion = completeScreen.AddComponent<CompletionPanel>();
  Image& rays = ui::MakeImage("GodRays", completeScreen.transform(), {0.5f, 1.0f}, {0.0f, -330.0f}, {260.0f, 260.0f},
                              Color{1.0f, 0.95f, 0.6f, 0.0f}, "god_rays");
  rays.raycastTarget = false;
  completion.godRays = &rays;
  Image& picture = ui::MakeImage("Picture", completeScreen.transform(), {0.5f, 0.5f}, {0.0f, -200.0f}, {640.0f, 640.0f},
                                 Color::Clear());
  picture.transform().SetLocalScale({0.6f, 0.6f, 1.0f});
  completion.rawImage = picture.gameObject().GetComponent<RectTransform>();
  level.selectedCharacterImg = &picture;
  Text& wellDone = ui::MakeText("WellDone", completeScreen.transform(), {0.5f, 1.0f}, {0.0f, -300.0f}, {900.0f, 140.0f},
                                "Well done!", 96.0f);
  wellDone.bold = true;
  wellDone.color = kInk;
  // The praise word rises over the picture to just under the title, never across it.
  if (auto* praise = uiManager.CompleteCamera->gameObject().GetComponentInChildren<AddTextWithParticle>(true))
    praise->stayBelow = wellDone.rectTransform();
  Button& toProgress =
      ui::MakeButton(names::kNextButton, completeScreen.transform(), {0.5f, 0.0f}, {0.0f, 220.0f}, {420.0f, 150.0f},
                     kGood, "Next", Call(level, &LevelManager::OpenPenProgressPanel));
  completion.CompleteScreenObject = {toProgress.gameObject().GetComponent<Image>()};
  BuildKeepControls(completeScreen.transform());
  uiManager.CompleteScreen = &completeScreen;
}

// Pen progress panel: what the bar means above it, the pen filling up, the percentage under
// the bar; claim above the row of reward and next, none of them overlapping.
GameObject& BuildPenProgressPanel(Transform& overlay, const GameConfig& config, LevelManager& level) {
  GameObject& progressPanel = ui::MakePanel("PenProgressPanel", overlay, kPaper, false);
  auto& progress = progressPanel.AddComponent<PenProgressManager>();
  Text& progressTitle = ui::MakeText("ProgressTitle", progressPanel.transform(), {0.5f, 1.0f}, {0.0f, -190.0f},
                                     {960.0f, 110.0f}, "Your next pen", 80.0f);
  progressTitle.bold = true;
  ui::MakeText("ProgressCaption", progressPanel.transform(), {0.5f, 1.0f}, {0.0f, -290.0f}, {960.0f, 70.0f},
               "Every level you finish fills it by 20%", 44.0f);
  progress.penMaskObj = &ui::MakeImage("PenMask", progressPanel.transform(), {0.5f, 0.5f}, {0.0f, 230.0f},
                                       {200.0f, 600.0f}, Color{0.8f, 0.8f, 0.82f, 1.0f});
  Image& penFill = ui::MakeImage("PenFill", progressPanel.transform(), {0.5f, 0.5f}, {0.0f, 230.0f}, {200.0f, 600.0f},
                                 Color::White());
  penFill.type = ImageType::Filled;
  penFill.fillMethod = FillMethod::Vertical;
  penFill.fillAmount = 0.0f;
  progress.penObj = &penFill;
  GameObject& sliderObject = GameObject::Create("ProgressSlider", &progressPanel.transform());
  ui::Place(sliderObject, {0.5f, 0.5f}, {0.0f, -160.0f}, {760.0f, 56.0f});
  sliderObject.AddComponent<Image>().color = Color{0.85f, 0.85f, 0.88f, 1.0f};
  progress.slider = &sliderObject.AddComponent<Slider>();
  progress.progressText = &ui::MakeText("ProgressText", progressPanel.transform(), {0.5f, 0.5f}, {0.0f, -190.0f},
                                        {400.0f, 100.0f}, "0%", 72.0f);
  progress.progressText->bold = true;
  for (const PenEntry& p : config.pens)
    if (p.EarnedByProgress())
      progress.pens.push_back(
          Pens{Sprite::Make(p.picture, {200.0f, 600.0f}), p.id, Sprite::Make(p.silhouette, {200.0f, 600.0f})});
  Button& reward =
      ui::MakeButton("RewardButton", progressPanel.transform(), {0.5f, 0.0f}, {-240.0f, 200.0f}, {420.0f, 150.0f},
                     kAccent, "30% not 20% (video)", Call(level, &LevelManager::ClickRewardFromPenProgressPanel));
  // The longest label of the game: at the usual size it reaches the pill's rounded ends.
  reward.transform().Find("RewardButton label")->gameObject().GetComponent<Text>()->fontSize = 30.0f;
  Button& next =
      ui::MakeButton("NextLevelButton", progressPanel.transform(), {0.5f, 0.0f}, {240.0f, 200.0f}, {420.0f, 150.0f},
                     kGood, "Next", Call(level, &LevelManager::ShowRateUsBeforeNextCharacter));
  level.nextBtnFromPenProgPanel = &next.gameObject();
  level.penProgressPanel = &progressPanel;
  level.penProgressManager = &progress;
  return progressPanel;
}

// One card of the pen selection: the pen's picture, its selection mark and border, and the badge
// of its lock (the lock or the advertisement icon).
Pen& BuildPenCard(Transform& panel, const PenEntry& p, std::size_t i) {
  const std::size_t column = i % 3, row = i / 3;  // three cards a row
  const float x = -330.0f + 330.0f * static_cast<float>(column);
  const float y = 300.0f - 420.0f * static_cast<float>(row);
  Button& cardButton = ui::MakeCardButton(fmt::format("PenCard {}", p.id), panel, {0.5f, 0.5f}, {x, y},
                                          {300.0f, 400.0f}, Color::White(), nullptr);
  auto& card = cardButton.gameObject().AddComponent<Pen>();
  card.penId = p.id;
  card.cardBgImg = cardButton.gameObject().GetComponent<Image>();
  card.penImg =
      &ui::MakeImage("Picture", cardButton.transform(), {0.5f, 0.5f}, {}, {90.0f, 300.0f}, Color::White(), p.picture);
  card.selectedImg =
      &ui::MakeImage("Selected", cardButton.transform(), {0.5f, 0.0f}, {0.0f, 30.0f}, {200.0f, 40.0f}, kGood)
           .gameObject();
  card.topBorder =
      &ui::MakeImage("Border", cardButton.transform(), {0.5f, 1.0f}, {0.0f, -10.0f}, {300.0f, 12.0f}, kAccent)
           .gameObject();
  GameObject& badgeObject = GameObject::Create("Badge", &cardButton.transform());
  ui::Place(badgeObject, {0.5f, 0.5f}, {}, {300.0f, 400.0f});
  auto& badge = badgeObject.AddComponent<PenLockingPanel>();
  badge.id = p.id;
  badge.lockStatus = p.id == 0 ? LockStatus::unlocked : (p.unlockableByAd ? LockStatus::ads : LockStatus::locked);
  badge.offImage = &badgeObject.AddComponent<Image>();
  badge.offImage->sprite = Sprite::Make("card", {300.0f, 400.0f});  // the card's own round corners
  badge.offImage->color = Color{0.0f, 0.0f, 0.0f, 0.35f};
  badge.offImage->raycastTarget = false;
  badge.icons = {
      &ui::MakeImage("LockIcon", badgeObject.transform(), {0.5f, 0.5f}, {}, {100.0f, 100.0f}, kInk, "icon_lock")
           .gameObject(),
      &ui::MakeImage("AdIcon", badgeObject.transform(), {0.5f, 0.5f}, {}, {100.0f, 100.0f}, kAccent, "icon_ad")
           .gameObject()};
  card.penLockingPanel = &badge;
  cardButton.onClick.Add(Call(card, &Pen::OnClick));
  return card;
}

// Pen selection panel: a card per pen, each with the scene pen's look for it.
PenManager& BuildPenSelectionPanel(Transform& overlay, const GameConfig& config, LevelManager& level,
                                   const std::vector<Ref<GameObject>>& penSkins) {
  GameObject& selectionPanel = ui::MakePanel("PenSelectionPanel", overlay, kShade, false);
  auto& penManager = selectionPanel.AddComponent<PenManager>();
  penManager.cardBgColor = {Color{0.92f, 0.92f, 0.95f, 1.0f}, Color{1.0f, 0.9f, 0.55f, 1.0f}};
  penManager.PenSelectionPanel = &selectionPanel;
  for (std::size_t i = 0; i < config.pens.size(); ++i) {
    penManager.pens.emplace_back(&BuildPenCard(selectionPanel.transform(), config.pens[i], i));
    penManager.penObjects.push_back(i < penSkins.size() ? penSkins[i] : Ref<GameObject>());
  }
  // A pen behind a video opens only with the reward, which a video closed early never gives.
  ui::MakeText("VideoPenNote", selectionPanel.transform(), {0.5f, 0.0f}, {0.0f, 420.0f}, {1000.0f, 70.0f},
               "A video pen opens once the whole video is watched", 36.0f)
      .color = Color::White();
  // Above the tracing hint along the bottom edge, which would otherwise show through under it.
  ui::MakeButton("Close", selectionPanel.transform(), {0.5f, 0.0f}, {0.0f, 260.0f}, {360.0f, 130.0f}, kAccent, "Close",
                 Call(level, &LevelManager::ClosePenSelectionPanel));
  level.penSelectionPanel = &selectionPanel;
  level.penManager = &penManager;
  return penManager;
}

// The pen progress panel's claim button, which the pen selection's manager answers.
void BuildClaimButton(GameObject& progressPanel, PenManager& penManager, LevelManager& level) {
  Button& claim =
      ui::MakeButton("ClaimButton", progressPanel.transform(), {0.5f, 0.0f}, {0.0f, 400.0f}, {480.0f, 150.0f},
                     Color{0.95f, 0.6f, 0.2f, 1.0f}, "Claim pen", Call(penManager, &PenManager::ClaimPen));
  claim.gameObject().SetActive(false);
  level.claimBtnFromPenProgPanel = &claim.gameObject();
}

// Rating panel: opaque, since it opens over the pen progress panel; a card holds the question,
// the stars and "Later".
void BuildRatingPanel(Transform& overlay, LevelManager& level) {
  GameObject& ratePanel = ui::MakePanel("RateUsPanel", overlay, kPaper, false);
  auto& rate = ratePanel.AddComponent<RateUs>();
  rate.offStar = Sprite::Make("star_off", {150.0f, 150.0f});
  rate.onStar = Sprite::Make("star_on", {150.0f, 150.0f});
  Image& rateCard = ui::MakeImage("RateCard", ratePanel.transform(), {0.5f, 0.5f}, {0.0f, 20.0f}, {980.0f, 720.0f},
                                  Color::White(), "card");
  rateCard.raycastTarget = false;
  Text& rateTitle = ui::MakeText("RateTitle", ratePanel.transform(), {0.5f, 0.5f}, {0.0f, 250.0f}, {900.0f, 120.0f},
                                 "Enjoying the game?", 72.0f);
  rateTitle.bold = true;
  ui::MakeText("RateCaption", ratePanel.transform(), {0.5f, 0.5f}, {0.0f, 140.0f}, {900.0f, 70.0f},
               "Tap a star to rate it", 44.0f);
  for (int i = 0; i < 5; ++i) {
    Button& star = ui::MakeButton(names::Star(i), ratePanel.transform(), {0.5f, 0.5f},
                                  {-360.0f + 180.0f * static_cast<float>(i), 0.0f}, {150.0f, 150.0f}, Color::White(),
                                  "", [ref = Ref<RateUs>(&rate), i] {
                                    if (ref) ref->OnClick(i);
                                  });
    rate.stars.emplace_back(star.gameObject().GetComponent<Image>());
  }
  ui::MakeButton("Close", ratePanel.transform(), {0.5f, 0.5f}, {0.0f, -240.0f}, {360.0f, 130.0f}, kAccent, "Later",
                 Call(level, &LevelManager::CloseRateUsPanel));
  level.rateUsPanel = &ratePanel;
}

// The settings panel's privacy row, under the toggles: the privacy policy for everyone, and
// the privacy settings (the consent flow again) for players in the GDPR region only. Quieter than
// the toggles; the consent component sits on the panel, so it decides its button when the panel
// first opens.
void BuildPrivacyButtons(GameObject& settingsPanel) {
  const Color quiet{0.55f, 0.55f, 0.65f, 1.0f};
  Button& policy = ui::MakeButton(names::kPrivacyPolicyButton, settingsPanel.transform(), {0.5f, 0.5f},
                                  {-225.0f, -380.0f}, {420.0f, 150.0f}, quiet, "Privacy policy", nullptr);
  auto& visit = policy.gameObject().AddComponent<PrivacyPolicyBtn>();
  policy.onClick.Add(Call(visit, &PrivacyPolicyBtn::VisitWebsite));
  Button& privacy = ui::MakeButton(names::kPrivacySettingsButton, settingsPanel.transform(), {0.5f, 0.5f},
                                   {225.0f, -380.0f}, {420.0f, 150.0f}, quiet, "Privacy settings", nullptr);
  auto& consent = settingsPanel.AddComponent<ConsentSettings>();
  consent.SettingsBtn = &privacy.gameObject();
  privacy.onClick.Add(Call(consent, &ConsentSettings::OpenSettings));
}

// Settings panel: the hints, music, sound and haptics toggles, the ways to play and the progress
// bar, then the privacy row.
void BuildSettingsPanel(Transform& overlay, LevelManager& level) {
  GameObject& settingsPanel = ui::MakePanel("SettingPanel", overlay, kShade, false);
  // The hint at a stalled region and the switches of sound and touch on the left, the ways to
  // play on the right; the rows start below the top bar (its lower edge 720 units above the centre).
  struct Toggle {
    const char* name;
    SettingButtonType type;
    float x;
    int row;
  };
  const Toggle toggles[] = {{"Hints", SettingButtonType::hints_btn, -225.0f, 0},
                            {"Music", SettingButtonType::music_btn, -225.0f, 1},
                            {"Sounds", SettingButtonType::sfx_btn, -225.0f, 2},
                            {"Haptics", SettingButtonType::haptics_btn, -225.0f, 3},
                            {"Assist", SettingButtonType::assist_btn, 225.0f, 0},
                            {"Big buttons", SettingButtonType::big_buttons_btn, 225.0f, 1},
                            {"Left-handed", SettingButtonType::left_handed_btn, 225.0f, 2},
                            {"Progress bar", SettingButtonType::progress_bar_btn, 225.0f, 3},
                            {"Symbols", SettingButtonType::symbols_btn, 225.0f, 4}};
  for (const Toggle& t : toggles) {
    Button& b =
        ui::MakeButton(t.name, settingsPanel.transform(), {0.5f, 0.5f},
                       {t.x, 540.0f - 180.0f * static_cast<float>(t.row)}, {420.0f, 150.0f}, kAccent, t.name, nullptr);
    auto& toggle = b.gameObject().AddComponent<SettingsButtonScript>();
    toggle.btnIcon = b.gameObject().GetComponent<Image>();
    toggle.buttonType = t.type;
    toggle.settingPanel = &settingsPanel;
    toggle.switchName = t.name;
    if (Transform* label = b.transform().Find(std::string(t.name) + " label")) {
      toggle.stateText = label->gameObject().GetComponent<Text>();
      if (toggle.stateText) toggle.stateText->fontSize = 40.0f;  // "Progress bar: Off" fits the button
    }
    b.onClick.Add(Call(toggle, &SettingsButtonScript::OnButtonClickResponse));
  }
  BuildPrivacyButtons(settingsPanel);
  ui::MakeButton("Close", settingsPanel.transform(), {0.5f, 0.5f}, {0.0f, -580.0f}, {360.0f, 130.0f}, kAccent, "Close",
                 Call(level, &LevelManager::CloseSettingPanel));
  level.settingPanel = &settingsPanel;
}

// The tracing hint, until the pen first goes down; between outlines, that the next one needs a
// fresh press; the painting hint, until the first region is done. Each in the words of the
// input in use, on one line: the tracing ones along the bottom edge (the picture, zoomed in
// for tracing, reaches far down), the painting one above the palette and the complete button.
void BuildHints(Transform& canvas) {
  const bool touch = Application::platform() == RuntimePlatform::Android;
  auto hintText = [&canvas](const char* name, float y, const std::string& words) -> Text& {
    Text& t = ui::MakeText(name, canvas, {0.5f, 0.0f}, {0.0f, y}, {1040.0f, 70.0f}, words, 44.0f);
    t.color.a = 0.0f;
    return t;
  };
  Text& hint = hintText("HandHolding", 100.0f,
                        touch ? "Hold your finger down to trace the line" : "Hold the mouse button down to trace");
  hint.gameObject().AddComponent<HandHolding>().text = &hint;
  const char* pressAgain = touch ? "Touch again for the next line" : "Press again for the next line";
  Text& nextLine = hintText("NextLineHint", 100.0f, pressAgain);
  auto& nextLineHint = nextLine.gameObject().AddComponent<NextLineHint>();
  nextLineHint.text = &nextLine;
  nextLineHint.pressAgain = pressAgain;
  nextLineHint.letGo =
      touch ? "Lift your finger, then touch for the next line" : "Let go, then press for the next line";
  Text& paintHint = hintText("PaintingHint", 480.0f, "Pick a colour, then drag to paint");
  paintHint.gameObject().AddComponent<PaintingHint>().text = &paintHint;
}

}  // namespace

void BuildGameplayScene(Scene&) {
  const GameConfig& config = Config();
  RegisterCompletionParticle();
  const CameraRig rig = BuildCameraRig();
  // The picture is framed in the space the top bar and the bottom controls leave, a little clear of both.
  constexpr float kClearance = 24.0f;
  rig.controller->topMargin = (kTopBarHeight + kClearance) / kCanvasReferenceHeight;
  rig.controller->bottomMargin = (kBottomControlsHeight + kClearance) / kCanvasReferenceHeight;
  GameObject& canvasObject = ui::MakeCanvas("Canvas", 0);
  Transform& canvas = canvasObject.transform();
  std::vector<Ref<GameObject>> penSkins;
  PenControl& pen = BuildScenePen(*rig.camera, canvas, penSkins);
  LevelManager& level = BuildLevelManager(config, *rig.controller, pen, canvas);
  BuildTopBar(canvas, level);
  UIManager& uiManager = BuildUiManager(canvas);
  BuildHandedLayout(canvas, uiManager);
  BuildCompleteCamera(uiManager);

  // The screens over the play field: completion, pen progress, pen selection, rating, settings.
  Transform& overlay = ui::MakeCanvas("Overlay", 10).transform();
  BuildCompletionScreen(overlay, uiManager, level);
  DimTopBarUnder(*uiManager.CompleteScreen, canvas);
  GameObject& progressPanel = BuildPenProgressPanel(overlay, config, level);
  PenManager& penManager = BuildPenSelectionPanel(overlay, config, level, penSkins);
  BuildClaimButton(progressPanel, penManager, level);
  BuildRatingPanel(overlay, level);
  BuildSettingsPanel(overlay, level);
  BuildHints(canvas);
  BuildPlayerZoom(rig, canvas);
  BuildPaintProgressBar(canvas);
  BuildGameplayBigLayout(rig, canvas, overlay, kClearance);
  if (config.testAds) BuildAdTestPanel(canvas, overlay);
  // The player's first touches here mean play has begun: an app-open ad that loads later waits.
  GameObject::Create("AvoidAppOpen").AddComponent<AvoidAppOpen>();
}

}  // namespace scenes
