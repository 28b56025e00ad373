/*
 * Sends log lines to a capture buffer and then to a replaceable console sink. The switch is tested
 * before Emit, so suppressed diagnostics reach neither, while platform errors go straight to Emit.
 * One lock covers Emit and changes of the sink or buffer.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
  bool enabled = true;
  Log::Sink console = [](LogLevel level, const std::string& line) {
    std::fprintf(stderr, "[%s] %s\n", ToString(level), line.c_str());
  };
  std::vector<std::string> captured;
};
// The platform's workers (a time-lapse drawn off the main thread) report their faults here too.
// Recursive: a console sink may itself log.
std::recursive_mutex& Lock() {
  // Built on first use, so logging also works during static initialisation.
  static std::recursive_mutex m;
  return m;
}
LogState& State() {
  static LogState s;
  return s;
}
void Emit(LogLevel level, const std::string& message) {
  const std::lock_guard lock(Lock());
  auto& s = State();
  // Bounded so a long headless run cannot grow it without end.
  if (s.captured.size() >= 100000) s.captured.erase(s.captured.begin(), s.captured.begin() + 50000);
  // Stored before the sink runs, so a throwing sink loses nothing. At 100000 lines the oldest
  // 50000 go first, leaving 50001 after this one.
  s.captured.push_back(message);
  // Runs with the lock held, so a slow sink delays other logging threads, and a sink that logs
  // must not do so endlessly.
  if (s.console) s.console(level, message);
}
}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "Info";
    case LogLevel::Warning:
      return "Warning";
    case LogLevel::Error:
      return "Error";
    case LogLevel::PlatformError:
      return "PlatformError";
  }
  return "?";
}

void Log::Info(const std::string& m) {
  if (State().enabled) Emit(LogLevel::Info, m);
}
void Log::Warning(const std::string& m) {
  if (State().enabled) Emit(LogLevel::Warning, m);
}
void Log::Error(const std::string& m) {
  if (State().enabled) Emit(LogLevel::Error, m);
}
void Log::PlatformError(const std::string& m) { Emit(LogLevel::PlatformError, m); }
bool Log::enabled() { return State().enabled; }
void Log::SetEnabled(bool on) { State().enabled = on; }
void Log::SetConsole(Sink sink) {
  const std::lock_guard lock(Lock());
  State().console = std::move(sink);
}
// This is the live buffer, not a copy: later lines, trimming and clearing change it under a held
// reference.
const std::vector<std::string>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() {
  const std::lock_guard lock(Lock());
  State().captured.clear();
}
// Case-sensitive; trimmed lines are no longer found.
bool Log::Contains(const std::string& text) {
  const std::lock_guard lock(Lock());
  for (const auto& l : State().captured)
    if (l.find(text) != std::string::npos) return true;
  return false;
}
void Log::Reset() {
  const std::lock_guard lock(Lock());
  State() = LogState{};
}

}  // namespace engine
