// A scripted level at the high device tier (1024² textures, a ring of 100 points, a bloom of
// 1 s): the CPU time of each frame without drawing, as median and 99th percentile; and the paint
// memory of a character with 50 regions painted one after another.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "android/Android.h"
#include "app/AutoplayBot.h"
#include "assets/AssetLoader.h"
#include "core/CalculatorHit.h"
#include "core/ServiceManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderers.h"
#include "engine/SceneManager.h"
#include "paint/PaintableMesh.h"
#include "paint/SphereBrush.h"
#include "prefs/PlayerPrefs.h"
#include "prefs/PreferenceStore.h"
#include "state/Constants.h"
#include "runtime/PlatformServices.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DemoContent.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/ServiceHub.h"
#include "tween/TweenEngine.h"

namespace {

android::DeviceProfile Flagship() {
  android::DeviceProfile p;
  p.name = "flagship";
  p.isAndroid = true;
  p.hardware = "qcom";
  p.boardPlatform = "kona";
  p.memoryMB = 16384;
  p.clockMHz = 3200;
  p.cores = 10;
  return p;
}

void BM_LevelFrameTime(benchmark::State& state) {
  std::vector<double> frameMs;
  for (auto _ : state) {
    engine::Log::SetConsole(nullptr);
    auto store = prefs::PreferenceStore::InMemory();
    prefs::PlayerPrefs::Bind(store.get());
    Constants::Reload();
    const auto profile = Flagship();
    android::Android::UseProfile(profile);
    {
      engine::Engine e;
      runtime::ConnectPlatformServices(e);
      e.app().platform = engine::RuntimePlatform::Android;
      engine::SystemInfo::Set(profile.memoryMB, profile.clockMHz, profile.cores);
      assets::AssetLoader::ClearInMemory();
      scenes::InstallCharacterTemplates();
      scenes::Config().catalogue = scenes::RegisterDemoCatalogue();
      e.RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
      scenes::BuildServiceHub();
      engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
      AutoplayBot bot(e);
      const float step = 1.0f / 120.0f;
      for (int i = 0; i < 120 * 400 && bot.levelsCompleted() == 0; ++i) {
        bot.BeforeFrame();
        const auto t0 = std::chrono::steady_clock::now();
        e.Tick(step);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      }
      if (bot.levelsCompleted() == 0) state.SkipWithError("the level did not complete");
      tween::TweenEngine::Main().KillAll();
    }
    prefs::PlayerPrefs::Bind(nullptr);
  }
  std::sort(frameMs.begin(), frameMs.end());
  if (!frameMs.empty()) {
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    state.counters["max_ms"] = frameMs.back();
  }
}
BENCHMARK(BM_LevelFrameTime)->Iterations(1)->Unit(benchmark::kMillisecond);

// 50 regions painted one after another, each filled when done (as the game does at completion):
// the number of paint textures alive at once never exceeds one.
void BM_PaintMemoryFiftyRegions(benchmark::State& state) {
  int maxLive = 0;
  for (auto _ : state) {
    engine::Engine e;
    std::vector<paint::PaintableMesh*> regions;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {{-0.2f, -0.2f, 0.0f}, {0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 0.0f}, {-0.2f, 0.2f, 0.0f}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 50; ++i) {
      auto& go = engine::GameObject::Create("Region");
      go.transform().SetPosition({static_cast<float>(i % 10) * 0.5f, static_cast<float>(i / 10) * 0.5f, 0.0f});
      go.AddComponent<engine::MeshRenderer>().mesh = mesh;
      auto& p = go.AddComponent<paint::PaintableMesh>();
      p.textureWidth = p.textureHeight = 512;
      regions.push_back(&p);
    }
    auto& brush = engine::GameObject::Create("Brush").AddComponent<paint::SphereBrush>();
    brush.radius = 0.1f;
    brush.color = {1, 0, 0, 1};
    for (auto* r : regions) {
      for (int k = 0; k < 20; ++k)
        brush.Stamp(*r, r->transform().position() + engine::Vector3{-0.15f + 0.015f * static_cast<float>(k), 0.0f, 0.0f});
      int live = 0;
      for (auto* other : regions) live += other->HasTexture() ? 1 : 0;
      maxLive = std::max(maxLive, live);
      r->Fill(brush.color);
    }
  }
  state.counters["max_live_textures"] = maxLive;
}
BENCHMARK(BM_PaintMemoryFiftyRegions)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
