#pragma once
// Keeps the frames of one level's time-lapse as it is played: every stride-th frame is kept;
// when the frames would pass the limit every other one goes and the stride doubles, so the kept
// ones stay evenly spaced through the whole level. The finished picture is always the last.
// A frame is whatever the keeper records (a picture's recorded state, in the game).

#include <cstdint>
#include <utility>
#include <vector>

namespace keepsakes {

template <class Frame>
class TimelapseRecorder {
 public:
  // At most 10 s at 24 frames a second.
  static constexpr int kFramesPerSecond = 24;
  static constexpr int kMaxFrames = 10 * kFramesPerSecond;

  // `firstStride`: keep every firstStride-th frame from the start (a window at its full frame
  // rate need not keep every frame to get a smooth time-lapse).
  explicit TimelapseRecorder(int maxFrames = kMaxFrames, std::uint64_t firstStride = 1)
      : maxFrames_(maxFrames < 2 ? 2 : maxFrames),
        firstStride_(firstStride < 1 ? 1 : firstStride),
        stride_(firstStride_) {}

  // Forgets every frame: a new level starts.
  void Reset() {
    frames_.clear();
    stride_ = firstStride_;
    ticks_ = 0;
    finished_ = false;
  }
  // Counts a played frame; true when it is one to keep (then Add it).
  bool Tick() {
    if (finished_) return false;
    return ticks_++ % stride_ == 0;
  }
  // Keeps a played frame.
  void Add(Frame frame) {
    if (finished_) return;
    frames_.push_back(std::move(frame));
    // One place stays free for the finished picture.
    if (static_cast<int>(frames_.size()) < maxFrames_) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < frames_.size(); i += 2, ++kept)
      if (kept != i) frames_[kept] = std::move(frames_[i]);
    frames_.resize(kept);
    stride_ *= 2;
  }
  // Keeps the finished picture as the last frame; later frames are not kept.
  void Finish(Frame frame) {
    if (finished_) return;
    frames_.push_back(std::move(frame));
    finished_ = true;
  }

  bool finished() const { return finished_; }
  const std::vector<Frame>& frames() const { return frames_; }
  std::uint64_t stride() const { return stride_; }

 private:
  int maxFrames_;
  std::uint64_t firstStride_;
  std::vector<Frame> frames_;
  std::uint64_t stride_;
  std::uint64_t ticks_ = 0;
  bool finished_ = false;
};

}  // namespace keepsakes
