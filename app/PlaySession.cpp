#include "app/PlaySession.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/LevelReport.h"
#include "app/PictureFiles.h"
#include "app/ProgramSetup.h"
#include "engine/Application.h"
#include "prefs/PlayerPrefs.h"
#include "servicebase/AdConstants.h"
#include "servicebase/MobileToast.h"
#include "state/KeepsakeActions.h"
#include "state/PrefKeys.h"

PlaySession::PlaySession(engine::Engine& e, desktop::DesktopBackend& drawing, const ProgramOptions& opt, bool window)
    : engine(e), backend(drawing), options(opt), windowed(window), bot(e), botPlays_(opt.BotPlays(window)) {
  bot.leaveScreens = windowed && options.autoplayColouring;
  bot.onMilestone = [this](const std::string& what) { OnMilestone(what); };
  SetUpKeepsakes();
  if (windowed) assistant = std::make_unique<app::PenAssistant>();
}

PlaySession::~PlaySession() { EndKeepsakes(); }

void PlaySession::EndKeepsakes() {
  KeepsakeActions::savePicture = nullptr;
  KeepsakeActions::saveTimelapse = nullptr;
  KeepsakeActions::savingTimelapse = nullptr;
  KeepsakeActions::saveMuralPicture = nullptr;
  keepsakes.reset();
}

void PlaySession::SetUpKeepsakes() {
  const bool headlessKeeps = options.savePictures || !options.timelapseDir.empty();
  if (!windowed && !headlessKeeps) return;  // unused, the run is as it always was
  std::string error;
  keepsakes::KeepsakeSettings k;
  k.artDirs = ArtDirectories(options);
  k.picturesFolder = keepsakes::PicturesFolder(options.picturesDir, &error);
  if (!error.empty()) std::fprintf(stderr, "tracepaint: %s\n", error.c_str());
  k.timelapseFolder =
      windowed || options.timelapseDir.empty() ? k.picturesFolder : std::filesystem::path(options.timelapseDir);
  k.recordTimelapse = windowed || !options.timelapseDir.empty();
  // The window runs at 120 frames a second: a frame in twelve from the start is a smooth
  // time-lapse, and the game does not render a picture every frame of a level's first seconds.
  k.timelapseFirstStride = windowed ? 12 : 1;
  k.savePictureOnFinish = !windowed && options.savePictures;
  k.saveTimelapseOnFinish = !windowed && !options.timelapseDir.empty();
  // The window keeps each finished mural's painting for the gallery's "Save picture".
  if (windowed) k.paintingsFolder = DataDirectory(options) / "paintings";
  keepsakes = std::make_unique<keepsakes::Keepsakes>(std::move(k));
  if (!windowed) return;
  KeepsakeActions::savePicture = [this] { Keep(false); };
  KeepsakeActions::saveTimelapse = [this] { Keep(true); };
  KeepsakeActions::savingTimelapse = [this] { return keepsakes->SavingTimelapse(); };
  KeepsakeActions::saveMuralPicture = [this](int mural, const std::string& title) {
    std::string why;
    const auto path = keepsakes->SaveMuralPicture(mural, title, &why);
    Tell(path ? "Picture saved to " + path->string() : "Picture not saved: " + why);
  };
}

void PlaySession::Tell(const std::string& message) {
  std::fprintf(stderr, "tracepaint: %s\n", message.c_str());
  MobileToast::Show(message, true);
}

// The time-lapse is made on a worker: the press only starts it, and KeepsakesFrame says where it
// went once it is written.
void PlaySession::Keep(bool timelapse) {
  std::string error;
  if (timelapse) {
    if (!keepsakes->StartTimelapse(&error) && !keepsakes->SavingTimelapse()) Tell("Time-lapse not saved: " + error);
    return;
  }
  const auto path = keepsakes->SavePicture(&error);
  Tell(path ? "Picture saved to " + path->string() : "Picture not saved: " + error);
}

void PlaySession::KeepsakesFrame() {
  if (!keepsakes) return;
  keepsakes->AfterFrame();
  if (const auto saved = keepsakes->TakeTimelapseSaved())
    Tell(saved->path ? "Time-lapse saved to " + saved->path->string() : "Time-lapse not saved: " + saved->error);
}

void PlaySession::OnMilestone(const std::string& what) {
  if (options.trace) std::fprintf(stderr, "[%.2f s] %s done\n", engine.clock().time, what.c_str());
  const int level = prefs::PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, 1);
  // The counter is not reset between levels, so milestone names do not repeat within a run:
  // milestone `x` on level 3, the fifth overall, gives level03_005_x.
  Screenshot(fmt::format("level{:02}_{:03}_{}", level, ++milestone_, what));
}

void PlaySession::BotFrame() {
  if (!botPlays_) return;
  bot.BeforeFrame();
  if (options.trace && lastPhase_ != bot.PhaseName()) {
    lastPhase_ = bot.PhaseName();
    std::fprintf(stderr, "[%.2f s] %s\n", engine.clock().time, lastPhase_.c_str());
  }
}

void PlaySession::Screenshot(const std::string& name) {
  if (options.screenshots.empty() || !backend.IsOpen()) return;
  if (!windowed) backend.Draw(engine);  // headless frames are not drawn unless a picture is wanted
  std::string err;
  const std::string path = (std::filesystem::path(options.screenshots) / (name + ".png")).string();
  if (!backend.SaveScreenshot(path, &err))
    std::fprintf(stderr, "tracepaint: screenshot %s: %s\n", path.c_str(), err.c_str());
}

void PlaySession::WriteReport(nlohmann::ordered_json extra) const {
  if (options.report.empty()) return;
  nlohmann::ordered_json r = LevelReport();
  // What the service layer shows: the toast on screen and the hidden log switch.
  r["toast"] = backend.IsOpen() && backend.toasts().current() ? nlohmann::ordered_json(backend.toasts().current()->text)
                                                              : nlohmann::ordered_json(nullptr);
  r["toastsShown"] = backend.IsOpen() ? backend.toasts().shownCount() : 0;
  r["useLogs"] = AdConstants::UseLogs();
  r["network"] = engine::ReachabilityName(engine::Application::internetReachability());
  for (auto& [k, v] : extra.items()) r[k] = v;
  const std::string tmp = options.report + ".tmp";
  std::ofstream out(tmp);
  out << r.dump() << '\n';
  out.close();
  std::error_code ec;
  if (out) std::filesystem::rename(tmp, options.report, ec);  // readers never see half a file
  if ((!out || ec) && !reportFailed_) {
    reportFailed_ = true;  // said once; the run goes on
    std::fprintf(stderr, "tracepaint: --report %s: cannot be written (%s)\n", options.report.c_str(),
                 ec ? ec.message().c_str() : "the file cannot be created");
  }
}
