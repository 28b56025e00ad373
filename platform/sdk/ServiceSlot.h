#pragma once
// The installed implementation of one SDK facility. The program installs the simulations at
// start-up, tests install their own; an empty slot drops every call, as a missing SDK would.
// Get is safe from any thread: callers hold the returned pointer for the length of one call.

#include <memory>
#include <mutex>

namespace sdk {

template <class T>
class ServiceSlot {
 public:
  void Install(std::shared_ptr<T> service) {
    std::lock_guard lock(mutex_);
    service_ = std::move(service);
  }
  std::shared_ptr<T> Get() const {
    std::lock_guard lock(mutex_);
    return service_;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> service_;
};

}  // namespace sdk
