#pragma once
// The one reset of the process-wide state: every library the game links returns its statics to
// their start values. The program calls it once the store is bound; every test fixture calls it
// after binding its own store. A library that adds a static resets it in its own ResetStatics,
// which this gathers.

namespace app {

void ResetProcessState();

}  // namespace app
