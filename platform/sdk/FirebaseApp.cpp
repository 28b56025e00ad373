/*
 * Converts dependency statuses and log levels to text, builds finished dependency checks and holds
 * the installed application service. A check is made by Completed or Faulted, and Result then
 * either returns the status or throws the stored message. The status names work in both directions
 * through one table.
 */
#include "sdk/FirebaseApp.h"

#include <array>
#include <stdexcept>

#include "sdk/ServiceSlot.h"

namespace sdk {

namespace {
ServiceSlot<FirebaseApp>& Slot() {
  static ServiceSlot<FirebaseApp> slot;
  return slot;
}
// Indexed by the enum's number, so the order must match DependencyStatus: 0 is "Available", 7 is
// "UnavailableOther". A status added to the enum needs its name at the same position.
constexpr std::array kStatusNames = {"Available",
                                     "UnavailableDisabled",
                                     "UnavailableInvalid",
                                     "UnavailableMissingPermission",
                                     "UnavailablePermission",
                                     "UnavailableUpdaterequired",
                                     "UnavailableUpdating",
                                     "UnavailableOther"};
}  // namespace

const char* ToString(DependencyStatus status) {
  // A negative number becomes a huge index in the unsigned type, so the single upper check covers
  // both ends.
  const auto i = static_cast<std::size_t>(status);
  return i < kStatusNames.size() ? kStatusNames[i] : "UnavailableOther";
}

DependencyStatus DependencyStatusFromString(const std::string& name) {
  // The comparison is exact, including case: "available" is not found and gives UnavailableOther.
  for (std::size_t i = 0; i < kStatusNames.size(); ++i)
    if (name == kStatusNames[i]) return static_cast<DependencyStatus>(i);
  return DependencyStatus::UnavailableOther;
}

const char* ToString(FirebaseLogLevel level) {
  switch (level) {
    case FirebaseLogLevel::Verbose:
      return "Verbose";
    case FirebaseLogLevel::Debug:
      return "Debug";
    case FirebaseLogLevel::Info:
      return "Info";
    case FirebaseLogLevel::Warning:
      return "Warning";
    case FirebaseLogLevel::Error:
      return "Error";
    case FirebaseLogLevel::Assert:
      return "Assert";
  }
  return "Error";
}

DependencyTask DependencyTask::Completed(DependencyStatus status) {
  DependencyTask t;
  t.status_ = status;
  return t;
}

DependencyTask DependencyTask::Faulted(std::string message) {
  DependencyTask t;
  // The status stays at its default, Available, so callers must look at the fault before relying
  // on it; Result does so.
  t.faulted_ = true;
  t.fault_ = std::move(message);
  return t;
}

DependencyStatus DependencyTask::Result() const {
  if (faulted_) throw std::runtime_error(fault_);
  return status_;
}

std::shared_ptr<FirebaseApp> FirebaseApp::Get() { return Slot().Get(); }
void FirebaseApp::Install(std::shared_ptr<FirebaseApp> service) { Slot().Install(std::move(service)); }

}  // namespace sdk
