// tracepaint: the game's program. Until the desktop window arrives it runs headless under its
// autoplay bot: it starts the service hub and the gameplay scene on the chosen device, plays the
// requested number of levels through the input layer, and prints one JSON line per level and a
// summary line. It exits non-zero when a level does not complete.

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "analytics/Analytics.h"
#include "android/Android.h"
#include "android/ProfileCatalog.h"
#include "app/AutoplayBot.h"
#include "core/Character.h"
#include "core/PenAnimation.h"
#include "core/PenControl.h"
#include "core/DrawOutline.h"
#include "core/PaintColors.h"
#include "core/ServiceManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "prefs/DataDirectory.h"
#include "prefs/PlayerPrefs.h"
#include "prefs/PreferenceStore.h"
#include "progression/Constants.h"
#include "progression/LevelManager.h"
#include "progression/PrefKeys.h"
#include "runtime/PlatformServices.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/DemoContent.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/ServiceHub.h"

namespace {

struct Options {
  std::string dataDir;
  std::string device = "host";
  unsigned seed = 1;
  float fixedStep = 1.0f / 120.0f;
  int levels = 1;
  bool reset = false;
  bool headless = true;
  bool autoplay = true;
  bool trace = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  CLI::App cli{"Trace & Paint"};
  cli.add_flag("--headless,!--window", opt.headless, "Run without a window (the only mode until the desktop backend)");
  cli.add_flag("--autoplay", opt.autoplay, "Let the autoplay bot play");
  cli.add_option("--levels", opt.levels, "Levels to play")->check(CLI::Range(1, 1000));
  cli.add_option("--data-dir", opt.dataDir, "Where the player's progress is kept (default: $TRACEPAINT_DATA_DIR or the user's data home)");
  cli.add_option("--device", opt.device, "Device profile to run as")->check(CLI::IsMember(android::ProfileNames()));
  cli.add_option("--seed", opt.seed, "Seed of the shared random generator");
  cli.add_option("--fixed-step", opt.fixedStep, "Seconds per frame of the headless run")->check(CLI::Range(0.001f, 0.1f));
  cli.add_flag("--reset", opt.reset, "Start from a fresh store");
  cli.add_flag("--trace", opt.trace, "Print the bot's phases and milestones to stderr");
  CLI11_PARSE(cli, argc, argv);

  const std::filesystem::path dataDir = opt.dataDir.empty() ? prefs::DefaultDataDirectory() : std::filesystem::path(opt.dataDir);
  auto store = prefs::PreferenceStore::Open(dataDir, [](const std::string& e) { std::fprintf(stderr, "tracepaint: %s\n", e.c_str()); });
  if (opt.reset) {
    store->DeleteAll();
    store->Save();
  }
  prefs::PlayerPrefs::Bind(store.get());
  Constants::Reload();
  Analytics::SetOutputDirectory(dataDir.string());

  const android::DeviceProfile profile = android::RequireProfile(opt.device);
  android::Android::UseProfile(profile);
  engine::Random::InitState(opt.seed);

  engine::Engine e;
  runtime::ConnectPlatformServices(e);
  e.app().platform = profile.isAndroid ? engine::RuntimePlatform::Android : engine::RuntimePlatform::LinuxPlayer;
  e.app().dataPath = dataDir.string();
  engine::SystemInfo::Set(profile.memoryMB, profile.clockMHz, profile.cores);
  scenes::InstallCharacterTemplates();
  scenes::Config().catalogue = scenes::RegisterDemoCatalogue();
  e.RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);

  std::fprintf(stderr, "Trace & Paint %s on device '%s'; progress in %s\n", e.app().version.c_str(), profile.name.c_str(),
               dataDir.string().c_str());
  scenes::BuildServiceHub();
  engine::SceneManager::LoadScene(scenes::kGameplaySceneName);

  AutoplayBot bot(e);
  std::string lastPhase;
  if (opt.trace) {
    bot.onMilestone = [&](const std::string& what) {
      std::fprintf(stderr, "[%.2f s] %s done\n", e.clock().time, what.c_str());
    };
  }
  auto botFrame = [&] {
    bot.BeforeFrame();
    if (opt.trace && e.clock().frameCount % 600 == 0 && ServiceManager::instance && ServiceManager::instance->levelManager &&
        ServiceManager::instance->levelManager->currentCharacter) {
      auto& ch = *ServiceManager::instance->levelManager->currentCharacter;
      if (DrawOutline* o = ch.outlines.Get())
        std::fprintf(stderr, "[%.2f s]   outline %d of %zu, percent %.3f, reached %d, tweening %d, pen down %d\n", e.clock().time,
                     o->index, o->Outlines.size(), o->OutlineFollower ? o->OutlineFollower->GetPercent() : -1.0,
                     o->hasReached ? 1 : 0, o->IsPenTweening() ? 1 : 0,
                     ServiceManager::instance->levelManager->PenController->Animations->CanPaint() ? 1 : 0);
    }
    if (opt.trace && lastPhase != bot.PhaseName()) {
      lastPhase = bot.PhaseName();
      std::fprintf(stderr, "[%.2f s] %s\n", e.clock().time, lastPhase.c_str());
    }
  };
  const float step = opt.fixedStep;
  const float levelLimit = 600.0f;  // simulated seconds a level may take before it counts as stuck
  int completed = 0;
  const auto wallStart = std::chrono::steady_clock::now();
  for (int n = 0; n < opt.levels; ++n) {
    const int levelNumber = prefs::PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, PrefKeys::SET_LEVEL_NUM_Default);
    const int characterId = prefs::PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, PrefKeys::CHARACTER_ID_Default);
    const std::uint64_t frame0 = e.clock().frameCount;
    const double t0 = e.clock().time;
    const auto w0 = std::chrono::steady_clock::now();
    const int target = bot.levelsCompleted() + 1;
    // A level ends when its completion screen shows and the next level's character is loaded.
    bool ok = e.RunUntil(
        [&] {
          botFrame();
          return bot.levelsCompleted() >= target;
        },
        levelLimit, step);
    std::string characterName = "?";
    int outlines = 0, regions = 0;
    if (ServiceManager::instance && ServiceManager::instance->levelManager) {
      LevelManager& lm = *ServiceManager::instance->levelManager;
      if (characterId >= 0 && characterId < static_cast<int>(lm.characterPath.size()))
        characterName = lm.characterPath[static_cast<std::size_t>(characterId)].name.value_or("?");
      if (lm.currentCharacter) {
        auto& ch = *lm.currentCharacter;
        outlines = ch.outlines ? static_cast<int>(ch.outlines->Outlines.size()) : 0;
        regions = ch.paintAreas ? static_cast<int>(ch.paintAreas->PaintAreas.size()) : 0;
      }
    }
    // Go on through the screens until the next level has started.
    if (ok)
      ok = e.RunUntil(
          [&] {
            botFrame();
            return prefs::PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, 1) != levelNumber && bot.phase() == AutoplayBot::Phase::Tracing;
          },
          60.0f, step);
    const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - w0).count();
    nlohmann::ordered_json line{{"level", levelNumber},      {"character", characterName},
                                {"outlines", outlines},      {"regions", regions},
                                {"frames", e.clock().frameCount - frame0},
                                {"seconds", std::round((e.clock().time - t0) * 100.0) / 100.0},
                                {"wall_ms", wallMs},         {"completed", ok}};
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
    if (!ok) break;
    ++completed;
  }
  const auto totalMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart).count();
  nlohmann::ordered_json summary{{"summary", true}, {"levels", opt.levels}, {"completed", completed},
                                 {"frames", e.clock().frameCount}, {"wall_ms", totalMs}};
  std::printf("%s\n", summary.dump().c_str());
  return completed == opt.levels ? 0 : 1;
}
