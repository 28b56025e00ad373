/*
 * Delivers ad revenue to Firebase and sets consent. The two revenue methods turn an SDK's data
 * into the same six parameters and pass them to Deliver, which queues them until InitAnalytics has
 * run and sends them directly afterwards. InitAnalytics applies consent before it switches
 * collection on, and releases the queue last. The queue and the consent source have a mutex each.
 */
#include "analytics/FirebaseAnalyticsX.h"

#include <fmt/format.h>

#include <mutex>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseInitializer.h"
#include "engine/Log.h"
#include "sdk/FirebaseAnalytics.h"

namespace {

struct HeldRevenue {
  std::mutex mutex;
  std::vector<std::vector<sdk::FirebaseParameter>> events;
  // Set once the held events are out; from then on each event goes straight to Firebase.
  std::atomic<bool> flowing{false};
};
HeldRevenue& Held() {
  static HeldRevenue h;
  return h;
}

std::mutex& PersonalizedMutex() {
  static std::mutex m;
  return m;
}
std::function<bool()>& PersonalizedSource() {
  static std::function<bool()> source;
  return source;
}

void Send(const std::vector<sdk::FirebaseParameter>& parameters) {
  if (auto firebase = sdk::FirebaseAnalytics::Get()) firebase->LogEvent("ad_impression", parameters);
}

void Deliver(std::vector<sdk::FirebaseParameter> parameters) {
  HeldRevenue& h = Held();
  if (h.flowing.load()) return Send(parameters);
  std::lock_guard lock(h.mutex);
  // Asked again under the lock: ReleaseHeld may have finished while this thread waited, and an
  // event added now would stay in the queue.
  if (h.flowing.load()) return Send(parameters);
  if (h.events.size() < FirebaseAnalyticsX::kMaxHeldEvents) h.events.push_back(std::move(parameters));
}

void ReleaseHeld() {
  HeldRevenue& h = Held();
  std::lock_guard lock(h.mutex);
  for (const auto& e : h.events) Send(e);
  h.events.clear();
  // Raised last and under the lock: an event arriving during the release waits at the mutex and
  // goes out after the held ones.
  h.flowing.store(true);
}

}  // namespace

void FirebaseAnalyticsX::InitAnalytics() {
  engine::Log::Info("Enabling firebase Analytics");
  UpdateConsentStatus();
  if (auto firebase = sdk::FirebaseAnalytics::Get()) firebase->SetAnalyticsCollectionEnabled(true);
  ReleaseHeld();
}

void FirebaseAnalyticsX::UpdateConsentStatus() {
  if (!FirebaseInitializer::hasInitialized.load()) return;
  bool personalized = false;
  {
    std::lock_guard lock(PersonalizedMutex());
    // Runs with the mutex held, and the mutex is not recursive, so the source must not call
    // SetPersonalizedSource or UpdateConsentStatus itself.
    if (PersonalizedSource()) personalized = PersonalizedSource()();
  }
  const auto status = personalized ? sdk::ConsentStatus::Granted : sdk::ConsentStatus::Denied;
  if (auto firebase = sdk::FirebaseAnalytics::Get())
    firebase->SetConsent({{sdk::ConsentType::AdStorage, status},
                          {sdk::ConsentType::AnalyticsStorage, status},
                          {sdk::ConsentType::AdUserData, status},
                          {sdk::ConsentType::AdPersonalization, status}});
}

void FirebaseAnalyticsX::SendRevenueAdmob(const sdk::AdValue* admobAd, const AdImpressionData& data) {
  if (!admobAd) return;
  // A Rewarded ad of unit "u1" gives ad_unit_name "Rewarded_u1" and ad_format "Admob_Rewarded".
  Deliver({{"ad_platform", "Admob"},
           {"ad_source", "Admob_Native"},
           {"ad_unit_name", fmt::format("{}_{}", ToString(data.Format), data.AdUnit)},
           {"ad_format", fmt::format("Admob_{}", ToString(data.Format))},
           {"value", AnalyticsManager::AdmobAmount(admobAd->Value)},
           {"currency", admobAd->CurrencyCode}});
}

void FirebaseAnalyticsX::SendRevenueApplovin(const sdk::MaxAdInfo* maxAd, AdFormat format) {
  if (!maxAd) return;
  // The platform reads "AppLovin" but the format prefix is "Applovin_", so a banner gives
  // "Applovin_Banner"; anything that matches on these texts has to use both spellings.
  Deliver({{"ad_platform", "AppLovin"},
           {"ad_source", maxAd->NetworkName},
           {"ad_unit_name", fmt::format("{}_{}", ToString(format), maxAd->AdUnitIdentifier)},
           {"ad_format", fmt::format("Applovin_{}", ToString(format))},
           {"value", maxAd->Revenue},
           {"currency", "USD"}});
}

void FirebaseAnalyticsX::SetPersonalizedSource(std::function<bool()> isPersonalized) {
  std::lock_guard lock(PersonalizedMutex());
  PersonalizedSource() = std::move(isPersonalized);
}

// The consent source stays installed; just the queue and its flag go back.
void FirebaseAnalyticsX::Reset() {
  HeldRevenue& h = Held();
  std::lock_guard lock(h.mutex);
  h.events.clear();
  h.flowing.store(false);
}
