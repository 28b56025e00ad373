/*
 * Gives components static access to the managers held by one hub object, classifies the device's
 * chip and sequences the loading fade. Awake publishes the hub in instance, and the static lookups
 * go through that reference. Classification reads two names from Android, tries a table of board
 * names, then name fragments, and splits Snapdragon chips by model number. Loading is a chain: the
 * fade's callback runs the first action and starts StopLoading, which waits, runs the second and
 * fades out.
 */
#include "core/ServiceManager.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <map>
#include <string_view>

#include "android/Android.h"
#include "audio/SoundManager.h"
#include "core/FadeInAndOutOfLoading.h"
#include "core/LevelContext.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

engine::Ref<ServiceManager> ServiceManager::instance;

const char* ToString(ProcessorType t) {
  switch (t) {
    case ProcessorType::SnapdragonHigh:
      return "SnapdragonHigh";
    case ProcessorType::SnapdragonLow:
      return "SnapdragonLow";
    case ProcessorType::MediaTek:
      return "MediaTek";
    case ProcessorType::Exynos:
      return "Exynos";
    case ProcessorType::Kirin:
      return "Kirin";
    case ProcessorType::Unknown:
      return "Unknown";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

LevelContext* ServiceManager::CurrentLevel() {
  ServiceManager* hub = instance.Get();
  return hub ? hub->level.Get() : nullptr;
}
core::SwipeStroke ServiceManager::CurrentStroke() {
  const ServiceManager* hub = instance.Get();
  // The stroke is handed out as a copy, so a caller that changes it does not affect the hub's own.
  return hub ? hub->stroke : core::SwipeStroke{};
}

LevelContext& ServiceManager::Level() { return *instance->level; }
UIManager* ServiceManager::CurrentUIManager() {
  ServiceManager* hub = instance.Get();
  return hub ? hub->uiManager.Get() : nullptr;
}
SoundManager* ServiceManager::CurrentSoundManager() {
  ServiceManager* hub = instance.Get();
  return hub ? hub->soundManager.Get() : nullptr;
}

void ServiceManager::Awake() {
  // Until a hub has done this, the Current lookups return nullptr and Level() throws.
  instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void ServiceManager::Start() { StartRoutine(FirstFrame()); }

engine::Routine ServiceManager::FirstFrame() {
  soundManager->PlayBGMusic();
  // From here on no component's diagnostic line is emitted (the hidden log switch turns it back on).
  engine::Log::SetEnabled(false);
  co_await engine::WaitForSeconds{0.5f};
}

int ServiceManager::systemFrequence() const { return engine::SystemInfo::processorFrequency(); }
int ServiceManager::systemMemory() const { return engine::SystemInfo::systemMemorySize(); }
int ServiceManager::processorCount() const { return engine::SystemInfo::processorCount(); }

int ServiceManager::ExtractSnapdragonModel(const std::string& platform) {
  // "sdm660" gives 660 and "sm8250" gives 8250. "msmnile" has no digits after "msm", contains no
  // "sdm" and has none after "sm" either, so it ends at INT_MAX.
  for (std::string_view prefix : {"msm", "sdm", "sm"}) {
    const auto at = platform.find(prefix);
    if (at == std::string::npos) continue;
    const char* begin = platform.data() + at + prefix.size();
    const char* end = begin;
    const char* last = platform.data() + platform.size();
    while (end != last && *end >= '0' && *end <= '9') ++end;
    int value = 0;
    const auto r = std::from_chars(begin, end, value);
    // An empty run or one too long for 32 bits does not parse: try the next prefix.
    if (begin != end && r.ec == std::errc{} && r.ptr == end) return value;
  }
  return INT_MAX;
}

ProcessorType ServiceManager::GetProcessorType() const {
  // Returning here keeps the Java bridge untouched on other platforms.
  if (engine::Application::platform() != engine::RuntimePlatform::Android) return ProcessorType::Unknown;

  auto& bridge = android::Android::Bridge();
  const std::string hardware = bridge.GetStaticStringField("android.os.Build", "HARDWARE");
  const std::string platform = bridge.CallStaticString("android.os.SystemProperties", "get", {"ro.board.platform"});

  // Built on every call, like the rest of the classification.
  const std::map<std::string, int> boards{{"kona", 865},  {"bengal", 662}, {"lito", 765}, {"trinket", 720},
                                          {"atoll", 730}, {"sdm", 0},      {"msm", 0}};
  std::string lower = platform;
  // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
  // hence the cast to unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  auto contains = [](const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; };
  bool snapdragon = false;
  int model = 0;
  // The table needs the whole lower-cased name to match, while the fragment tests below are
  // case-sensitive and look at the names as read.
  if (auto it = boards.find(lower); it != boards.end()) {
    snapdragon = true;
    model = it->second;
  } else if (contains(hardware, "qcom") || contains(platform, "msm") || contains(platform, "sdm") ||
             contains(platform, "sm")) {
    snapdragon = true;
    model = ExtractSnapdragonModel(platform);
  }
  // Only 1 to 720 counts as low, so "trinket" (720) is low and "atoll" (730) high. The table's 0
  // and the INT_MAX of an unparsed name both fall outside the range and give SnapdragonHigh.
  if (snapdragon) return (model >= 1 && model <= 720) ? ProcessorType::SnapdragonLow : ProcessorType::SnapdragonHigh;
  if (contains(hardware, "mt") || contains(platform, "mt")) return ProcessorType::MediaTek;
  if (contains(hardware, "exynos") || contains(platform, "exynos")) return ProcessorType::Exynos;
  if (contains(hardware, "kirin") || contains(platform, "kirin")) return ProcessorType::Kirin;
  return ProcessorType::Unknown;
}

void ServiceManager::StartLoading(std::function<void()> callBack, std::function<void()> callBack2) {
  // The fade's callback runs later, so it holds a reference it can test instead of a bare this;
  // callBack itself might also have ended the hub's life by the time of that test.
  engine::Ref<ServiceManager> self(this);
  newLoading->FadingEffectOfLoading(1.0f, 0.2f,
                                    [self, callBack = std::move(callBack), callBack2 = std::move(callBack2)] {
                                      if (callBack) callBack();
                                      if (self) self->StartRoutine(self->StopLoading(0.1f, callBack2));
                                    });
}

// CallBack is taken by value because the coroutine keeps its own copy of it across the first wait;
// a reference to the caller's function could dangle by then.
engine::Routine ServiceManager::StopLoading(float time, std::function<void()> CallBack) {
  co_await engine::WaitForSeconds{time};
  if (CallBack) CallBack();
  co_await engine::WaitForSeconds{0.0f};
  newLoading->FadingEffectOfLoading(0.0f, 0.8f, nullptr);
}
