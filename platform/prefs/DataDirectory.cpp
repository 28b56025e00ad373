/*
 * Tries environment variables in a fixed order and returns the first usable path, without creating
 * it or checking that it exists.
 */
#include "prefs/DataDirectory.h"

#include <cstdlib>
#include <string_view>

namespace prefs {

namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  // A string_view must not be built from null, so unset reads as empty; an empty XDG_DATA_HOME
  // path is not absolute and falls through to HOME.
  return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

std::filesystem::path DefaultDataDirectory() {
  if (const std::string_view explicitDir = Env("TRACEPAINT_DATA_DIR"); !explicitDir.empty()) {
    return std::filesystem::path(explicitDir);
  }
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const std::filesystem::path xdg(Env("XDG_DATA_HOME")); xdg.is_absolute()) {
    return xdg / "tracepaint";
  }
  if (const std::string_view home = Env("HOME"); !home.empty()) {
    return std::filesystem::path(home) / ".local" / "share" / "tracepaint";
  }
  return std::filesystem::path("tracepaint");
}

}  // namespace prefs
