/*
 * Thins a time-lapse as it grows: Tick picks the frames due at the current stride, and Add, on
 * reaching the limit, drops every other frame and doubles the stride.
 */
#include "app/TimelapseRecorder.h"

#include <utility>

namespace keepsakes {

void TimelapseRecorder::Reset() {
  frames_.clear();
  stride_ = firstStride_;
  ticks_ = 0;
  finished_ = false;
}

bool TimelapseRecorder::Tick() {
  if (finished_) return false;
  return ticks_++ % stride_ == 0;
}

void TimelapseRecorder::Add(IndexedFrame frame) {
  if (finished_) return;
  frames_.push_back(std::move(frame));
  // One place stays free for the finished picture.
  if (static_cast<int>(frames_.size()) < maxFrames_) return;
  // At limit 240 and stride 1, ticks 0, 2 … 238 stay; tick 240 is due next.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < frames_.size(); i += 2, ++kept)
    if (kept != i) frames_[kept] = std::move(frames_[i]);
  frames_.resize(kept);
  stride_ *= 2;
}

void TimelapseRecorder::Finish(IndexedFrame frame) {
  if (finished_) return;
  frames_.push_back(std::move(frame));
  finished_ = true;
}

}  // namespace keepsakes
