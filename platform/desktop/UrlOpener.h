#pragma once
// Opening an address with the desktop's handler (xdg-open). The address is passed as one argument
// to a spawned process, never through a shell, and only web and mail addresses are opened.

#include <string>

namespace desktop {

// Whether the address is one we hand to the system: http://, https:// or mailto:, without control
// characters.
bool IsOpenableUrl(const std::string& url);
// Starts `opener url` (default xdg-open, looked up in PATH) without waiting for it; false with the
// reason when the address is refused or the program cannot be started.
bool OpenUrlWithSystem(const std::string& url, std::string* error, const std::string& opener = "xdg-open");

}  // namespace desktop
