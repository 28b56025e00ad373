#pragma once
// What the player has done in the current level, which screen is up and the buttons a person
// can press, for --report: a driving script follows the game and presses what it sees.

#include <nlohmann/json.hpp>

nlohmann::ordered_json LevelReport();
