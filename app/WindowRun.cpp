#include "app/WindowRun.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/FullScreenAdPause.h"
#include "app/StopSignal.h"
#include "desktop/FramePacer.h"
#include "net/CurlWebClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// After each input of a person colouring with the bot, the bot stands back this long.
constexpr auto kBotStandsBack = std::chrono::seconds(4);
// How long the first check of the connectivity address may take.
constexpr auto kProbeTimeout = std::chrono::seconds(4);
constexpr int kFramesPerSecond = 120;
constexpr int kFramesPerReport = 30;

// A person plays online: the game's connectivity watch asks the check address. (Headless runs
// install no client, so the watch idles and never covers the bot's screen.) By default one probe
// decides: a machine that cannot reach the address plays without the watch, which would otherwise
// cover the game with its panel for good.
class ConnectivityWatchClient {
 public:
  ConnectivityWatchClient(const std::string& mode, const std::string& address) : address_(address) {
    if (mode == "on") net::WebClient::Install(&web_);
    if (mode == "auto") probe_ = web_.Get(address_, kProbeTimeout);
  }
  ~ConnectivityWatchClient() { net::WebClient::Install(nullptr); }
  ConnectivityWatchClient(const ConnectivityWatchClient&) = delete;
  ConnectivityWatchClient& operator=(const ConnectivityWatchClient&) = delete;

  // Once the probe has answered: the watch runs if it succeeded.
  void Poll() {
    if (!probe_ || !probe_->IsDone()) return;
    if (probe_->Result().value_or(net::WebResult{net::WebError::Connection, 0, ""}).IsSuccess())
      net::WebClient::Install(&web_);
    else
      std::fprintf(
          stderr,
          "tracepaint: %s did not answer: playing without the connectivity watch (--network-check keeps it on)\n",
          address_.c_str());
    probe_.reset();
  }

 private:
  std::string address_;
  net::CurlWebClient web_;
  std::unique_ptr<net::WebRequest> probe_;
};

double Rounded(double ms) { return std::round(ms * 1000.0) / 1000.0; }

nlohmann::ordered_json Timings(const desktop::DesktopBackend& backend) {
  const auto& t = backend.timings();
  return {{"frames", t.frames()},
          {"draw_ms_avg", Rounded(t.averageDrawMs())},
          {"draw_ms_max", Rounded(t.maxDrawMs())},
          {"input_delay_ms_avg", Rounded(t.averageInputLatencyMs())},
          {"inputs", t.inputsShown()}};
}

}  // namespace

int RunWindow(PlaySession& session, const scenes::GameConfig& config, desktop::MonitorPanel* monitor) {
  engine::Engine& e = session.engine;
  desktop::DesktopBackend& backend = session.backend;
  const ProgramOptions& opt = session.options;
  ConnectivityWatchClient watch(opt.networkCheck, config.checkAddress);
  e.draw = [&] { backend.Draw(e); };
  desktop::FramePacer pacer(kFramesPerSecond);
  FullScreenAdPause adPause(e);
  bool quit = false;
  const auto start = Clock::now();
  std::uint64_t personInputs = 0;
  auto botPausedUntil = start;
  int frames = 0;
  bool heldBefore = false;
  // The bot's finger comes off before a person's press is queued, so the press is not dropped
  // as a repeat of a pointer already down.
  if (session.bot.leaveScreens) backend.beforePersonPress = [&session] { session.bot.LetGo(); };
  while (!quit && !StopRequested()) {
    watch.Poll();
    backend.PumpEvents(e, &quit);
    // Colouring for a person: their presses on the screens and the top bar are not mixed with
    // the bot's own.
    if (session.bot.leaveScreens && backend.timings().inputsShown() != personInputs) {
      personInputs = backend.timings().inputsShown();
      botPausedUntil = Clock::now() + kBotStandsBack;
      session.bot.LetGo();
    }
    // The monitor's pause holds the game clock, its sound and the bot; drawing and the
    // services go on.
    const bool held = monitor && monitor->paused();
    if (Clock::now() >= botPausedUntil && !held) session.BotFrame();
    e.Tick(pacer.BeginFrame());
    adPause.Watch();
    if (held || heldBefore) {
      e.clock().frozen = held || adPause.paused();
      e.audioSuspended = e.clock().frozen;
    }
    heldBefore = held;
    backend.PlayAudio(e);
    pacer.EndFrame();
    ++frames;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (opt.exitAfter > 0.0f && seconds >= static_cast<double>(opt.exitAfter)) break;
    if (opt.frames > 0 && frames >= opt.frames) break;
    // Lets a driving script follow the game, and wait on the window's frames (which go on under a
    // full-screen ad that holds the game's clock) rather than on its own clock.
    if (frames % kFramesPerReport == 0) {
      nlohmann::ordered_json extra{{"frame", frames}};
      if (monitor) extra["monitor"] = monitor->ToJson();
      session.WriteReport(extra);
    }
  }
  session.Screenshot("final");
  const nlohmann::ordered_json timing = Timings(backend);
  if (opt.frames > 0) std::printf("%s\n", timing.dump().c_str());
  nlohmann::ordered_json last = timing;
  last["frame"] = frames;
  session.WriteReport(last);
  return 0;
}
