#pragma once
// AdMob simulated on the service machinery: every call and callback goes to the "admob" call
// log, callbacks arrive on the network's own worker thread, and loads, shows and banners behave
// as the behaviour section "admob" says (see SimAdNetwork.h; besides: initialize_ms 300,
// banner.refresh_s 60, banner.collapsible true, revenue_micros 12000, currency "USD").
//
// A shown full-screen ad is put on the ad screen (AdScreen.h) until it closes: by itself after its
// watch time, at once, or when a viewer presses its close control, as the screen's viewing mode
// says (SimAdNetwork.h). Banner views are on it while loaded and not hidden, with a click control
// (the view's clicked event) and, on a collapsible banner, a collapse control (the event of its
// expanded form closing). Tests may click every banner at once.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/AdMob.h"
#include "sdk/sim/SimAdNetwork.h"

namespace sdk::sim {

class SimAdMob : public AdMob, public SimAdNetwork, public std::enable_shared_from_this<SimAdMob> {
 public:
  explicit SimAdMob(services::ServiceHost& host) : SimAdNetwork(host, "admob") {}
  ~SimAdMob() override;

  void SetRequestConfiguration(bool tagForUnderAgeOfConsent) override;
  void SetiOSAppPauseOnBackground(bool pause) override;
  void SetRaiseAdEventsOnMainThread(bool onMainThread) override;
  void Initialize(std::function<void()> onComplete) override;
  int FullWidth() const override { return -1; }
  void Load(AdMobFormat format, const std::string& adUnit, const AdMobRequest& request,
            AdMobLoadCompletion completion) override;
  std::shared_ptr<AdMobBannerView> CreateBannerView(const std::string& adUnit, AdMobSize size,
                                                    AdMobPosition position) override;

  // Clicks every banner view on screen (their clicked event on the worker).
  void ClickBanners();
  // Closes the expanded form of every collapsible banner on screen.
  void CloseExpandedBanners();

  // Plumbing for the ad objects.
  class FullScreenAd;
  class BannerView;
  void ShowAd(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> onReward);
  static FullScreenShow ShowOf(const std::shared_ptr<FullScreenAd>& ad, const std::string& key, const AdOnScreen& item,
                               std::function<void()> onReward);
  void LoadBanner(const std::shared_ptr<BannerView>& view, const AdMobRequest& request, bool refresh);
  // A viewer's click on a banner view, or on a collapsible one's collapse control: the view's
  // event, on the worker.
  void ClickView(const std::shared_ptr<BannerView>& view);
  void CollapseView(const std::shared_ptr<BannerView>& view);
  void Note(std::string_view op, nlohmann::ordered_json fields) { RecordCall(op, std::move(fields)); }
  double Time() const { return Now(); }
  std::uint64_t NextId() { return nextId_.fetch_add(1) + 1; }

 private:
  std::atomic<std::uint64_t> nextId_{0};
  std::mutex mutex_;  // guards views_
  std::vector<std::weak_ptr<BannerView>> views_;
};

}  // namespace sdk::sim
