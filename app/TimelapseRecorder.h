#pragma once
// Keeps the frames of one level's time-lapse as it is played: every stride-th frame is kept;
// when the frames would pass the limit every other one goes and the stride doubles, so the kept
// ones stay evenly spaced through the whole level. The finished picture is always the last.

#include <cstdint>
#include <vector>

#include "app/TimelapseGif.h"

namespace keepsakes {

class TimelapseRecorder {
 public:
  // At most 10 s at 24 frames a second.
  static constexpr int kFramesPerSecond = 24;
  static constexpr int kMaxFrames = 10 * kFramesPerSecond;

  // `firstStride`: keep every firstStride-th frame from the start (a window at its full frame
  // rate need not render every frame to get a smooth time-lapse).
  explicit TimelapseRecorder(int maxFrames = kMaxFrames, std::uint64_t firstStride = 1)
      : maxFrames_(maxFrames < 2 ? 2 : maxFrames),
        firstStride_(firstStride < 1 ? 1 : firstStride),
        stride_(firstStride_) {}

  // Forgets every frame: a new level starts.
  void Reset();
  // Counts a played frame; true when it is one to keep (then Add it).
  bool Tick();
  // Keeps a played frame.
  void Add(IndexedFrame frame);
  // Keeps the finished picture as the last frame; later frames are not kept.
  void Finish(IndexedFrame frame);

  bool finished() const { return finished_; }
  const std::vector<IndexedFrame>& frames() const { return frames_; }
  std::uint64_t stride() const { return stride_; }

 private:
  int maxFrames_;
  std::uint64_t firstStride_;
  std::vector<IndexedFrame> frames_;
  std::uint64_t stride_;
  std::uint64_t ticks_ = 0;
  bool finished_ = false;
};

}  // namespace keepsakes
