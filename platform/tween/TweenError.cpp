/*
 * One process-wide handler lives in a function-local static, built on first use, so even a report
 * made during static initialisation finds it; while it is empty, messages go to stderr.
 */
#include "tween/TweenError.h"

#include <fmt/format.h>

#include <cstdio>
#include <utility>

namespace tween {
namespace {

ErrorHandler& CurrentHandler() {
  static ErrorHandler handler;
  return handler;
}

}  // namespace

ErrorHandler SetErrorHandler(ErrorHandler handler) { return std::exchange(CurrentHandler(), std::move(handler)); }

void ReportError(std::string_view message) {
  const ErrorHandler& handler = CurrentHandler();
  if (handler) {
    handler(message);
  } else {
    fmt::print(stderr, "tween: {}\n", message);
  }
}

}  // namespace tween
