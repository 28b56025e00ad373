#pragma once
// AppLovin MAX and its consent flow simulated on the service machinery: the "max" call log, its
// own worker thread, and the behaviour section "max" (see SimAdNetwork.h; besides:
// initialize_ms 500, tablet false, revenue_usd 0.012, networks ["AppLovin", ...], and
// "consent": {"geography": "Other"|"Gdpr"|"Unknown", "purposes": "11111111111" (purposes 1 to
// 11: 1 granted, 0 denied, ? unknown), "flow": "accept_all"|"reject_all"|"error", "flow_ms": 500,
// "flow_at_start": false (the flow runs before the SDK reports its start)}).
// A flow may be scripted under "consent.flow" {"result", "message", "cmp_message"}. Before a viewer
// (AdScreen viewing Viewer) a flow instead puts its form on the ad screen with purposes 1 to 11
// and completes, on the worker, with the purposes as answered; a second flow while the form waits
// fails with an error.
//
// Views are hidden until shown and refresh every "ad_refresh_seconds" (default 10) once their
// auto-refresh starts; a view is on the ad screen while shown and loaded.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "sdk/AppLovinMax.h"
#include "sdk/sim/SimAdNetwork.h"

namespace sdk::sim {

class SimMax : public AppLovinMax, public SimAdNetwork, public std::enable_shared_from_this<SimMax> {
 public:
  explicit SimMax(services::ServiceHost& host);
  ~SimMax() override;

  void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
  void SetVerboseLogging(bool verbose) override;
  int SubscribeSdkInitialized(std::function<void()> handler) override;
  void InitializeSdk() override;

  ConsentGeography ConsentFlowUserGeography() override;
  PurposeConsent GetPurposeConsent(int purpose) override;
  void SetHasUserConsent(bool consent) override;
  void ShowConsentFlowForExistingUser(std::function<void(std::optional<CmpError>)> completion) override;

  void CreateAdView(MaxAdKind kind, const std::string& adUnit, MaxPosition position) override;
  void StartAdViewAutoRefresh(MaxAdKind kind, const std::string& adUnit) override;
  void SetAdViewExtraParameter(MaxAdKind kind, const std::string& adUnit, const std::string& key,
                               const std::string& value) override;
  void SetBannerBackgroundColor(const std::string& adUnit, MaxColor color) override;
  void ShowAdView(MaxAdKind kind, const std::string& adUnit) override;
  void HideAdView(MaxAdKind kind, const std::string& adUnit) override;
  void DestroyAdView(MaxAdKind kind, const std::string& adUnit) override;
  void UpdateAdViewPosition(MaxAdKind kind, const std::string& adUnit, MaxPosition position) override;

  void LoadAd(MaxAdKind kind, const std::string& adUnit) override;
  bool IsAdReady(MaxAdKind kind, const std::string& adUnit) override;
  void ShowAd(MaxAdKind kind, const std::string& adUnit) override;
  bool IsTablet() override;

  int Subscribe(MaxEvent event, MaxAdKind kind, MaxHandler handler) override;
  void Unsubscribe(int token) override;

  // Developer switches (the monitor's), each a note in the call log: the geography the consent
  // flow reports ("Gdpr", "Other" or "Unknown"; empty: the behaviour file's), and the answers to
  // the purposes forgotten, so that the next flow asks them again.
  void SetGeographyOverride(const std::string& geography);
  void ForgetConsent();

  // Clicks every view on screen.
  void ClickAdViews();
  // Subscriptions held now (for tests of what an adapter subscribed to).
  int Subscriptions(MaxEvent event, MaxAdKind kind);

 private:
  struct Subscription {
    MaxEvent event;
    MaxAdKind kind;
    MaxHandler handler;
  };
  struct View {
    MaxPosition position = MaxPosition::BottomCenter;
    std::map<std::string, std::string> extras;
    bool refreshing = false;
    bool shown = false;
    bool loaded = false;
    std::uint64_t generation = 0;
  };
  struct FullScreen {
    bool loading = false;
    bool ready = false;
    double expiresAt = 0.0;
  };
  using Key = std::pair<MaxAdKind, std::string>;

  void Fire(MaxEvent event, MaxAdKind kind, const MaxEventArgs& args);
  void ClickView(const Key& key);
  FullScreenShow ShowOf(MaxAdKind kind, const std::string& unit, const MaxAdInfo& info, const std::string& key,
                        const AdOnScreen& item);
  // The consent flow's answer: the viewer's form, or the behaviour file's (or a test's) result.
  // `done` runs on the worker once the purposes are stored, with the flow's error if it failed.
  // `existingUser`: the flow reopened for a user who answered before, whose form starts from the
  // saved answers (the first flow's starts with every purpose off).
  void RunConsentFlow(bool existingUser, std::function<void(std::optional<CmpError>)> done);
  void AskViewerForConsent(bool existingUser, std::function<void(std::optional<CmpError>)> done);
  void CompleteViewerConsent(const std::map<int, bool>& granted,
                             const std::function<void(std::optional<CmpError>)>& done);
  void PostInitialized(double latency);
  void RefreshCycle(Key key, std::uint64_t generation);
  void PublishLocked(const Key& key, const View& view);
  MaxAdInfo InfoFor(MaxAdKind kind, const std::string& adUnit);

  std::mutex mutex_;  // guards everything below
  int nextToken_ = 0;
  std::map<int, Subscription> subscriptions_;
  std::map<int, std::function<void()>> initialized_;
  std::map<Key, View> views_;
  std::map<Key, FullScreen> fullScreen_;
  std::string purposes_;
  bool consentFormUp_ = false;  // a flow's form waits for the viewer
  std::string geographyOverride_;
  std::uint64_t generations_ = 0;
};

}  // namespace sdk::sim
