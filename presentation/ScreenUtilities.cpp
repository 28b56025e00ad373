/*
 * Screen-level helpers: a smoothed frame-rate label, a canvas scaling weight chosen from the
 * screen's shape, and control over which event dispatcher serves the UI. The dispatchers share two
 * static lists, one of those placed and one of those enabled, and each lifecycle call edits a list
 * and then recomputes whether the UI receives input. EventSystemEnabler reads the same state to
 * decide whether its own dispatcher should run.
 */
#include "presentation/ScreenUtilities.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"

using presentation::GUIStyle;
using presentation::UiEventDispatcher;

engine::Ref<FPSDisplay> FPSDisplay::Instance;
std::function<void(const engine::Rect&, const std::string&, const GUIStyle&)> FPSDisplay::drawLabel;

void FPSDisplay::Awake() {
  if (SetCustomFrames) engine::Application::SetTargetFrameRate(frameRate);
  // Two percent of the height in whole pixels: 1080 gives 21, and below 50 it gives 0. The font
  // size is a multiple of this unit.
  const int unit = engine::Screen::height() * 2 / 100;
  rect_ = engine::Rect{0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(unit)};
  style_ = GUIStyle{fpsAnchor, fontSize * unit, color};
}

void FPSDisplay::Start() {
  // The first live instance keeps the place and survives scene loads; a later one destroys its
  // whole game object, not just this component.
  if (FPSDisplay* existing = Instance.Get(); existing && existing != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

// Each frame closes a tenth of the gap to the newest delta, which steadies the label: from 10 ms,
// a single 20 ms frame moves the average to 11 ms.
void FPSDisplay::Update() { deltaTime_ += (engine::Time::unscaledDeltaTime() - deltaTime_) * 0.1f; }

// A delta of 0.02 reads "20.0 ms (50 fps)".
std::string FPSDisplay::FormatReadout(float deltaTime) {
  // Both numbers round half away from zero, as the read-out's number format does.
  const double ms = std::round(static_cast<double>(deltaTime) * 1000.0 * 10.0) / 10.0;
  const double fps = std::round(static_cast<double>(1.0f / deltaTime));
  return fmt::format("{:.1f} ms ({:.0f} fps)", ms, fps);
}

void FPSDisplay::OnGUI() {
  fps_ = 1.0f / deltaTime_;
  lastLabel_ = FormatReadout(deltaTime_);
  if (drawLabel) {
    // The strip is laid out from the top; the overlay counts from the bottom.
    const float top = static_cast<float>(engine::Screen::height());
    // On a 1080-pixel screen the 21-pixel strip at y 0 is passed with y 1059.
    drawLabel(engine::Rect{rect_.x, top - rect_.y - rect_.height, rect_.width, rect_.height}, lastLabel_, style_);
  }
}

// Rounding to hundredths first lets a nearly square screen count as square: 1004 x 1000 rounds to
// 1.0 and gets 1, while 1920 x 1080 rounds to 1.78 and gets 0.85. The height must not be 0, which
// OnEnable checks.
float CanvasMatchwidth::MatchWeightFor(int width, int height) {
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  // nearbyint follows the default rounding mode: to nearest, ties to even.
  const double rounded = std::nearbyint(static_cast<double>(ratio) * 100.0) / 100.0;
  return rounded <= 1.0 ? 1.0f : 0.85f;
}

void CanvasMatchwidth::OnEnable() {
  auto* scaler = gameObject().GetComponent<engine::CanvasScaler>();
  if (!scaler) return;
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  if (width <= 0 || height <= 0) {
    engine::Log::Error(fmt::format("CanvasMatchwidth: the screen size {} x {} has no shape to match", width, height));
    return;
  }
  scaler->matchWidthOrHeight = MatchWeightFor(width, height);
}

std::vector<engine::Ref<UiEventDispatcher>>& UiEventDispatcher::Enabled() {
  static std::vector<engine::Ref<UiEventDispatcher>> enabled;
  return enabled;
}

std::vector<engine::Ref<UiEventDispatcher>>& UiEventDispatcher::Placed() {
  static std::vector<engine::Ref<UiEventDispatcher>> placed;
  return placed;
}

// Drops references to destroyed dispatchers before choosing, so the result is the one enabled
// earliest among those still enabled, or null. The pointer is for immediate use, as the lists do
// not own what they refer to.
UiEventDispatcher* UiEventDispatcher::current() {
  auto& enabled = Enabled();
  std::erase_if(enabled, [](const engine::Ref<UiEventDispatcher>& d) { return !d; });
  return enabled.empty() ? nullptr : enabled.front().Get();
}

void UiEventDispatcher::GateDelivery() {
  std::erase_if(Placed(), [](const engine::Ref<UiEventDispatcher>& d) { return !d; });
  // A screen that places no dispatcher hears taps as it is; one whose dispatchers are all off
  // hears none.
  if (engine::Engine::HasCurrent()) engine::Engine::Current().ui().enabled = Placed().empty() || current() != nullptr;
}

void UiEventDispatcher::Awake() {
  Placed().emplace_back(this);
  GateDelivery();
}

void UiEventDispatcher::OnEnable() {
  Enabled().emplace_back(this);
  GateDelivery();
}

void UiEventDispatcher::OnDisable() {
  // Leaving the list hands the role to the next dispatcher in enabling order; the gate is
  // recomputed afterwards because this may have been the last one.
  std::erase_if(Enabled(), [this](const engine::Ref<UiEventDispatcher>& d) { return !d || d.Get() == this; });
  GateDelivery();
}

void UiEventDispatcher::OnDestroy() {
  std::erase_if(Placed(), [this](const engine::Ref<UiEventDispatcher>& d) { return !d || d.Get() == this; });
  GateDelivery();
}

void EventSystemEnabler::OnEnable() {
  const UiEventDispatcher* running = UiEventDispatcher::current();
  // Its own dispatcher being current does not count as another, so enabling this again does not
  // switch off the one already serving.
  const bool anotherRuns = running && running != m_EventSystem.Get();
  if (auto* system = m_EventSystem.Get()) system->SetEnabled(!anotherRuns);
  if (auto* module = m_InputModule.Get()) module->SetEnabled(!anotherRuns);
}
