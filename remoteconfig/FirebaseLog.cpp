#include "remoteconfig/FirebaseLog.h"

#include "engine/Log.h"
#include "servicebase/DebugAds.h"

namespace remoteconfig {

namespace {

// A getter's log line must never become the getter's failure: a missing logger class is the
// platform's fault and is reported as such.
template <class F>
void Safely(F&& log) {
  try {
    log();
  } catch (const std::exception& e) {
    engine::Log::PlatformError(std::string("the Firebase log line was lost: ") + e.what());
  }
}

}  // namespace

void Log(const std::string& message) {
  Safely([&] { DebugAds::Log(DebugTag::Firebase, message); });
}

void LogError(const std::string& message) {
  Safely([&] { DebugAds::LogError(DebugTag::Firebase, message); });
}

void LogException(const std::exception& e) {
  Safely([&] { DebugAds::LogException(DebugTag::Firebase, e); });
}

}  // namespace remoteconfig
