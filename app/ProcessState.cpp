/*
 * Puts the static state of the linked libraries back to its start values, one library after
 * another, through a single call.
 */
#include "app/ProcessState.h"

#include "analytics/Statics.h"
#include "android/Statics.h"
#include "assets/Statics.h"
#include "core/Statics.h"
#include "engine/Statics.h"
#include "haptics/Statics.h"
#include "monetization/Statics.h"
#include "paint/Statics.h"
#include "presentation/Statics.h"
#include "progression/Statics.h"
#include "remoteconfig/Statics.h"
#include "sdk/Statics.h"
#include "servicebase/Statics.h"
#include "state/Statics.h"
#include "tween/Statics.h"

namespace app {

// A new library with statics needs its include above and its call here, after the libraries it
// builds on; left out, its values would carry over from one test to the next.
void ResetProcessState() {
  // Platform first, lowest library first, then the game's layers upwards.
  engine::ResetStatics();
  tween::ResetStatics();
  paint::ResetStatics();
  haptics::ResetStatics();
  assets::ResetStatics();
  android::ResetStatics();
  sdk::ResetStatics();
  state::ResetStatics();
  presentation::ResetStatics();
  servicebase::ResetStatics();
  analytics::ResetStatics();
  remoteconfig::ResetStatics();
  monetization::ResetStatics();
  core::ResetStatics();
  progression::ResetStatics();
}

}  // namespace app
