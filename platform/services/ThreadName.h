#pragma once
// The name a thread goes by in the call logs: "main" for the game's main thread, the worker's
// name for a service worker, or what a thread set for itself ("other" otherwise).

#include <string>
#include <string_view>

namespace services {

// Names the calling thread (also for debuggers and sanitizer reports, cut to 15 characters).
void SetThreadName(std::string_view name);
// The calling thread's name.
std::string ThreadName();

}  // namespace services
