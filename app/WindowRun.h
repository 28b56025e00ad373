#pragma once
// The window run: real time, paced, until the window closes, a stop signal, --exit-after or
// --frames; a person plays (or the bot, when asked). The report is rewritten every 30 frames so a
// driving script can follow the game (with what the service monitor shows), and last with the
// drawing times and input delay.

#include "app/PlaySession.h"
#include "desktop/MonitorPanel.h"
#include "scenes/GameConfig.h"

// Returns the program's exit status. `monitor` (may be null): the service monitor, whose
// pause holds the game and the bot, and whose state the report carries.
int RunWindow(PlaySession& session, const scenes::GameConfig& config, desktop::MonitorPanel* monitor);
