/*
 * Adds up unscaled frame time, samples reachability once the sum passes the interval, and stores a
 * changed state before reporting it.
 */
#include "monetization/CheckInternetOverTime.h"

#include "engine/Time.h"
#include "servicebase/AdConstants.h"

void CheckInternetOverTime::Update() {
  timer += engine::Time::unscaledDeltaTime();
  if (!(timer > kSampleInterval)) return;
  timer = 0.0f;
  const bool available = AdConstants::InternetAvailable();
  if (available == status) return;
  status = available;
  if (statusChanged) statusChanged(status);
}
