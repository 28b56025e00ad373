/*
 * Gives game code static access to application, screen, device and quality settings. No values are
 * held here apart from the list of quality names: each getter and setter goes to Engine::Current()
 * at the time of the call, so results follow whichever engine is current. The application's
 * settings sit together in one ApplicationInfo, reached through info(), while screen, device and
 * quality values are fields of the engine itself. The rest turns platform and reachability values
 * into names and back.
 */
#include "engine/Application.h"

#include "engine/Engine.h"

namespace engine {

const char* ToString(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
      return "OSXPlayer";
    case RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "?";
}

const char* ToString(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable:
      return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
  }
  return "?";
}

// The reference is writable, so start-up code and tests change settings through it. The string
// getters below return references into the same object and show later changes.
ApplicationInfo& Application::info() { return Engine::Current().app(); }
RuntimePlatform Application::platform() { return info().platform; }
const std::string& Application::identifier() { return info().identifier; }
const std::string& Application::version() { return info().version; }
const std::string& Application::productName() { return info().productName; }
int Application::targetFrameRate() { return info().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { info().targetFrameRate = fps; }
const std::string& Application::systemLanguage() { return info().systemLanguage; }
NetworkReachability Application::internetReachability() { return info().internetReachability; }
const char* ReachabilityName(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable:
      return "none";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "carrier";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "lan";
  }
  return "none";
}

// Compares with the names ReachabilityName gives, so both directions stay in step. The match is
// exact: "lan" is found, "LAN" and empty text are not. A new enumerator must be added to this list
// to be parsed.
std::optional<NetworkReachability> ParseReachability(std::string_view name) {
  for (NetworkReachability r : {NetworkReachability::ReachableViaLocalAreaNetwork,
                                NetworkReachability::ReachableViaCarrierDataNetwork, NetworkReachability::NotReachable})
    if (name == ReachabilityName(r)) return r;
  return std::nullopt;
}

// Three calls lead back to the starting value; a value outside the enum restarts the cycle at the
// local network.
NetworkReachability NextReachability(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return NetworkReachability::ReachableViaCarrierDataNetwork;
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return NetworkReachability::NotReachable;
    case NetworkReachability::NotReachable:
      return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool Application::isEditor() { return info().isEditor; }
const std::string& Application::persistentDataPath() { return info().dataPath; }

void Application::OpenURL(const std::string& url) {
  auto& i = info();
  // Recorded before the handler runs, so the address is in the list even when no handler is
  // installed or it fails to open anything. Entries are not removed here.
  i.openedUrls.push_back(url);
  if (i.openUrlHandler) i.openUrlHandler(url);
}

int Screen::width() { return Engine::Current().screenWidth; }
int Screen::height() { return Engine::Current().screenHeight; }
float Screen::dpi() { return Engine::Current().dpi; }
// Each side is kept at 1 or more, so SetResolution(0, -5) stores 1×1 and code dividing by a side
// does not meet zero.
void Screen::SetResolution(int w, int h) {
  Engine::Current().screenWidth = w > 0 ? w : 1;
  Engine::Current().screenHeight = h > 0 ? h : 1;
}
int Screen::sleepTimeout() { return Engine::Current().sleepTimeout; }
void Screen::SetSleepTimeout(int v) { Engine::Current().sleepTimeout = v; }

int SystemInfo::systemMemorySize() { return Engine::Current().memoryMB; }
int SystemInfo::processorFrequency() { return Engine::Current().clockMHz; }
int SystemInfo::processorCount() { return Engine::Current().cores; }
void SystemInfo::Set(int memoryMB, int clockMHz, int cores) {
  Engine& e = Engine::Current();
  e.memoryMB = memoryMB;
  e.clockMHz = clockMHz;
  e.cores = cores;
}

// Built on the first call and kept for the program's life, so the reference stays valid. The order
// matters, as the quality level is an index into it.
const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> n{"Low", "Medium", "High", "Ultra"};
  return n;
}
int QualitySettings::GetQualityLevel() { return Engine::Current().qualityLevel; }
void QualitySettings::SetQualityLevel(int level) {
  // The upper bound follows the list: with four names, 7 becomes 3 and -1 becomes 0.
  const int last = static_cast<int>(names().size()) - 1;
  Engine::Current().qualityLevel = level < 0 ? 0 : (level > last ? last : level);
}

}  // namespace engine
