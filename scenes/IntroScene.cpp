/*
 * Lays out the intro's canvas and puts the hand-over component and a small layout component on one
 * object. The layout starts the hand-over once, then on each update turns the time passed since
 * into the bar's fill. The bar follows the clock, not the real progress of the load. A separate
 * function copies addresses from the settings into the configuration.
 */
#include "scenes/IntroScene.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "scenes/UiBuilder.h"
#include "startup/SceneIntro.h"

namespace scenes {

namespace {

using namespace engine;

// The intro's layout: starts the hand-over on its first frame and fills the bar over the time the
// hand-over is expected to take (longer on later launches, which hold the intro).
class IntroLayout : public Component {
 public:
  Ref<SceneIntro> intro;
  Ref<Image> bar;

  void Start() override {
    started_ = Time::unscaledTime();
    if (SceneIntro* i = intro.Get()) i->SwitchScene();
  }
  void Update() override {
    SceneIntro* i = intro.Get();
    Image* b = bar.Get();
    if (!i || !b) return;
    // With 0.6 expected, 0.3 seconds after the start the fill is 0.3 / 0.6 = 0.5. The clamp holds
    // the bar full when the hand-over takes longer than expected.
    const float expected = i->session_id > 0 ? SceneIntro::kLaterLaunchHold + 0.6f : 0.6f;
    b->fillAmount = std::clamp((Time::unscaledTime() - started_) / expected, 0.0f, 1.0f);
  }
  const char* TypeName() const override { return "IntroLayout"; }

 private:
  float started_ = 0.0f;
};

}  // namespace

void BuildIntroScene(Scene&) {
  GameObject& canvas = ui::MakeCanvas("IntroCanvas", 0);
  ui::MakePanel("Background", canvas.transform(), Color{0.98f, 0.96f, 0.90f, 1.0f}, true);
  Text& title =
      ui::MakeText("Title", canvas.transform(), {0.5f, 0.6f}, {0.0f, 0.0f}, {900.0f, 200.0f}, "Trace & Paint", 120.0f);
  title.bold = true;
  ui::MakeImage("LoadingBarBack", canvas.transform(), {0.5f, 0.25f}, {0.0f, 0.0f}, {700.0f, 48.0f},
                Color{0.85f, 0.83f, 0.78f, 1.0f});
  Image& bar = ui::MakeImage("LoadingBar", canvas.transform(), {0.5f, 0.25f}, {0.0f, 0.0f}, {700.0f, 48.0f},
                             Color{0.36f, 0.62f, 0.95f, 1.0f});
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  bar.fillAmount = 0.0f;

  GameObject& root = GameObject::Create("SceneIntro");
  auto& intro = root.AddComponent<SceneIntro>();
  auto& layout = root.AddComponent<IntroLayout>();
  // Start needs this reference on the first frame; left empty, the hand-over would not begin.
  layout.intro = &intro;
  layout.bar = &bar;
}

// Overwrites all four addresses, so one left empty in the settings also empties the
// configuration's.
void ApplyGameSettings(const startup::GameSettings& settings, GameConfig& config) {
  config.checkAddress = settings.checkAddress;
  config.storeWebAddress = settings.storeWebAddress;
  config.feedbackAddress = settings.feedbackAddress;
  config.privacyPolicyAddress = settings.privacyPolicyAddress;
}

}  // namespace scenes
