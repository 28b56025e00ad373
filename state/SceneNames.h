#pragma once
// The names of the game's three scenes, in build order: the intro (index 0), the gameplay scene
// and the mural scene. Every load and every "which scene is this" check uses these.

inline constexpr const char* kIntroSceneName = "Intro";
inline constexpr const char* kGameplaySceneName = "Gameplay";
inline constexpr const char* kMuralSceneName = "MuralScene";
