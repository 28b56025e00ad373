#pragma once
// Small screen helpers: a frame-time read-out, the screen-shape match weight of the UI
// scaler, a guard that keeps a scene's own UI event dispatcher out of the way of one already
// running, a lazily created singleton component, and an empty component.

#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

// How the overlay writes a text: alignment in its rectangle, pixel size and colour.
struct GUIStyle {
  engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
  int fontSize = 0;
  engine::Color textColor = engine::Color::White();
};

// Milliseconds per frame and frames per second, smoothed, written across the top of the screen.
class FPSDisplay : public engine::Component {
 public:
  // The one display kept alive across scene loads.
  static engine::Ref<FPSDisplay> Instance;
  // Draws a label on the overlay (screen pixels, origin bottom-left). The program installs the
  // backend's; without one the text is only kept in lastLabel().
  static std::function<void(const engine::Rect&, const std::string&, const GUIStyle&)> drawLabel;

  const std::string format = "{0:0.0} ms ({1:0.} fps)";  // what the read-out shows, for the record
  engine::Color color{1.0f, 0.0f, 0.0f, 1.0f};
  int fontSize = 3;  // in units of 2% of the screen height
  engine::TextAnchor fpsAnchor = engine::TextAnchor::UpperLeft;
  int frameRate = 60;
  bool SetCustomFrames = false;

  // Applies the frame rate (when asked) and lays out the strip and text style from the screen.
  void Awake() override;
  // The first display stays across loads; a later one removes its own object.
  void Start() override;
  // Smooths the real frame time (the time scale does not matter).
  void Update() override;
  // Writes the read-out, e.g. "16.7 ms (60 fps)".
  void OnGUI() override;

  // The strip the text goes in: overlay coordinates, origin at the top-left of the screen.
  const engine::Rect& rect() const { return rect_; }
  const GUIStyle& style() const { return style_; }
  float smoothedDeltaTime() const { return deltaTime_; }
  // The text of the last overlay pass (empty before the first).
  const std::string& lastLabel() const { return lastLabel_; }
  // The read-out for a frame time in seconds.
  static std::string FormatReadout(float deltaTime);
  const char* TypeName() const override { return "FPSDisplay"; }

 private:
  float deltaTime_ = 0.0f;
  float fps_ = 0.0f;
  engine::Rect rect_{};
  GUIStyle style_{};
  std::string lastLabel_;
};

// Fits the canvas to the screen's shape: portrait and square screens follow the height (weight
// 1), landscape ones mostly the width (weight 0.85).
class CanvasMatchwidth : public engine::Component {
 public:
  // Sets the match weight of the scaler on this object; nothing without one.
  void OnEnable() override;
  // The weight for a screen: its width / height rounded to 2 decimals (ties to even), 1 up to 1.
  static float MatchWeightFor(int width, int height);
  const char* TypeName() const override { return "CanvasMatchwidth"; }
};

// A scene's UI event dispatcher. The first one enabled, and still enabled, is the current one.
// The dispatchers gate the engine's pointer delivery: while any is placed, taps reach the UI
// only while one of them is enabled.
class UiEventDispatcher : public engine::Component {
 public:
  // The current dispatcher, or nullptr when none is enabled.
  static UiEventDispatcher* current();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "UiEventDispatcher"; }

 private:
  static std::vector<engine::Ref<UiEventDispatcher>>& Enabled();
  static std::vector<engine::Ref<UiEventDispatcher>>& Placed();
  // Switches the engine's UI event system on or off to match the dispatchers.
  static void GateDelivery();
};

// Keeps a scene's own dispatcher and input module switched off while another dispatcher runs.
class EventSystemEnabler : public engine::Component {
 public:
  engine::Ref<engine::Component> m_EventSystem;
  engine::Ref<engine::Component> m_InputModule;

  // Off when some other dispatcher is current, on otherwise. The scene's own dispatcher does not
  // count: switching the only one off would leave the UI deaf.
  void OnEnable() override;
  const char* TypeName() const override { return "EventSystemEnabler"; }
};

// The one T: the one already made, else the first active one in the loaded scenes, else a new
// object named after T. Whichever it is, it is kept across scene loads.
template <class T>
class Singletons : public engine::Component {
 public:
  // The instance, found or made on first use (and again once the last one is gone).
  static T& instance() {
    if (T* t = _instance.Get()) return *t;
    engine::Engine& engine = engine::Engine::Current();
    T* found = nullptr;
    for (engine::Scene* scene : engine.loadedScenes()) {
      for (engine::GameObject* root : scene->GetRootGameObjects()) {
        found = root->GetComponentInChildren<T>();
        if (found) break;
      }
      if (found) break;
    }
    if (!found) {
      engine::GameObject& go = engine::GameObject::Create("Singleton");
      found = &go.AddComponent<T>();
      go.SetName(found->TypeName());
    }
    engine.DontDestroyOnLoad(found->gameObject());
    _instance = found;
    return *found;
  }

 private:
  static inline engine::Ref<T> _instance;
};

// Does nothing, ever; a placeholder some scenes carry.
class NewBehaviourScript : public engine::Component {
 public:
  const char* TypeName() const override { return "NewBehaviourScript"; }
};
