#pragma once
// Writing mono 16-bit PCM WAV files: the canonical 44-byte header and little-endian samples.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace soundgen {

// Writes samples in [-1, 1] (values beyond are clamped) as 16-bit mono PCM at `sampleRate`.
// Returns false, with the reason in `error`, when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate, std::string& error);

}  // namespace soundgen
