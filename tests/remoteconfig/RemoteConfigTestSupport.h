#pragma once
// Shared pieces of the remote-configuration tests: a real client over a loopback HTTP server,
// the frame pumped in real time until the answer is in, and every log line kept with its level.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "net/LoopbackServer.h"
#include "sdk/Continuations.h"
#include "sdk/RemoteConfigClient.h"

namespace rctest {

// The ads settings record as the game writes it: its defaults, and with a 20 s interstitial delay.
inline constexpr const char* kDefaults =
    R"({"ShowInternetPopup":true,"UseAdmobSDK":true,"UseAdmobAppopen":true,"UseAdmobCollapsible":true,"NextInterstitialDelay":10,"BannerRefreshRate":10,"MRecRefreshRate":10})";
inline constexpr const char* kDelay20 =
    R"({"ShowInternetPopup":true,"UseAdmobSDK":true,"UseAdmobAppopen":true,"UseAdmobCollapsible":true,"NextInterstitialDelay":20,"BannerRefreshRate":10,"MRecRefreshRate":10})";

using namespace std::chrono_literals;

struct LogLine {
  engine::LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

inline void PrintTo(const LogLine& l, std::ostream* os) { *os << engine::ToString(l.level) << ": " << l.text; }

// Keeps every emitted engine-log line with its level while alive.
class LogRecorder {
 public:
  LogRecorder() {
    engine::Log::Reset();
    engine::Log::SetConsole([this](engine::LogLevel level, const std::string& text) {
      lines_.push_back({level, text});
    });
  }
  ~LogRecorder() { engine::Log::Reset(); }
  const std::vector<LogLine>& lines() const { return lines_; }
  // The lines that start with `prefix`, in order.
  std::vector<LogLine> Starting(const std::string& prefix) const {
    std::vector<LogLine> out;
    for (const auto& l : lines_)
      if (l.text.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  bool Has(const std::string& text) const {
    for (const auto& l : lines_)
      if (l.text == text) return true;
    return false;
  }
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
};

// A document served over HTTP, as a static web server would serve a file.
inline std::string Document(const std::string& parametersJson) { return R"({"parameters":)" + parametersJson + "}"; }

// Runs frames until `done` holds (or 10 s of wall time pass); the SDK's worker answers in real time.
inline bool PumpUntil(engine::Engine& e, const std::function<bool()>& done) {
  const auto guard = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > guard) return false;
    e.RunFrames(1);
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Runs frames until nothing is left to do for the SDK: no continuation queued, none arriving
// within a short quiet period.
inline void Settle(engine::Engine& e, std::chrono::milliseconds quiet = 30ms) {
  auto last = std::chrono::steady_clock::now();
  const auto guard = last + 10s;
  while (std::chrono::steady_clock::now() - last < quiet && std::chrono::steady_clock::now() < guard) {
    if (!sdk::Continuations::Empty()) last = std::chrono::steady_clock::now();
    e.RunFrames(1);
    std::this_thread::sleep_for(1ms);
  }
}

}  // namespace rctest
