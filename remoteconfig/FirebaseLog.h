#pragma once
// The remote-configuration layer's tagged log: every "RemoteValue" and "RemoteKey" line goes
// out under the Firebase tag as "[Firebase] <message>" through the ads package's log bridge. A
// line that cannot be written is reported as a platform error, never thrown to the caller.

#include <exception>
#include <string>

namespace remoteconfig {

void Log(const std::string& message);
void LogError(const std::string& message);
void LogException(const std::exception& e);

}  // namespace remoteconfig
