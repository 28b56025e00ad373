#pragma once
// The music, effects and haptics switches (each mirrored in the preference store) and the
// in-memory flag that remembers whether the mural gallery was open. The switches are read from
// the store once, at first use; the setters write the store (without flushing) and raise the
// matching notification.

class Constants {
 public:
  static bool MusicState();
  static void SetMusicState(bool on);
  static bool SfxState();
  static void SetSfxState(bool on);
  static bool HapticState();
  static void SetHapticState(bool on);

  // The hint at a region whose coverage stalls (on unless switched off); read from the store
  // each time, written at once.
  static bool FindHintsState();
  static void SetFindHintsState(bool on);

  // Not stored: lives for the process only.
  static bool isMuralSelectionOpen();
  static void SetIsMuralSelectionOpen(bool open);

  // Reads the switches from the store again, as a new process would (start-up and tests).
  static void Reload();
};
