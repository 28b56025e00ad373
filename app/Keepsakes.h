#pragma once
// What the player keeps of a level: the finished picture as a PNG and the time-lapse of its
// tracing and painting as a GIF, both in the pictures folder, named by character and date. The
// time-lapse is recorded while the level is played as the picture's states (PictureHistory: the
// renderers and the changed texels, nothing drawn), and drawn and encoded only when it is saved:
// in the window on a worker thread from a copy of the recording, so the game goes on meanwhile.
// A new level starts a new one. Nothing here touches the game's state.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PictureHistory.h"
#include "app/TimelapseRecorder.h"
#include "app/TimelapseSaver.h"
#include "desktop/PictureRenderer.h"
#include "engine/Object.h"

class Character;

namespace keepsakes {

struct KeepsakeSettings {
  std::vector<std::string> artDirs;  // where the line art is found
  std::filesystem::path picturesFolder;
  std::filesystem::path timelapseFolder;
  bool recordTimelapse = false;
  // Frames between two recorded states at the start of a level (1: every frame).
  int timelapseFirstStride = 1;
  // When a level is finished, its picture and time-lapse are written at once (headless).
  bool savePictureOnFinish = false;
  bool saveTimelapseOnFinish = false;
  // Where each finished mural's painting is kept (overwritten by the next painting of it), for
  // the gallery's "Save picture"; empty: not kept.
  std::filesystem::path paintingsFolder;
  // Called on the worker after each frame of a time-lapse it draws (a test holds it there).
  TimelapseFrameDone timelapseFrameDone;
};

class Keepsakes {
 public:
  // The longer side of the picture and of the time-lapse.
  static constexpr int kMaxSide = 512;

  explicit Keepsakes(KeepsakeSettings settings);
  // A time-lapse still being saved is cancelled (said on stderr) and waited for.
  ~Keepsakes();
  Keepsakes(const Keepsakes&) = delete;
  Keepsakes& operator=(const Keepsakes&) = delete;

  // After each frame: follows the level being played, records its time-lapse and, when it is
  // finished, writes what the settings ask for (said on stderr).
  void AfterFrame();
  // Writes the level's picture as it is now; the path, or nullopt with the reason.
  std::optional<std::filesystem::path> SavePicture(std::string* error);
  // Writes the level's time-lapse (ending on the finished picture) before it returns; the path, or
  // nullopt with the reason.
  std::optional<std::filesystem::path> SaveTimelapse(std::string* error);
  // Starts writing the level's time-lapse on the worker and returns at once; false with the reason
  // when nothing was recorded or a save is still under way. Its result: TakeTimelapseSaved.
  bool StartTimelapse(std::string* error);
  // From StartTimelapse until its result has been taken.
  bool SavingTimelapse() const { return saver_.saving(); }
  // The result of the time-lapse the worker saved, once, when it is done.
  std::optional<TimelapseSaved> TakeTimelapseSaved() { return saver_.TakeResult(); }
  // Writes the kept painting of a finished mural to the pictures folder, named by `title`; the
  // path, or nullopt with the reason.
  std::optional<std::filesystem::path> SaveMuralPicture(int mural, const std::string& title, std::string* error);
  // The kept painting of a mural.
  std::filesystem::path PaintingOf(int mural) const;
  // The picture of the level as it is now, at `pixelsPerUnit` up to `maxSide` pixels on the
  // longer side (0: the frame of the saved picture and the time-lapse).
  std::optional<desktop::RgbaImage> RenderNow(float pixelsPerUnit, std::string* error, int maxSide = kMaxSide);

  using Recorder = TimelapseRecorder<PictureHistory::State>;
  const Recorder& recorder() const { return recorder_; }
  const PictureHistory& history() const { return *history_; }
  // The character being played, as the catalogue names it ("" before a level).
  const std::string& character() const { return character_; }

 private:
  std::optional<desktop::RgbaImage> Render(const desktop::PictureRenderer::Frame& frame, std::string* error);
  bool LevelFinished() const;
  void Follow();
  void SaveOnFinish();
  void KeepPainting();
  void Record(bool finished);
  // What a time-lapse save needs, copied from the recording; nullopt with the reason.
  std::optional<TimelapseJob> TimelapseJobNow(std::string* error);

  KeepsakeSettings settings_;
  desktop::PictureRenderer renderer_;
  bool savedOnFinish_ = false;
  // Shared with a save under way: a finished level's recording is not changed again, and a new
  // level starts a new one.
  std::shared_ptr<PictureHistory> history_ = std::make_shared<PictureHistory>();
  Recorder recorder_;
  engine::Ref<Character> playing_;
  std::optional<desktop::PictureRenderer::Frame> frame_;
  std::string character_;
  int mural_ = -1;        // the mural being painted, -1 for a character
  TimelapseSaver saver_;  // last: its worker is stopped before the rest goes
};

}  // namespace keepsakes
