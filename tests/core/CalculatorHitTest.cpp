// The brush stroke sampler: device tiers, ring sampling, the bloom of each point, and ending
// every bloom at a colour change.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/PaintingScene.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace {

using engine::Color;
using engine::Vector3;

constexpr float kStep = 1.0f / 120.0f;  // the fixture's frame

// Samples once per frame, as the painting phase does while the pen is free.
class SamplerDriver : public engine::Component {
 public:
  engine::Ref<CalculatorHit> sampler;
  void Update() override {
    if (sampler) sampler->KeepPainting();
  }
};

struct TierCase {
  int memory, clock, cores;
  int length;
  float minHitDistance;
  int quality;
  float bloom;
};

class SamplerTierTest : public painting_test::PaintingTest {};

TEST_F(SamplerTierTest, DeviceFiguresChooseRingSpacingQualityAndBloom) {
  const TierCase cases[] = {
      {1024, 1000, 2, 10, 0.05f, 0, 0.45f},       // the weakest: factor 0
      {3072, 4000, 8, 21, 0.0613333f, 0, 0.45f},  // 3072 MB stays low tier at factor 0.567
      {4096, 2000, 8, 17, 0.057f, 1, 0.45f},      // factor 0.35
      {3073, 4000, 8, 61, 0.0329980f, 2, 1.0f},   // one MB more: high tier at factor 0.567
      {8192, 2840, 8, 64, 0.0319f, 2, 1.0f},      // factor 0.603
      {32768, 8000, 16, 100, 0.02f, 2, 1.0f},     // scores clamp at 1
  };
  for (const auto& c : cases) {
    engine::SystemInfo::Set(c.memory, c.clock, c.cores);
    auto& s = engine::GameObject::Create("Sampler").AddComponent<CalculatorHit>();
    Frames(1);
    const std::string what = std::to_string(c.memory) + " MB, " + std::to_string(c.clock) + " MHz";
    EXPECT_EQ(s.Length(), c.length) << what;
    EXPECT_NEAR(s.MinHitDistance(), c.minHitDistance, 1e-5f) << what;
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.quality) << what;
    EXPECT_FLOAT_EQ(CalculatorHit::timerOffset, c.bloom) << what;
    EXPECT_EQ(s.Points().size(), static_cast<std::size_t>(c.length)) << what;
  }
}

TEST_F(SamplerTierTest, TheChoiceIsLogged) {
  engine::SystemInfo::Set(4096, 2000, 8);
  engine::GameObject::Create("Sampler").AddComponent<CalculatorHit>();
  Frames(1);
  EXPECT_TRUE(engine::Log::Contains("$$$Performance Factor: 0.35"));
  EXPECT_TRUE(engine::Log::Contains(
      "$$$Device RAM: 4096MB, Processor Frequency: 2000MHz, Core Count: 8, Total Processor Power: 16000"));
  EXPECT_TRUE(engine::Log::Contains("$$$Assigned Length: 17, MinHitDistance: 0.057"));
}

// A weak device (ring 10, spacing 0.05, bloom 0.45 s); the sampler rides on the pen, which
// starts at (0.5, 0.5) over a unit-square paint region with a 64-texel texture.
class SamplerTest : public painting_test::PaintingTest {
 protected:
  SamplerTest() {
    BuildPen({0.5f, 0.5f, 0.0f});
    sampler->gameObject().AddComponent<SamplerDriver>().sampler = sampler;
    region = MakeRegion({0, 0, 0});
    Frames(1);
    EXPECT_EQ(sampler->Length(), 10);
    EXPECT_FLOAT_EQ(sampler->MinHitDistance(), 0.05f);
    ServiceManager::instance->stroke.Pressed = true;
  }

  paint::PaintableMesh* MakeRegion(Vector3 at) {
    auto& o = engine::GameObject::Create("Region");
    o.transform().SetPosition(at);
    o.AddComponent<engine::MeshRenderer>().mesh = painting_test::RectMesh(1, 1);
    auto& p = o.AddComponent<paint::PaintableMesh>();
    p.textureWidth = 64;
    p.textureHeight = 64;
    return &p;
  }

  // Moves the pen by `by`, then runs one frame (one sample).
  void MoveAndSample(Vector3 by) {
    pen->SetPosition(pen->position() + by);
    Frames(1);
  }

  float Hit(int slot) const { return sampler->Points()[static_cast<std::size_t>(slot)].Hit.x; }
  float Timer(int slot) const { return sampler->Points()[static_cast<std::size_t>(slot)].timer; }

  static int Painted(paint::PaintableMesh& p, Color c) {
    p.counter().SetColors({c});
    return p.counter().Count(0);
  }

  paint::PaintableMesh* region = nullptr;
};

TEST_F(SamplerTest, AJumpIsFilledWithEvenlySpacedPointsThatWrapAroundTheRing) {
  MoveAndSample({0.25f, 0, 0});  // 5 points: the previous position and 4 steps after it
  EXPECT_EQ(sampler->dynamicLength(), 5);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(Hit(k), 0.5f + 0.05f * static_cast<float>(k), 1e-5f) << k;

  // A jump of 1 unit writes 20 points from slot 5 on: the ring of 10 ends up holding the
  // newest ten, slots 5..9 then 0..4, and the next slot is 5 again.
  MoveAndSample({1.0f, 0, 0});
  EXPECT_EQ(sampler->dynamicLength(), 10);
  for (int slot = 0; slot < 10; ++slot) {
    const int point = slot >= 5 ? slot + 5 : slot + 15;
    EXPECT_NEAR(Hit(slot), 0.75f + 0.05f * static_cast<float>(point), 1e-4f) << slot;
  }
  MoveAndSample({0.09f, 0, 0});       // 1.8 steps: 2 points
  EXPECT_NEAR(Hit(5), 1.75f, 1e-5f);  // the last position is the first point of the next frame
  EXPECT_NEAR(Hit(6), 1.795f, 1e-5f);
  EXPECT_NEAR(Hit(7), 1.35f, 1e-4f);  // untouched
}

TEST_F(SamplerTest, APenThatDoesNotMoveAddsNoPointsAndARunningPassTakesInThePointsLaidMeanwhile) {
  MoveAndSample({0.049f, 0, 0});  // frame A: point 0; A's pass stamps it and waits
  MoveAndSample({0.19f, 0, 0});   // frame B: points 1..4, while A's pass is still running
  ASSERT_EQ(sampler->dynamicLength(), 5);
  Frames(10);
  EXPECT_EQ(sampler->dynamicLength(), 5);
  const float perFrame = kStep / CalculatorHit::timerOffset;
  EXPECT_NEAR(Timer(0), 12.0f * perFrame, 1e-4f);  // from frame A on
  // A's pass reads the ring's fill as it goes, so it reaches B's points too: 1 and 2 in frame B,
  // 3 and 4 in frame C (one frame of its batch of two), beside B's own pass. From frame D on
  // every point is advanced once a frame, so each is one step ahead of a pass that stopped at
  // the fill it began with.
  for (int k = 1; k < 5; ++k) EXPECT_NEAR(Timer(k), 11.0f * perFrame, 1e-4f) << k;

  Frames(60);  // past the bloom time: the timers stop at their first value of 1 or more
  for (int k = 0; k < 5; ++k) {
    EXPECT_GE(Timer(k), 1.0f) << k;
    EXPECT_LT(Timer(k), 1.0f + perFrame) << k;
  }
  const float settled = Timer(3);
  Frames(5);
  EXPECT_FLOAT_EQ(Timer(3), settled);
}

TEST_F(SamplerTest, APointGrowsFromTheSmallestToTheLargestBrushAndThenStops) {
  brush->color = Color{1, 0, 0, 1};
  MoveAndSample({0.049f, 0, 0});  // one point, at (0.5, 0.5)
  const int first = Painted(*region, brush->color);
  Frames(80);
  const int full = Painted(*region, brush->color);
  // A disc of radius 0.12 in a unit square of 64 × 64 texels: about 185 texels.
  const float disc = 3.14159f * 0.12f * 0.12f * 64.0f * 64.0f;
  EXPECT_NEAR(static_cast<float>(full), disc, disc * 0.12f);
  EXPECT_LT(first, full / 4);
  EXPECT_FLOAT_EQ(brush->radius, 0.12f);

  brush->color = Color{0, 0, 1, 1};  // a bloomed point is never stamped again
  Frames(5);
  EXPECT_EQ(Painted(*region, brush->color), 0);
}

TEST_F(SamplerTest, InstantPaintKeepsPendingPointsOutOfTheNextColour) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  brush->color = red;

  // Without it, a colour change re-stamps the still blooming stroke in the new colour.
  MoveAndSample({0.1f, 0, 0});
  Frames(3);
  brush->color = blue;
  Frames(3);
  EXPECT_GT(Painted(*region, blue), 0);

  // With it, nothing already laid is stamped again, though new points are.
  ServiceManager::instance->stroke.Pressed = false;
  auto* other = MakeRegion({5, 0, 0});
  pen->SetPosition({5.5f, 0.5f, 0});
  Frames(2);
  ServiceManager::instance->stroke.Pressed = true;
  brush->color = red;
  MoveAndSample({0.1f, 0, 0});
  Frames(3);
  sampler->InstantPaint();
  for (int k = 0; k < sampler->dynamicLength(); ++k) EXPECT_FLOAT_EQ(Timer(k), 1.0f) << k;
  brush->color = blue;
  Frames(5);
  EXPECT_EQ(Painted(*other, blue), 0);
  EXPECT_GT(Painted(*other, red), 0);
  MoveAndSample({0.2f, 0, 0});
  Frames(3);
  EXPECT_GT(Painted(*other, blue), 0);
}

TEST_F(SamplerTest, CanPaintReportsTheTimerBeforeItsStep) {
  CalculatorHit::timerOffset = 0.5f;
  const float step = kStep / 0.5f;
  struct Case {
    float timer;
    bool blooming;
    float after;
  };
  const Case cases[] = {{0.0f, true, step}, {0.999f, true, 0.999f + step}, {1.0f, false, 1.0f}, {1.5f, false, 1.5f}};
  for (const auto& c : cases) {
    PaintPoint p{{}, c.timer};
    EXPECT_EQ(p.CanPaint(), c.blooming) << c.timer;
    EXPECT_FLOAT_EQ(p.timer, c.after) << c.timer;
  }
}

enum class Interruption { None, ColourChange, Fill };

// Re-stamps of a blooming point skip the disc its previous stamp left in the brush colour; the
// stroke must still end as full discs of the last colour, also when the colour changes or the
// region is filled while the points bloom.
TEST_F(SamplerTest, BloomingPointsEndAsFullDiscsOfTheLastColour) {
  struct Case {
    const char* name;
    Interruption interruption;
  };
  const Case cases[] = {{"uninterrupted", Interruption::None},
                        {"colour changed mid-bloom", Interruption::ColourChange},
                        {"region filled mid-bloom", Interruption::Fill}};
  const Color white{1, 1, 1, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
  float y = 0.2f;  // each case on its own row; the release wipes the earlier rows
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceManager::instance->stroke.Pressed = false;
    region->ReleaseTexture();
    region->SetBaseColor(white);
    pen->SetPosition({0.4f, y, 0});
    Frames(2);
    ServiceManager::instance->stroke.Pressed = true;
    brush->color = red;
    MoveAndSample({0.1f, 0, 0});  // two points, 0.05 apart
    Frames(4);                    // their discs have grown past the smallest brush
    Color last = red, background = white;
    if (c.interruption == Interruption::ColourChange) last = brush->color = blue;
    if (c.interruption == Interruption::Fill) {
      ASSERT_TRUE(region->Fill(green));
      background = green;
    }
    Frames(80);

    const auto rgba = [](Color k) { return paint::PaintableMesh::ToRgba8(k); };
    ASSERT_TRUE(region->HasTexture());
    int discTexels = 0;
    for (int ty = 0; ty < 64; ++ty)
      for (int tx = 0; tx < 64; ++tx) {
        const Vector3 at{(static_cast<float>(tx) + 0.5f) / 64.0f, (static_cast<float>(ty) + 0.5f) / 64.0f, 0};
        float nearest = 1e9f;
        for (int k = 0; k < sampler->dynamicLength(); ++k) {
          const Vector3 hit = sampler->Points()[static_cast<std::size_t>(k)].Hit;
          if (std::fabs(hit.y - y) < 1e-3f) nearest = std::min(nearest, Vector3::Distance(at, hit));
        }
        const engine::Rgba8 p = region->texture()->Get(tx, ty);
        if (nearest < 0.12f - 1e-3f) {
          ++discTexels;
          ASSERT_EQ(p, rgba(last)) << "texel " << tx << "," << ty;
        } else if (nearest > 0.12f + 1e-3f) {
          ASSERT_EQ(p, rgba(background)) << "texel " << tx << "," << ty;
        }
      }
    EXPECT_GT(discTexels, 200);
    y += 0.3f;
  }
}

}  // namespace
