#pragma once
// The AdMob SDK as the AdMob adapter calls it: start-up options, requests with extras, banner
// views and the three full-screen ad kinds with their per-ad events.
//
// Every load gets exactly one completion (a time-out arrives as a load error). Unless told
// otherwise, events are raised on the SDK's own threads. Ad objects are shared: a destroyed one
// stays safe to ask and answers CanShowAd() false. Event handlers are replaced whole by
// SetEvents and may be called from any SDK thread, one at a time per ad.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "sdk/AdValue.h"

namespace sdk {

// AdMob's banner positions, with the SDK's values.
enum class AdMobPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};
const char* ToString(AdMobPosition position);

enum class AdMobFormat { Interstitial, Rewarded, AppOpen };
const char* ToString(AdMobFormat format);

struct AdMobRequest {
  std::map<std::string, std::string> extras;
};

// An anchored adaptive banner size for the current orientation at a width in density points.
struct AdMobSize {
  int width = 0;
};

struct AdMobError {
  int code = 0;
  std::string message;
};

struct AdMobFullScreenEvents {
  std::function<void(const AdValue&)> paid;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(const AdMobError&)> failedToShow;
  std::function<void()> clicked;
};

class AdMobFullScreenAd {
 public:
  virtual ~AdMobFullScreenAd() = default;
  virtual AdMobFormat format() const = 0;
  virtual const std::string& adUnit() const = 0;
  virtual bool CanShowAd() const = 0;
  // Rewarded ads call onUserEarnedReward (on an SDK thread) once the reward is earned.
  virtual void Show(std::function<void()> onUserEarnedReward = nullptr) = 0;
  virtual void Destroy() = 0;
  virtual void SetEvents(AdMobFullScreenEvents events) = 0;
};

struct AdMobBannerEvents {
  std::function<void()> loaded;
  std::function<void(const AdMobError&)> loadFailed;
  std::function<void(const AdValue&)> paid;
  std::function<void()> clicked;
  std::function<void()> fullScreenClosed;  // an expanded collapsible banner was closed
};

class AdMobBannerView {
 public:
  virtual ~AdMobBannerView() = default;
  virtual void SetEvents(AdMobBannerEvents events) = 0;
  // Loads now and then refreshes by itself while the view lives.
  virtual void LoadAd(const AdMobRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual void SetPosition(AdMobPosition position) = 0;
  virtual bool IsCollapsible() const = 0;
};

using AdMobLoadCompletion = std::function<void(std::shared_ptr<AdMobFullScreenAd> ad, std::optional<AdMobError> error)>;

class AdMob {
 public:
  virtual ~AdMob() = default;
  virtual void SetRequestConfiguration(bool tagForUnderAgeOfConsent) = 0;
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  // The full-width value of the adaptive banner width.
  virtual int FullWidth() const = 0;
  virtual void Load(AdMobFormat format, const std::string& adUnit, const AdMobRequest& request,
                    AdMobLoadCompletion completion) = 0;
  virtual std::shared_ptr<AdMobBannerView> CreateBannerView(const std::string& adUnit, AdMobSize size,
                                                            AdMobPosition position) = 0;

  static std::shared_ptr<AdMob> Get();
  static void Install(std::shared_ptr<AdMob> service);
};

}  // namespace sdk
