#pragma once
// The window's service monitor wired to this program: the records of every simulated service,
// the ads manager's pacing timers, the remote configuration in effect, and its switches turned
// into calls on the simulated networks, the consent flow and the device's network.

#include <memory>

#include "desktop/MonitorPanel.h"
#include "sdk/sim/SimAdServices.h"
#include "services/RecordFeed.h"
#include "services/ServiceHost.h"

namespace engine {
class Engine;
}

// A feed for the host's call logs, installed before the services start so the panel sees
// everything from the first record.
std::shared_ptr<services::RecordFeed> FeedServiceRecords(services::ServiceHost& host);

std::unique_ptr<desktop::MonitorPanel> MakeServiceMonitor(std::shared_ptr<services::RecordFeed> feed,
                                                          services::ServiceHost& host, sdk::sim::SimAdServices& ads,
                                                          engine::Engine& engine);
