// The left-handed layout on the first shipped level: every top-bar control and palette swatch
// moves to its mirror image across the screen's middle (and back when the option is off again),
// and none of them, on either side, covers the picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedLevelFixture.h"
#include "assets/AssetLoader.h"
#include "core/Character.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "engine/SceneManager.h"
#include "progression/LevelManager.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/HandedLayout.h"
#include "scenes/ServiceHub.h"
#include "state/CharacterData.h"
#include "state/PlayOptions.h"
#include "state/PrefKeys.h"

namespace {

class HandedLayoutTest : public ShippedLevelFixture {
 protected:
  HandedLayoutTest() { Seconds(1.0f); }

  static scenes::HandedLayout& Layout() {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    EXPECT_NE(canvas, nullptr);
    return *canvas->GetComponent<scenes::HandedLayout>();
  }
  // Each control's rectangle in screen pixels (origin bottom-left).
  static std::vector<engine::Rect> ControlRects() {
    std::vector<engine::Rect> out;
    for (const auto& ref : Layout().controls) {
      const engine::Canvas* canvas = ref ? ref->canvas() : nullptr;
      if (!canvas) continue;
      const engine::Rect r = ref->CanvasRect();
      const float k = canvas->scaleFactor();
      out.push_back({r.x * k, r.y * k, r.width * k, r.height * k});
    }
    return out;
  }
  // The picture's rectangle on the screen: every mesh of the character through the camera.
  static engine::Rect PictureRect() {
    const engine::Camera* camera = engine::Camera::main();
    LevelManager* level = LevelManager::Current();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::MeshRenderer* m :
         level->currentCharacter->gameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
      if (!m->mesh || !m->enabled()) continue;
      const engine::Bounds b = m->bounds();
      for (const engine::Vector3 corner : {b.min(), b.max()}) {
        const engine::Vector3 p = camera->WorldToScreenPoint(corner);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
};

TEST_F(HandedLayoutTest, EveryControlIsMirroredAndStaysOffThePicture) {
  ASSERT_NE(engine::Camera::main(), nullptr);
  const std::vector<engine::Rect> right = ControlRects();
  ASSERT_EQ(right.size(), 9u);  // pen, gallery, settings, skip, its caption, four swatches
  const float width = static_cast<float>(engine::Screen::width());
  PlayOptions::Set(PlayOption::LeftHanded, true);
  Frames(2);
  EXPECT_TRUE(Layout().leftHanded());
  const std::vector<engine::Rect> left = ControlRects();
  ASSERT_EQ(left.size(), right.size());
  const engine::Rect picture = PictureRect();
  ASSERT_GT(picture.width, 0.0f);
  for (std::size_t i = 0; i < left.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "control " << i);
    EXPECT_NEAR(left[i].x, width - right[i].x - right[i].width, 0.5f);
    EXPECT_NEAR(left[i].y, right[i].y, 0.5f);
    EXPECT_NEAR(left[i].width, right[i].width, 0.5f);
    EXPECT_FALSE(Overlap(left[i], picture));
    EXPECT_FALSE(Overlap(right[i], picture));
  }
  // The pen button, on the left for the right hand, is on the right for the left hand.
  EXPECT_LT(right.front().x, width / 2.0f);
  EXPECT_GT(left.front().x, width / 2.0f);
  PlayOptions::Set(PlayOption::LeftHanded, false);
  Frames(2);
  const std::vector<engine::Rect> back = ControlRects();
  for (std::size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i].x, right[i].x, 0.01f) << i;
}

}  // namespace
