#pragma once

#include <functional>
#include <map>
#include <string>

namespace android {

// The device the game believes it runs on: what the simulated Java bridge answers and what the
// game's quality heuristics read. Defaults describe a modest, unnamed non-Android machine so a
// partly filled profile still yields usable numbers.
struct DeviceProfile {
  std::string name;
  bool isAndroid = false;
  std::string hardware;       // android.os.Build.HARDWARE
  std::string boardPlatform;  // system property "ro.board.platform"
  int memoryMB = 2048;
  int clockMHz = 1800;
  int cores = 4;
  // Whether the game gets an activity when its window opens; false runs the Android paths that
  // find none (toasts dropped, intents not started).
  bool hasActivity = true;
  // Further system properties by name; "ro.board.platform" is always served from boardPlatform.
  std::map<std::string, std::string, std::less<>> systemProperties;
};

}  // namespace android
