#pragma once
// The device's processor family, from which painting chooses texture sizes and brush sampling.

enum class ProcessorType : int {
  SnapdragonHigh = 0,
  SnapdragonLow = 1,
  MediaTek = 2,
  Exynos = 3,
  Kirin = 4,
  Unknown = 5
};

// The values the A/B variant may hold (named, not read by the game).
enum class AdTestingScenario : int { Scenario20Seconds = 0, Scenario40Seconds = 1, Scenario60Seconds = 2 };

const char* ToString(ProcessorType type);
