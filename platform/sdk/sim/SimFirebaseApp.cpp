/*
 * Holds dependency checks in a list until the frame's Pump finds them due, then records the
 * outcome and queues the continuation for the main thread. A mutex guards the list and the
 * behaviour, so checks may be started from other threads.
 */
#include "sdk/sim/SimFirebaseApp.h"

#include "sdk/Continuations.h"

namespace sdk::sim {

SimFirebaseApp::SimFirebaseApp(std::shared_ptr<ServiceRecord> record, FirebaseAppBehaviour behaviour, Clock now)
    : record_(std::move(record)), now_(std::move(now)), behaviour_(std::move(behaviour)) {}

void SimFirebaseApp::CheckAndFixDependenciesAsync(Continuation then) {
  record_->Write("checkDependencies", {{"stage", "start"}});
  std::lock_guard lock(mutex_);
  // The due time is fixed now: at clock 10.0 with latency 0.2 it is 10.2. The clock is called with
  // the mutex held, so it must not call back into this object.
  pending_.push_back({now_() + behaviour_.latency, std::move(then)});
}

void SimFirebaseApp::SetLogLevel(FirebaseLogLevel level) { record_->Write("setLogLevel", {{"level", ToString(level)}}); }

void SimFirebaseApp::SetBehaviour(const FirebaseAppBehaviour& behaviour) {
  std::lock_guard lock(mutex_);
  behaviour_ = behaviour;
}

int SimFirebaseApp::PendingChecks() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(pending_.size());
}

void SimFirebaseApp::Pump() {
  std::vector<Pending> due;
  FirebaseAppBehaviour behaviour;
  {
    std::lock_guard lock(mutex_);
    const double now = now_();
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->due <= now) {
        due.push_back(std::move(*it));
        // erase returns the next element, so the iterator must not also be advanced here. Checks
        // that are due together keep their starting order.
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    // The status or fault is read when the check ends, so SetBehaviour changes the outcome of
    // pending checks but not their due times.
    behaviour = behaviour_;
  }
  // Outside the lock: a continuation may start another check.
  for (auto& p : due) {
    DependencyTask task = behaviour.fault ? DependencyTask::Faulted(*behaviour.fault)
                                          : DependencyTask::Completed(behaviour.result);
    if (task.IsFaulted())
      record_->Write("checkDependencies", {{"stage", "complete"}, {"fault", task.Fault()}});
    else
      record_->Write("checkDependencies", {{"stage", "complete"}, {"status", ToString(behaviour.result)}});
    Continuations::Post([then = std::move(p.then), task] {
      if (then) then(task);
    });
  }
}

}  // namespace sdk::sim
