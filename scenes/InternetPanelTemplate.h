#pragma once
// The no-internet popup as a template at "Prefabs/InternetPanel": a canvas above every other
// (the loading cover included, so its retry stays in reach during a scene change), a dimmed
// cover that takes every touch meant for the game, and a card with the title, a line of advice
// and the retry button, wired to the popup's NoInternetPanel.

namespace scenes {

inline constexpr const char* kInternetPanelPath = "Prefabs/InternetPanel";
inline constexpr int kInternetPanelSortingOrder = 1100;  // the loading cover draws at 1000

// Registers the popup template (again, if it was registered before).
void RegisterInternetPanelTemplate();

}  // namespace scenes
