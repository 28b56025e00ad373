#pragma once
// The headless run: the bot plays the requested levels, then (with --murals) every mural of the
// gallery, on the fixed step. It prints one JSON line per level and per mural and a summary. A
// level or mural that does not finish within its limit is marked, the run moves past it as the
// skip control would, and the exit status says so at the end. The summary also counts the ads
// the simulated networks showed, per kind.

#include "app/PlaySession.h"
#include "scenes/GameConfig.h"
#include "sdk/sim/SimAdServices.h"
#include "sdk/sim/SimAnalyticsServices.h"

// Returns the program's exit status: 0 when every level and mural attempted was completed, the
// run was not stopped and the simulated analytics services saw no rule broken.
int RunHeadless(PlaySession& session, const scenes::GameConfig& config, const sdk::sim::SimAnalyticsServices& analytics,
                sdk::sim::SimAdServices& ads);
