#pragma once
// Watching a time-lapse being saved on its worker: a gate that holds the saving thread after a
// chosen frame until the test lets it go (or the save is stopped), and a wait for the result.
// Both wait on state, up to a deadline no loaded machine reaches.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "app/TimelapseSaver.h"

namespace test_support {

using namespace std::chrono_literals;

// Far beyond what a loaded machine needs; only a fault waits this long.
constexpr auto kDeadline = 120s;

// Holds the saving thread after a chosen frame until the test lets it go (or the save is
// stopped), and tells the test which thread drew.
class Gate {
 public:
  explicit Gate(std::size_t at) : at_(at) {}

  keepsakes::TimelapseFrameDone Hook() {
    return [this](std::size_t done, const std::stop_token& stop) {
      std::unique_lock lock(mutex_);
      drawer_ = std::this_thread::get_id();
      if (done != at_ || open_) return;
      reached_ = true;
      changed_.notify_all();
      changed_.wait_for(lock, stop, kDeadline, [&] { return open_; });
    };
  }
  // Until the saving thread is held; false after the deadline.
  bool WaitReached() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kDeadline, [&] { return reached_; });
  }
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  std::thread::id drawer() {
    const std::lock_guard lock(mutex_);
    return drawer_;
  }

 private:
  const std::size_t at_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  bool reached_ = false;
  bool open_ = false;
  std::thread::id drawer_;
};

// Until `take` gives a save's result (TakeResult of a saver or its owner); nullopt after the
// deadline.
inline std::optional<keepsakes::TimelapseSaved> WaitForResult(
    const std::function<std::optional<keepsakes::TimelapseSaved>()>& take) {
  const auto until = std::chrono::steady_clock::now() + kDeadline;
  while (std::chrono::steady_clock::now() < until) {
    if (auto saved = take()) return saved;
    std::this_thread::sleep_for(2ms);  // a look now and then, not a wait for a count
  }
  return std::nullopt;
}

}  // namespace test_support
