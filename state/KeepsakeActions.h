#pragma once
// What the completion screen's keep controls ask for: the program that can write files installs
// them; with none installed the controls do nothing.

#include <functional>

struct KeepsakeActions {
  static inline std::function<void()> savePicture;
  static inline std::function<void()> saveTimelapse;
};
