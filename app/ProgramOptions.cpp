/*
 * Fills ProgramOptions from the command line with CLI11. ParseProgramOptions first sets the
 * build's directories, then registers the options in three groups bound straight to the fields,
 * parses, and last settles what needs the parsed result. A returned number is the exit status to
 * stop with; nullopt means the program goes on. When parsing fails on unknown arguments, the
 * nearest known option is suggested by edit distance.
 */
#include "app/ProgramOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "android/ProfileCatalog.h"
#include "sdk/RemoteConfigBackend.h"

#ifndef TP_BUILD_CONTENT_DIR
// The build may define these three directories; the fallbacks let the file compile when it does
// not.
#define TP_BUILD_CONTENT_DIR ""
#endif
#ifndef TP_BUILD_ART_DIR
#define TP_BUILD_ART_DIR ""
#endif
#ifndef TP_BUILD_SOUND_DIR
#define TP_BUILD_SOUND_DIR ""
#endif

namespace {

// Looks for X11 or Wayland by their variables alone; one that is set but empty counts as no
// display.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// A number from `min` to `max`: a word is "not a number", a number outside is "not in range".
template <typename T>
CLI::Validator NumberIn(T min, T max) {
  // CLI11 takes an empty string from a validator as acceptance and other text as the error to
  // show. The bounds are captured by value because the validator outlives this call.
  return CLI::Validator(
      [min, max](std::string& text) {
        T value{};
        if (!CLI::detail::lexical_cast(text, value)) return "'" + text + "' is not a number";
        // Both bounds are themselves allowed.
        if (value < min || value > max)
          return "'" + text + "' is not in range " + CLI::detail::to_string(min) + " to " + CLI::detail::to_string(max);
        return std::string();
      },
      "NUMBER in [" + CLI::detail::to_string(min) + " - " + CLI::detail::to_string(max) + "]");
}

// Edits (insertions, deletions, substitutions) from one word to another.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // One row of the usual table is enough: after round i, row[j] is the distance from the first i
  // letters of a to the first j of b. It starts as j insertions from an empty word.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous round's value for j - 1, which the inner loop has already overwritten
    // when it is needed.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // The three choices are dropping a letter of a, adding a letter of b, and matching or
      // substituting. "--sed" to "--seed" comes to 1, a single insertion.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// For each option on the command line the program does not know, the nearest one it does (when
// one is close enough to be a slip of the keyboard).
void SuggestNearestOptions(const CLI::App& cli, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string given = argv[i];
    // Only long options are looked at; short ones, plain values and the bare "--" separator are
    // skipped.
    if (given.rfind("--", 0) != 0 || given == "--") continue;
    // "--sed=5" is compared as "--sed", or the value would add to the distance.
    given = given.substr(0, given.find('='));
    std::string best;
    std::size_t bestDistance = 0;
    bool known = false;
    for (const CLI::Option* option : cli.get_options()) {
      for (const std::string& name : option->get_lnames()) {
        const std::string candidate = "--" + name;
        if (candidate == given) known = true;
        const std::size_t d = EditDistance(given, candidate);
        // On a tie the option registered first is kept.
        if (best.empty() || d < bestDistance) {
          best = candidate;
          bestDistance = d;
        }
      }
    }
    // The limit grows with the length, dashes included: a 12-letter "--screnshots" may be 4 edits
    // off, while anything shorter than 9 gets the minimum of 2.
    if (!known && !best.empty() && bestDistance <= std::max<std::size_t>(2, given.size() / 3))
      std::fprintf(stderr, "tracepaint: unknown option %s; did you mean %s?\n", given.c_str(), best.c_str());
  }
}

// What runs and what the bot plays. The options are added in the order the help lists them.
void AddRunOptions(CLI::App& cli, ProgramOptions& opt) {
  cli.add_flag("--headless", opt.headless, "Run without a window (the default when there is no display)");
  cli.add_flag("--window", opt.window, "Open the game's window (the default when there is a display)");
  cli.add_flag("--autoplay", opt.autoplay, "Let the autoplay bot play (always on when headless)");
  // The type of the bounds decides how the text is read: int here, float for the level limit
  // below.
  cli.add_option("--levels", opt.levels, "Levels the bot plays (0: the whole catalogue)")->check(NumberIn(0, 1000));
  cli.add_option("--level-limit", opt.levelLimit,
                 "Simulated seconds a level may take before it is marked stuck and skipped")
      ->check(NumberIn(0.1f, 3600.0f));
  cli.add_flag("--murals", opt.murals, "After the levels, the bot paints every mural of the gallery");
  cli.add_flag("--test-ads", opt.testAds,
               "Developer: an ad test panel in the gameplay scene (tab under the top bar), ads on test units");
  cli.add_option("--screenshots", opt.screenshots, "Directory for screenshots (PNG)");
}

// Where things are kept, the simulated device and its services.
void AddSetupOptions(CLI::App& cli, ProgramOptions& opt) {
  cli.add_option("--data-dir", opt.dataDir,
                 "Where the player's progress is kept (default: $TRACEPAINT_DATA_DIR or the user's data home)");
  cli.add_option("--device", opt.device, "Device profile to run as")->check(CLI::IsMember(android::ProfileNames()));
  cli.add_option("--seed", opt.seed, "Seed of the shared random generator and of every simulated service");
  cli.add_option("--network", opt.network, "The simulated device's reachability (the window's F9 key cycles it)")
      ->check(CLI::IsMember({"lan", "carrier", "none"}));
  cli.add_option("--service-behaviour", opt.serviceBehaviour,
                 "JSON file of the simulated services' behaviour (default: the settings file's serviceBehaviour)");
  // The value is not checked here but after parsing, in ParseProgramOptions. The help shows
  // whatever opt.ads holds at this moment as the default.
  cli.add_option("--ads", opt.ads,
                 "How ads play: sim (the simulated networks; a full-screen ad stays until its close control is "
                 "pressed, by you in the window, by the bot headless) or instant (every full-screen ad fills and "
                 "closes at once with its reward)")
      ->capture_default_str();
  cli.add_option("--fixed-step", opt.fixedStep, "Seconds per frame of the headless run")->check(NumberIn(0.001f, 0.1f));
  cli.add_flag("--reset", opt.reset, "Start from a fresh store");
  cli.add_option("--content", opt.contentDir, "Imported content directory (default: the build's)");
  cli.add_option("--art", opt.artDir, "Directory of the pictures");
  cli.add_option("--sounds", opt.soundDir, "Directory of the sounds");
  cli.add_option("--settings", opt.settings, "Settings file (default: <data dir>/settings.json)");
}

// The window's measurements, the report and the traces, remote configuration.
void AddOutputOptions(CLI::App& cli, ProgramOptions& opt) {
  cli.add_option("--frames", opt.frames, "Window: run this many frames and report the drawing time and input delay");
  cli.add_option("--exit-after", opt.exitAfter, "Window: quit after this many seconds");
  cli.add_option("--report", opt.report, "Write what was played to this JSON file on exit");
  cli.add_flag("--autoplay-colouring", opt.autoplayColouring,
               "Window: the bot traces and paints, and leaves the screens between levels to the person");
  cli.add_flag("--trace", opt.trace, "Print the bot's phases and milestones to stderr");
  cli.add_flag("--resume-test", opt.resumeTest,
               "Headless: leave and resume every level in the middle of its tracing and its painting, and check "
               "what comes back");
  cli.add_flag("--resume-trace", opt.resumeTrace,
               "Headless: print the level's progress every frame and each write and restore of its resume record");
  cli.add_option("--remote-config", opt.remoteConfig,
                 "Where remote configuration comes from: off, file:PATH or an http/https address (default: the "
                 "settings file's remoteConfig, else off)")
      ->check(CLI::Validator(
          [](std::string& s) {
            // The reason is itself the validator's result, so a refusal has to fill it: an empty
            // one would count as acceptance.
            std::string why;
            return sdk::IsBackendChoice(s, &why) ? std::string() : why;
          },
          "off|file:PATH|URL"));
}

}  // namespace

// --window wins when both flags are given, and also opens a window where no display was found.
bool ProgramOptions::Windowed() const { return window || (!headless && HasDisplay()); }

std::optional<int> ParseProgramOptions(int argc, char** argv, ProgramOptions& opt) {
  // Set before parsing, so a directory given on the command line replaces the build's.
  opt.contentDir = TP_BUILD_CONTENT_DIR;
  opt.artDir = TP_BUILD_ART_DIR;
  opt.soundDir = TP_BUILD_SOUND_DIR;
  CLI::App cli{"Trace & Paint"};
  AddRunOptions(cli, opt);
  AddSetupOptions(cli, opt);
  AddOutputOptions(cli, opt);
  // Two flags make three cases: on, off, or neither, which leaves opt.networkCheck as the caller
  // had it.
  bool watchOn = false, watchOff = false;
  cli.add_flag("--network-check", watchOn, "Window: watch the connectivity even when the first check fails");
  // Giving both flags is a parse error, so at most one of them is true below.
  cli.add_flag("--no-network-check", watchOff, "Window: do not watch the connectivity")->excludes("--network-check");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help also arrives as a ParseError; exit() prints the help or the error and gives
    // the matching status. It runs before the suggestions, so these follow the message they belong
    // to.
    const int status = cli.exit(e);
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) SuggestNearestOptions(cli, argc, argv);
    return status;
  }
  if (opt.ads != "sim" && opt.ads != "instant") {
    std::fprintf(stderr, "tracepaint: --ads %s: not a way of playing ads (sim or instant)\n", opt.ads.c_str());
    return 2;
  }
  // contentDir was filled in beforehand and cannot tell whether the option was used; the count
  // can, even when the same path was given.
  opt.contentGiven = cli.get_option("--content")->count() > 0;
  if (watchOn) opt.networkCheck = "on";
  if (watchOff) opt.networkCheck = "off";
  return std::nullopt;
}
