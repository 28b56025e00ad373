#pragma once
// What the window run and the headless run share: the engine and its drawing backend, the
// autoplay bot with its milestones and phase traces, the screenshots and the report file.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AutoplayBot.h"
#include "app/Keepsakes.h"
#include "app/PenAssistant.h"
#include "app/ProgramOptions.h"
#include "desktop/DesktopBackend.h"
#include "engine/Engine.h"

class PlaySession {
 public:
  PlaySession(engine::Engine& engine, desktop::DesktopBackend& backend, const ProgramOptions& options, bool windowed);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // The bot's turn before a tick, when it plays; with --trace, its phase changes are printed.
  void BotFrame();
  // After each tick: the keep controls' time-lapse (and what its save came to) and, headless, the
  // pictures asked for.
  void KeepsakesFrame();
  // Ends the keep controls: a time-lapse still being saved on its worker is cancelled and waited
  // for (said on stderr), so nothing draws with the picture libraries once they are closed.
  void EndKeepsakes();
  // Before each tick in the window: the assist mode's turn (it does nothing while assist is off).
  void AssistFrame() {
    if (assistant) assistant->BeforeFrame();
  }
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
  // The picture and time-lapse keeper: in the window, and headless when asked for.
  std::unique_ptr<keepsakes::Keepsakes> keepsakes;
  // Assist mode, in the window.
  std::unique_ptr<app::PenAssistant> assistant;

 private:
  void OnMilestone(const std::string& what);
  void SetUpKeepsakes();
  // Writes a picture or time-lapse for the keep controls and says where in a toast.
  void Keep(bool timelapse);
  // Says what a keep control did, on stderr and in a toast.
  void Tell(const std::string& message);

  const bool botPlays_;
  int milestone_ = 0;
  mutable bool reportFailed_ = false;  // the report could not be written (said once)
  std::string lastPhase_;
};
