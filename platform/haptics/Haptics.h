#pragma once
// Haptic feedback of a named type. Requests are recorded (tests read them) and handed to the
// installed player: the desktop backend shows a short visual pulse.

#include <functional>
#include <string_view>
#include <vector>

namespace haptics {

enum class HapticTypes {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None
};

std::string_view ToString(HapticTypes type);

struct HapticRequest {
  HapticTypes type;
  bool defaultToRegularVibrate;
};

class Haptics {
 public:
  // Plays a haptic; with defaultToRegularVibrate false, devices without haptics stay still.
  static void Play(HapticTypes type, bool defaultToRegularVibrate);
  static void SetPlayer(std::function<void(const HapticRequest&)> player);
  static const std::vector<HapticRequest>& History();
  static void ClearHistory();
};

}  // namespace haptics
