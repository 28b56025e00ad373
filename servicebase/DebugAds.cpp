/*
 * Formats tagged lines and passes them to a static method of the Java logger. The three level
 * methods differ only in the Java method name given to Send, and both LogException overloads end
 * in LogError.
 */
#include "servicebase/DebugAds.h"

#include <array>

#include "android/Android.h"

namespace {
void Send(const char* method, DebugTag tag, std::string_view message) {
  // The span passed below only points at this array, so the array must outlive the call.
  const std::array<std::string, 1> args{DebugAds::Format(tag, message)};
  android::Android::Bridge().CallStatic(DebugAds::m_logger, method, std::span<const std::string>(args));
}
}  // namespace

std::string DebugAds::Format(DebugTag tag, std::string_view message) {
  std::string line = "[";
  line += ToString(tag);
  line += "] ";
  line += message;
  return line;
}

void DebugAds::Log(DebugTag tag, std::string_view message) { Send("logMessage", tag, message); }
void DebugAds::LogWarning(DebugTag tag, std::string_view message) { Send("logWarning", tag, message); }
void DebugAds::LogError(DebugTag tag, std::string_view message) { Send("logError", tag, message); }

void DebugAds::LogException(DebugTag tag, const std::exception& exception) {
  LogError(tag, std::string("Exception > Message : ") + exception.what() + ", StackTrace : ");
}

std::string DebugAds::MessageOf(const std::exception_ptr& exception) {
  try {
    // Rethrowing is the way to see the type behind an exception_ptr. A null one must not be
    // rethrown, so it skips to the fallback text.
    if (exception) std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown exception";
}

void DebugAds::LogException(DebugTag tag, const std::exception_ptr& exception) {
  LogError(tag, "Exception > Message : " + MessageOf(exception) + ", StackTrace : ");
}
