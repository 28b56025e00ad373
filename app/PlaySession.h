#pragma once
// What the window run and the headless run share: the engine and its drawing backend, the
// autoplay bot with its milestones and phase traces, the screenshots and the report file.

#include <nlohmann/json.hpp>
#include <string>

#include "app/AutoplayBot.h"
#include "app/ProgramOptions.h"
#include "desktop/DesktopBackend.h"
#include "engine/Engine.h"

class PlaySession {
 public:
  PlaySession(engine::Engine& engine, desktop::DesktopBackend& backend, const ProgramOptions& options, bool windowed);
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // The bot's turn before a tick, when it plays; with --trace, its phase changes are printed.
  void BotFrame();
  // Saves <screenshots>/<name>.png when screenshots are asked for and there is a surface.
  void Screenshot(const std::string& name);
  // Writes the report file (when asked for), with `extra` added last. A reader never sees half a
  // file: it is written beside and renamed.
  void WriteReport(nlohmann::ordered_json extra) const;

  engine::Engine& engine;
  desktop::DesktopBackend& backend;
  const ProgramOptions& options;
  const bool windowed;
  AutoplayBot bot;

 private:
  void OnMilestone(const std::string& what);

  const bool botPlays_;
  int milestone_ = 0;
  mutable bool reportFailed_ = false;  // the report could not be written (said once)
  std::string lastPhase_;
};
