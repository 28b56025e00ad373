/*
 * Collects running totals and maxima of drawing time and input delay, pairing a pending input with
 * the next frame noted.
 */
#include "desktop/FrameTimings.h"

#include <algorithm>

namespace desktop {

void FrameTimings::NoteInput(std::uint32_t eventMs) {
  // Keeping the oldest event makes the figure the longest wait among the inputs that one frame
  // answers.
  if (inputPending_) return;
  inputPending_ = true;
  inputMs_ = eventMs;
}

void FrameTimings::NoteFrame(double drawMs, std::uint32_t presentMs) {
  ++frames_;
  lastDrawMs_ = drawMs;
  totalDrawMs_ += drawMs;
  maxDrawMs_ = std::max(maxDrawMs_, drawMs);
  if (!inputPending_) return;
  inputPending_ = false;
  // Unsigned difference: correct across the 49-day wrap of the tick counter.
  lastLatencyMs_ = static_cast<double>(static_cast<std::uint32_t>(presentMs - inputMs_));
  totalLatencyMs_ += lastLatencyMs_;
  maxLatencyMs_ = std::max(maxLatencyMs_, lastLatencyMs_);
  ++inputs_;
}

}  // namespace desktop
