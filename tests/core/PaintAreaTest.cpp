// A paint region's first frame (texture size by device, colour shuffle, caches, particle), its
// switches, and the pulsing hint.

#include <string>

#include "android/Android.h"
#include "core/PaintIndication.h"
#include "core/PaintingScene.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "tween/TweenEngine.h"

namespace {

using engine::Color;

// Builds paint regions and exercises them in two ways: by calling a method directly, or by running
// a frame and reading what the region found and stored. The texture size depends on the device, so
// UseDevice has to run before the sizing does. MakeArea points the fixture's renderer, collider
// and paintable at the newest region, and the tests inspect the region through them. The pulsing
// hint is tested on an object of its own, without a region.
class PaintAreaTest : public painting_test::PaintingTest {
 protected:
  // Renderer and collider share one mesh. The region's own meshRenderer and mesh are left unset,
  // because filling them is the first frame's work. Calling this again creates another region and
  // redirects the fixture pointers, while the earlier region stays in the scene.
  PaintArea& MakeArea() {
    auto& o = engine::GameObject::Create("Region");
    renderer = &o.AddComponent<engine::MeshRenderer>();
    renderer->mesh = painting_test::RectMesh(1, 1);
    collider = &o.AddComponent<engine::MeshCollider>();
    collider->sharedMesh = renderer->mesh;
    paintable = &o.AddComponent<paint::PaintableMesh>();
    auto& area = o.AddComponent<PaintArea>();
    area.Collider = collider;
    area.paintable = paintable;
    return area;
  }
  // Sets the device profile and the app's platform together, so both say Android. The board
  // matters as well as the hardware name: "qcom" at a clock of 2000 gives a 128 texture with
  // "bengal" but 512 with "kona". The 3072 is the memory figure that appears in the log line.
  void UseDevice(const char* hardware, const char* board, int clockMHz) {
    android::DeviceProfile p;
    p.isAndroid = true;
    p.hardware = hardware;
    p.boardPlatform = board;
    android::Android::UseProfile(p);
    E().app().platform = engine::RuntimePlatform::Android;
    engine::SystemInfo::Set(3072, clockMHz, 8);
  }
  engine::MeshRenderer* renderer = nullptr;
  engine::MeshCollider* collider = nullptr;
  paint::PaintableMesh* paintable = nullptr;
};

struct SizeCase {
  const char* what;
  const char* hardware;
  const char* board;
  int clock;
  int size;
  const char* tag;  // nullptr: no log line
};

TEST_F(PaintAreaTest, TextureSizeFollowsProcessorFamilyAndClock) {
  // The limit of 2500 belongs to the faster side: a MediaTek chip gets 256 at 2499 and 512 at
  // 2500, and a low Snapdragon gets 128 and then 256. The tags are compared letter for letter, so
  // they must match the logged spelling.
  const SizeCase cases[] = {
      {"MediaTek at 2500", "mt6765", "mt6765", 2500, 512, nullptr},
      {"MediaTek at 2499", "mt6765", "mt6765", 2499, 256, "$$MediaTak"},
      {"Snapdragon low below 2500", "qcom", "bengal", 2499, 128, "$$Snapdragon"},
      {"Snapdragon low at 2500", "qcom", "bengal", 2500, 256, "$$Snapdragon"},
      {"Snapdragon high below 2500", "qcom", "kona", 2000, 512, "$$Other devices"},
      {"Snapdragon high at 2840", "qcom", "kona", 2840, 1024, "$$Other devices"},
      {"Exynos", "exynos9810", "exynos9810", 2700, 1024, "$$Other devices"},
      {"Kirin", "kirin970", "kirin970", 2360, 512, "$$Other devices"},
      {"unknown chip", "unisoc", "ums512", 2600, 1024, "$$Other devices"},
  };
  for (const auto& c : cases) {
    UseDevice(c.hardware, c.board, c.clock);
    PaintArea& area = MakeArea();
    // Drops the lines of earlier cases, which could otherwise satisfy this case's check or spoil
    // the one that expects no line.
    engine::Log::ClearCaptured();
    area.SetMeshSizeAccordingToDevice();
    EXPECT_EQ(paintable->textureWidth, c.size) << c.what;
    EXPECT_EQ(paintable->textureHeight, c.size) << c.what;
    if (c.tag) {
      // Tag and text are joined without a space, as in "$$MediaTakSystem Frequence  :  2499 ". The
      // space after the clock keeps a longer number from matching.
      EXPECT_TRUE(engine::Log::Contains(std::string(c.tag) + "System Frequence  :  " + std::to_string(c.clock) + " "))
          << c.what;
    } else {
      // Searches without a tag, so a line logged for any processor family would fail the case.
      EXPECT_FALSE(engine::Log::Contains("System Frequence")) << c.what;
    }
  }
}

TEST_F(PaintAreaTest, TheSizeLineReadsExactly) {
  UseDevice("qcom", "bengal", 2000);
  PaintArea& area = MakeArea();
  engine::Log::ClearCaptured();
  area.SetMeshSizeAccordingToDevice();
  // The whole text is compared, uneven spacing included, so a change to the wording or the gaps
  // fails here.
  EXPECT_TRUE(
      engine::Log::Contains("$$SnapdragonSystem Frequence  :  2000 System Memory :  3072  mesh Texture width is :  128 "
                            "mesh Texture height is : 128 "));
}

TEST_F(PaintAreaTest, TheFirstFrameShufflesTheColoursCachesTheMeshAndSizesTheTexture) {
  UseDevice("mt6765", "mt6765", 2000);
  const Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1};
  PaintArea& area = MakeArea();
  area.colors = {a, b, c};
  area.paintable.Reset();                                        // left for the first frame to find
  engine::Random::SetIntSource([](int lo, int) { return lo; });  // always draw the first slot
  Frames(1);
  // This order fits a shuffle that walks down from the last slot and swaps with slot 0 each time:
  // a b c becomes c b a, then b c a.
  EXPECT_EQ(area.colors, (std::vector<Color>{b, c, a}));
  EXPECT_EQ(area.meshRenderer.Get(), renderer);
  EXPECT_EQ(area.mesh, collider->sharedMesh);
  EXPECT_EQ(area.paintable.Get(), paintable);  // found on the region's own object
  EXPECT_EQ(area.paintColorCounter(), &paintable->counter());
  // MediaTek at 2000 is below the limit, hence 256. Nothing here calls the sizing directly, so the
  // first frame must have done it.
  EXPECT_EQ(paintable->textureWidth, 256);
  EXPECT_EQ(area.particle, nullptr);  // no completion particle among the assets
}

TEST_F(PaintAreaTest, TheCompletionParticleAppearsAtTheMidpointTurnedToFaceTheCamera) {
  // Registered before any frame runs, because the region picks up its template on its first frame.
  engine::Resources::Register("Particles/CompletionParticle", "Sparkle", [](engine::GameObject&) {});
  PaintArea& area = MakeArea();
  area.PlayParticle();  // before the first frame: no template yet, nothing happens
  EXPECT_EQ(engine::GameObject::Find("Sparkle(Clone)"), nullptr);

  auto& mid = engine::GameObject::Create("Mid");
  mid.transform().SetPosition({3, 4, 0});
  area.MidPoint = &mid.transform();
  Frames(1);
  area.PlayParticle();
  engine::GameObject* spark = engine::GameObject::Find("Sparkle(Clone)");
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->transform().position(), (engine::Vector3{3, 4, 0}));
  const engine::Quaternion expected = engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f);
  // Compares the angle between the rotations, since a quaternion and its negative describe the
  // same rotation and comparing components could fail for equal ones.
  EXPECT_NEAR(engine::Quaternion::Angle(spark->transform().rotation(), expected), 0.0f, 0.01f);
}

TEST_F(PaintAreaTest, SwitchesReachTheColliderAndTheHintAndAreIgnoredWithoutThem) {
  PaintArea& area = MakeArea();
  area.SetActiveIndicator(true);  // no hint: nothing to do
  auto& hint = engine::GameObject::Create("Hint");
  area.Indication = &hint;
  area.SetActiveIndicator(false);
  EXPECT_FALSE(hint.activeSelf());
  area.SetActiveIndicator(true);
  EXPECT_TRUE(hint.activeSelf());
  area.SetActiveCollider(false);
  EXPECT_FALSE(collider->enabled());
  // The collider was just disabled. With the region's reference gone, switching on must not reach
  // it, so it stays disabled when read through the fixture's pointer.
  area.Collider.Reset();
  area.SetActiveCollider(true);
  EXPECT_FALSE(collider->enabled());
}

TEST_F(PaintAreaTest, TheHintPulsesItsAlphaToPointEightAndBackUntilHidden) {
  auto& o = engine::GameObject::Create("Hint");
  // Kept hidden while the components are added, so the pulse starts on a complete object when it
  // is shown.
  o.SetActive(false);
  auto& hintRenderer = o.AddComponent<engine::MeshRenderer>();
  o.AddComponent<PaintIndication>();
  o.SetActive(true);
  // One leg from 1.0 to 0.8 takes 0.8 s, so 0.4 s gives 0.9. The full cycle ends at 1.6 s.
  Seconds(0.4f);
  EXPECT_NEAR(hintRenderer.materialColor.a, 0.9f, 0.01f);  // in-out sine: half way at half time
  Seconds(0.4f);
  EXPECT_NEAR(hintRenderer.materialColor.a, 0.8f, 0.01f);
  Seconds(0.8f);
  EXPECT_NEAR(hintRenderer.materialColor.a, 1.0f, 0.01f);  // and back

  o.SetActive(false);
  // The pulse is registered under the renderer, so asking about that target shows whether hiding
  // removed it.
  EXPECT_FALSE(tween::TweenEngine::Main().IsTweening(&hintRenderer));
  const float frozen = hintRenderer.materialColor.a;
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(hintRenderer.materialColor.a, frozen);

  // Shown again: one fresh pulse, not two on top of each other.
  o.SetActive(false);
  o.SetActive(true);
  o.SetActive(false);
  o.SetActive(true);
  // The hint was hidden at the end of a full cycle, with its alpha near 1, so one leg of a single
  // pulse again ends at 0.8.
  Seconds(0.8f);
  EXPECT_NEAR(hintRenderer.materialColor.a, 0.8f, 0.01f);
  o.SetActive(false);
  EXPECT_FALSE(tween::TweenEngine::Main().IsTweening(&hintRenderer));
}

}  // namespace
