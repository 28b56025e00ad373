#include "scenes/GameplayBigLayout.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "scenes/BigButtonLayout.h"
#include "scenes/HandedLayout.h"
#include "scenes/ObjectNames.h"
#include "state/PlayOptions.h"

namespace scenes {

namespace {

using engine::Vector2;
using Placement = BigButtonLayout::Placement;

engine::RectTransform* RectAt(engine::Transform& root, const std::string& path) {
  engine::Transform* t = root.Find(path);
  return t ? t->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

// A grown control's places in the portrait and the wide layout.
struct ControlPlace {
  std::string path;
  Vector2 big, wide;
};

// An element that keeps its content's size: its rectangle in the two layouts.
struct ElementPlace {
  std::string path;
  Placement big, wide;
};

void AddAll(BigButtonLayout& layout, engine::Transform& root, const std::vector<ControlPlace>& controls,
            const std::vector<ElementPlace>& elements) {
  for (const ControlPlace& c : controls)
    if (engine::RectTransform* rt = RectAt(root, c.path)) layout.AddControl(*rt, c.big, c.wide);
  for (const ElementPlace& e : elements)
    if (engine::RectTransform* rt = RectAt(root, e.path)) layout.Add(*rt, e.big, e.wide);
}

// The top bar: the four round buttons in a row along the top edge; the level's title and the
// character's name under them, between the buttons' columns, in a portrait window, and in
// their usual places between the buttons in a wide one, where the bar is lower. The Fit button
// under the bar. The swipe pad starts under the bar.
void LayOutTopBar(BigButtonLayout& layout, engine::Transform& canvas) {
  const float bar = kBigTopBarHeight, wideBar = kWideBigTopBarHeight;
  const std::vector<ControlPlace> controls = {
      {names::kPenButton, {130.0f, -125.0f}, {130.0f, -125.0f}},
      {names::kGalleryButton, {360.0f, -125.0f}, {360.0f, -125.0f}},
      {"SettingsButton", {-360.0f, -125.0f}, {-360.0f, -125.0f}},
      {"SkipButton", {-130.0f, -125.0f}, {-130.0f, -125.0f}},
      {names::kFitButton, {170.0f, -bar - 105.0f}, {170.0f, -wideBar - 105.0f}},
  };
  const Placement title{{0.0f, -282.0f}, {500.0f, 90.0f}}, name{{0.0f, -357.0f}, {600.0f, 60.0f}};
  const Placement wideTitle{{0.0f, -90.0f}, {500.0f, 100.0f}}, wideName{{0.0f, -170.0f}, {600.0f, 60.0f}};
  const auto strip = [](float height) { return Placement{{0.0f, -height / 2.0f}, {0.0f, height}}; };
  const auto pad = [](float height) { return Placement{{0.0f, -height / 2.0f}, {0.0f, -height}}; };
  // The skip button's caption: its words grown, its box no wider than reaches the screen's edge.
  const Placement caption{{-130.0f, -255.0f}, {260.0f, 60.0f}, PlayOptions::kBigControlScale};
  AddAll(layout, canvas, controls,
         {{"SkipVideoCaption", caption, caption},
          {names::kLevelLabel, title, wideTitle},
          {"CharacterName", name, wideName},
          {"TopBarStrip", strip(bar), strip(wideBar)},
          {names::kSwipePad, pad(bar), pad(wideBar)}});
}

// The bottom band: the palette as a square of four in a portrait window (a row of four larger
// swatches does not fit its width) and as a row in a wide one; the painting helpers on the
// palette's lowest row, Done above Colour, the progress bar and the painting hint above all.
void LayOutBottomControls(BigButtonLayout& layout, engine::Transform& canvas) {
  std::vector<ControlPlace> controls = {
      {names::kUndoButton, {-360.0f, 150.0f}, {-360.0f, 150.0f}},
      {names::kColourButton, {0.0f, 150.0f}, {0.0f, 150.0f}},
      {names::kFindButton, {360.0f, 150.0f}, {360.0f, 150.0f}},
      {"CompleteButton", {0.0f, 365.0f}, {0.0f, 365.0f}},
      {"KeepOrClearPanel/" + std::string(names::kKeepPaintButton), {0.0f, 130.0f}, {-340.0f, 0.0f}},
      {"KeepOrClearPanel/" + std::string(names::kClearPaintButton), {0.0f, -130.0f}, {340.0f, 0.0f}},
  };
  for (int i = 0; i < 4; ++i) {
    const int column = i % 2, row = i / 2;  // a square of four: two rows of two
    controls.push_back({"ColorsPallet/Color " + std::to_string(i),
                        {-152.5f + 305.0f * static_cast<float>(column), 150.0f - 300.0f * static_cast<float>(row)},
                        {-457.5f + 305.0f * static_cast<float>(i), 0.0f}});
  }
  AddAll(layout, canvas, controls,
         {{"ColorsPallet", {{0.0f, 347.5f}, {650.0f, 615.0f}}, {{0.0f, 205.0f}, {1260.0f, 330.0f}}},
          {"KeepOrClearPanel", {{0.0f, 320.0f}, {720.0f, 560.0f}}, {{0.0f, 205.0f}, {1420.0f, 330.0f}}},
          {"PaintProgressBar", {{0.0f, 672.0f}, {520.0f, 18.0f}}, {{0.0f, 490.0f}, {520.0f, 18.0f}}},
          {"PaintingHint", {{0.0f, 725.0f}, {1040.0f, 70.0f}}, {{0.0f, 540.0f}, {1040.0f, 70.0f}}}});
}

// The screens over the play field: the completion screen's buttons stacked over Next (side by
// side in a wide window), the pen progress panel's likewise (its pen a little smaller and with
// its bar and percentage higher, clear of them), the close buttons of the pen selection and the rating. The rating's
// stars and the settings panel's toggles grow only in a wide window: a portrait one has no
// room for five larger stars, or for two columns of larger toggles; there the toggles move down,
// clear of the taller top bar.
void LayOutOverlay(BigButtonLayout& layout, engine::Transform& overlay) {
  const std::string complete = "CompleteScreen/", progress = "PenProgressPanel/";
  std::vector<ControlPlace> controls = {
      {complete + names::kNextButton, {0.0f, 200.0f}, {0.0f, 200.0f}},
      {complete + names::kSavePictureButton, {0.0f, 645.0f}, {-325.0f, 430.0f}},
      {complete + names::kSaveTimelapseButton, {0.0f, 430.0f}, {325.0f, 430.0f}},
      {progress + "NextLevelButton", {0.0f, 150.0f}, {330.0f, 200.0f}},
      {progress + "RewardButton", {0.0f, 385.0f}, {-330.0f, 200.0f}},
      {progress + "ClaimButton", {0.0f, 610.0f}, {0.0f, 440.0f}},
      {"PenSelectionPanel/Close", {0.0f, 260.0f}, {0.0f, 260.0f}},
      {"RateUsPanel/Close", {0.0f, -260.0f}, {0.0f, -260.0f}},
  };
  const Placement pen{{0.0f, 290.0f}, {160.0f, 480.0f}};
  std::vector<ElementPlace> elements = {
      {progress + "PenMask", pen, pen},
      {progress + "PenFill", pen, pen},
      {progress + "ProgressSlider", {{0.0f, 0.0f}, {760.0f, 56.0f}}, {{0.0f, 0.0f}, {760.0f, 56.0f}}},
      {progress + "ProgressText", {{0.0f, -75.0f}, {400.0f, 100.0f}}, {{0.0f, -75.0f}, {400.0f, 100.0f}}},
      {"RateUsPanel/RateCard", {{0.0f, 0.0f}, {980.0f, 760.0f}}, {{0.0f, 0.0f}, {1300.0f, 760.0f}}},
  };
  const float k = PlayOptions::kBigControlScale;
  for (int i = 0; i < 5; ++i)
    if (engine::RectTransform* star = RectAt(overlay, "RateUsPanel/" + names::Star(i)))
      layout.Add(*star, {star->anchoredPosition, star->sizeDelta},
                 {{-480.0f + 240.0f * static_cast<float>(i), -20.0f}, star->sizeDelta * k, k});
  const char* toggles[] = {"Hints",  "Music",       "Sounds",      "Haptics", "Progress bar",
                           "Assist", "Big buttons", "Left-handed", "Symbols"};
  for (int i = 0; i < 9; ++i) {
    engine::RectTransform* toggle = RectAt(overlay, std::string("SettingPanel/") + toggles[i]);
    if (!toggle) continue;
    const int column = i / 3, row = i % 3;  // three columns of three
    const Vector2 wide{-660.0f + 660.0f * static_cast<float>(column), 440.0f - 240.0f * static_cast<float>(row)};
    layout.Add(*toggle, {toggle->anchoredPosition + Vector2{0.0f, -80.0f}, toggle->sizeDelta},
               {wide, toggle->sizeDelta * k, k});
  }
  const std::pair<std::string, Vector2> corner[] = {{names::kPrivacyPolicyButton, {-330.0f, -280.0f}},
                                                    {names::kPrivacySettingsButton, {330.0f, -280.0f}},
                                                    {"Close", {0.0f, -520.0f}}};
  for (const auto& [name, wide] : corner)
    if (engine::RectTransform* rt = RectAt(overlay, "SettingPanel/" + name))
      layout.Add(*rt, {rt->anchoredPosition + Vector2{0.0f, -80.0f}, rt->sizeDelta}, {wide, rt->sizeDelta * k, k});
  // "Well done!" and its rays move down into the narrow band between the portrait top bar's
  // title and name and the picture, drawn a little smaller to fit it (the praise word keeps
  // itself under "Well done!").
  const float wellDoneDrop = 145.0f, wellDoneScale = 0.8f;
  for (const char* name : {"WellDone", "GodRays"})
    if (engine::RectTransform* rt = RectAt(overlay, complete + name))
      layout.Add(*rt,
                 {rt->anchoredPosition - Vector2{0.0f, wellDoneDrop}, rt->sizeDelta * wellDoneScale, wellDoneScale},
                 {rt->anchoredPosition, rt->sizeDelta});
  AddAll(layout, overlay, controls, elements);
}

}  // namespace

void BuildGameplayBigLayout(const CameraRig& rig, engine::Transform& canvas, engine::Transform& overlay,
                            float clearance) {
  auto& layout = canvas.gameObject().AddComponent<BigButtonLayout>();
  layout.camera = rig.controller;
  layout.handed = canvas.gameObject().GetComponent<HandedLayout>();
  const auto margin = [clearance](float height) { return (height + clearance) / kCanvasReferenceHeight; };
  layout.bigMargins = {margin(kBigTopBarHeight), margin(kBigBottomControlsHeight)};
  layout.wideMargins = {margin(kWideBigTopBarHeight), margin(kWideBigBottomControlsHeight)};
  LayOutTopBar(layout, canvas);
  LayOutBottomControls(layout, canvas);
  LayOutOverlay(layout, overlay);
}

}  // namespace scenes
