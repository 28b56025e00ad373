#pragma once
// The ads package's tagged log lines and its "UseLogs" switch, as reporting uses them.

#include <string>

namespace PackageLog {

void Sdk(const std::string& message);
void SdkError(const std::string& message);
bool UseLogs();

}  // namespace PackageLog
