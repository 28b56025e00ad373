#pragma once
// A gameplay scene for the level flow: the hub (loading cover, sound, ads) kept across loads, and a
// "Gameplay" scene with the level manager, a catalogue of test characters, the pen, the level
// label, the pen progress panel and the rating panel. Characters come from in-memory content
// through a template builder that makes a character with a recording outline phase.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "assets/AssetLoader.h"
#include "audio/SoundManager.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/FadeInAndOutOfLoading.h"
#include "core/PaintArea.h"
#include "core/PaintColors.h"
#include "core/PenControl.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Renderers.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "monetization/AdsManager.h"
#include "progression/LevelManager.h"
#include "progression/PenCollection.h"
#include "progression/RateUs.h"
#include "sdk/AdScreen.h"
#include "spline/SplineFollower.h"
#include "state/LevelTextDelegates.h"
#include "state/PrefKeys.h"
#include "support/AdsSupport.h"
#include "support/GameTest.h"

namespace levels_test {

// An outline phase that only counts its calls, so a loaded character needs no splines.
class RecordingOutline : public DrawOutline {
 public:
  int initialised = 0;
  void Initilize() override { ++initialised; }
  void DoUpdate() override {}
};

inline std::shared_ptr<const engine::Template> BuildTestCharacter(std::shared_ptr<const assets::CharacterAsset> asset) {
  auto t = std::make_shared<engine::Template>();
  t->name = asset->name;
  t->build = [asset](engine::GameObject& root) {
    auto& character = root.AddComponent<Character>();
    auto& picture = root.AddComponent<engine::SpriteRenderer>();
    picture.sprite = engine::Sprite::Make(asset->picture.image, {64.0f, 64.0f});
    character._spriteRenderer = &picture;
    character.isMural = asset->isMural;
    if (!asset->isMural) {
      auto& outlines = engine::GameObject::Create("Outlines", &root.transform());
      outlines.SetActive(false);
      character.outlines = &outlines.AddComponent<RecordingOutline>();
    }
    auto& areas = engine::GameObject::Create("PaintAreas", &root.transform());
    areas.SetActive(false);
    auto& painter = areas.AddComponent<PaintColors>();
    for (const auto& region : asset->regions) {
      auto& regionObject = engine::GameObject::Create(region.name, &areas.transform());
      auto& area = regionObject.AddComponent<PaintArea>();
      area.colors = region.colors;
      area.meshRenderer = &regionObject.AddComponent<engine::MeshRenderer>();
      painter.PaintAreas.emplace_back(&area);
    }
    character.paintAreas = &painter;
  };
  return t;
}

// Content as the loader accepts it: every region a small red triangle.
inline assets::CharacterAsset TestAsset(const std::string& name, int regions = 1, bool mural = false) {
  assets::CharacterAsset a;
  a.name = name;
  a.picture.image = name + ".png";
  a.isMural = mural;
  for (int i = 0; i < regions; ++i) {
    assets::RegionAsset r;
    r.name = "Region" + std::to_string(i);
    r.vertices = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    r.uvs = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    r.triangles = {0, 1, 2};
    r.colors = {engine::Color{1.0f, 0.0f, 0.0f, 1.0f}};
    a.regions.push_back(r);
  }
  // The loader refuses a character with nothing to trace.
  if (!mural) {
    assets::OutlineAsset o;
    o.points = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    a.outlines.push_back(o);
  }
  return a;
}

template <class T>
T& AddUi(const std::string& name, engine::Transform* parent = nullptr) {
  auto& go = engine::GameObject::Create(name, parent);
  go.AddComponent<engine::RectTransform>();
  return go.AddComponent<T>();
}

// One Firebase event as the simulated Firebase received it.
struct RecordedEvent {
  std::string name;
  nlohmann::json parameters;
};

inline std::vector<RecordedEvent> FirebaseEvents() {
  std::vector<RecordedEvent> out;
  for (auto& e : ServiceRecords::Current().FirebaseEvents()) out.push_back({e.name, e.parameters});
  return out;
}

inline bool HasEvent(const std::string& name) {
  for (const auto& e : FirebaseEvents())
    if (e.name == name) return true;
  return false;
}

class LevelTest : public GameTest {
 protected:
  static constexpr int kCatalogue = 10;

  LevelTest() {
    records_->Clear();
    assets::AssetLoader::SetTemplateBuilder(BuildTestCharacter);
    for (int i = 0; i < kCatalogue; ++i)
      assets::AssetLoader::RegisterInMemory("Characters/C" + std::to_string(i) + ".prefab",
                                            TestAsset("C" + std::to_string(i)));

    // The objects that live across loads.
    E().BeginBuild();
    auto& hubObject = engine::GameObject::Create("Hub");
    hub = &hubObject.AddComponent<ServiceManager>();
    sound = &hubObject.AddComponent<SoundManager>();
    sound->audioClips = {"music", "c1", "c2", "c3", "c4", "click5", "click6"};
    hub->soundManager = sound;
    auto& cover = AddUi<engine::Image>("Loading");
    auto& fade = cover.gameObject().AddComponent<FadeInAndOutOfLoading>();
    fade.loadingImg = &cover;
    hub->newLoading = &fade;
    engine::SceneManager::DontDestroyOnLoad(cover.gameObject());
    ads = &ads_test::BuildAdsManager();
    hub->adsManager = ads;
    E().EndBuild();
    EXPECT_TRUE(ads_test::WarmUp(E(), *ads)) << "the simulated ad networks did not start";

    E().RegisterScene("Gameplay", [this](engine::Scene&) { BuildLevelScene(); });
  }

  // Settings of the next scene build.
  int penListLength = 3;

  void BuildLevelScene() {
    ++builds;
    level = &engine::GameObject::Create("LevelManager").AddComponent<LevelManager>();
    for (int i = 0; i < kCatalogue; ++i)
      level->characterPath.push_back({"Characters/C" + std::to_string(i), "Character " + std::to_string(i)});

    auto& penObject = engine::GameObject::Create("Pen");
    follower = &penObject.AddComponent<spline::SplineFollower>();
    pen = &penObject.AddComponent<PenControl>();
    pen->LineSfx = &engine::GameObject::Create("LineSfx", &penObject.transform());
    pen->ColorSfx = &engine::GameObject::Create("ColorSfx", &penObject.transform());
    penObject.SetActive(false);
    level->PenController = pen;

    level->characterName = &AddUi<engine::Text>("CharacterName");
    level->selectedCharacterImg = &AddUi<engine::Image>("CharacterImage");
    levelLabel = &AddUi<engine::Text>("LevelLabel");
    levelLabel->gameObject().AddComponent<LevelNumber>().levelText = levelLabel;
    level->muralBtn = &engine::GameObject::Create("MuralBtn").AddComponent<engine::RectTransform>();
    level->penBtn = &engine::GameObject::Create("PenBtn").AddComponent<engine::RectTransform>();

    // The pen progress panel.
    auto& panel = engine::GameObject::Create("PenProgressPanel");
    progress = &panel.AddComponent<PenProgressManager>();
    progress->penObj = &AddUi<engine::Image>("Pen", &panel.transform());
    progress->penObj->fillAmount = 0.0f;
    progress->penMaskObj = &AddUi<engine::Image>("PenMask", &panel.transform());
    progress->progressText = &AddUi<engine::Text>("Percent", &panel.transform());
    progress->slider = &engine::GameObject::Create("Slider", &panel.transform()).AddComponent<engine::Slider>();
    for (int i = 0; i < penListLength; ++i)
      progress->pens.push_back({engine::Sprite::Make("pen" + std::to_string(i + 1), {8, 8}), i + 1,
                                engine::Sprite::Make("mask" + std::to_string(i + 1), {8, 8})});
    claimBtn = &engine::GameObject::Create("Claim", &panel.transform());
    claimBtn->SetActive(false);
    nextBtn = &engine::GameObject::Create("Next", &panel.transform());
    panel.SetActive(false);
    level->penProgressPanel = &panel;
    level->penProgressManager = progress;
    level->claimBtnFromPenProgPanel = claimBtn;
    level->nextBtnFromPenProgPanel = nextBtn;

    // The rating panel.
    auto& rating = engine::GameObject::Create("RateUs");
    rateUs = &rating.AddComponent<RateUs>();
    rateUs->offStar = engine::Sprite::Make("star_off", {8, 8});
    rateUs->onStar = engine::Sprite::Make("star_on", {8, 8});
    for (int i = 0; i < 5; ++i)
      rateUs->stars.emplace_back(&AddUi<engine::Image>("Star" + std::to_string(i), &rating.transform()));
    rating.SetActive(false);
    level->rateUsPanel = &rating;
  }

  // Loads (or reloads) the gameplay scene and runs the level manager's start. The hub silences
  // game diagnostics on its first frame; the tests read them, so they are switched back on.
  void StartLevel() {
    engine::SceneManager::LoadScene("Gameplay");
    Frames(1);
    engine::Log::SetEnabled(true);
    Frames(2);
  }

  // Runs a level step through the loading cover until the reloaded scene has started its level.
  void RunThroughReload() {
    const int before = builds;
    ASSERT_TRUE(E().RunUntil([&] { return builds > before; }, 3.0f)) << "the scene was not reloaded";
    Frames(3);
    engine::Log::SetEnabled(true);
  }

  // What the simulated networks were asked to show: full-screen shows of a kind, or the banners
  // on screen.
  int RequestCount(const std::string& kind) const {
    if (kind == "banner") return sdk::AdScreen::Visible("admob", "banner") + sdk::AdScreen::Visible("max", "banner");
    return ads_test::Shows(kind);
  }
  // The placement of the latest interstitial or rewarded request.
  static std::string LastPlacement() { return AnalyticsManager::PlacementName.value_or("none"); }

  static int GetInt(std::string_view key, int def = 0) { return prefs::PlayerPrefs::GetInt(key, def); }
  static float GetFloat(std::string_view key) { return prefs::PlayerPrefs::GetFloat(key, 0.0f); }
  static void SetInt(std::string_view key, int v) { prefs::PlayerPrefs::SetInt(key, v); }
  static void SetFloat(std::string_view key, float v) { prefs::PlayerPrefs::SetFloat(key, v); }

  int builds = 0;  // gameplay scene builds so far
  ServiceManager* hub = nullptr;
  SoundManager* sound = nullptr;
  AdsManager* ads = nullptr;
  LevelManager* level = nullptr;
  PenControl* pen = nullptr;
  spline::SplineFollower* follower = nullptr;
  engine::Text* levelLabel = nullptr;
  PenProgressManager* progress = nullptr;
  engine::GameObject* claimBtn = nullptr;
  engine::GameObject* nextBtn = nullptr;
  RateUs* rateUs = nullptr;
};

}  // namespace levels_test
