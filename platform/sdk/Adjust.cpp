/*
 * Holds the process's one Adjust slot, built on first use, which Install fills and Get reads.
 */
#include "sdk/Adjust.h"

#include "sdk/ServiceSlot.h"

namespace sdk {

namespace {
ServiceSlot<Adjust>& Slot() {
  static ServiceSlot<Adjust> slot;
  return slot;
}
}  // namespace

std::shared_ptr<Adjust> Adjust::Get() { return Slot().Get(); }
void Adjust::Install(std::shared_ptr<Adjust> service) { Slot().Install(std::move(service)); }

}  // namespace sdk
