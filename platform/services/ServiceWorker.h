#pragma once
// One worker thread of a simulated service, with its queue of timed callbacks. Callbacks run on
// this thread only, one at a time, with no lock of the worker held. How they are released depends
// on the host's clock (see ClockMode.h): the host hands them over one by one (deterministic), or
// the worker sleeps until each is due (free-running). Stop joins the thread; callbacks still
// queued then are dropped.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace services {

class ServiceHost;

class ServiceWorker {
 public:
  // Starts the thread and makes it known to the host.
  ServiceWorker(ServiceHost& host, std::string name);
  ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  const std::string& name() const { return name_; }
  // Queues a task for the given service time (any thread; ignored once stopped).
  void Post(double dueSeconds, std::function<void()> task);
  // Stops and joins the thread. Safe to call twice; never from the worker itself.
  void Stop();
  // Whether the calling thread is this worker.
  bool IsCurrentThread() const { return std::this_thread::get_id() == id_; }
  // Tasks waiting.
  std::size_t pending() const;

  // The host's deterministic delivery: the earliest task's (due, order), and running it.
  struct Key {
    double due;
    std::uint64_t order;
  };
  std::optional<Key> Head() const;
  // Runs the earliest task on the worker thread and waits until it has finished.
  void RunHead();

 private:
  struct Task {
    double due;
    std::uint64_t order;
    std::function<void()> run;
  };
  static bool Later(const Task& a, const Task& b);
  void Loop();
  void RunTask(Task& task);
  Task PopLocked();

  ServiceHost& host_;
  const std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<Task> heap_;  // min-heap on (due, order)
  bool stop_ = false;
  bool handed_ = false;  // deterministic: the host released the head task
  std::thread thread_;
  std::thread::id id_;
};

}  // namespace services
