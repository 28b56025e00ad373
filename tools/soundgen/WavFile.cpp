/*
 * Builds a complete WAV file in memory and writes it out in one go. WriteWav appends the header
 * fields and then the samples through the Put helpers, which fix the byte order whatever the
 * machine's own. The order of the calls is the file layout.
 */
#include "tools/soundgen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace soundgen {

namespace {

// Low byte first: 0x1234 is stored as 34 12.
void PutU16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFFu));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>((v >> shift) & 0xFFu));
}

// A four-letter literal is char[5] with its terminating zero, which tag + 4 leaves out; other
// lengths do not compile.
void PutTag(std::vector<unsigned char>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate, std::string& error) {
  constexpr std::uint16_t kChannels = 1;
  constexpr std::uint16_t kBits = 16;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<unsigned char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: the 44 header bytes less the 8 of the tag and the size itself.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, kChannels);
  PutU32(out, static_cast<std::uint32_t>(sampleRate));
  PutU32(out, static_cast<std::uint32_t>(sampleRate) * kChannels * kBits / 8);
  PutU16(out, kChannels * kBits / 8);
  PutU16(out, kBits);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (float s : samples) {
    // Clamping first keeps the result within 16 bits: 1.0 gives 32767, -1.0 gives -32767.
    const float clamped = std::clamp(s, -1.0f, 1.0f);
    const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    PutU16(out, static_cast<std::uint16_t>(value));
  }

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot open " + path.string() + " for writing";
    return false;
  }
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // Buffered bytes may fail only when flushed, so the result is tested here.
  if (!file.flush()) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace soundgen
