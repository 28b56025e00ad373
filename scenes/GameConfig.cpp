/*
 * Keeps one settings object, built on first use and shared by reference.
 */
#include "scenes/GameConfig.h"

namespace scenes {

GameConfig& Config() {
  static GameConfig c;
  return c;
}

}  // namespace scenes
