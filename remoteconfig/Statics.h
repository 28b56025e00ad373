#pragma once
// Remote configuration's process-wide values back to their start: no in-app defaults and no
// subscriber to the fetch's end.

#include "remoteconfig/FirebaseRemote.h"

namespace remoteconfig {

inline void ResetStatics() {
  FirebaseRemote::defaults.clear();
  FirebaseRemote::OnFetchComplete.Clear();
}

}  // namespace remoteconfig
