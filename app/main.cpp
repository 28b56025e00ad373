// tracepaint: the game's program. With a display it opens the game's window and a person plays
// with the mouse; headless (no display, or --headless) it runs under its autoplay bot, plays the
// requested levels (and murals) through the input layer, prints one JSON line per level and a
// summary, and writes screenshots at each outline and region completion and at the completion
// screen. A level that does not complete within its limit is marked and skipped; the run then
// goes on and exits non-zero at the end.

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "android/Android.h"
#include "android/ProfileCatalog.h"
#include "app/AutoplayBot.h"
#include "core/Character.h"
#include "core/DrawOutline.h"
#include "core/PaintColors.h"
#include "core/PenControl.h"
#include "core/ServiceManager.h"
#include "core/UIManager.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "desktop/DesktopBackend.h"
#include "desktop/FramePacer.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "monetization/AdConstants.h"
#include "net/CurlWebClient.h"
#include "prefs/DataDirectory.h"
#include "prefs/PlayerPrefs.h"
#include "prefs/PreferenceStore.h"
#include "state/Constants.h"
#include "progression/LevelManager.h"
#include "progression/PenCollection.h"
#include "state/PrefKeys.h"
#include "runtime/PlatformServices.h"
#include "sdk/InstallationId.h"
#include "sdk/RemoteConfigClient.h"
#include "sdk/sim/SimAnalyticsServices.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/GameConfig.h"
#include "scenes/GameplayScene.h"
#include "scenes/IntroScene.h"
#include "scenes/MuralGalleryTemplate.h"
#include "scenes/MuralScene.h"
#include "scenes/ServiceHub.h"
#include "scenes/ShippedContent.h"
#include "services/Behaviour.h"
#include "services/ServiceHost.h"
#include "startup/GameSettings.h"

#ifndef TP_BUILD_CONTENT_DIR
#define TP_BUILD_CONTENT_DIR ""
#endif
#ifndef TP_BUILD_ART_DIR
#define TP_BUILD_ART_DIR ""
#endif
#ifndef TP_BUILD_SOUND_DIR
#define TP_BUILD_SOUND_DIR ""
#endif

namespace {

struct Options {
  std::string dataDir;
  std::string device = "host";
  std::string contentDir = TP_BUILD_CONTENT_DIR;
  std::string artDir = TP_BUILD_ART_DIR;
  std::string soundDir = TP_BUILD_SOUND_DIR;
  std::string settings;
  std::string screenshots;
  std::string report;
  std::string network = "lan";
  std::string serviceBehaviour;
  std::string remoteConfig;
  unsigned seed = 1;
  float fixedStep = 1.0f / 120.0f;
  float exitAfter = 0.0f;
  float levelLimit = 600.0f;  // simulated seconds a level may take before it counts as stuck
  int levels = 1;
  int frames = 0;
  bool reset = false;
  bool headless = false;
  bool window = false;
  bool autoplay = false;
  bool autoplayColouring = false;
  bool murals = false;
  bool trace = false;
  // The connectivity watch in the window: "auto" probes the check address once and watches only
  // when it answers, "on" always watches, "off" never does.
  std::string networkCheck = "auto";
};

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// What the player has done in the current level, for --report.
nlohmann::ordered_json LevelReport() {
  nlohmann::ordered_json r{{"level", prefs::PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, 1)}, {"outlinesTraced", 0},
                           {"painting", false}, {"region", -1}};
  ServiceManager* hub = ServiceManager::instance.Get();
  if (!hub || !hub->levelManager || !hub->levelManager->currentCharacter) return r;
  LevelManager& lm = *hub->levelManager;
  Character& ch = *lm.currentCharacter;
  if (ch.outlines) {
    r["outlinesTraced"] = ch.outlines->index;
    r["outlines"] = ch.outlines->Outlines.size();
  }
  // Where the palette's first colour sits (window pixels, origin top-left), while it is open.
  UIManager* ui = hub->uiManager.Get();
  const bool palette = ui && ui->ColorsPallet && ui->ColorsPallet->activeInHierarchy();
  r["palette"] = palette;
  if (palette && !ui->ColorBtns.empty() && ui->ColorBtns.front()) {
    const auto* rt = ui->ColorBtns.front()->gameObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (rt && canvas) {
      const engine::Vector2 p = rt->CanvasRect().center() * canvas->scaleFactor();
      r["paletteButton"] = {std::lround(p.x), std::lround(static_cast<float>(engine::Screen::height()) - p.y)};
    }
  }
  if (ch.paintAreas) {
    r["painting"] = lm.PenController && lm.PenController->CurrentDrawing() == ch.paintAreas.Get();
    r["region"] = ch.paintAreas->index;
  }
  // Which screen is up, the buttons a person can press (window pixels, origin top-left: x, y,
  // width, height) and the pen panel's percentage, so a driving script presses what it sees.
  auto showing = [](const engine::GameObject* go) { return go && go->activeInHierarchy(); };
  std::string screen = engine::SceneManager::GetActiveScene().name() == kMuralSceneName ? "mural" : "play";
  if (ui && showing(ui->CompleteScreen.Get())) screen = "complete";
  if (showing(lm.muralSelectionPanel.Get())) screen = "gallery";
  if (showing(lm.penProgressPanel.Get())) screen = "penprogress";
  if (showing(lm.rateUsPanel.Get())) screen = "rating";
  r["screen"] = screen;
  if (lm.penProgressManager && lm.penProgressManager->progressText)
    r["progressText"] = lm.penProgressManager->progressText->text;
  nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
  const float height = static_cast<float>(engine::Screen::height());
  for (engine::Scene* scene : engine::Engine::Current().loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      std::vector<engine::GameObject*> stack{root};
      while (!stack.empty()) {
        engine::GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeInHierarchy()) continue;
        for (engine::Transform* child : go->transform().children()) stack.push_back(&child->gameObject());
        const auto* button = go->GetComponent<engine::Button>();
        const auto* rt = go->GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
        if (!button || !button->interactable || !canvas || buttons.contains(go->name())) continue;
        const engine::Rect b = rt->CanvasRect();
        const float k = canvas->scaleFactor();
        buttons[go->name()] = {std::lround(b.x * k), std::lround(height - (b.y + b.height) * k), std::lround(b.width * k),
                               std::lround(b.height * k)};
      }
    }
  r["buttons"] = buttons;
  return r;
}

// Moves the stored counters past a level the bot could not finish, as the skip control does, and
// starts the next level.
void SkipStuckLevel(std::size_t catalogueSize) {
  const int n = static_cast<int>(catalogueSize);
  const int level = prefs::PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, PrefKeys::SET_LEVEL_NUM_Default);
  prefs::PlayerPrefs::SetInt(PrefKeys::SET_LEVEL_NUM, level < n ? level + 1 : 1);
  const int character = prefs::PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, PrefKeys::CHARACTER_ID_Default);
  prefs::PlayerPrefs::SetInt(PrefKeys::CHARACTER_ID, character < n - 1 ? character + 1 : 0);
  engine::SceneManager::LoadScene(kGameplaySceneName);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  CLI::App cli{"Trace & Paint"};
  cli.add_flag("--headless", opt.headless, "Run without a window (the default when there is no display)");
  cli.add_flag("--window", opt.window, "Open the game's window (the default when there is a display)");
  cli.add_flag("--autoplay", opt.autoplay, "Let the autoplay bot play (always on when headless)");
  cli.add_option("--levels", opt.levels, "Levels the bot plays (0: the whole catalogue)")->check(CLI::Range(0, 1000));
  cli.add_option("--level-limit", opt.levelLimit, "Simulated seconds a level may take before it is marked stuck and skipped")
      ->check(CLI::Range(0.1f, 3600.0f));
  cli.add_flag("--murals", opt.murals, "After the levels, the bot paints every mural of the gallery");
  cli.add_option("--screenshots", opt.screenshots, "Directory for screenshots (PNG)");
  cli.add_option("--data-dir", opt.dataDir, "Where the player's progress is kept (default: $TRACEPAINT_DATA_DIR or the user's data home)");
  cli.add_option("--device", opt.device, "Device profile to run as")->check(CLI::IsMember(android::ProfileNames()));
  cli.add_option("--seed", opt.seed, "Seed of the shared random generator and of every simulated service");
  cli.add_option("--network", opt.network, "The simulated device's reachability (the window's F9 key cycles it)")
      ->check(CLI::IsMember({"lan", "carrier", "none"}));
  cli.add_option("--service-behaviour", opt.serviceBehaviour,
                 "JSON file of the simulated services' behaviour (default: the settings file's serviceBehaviour)");
  cli.add_option("--fixed-step", opt.fixedStep, "Seconds per frame of the headless run")->check(CLI::Range(0.001f, 0.1f));
  cli.add_flag("--reset", opt.reset, "Start from a fresh store");
  cli.add_option("--content", opt.contentDir, "Imported content directory (default: the build's)");
  cli.add_option("--art", opt.artDir, "Directory of the pictures");
  cli.add_option("--sounds", opt.soundDir, "Directory of the sounds");
  cli.add_option("--settings", opt.settings, "Settings file (default: <data dir>/settings.json)");
  cli.add_option("--frames", opt.frames, "Window: run this many frames and report the drawing time and input delay");
  cli.add_option("--exit-after", opt.exitAfter, "Window: quit after this many seconds");
  cli.add_option("--report", opt.report, "Write what was played to this JSON file on exit");
  cli.add_flag("--autoplay-colouring", opt.autoplayColouring,
               "Window: the bot traces and paints, and leaves the screens between levels to the person");
  cli.add_flag("--trace", opt.trace, "Print the bot's phases and milestones to stderr");
  cli.add_option("--remote-config", opt.remoteConfig,
                 "Where remote configuration comes from: off, file:PATH or an http/https address (default: the settings file's remoteConfig, else off)")
      ->check(CLI::Validator(
          [](std::string& s) {
            std::string why;
            return sdk::IsBackendChoice(s, &why) ? std::string() : why;
          },
          "off|file:PATH|URL"));
  bool watchOn = false, watchOff = false;
  cli.add_flag("--network-check", watchOn, "Window: watch the connectivity even when the first check fails");
  cli.add_flag("--no-network-check", watchOff, "Window: do not watch the connectivity")->excludes("--network-check");
  CLI::Option* contentOption = cli.get_option("--content");
  CLI11_PARSE(cli, argc, argv);
  if (watchOn) opt.networkCheck = "on";
  if (watchOff) opt.networkCheck = "off";
  const bool windowed = opt.window || (!opt.headless && HasDisplay());
  const bool botPlays = !windowed || opt.autoplay || opt.autoplayColouring;
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);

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

  // Settings, content, scenes.
  const std::filesystem::path settingsFile = opt.settings.empty() ? dataDir / "settings.json" : std::filesystem::path(opt.settings);
  const startup::GameSettings settings = startup::LoadGameSettings(
      settingsFile, [](const std::string& err) { std::fprintf(stderr, "tracepaint: %s\n", err.c_str()); });
  // The simulated SDK services: repeatable virtual time for headless runs, real time in the window.
  services::ServiceHostSettings serviceSettings;
  serviceSettings.clock = windowed ? services::ClockMode::FreeRunning : services::ClockMode::Deterministic;
  serviceSettings.seed = opt.seed;
  serviceSettings.logDirectory = dataDir / "services";
  std::string behaviourFile = opt.serviceBehaviour;
  if (behaviourFile.empty() && !settings.serviceBehaviour.empty())
    behaviourFile = (settingsFile.parent_path() / settings.serviceBehaviour).string();
  if (!behaviourFile.empty()) {
    std::string err;
    if (auto doc = services::LoadBehaviourFile(behaviourFile, &err)) serviceSettings.behaviour = *std::move(doc);
    else std::fprintf(stderr, "tracepaint: %s\n", err.c_str());
  }
  services::ServiceHost serviceHost(std::move(serviceSettings));
  serviceHost.Attach(e);
  // The analytics services, simulated on the host: what each receives goes to <data dir>/services.
  sdk::sim::SimAnalyticsServices analyticsServices(serviceHost);
  sdk::sim::SimAnalyticsServices::AttachContinuations(e);
  // Remote configuration: the client fetches from the chosen source off the main thread and is
  // known there by an installation id kept beside the store, so --reset keeps the A/B variant.
  std::string remoteChoice = opt.remoteConfig.empty() ? settings.remoteConfig : opt.remoteConfig;
  if (opt.remoteConfig.empty() && remoteChoice.rfind("file:", 0) == 0 && std::filesystem::path(remoteChoice.substr(5)).is_relative())
    remoteChoice = "file:" + (settingsFile.parent_path() / remoteChoice.substr(5)).string();
  std::string remoteError;
  std::unique_ptr<sdk::RemoteConfigBackend> remoteBackend = sdk::MakeBackend(remoteChoice, &remoteError);
  if (!remoteBackend) {
    std::fprintf(stderr, "tracepaint: remote configuration: %s; it stays off\n", remoteError.c_str());
    remoteBackend = sdk::MakeOffBackend();
  }
  sdk::RemoteConfigClient::Options remoteOptions;
  remoteOptions.installationId = sdk::LoadOrCreateInstallationId(
      dataDir, [](const std::string& err) { std::fprintf(stderr, "tracepaint: %s\n", err.c_str()); });
  remoteOptions.host = &serviceHost;  // a file's latency runs on service time: headless runs repeat
  remoteOptions.record = [&serviceHost](bool isCallback, std::string_view op, const nlohmann::ordered_json& fields) {
    serviceHost.Record("firebase", isCallback ? services::RecordKind::Callback : services::RecordKind::Call, op, fields);
  };
  sdk::RemoteConfigClient remoteConfig(std::move(remoteBackend), std::move(remoteOptions));
  sdk::RemoteConfig::Install(&remoteConfig);
  struct UninstallRemoteConfig {
    ~UninstallRemoteConfig() { sdk::RemoteConfig::Install(nullptr); }
  } uninstallRemoteConfig;
  e.app().internetReachability = *engine::ParseReachability(opt.network);

  scenes::GameConfig& config = scenes::Config();
  scenes::ApplyGameSettings(settings, config);
  scenes::InstallCharacterTemplates();
  std::string contentError;
  if (opt.contentDir.empty() || !std::filesystem::is_directory(opt.contentDir)) {
    contentError = opt.contentDir.empty() ? "" : "'" + opt.contentDir + "' is not a folder";
  } else {
    scenes::LoadShippedContent(opt.contentDir, config, &contentError);
  }
  if (!contentError.empty() || opt.contentDir.empty()) {
    // A folder the player named must be the one played; only the build's own may fall back.
    if (contentOption->count() > 0) {
      std::fprintf(stderr, "tracepaint: --content %s: %s\n", opt.contentDir.c_str(),
                   contentError.empty() ? "no folder given" : contentError.c_str());
      return 2;
    }
    if (!contentError.empty()) std::fprintf(stderr, "tracepaint: %s; playing the built-in characters\n", contentError.c_str());
    scenes::UseDemoContent(config);
  }
  scenes::RegisterMuralGalleryTemplate();
  if (opt.levels == 0) opt.levels = std::max(1, static_cast<int>(config.catalogue.size()));
  e.RegisterScene(scenes::kIntroSceneName, scenes::BuildIntroScene);
  e.RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
  e.RegisterScene(kMuralSceneName, scenes::BuildMuralScene);

  // The drawing backend: the window, or an off-screen surface for screenshots.
  desktop::DesktopBackend backend;
  desktop::DesktopOptions dopt;
  dopt.window = windowed;
  dopt.audio = windowed;
  if (!opt.artDir.empty()) dopt.artDirs.push_back(opt.artDir);
  if (!opt.contentDir.empty()) dopt.artDirs.push_back(opt.contentDir);
  dopt.soundDir = opt.soundDir;
  const bool needDrawing = windowed || !opt.screenshots.empty();
  if (needDrawing) {
    std::string err;
    if (!backend.Open(dopt, &err)) {
      std::fprintf(stderr, "tracepaint: cannot open the %s: %s\n", windowed ? "window" : "off-screen surface", err.c_str());
      if (windowed) return 2;
    } else {
      backend.Attach(e);
      android::Android::StartActivity();  // toasts have somewhere to show
    }
  }
  if (!opt.screenshots.empty()) std::filesystem::create_directories(opt.screenshots);
  auto screenshot = [&](const std::string& name) {
    if (opt.screenshots.empty() || !backend.IsOpen()) return;
    if (!windowed) backend.Draw(e);  // headless frames are not drawn unless a picture is wanted
    std::string err;
    const std::string path = (std::filesystem::path(opt.screenshots) / (name + ".png")).string();
    if (!backend.SaveScreenshot(path, &err)) std::fprintf(stderr, "tracepaint: screenshot %s: %s\n", path.c_str(), err.c_str());
  };

  std::fprintf(stderr, "Trace & Paint %s on device '%s'; progress in %s\n", e.app().version.c_str(), profile.name.c_str(),
               dataDir.string().c_str());
  scenes::BuildServiceHub();
  engine::SceneManager::LoadScene(0);  // the intro, which hands over to "Gameplay"

  AutoplayBot bot(e);
  bot.leaveScreens = windowed && opt.autoplayColouring;
  int milestone = 0;
  bot.onMilestone = [&](const std::string& what) {
    if (opt.trace) std::fprintf(stderr, "[%.2f s] %s done\n", e.clock().time, what.c_str());
    const int level = prefs::PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, 1);
    screenshot(fmt::format("level{:02}_{:03}_{}", level, ++milestone, what));
  };
  std::string lastPhase;
  auto botFrame = [&] {
    if (!botPlays) return;
    bot.BeforeFrame();
    if (opt.trace && lastPhase != bot.PhaseName()) {
      lastPhase = bot.PhaseName();
      std::fprintf(stderr, "[%.2f s] %s\n", e.clock().time, lastPhase.c_str());
    }
  };
  auto writeReport = [&](nlohmann::ordered_json extra) {
    if (opt.report.empty()) return;
    nlohmann::ordered_json r = LevelReport();
    // What the service layer shows: the toast on screen and the hidden log switch.
    r["toast"] = backend.IsOpen() && backend.toasts().current() ? nlohmann::ordered_json(backend.toasts().current()->text)
                                                                 : nlohmann::ordered_json(nullptr);
    r["toastsShown"] = backend.IsOpen() ? backend.toasts().shownCount() : 0;
    r["useLogs"] = AdConstants::UseLogs();
    r["network"] = engine::ReachabilityName(engine::Application::internetReachability());
    for (auto& [k, v] : extra.items()) r[k] = v;
    const std::string tmp = opt.report + ".tmp";
    std::ofstream(tmp) << r.dump() << '\n';
    std::error_code ec;
    std::filesystem::rename(tmp, opt.report, ec);  // readers never see half a file
  };

  if (windowed) {
    // A person plays online: the game's connectivity watch asks the check address. Headless runs
    // install no client, so the watch idles and never covers the bot's screen. By default one
    // probe decides: a machine that cannot reach the address plays without the watch, which
    // would otherwise cover the game with its panel for good.
    net::CurlWebClient web;
    std::unique_ptr<net::WebRequest> probe;
    if (opt.networkCheck == "on") net::WebClient::Install(&web);
    if (opt.networkCheck == "auto") probe = web.Get(config.checkAddress, std::chrono::seconds(4));
    struct Uninstall {
      ~Uninstall() { net::WebClient::Install(nullptr); }
    } uninstall;
    // Real time, paced; the person plays (or the bot, with --autoplay).
    e.draw = [&] { backend.Draw(e); };
    desktop::FramePacer pacer(120);
    bool quit = false;
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t personInputs = 0;
    auto botPausedUntil = start;
    int frames = 0;
    while (!quit && !g_stop) {
      if (probe && probe->IsDone()) {
        if (probe->Result().value_or(net::WebResult{net::WebError::Connection, 0, ""}).IsSuccess())
          net::WebClient::Install(&web);
        else
          std::fprintf(stderr, "tracepaint: %s did not answer: playing without the connectivity watch (--network-check keeps it on)\n",
                       config.checkAddress.c_str());
        probe.reset();
      }
      backend.PumpEvents(e, &quit);
      // Colouring for a person: the bot stands back for four seconds after each of their inputs,
      // so their presses on the screens and the top bar are not mixed with its own.
      if (bot.leaveScreens && backend.timings().inputsShown() != personInputs) {
        personInputs = backend.timings().inputsShown();
        botPausedUntil = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        bot.LetGo();
      }
      if (std::chrono::steady_clock::now() >= botPausedUntil) botFrame();
      e.Tick(pacer.BeginFrame());
      backend.PlayAudio(e);
      pacer.EndFrame();
      ++frames;
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (opt.exitAfter > 0.0f && seconds >= static_cast<double>(opt.exitAfter)) break;
      if (opt.frames > 0 && frames >= opt.frames) break;
      if (frames % 30 == 0) writeReport({});  // lets a driving script follow the game
    }
    screenshot("final");
    const auto& t = backend.timings();
    nlohmann::ordered_json timing{{"frames", t.frames()},
                                  {"draw_ms_avg", std::round(t.averageDrawMs() * 1000.0) / 1000.0},
                                  {"draw_ms_max", std::round(t.maxDrawMs() * 1000.0) / 1000.0},
                                  {"input_delay_ms_avg", std::round(t.averageInputLatencyMs() * 1000.0) / 1000.0},
                                  {"inputs", t.inputsShown()}};
    if (opt.frames > 0) std::printf("%s\n", timing.dump().c_str());
    writeReport(timing);
    return 0;
  }

  // Headless: the bot plays the levels, then (with --murals) every mural. A level or mural that
  // does not finish within its limit is marked, the run moves past it as the skip control
  // would, and the exit status says so at the end.
  const float step = opt.fixedStep;
  const float levelLimit = opt.levelLimit;
  int attempted = 0, completed = 0;
  nlohmann::ordered_json stuck = nlohmann::ordered_json::array();
  const auto wallStart = std::chrono::steady_clock::now();
  for (int n = 0; n < opt.levels && !g_stop; ++n) {
    // Wait for the level to start (the intro hands over first).
    e.RunUntil(
        [&] {
          botFrame();
          return bot.phase() == AutoplayBot::Phase::Tracing;
        },
        60.0f, step);
    const int levelNumber = prefs::PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, PrefKeys::SET_LEVEL_NUM_Default);
    const int characterId = prefs::PlayerPrefs::GetInt(PrefKeys::CHARACTER_ID, PrefKeys::CHARACTER_ID_Default);
    const std::uint64_t frame0 = e.clock().frameCount;
    const double t0 = e.clock().time;
    const auto w0 = std::chrono::steady_clock::now();
    const int target = bot.levelsCompleted() + 1;
    ++attempted;
    const int painted0 = bot.regionsPainted();
    // The level's own manager: a scene reload (the next level) replaces it.
    const engine::Ref<LevelManager> playing =
        ServiceManager::instance ? ServiceManager::instance->levelManager : engine::Ref<LevelManager>();
    bool ok = e.RunUntil(
        [&] {
          botFrame();
          return bot.levelsCompleted() >= target || g_stop;
        },
        levelLimit, step) && !g_stop;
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
    // On through the screens until the next level has started: its scene reload replaces the
    // level manager. (The stored level number is no sign: a catalogue of one stays at level 1.)
    const auto nextLevelStarted = [&] { return !playing && ServiceManager::CurrentLevelManager() != nullptr; };
    if (ok) {
      ok = e.RunUntil(
          [&] {
            botFrame();
            return nextLevelStarted();
          },
          60.0f, step);
    }
    const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - w0).count();
    nlohmann::ordered_json line{{"level", levelNumber},      {"character", characterName},
                                {"outlines", outlines},      {"regions", regions},
                                {"painted", bot.regionsPainted() - painted0},
                                {"frames", e.clock().frameCount - frame0},
                                {"seconds", std::round((e.clock().time - t0) * 100.0) / 100.0},
                                {"wall_ms", wallMs},         {"completed", ok}};
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
    if (ok) {
      ++completed;
    } else if (!g_stop) {
      stuck.push_back(levelNumber);
      if (!nextLevelStarted()) {
        SkipStuckLevel(config.catalogue.size());
        // The next level's manager takes over before the next round reads what is playing.
        e.RunUntil([&] { return nextLevelStarted(); }, 30.0f, step);
      }
    }
  }
  int muralsAttempted = 0, muralsDone = 0;
  nlohmann::ordered_json stuckMurals = nlohmann::ordered_json::array();
  if (opt.murals) {
    for (const scenes::MuralEntry& m : config.murals) {
      if (g_stop) break;
      // A mural that opens only at a later level is opened as reaching that level would; the
      // bot then goes through the gallery (an advertised one through its reward) and paints it.
      e.RunUntil([&] { botFrame(); return bot.phase() == AutoplayBot::Phase::Tracing; }, 60.0f, step);
      if (m.opens == "level")
        prefs::PlayerPrefs::SetInt(PrefKeys::Family(PrefKeys::MuralIndex_Status, m.number), 1);
      bot.RequestMural(m.number);
      const std::uint64_t frame0 = e.clock().frameCount;
      const auto w0 = std::chrono::steady_clock::now();
      const int target = bot.muralsCompleted() + 1;
      ++muralsAttempted;
      const bool ok = e.RunUntil([&] { botFrame(); return bot.muralsCompleted() >= target || g_stop; }, 1200.0f, step) && !g_stop;
      nlohmann::ordered_json line{{"mural", m.number}, {"name", m.name}, {"frames", e.clock().frameCount - frame0},
                                  {"wall_ms", std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - w0).count()},
                                  {"completed", ok}};
      std::printf("%s\n", line.dump().c_str());
      std::fflush(stdout);
      if (ok) {
        ++muralsDone;
      } else if (!g_stop) {
        stuckMurals.push_back(m.number);
        bot.RequestMural(-1);
        engine::SceneManager::LoadScene(kGameplaySceneName);  // leave the mural as its back control would
      }
      e.RunUntil([&] { botFrame(); return engine::SceneManager::GetActiveScene().name() == scenes::kGameplaySceneName; }, 30.0f, step);
    }
  }
  const auto totalMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart).count();
  // Every count is of what was attempted, so the numbers add up: levels = completed + stuck.
  nlohmann::ordered_json summary{{"summary", true}, {"levels", attempted}, {"completed", completed}, {"stuck", stuck}};
  if (opt.murals) {
    summary["murals"] = muralsAttempted;
    summary["muralsCompleted"] = muralsDone;
    summary["stuckMurals"] = stuckMurals;
  }
  summary["frames"] = e.clock().frameCount;
  summary["wall_ms"] = totalMs;
  summary["service_violations"] = analyticsServices.Violations();
  if (!opt.screenshots.empty()) summary["screenshots"] = std::filesystem::absolute(opt.screenshots).string();
  std::printf("%s\n", summary.dump().c_str());
  writeReport(summary);
  const bool all = !g_stop && attempted == opt.levels && completed == attempted && muralsDone == muralsAttempted &&
                   analyticsServices.Violations() == 0;
  return all ? 0 : 1;
}
