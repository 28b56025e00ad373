// tracepaint: the game's program. With a display it opens the game's window and a person plays
// with the mouse; headless (no display, or --headless) it runs under its autoplay bot, plays the
// requested levels (and murals) through the input layer, prints one JSON line per level and a
// summary, and writes screenshots at each outline and region completion and at the completion
// screen. A level that does not complete within its limit is marked and skipped; the run then
// goes on and exits non-zero at the end.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/HeadlessRun.h"
#include "app/OutputPaths.h"
#include "app/PlaySession.h"
#include "app/ProgramOptions.h"
#include "app/ProgramSetup.h"
#include "app/ServiceMonitorSetup.h"
#include "app/StopSignal.h"
#include "app/WindowRun.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "monetization/InternetPanelManager.h"
#include "scenes/ServiceHub.h"
#include "sdk/sim/SimAdServices.h"
#include "sdk/sim/SimAnalyticsServices.h"

int main(int argc, char** argv) {
  ProgramOptions opt;
  if (const std::optional<int> status = ParseProgramOptions(argc, argv, opt)) return *status;
  if (!PrepareOutputPaths(opt)) return 2;
  const bool windowed = opt.Windowed();
  CatchStopSignals();

  const std::filesystem::path dataDir = DataDirectory(opt);
  const auto store = OpenPlayerStore(dataDir, opt.reset);
  const android::DeviceProfile profile = UseDevice(opt);
  engine::Engine e;
  ConfigureEngine(e, profile, dataDir);

  // Settings, services, content, scenes.
  const std::filesystem::path settingsFile = SettingsFile(opt, dataDir);
  const startup::GameSettings settings = LoadSettings(settingsFile);
  services::ServiceHost serviceHost(ServiceHostSettingsFor(opt, settings, settingsFile, dataDir, windowed));
  serviceHost.Attach(e);
  // The window's monitor (F10) reads every record from the first on.
  const std::shared_ptr<services::RecordFeed> records = windowed ? FeedServiceRecords(serviceHost) : nullptr;
  // The analytics services, simulated on the host: what each receives goes to <data dir>/services.
  sdk::sim::SimAnalyticsServices analyticsServices(serviceHost);
  sdk::sim::SimAnalyticsServices::AttachContinuations(e);
  // The ad networks, simulated on the host: their call logs go beside the analytics ones.
  sdk::sim::SimAdServices adServices(serviceHost);
  UseAdViewing(opt);
  const InstalledRemoteConfig remoteConfig(opt, settings, settingsFile, dataDir, serviceHost);
  e.app().internetReachability = *engine::ParseReachability(opt.network);

  scenes::GameConfig& config = scenes::Config();
  // The bot cannot bring a device's network back: headless runs, which never watch the
  // connectivity either, show the no-internet popup only when asked to.
  if (!windowed) config.internetPopup = InternetPanelManager::PopupStatus::OnDemand;
  if (!SetUpContent(opt, settings, config)) return 2;
  if (opt.levels == 0) opt.levels = std::max(1, static_cast<int>(config.catalogue.size()));
  RegisterScenes(e);

  // The drawing backend: the window, or an off-screen surface for screenshots.
  desktop::DesktopBackend backend;
  if (!OpenDrawing(backend, e, opt, windowed)) return 2;

  std::fprintf(stderr, "Trace & Paint %s on device '%s'; progress in %s\n", e.app().version.c_str(),
               profile.name.c_str(), dataDir.string().c_str());
  scenes::BuildServiceHub();
  engine::SceneManager::LoadScene(0);  // the intro, which hands over to "Gameplay"

  PlaySession session(e, backend, opt, windowed);
  if (windowed) {
    const auto monitor = MakeServiceMonitor(records, serviceHost, adServices, e);
    backend.SetMonitor(monitor.get());
    const int status = RunWindow(session, config, monitor.get());
    session.EndKeepsakes();  // before the drawing libraries close
    backend.Close();
    return status;
  }
  return RunHeadless(session, config, analyticsServices, adServices);
}
