#pragma once
// The game's sounds, synthesised: a gentle music loop, button clicks, completion chimes and the
// looping tracing and painting sounds. Every clip is deterministic, peaks at -1 dB (never clips)
// and, when it loops, ends where it begins.

#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 22050;

struct ClipSpec {
  std::string name;  // the clip name the game plays; the file is <name>.wav
  float seconds;     // length
  bool loops;        // played as a loop, so its end joins its start
};

// Every clip the game plays, in a fixed order.
const std::vector<ClipSpec>& Clips();
// The samples of a clip, in [-1, 1], kSampleRate per second; empty for an unknown name.
std::vector<float> Synthesise(const std::string& name);
// Writes every clip as <dir>/<name>.wav, creating the folder; false with the reason on failure.
bool WriteAll(const std::filesystem::path& dir, std::string& error);

}  // namespace soundgen
