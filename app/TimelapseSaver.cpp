/*
 * Turns recorded picture states into a GIF on disk, away from the thread that plays the game.
 * DetachedStates prepares the job's states, WriteTimelapse draws them, encodes them into a part
 * file and renames it, and TimelapseSaver runs that on one worker. The mutex guards saving_ and
 * result_, through which the worker hands its outcome back. worker_ itself is used outside the
 * lock, so Start and Cancel belong on one thread, and never inside the frame callback, which runs
 * on the worker they join.
 */
#include "app/TimelapseSaver.h"

#include <system_error>
#include <unordered_map>
#include <utility>

#include "app/PictureFiles.h"
#include "app/TimelapseGif.h"
#include "app/TimelapseRecorder.h"

namespace keepsakes {

std::vector<PictureHistory::State> DetachedStates(const std::vector<PictureHistory::State>& states) {
  std::vector<PictureHistory::State> out = states;
  std::unordered_map<const engine::Sprite*, std::shared_ptr<engine::Sprite>> copies;
  for (PictureHistory::State& state : out)
    for (desktop::PictureItem& item : state.items) {
      if (!item.sprite) continue;
      // Keyed by the original's address, so a sprite used in many states is copied once and stays
      // shared among them. The caller's states still hold the originals meanwhile.
      std::shared_ptr<engine::Sprite>& copy = copies[item.sprite.get()];
      if (!copy) copy = std::make_shared<engine::Sprite>(*item.sprite);
      item.sprite = copy;
    }
  return out;
}

namespace {

TimelapseSaved Failed(std::string why) {
  TimelapseSaved saved;
  saved.error = std::move(why);
  return saved;
}

TimelapseSaved Cancelled() {
  TimelapseSaved saved = Failed("the save was cancelled");
  saved.cancelled = true;
  return saved;
}

// The recorded states drawn and reduced to their colours one by one, as the GIF is asked for;
// nullopt when stopped or failed (the reason in *error).
std::optional<std::vector<IndexedFrame>> DrawFrames(const TimelapseJob& job, const std::stop_token& stop,
                                                    const TimelapseFrameDone& frameDone, std::string* error) {
  desktop::PictureRenderer renderer(job.artDirs);
  PictureHistory::Player player(*job.history);
  std::vector<IndexedFrame> frames;
  frames.reserve(job.states.size());
  for (const PictureHistory::State& state : job.states) {
    // Returns with no reason set; the caller tells a stop from a failure by asking the token
    // again.
    if (stop.stop_requested()) return std::nullopt;
    const std::optional<desktop::RgbaImage> image = renderer.Render(player.At(state), job.frame, job.background, error);
    if (!image) return std::nullopt;
    IndexedFrame indexed;
    if (!Quantise(*image, indexed)) {
      if (error) *error = "cannot reduce the frame's colours";
      return std::nullopt;
    }
    // Only the indexed form is kept; the full RGBA picture goes at the end of each round.
    frames.push_back(std::move(indexed));
    if (frameDone) frameDone(frames.size(), stop);
  }
  return frames;
}

}  // namespace

TimelapseSaved WriteTimelapse(const TimelapseJob& job, const std::stop_token& stop,
                              const TimelapseFrameDone& frameDone) {
  if (job.states.empty() || !job.history) return Failed("no frames were recorded");
  std::string error;
  const std::optional<std::vector<IndexedFrame>> frames = DrawFrames(job, stop, frameDone, &error);
  // Checked before the missing frames, since a stop also yields nullopt and would otherwise pass
  // for a failure with an empty reason.
  if (stop.stop_requested()) return Cancelled();
  if (!frames) return Failed(error);
  std::filesystem::path part;
  const int fd = CreateFreshFile(job.folder, job.name, "gif.part", &part, &error);
  if (fd < 0) return Failed(error);
  // WriteGif closes fd whatever happens. The int is arbitrary: the frame rate does not depend on
  // the recorder's frame type.
  const bool written = WriteGif(*frames, TimelapseRecorder<int>::kFramesPerSecond, fd, &error);
  std::filesystem::path path;
  // The last look at the token comes just before the rename; a stop arriving later still returns
  // the saved path.
  if (written && !stop.stop_requested() && MoveToFreshName(part, job.folder, job.name, "gif", &path, &error)) {
    TimelapseSaved saved;
    saved.path = path;
    saved.frames = frames->size();
    return saved;
  }
  // With an error code, a failed removal does not throw and hide the real outcome.
  std::error_code ec;
  std::filesystem::remove(part, ec);
  return stop.stop_requested() ? Cancelled() : Failed(error);
}

bool TimelapseSaver::Start(TimelapseJob job) {
  {
    const std::lock_guard lock(mutex_);
    if (saving_) return false;
    // Claimed under the lock and held past the worker's end, until TakeResult or Cancel clears it,
    // so a new save cannot overwrite a result nobody has read.
    saving_ = true;
  }
  // The save before has put its result down and been taken: its thread has ended, or all but.
  if (worker_.joinable()) worker_.join();
  worker_ = std::jthread([this, job = std::move(job)](const std::stop_token& stop) {
    TimelapseSaved saved = WriteTimelapse(job, stop, frameDone_);
    const std::lock_guard lock(mutex_);
    result_ = std::move(saved);
  });
  return true;
}

bool TimelapseSaver::saving() const {
  const std::lock_guard lock(mutex_);
  return saving_;
}

std::optional<TimelapseSaved> TimelapseSaver::TakeResult() {
  const std::lock_guard lock(mutex_);
  if (!result_) return std::nullopt;
  std::optional<TimelapseSaved> taken = std::move(result_);
  result_.reset();
  saving_ = false;
  return taken;
}

void TimelapseSaver::Cancel() {
  worker_.request_stop();
  // Joined before the lock is taken: the worker needs mutex_ to put its result down, so waiting
  // with it held would deadlock.
  if (worker_.joinable()) worker_.join();
  const std::lock_guard lock(mutex_);
  // A result that was ready but not yet taken is dropped as well.
  result_.reset();
  saving_ = false;
}

}  // namespace keepsakes
