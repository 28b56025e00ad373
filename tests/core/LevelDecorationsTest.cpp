// The completion screen's entrance and the small components that dress a level.

#include <memory>

#include "core/CompletionPanel.h"
#include "core/LevelDecorations.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "engine/Sprite.h"
#include "state/PrefKeys.h"
#include "support/GameTest.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Steps simulated time through components that animate once shown, and checks alpha, position and
// scale at chosen moments. Each test wires its objects between BeginBuild and EndBuild, then
// advances with Seconds or Frames. Elapsed time adds up within a test, so an expectation depends
// on the waits above it as well as the nearest one. Where hiding should stop an animation, the
// value is read just after the hide and must be exactly equal later.
class LevelDecorationsTest : public GameTest {
 protected:
  engine::Image& UiImage(const char* name, engine::Transform* parent, float alpha) {
    auto& o = engine::GameObject::Create(name, parent);
    o.AddComponent<engine::RectTransform>();
    auto& image = o.AddComponent<engine::Image>();
    image.SetAlpha(alpha);
    return image;
  }
};

TEST_F(LevelDecorationsTest, TheCompletionScreenFadesInAndCentresItsPictureAndStopsWhenHidden) {
  E().BeginBuild();
  auto& screen = engine::GameObject::Create("CompleteScreen");
  screen.AddComponent<engine::RectTransform>();
  auto& panel = screen.AddComponent<CompletionPanel>();
  auto& a = UiImage("Title", &screen.transform(), 0.0f);
  auto& b = UiImage("Badge", &screen.transform(), 0.0f);
  panel.CompleteScreenObject = {&a, &b};
  panel.godRays = &UiImage("GodRays", &screen.transform(), 0.0f);
  auto& picture = UiImage("Picture", &screen.transform(), 1.0f);
  panel.rawImage = picture.rectTransform();
  picture.rectTransform()->anchoredPosition = {108.0f, 230.0f};
  picture.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  E().EndBuild();

  // Half of a half-second entrance: alpha goes 0 to 0.5, the picture's x goes 108 to 58 on its way
  // to 8, and its scale goes 0.5 to 0.75 on its way to 1.
  Seconds(0.25f);
  EXPECT_NEAR(a.alpha(), 0.5f, 0.02f);  // linear
  EXPECT_NEAR(b.alpha(), 0.5f, 0.02f);
  EXPECT_NEAR(picture.rectTransform()->anchoredPosition.x, 58.0f, 1.0f);
  EXPECT_NEAR(picture.transform().localScale().x, 0.75f, 0.01f);
  // At 0.55 s in total the entrance is over, so the end values can be compared exactly instead of
  // within a tolerance.
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(a.alpha(), 1.0f);
  // The rays stop at 0.7, unlike the listed images, which reach full alpha.
  EXPECT_FLOAT_EQ(panel.godRays->alpha(), 0.7f);
  EXPECT_EQ(picture.rectTransform()->anchoredPosition, (Vector2{8.0f, 30.0f}));
  EXPECT_EQ(picture.transform().localScale(), (Vector3{1.0f, 1.0f, 1.0f}));

  // Shown again and hidden half-way: the picture's slide stops where it is.
  screen.SetActive(false);
  // The first run left the picture at its goal. Without moving it back there would be no distance
  // to slide, and the stop check below would pass without proving anything.
  picture.rectTransform()->anchoredPosition = {108.0f, 230.0f};
  screen.SetActive(true);
  Seconds(0.25f);
  screen.SetActive(false);
  const Vector2 stopped = picture.rectTransform()->anchoredPosition;
  Seconds(0.5f);
  EXPECT_EQ(picture.rectTransform()->anchoredPosition, stopped);
}

TEST_F(LevelDecorationsTest, TheTracingHintShowsUntilThePenFirstGoesDown) {
  // With 1 stored the hint must hide itself on the first frame, and that round ends early. Only
  // the round with 0 goes on to the fade.
  for (const int stored : {1, 0}) {
    SCOPED_TRACE(stored);
    // Stored before the object is built, so the value is already in place when the hint's first
    // frame runs.
    prefs::PlayerPrefs::SetInt(PrefKeys::ShowHandHolding, stored);
    E().BeginBuild();
    auto& o = engine::GameObject::Create("Hint");
    auto& hint = o.AddComponent<HandHolding>();
    auto& label = engine::GameObject::Create("Label", &o.transform());
    label.AddComponent<engine::RectTransform>();
    hint.text = &label.AddComponent<engine::Text>();
    hint.text->SetAlpha(0.0f);
    E().EndBuild();
    Frames(1);
    EXPECT_EQ(o.activeSelf(), stored == 0);
    if (stored != 0) continue;

    Seconds(0.25f);
    EXPECT_FLOAT_EQ(hint.text->alpha(), 0.0f);  // 0.3 s delay
    // About 0.8 s in total less the 0.3 s delay leaves 0.5 s of fading, which gives half alpha.
    // The tolerance absorbs the extra frame run above.
    Seconds(0.55f);
    EXPECT_NEAR(hint.text->alpha(), 0.5f, 0.03f);
    prefs::PlayerPrefs::SetInt(PrefKeys::ShowHandHolding, 1);  // the outline phase: the pen is down
    Frames(1);
    EXPECT_FALSE(o.activeSelf());
  }
}

TEST_F(LevelDecorationsTest, ThePraiseWordShowsARandomSpriteFadingAndFloatingUp) {
  // Replaces chance with a fixed draw and checks the requested range. The upper bound 3 is the
  // number of sprites and is exclusive, so 2 is the last valid index and picks "Wow".
  engine::Random::SetIntSource([](int lo, int hi) {
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 3);
    return 2;
  });
  E().BeginBuild();
  auto& o = engine::GameObject::Create("Praise");
  auto& praise = o.AddComponent<AddTextWithParticle>();
  praise.spriteRenderer = &o.AddComponent<engine::SpriteRenderer>();
  praise.spriteRenderer->color.a = 0.0f;
  for (const char* name : {"Great", "Super", "Wow"})
    praise.appreciativeTextSprite.push_back(engine::Sprite::Make(name, {10.0f, 10.0f}));
  E().EndBuild();

  Seconds(0.8f);
  EXPECT_EQ(praise.spriteRenderer->sprite, praise.appreciativeTextSprite[2]);
  EXPECT_NEAR(praise.spriteRenderer->color.a, 1.0f, 0.03f);
  // One fade leg lasts 0.8 s, so at 1.2 s the alpha is half way back down. The rise does not turn
  // round: at one unit per 3.5 s, y is 1.2 / 3.5, about 0.34.
  Seconds(0.4f);  // back and forth
  EXPECT_NEAR(praise.spriteRenderer->color.a, 0.5f, 0.03f);
  EXPECT_NEAR(o.transform().position().y, 1.2f / 3.5f, 0.02f);

  o.SetActive(false);  // both tweens are stopped
  const float alpha = praise.spriteRenderer->color.a;
  const Vector3 at = o.transform().position();
  Seconds(0.5f);
  EXPECT_EQ(praise.spriteRenderer->color.a, alpha);
  EXPECT_EQ(o.transform().position(), at);
}

TEST_F(LevelDecorationsTest, ADecorationFadesInItsOwnSprite) {
  E().BeginBuild();
  auto& o = engine::GameObject::Create("Cloud");
  // No renderer is handed over, and the one to fade is added only on the next line, so the
  // component has to find it on its own object.
  o.AddComponent<OtherObjects>();
  auto& sprite = o.AddComponent<engine::SpriteRenderer>();
  // Three different colour values below 1 make it visible if the fade overwrites more than the
  // alpha.
  sprite.color = {0.3f, 0.6f, 0.9f, 0.0f};
  E().EndBuild();
  Seconds(0.36f);
  EXPECT_NEAR(sprite.color.a, 0.5f, 0.03f);
  EXPECT_FLOAT_EQ(sprite.color.r, 0.3f);  // only the alpha moves
  // The total of 0.76 s is just past the end of the fade, which was half way at 0.36 s.
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);
}

}  // namespace
