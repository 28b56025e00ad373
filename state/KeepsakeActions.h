#pragma once
// What the keep controls ask for: the completion screen's picture and time-lapse, and a finished
// mural's painting from the gallery (by number, with the title its file is named by), and whether
// a time-lapse is still being saved (its control waits meanwhile). The program that can write
// files installs them; with none installed the controls do nothing.

#include <functional>
#include <string>

struct KeepsakeActions {
  static inline std::function<void()> savePicture;
  static inline std::function<void()> saveTimelapse;
  static inline std::function<bool()> savingTimelapse;
  static inline std::function<void(int mural, const std::string& title)> saveMuralPicture;
};
