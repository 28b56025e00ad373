// The game at the high device tier (1024² textures, a long ring, a bloom of 1 s): the CPU time of
// each frame without drawing, as median, 99th percentile and worst, for a level, the whole
// catalogue and the murals; the paint memory of 50 regions painted one after another; and what
// recording a time-lapse costs the frame, the way the window records it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "android/Android.h"
#include "app/AutoplayBot.h"
#include "app/Keepsakes.h"
#include "app/TimelapseGif.h"
#include "assets/AssetLoader.h"
#include "core/CalculatorHit.h"
#include "core/Character.h"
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
#include "progression/LevelManager.h"
#include "runtime/PlatformServices.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DemoContent.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/MuralGalleryTemplate.h"
#include "scenes/MuralScene.h"
#include "scenes/ServiceHub.h"
#include "scenes/ShippedContent.h"
#include "spline/SplineComputer.h"
#include "spline/SplineFollower.h"
#include "spline/SplineMesh.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"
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

// The built-in high-tier profile the program's --device kona plays (Snapdragon 865).
android::DeviceProfile Kona() {
  android::DeviceProfile p = Flagship();
  p.name = "kona";
  p.memoryMB = 8192;
  p.clockMHz = 2840;
  p.cores = 8;
  return p;
}

// CPU time of this thread: a frame's cost without the time other processes on a busy host take
// the core away.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void Report(benchmark::State& state, std::vector<double> frameMs) {
  std::sort(frameMs.begin(), frameMs.end());
  if (frameMs.empty()) return;
  state.counters["frames"] = static_cast<double>(frameMs.size());
  state.counters["median_ms"] = frameMs[frameMs.size() / 2];
  state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
  state.counters["max_ms"] = frameMs.back();
  double total = 0.0;
  for (double ms : frameMs) total += ms;
  state.counters["mean_ms"] = total / static_cast<double>(frameMs.size());
  state.counters["x_real_time"] = (static_cast<double>(frameMs.size()) / 120.0) / (total / 1000.0);
}

// The game as the headless program plays it: the shipped content, the bot on the input layer,
// a fixed step of 1/120 s; the CPU time of each engine frame, without drawing. Plays `levels`
// levels and then, when asked, every mural of the gallery.
struct Game {
  engine::Engine e;
  std::unique_ptr<prefs::PreferenceStore> store;
  std::unique_ptr<AutoplayBot> bot;
  static constexpr float kStep = 1.0f / 120.0f;

  explicit Game(const android::DeviceProfile& profile) {
    engine::Log::SetConsole(nullptr);
    store = prefs::PreferenceStore::InMemory();
    prefs::PlayerPrefs::Bind(store.get());
    Constants::Reload();
    android::Android::UseProfile(profile);
    runtime::ConnectPlatformServices(e);
    e.app().platform = engine::RuntimePlatform::Android;
    engine::SystemInfo::Set(profile.memoryMB, profile.clockMHz, profile.cores);
    assets::AssetLoader::ClearInMemory();
    scenes::InstallCharacterTemplates();
    if (!scenes::LoadShippedContent(TP_BUILD_CONTENT_DIR, scenes::Config(), nullptr))
      scenes::UseDemoContent(scenes::Config());
    scenes::RegisterMuralGalleryTemplate();
    e.RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
    e.RegisterScene(kMuralSceneName, scenes::BuildMuralScene);
    scenes::BuildServiceHub();
    engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
    bot = std::make_unique<AutoplayBot>(e);
  }
  ~Game() {
    tween::TweenEngine::Main().KillAll();
    bot.reset();
    prefs::PlayerPrefs::Bind(nullptr);
  }
  // Frames until `done`, each timed into `frameMs`; false after `maxSeconds` of game time.
  bool Play(const std::function<bool()>& done, float maxSeconds, std::vector<double>* frameMs) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kStep); ++i) {
      if (done()) return true;
      bot->BeforeFrame();
      const double t0 = ThreadCpuMs();
      e.Tick(kStep);
      if (frameMs) frameMs->push_back(ThreadCpuMs() - t0);
    }
    return done();
  }
};

void PlayLevels(benchmark::State& state, const android::DeviceProfile& profile, int levels) {
  std::vector<double> frameMs;
  for (auto _ : state) {
    Game g(profile);
    for (int n = 0; n < levels; ++n)
      if (!g.Play([&] { return g.bot->levelsCompleted() > n; }, 600.0f, &frameMs))
        state.SkipWithError("a level did not complete");
  }
  Report(state, std::move(frameMs));
}

// The first level on the benchmark's own flagship and on the built-in kona profile.
void BM_LevelFrameTime(benchmark::State& state) { PlayLevels(state, Flagship(), 1); }
BENCHMARK(BM_LevelFrameTime)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_LevelFrameTimeKona(benchmark::State& state) { PlayLevels(state, Kona(), 1); }
BENCHMARK(BM_LevelFrameTimeKona)->Iterations(1)->Unit(benchmark::kMillisecond);
// Every character of the catalogue, on kona.
void BM_CatalogueFrameTimeKona(benchmark::State& state) {
  PlayLevels(state, Kona(),
             static_cast<int>(scenes::Config().catalogue.empty() ? 12 : scenes::Config().catalogue.size()));
}
BENCHMARK(BM_CatalogueFrameTimeKona)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every mural of the gallery on kona (also the one a rewarded video opens), after the first level
// (which the gallery is reached from).
void BM_MuralFrameTimeKona(benchmark::State& state) {
  std::vector<double> frameMs;
  for (auto _ : state) {
    Game g(Kona());
    if (!g.Play([&] { return g.bot->levelsCompleted() > 0; }, 600.0f, nullptr))
      state.SkipWithError("the level did not complete");
    for (const scenes::MuralEntry& m : scenes::Config().murals) {
      g.Play([&] { return g.bot->phase() == AutoplayBot::Phase::Tracing; }, 60.0f, nullptr);
      // Opened as reaching its level, or its rewarded video, would: the frames measured are the
      // painting's, and no ad network plays here.
      prefs::PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::MuralIndex_Status, m.number), 1);
      g.bot->RequestMural(m.number);
      const int target = g.bot->muralsCompleted() + 1;
      if (!g.Play([&] { return g.bot->muralsCompleted() >= target; }, 1200.0f, &frameMs))
        state.SkipWithError("a mural did not complete");
    }
  }
  Report(state, std::move(frameMs));
}
BENCHMARK(BM_MuralFrameTimeKona)->Iterations(1)->Unit(benchmark::kMillisecond);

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
        brush.Stamp(*r,
                    r->transform().position() + engine::Vector3{-0.15f + 0.015f * static_cast<float>(k), 0.0f, 0.0f});
      int live = 0;
      for (auto* other : regions) live += other->HasTexture() ? 1 : 0;
      maxLive = std::max(maxLive, live);
      r->Fill(brush.color);
    }
  }
  state.counters["max_live_textures"] = maxLive;
}
BENCHMARK(BM_PaintMemoryFiftyRegions)->Iterations(1)->Unit(benchmark::kMillisecond);

// Tracing one outline 16 units long (a wave of 400 control points, as an imported drawing's
// outline holds, under a scaled and moved character root), the way a tracing frame runs: the
// pen's follower moves on at the game's speed, then the stroke's clip end is set to its percent.
// The counters are the mean frame cost (thread CPU time) in each quarter of the outline; a frame
// should cost the same however much of the stroke is already drawn.
void BM_TracingByQuarter(benchmark::State& state) {
  engine::Log::SetConsole(nullptr);
  double quarterUs[4] = {0, 0, 0, 0};
  int quarterFrames[4] = {0, 0, 0, 0};
  for (auto _ : state) {
    engine::Engine e;
    engine::GameObject& root = engine::GameObject::Create("Character");
    root.transform().SetLocalPosition({0.2f, -0.5f, 0.0f});
    root.transform().SetLocalScale({0.9f, 0.9f, 1.0f});
    engine::GameObject& outline = engine::GameObject::Create("Outline", &root.transform());
    auto& computer = outline.AddComponent<spline::SplineComputer>();
    std::vector<engine::Vector3> points;
    constexpr int kPoints = 400;
    for (int i = 0; i < kPoints; ++i) {
      const float t = static_cast<float>(i) / (kPoints - 1);
      points.push_back({-1.6f + 3.2f * t, 1.8f * std::sin(t * 14.0f), 0.0f});
    }
    computer.SetPoints(points);
    // Rescaled to 16 units of arc length.
    const auto k = static_cast<float>(16.0 / computer.CalculateLength());
    for (auto& p : points) p = p * k;
    computer.SetPoints(points);
    auto& stroke = outline.AddComponent<spline::SplineMesh>();
    stroke.spline = &computer;
    stroke.size = 0.06f;
    stroke.SetClipRange(0.0, 0.0);
    engine::GameObject& pen = engine::GameObject::Create("Pen");
    auto& follower = pen.AddComponent<spline::SplineFollower>();
    follower.followSpeed = 2.2f;
    follower.spline = &computer;
    follower.SetPercent(0.0);
    while (follower.GetPercent() < 1.0) {
      const double at = follower.GetPercent();
      const double t0 = ThreadCpuMs();
      e.Tick(Game::kStep);
      stroke.SetClipRange(0.0, follower.GetPercent());
      const double us = (ThreadCpuMs() - t0) * 1e3;
      const int q = std::min(3, static_cast<int>(at * 4.0));
      quarterUs[q] += us;
      ++quarterFrames[q];
    }
    benchmark::DoNotOptimize(stroke.mesh()->vertices.size());
  }
  double mean[4];
  for (int q = 0; q < 4; ++q) mean[q] = quarterFrames[q] ? quarterUs[q] / quarterFrames[q] : 0.0;
  state.counters["q1_us"] = mean[0];
  state.counters["q2_us"] = mean[1];
  state.counters["q3_us"] = mean[2];
  state.counters["q4_us"] = mean[3];
  state.counters["q4_per_q1"] = mean[0] > 0.0 ? mean[3] / mean[0] : 0.0;
}
BENCHMARK(BM_TracingByQuarter)->Iterations(20)->Unit(benchmark::kMillisecond);

// What the window's time-lapse costs each frame of the first level (thread CPU time of the
// keeper's step after the engine's frame, a frame in twelve kept, as the window keeps them):
// arg 0 records the picture's states (what the game does), arg 1 draws and quantises a 512 px
// picture for each kept frame instead (what it did). `save_ms` is the time the GIF then takes to
// draw, quantise and encode before the call returns (arg 0 only; arg 1 had already paid it);
// `press_ms` what the window's press costs the main thread now (wall time), and `worker_ms` how
// long the worker then takes to write it.
void BM_TimelapseRecordingFrame(benchmark::State& state) {
  const bool drawEachFrame = state.range(0) == 1;
  std::vector<double> stepMs;
  double saveMs = 0.0, keptBytes = 0.0, pressMs = 0.0, workerMs = 0.0;
  for (auto _ : state) {
    Game g(Flagship());
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "tp-bench-timelapse";
    std::filesystem::create_directories(out);
    keepsakes::KeepsakeSettings k;
    k.artDirs = {TP_ART_DIR, TP_BUILD_CONTENT_DIR};
    k.picturesFolder = k.timelapseFolder = out;
    k.recordTimelapse = !drawEachFrame;
    k.timelapseFirstStride = 12;
    keepsakes::Keepsakes keeper(k);
    std::uint64_t frame = 0;
    for (int i = 0; i < static_cast<int>(600.0f / Game::kStep) && g.bot->levelsCompleted() == 0; ++i) {
      g.bot->BeforeFrame();
      g.e.Tick(Game::kStep);
      const double t0 = ThreadCpuMs();
      keeper.AfterFrame();
      if (drawEachFrame && frame++ % 12 == 0) {
        keepsakes::IndexedFrame indexed;
        if (const auto image = keeper.RenderNow(0.0f, nullptr)) keepsakes::Quantise(*image, indexed);
        benchmark::DoNotOptimize(indexed.colours);
      }
      stepMs.push_back(ThreadCpuMs() - t0);
    }
    if (g.bot->levelsCompleted() == 0) state.SkipWithError("the level did not complete");
    keptBytes = static_cast<double>(keeper.history().bytes());
    if (!drawEachFrame) {
      const double t0 = ThreadCpuMs();
      std::string error;
      const auto gif = keeper.SaveTimelapse(&error);
      saveMs = ThreadCpuMs() - t0;
      if (!gif) state.SkipWithError(error.c_str());
      // The window's press: the copy taken on the main thread, then the worker's whole save.
      const auto pressed = std::chrono::steady_clock::now();
      if (!keeper.StartTimelapse(&error)) state.SkipWithError(error.c_str());
      const auto started = std::chrono::steady_clock::now();
      std::optional<keepsakes::TimelapseSaved> saved;
      while (!(saved = keeper.TakeTimelapseSaved()) &&
             std::chrono::steady_clock::now() - started < std::chrono::minutes(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const auto done = std::chrono::steady_clock::now();
      if (!saved || !saved->path) state.SkipWithError("the worker did not save the time-lapse");
      pressMs = std::chrono::duration<double, std::milli>(started - pressed).count();
      workerMs = std::chrono::duration<double, std::milli>(done - started).count();
    }
    std::filesystem::remove_all(out);
  }
  Report(state, stepMs);
  state.counters["save_ms"] = saveMs;
  state.counters["press_ms"] = pressMs;
  state.counters["worker_ms"] = workerMs;
  state.counters["kept_MB"] = keptBytes / (1024.0 * 1024.0);
}
BENCHMARK(BM_TimelapseRecordingFrame)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
