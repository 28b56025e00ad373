#pragma once

#include <functional>
#include <string_view>

namespace tween {

// Receives one message about bad input to the tween system. The offending call has already been
// ignored or corrected, so the handler only has to tell someone.
using ErrorHandler = std::function<void(std::string_view message)>;

// Replaces the process-wide handler and returns the previous one; an empty handler restores the
// default, which writes to stderr. Not thread-safe: install it at startup (or in a test fixture).
ErrorHandler SetErrorHandler(ErrorHandler handler);

// Passes `message` to the current handler.
void ReportError(std::string_view message);

}  // namespace tween
