#include "app/PlaySession.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/LevelReport.h"
#include "engine/Application.h"
#include "prefs/PlayerPrefs.h"
#include "servicebase/AdConstants.h"
#include "state/PrefKeys.h"

PlaySession::PlaySession(engine::Engine& e, desktop::DesktopBackend& drawing, const ProgramOptions& opt, bool window)
    : engine(e), backend(drawing), options(opt), windowed(window), bot(e), botPlays_(opt.BotPlays(window)) {
  bot.leaveScreens = windowed && options.autoplayColouring;
  bot.onMilestone = [this](const std::string& what) { OnMilestone(what); };
}

void PlaySession::OnMilestone(const std::string& what) {
  if (options.trace) std::fprintf(stderr, "[%.2f s] %s done\n", engine.clock().time, what.c_str());
  const int level = prefs::PlayerPrefs::GetInt(PrefKeys::SET_LEVEL_NUM, 1);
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
