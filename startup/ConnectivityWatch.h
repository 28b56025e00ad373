#pragma once
// Builds the connectivity watch on the hub's object: the OfflineChecker, its no-network panel
// (with a retry control) and its loading panel, on a canvas of their own above the scenes' UI and
// below the loading cover. Both panels start hidden.

#include <string>

#include "engine/GameObject.h"
#include "startup/GameSettings.h"
#include "startup/OfflineChecker.h"

class ServiceManager;

namespace startup {

inline constexpr int kConnectivitySortingOrder = 900;  // the loading cover draws at 1000

// Creates the watch under `hubRoot` and stores it as the hub's offlineChecker. Call once, while
// building the hub; the watch starts with the checker and idles through the intro.
OfflineChecker& BuildConnectivityWatch(engine::GameObject& hubRoot, ServiceManager& hub,
                                       std::string checkAddress = GameSettings{}.checkAddress);

}  // namespace startup
