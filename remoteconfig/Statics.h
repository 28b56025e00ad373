#pragma once
// Remote configuration's process-wide values back to their start: no in-app defaults, no
// subscriber to the fetch's end and no sink for the ads settings.

#include "remoteconfig/FirebaseRemote.h"

namespace remoteconfig {

inline void ResetStatics() {
  FirebaseRemote::defaults.clear();
  FirebaseRemote::OnFetchComplete.Clear();
  FirebaseRemote::SetAdsSettingsSink(nullptr);
}

}  // namespace remoteconfig
