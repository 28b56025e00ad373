#pragma once
// What the player feels of the frame: the time spent drawing each frame, and the delay from an
// input event (its SDL timestamp) to the presenting of the first frame drawn after it.

#include <cstdint>

namespace desktop {

class FrameTimings {
 public:
  // An input event arrived with this SDL timestamp (ms); only the first since the last present counts.
  void NoteInput(std::uint32_t eventMs);
  // A frame was drawn in drawMs (before presenting, so vsync waits are not counted) and presented
  // at presentMs (SDL ticks).
  void NoteFrame(double drawMs, std::uint32_t presentMs);

  // Drawing time of the last frame, on average, and at most (ms).
  double lastDrawMs() const { return lastDrawMs_; }
  double averageDrawMs() const { return frames_ ? totalDrawMs_ / static_cast<double>(frames_) : 0.0; }
  double maxDrawMs() const { return maxDrawMs_; }
  // The delay of the last input that reached the screen, -1 before any.
  double lastInputLatencyMs() const { return lastLatencyMs_; }
  // Average and largest input delay (ms).
  double averageInputLatencyMs() const { return inputs_ ? totalLatencyMs_ / static_cast<double>(inputs_) : 0.0; }
  double maxInputLatencyMs() const { return maxLatencyMs_; }
  // Frames drawn, and inputs that reached a drawn frame.
  std::uint64_t frames() const { return frames_; }
  std::uint64_t inputsShown() const { return inputs_; }

 private:
  bool inputPending_ = false;
  std::uint32_t inputMs_ = 0;
  double lastDrawMs_ = 0.0, totalDrawMs_ = 0.0, maxDrawMs_ = 0.0;
  double lastLatencyMs_ = -1.0, totalLatencyMs_ = 0.0, maxLatencyMs_ = 0.0;
  std::uint64_t frames_ = 0, inputs_ = 0;
};

}  // namespace desktop
