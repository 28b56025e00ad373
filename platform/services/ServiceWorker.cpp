/*
 * Keeps timed tasks in a heap and runs them on one thread. Post adds tasks from other threads or
 * from a running task; Loop takes them out, either when RunHead sets handed_ or when the steady
 * clock reaches their due time. wake_ signals the worker, done_ signals the waiting host, and
 * mutex_ guards the heap and both flags but is released while a task runs.
 */
#include "services/ServiceWorker.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "services/ServiceHost.h"
#include "services/ThreadName.h"

namespace services {

ServiceWorker::ServiceWorker(ServiceHost& host, std::string name) : host_(host), name_(std::move(name)) {
  // Loop needs this lock before it can take a task, so id_ is set by the time a task asks
  // IsCurrentThread.
  std::unique_lock lock(mutex_);
  thread_ = std::thread([this] { Loop(); });
  id_ = thread_.get_id();
  lock.unlock();
  host_.AddWorker(*this);
}

ServiceWorker::~ServiceWorker() { Stop(); }

bool ServiceWorker::Later(const Task& a, const Task& b) {
  // The standard heap functions keep the greatest element in front, so ordering by "later" puts
  // the earliest task there.
  return a.due > b.due || (a.due == b.due && a.order > b.order);
}

void ServiceWorker::Post(double dueSeconds, std::function<void()> task) {
  const std::uint64_t order = host_.NextOrder();
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    heap_.push_back({dueSeconds, order, std::move(task)});
    std::push_heap(heap_.begin(), heap_.end(), Later);
  }
  wake_.notify_all();
}

void ServiceWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stop_ && !thread_.joinable()) return;
    stop_ = true;
  }
  wake_.notify_all();
  // Releases a host thread waiting in RunHead, whose wait also ends on stop_.
  done_.notify_all();
  // Joined without the lock, because Loop must retake mutex_ to see stop_ and leave.
  if (thread_.joinable()) thread_.join();
  host_.RemoveWorker(*this);
  std::lock_guard lock(mutex_);
  heap_.clear();
}

std::size_t ServiceWorker::pending() const {
  std::lock_guard lock(mutex_);
  return heap_.size();
}

std::optional<ServiceWorker::Key> ServiceWorker::Head() const {
  std::lock_guard lock(mutex_);
  if (heap_.empty() || stop_) return std::nullopt;
  return Key{heap_.front().due, heap_.front().order};
}

void ServiceWorker::RunHead() {
  std::unique_lock lock(mutex_);
  if (heap_.empty() || stop_) return;
  handed_ = true;
  wake_.notify_all();
  // Loop clears handed_ only after the task has run and its captures are gone, so this wait spans
  // the whole delivery.
  done_.wait(lock, [this] { return !handed_ || stop_; });
}

ServiceWorker::Task ServiceWorker::PopLocked() {
  std::pop_heap(heap_.begin(), heap_.end(), Later);
  Task t = std::move(heap_.back());
  heap_.pop_back();
  return t;
}

void ServiceWorker::RunTask(Task& task) {
  // No exception may leave a service thread: it would end the program.
  try {
    if (task.run) task.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tracepaint: %s: a callback threw: %s\n", name_.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "tracepaint: %s: a callback threw\n", name_.c_str());
  }
}

void ServiceWorker::Loop() {
  SetThreadName(name_);
  const bool deterministic = host_.clockMode() == ClockMode::Deterministic;
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (deterministic) {
      wake_.wait(lock, [this] { return stop_ || handed_; });
      if (stop_) break;
      // The heap cannot be empty here: RunHead checks that before setting handed_, and only this
      // thread pops.
      Task task = PopLocked();
      lock.unlock();
      RunTask(task);
      task = {};  // the task's captures go on this thread, before the host carries on
      lock.lock();
      handed_ = false;
      done_.notify_all();
    } else {
      if (heap_.empty()) {
        wake_.wait(lock, [this] { return stop_ || !heap_.empty(); });
        continue;
      }
      const auto due = host_.TimePointOf(heap_.front().due);
      if (std::chrono::steady_clock::now() < due) {
        wake_.wait_until(lock, due);
        // Looks at the heap again instead of running the task, since the wake may come from a Post
        // with an earlier due time.
        continue;
      }
      Task task = PopLocked();
      lock.unlock();
      RunTask(task);
      task = {};
      lock.lock();
    }
  }
}

}  // namespace services
