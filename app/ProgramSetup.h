#pragma once
// The program's set-up before anything plays: the player's store, the device it runs as, the
// settings file, the simulated services and remote configuration, the content and the scenes,
// and the drawing backend.

#include <filesystem>
#include <memory>

#include "android/DeviceProfile.h"
#include "app/ProgramOptions.h"
#include "desktop/DesktopBackend.h"
#include "engine/Engine.h"
#include "prefs/PreferenceStore.h"
#include "scenes/GameConfig.h"
#include "sdk/RemoteConfigClient.h"
#include "services/ServiceHost.h"
#include "startup/GameSettings.h"

// --data-dir, or $TRACEPAINT_DATA_DIR, or the user's data home.
std::filesystem::path DataDirectory(const ProgramOptions& opt);
// Opens the store in `dataDir` (emptied with --reset) and makes it the player's.
std::unique_ptr<prefs::PreferenceStore> OpenPlayerStore(const std::filesystem::path& dataDir, bool reset);
// The device profile named by --device, in use for the Java bridge; the shared random generator
// seeded with --seed.
android::DeviceProfile UseDevice(const ProgramOptions& opt);
// The engine's platform services, and the application and system information of `profile`.
void ConfigureEngine(engine::Engine& e, const android::DeviceProfile& profile, const std::filesystem::path& dataDir);

// --settings, or settings.json in the data directory.
std::filesystem::path SettingsFile(const ProgramOptions& opt, const std::filesystem::path& dataDir);
startup::GameSettings LoadSettings(const std::filesystem::path& settingsFile);

// The simulated SDK services: repeatable virtual time for headless runs, real time in the window;
// their behaviour file is --service-behaviour, or the settings file's (beside it).
services::ServiceHostSettings ServiceHostSettingsFor(const ProgramOptions& opt, const startup::GameSettings& settings,
                                                     const std::filesystem::path& settingsFile,
                                                     const std::filesystem::path& dataDir, bool windowed);

// Who ends a full-screen ad, from --ads: the player or the bot presses its close control (sim),
// or it closes at once (instant). Set once the ad networks are installed.
void UseAdViewing(const ProgramOptions& opt);

// Remote configuration, installed for as long as this lives: the client fetches from the chosen
// source off the main thread and is known there by an installation id kept beside the store, so
// --reset keeps the A/B variant.
class InstalledRemoteConfig {
 public:
  InstalledRemoteConfig(const ProgramOptions& opt, const startup::GameSettings& settings,
                        const std::filesystem::path& settingsFile, const std::filesystem::path& dataDir,
                        services::ServiceHost& serviceHost);
  ~InstalledRemoteConfig();
  InstalledRemoteConfig(const InstalledRemoteConfig&) = delete;
  InstalledRemoteConfig& operator=(const InstalledRemoteConfig&) = delete;

 private:
  std::unique_ptr<sdk::RemoteConfigClient> client_;
};

// Applies the settings to the game's configuration and loads the content: --content, or the
// build's (falling back to the built-in characters when that cannot be read). False, with the
// reason printed, when a folder named by --content cannot be played.
bool SetUpContent(const ProgramOptions& opt, const startup::GameSettings& settings, scenes::GameConfig& config);
// The intro, "Gameplay" and "MuralScene", in build order.
void RegisterScenes(engine::Engine& e);

// Opens the window, or an off-screen surface when screenshots are wanted headless. False when the
// window cannot open (an off-screen surface that cannot open only means no screenshots).
// Where the pictures are looked up: the art, then the content.
std::vector<std::string> ArtDirectories(const ProgramOptions& opt);
bool OpenDrawing(desktop::DesktopBackend& backend, engine::Engine& e, const ProgramOptions& opt, bool windowed);
