#pragma once
// The player's ways to play, each a stored flag that is off unless set: assist (while the pad is
// held the pen traces and paints by itself), big buttons, colour symbols and the left-handed
// layout. Read from the store each time, so a toggle takes effect at once.

enum class PlayOption { Assist, BigButtons, ColourSymbols, LeftHanded };

struct PlayOptions {
  static bool On(PlayOption option);
  static void Set(PlayOption option, bool on);
  // How much larger the controls are drawn and hit with big buttons on.
  static constexpr float kBigControlScale = 1.5f;
  // The control scale in force: kBigControlScale with big buttons on, 1 when off.
  static float ControlScale() { return On(PlayOption::BigButtons) ? kBigControlScale : 1.0f; }
};
