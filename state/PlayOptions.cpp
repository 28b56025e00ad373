/*
 * Maps each option to its preference key in one place, so On and Set always address the same
 * entry.
 */
#include "state/PlayOptions.h"

#include <string_view>

#include "prefs/PlayerPrefs.h"
#include "state/PrefKeys.h"

namespace {
std::string_view KeyOf(PlayOption option) {
  switch (option) {
    case PlayOption::Assist:
      return PrefKeys::AssistMode;
    case PlayOption::BigButtons:
      return PrefKeys::BigButtons;
    case PlayOption::ColourSymbols:
      return PrefKeys::ColourSymbols;
    case PlayOption::LeftHanded:
      return PrefKeys::LeftHanded;
  }
  // Reached only by a value outside the enumerators, which is treated as assist.
  return PrefKeys::AssistMode;
}
}  // namespace

bool PlayOptions::On(PlayOption option) {
  // Exactly 1 is on; a stored 2 reads as off.
  return prefs::PlayerPrefs::GetInt(KeyOf(option), PrefKeys::PlayOption_Default) == 1;
}

void PlayOptions::Set(PlayOption option, bool on) { prefs::PlayerPrefs::SetInt(KeyOf(option), on ? 1 : 0); }
