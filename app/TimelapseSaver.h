#pragma once
// A time-lapse drawn, reduced to its colours and written as a GIF from a copy of what was recorded
// (TimelapseJob), so it can be made on a worker thread while the game goes on: nothing in the job
// belongs to the scene. The GIF is written under a name of its own and moved to its fresh name
// once it is whole, so a cancelled or broken save leaves nothing under that name.
// TimelapseSaver runs one save at a time on its own thread.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "app/PictureHistory.h"
#include "desktop/PictureRenderer.h"
#include "engine/Color.h"

namespace keepsakes {

struct TimelapseJob {
  // The recorded states, their sprites copied (the scene may change its own in place).
  std::vector<PictureHistory::State> states;
  // The paint they replay; not changed while the job holds it.
  std::shared_ptr<const PictureHistory> history;
  desktop::PictureRenderer::Frame frame;
  engine::Color background = engine::Color::White();
  std::vector<std::string> artDirs;
  std::filesystem::path folder;
  std::string name;  // the file's name before its extension: the character and the date
};

// What a save came to: the GIF written, or the reason it was not.
struct TimelapseSaved {
  std::optional<std::filesystem::path> path;
  std::string error;
  std::size_t frames = 0;
  bool cancelled = false;
};

// Called on the saving thread after each frame is drawn, with the frames done so far.
using TimelapseFrameDone = std::function<void(std::size_t done, const std::stop_token& stop)>;

// The states with each sprite they draw copied once, so that drawing them reads nothing the scene
// owns.
std::vector<PictureHistory::State> DetachedStates(const std::vector<PictureHistory::State>& states);

// Draws and writes the job on the calling thread; stops between frames once `stop` is asked for.
TimelapseSaved WriteTimelapse(const TimelapseJob& job, const std::stop_token& stop = {},
                              const TimelapseFrameDone& frameDone = {});

class TimelapseSaver {
 public:
  explicit TimelapseSaver(TimelapseFrameDone frameDone = {}) : frameDone_(std::move(frameDone)) {}
  // A save still under way is cancelled and waited for.
  ~TimelapseSaver() { Cancel(); }
  TimelapseSaver(const TimelapseSaver&) = delete;
  TimelapseSaver& operator=(const TimelapseSaver&) = delete;

  // Starts writing the job on the worker and returns at once; false (the job dropped) while a
  // save is still saving.
  bool Start(TimelapseJob job);
  // From Start until its result has been taken.
  bool saving() const;
  // The result of the save once it is done, once.
  std::optional<TimelapseSaved> TakeResult();
  // Stops a save under way between two frames (nothing is left under its name) and waits for it.
  void Cancel();

 private:
  TimelapseFrameDone frameDone_;
  mutable std::mutex mutex_;
  bool saving_ = false;
  std::optional<TimelapseSaved> result_;
  std::jthread worker_;  // last: it stops and is joined before the rest goes
};

}  // namespace keepsakes
