/*
 * Tags messages with [SDK] before logging them; the switch is on only when the stored value is
 * exactly 1.
 */
#include "analytics/PackageLog.h"

#include "engine/Log.h"
#include "prefs/PlayerPrefs.h"

namespace PackageLog {

void Sdk(const std::string& message) { engine::Log::Info("[SDK] " + message); }
void SdkError(const std::string& message) { engine::Log::PlatformError("[SDK] " + message); }
bool UseLogs() { return prefs::PlayerPrefs::GetInt("UseLogs", 0) == 1; }

}  // namespace PackageLog
