/*
 * Sends simulated pointer input through the engine and checks which UI element receives it, in
 * what order and in which frame. Canvases turn screen pixels into canvas units, rectangles decide
 * whether a point is inside, and the topmost graphic hit passes the event to a handler on itself
 * or on a parent. Handlers write to the fixture's shared call log, which each tap empties as it
 * returns the lines. Input set between ticks is delivered by the next tick.
 */
#include <string>

#include "EngineTestSupport.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace engine::testing {
namespace {

// Writes "label.down", "label.up" and "label.click".
class Clicker : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  // The log is held by reference, so it must outlive the component; AddClicker passes the
  // fixture's own log.
  Clicker(CallLog& log, std::string label) : log_(log), label_(std::move(label)) {}
  // Set by the first press and not cleared on release, so it tells whether a press has ever
  // arrived.
  bool pressed = false;
  void OnPointerDown(const PointerEventData&) override {
    pressed = true;
    log_.Add(label_ + ".down");
  }
  void OnPointerUp(const PointerEventData&) override { log_.Add(label_ + ".up"); }
  void OnPointerClick(const PointerEventData&) override { log_.Add(label_ + ".click"); }

 private:
  CallLog& log_;
  std::string label_;
};

class UiEventTest : public EngineTest {
 protected:
  // A canvas with a scaler for the 1080x1920 reference.
  Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
    auto& go = GameObject::Create(name);
    go.AddComponent<RectTransform>();
    auto& canvas = go.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    go.AddComponent<CanvasScaler>();
    return canvas;
  }
  // A UI element centred on `center` (canvas units from the parent's bottom-left corner).
  GameObject& MakeElement(Component& parent, const std::string& name, Vector2 center, Vector2 size,
                          bool withImage = true) {
    auto& go = GameObject::Create(name, &parent.transform());
    auto& rt = go.AddComponent<RectTransform>();
    // With both anchors on the same corner the element does not stretch: anchoredPosition counts
    // from that corner and sizeDelta is the full size.
    rt.anchorMin = rt.anchorMax = Vector2{0.0f, 0.0f};
    rt.anchoredPosition = center;
    rt.sizeDelta = size;
    // The image is what a pointer can hit. An element without one can still handle events that
    // start on its children.
    if (withImage) go.AddComponent<Image>();
    return go;
  }
  Clicker& AddClicker(GameObject& go, const std::string& label) { return go.AddComponent<Clicker>(calls, label); }
  // Press at one point, release at another, a frame apart; returns what the handlers saw.
  Lines Tap(Vector2 press, Vector2 release) {
    // The press needs a tick of its own before the release is set. The move comes before the
    // release in the second frame, so the release is judged at the new point.
    engine.input().PointerDown(0, press);
    Tick();
    engine.input().PointerMove(0, release);
    engine.input().PointerUp(0);
    Tick();
    return calls.Take();
  }
  Lines Tap(Vector2 at) { return Tap(at, at); }
};

TEST_F(UiEventTest, CanvasScalerMatchesWidthOrHeightOfTheReference) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  const Case cases[] = {
      {540, 960, 0.0f, 0.5f},
      {540, 960, 1.0f, 0.5f},
      {1920, 1080, 0.0f, 1920.0f / 1080.0f},
      {1920, 1080, 1.0f, 1080.0f / 1920.0f},
      {1080, 1920, 0.5f, 1.0f},
  };
  Canvas& canvas = MakeCanvas("canvas", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
    // One canvas serves all cases and no tick runs in between, so the scale factor and size must
    // follow a changed resolution or match value at once.
    Screen::SetResolution(c.width, c.height);
    canvas.gameObject().GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
    // Match 0 takes the width ratio and match 1 the height ratio: a 1920x1080 screen gives
    // 1920/1080 or 1080/1920. The canvas size is the screen divided by that factor, so match 0
    // gives 1080 x 607.5 units.
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    EXPECT_THAT(canvas.size(),
                IsNear(Vector2{static_cast<float>(c.width), static_cast<float>(c.height)} / c.scale, 1e-2f));
  }
}

TEST_F(UiEventTest, RectTransformHitTestFollowsAnchorsPivotPositionSizeAndScreenScale) {
  struct Case {
    const char* name;
    // sizeDelta is added to the span between the anchors. Anchors from 0 to 1 across 1080 units
    // with -100 leave 980, from x = 50 to 1030, so 60 is inside and 40 is in the margin.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float scale, rotation;
    int screenWidth;
    Vector2 point;
    bool inside;
  };
  const Vector2 mid{0.5f, 0.5f};
  const Case cases[] = {
      {"centred, centre", mid, mid, mid, {}, {200, 100}, 1, 0, 1080, {540, 960}, true},
      {"centred, inner corner", mid, mid, mid, {}, {200, 100}, 1, 0, 1080, {638, 1008}, true},
      {"centred, past the right edge", mid, mid, mid, {}, {200, 100}, 1, 0, 1080, {645, 960}, false},
      {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 1, 0, 1080, {15, 25}, true},
      {"bottom-left pivot, left of it", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 1, 0, 1080, {5, 25}, false},
      {"stretched lower half", {0, 0}, {1, 0.5f}, mid, {}, {-100, 0}, 1, 0, 1080, {60, 100}, true},
      {"stretched lower half, margin", {0, 0}, {1, 0.5f}, mid, {}, {-100, 0}, 1, 0, 1080, {40, 100}, false},
      {"stretched lower half, above", {0, 0}, {1, 0.5f}, mid, {}, {-100, 0}, 1, 0, 1080, {60, 970}, false},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}, 1, 0, 1080, {1055, 1895}, true},
      {"top-right corner, right of it",
       {1, 1},
       {1, 1},
       {1, 1},
       {-20, -20},
       {100, 100},
       1,
       0,
       1080,
       {1065, 1895},
       false},
      {"scaled twice", mid, mid, mid, {}, {200, 100}, 2, 0, 1080, {730, 960}, true},
      {"scaled twice, beyond", mid, mid, mid, {}, {200, 100}, 2, 0, 1080, {750, 960}, false},
      {"turned upright", mid, mid, mid, {}, {200, 100}, 1, 90, 1080, {540, 1050}, true},
      {"turned upright, beside", mid, mid, mid, {}, {200, 100}, 1, 90, 1080, {600, 960}, false},
      {"half-size screen", mid, mid, mid, {}, {200, 100}, 1, 0, 540, {315, 480}, true},
      {"half-size screen, beyond", mid, mid, mid, {}, {200, 100}, 1, 0, 540, {325, 480}, false},
  };
  Canvas& canvas = MakeCanvas("canvas", 0);
  // Built with zero position and size because each case overwrites every field that matters; a
  // field left out of the loop would leak into the next case.
  auto& rt = *MakeElement(canvas, "element", {}, {}).GetComponent<RectTransform>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Multiplying first keeps the integer division exact: 540 * 16 / 9 is 960, while 16 / 9 on its
    // own would be 1.
    Screen::SetResolution(c.screenWidth, c.screenWidth * 16 / 9);
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    rt.transform().SetLocalScale({c.scale, c.scale, 1.0f});
    rt.transform().SetLocalEulerAngles({0.0f, 0.0f, c.rotation});
    // Points are screen pixels. Scale 2 makes the 200 wide element reach from 340 to 740; a
    // quarter turn makes it 100 wide, from 490 to 590; on the 540 wide screen the canvas factor
    // 0.5 makes it reach from 220 to 320.
    EXPECT_EQ(rt.ContainsScreenPoint(c.point), c.inside);
  }
}

TEST_F(UiEventTest, PressReleaseAndClickGoToTheTopmostElement) {
  Canvas& high = MakeCanvas("high", 1);  // made first, drawn over the other canvas
  Canvas& low = MakeCanvas("low", 0);
  AddClicker(MakeElement(low, "back", {300, 300}, {200, 200}), "back");
  AddClicker(MakeElement(low, "front", {350, 350}, {200, 200}), "front");  // later sibling: on top
  AddClicker(MakeElement(high, "overlay", {700, 700}, {200, 200}), "overlay");
  AddClicker(MakeElement(low, "under", {700, 700}, {200, 200}), "under");

  struct Case {
    Vector2 point;
    const char* taker;
  };
  // "back" covers 200 to 400 and "front" 250 to 450 on both axes, so 220 lies in the first alone
  // and 330 in both. "overlay" and "under" cover the same square, which leaves the canvas sorting
  // order to decide.
  const Case cases[] = {{{220, 220}, "back"}, {{330, 330}, "front"}, {{700, 700}, "overlay"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taker);
    const std::string t = c.taker;
    EXPECT_EQ(Tap(c.point), (Lines{t + ".down", t + ".up", t + ".click"}));
  }
  EXPECT_EQ(Tap({1000, 1800}), Lines{});  // nothing there
}

TEST_F(UiEventTest, HandlerOnAParentTakesTheEventsOfItsChildGraphic) {
  Canvas& canvas = MakeCanvas("canvas", 0);
  auto& panel = MakeElement(canvas, "panel", {540, 960}, {600, 600}, false);
  AddClicker(panel, "panel");
  // The icon has a graphic but no handler, so its events go up to the panel. Its centre is the
  // panel's bottom-left corner (240, 660) plus (100, 100), which is (340, 760).
  MakeElement(panel.transform(), "icon", {100, 100}, {100, 100});
  // The badge has a handler of its own, which takes the events; the panel above it then hears
  // nothing.
  AddClicker(MakeElement(panel.transform(), "badge", {400, 400}, {100, 100}), "badge");

  EXPECT_EQ(Tap({340, 760}), (Lines{"panel.down", "panel.up", "panel.click"}));  // on the icon
  EXPECT_EQ(Tap({640, 1060}), (Lines{"badge.down", "badge.up", "badge.click"}));
  EXPECT_EQ(Tap({540, 960}), Lines{});  // the panel itself has no graphic to hit
}

TEST_F(UiEventTest, ReleaseOutsideThePressedElementGivesNoClick) {
  Canvas& canvas = MakeCanvas("canvas", 0);
  AddClicker(MakeElement(canvas, "a", {300, 300}, {200, 200}), "a");
  AddClicker(MakeElement(canvas, "b", {800, 300}, {200, 200}), "b");

  // The release goes to the element that was pressed, wherever the pointer is by then. A click
  // needs both ends on the same element.
  EXPECT_EQ(Tap({300, 300}, {900, 1500}), (Lines{"a.down", "a.up"}));
  EXPECT_EQ(Tap({300, 300}, {800, 300}), (Lines{"a.down", "a.up"}));  // released over another element
  EXPECT_EQ(Tap({900, 1500}, {300, 300}), Lines{});                   // pressed on nothing
}

TEST_F(UiEventTest, ButtonRaisesOnClickOnlyWhileInteractable) {
  Canvas& canvas = MakeCanvas("canvas", 0);
  auto& button = MakeElement(canvas, "button", {540, 960}, {300, 120}).AddComponent<Button>();
  int clicks = 0;
  button.onClick.Add([&clicks] { ++clicks; });

  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  // The second tap lands on the same spot, so an unchanged count shows the flag alone holds the
  // click back.
  button.interactable = false;
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, PointerEventsArriveBeforeUpdateInTheSameFrame) {
  Canvas& canvas = MakeCanvas("canvas", 0);
  auto& target = MakeElement(canvas, "target", {540, 960}, {200, 200});
  Clicker& clicker = AddClicker(target, "target");
  Recorder& watcher = AddRecorder(GameObject::Create("watcher"), "watcher");
  // Runs inside the watcher's Update, after its "watcher.Update" line is logged, so what it adds
  // shows the state that other components see in that phase.
  watcher.onUpdate = [this, &clicker] {
    calls.Add(std::string(clicker.pressed ? "sees the press" : "misses the press") +
              (Input::GetMouseButtonDown(0) ? ", button down" : ""));
  };
  // Lets the start-up calls happen in a frame of their own and throws them away, so the list below
  // holds one frame only.
  Tick();
  calls.Take();

  engine.input().PointerDown(0, {540, 960});
  Tick();
  EXPECT_EQ(calls.Take(),
            (Lines{"target.down", "watcher.Update", "sees the press, button down", "watcher.LateUpdate"}));
}

}  // namespace
}  // namespace engine::testing
