#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tween/TweenError.h"

namespace tween::testing {

// Collects reported errors for the lifetime of the object, then restores the previous handler.
class ErrorCapture {
 public:
  ErrorCapture() : previous_(SetErrorHandler([this](std::string_view message) { messages_.emplace_back(message); })) {}
  ~ErrorCapture() { SetErrorHandler(std::move(previous_)); }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  const std::vector<std::string>& Messages() const { return messages_; }
  void Clear() { messages_.clear(); }
  // True when exactly one error was reported since the last call, and it mentions `word`.
  bool TakeOne(std::string_view word) {
    const bool ok = messages_.size() == 1 && messages_[0].find(word) != std::string::npos;
    messages_.clear();
    return ok;
  }

 private:
  std::vector<std::string> messages_;
  ErrorHandler previous_;
};

}  // namespace tween::testing
