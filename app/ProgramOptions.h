#pragma once
// The program's command line: what to run (window or headless, the bot, levels, murals), where
// the progress, settings, content and pictures are, and the simulated device and services.

#include <optional>
#include <string>

struct ProgramOptions {
  std::string dataDir;
  std::string device = "host";
  // The content, pictures and sounds; the build's own folders unless the command line names others.
  std::string contentDir;
  bool contentGiven = false;  // --content was on the command line
  std::string artDir;
  std::string soundDir;
  std::string settings;
  std::string screenshots;
  std::string report;
  std::string network = "lan";
  std::string serviceBehaviour;
  // How ads play: "sim" (the simulated networks as the behaviour file says; a full-screen ad
  // stays until its close control is pressed: by the person in the window, by the bot headless)
  // or "instant" (every full-screen ad fills and closes at once with its reward).
  std::string ads = "sim";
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
  // Headless: the level is left and resumed in the middle of its tracing and of its painting,
  // and what comes back is checked against what was left.
  bool resumeTest = false;
  // Headless: one line a frame of the level's progress, and one each time its resume record is
  // written or put back (for the tests that kill the program).
  bool resumeTrace = false;
  bool testAds = false;  // the ad test panel, and the ads on test units
  // The connectivity watch in the window: "auto" probes the check address once and watches only
  // when it answers, "on" always watches, "off" never does.
  std::string networkCheck = "auto";

  // The window opens when asked for, or when there is a display and headless was not asked for.
  bool Windowed() const;
  // Headless runs are always the bot's; in the window it plays only when asked to.
  bool BotPlays(bool windowed) const { return !windowed || autoplay || autoplayColouring; }
};

// Reads the command line into `options`. Returns the exit status when the program stops here
// (the help was printed, or a wrong option reported), nothing when it goes on.
std::optional<int> ParseProgramOptions(int argc, char** argv, ProgramOptions& options);
