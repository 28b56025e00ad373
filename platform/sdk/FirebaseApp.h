#pragma once
// The Firebase application as the analytics layer calls it: the asynchronous check-and-fix of
// the SDK's dependencies, and the SDK's log level.

#include <functional>
#include <memory>
#include <string>

namespace sdk {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissingPermission,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther
};
const char* ToString(DependencyStatus status);
// The status named by its text, or UnavailableOther for a name it does not know.
DependencyStatus DependencyStatusFromString(const std::string& name);

enum class FirebaseLogLevel { Verbose, Debug, Info, Warning, Error, Assert };
const char* ToString(FirebaseLogLevel level);

// The finished check: a status, or a fault in its place. Result() of a faulted task throws the
// fault, as reading the result of a failed task does.
class DependencyTask {
 public:
  static DependencyTask Completed(DependencyStatus status);
  static DependencyTask Faulted(std::string message);
  bool IsFaulted() const { return faulted_; }
  const std::string& Fault() const { return fault_; }
  DependencyStatus Result() const;

 private:
  bool faulted_ = false;
  DependencyStatus status_ = DependencyStatus::Available;
  std::string fault_;
};

class FirebaseApp {
 public:
  using Continuation = std::function<void(const DependencyTask&)>;
  virtual ~FirebaseApp() = default;
  // Starts a check; `then` runs on the main thread when it is over (through the continuation
  // queue), however it ended.
  virtual void CheckAndFixDependenciesAsync(Continuation then) = 0;
  virtual void SetLogLevel(FirebaseLogLevel level) = 0;

  static std::shared_ptr<FirebaseApp> Get();
  static void Install(std::shared_ptr<FirebaseApp> service);
};

}  // namespace sdk
