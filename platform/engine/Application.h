#pragma once
// What the game may ask about the application and the device it runs on. The program sets these
// at start-up (from the chosen device profile and the command line); tests set them directly.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, WindowsPlayer, OSXPlayer, IPhonePlayer };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const char* ToString(RuntimePlatform p);
const char* ToString(NetworkReachability r);
// The short names of the command line: "lan", "carrier", "none".
const char* ReachabilityName(NetworkReachability r);
// The reachability named so; std::nullopt for any other text.
std::optional<NetworkReachability> ParseReachability(std::string_view name);
// The next in the window key's cycle: lan, carrier, none, lan.
NetworkReachability NextReachability(NetworkReachability r);

struct ApplicationInfo {
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string identifier = "com.larchway.tracepaint";
  std::string version = "0.1.0";
  std::string productName = "Trace & Paint";
  int targetFrameRate = -1;
  std::string systemLanguage = "English";
  // The simulated device's reachability: --network sets it, the window's F9 key cycles it.
  NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // Whether the game runs inside an editor; the desktop program never does (tests may say so).
  bool isEditor = false;
  // Opens an address with the system; the desktop backend installs one. Without one, addresses
  // are only recorded.
  std::function<void(const std::string&)> openUrlHandler;
  std::vector<std::string> openedUrls;
  std::string dataPath;  // where the game keeps its files
};

class Application {
 public:
  static RuntimePlatform platform();
  static const std::string& identifier();
  static const std::string& version();
  static const std::string& productName();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static const std::string& systemLanguage();
  static NetworkReachability internetReachability();
  static bool isEditor();
  // Opens an address with the system (recorded for tests in every case).
  static void OpenURL(const std::string& url);
  static const std::string& persistentDataPath();
  static ApplicationInfo& info();
};

// Screen size in pixels, dpi and the sleep timeout.
class Screen {
 public:
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
  static int width();
  static int height();
  static float dpi();
  static void SetResolution(int width, int height);
  static int sleepTimeout();
  static void SetSleepTimeout(int value);
};

// Memory, clock and cores of the device, as the platform reports them.
class SystemInfo {
 public:
  static int systemMemorySize();    // MB
  static int processorFrequency();  // MHz
  static int processorCount();
  static void Set(int memoryMB, int clockMHz, int cores);
};

// The graphics quality level, an index into the named levels.
class QualitySettings {
 public:
  static int GetQualityLevel();
  static void SetQualityLevel(int level);
  static const std::vector<std::string>& names();
};

}  // namespace engine
