// tracepaint: the game's program. Until the desktop window arrives it runs headless: it starts
// the service hub and the gameplay scene on the chosen device, plays a short scripted session
// with the pen (press, hold, release, swipe, a loading fade around a scene reload) and prints
// what happened, one line per step.

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "android/Android.h"
#include "android/ProfileCatalog.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "core/SwipePad.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "prefs/DataDirectory.h"
#include "prefs/PlayerPrefs.h"
#include "prefs/PreferenceStore.h"
#include "progression/Constants.h"
#include "progression/LevelManager.h"
#include "runtime/PlatformServices.h"
#include "scenes/GameplayScene.h"
#include "scenes/ServiceHub.h"

namespace {

struct Options {
  std::string dataDir;
  std::string device = "host";
  unsigned seed = 1;
  float fixedStep = 1.0f / 120.0f;
  bool reset = false;
};

void Say(const std::string& line) { std::printf("%s\n", line.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  CLI::App cli{"Trace & Paint"};
  cli.add_option("--data-dir", opt.dataDir, "Where the player's progress is kept (default: $TRACEPAINT_DATA_DIR or the user's data home)");
  cli.add_option("--device", opt.device, "Device profile to run as")->check(CLI::IsMember(android::ProfileNames()));
  cli.add_option("--seed", opt.seed, "Seed of the shared random generator");
  cli.add_option("--fixed-step", opt.fixedStep, "Seconds per frame of the headless run")->check(CLI::Range(0.001f, 0.1f));
  cli.add_flag("--reset", opt.reset, "Start from a fresh store");
  CLI11_PARSE(cli, argc, argv);

  const std::filesystem::path dataDir = opt.dataDir.empty() ? prefs::DefaultDataDirectory() : std::filesystem::path(opt.dataDir);
  auto store = prefs::PreferenceStore::Open(dataDir, [](const std::string& e) { std::fprintf(stderr, "tracepaint: %s\n", e.c_str()); });
  if (opt.reset) {
    store->DeleteAll();
    store->Save();
  }
  prefs::PlayerPrefs::Bind(store.get());
  Constants::Reload();

  const android::DeviceProfile profile = android::RequireProfile(opt.device);
  android::Android::UseProfile(profile);
  engine::Random::InitState(opt.seed);

  engine::Engine e;
  runtime::ConnectPlatformServices(e);
  e.app().platform = profile.isAndroid ? engine::RuntimePlatform::Android : engine::RuntimePlatform::LinuxPlayer;
  e.app().dataPath = dataDir.string();
  engine::SystemInfo::Set(profile.memoryMB, profile.clockMHz, profile.cores);
  e.RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);

  Say(fmt::format("Trace & Paint {} on device '{}' ({} MB, {} MHz, {} cores); progress in {}", e.app().version,
                  profile.name, profile.memoryMB, profile.clockMHz, profile.cores, dataDir.string()));
  scenes::BuildServiceHub();
  engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
  const float step = opt.fixedStep;
  e.RunFrames(2, step);
  ServiceManager& hub = *ServiceManager::instance;
  Say(fmt::format("hub ready: processor {}, music {}, effects {}, haptics {}", ToString(hub.GetProcessorType()),
                  Constants::MusicState() ? "on" : "off", Constants::SfxState() ? "on" : "off",
                  Constants::HapticState() ? "on" : "off"));

  PenControl& pen = *hub.levelManager->PenController;
  PenAnimation& motion = *pen.Animations;
  const engine::Vector2 centre{static_cast<float>(e.screenWidth) * 0.5f, static_cast<float>(e.screenHeight) * 0.5f};
  e.input().PointerDown(0, centre);
  e.RunSeconds(0.5f, step);
  Say(fmt::format("finger down 0.5 s: pen lowered = {}", motion.CanPaint() ? "yes" : "no"));
  for (int i = 1; i <= 30; ++i) {
    e.input().PointerMove(0, {centre.x + static_cast<float>(i) * 6.0f, centre.y});
    e.RunFrames(1, step);
  }
  Say(fmt::format("swiped right: smoothed drag ({:.3f}, {:.3f}) world units per frame", SwipePad::Output.x,
                  SwipePad::Output.y));
  e.input().PointerUp(0);
  e.RunSeconds(1.2f, step);
  Say(fmt::format("finger up 1.2 s: pen lowered = {}, tilt {:.1f} degrees", motion.CanPaint() ? "yes" : "no",
                  motion.RotationPivot->localEulerAngles().z));

  motion.RevealPen(false);
  e.RunSeconds(1.0f, step);
  Say(fmt::format("pen hidden at x = {:.2f}; motion paused = {}", motion.Translation->localPosition().x,
                  motion.pauseUpdate ? "yes" : "no"));

  bool reloaded = false;
  hub.StartLoading(nullptr, [&] {
    engine::SceneManager::LoadScene(scenes::kGameplaySceneName);
    reloaded = true;
  });
  e.RunSeconds(1.5f, step);
  Say(fmt::format("scene reloaded behind the loading cover: {}; hub kept: {}", reloaded ? "yes" : "no",
                  ServiceManager::instance ? "yes" : "no"));

  const int launches = prefs::PlayerPrefs::GetInt("HeadlessRuns", 0) + 1;
  prefs::PlayerPrefs::SetInt("HeadlessRuns", launches);
  e.RunFrames(1, step);  // the frame's end commits the store
  Say(fmt::format("{} frames, {:.2f} simulated seconds; headless runs stored so far: {}", e.clock().frameCount,
                  e.clock().time, launches));
  return 0;
}
