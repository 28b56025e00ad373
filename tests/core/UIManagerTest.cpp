// The palette, the coverage watch and region and level completion, on a small level built the way
// the content loader builds one: a pen, a character with its painter and flat square regions.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/CalculatorHit.h"
#include "core/Character.h"
#include "core/ColorPercentage.h"
#include "core/DrawOutline.h"
#include "core/FadeInAndOutOfLoading.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PaintProgress.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/UIManager.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Graphic.h"
#include "engine/MeshCollider.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "monetization/AdsManager.h"
#include "paint/FillTool.h"
#include "paint/PaintableMesh.h"
#include "paint/SphereBrush.h"
#include "progression/LevelManager.h"
#include "state/ColourSymbols.h"
#include "state/PlayOptions.h"
#include "state/PrefKeys.h"
#include "support/AdsSupport.h"
#include "support/GameTest.h"

namespace {

using engine::Color;
using prefs::PlayerPrefs;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Two triangles share the diagonal from corner 0 to corner 2. The texture coordinates run from 0
// to 1 along both sides, so the square uses the whole texture.
std::shared_ptr<engine::Mesh> UnitSquare() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// Build clears the records before it puts the level together, so events from the start of the ad
// networks are not counted.
int CountEvents(const std::string& name) { return ServiceRecords::Current().CountFirebase(name); }

// Interstitials the simulated networks were asked to show.
int CountInterstitials(const AdsManager&) { return ads_test::Shows("interstitial"); }

// The outline phase is over before the palette opens: a stand-in that does nothing.
class FinishedOutline : public DrawOutline {
 public:
  void Initilize() override {}
  void DoUpdate() override {}
};

// Build wires a complete level by hand, and the tests then drive the manager through its public
// calls and let simulated time pass. The usual order is OpenColorsPallet, a pick by SelectColor or
// by the single-colour rule, Cover to paint, two frames for the coverage to be noticed, and
// CompletePaint. Most delays are checked from both sides, so changing a delay in the manager means
// changing the waits here.
class UIManagerTest : public GameTest {
 protected:
  struct RegionSetup {
    // A single colour is picked without the player; with several, the palette waits for
    // SelectColor.
    std::vector<Color> colors;
    // The default of 0 is not a threshold of nothing: it stands for 0.7.
    float maxRatio = 0.0f;
  };

  // One level: `regions` in painting order; a mural starts its own palette flow.
  void Build(const std::vector<RegionSetup>& regions, bool mural = false) {
    // The ad networks start first, so the level's own frames begin with them ready.
    if (!AdsManager::Instance) {  // a second level of the same test keeps the running manager
      ads = &ads_test::BuildAdsManager();
      EXPECT_TRUE(ads_test::WarmUp(E(), *ads)) << "the simulated ad networks did not start";
    }
    // The warm-up leaves records of its own, and the tests count events and advertisements from
    // zero.
    records_->Clear();
    // Components are added first and get their references afterwards. The bracket up to EndBuild
    // holds this half-wired stage, and no frame is run inside it.
    E().BeginBuild();
    auto& hubObject = engine::GameObject::Create("Hub");
    auto& hub = hubObject.AddComponent<ServiceManager>();
    hub.soundManager = &hubObject.AddComponent<SoundManager>();
    auto& cover = engine::GameObject::Create("Cover", &hubObject.transform());
    cover.AddComponent<engine::RectTransform>();
    hub.newLoading = &hubObject.AddComponent<FadeInAndOutOfLoading>();
    hub.newLoading->loadingImg = &cover.AddComponent<engine::Image>();

    // The level manager only holds state here: its own level start is not under test.
    level = &engine::GameObject::Create("LevelManager").AddComponent<LevelManager>();
    level->SetEnabled(false);

    auto& penObject = engine::GameObject::Create("Pen");
    auto& body = engine::GameObject::Create("Body", &penObject.transform());
    auto& hide = engine::GameObject::Create("HidePos", &penObject.transform());
    animation = &penObject.AddComponent<PenAnimation>();
    animation->Translation = &body.transform();
    animation->RotationPivot = &penObject.transform();
    animation->HidePos = &hide.transform();
    pen = &penObject.AddComponent<PenControl>();
    pen->Animations = animation;
    pen->PaintSphere = &penObject.AddComponent<paint::SphereBrush>();
    pen->SmoothPaint = &penObject.AddComponent<CalculatorHit>();
    pen->penParticle =
        &engine::GameObject::Create("Ink", &penObject.transform()).AddComponent<engine::ParticleSystem>();
    level->PenController = pen;

    auto& root = engine::GameObject::Create("Character");
    character = &root.AddComponent<Character>();
    character->isMural = mural;
    // A mural has no outline phase and gets no outlines object.
    if (!mural) {
      auto& outlineObject = engine::GameObject::Create("Outlines", &root.transform());
      outlineObject.SetActive(false);
      character->outlines = &outlineObject.AddComponent<FinishedOutline>();
    }
    auto& paintObject = engine::GameObject::Create("PaintAreas", &root.transform());
    paintObject.SetActive(mural ? false : true);  // a mural activates its painter itself
    painter = &paintObject.AddComponent<PaintColors>();
    painter->pen = &penObject.transform();
    character->paintAreas = painter;
    // The order of this loop is the painting order, since the painter's index counts through
    // PaintAreas.
    for (std::size_t i = 0; i < regions.size(); ++i) {
      auto& o = engine::GameObject::Create("Region" + std::to_string(i), &paintObject.transform());
      auto& renderer = o.AddComponent<engine::MeshRenderer>();
      // Each region gets a mesh of its own, shared between its renderer and its collider.
      renderer.mesh = UnitSquare();
      auto& collider = o.AddComponent<engine::MeshCollider>();
      collider.sharedMesh = renderer.mesh;
      auto& area = o.AddComponent<PaintArea>();
      area.Collider = &collider;
      // The region holds its own list and shuffles it on its first frame. Tests with several
      // colours must compare with the region's list and not with the setup they passed to Build.
      area.colors = regions[i].colors;
      area.maxRatio = regions[i].maxRatio;
      area.paintable = &o.AddComponent<paint::PaintableMesh>();
      area.paintFill = &o.AddComponent<paint::FillTool>();
      area.MidPoint = &o.transform();
      painter->PaintAreas.push_back(&area);
    }
    level->currentCharacter = character;

    auto& canvas = engine::GameObject::Create("Canvas");
    auto& ui = engine::GameObject::Create("UIManager", &canvas.transform());
    manager = &ui.AddComponent<UIManager>();
    manager->percentageCalculator = &ui.AddComponent<ColorPercentage>();
    auto& palette = engine::GameObject::Create("Palette", &canvas.transform());
    palette.AddComponent<engine::RectTransform>();
    // The panel starts closed, so a test that finds it open knows that the manager opened it.
    palette.SetActive(false);
    manager->ColorsPallet = &palette;
    // Three buttons make 0 to 2 the valid arguments of SelectColor. A region with several colours
    // should bring at least three.
    for (int i = 0; i < 3; ++i) manager->ColorBtns.push_back(&MakeButton("Colour" + std::to_string(i), palette, true));
    // These buttons start hidden as well, so their appearance later is the manager's doing.
    manager->CompleteBtn = &MakeButton("Complete", canvas, false);
    manager->NextBtnMuralArt = &MakeButton("MuralNext", canvas, false);
    manager->ReplayBtnMuralArt = &MakeButton("MuralReplay", canvas, false);
    auto& screen = engine::GameObject::Create("CompleteScreen", &canvas.transform());
    screen.SetActive(false);
    manager->CompleteScreen = &screen;
    auto& cameraObject = engine::GameObject::Create("CompleteCamera");
    manager->CompleteCamera = &cameraObject.AddComponent<engine::Camera>();
    cameraObject.SetActive(false);
    E().EndBuild();
    pen->Initialize();  // as the level manager does once the character is wired
    Frames(1);          // the regions' first frame
  }

  // The pen is painting when the painter is its current drawing; before a pick it is not.
  bool IsPainting() const { return pen->CurrentDrawing() == painter; }

  engine::Button& MakeButton(const std::string& name, engine::GameObject& parent, bool active) {
    auto& o = engine::GameObject::Create(name, &parent.transform());
    o.AddComponent<engine::RectTransform>();
    o.AddComponent<engine::Image>();
    auto& button = o.AddComponent<engine::Button>();
    o.SetActive(active);
    return button;
  }

  PaintArea& Region(std::size_t i) const { return *painter->PaintAreas[i]; }
  bool IsActive(const engine::Ref<engine::Button>& b) const { return b->gameObject().activeSelf(); }
  bool PaletteOpen() const { return manager->ColorsPallet->activeSelf(); }

  // Paints the region in the colour in use, as a finished stroke would.
  void Cover(std::size_t i) { Region(i).paintable->Fill(manager->selectedColor); }

  // Plain pointers to components that belong to the engine. Each Build points them at the new
  // level, except this one, which is set only when no ads manager is running. They must not be
  // used after the engine has been destroyed.
  AdsManager* ads = nullptr;
  LevelManager* level = nullptr;
  PenAnimation* animation = nullptr;
  PenControl* pen = nullptr;
  Character* character = nullptr;
  PaintColors* painter = nullptr;
  UIManager* manager = nullptr;
};

// A level of one three-colour region whose swatches and hint carry symbols, as the gameplay scene
// builds them, with the colour symbols option `on` or off: the palette opens and swatch 1 is picked.
class ColourSymbolsTest : public UIManagerTest {
 protected:
  void OpenAndPick(bool on) {
    PlayOptions::Set(PlayOption::ColourSymbols, on);
    Build({{{kRed, kGreen, kBlue}}});
    for (std::size_t i = 0; i < manager->ColorBtns.size(); ++i) {
      auto& symbol = engine::GameObject::Create("Symbol", &manager->ColorBtns[i]->transform());
      symbol.SetActive(false);
      manager->SwatchSymbols.emplace_back(&symbol);
    }
    auto& hint = engine::GameObject::Create("Indication", &Region(0).transform());
    hint.SetActive(false);
    Region(0).Indication = &hint;
    auto& mark = engine::GameObject::Create("Symbol", &hint.transform());
    hintSymbol = &mark.AddComponent<engine::SpriteRenderer>();
    hintSymbol->sprite = engine::Sprite::Make("", {10.0f, 10.0f});
    mark.SetActive(false);
    Region(0).IndicationSymbol = hintSymbol;
    Region(0).SetActiveIndicator(true);

    manager->OpenColorsPallet();
    Seconds(1.05f);
    ASSERT_TRUE(PaletteOpen());
    for (const auto& symbol : manager->SwatchSymbols) swatchesMarked.push_back(symbol->activeSelf());
    manager->SelectColor(1);
  }
  engine::SpriteRenderer* hintSymbol = nullptr;
  std::vector<bool> swatchesMarked;
};

TEST(ColourSymbols, EveryPaletteColourHasItsOwnSymbol) {
  std::set<std::string> seen;
  for (int i = 0; i < colour_symbols::kCount; ++i) seen.insert(colour_symbols::SpriteFor(i));
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(colour_symbols::kCount));
  // The palette has four swatches; the symbols cover them and more.
  EXPECT_GE(colour_symbols::kCount, 4);
  EXPECT_EQ(colour_symbols::SpriteFor(-1), colour_symbols::SpriteFor(0));  // a bad index still draws one
}

TEST_F(ColourSymbolsTest, WithTheSymbolsOnEverySwatchAndThePaintedRegionsHintCarryOne) {
  OpenAndPick(true);
  EXPECT_EQ(swatchesMarked, std::vector<bool>(3, true));
  EXPECT_TRUE(IsPainting());
  ASSERT_TRUE(hintSymbol->gameObject().activeSelf());
  EXPECT_TRUE(hintSymbol->gameObject().activeInHierarchy());
  EXPECT_EQ(hintSymbol->sprite->texture, colour_symbols::SpriteFor(1));
}

TEST_F(ColourSymbolsTest, WithTheSymbolsOffNeitherTheSwatchesNorTheHintShowOne) {
  OpenAndPick(false);
  EXPECT_EQ(swatchesMarked, std::vector<bool>(3, false));
  EXPECT_TRUE(IsPainting());
  EXPECT_FALSE(hintSymbol->gameObject().activeSelf());
  EXPECT_EQ(hintSymbol->sprite->texture, "");
}

TEST(UIManagerThreshold, TheCoverageMustBeStrictlyAboveTheRegionsThreshold) {
  struct Case {
    float ratio;
    float maxRatio;
    bool enough;
  };
  const Case cases[] = {
      {0.5f, 0.5f, false},                         // exactly at the threshold
      {0.51f, 0.5f, true},                         // just above it
      {0.7f, 0.0f, false},                         // threshold 0 stands for 0.7
      {0.71f, 0.0f, true},  {0.05f, 0.0f, false},  // ... and not for "anything goes"
      {0.9f, 0.95f, false},                        // a region's own threshold replaces the default
      {1.0f, 1.0f, false},
  };
  // The comparison is strict, so a ratio of 1 does not pass a threshold of 1. As full coverage is
  // the most a region can reach, a threshold of 1 keeps it from completing.
  for (const auto& c : cases)
    EXPECT_EQ(UIManager::IsCoverageEnough(c.ratio, c.maxRatio), c.enough) << c.ratio << " against " << c.maxRatio;
  EXPECT_FLOAT_EQ(UIManager::Threshold(0.0f), 0.7f);
}

TEST_F(UIManagerTest, ThePaletteShowsTheRegionsColoursAndAPickStartsPainting) {
  Build({{{kRed, kGreen, kBlue}}});
  manager->OpenColorsPallet();
  // By 0.55 s the buttons have their colours, but the panel is still closed. The further half
  // second below leads past the moment it opens, at 1 s.
  Seconds(0.55f);
  const auto& colors = Region(0).colors;  // shuffled on the region's first frame
  for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->ButtonColor(i), colors[static_cast<std::size_t>(i)]);
  EXPECT_FALSE(PaletteOpen());  // the panel opens a moment after its colours
  EXPECT_FALSE(IsPainting());
  Seconds(0.5f);
  EXPECT_TRUE(PaletteOpen());

  manager->SelectColor(1);
  EXPECT_EQ(manager->selectedColor, colors[1]);
  EXPECT_EQ(manager->_countColor, colors[1]);
  EXPECT_TRUE(IsPainting());
  EXPECT_EQ(pen->PaintSphere->color, colors[1]);
  EXPECT_FALSE(PaletteOpen());
  EXPECT_FALSE(manager->HasCompletedARegion());
}

TEST_F(UIManagerTest, ASingleColourRegionIsPickedHalfASecondAfterThePaletteOpens) {
  Build({{{kGreen}}});
  manager->OpenColorsPallet();
  // The waits of 0.45 s and then 0.1 s enclose the pick at 0.5 s. Until then the selected colour
  // is white, which stands for no pick.
  Seconds(0.45f);
  EXPECT_EQ(manager->selectedColor, Color::White());
  EXPECT_FALSE(IsPainting());
  Seconds(0.1f);
  EXPECT_EQ(manager->selectedColor, kGreen);
  EXPECT_EQ(manager->ButtonColor(0), kGreen);
  EXPECT_TRUE(IsPainting());
  EXPECT_EQ(pen->PaintSphere->color, kGreen);
}

// A single colour is the pick: the palette does not open over the region being painted, so the
// coverage is watched, the region completes with its colour, and the next region offers its own.
TEST_F(UIManagerTest, ASingleColourRegionIsPaintedWithoutThePaletteAndTheNextOffersItsOwnColours) {
  // The first round has the single-colour region at index 0, the second at index 1 behind a region
  // with a normal palette. Each round needs an engine of its own, which the end of the loop body
  // provides.
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "the first region" : "a later region");
    std::vector<RegionSetup> regions = {{{kRed}}, {{kGreen, kBlue, kRed}}};
    // The list becomes a three-colour region, the red one and another three-colour region, so
    // there is still a successor to open afterwards.
    if (!first) regions.insert(regions.begin(), RegionSetup{{kBlue, kGreen, kRed}});
    Build(regions);
    const std::size_t single = first ? 0 : 1;
    manager->OpenColorsPallet();
    // Long enough for both steps, the automatic pick at 0.5 s and the opening of the panel at 1 s.
    // A panel that is closed after this wait was held back and is not merely late.
    Seconds(1.1f);
    if (!first) {
      // The pick closes the palette and sets the colour that Cover paints with, so it has to come
      // before Cover.
      manager->SelectColor(0);
      Cover(0);
      Frames(2);
      manager->CompletePaint();
      Seconds(1.1f);
    }
    EXPECT_FALSE(PaletteOpen());
    EXPECT_EQ(painter->index, static_cast<int>(single));
    EXPECT_EQ(manager->selectedColor, kRed);

    Cover(single);
    Frames(2);
    ASSERT_TRUE(IsActive(manager->CompleteBtn));
    manager->CompletePaint();
    EXPECT_EQ(Region(single).paintable->uniformColor(), paint::PaintableMesh::ToRgba8(kRed));
    Seconds(1.1f);
    // The region after the single-colour one has three colours, so here the palette must open
    // again.
    ASSERT_TRUE(PaletteOpen());
    EXPECT_EQ(painter->index, static_cast<int>(single) + 1);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(manager->ButtonColor(i), Region(single + 1).colors[static_cast<std::size_t>(i)]) << i;
    // The order matters. Running tweens are stopped while the objects they work on still exist,
    // then the hub reference and the records are released, and the engine goes last. The new
    // engine is connected to the platform services before new records are made.
    tween::TweenEngine::Main().KillAll();
    ServiceManager::instance.Reset();
    records_.reset();  // the services go with the engine they are attached to
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    runtime::ConnectPlatformServices(*engine_);
    records_.emplace();
  }
}

TEST_F(UIManagerTest, TheCompleteButtonAppearsOnlyAboveTheThresholdAndNotWhileThePaletteIsOpen) {
  // The second value is the region's threshold. With 1.0 even a full cover does not count as
  // enough, which the middle part of the test relies on.
  Build({{{kRed, kGreen, kBlue}, 1.0f}});
  manager->OpenColorsPallet();
  Seconds(1.1f);  // the panel opens at 1 s
  manager->SelectColor(0);
  manager->ColorsPallet->SetActive(true);  // opened again, as it is between regions
  Cover(0);
  Frames(2);
  EXPECT_FALSE(IsActive(manager->CompleteBtn)) << "the palette is open: coverage is not watched";

  manager->ColorsPallet->SetActive(false);
  Frames(2);
  // Confirms that the coverage was measured and is complete. Without this, a hidden button could
  // also mean that nothing had been counted.
  ASSERT_FLOAT_EQ(manager->percentageCalculator->Ratio(), 1.0f);
  EXPECT_FALSE(IsActive(manager->CompleteBtn)) << "fully covered is exactly at a threshold of 1";

  // The region is not painted again. The same ratio of 1 is now above 0.99, so the threshold is
  // read afresh while the coverage is watched.
  Region(0).maxRatio = 0.99f;
  Frames(2);
  EXPECT_TRUE(IsActive(manager->CompleteBtn));
}

TEST_F(UIManagerTest, CompletingTheLastRegionOfLevel7ReportsItAndShowsTheCompletionScreenLater) {
  // The level number appears in the event name with two digits, so 7 gives "Level_Completed_07".
  PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, 7);
  Build({{{kBlue}}});
  manager->OpenColorsPallet();
  // Past the automatic pick at 0.5 s, so blue is the colour in use when the region is completed.
  Seconds(0.6f);
  manager->CompletePaint();
  manager->CompletePaint();  // a second press before the button reappears

  EXPECT_EQ(CountEvents("Level_Completed_07"), 1);
  // Cover was not called in this test, so the uniform blue comes from CompletePaint, which fills
  // the rest of the region.
  EXPECT_EQ(Region(0).paintable->uniformColor(), paint::PaintableMesh::ToRgba8(kBlue));
  // The checks at 0.45 s and 0.55 s enclose the half second between the completion and its screen.
  Seconds(0.45f);
  EXPECT_FALSE(manager->CompleteScreen->activeSelf());
  Seconds(0.1f);
  EXPECT_TRUE(manager->CompleteScreen->activeSelf());
  EXPECT_TRUE(manager->CompleteCamera->gameObject().activeSelf());
  EXPECT_EQ(CountEvents("Level_Completed_07"), 1);
  EXPECT_EQ(ads_test::Shows("interstitial"), 0);  // the next step asks for the advertisement, not the completion
  Seconds(1.0f);
  EXPECT_FALSE(IsActive(manager->CompleteBtn))
      << "the finished level's complete button stays away from the screens after it";
}

TEST_F(UIManagerTest, ADoublePressCompletesOneRegionAndTheNextPressWaitsForTheButtonToReappear) {
  Build({{{kRed}}, {{kGreen}}});
  manager->OpenColorsPallet();
  Seconds(1.1f);
  // The coverage is watched only while the palette is closed. Closing it here makes the test
  // independent of whether it had opened.
  manager->ColorsPallet->SetActive(false);
  Cover(0);
  Frames(2);
  ASSERT_TRUE(IsActive(manager->CompleteBtn));

  // The second call comes before any frame has passed. If it counted, it would complete the second
  // region too, and the index below would not be 1.
  manager->CompletePaint();
  manager->CompletePaint();
  EXPECT_TRUE(manager->HasCompletedARegion());
  Seconds(1.1f);  // the next region opens once, and its single colour is picked
  EXPECT_EQ(painter->index, 1);
  EXPECT_EQ(manager->selectedColor, kGreen);
  EXPECT_FALSE(IsActive(manager->CompleteBtn));

  manager->CompletePaint();  // the button has not reappeared: ignored
  // Region 1 is the last one, so an accepted press would have finished the level and sent this
  // event. No level number is stored, and the name ends in 01.
  EXPECT_EQ(CountEvents("Level_Completed_01"), 0);

  manager->ColorsPallet->SetActive(false);
  Cover(1);
  Frames(2);
  ASSERT_TRUE(IsActive(manager->CompleteBtn));
  manager->CompletePaint();
  EXPECT_EQ(CountEvents("Level_Completed_01"), 1);
}

TEST_F(UIManagerTest, AMuralStoresEachCompletedRegionAtOnceAndOffersTheNextMuralAtTheEnd) {
  PlayerPrefs::SetInt(PrefKeys::CurrentMural, 4);
  // The stored number counts finished regions, which makes it the index of the next one as well.
  // With 1 stored, region 0 is done and region 1 is painted next; the completions below raise it
  // to 2 and then to 3.
  PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::PaintingProgression, 4), 1);  // resumes at region 1
  Build({{{kRed}}, {{kGreen}}, {{kBlue}}}, true);
  Seconds(0.6f);  // the mural opens its palette flow on its first frame
  EXPECT_EQ(manager->currentlySelectedMural, 4);
  EXPECT_EQ(painter->index, 1);
  EXPECT_EQ(manager->selectedColor, kGreen);

  manager->CompletePaint();
  // A mural asks for an advertisement at each completed region, so the count goes from 1 here to 2
  // after the last one. A finished level showed none at this point.
  EXPECT_EQ(CountInterstitials(*ads), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::PaintingProgression, 4)), 2);
  // The completion mark is written with the last region and not before. Until then the key does
  // not exist at all.
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::Family(PrefKeys::MuralArtCompleted, 4)));

  Seconds(1.1f);
  EXPECT_EQ(painter->index, 2);
  EXPECT_EQ(manager->selectedColor, kBlue);
  EXPECT_FALSE(PaletteOpen());  // a mural never shows the palette
  Cover(2);
  Frames(2);
  ASSERT_TRUE(IsActive(manager->CompleteBtn));

  manager->CompletePaint();
  EXPECT_EQ(CountInterstitials(*ads), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::PaintingProgression, 4)), 3);
  // The progress has reached 3, the number of regions, and the mural is marked as finished in the
  // same call.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, 4)), 1);
  EXPECT_FALSE(IsActive(manager->CompleteBtn));
  // The checks at 0.25 s and 0.35 s enclose the delay before the next-mural button, about 0.3 s.
  Seconds(0.25f);
  EXPECT_FALSE(IsActive(manager->NextBtnMuralArt));
  Seconds(0.1f);
  EXPECT_TRUE(IsActive(manager->NextBtnMuralArt));
  // Finishing a mural does not send the level event.
  EXPECT_EQ(CountEvents("Level_Completed_01"), 0);
}

// While a region is painted the bar shows how far its coverage is toward the threshold; it is
// hidden before painting begins (the coverage watch runs during tracing too) and while the
// palette is open.
TEST_F(UIManagerTest, TheProgressBarFillsTowardTheThresholdOnlyWhileARegionIsPainted) {
  Build({{{kRed, kGreen, kBlue}, 0.5f}});
  auto& barObject = engine::GameObject::Create("Bar");
  auto& fill = engine::GameObject::Create("Fill", &barObject.transform()).AddComponent<engine::Image>();
  auto& watch = engine::GameObject::Create("Watch").AddComponent<PaintProgressBar>();
  watch.bar = &barObject;
  watch.fill = &fill;
  Frames(2);
  ASSERT_NE(pen->CurrentDrawing(), painter);
  EXPECT_FALSE(barObject.activeSelf()) << "not painting yet";
  manager->OpenColorsPallet();
  Seconds(1.1f);
  ASSERT_TRUE(PaletteOpen());
  EXPECT_FALSE(barObject.activeSelf()) << "the palette is open";

  manager->SelectColor(0);
  Frames(2);
  EXPECT_TRUE(barObject.activeSelf());
  EXPECT_FLOAT_EQ(fill.fillAmount, 0.0f);
  auto& brush = engine::GameObject::Create("Brush").AddComponent<paint::SphereBrush>();
  brush.color = manager->selectedColor;
  brush.radius = 0.4f;
  ASSERT_GT(brush.Stamp(*Region(0).paintable, {-0.5f, -0.5f, 0.0f}), 0);  // a quarter disc in a corner
  Frames(2);
  const float ratio = manager->percentageCalculator->Ratio();
  ASSERT_GT(ratio, 0.05f);
  ASSERT_LT(ratio, 0.5f);
  EXPECT_NEAR(fill.fillAmount, ratio / 0.5f, 1e-5f);
  Cover(0);
  Frames(2);
  EXPECT_FLOAT_EQ(fill.fillAmount, 1.0f) << "full at the threshold and beyond";

  PlayerPrefs::SetInt(PrefKeys::ShowProgressBar, 0);  // switched off in the settings
  Frames(1);
  EXPECT_FALSE(barObject.activeSelf());
}

// A mural counts its tiles as they are stored done, the last one included.
TEST_F(UIManagerTest, AMuralCountsItsTilesDoneOutOfAll) {
  PlayerPrefs::SetInt(PrefKeys::CurrentMural, 4);
  PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::PaintingProgression, 4), 1);
  Build({{{kRed}}, {{kGreen}}, {{kBlue}}}, true);
  auto& countObject = engine::GameObject::Create("Tiles");
  auto& count = countObject.AddComponent<MuralTileCount>();
  count.text = &countObject.AddComponent<engine::Text>();
  Seconds(0.6f);
  EXPECT_EQ(count.text->text, "1 / 3");
  EXPECT_GT(count.text->color.a, 0.0f);
  manager->CompletePaint();
  Frames(1);
  EXPECT_EQ(count.text->text, "2 / 3");
  Seconds(1.1f);
  Cover(2);
  Frames(2);
  manager->CompletePaint();
  Frames(1);
  EXPECT_EQ(count.text->text, "3 / 3");
}

TEST_F(UIManagerTest, AFinishedMuralShowsReplayAndNextWhenOpened) {
  PlayerPrefs::SetInt(PrefKeys::CurrentMural, 2);
  PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, 2), 1);
  Build({{{kRed}}}, true);
  // Only the one frame that Build runs has passed. Unlike after a completion, the buttons of an
  // already finished mural come without a delay.
  EXPECT_TRUE(IsActive(manager->ReplayBtnMuralArt));
  EXPECT_TRUE(IsActive(manager->NextBtnMuralArt));
}

TEST_F(UIManagerTest, BadPaletteInputIsReportedAndIgnored) {
  Build({{{kRed, kGreen}}});      // fewer colours than buttons
  engine::Log::SetEnabled(true);  // the hub switched game diagnostics off on its first frame
  manager->OpenColorsPallet();
  Seconds(0.6f);
  EXPECT_TRUE(engine::Log::Contains("has 2 colours for 3 palette buttons"));
  // The third button has no colour to take and stays white. The two colours that exist are not
  // repeated to fill it.
  EXPECT_EQ(manager->ButtonColor(2), Color::White());

  // One past the last button. The call leaves the selected colour as it was and does not start the
  // pen.
  manager->SelectColor(3);
  EXPECT_TRUE(engine::Log::Contains("no palette button 3"));
  EXPECT_EQ(manager->selectedColor, Color::White());
  EXPECT_FALSE(IsPainting());
}

TEST_F(UIManagerTest, ReplayingAMuralClearsItsProgressUnderTheLoadingCover) {
  PlayerPrefs::SetInt(PrefKeys::CurrentMural, 5);
  PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, 5), 1);
  PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::PaintingProgression, 5), 3);
  Build({{{kRed}}}, true);
  Seconds(0.1f);
  ASSERT_EQ(manager->currentlySelectedMural, 5);
  manager->ReplayMuralArt();
  // At 0.1 s the cover is halfway through its 0.2 s fade in, and the stored progress must still be
  // untouched. The next wait leads to 0.25 s, when the screen is covered and the values have been
  // cleared.
  Seconds(0.1f);  // the cover is still fading in
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::PaintingProgression, 5)), 3);
  EXPECT_EQ(CountInterstitials(*ads), 0);
  Seconds(0.15f);
  // The fallback of -1 tells a stored 0 from a missing key: the replay writes zeros and does not
  // delete the entries.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, 5), -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::PaintingProgression, 5), -1), 0);
  EXPECT_EQ(CountInterstitials(*ads), 1);
}

TEST_F(UIManagerTest, TheCompletionScreenLoadsTheGameplaySceneAfterAnInterstitialRequest) {
  // Registered first and not expected to load. If the manager took the first scene instead of the
  // one named "Gameplay", the name check below would notice.
  engine::SceneManager::Register("Intro", [](engine::Scene&) {});
  // The builder leaves a marker object. Finding it shows that the scene was really built and not
  // only made active by name.
  engine::SceneManager::Register("Gameplay", [](engine::Scene&) { engine::GameObject::Create("FreshLevel"); });
  Build({{{kRed}}});
  manager->LoadGamePlayScene();
  Seconds(0.5f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Gameplay");
  EXPECT_NE(engine::GameObject::Find("FreshLevel"), nullptr);
  EXPECT_EQ(CountInterstitials(*ads), 1);
}

}  // namespace
