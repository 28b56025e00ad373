#pragma once
// What the resume checks of headless runs look at: the resume watcher of the level being played.
// ResumeTrace prints the level's progress every frame and each write and restore of its record
// (the kill test reads them); ResumeTest leaves every level in the middle of its tracing and of
// its painting, as going to the gallery would, and checks that what comes back is what was left.

#include <cstdint>
#include <optional>
#include <string>

#include "app/AutoplayBot.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "progression/LevelResume.h"
#include "progression/ResumeRecord.h"

namespace app {

// The watcher of the gameplay level on screen, or nullptr.
progression::LevelResume* CurrentWatcher();
// Texels of the current region in its picked colour (0 before a pick).
int PaintedNow(const progression::ResumeRecord& progress);

class ResumeTrace {
 public:
  // After each frame: one progress line, and a line for a write or restore of the record.
  void Frame(const AutoplayBot& bot, engine::Engine& engine);

 private:
  std::string lastStored_;
  engine::Ref<progression::LevelResume> reported_;  // the watcher whose restore was printed
};

class ResumeTest {
 public:
  // A new level: two resumes to come.
  void StartLevel();
  // After each frame of the level: leaves it when it is at a middle, checks what came back.
  void Frame();
  int resumesThisLevel() const { return done_; }
  int failures() const { return failures_; }

 private:
  void Leave(progression::ResumeRecord expected);
  void Check(progression::LevelResume& watcher);

  int done_ = 0;
  int failures_ = 0;
  bool waiting_ = false;
  progression::ResumeRecord expected_;
  engine::Ref<progression::LevelResume> left_;
};

}  // namespace app
