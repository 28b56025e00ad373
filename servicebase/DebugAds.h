#pragma once
// The service layer's tagged log bridge: every line "[Tag] message" goes to the Android-side
// logger class "com.larchway.utils.Logger" (logMessage, logWarning, logError), which decides what
// becomes visible. Not gated by the "UseLogs" switch. Safe from any thread once the Java classes
// are registered (they are, before any SDK thread starts); holds no lock of its own.

#include <exception>
#include <string>
#include <string_view>

#include "servicebase/DebugTag.h"

class DebugAds {
 public:
  DebugAds() = delete;

  // The logger class, looked up by this name on every call (a cached class pointer would dangle
  // if the class were registered again).
  static constexpr std::string_view m_logger = "com.larchway.utils.Logger";

  // "[tag] message" to logMessage / logWarning / logError. Throws android::JavaException when the
  // logger class is missing.
  static void Log(DebugTag tag, std::string_view message);
  static void LogWarning(DebugTag tag, std::string_view message);
  static void LogError(DebugTag tag, std::string_view message);
  // LogError(tag, "Exception > Message : <what>, StackTrace : <trace>"). C++ exceptions carry no
  // stack trace, so the trace is empty.
  static void LogException(DebugTag tag, const std::exception& exception);
  // The same for any caught exception (a non-standard one reads "unknown exception").
  static void LogException(DebugTag tag, const std::exception_ptr& exception);

  // The exact line handed to the logger, "[tag] message".
  static std::string Format(DebugTag tag, std::string_view message);
  // The message of a caught exception: what() or "unknown exception".
  static std::string MessageOf(const std::exception_ptr& exception);
};
