/*
 * Passes the tap on; without an ads manager nothing happens.
 */
#include "monetization/PrivacyPolicyBtn.h"

#include "monetization/AdsManager.h"

void PrivacyPolicyBtn::VisitWebsite() {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->VisitPrivacyPolicy();
}
