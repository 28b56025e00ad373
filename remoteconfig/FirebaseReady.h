#pragma once
// Whether Firebase has been set up, so its Remote Config values are live.

namespace remoteconfig {

bool FirebaseReady();
// Interim switch until the analytics start-up reports its own set-up.
void SetFirebaseReady(bool ready);

}  // namespace remoteconfig
