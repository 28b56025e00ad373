/*
 * Waits for a touch once its timer has passed one second, then clears the shared flag, deactivates
 * its own object and turns off the manager's app-open auto-show.
 */
#include "monetization/AvoidAppOpen.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "monetization/AdsManager.h"

bool AvoidAppOpen::flag = true;

void AvoidAppOpen::Start() { gameObject().SetActive(flag); }

void AvoidAppOpen::Update() {
  timer += engine::Time::unscaledDeltaTime();
  if (!(timer > 1.0f) || !flag || engine::Input::touchCount() < 1) return;
  flag = false;
  gameObject().SetActive(false);
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->SetAppOpenAutoShow(false);
}
