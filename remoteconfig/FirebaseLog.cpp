#include "remoteconfig/FirebaseLog.h"

#include "engine/Log.h"

namespace remoteconfig {

// Interim: the engine log carries the tagged lines until the ads package's log bridge exists.
void Log(const std::string& message) { engine::Log::Info("[Firebase] " + message); }

void LogError(const std::string& message) { engine::Log::Error("[Firebase] " + message); }

void LogException(const std::exception& e) {
  LogError(std::string("Exception > Message : ") + e.what() + ", StackTrace : ");
}

}  // namespace remoteconfig
