#pragma once
// The script on the no-internet popup. While the popup is up the game is frozen (time scale 0)
// and its sound paused, and the ad banners are hidden; "InternetPopup" "Show" and "Hide" are
// reported to analytics. Its retry button removes the popup once the device is online again;
// offline it shows the toast "No Internet Connection!" on an English device and opens the
// system's Wi-Fi picker on any other. Main thread.

#include "engine/Component.h"

class NoInternetPanel : public engine::Component {
 public:
  // Set the game's time scale to 0 while the popup is up.
  bool PauseTimeScale = true;
  // Pause all audio while the popup is up.
  bool MuteAudioListner = true;

  // The retry button's handler.
  void Panel_RetryBtn();
  // The offline answer to a retry: a toast on an English device, the Wi-Fi picker otherwise.
  void ShowToast();
  // Starts the system's Wi-Fi picker through the Java bridge; on any failure the error goes to
  // the engine log and the toast is shown instead.
  void OpenWifiSettings();

  // First frame: freezes the game, hides the banners, reports "Show".
  void Start() override;
  // Undoes what the first frame did, and only that: a popup removed before its first frame
  // leaves the time scale, the sound and the banners as they are and reports nothing.
  void OnDestroy() override;
  const char* TypeName() const override { return "NoInternetPanel"; }

  // Whether the first frame has frozen the game (and not yet been undone).
  bool IsShown() const { return shown_; }

 private:
  void PauseBackground(bool value);

  bool shown_ = false;
};
