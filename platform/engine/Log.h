#pragma once
// The engine log. Game diagnostics go through Log::Info/Warning/Error, which obey one global
// switch (the game switches it off on its first frame). Faults of the platform layer itself (a
// broken content file, a corrupt store, a failed routine) go through Log::PlatformError, which is
// never switched off: the player's data and the developer's content must not fail silently.
// Every emitted line also reaches the installed sinks, so tests can read them. Lines may come from
// any thread; the capture is read on the main thread.

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, PlatformError };

const char* ToString(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  // Always emitted, whatever the switch says.
  static void PlatformError(const std::string& message);

  // The global switch of game diagnostics.
  static bool enabled();
  static void SetEnabled(bool on);

  // Where lines go besides the capture buffer: stderr by default; nullptr silences stderr.
  static void SetConsole(Sink sink);
  // Every line emitted since the last ClearCaptured, for tests and the headless report.
  static const std::vector<std::string>& Captured();
  static void ClearCaptured();
  // True if a captured line contains the text.
  static bool Contains(const std::string& text);
  // Restores the defaults (switch on, stderr console, empty capture).
  static void Reset();
};

}  // namespace engine
