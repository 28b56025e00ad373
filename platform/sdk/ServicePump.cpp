/*
 * Keeps a process-wide list of callbacks and runs them in order of registration, then drains the
 * continuations.
 */
#include "sdk/ServicePump.h"

#include <vector>

#include "sdk/Continuations.h"

namespace sdk {

namespace {
struct Entry {
  ServicePump::Id id;
  std::function<void()> pump;
};
std::vector<Entry>& Pumps() {
  static std::vector<Entry> pumps;
  return pumps;
}
ServicePump::Id g_lastId = 0;
}  // namespace

ServicePump::Id ServicePump::Add(std::function<void()> pump) {
  Pumps().push_back({++g_lastId, std::move(pump)});
  return g_lastId;
}

void ServicePump::Remove(Id id) {
  auto& pumps = Pumps();
  std::erase_if(pumps, [id](const Entry& e) { return e.id == id; });
}

// Works on a copy, so a pump removed during the run still runs this time, and one added waits for
// the next.
void ServicePump::Run() {
  const auto pumps = Pumps();  // a pump may add or remove pumps
  for (const auto& e : pumps)
    if (e.pump) e.pump();
  Continuations::Drain();
}

}  // namespace sdk
