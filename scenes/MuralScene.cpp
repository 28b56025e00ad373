#include "scenes/MuralScene.h"

#include <vector>

#include "core/ColorPercentage.h"
#include "core/PaintProgress.h"
#include "core/PenControl.h"
#include "core/UIManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "monetization/AvoidAppOpen.h"
#include "progression/LevelManager.h"
#include "scenes/BigButtonLayout.h"
#include "scenes/ObjectNames.h"
#include "scenes/ScenePieces.h"
#include "scenes/UiBuilder.h"

namespace scenes {

using namespace engine;

namespace {

// With big buttons: Back and Fit grow in the top-left corner (the tile count beside them keeps
// clear), Done and the swatch that carries each region's colour grow, and a finished mural's
// Replay and Next stack (side by side when wide).
void LayOutBigMuralControls(Transform& canvas) {
  auto& layout = canvas.gameObject().AddComponent<BigButtonLayout>();
  const auto rect = [&canvas](const char* name) -> RectTransform* {
    Transform* t = canvas.Find(name);
    return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
  };
  const struct {
    const char* name;
    Vector2 portrait, wide;
  } controls[] = {{names::kBackButton, {215.0f, -110.0f}, {215.0f, -110.0f}},
                  {names::kFitButton, {170.0f, -310.0f}, {170.0f, -310.0f}},
                  {"CompleteButton", {0.0f, 365.0f}, {0.0f, 365.0f}},
                  {names::kNextMuralButton, {0.0f, 170.0f}, {300.0f, 220.0f}},
                  {names::kReplayMuralButton, {0.0f, 410.0f}, {-300.0f, 220.0f}},
                  {"ColorsPallet/Color 0", {}, {}}};
  for (const auto& c : controls)
    if (RectTransform* rt = rect(c.name)) layout.AddControl(*rt, c.portrait, c.wide);
  if (RectTransform* tiles = rect("MuralTileCount")) layout.Add(*tiles, {{0.0f, -100.0f}, {260.0f, 90.0f}});
  if (RectTransform* swatches = rect("ColorsPallet")) layout.Add(*swatches, {{0.0f, 205.0f}, {1000.0f, 330.0f}});
}

}  // namespace

void BuildMuralScene(Scene&) {
  RegisterCompletionParticle();
  const CameraRig rig = BuildCameraRig();

  GameObject& canvasObject = ui::MakeCanvas("Canvas", 0);
  Transform& canvas = canvasObject.transform();
  std::vector<Ref<GameObject>> penSkins;
  PenControl& pen = BuildScenePen(*rig.camera, canvas, penSkins);  // the chosen pen paints the mural too

  // The level manager: in a scene not named "Gameplay" it loads the stored mural.
  GameObject& levelObject = GameObject::Create("LevelManager");
  auto& level = levelObject.AddComponent<LevelManager>();
  level.cameraController = rig.controller;
  level.PenController = &pen;
  level.uiCanvas = &canvas;

  // UI manager. The palette is never shown for a mural, but its one button carries the colour of
  // each region to the pick.
  GameObject& uiObject = GameObject::Create("UIManager");
  auto& uiManager = uiObject.AddComponent<UIManager>();
  uiManager.percentageCalculator = &uiObject.AddComponent<ColorPercentage>();
  GameObject& paletteObject = GameObject::Create("ColorsPallet", &canvas);
  ui::Place(paletteObject, {0.5f, 0.0f}, {0.0f, 150.0f}, {1000.0f, 220.0f});
  paletteObject.AddComponent<Image>().color = palette::kPanel;
  Button& colour = ui::MakeSwatch("Color 0", paletteObject.transform(), {}, 190.0f, [ref = Ref<UIManager>(&uiManager)] {
    if (ref) ref->SelectColor(0);
  });
  uiManager.ColorBtns.emplace_back(&colour);
  paletteObject.SetActive(false);
  uiManager.ColorsPallet = &paletteObject;

  Button& complete = ui::MakeButton("CompleteButton", canvas, {0.5f, 0.0f}, {0.0f, 360.0f}, {360.0f, 140.0f},
                                    palette::kGood, "Done", Call(uiManager, &UIManager::CompletePaint));
  complete.gameObject().SetActive(false);
  uiManager.CompleteBtn = &complete;

  // A finished mural: paint it again, or go back to the levels.
  Button& replay = ui::MakeButton(names::kReplayMuralButton, canvas, {0.5f, 0.0f}, {-230.0f, 220.0f}, {380.0f, 150.0f},
                                  palette::kAccent, "Replay", Call(uiManager, &UIManager::ReplayMuralArt));
  replay.gameObject().SetActive(false);
  uiManager.ReplayBtnMuralArt = &replay;
  Button& next = ui::MakeButton(names::kNextMuralButton, canvas, {0.5f, 0.0f}, {230.0f, 220.0f}, {380.0f, 150.0f},
                                palette::kGood, "Next", Call(uiManager, &UIManager::LoadGamePlayScene));
  next.gameObject().SetActive(false);
  uiManager.NextBtnMuralArt = &next;

  // Leaving a mural half-painted keeps its progress; the gallery brings the player back to it.
  ui::MakeButton(names::kBackButton, canvas, {0.0f, 1.0f}, {170.0f, -100.0f}, {260.0f, 120.0f}, palette::kAccent,
                 "Back", Call(uiManager, &UIManager::LoadGamePlayScene));
  BuildPlayerZoom(rig, canvas);
  BuildPaintProgressBar(canvas);
  Text& tiles = ui::MakeText("MuralTileCount", canvas, {0.5f, 1.0f}, {0.0f, -100.0f}, {400.0f, 90.0f}, "", 56.0f);
  tiles.bold = true;
  tiles.color.a = 0.0f;
  tiles.gameObject().AddComponent<MuralTileCount>().text = &tiles;
  LayOutBigMuralControls(canvas);
  // Painting a mural is play too: an app-open ad that loads after the first touches waits.
  GameObject::Create("AvoidAppOpen").AddComponent<AvoidAppOpen>();
}

}  // namespace scenes
