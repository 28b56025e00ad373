/*
 * Turns the command line, the settings file and the data directory into the state the rest of the
 * program runs on. The data directory comes first, because the store, the default settings path
 * and the service logs are derived from it; the loaded settings then feed the service host, remote
 * configuration and content. Where an option and a setting cover the same choice, the option wins.
 * Problems go to stderr, and most are survived with a fallback. Only SetUpContent and OpenDrawing
 * can return false, for a content folder or window that was asked for and cannot be had.
 */
#include "app/ProgramSetup.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "android/Android.h"
#include "android/ProfileCatalog.h"
#include "app/ProcessState.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "prefs/DataDirectory.h"
#include "prefs/PlayerPrefs.h"
#include "runtime/PlatformServices.h"
#include "scenes/CharacterTemplate.h"
#include "scenes/GameplayScene.h"
#include "scenes/IntroScene.h"
#include "scenes/MuralGalleryTemplate.h"
#include "scenes/MuralScene.h"
#include "scenes/ShippedContent.h"
#include "sdk/AdScreen.h"
#include "sdk/InstallationId.h"
#include "sdk/sim/BehaviourCheck.h"
#include "services/Behaviour.h"

namespace {

void PrintError(const std::string& error) { std::fprintf(stderr, "tracepaint: %s\n", error.c_str()); }

// --remote-config, or the settings file's choice (a relative file there is beside the settings).
std::string RemoteConfigChoice(const ProgramOptions& opt, const startup::GameSettings& settings,
                               const std::filesystem::path& settingsFile) {
  // Only a choice taken from the settings is rebased. With conf/settings.json, a setting of
  // "file:rc.json" becomes "file:conf/rc.json", while the same text given as --remote-config is
  // left as typed. The 5 is the length of "file:".
  std::string choice = opt.remoteConfig.empty() ? settings.remoteConfig : opt.remoteConfig;
  if (opt.remoteConfig.empty() && choice.rfind("file:", 0) == 0 &&
      std::filesystem::path(choice.substr(5)).is_relative())
    choice = "file:" + (settingsFile.parent_path() / choice.substr(5)).string();
  return choice;
}

}  // namespace

std::filesystem::path DataDirectory(const ProgramOptions& opt) {
  return opt.dataDir.empty() ? prefs::DefaultDataDirectory() : std::filesystem::path(opt.dataDir);
}

// PlayerPrefs is bound to a bare pointer while ownership goes to the caller, so the returned store
// must be kept for as long as preferences are used. The reset is done and saved before the
// binding, so nothing reads the old values through PlayerPrefs.
std::unique_ptr<prefs::PreferenceStore> OpenPlayerStore(const std::filesystem::path& dataDir, bool reset) {
  auto store = prefs::PreferenceStore::Open(dataDir, PrintError);
  if (reset) {
    store->DeleteAll();
    store->Save();
  }
  prefs::PlayerPrefs::Bind(store.get());
  app::ResetProcessState();
  return store;
}

// The profile is both put in use and returned, since ConfigureEngine needs the same one for the
// platform and system information.
android::DeviceProfile UseDevice(const ProgramOptions& opt) {
  android::DeviceProfile profile = android::RequireProfile(opt.device);
  android::Android::UseProfile(profile);
  engine::Random::InitState(opt.seed);
  return profile;
}

void ConfigureEngine(engine::Engine& e, const android::DeviceProfile& profile, const std::filesystem::path& dataDir) {
  runtime::ConnectPlatformServices(e);
  // A profile that is not an Android one is presented to the game as the Linux player.
  e.app().platform = profile.isAndroid ? engine::RuntimePlatform::Android : engine::RuntimePlatform::LinuxPlayer;
  e.app().dataPath = dataDir.string();
  engine::SystemInfo::Set(profile.memoryMB, profile.clockMHz, profile.cores);
}

std::filesystem::path SettingsFile(const ProgramOptions& opt, const std::filesystem::path& dataDir) {
  return opt.settings.empty() ? dataDir / "settings.json" : std::filesystem::path(opt.settings);
}

startup::GameSettings LoadSettings(const std::filesystem::path& settingsFile) {
  return startup::LoadGameSettings(settingsFile, PrintError);
}

services::ServiceHostSettings ServiceHostSettingsFor(const ProgramOptions& opt, const startup::GameSettings& settings,
                                                     const std::filesystem::path& settingsFile,
                                                     const std::filesystem::path& dataDir, bool windowed) {
  services::ServiceHostSettings serviceSettings;
  serviceSettings.clock = windowed ? services::ClockMode::FreeRunning : services::ClockMode::Deterministic;
  serviceSettings.seed = opt.seed;
  serviceSettings.logDirectory = dataDir / "services";
  // A path from the command line is used as typed, while one from the settings is joined to the
  // settings file's folder: conf/settings.json naming "b.json" gives conf/b.json. An absolute path
  // in the settings replaces the folder, as path joining does.
  std::string behaviourFile = opt.serviceBehaviour;
  if (behaviourFile.empty() && !settings.serviceBehaviour.empty())
    behaviourFile = (settingsFile.parent_path() / settings.serviceBehaviour).string();
  if (!behaviourFile.empty()) {
    std::string err;
    // A file that cannot be loaded is reported and the behaviour stays as default-constructed; the
    // run goes on.
    if (auto doc = services::LoadBehaviourFile(behaviourFile, &err)) {
      // The whole file is checked now, each problem said once; the services then read defaults
      // for what was refused without a word.
      constexpr std::string_view kPrefix = "service behaviour ";
      // Each problem is taken by copy because its prefix may be cut off below.
      for (std::string problem : sdk::sim::CheckServiceBehaviour(*doc)) {
        // The printed line already opens with "service behaviour file", so a leading "service
        // behaviour " would be said twice.
        if (problem.starts_with(kPrefix)) problem.erase(0, kPrefix.size());
        PrintError("service behaviour file " + behaviourFile + ": " + problem);
      }
      // Moved out only after the check has read it. A document with problems is still handed over
      // whole.
      serviceSettings.behaviour = *std::move(doc);
    } else {
      PrintError(err);
    }
  }
  return serviceSettings;
}

void UseAdViewing(const ProgramOptions& opt) {
  // Any value other than exactly "instant" selects the viewer mode.
  sdk::AdScreen::SetViewing(opt.ads == "instant" ? sdk::AdViewing::Instant : sdk::AdViewing::Viewer);
}

// The service host is kept by pointer in the options and by reference in the recording callback,
// so it must outlive this object.
InstalledRemoteConfig::InstalledRemoteConfig(const ProgramOptions& opt, const startup::GameSettings& settings,
                                             const std::filesystem::path& settingsFile,
                                             const std::filesystem::path& dataDir, services::ServiceHost& serviceHost) {
  std::string remoteError;
  std::unique_ptr<sdk::RemoteConfigBackend> backend =
      sdk::MakeBackend(RemoteConfigChoice(opt, settings, settingsFile), &remoteError);
  // Without a usable source the off backend stands in, so the client is still built and installed,
  // and the game finds a remote configuration either way.
  if (!backend) {
    std::fprintf(stderr, "tracepaint: remote configuration: %s; it stays off\n", remoteError.c_str());
    backend = sdk::MakeOffBackend();
  }
  sdk::RemoteConfigClient::Options options;
  options.installationId = sdk::LoadOrCreateInstallationId(dataDir, PrintError);
  options.host = &serviceHost;  // a file's latency runs on service time: headless runs repeat
  options.record = [&serviceHost](bool isCallback, std::string_view op, const nlohmann::ordered_json& fields) {
    serviceHost.Record("firebase", isCallback ? services::RecordKind::Callback : services::RecordKind::Call, op,
                       fields);
  };
  client_ = std::make_unique<sdk::RemoteConfigClient>(std::move(backend), std::move(options));
  sdk::RemoteConfig::Install(client_.get());
}

// The body runs before client_ is destroyed, so the installed pointer is cleared while the client
// still exists.
InstalledRemoteConfig::~InstalledRemoteConfig() { sdk::RemoteConfig::Install(nullptr); }

// The settings are applied before the content is loaded into the same config. On false, config has
// already been changed and the mural gallery template is not registered, so the caller should not
// go on to play.
bool SetUpContent(const ProgramOptions& opt, const startup::GameSettings& settings, scenes::GameConfig& config) {
  scenes::ApplyGameSettings(settings, config);
  config.testAds = opt.testAds;
  scenes::InstallCharacterTemplates();
  std::string contentError;
  if (opt.contentDir.empty() || !std::filesystem::is_directory(opt.contentDir)) {
    // An empty folder name leaves the error empty too; the test below therefore checks the name as
    // well as the error.
    contentError = opt.contentDir.empty() ? "" : "'" + opt.contentDir + "' is not a folder";
  } else {
    scenes::LoadShippedContent(opt.contentDir, config, &contentError);
  }
  // Three cases meet here. A --content folder that failed, or an empty --content, ends in false; a
  // build folder that failed prints the reason and plays the built-in characters; no folder at all
  // plays them without a message.
  if (!contentError.empty() || opt.contentDir.empty()) {
    // A folder the player named must be the one played; only the build's own may fall back.
    if (opt.contentGiven) {
      std::fprintf(stderr, "tracepaint: --content %s: %s\n", opt.contentDir.c_str(),
                   contentError.empty() ? "no folder given" : contentError.c_str());
      return false;
    }
    if (!contentError.empty())
      std::fprintf(stderr, "tracepaint: %s; playing the built-in characters\n", contentError.c_str());
    scenes::UseDemoContent(config);
  }
  scenes::RegisterMuralGalleryTemplate();
  return true;
}

void RegisterScenes(engine::Engine& e) {
  e.RegisterScene(scenes::kIntroSceneName, scenes::BuildIntroScene);
  e.RegisterScene(scenes::kGameplaySceneName, scenes::BuildGameplayScene);
  e.RegisterScene(kMuralSceneName, scenes::BuildMuralScene);
}

// Empty folders are left out, so the list can have two entries, one or none.
std::vector<std::string> ArtDirectories(const ProgramOptions& opt) {
  std::vector<std::string> dirs;
  if (!opt.artDir.empty()) dirs.push_back(opt.artDir);
  if (!opt.contentDir.empty()) dirs.push_back(opt.contentDir);
  return dirs;
}

bool OpenDrawing(desktop::DesktopBackend& backend, engine::Engine& e, const ProgramOptions& opt, bool windowed) {
  // A headless run without screenshots needs no surface: this is a success, but the backend stays
  // unopened and no activity is started. True therefore does not tell the caller that there is
  // something to draw on.
  if (!windowed && opt.screenshots.empty()) return true;
  desktop::DesktopOptions dopt;
  dopt.window = windowed;
  dopt.audio = windowed;
  dopt.artDirs = ArtDirectories(opt);
  dopt.soundDir = opt.soundDir;
  std::string err;
  if (!backend.Open(dopt, &err)) {
    std::fprintf(stderr, "tracepaint: cannot open the %s: %s\n", windowed ? "window" : "off-screen surface",
                 err.c_str());
    // A failed window gives false; a failed off-screen surface gives true, with the backend left
    // unattached.
    return !windowed;
  }
  backend.Attach(e);
  android::Android::StartActivity();  // toasts have somewhere to show
  return true;
}
