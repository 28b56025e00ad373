#pragma once
// How the desktop backend opens: a window or an off-screen surface of the given size, and where
// pictures and sounds are looked up.

#include <string>
#include <vector>

namespace desktop {

struct DesktopOptions {
  int width = 540;  // window size in points (pixels off-screen); portrait 9:16
  int height = 960;
  bool window = true;                // false draws into an off-screen surface: no display needed
  std::vector<std::string> artDirs;  // searched in order for sprite pictures (PNG, SVG)
  std::string soundDir;              // sound clips (WAV, OGG); empty plays nothing
  bool audio = true;                 // false skips opening the audio device
  bool vsync = true;
  std::string title = "Trace & Paint";
};

}  // namespace desktop
