/*
 * Serves the switches from one process-wide copy, filled from the preference store on first use.
 * Setters update store and copy before raising their notification, so a subscriber that calls the
 * getter sees the new value. The hint switch bypasses the copy and raises nothing.
 */
#include "state/Constants.h"

#include "prefs/PlayerPrefs.h"
#include "state/Delegates.h"
#include "state/PrefKeys.h"

namespace {

struct State {
  bool musicState;
  bool sfxState;
  bool hapticState;
  bool _isMuralSelectionOpen;
};

// Only an exact 1 means on: a hand-edited 2 reads as off.
State Load() {
  using prefs::PlayerPrefs;
  // Values are matched to State's fields by position, so both orders must change together. The
  // last one, the gallery flag, has no stored key and starts false.
  return {PlayerPrefs::GetInt(PrefKeys::MusicState, PrefKeys::SwitchState_Default) == 1,
          PlayerPrefs::GetInt(PrefKeys::SfxState, PrefKeys::SwitchState_Default) == 1,
          PlayerPrefs::GetInt(PrefKeys::HapticsState, PrefKeys::SwitchState_Default) == 1, false};
}

State& S() {
  static State s = Load();
  return s;
}

}  // namespace

bool Constants::MusicState() { return S().musicState; }
void Constants::SetMusicState(bool on) {
  prefs::PlayerPrefs::SetInt(PrefKeys::MusicState, on ? 1 : 0);
  S().musicState = on;
  Delegates::musicOnOff().Invoke();
}

bool Constants::SfxState() { return S().sfxState; }
void Constants::SetSfxState(bool on) {
  prefs::PlayerPrefs::SetInt(PrefKeys::SfxState, on ? 1 : 0);
  S().sfxState = on;
  Delegates::sfxOnOff().Invoke();
}

bool Constants::FindHintsState() {
  return prefs::PlayerPrefs::GetInt(PrefKeys::FindHints, PrefKeys::FindHints_Default) == 1;
}
void Constants::SetFindHintsState(bool on) { prefs::PlayerPrefs::SetInt(PrefKeys::FindHints, on ? 1 : 0); }

bool Constants::HapticState() { return S().hapticState; }
void Constants::SetHapticState(bool on) {
  prefs::PlayerPrefs::SetInt(PrefKeys::HapticsState, on ? 1 : 0);
  S().hapticState = on;
  Delegates::hapticsOnOff().Invoke();
}

bool Constants::isMuralSelectionOpen() { return S()._isMuralSelectionOpen; }
void Constants::SetIsMuralSelectionOpen(bool open) { S()._isMuralSelectionOpen = open; }

// Also resets the gallery flag to false, and raises no notification for switches that changed.
void Constants::Reload() { S() = Load(); }
