#pragma once
// The colouring half of a level from the player's side: opens the palette for the current
// region, takes the colour pick, watches the region's coverage every frame and shows the
// complete button once it passes the threshold; completing a region fills it and opens the
// palette for the next one or completes the level. Also the completion screen's scene reloads.

#include <functional>
#include <optional>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class ColorPercentage;
class PaintColors;
class PenControl;
class SoundManager;

class UIManager : public engine::Component {
 public:
  static constexpr float percent = 0.7f;  // default threshold

  engine::Color _countColor{};  // the colour whose coverage is counted: the selected colour
  engine::Ref<engine::GameObject> CompleteScreen;
  int currentlySelectedMural = 0;
  engine::Color selectedColor = engine::Color::White();

  // Set by the scene builder.
  std::vector<engine::Ref<engine::Button>> ColorBtns;
  // Each swatch's symbol (by the swatch's place), shown while the colour symbols are on.
  std::vector<engine::Ref<engine::GameObject>> SwatchSymbols;
  engine::Ref<engine::GameObject> ColorsPallet;
  engine::Ref<engine::Button> CompleteBtn;
  engine::Ref<engine::Camera> CompleteCamera;
  engine::Ref<engine::Button> NextBtnMuralArt;
  engine::Ref<engine::Button> ReplayBtnMuralArt;
  engine::Ref<ColorPercentage> percentageCalculator;
  // Asks, after a colour change of a painted region, whether its paint stays (set by the scene
  // builder; its buttons call ApplyColourChange).
  engine::Ref<engine::GameObject> KeepOrClearPanel;

  // Opens the palette for the current region: colours after 0.5 s, the panel after 1 s (a mural
  // skips the panel and resumes at its stored region; a region of one colour is picked at 0.5 s
  // and skips it too).
  void OpenColorsPallet();
  // Gives the palette buttons the current region's colours; a single colour is picked at once.
  void UpdateColors();
  // A palette button was pressed: paints with its colour (the first pick starts the painting phase).
  void SelectColor(int index);
  // The complete button was pressed: fills the region, then opens the next one or ends the level;
  // further presses are ignored until the button reappears.
  void CompletePaint();
  // Completion-screen controls: each requests an interstitial under the loading cover, then loads.
  void ReloadScene();
  // Loads "Gameplay" after the interstitial request.
  void LoadGamePlayScene();
  // Clears the current mural's progress first.
  void ReplayMuralArt();

  // Opens the palette again for the region being painted: the next pick changes its colour
  // (asking first, when it holds paint, whether the paint stays).
  void OpenPaletteForChange();
  // Paints with the colour picked for the change; the region's paint so far stays or is cleared.
  void ApplyColourChange(bool keepPaint);
  // Takes the complete button away when the region's coverage fell back under its threshold
  // (after an undo or a colour change).
  void HideCompleteIfShort();
  // The level or the mural is over: nothing more is painted in it.
  bool Finished() const { return muralFinished_ || levelFinished_; }

  // The colour a palette button shows (its target graphic's colour); white for a bad index or a
  // button without an image.
  engine::Color ButtonColor(int index) const;

  // The coverage a region must exceed: its own threshold, or `percent` when that is 0.
  static float Threshold(float maxRatio) { return maxRatio != 0.0f ? maxRatio : percent; }
  // True when `ratio` is strictly above the region's threshold.
  static bool IsCoverageEnough(float ratio, float maxRatio) { return ratio > Threshold(maxRatio); }
  // A region has been completed in this level (later picks open the next region).
  bool HasCompletedARegion() const { return oneTime; }
  // How far the region being painted is toward its threshold (0..1), as the coverage watch read
  // it this frame; nothing while no region is being painted.
  std::optional<float> PaintProgress() const { return paintProgress_; }
  // Resuming a level: regions were completed before, so picks open the next region.
  void ResumeAfterCompletedRegion() { oneTime = true; }
  // Resuming a level whose regions were all completed before: the completion screen, without
  // its sounds or reports.
  void ResumeCompletedLevel();
  // The level's regions are all done and the completion screen is coming or up.
  bool IsLevelFinished() const { return levelFinished_; }

  // Registers with the service hub.
  void Awake() override;
  // The coverage watch: shows the complete button once the region's coverage passes its threshold.
  void Update() override;
  const char* TypeName() const override { return "UIManager"; }

 private:
  std::optional<float> paintProgress_;
  bool IsMural() const;
  void UpdateMuralButtons();
  // The current character's painter, or nullptr when no character is loaded.
  PaintColors* Painter() const;
  PenControl* Pen() const;
  SoundManager* Sound() const;
  void HidePen() const;
  void SetButtonColor(int index, engine::Color color);
  // Shows or hides the swatches' symbols as the colour symbols option stands.
  void ShowSwatchSymbols();
  void SquashCompleteButton();
  // Runs the loading fade around a scene change; `first` runs under the cover.
  void ChangeScene(std::function<void()> first, std::function<void()> then);
  bool oneTime = false;
  bool playCompletePaintOneTime = false;
  // This showing of the palette picked its region's single colour itself; the panel stays shut.
  bool pickedAtOnce_ = false;
  // A finished mural is not watched: its regions are all filled, and the complete button must
  // not come back beside the replay and next buttons.
  bool muralFinished_ = false;
  // Likewise a finished level: the completion screen and the pen panel come next.
  bool levelFinished_ = false;
  float total = 0.0f;  // not used
  // The palette is open for a colour change, and the colour picked for it.
  bool changingColour_ = false;
  engine::Color pendingColour_{};
};
