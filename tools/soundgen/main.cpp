// tracepaint-soundgen: writes the game's sounds as WAV files into a folder.
//   tracepaint-soundgen <output folder>

#include <cstdio>
#include <string>

#include "tools/soundgen/SoundClips.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]).empty() || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: tracepaint-soundgen <output folder>\n");
    return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
  }
  std::string error;
  if (!soundgen::WriteAll(argv[1], error)) {
    std::fprintf(stderr, "tracepaint-soundgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
