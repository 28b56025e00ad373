#pragma once
// The AppLovin MAX SDK as the MAX adapter and the consent step call it: start-up, the consent
// flow's answers, banner and MREC views (auto-refreshing), the three full-screen kinds by ad
// unit, the tablet test, and global per-format events.
//
// Events arrive on the SDK's threads. A handler may unsubscribe itself (or another) while it runs.
// A load while one is in flight for the same unit is ignored. The consent flow's completion
// arrives off the main thread as well.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AdValue.h"

namespace sdk {

// MAX's banner and ad-view positions, with the SDK's values.
enum class MaxPosition {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8
};
const char* ToString(MaxPosition position);

enum class MaxAdKind { Banner, MRec, Interstitial, Rewarded, AppOpen };
const char* ToString(MaxAdKind kind);

enum class MaxEvent { Loaded, LoadFailed, RevenuePaid, Clicked, Displayed, DisplayFailed, Hidden, ReceivedReward };
const char* ToString(MaxEvent event);

struct MaxErrorInfo {
  int code = 0;
  std::string message;
};

struct MaxEventArgs {
  std::string adUnit;
  MaxAdInfo info;
  MaxErrorInfo error;  // LoadFailed and DisplayFailed
};
using MaxHandler = std::function<void(const MaxEventArgs&)>;

enum class ConsentGeography { Unknown, Gdpr, Other };
const char* ToString(ConsentGeography geography);
// A Transparency and Consent Framework purpose's status; std::nullopt when unknown.
using PurposeConsent = std::optional<bool>;

struct CmpError {
  std::string message;
  std::string cmpMessage;
};

struct MaxColor {
  float r = 0, g = 0, b = 0, a = 1;
};

class AppLovinMax {
 public:
  virtual ~AppLovinMax() = default;
  virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
  virtual void SetVerboseLogging(bool verbose) = 0;
  virtual int SubscribeSdkInitialized(std::function<void()> handler) = 0;
  virtual void InitializeSdk() = 0;

  // Consent: the flow's answers, the signal to the networks and the existing-user flow.
  virtual ConsentGeography ConsentFlowUserGeography() = 0;
  virtual PurposeConsent GetPurposeConsent(int purpose) = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void ShowConsentFlowForExistingUser(std::function<void(std::optional<CmpError>)> completion) = 0;

  // Banner and MREC views (kind Banner or MRec).
  virtual void CreateAdView(MaxAdKind kind, const std::string& adUnit, MaxPosition position) = 0;
  virtual void StartAdViewAutoRefresh(MaxAdKind kind, const std::string& adUnit) = 0;
  virtual void SetAdViewExtraParameter(MaxAdKind kind, const std::string& adUnit, const std::string& key,
                                       const std::string& value) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnit, MaxColor color) = 0;
  virtual void ShowAdView(MaxAdKind kind, const std::string& adUnit) = 0;
  virtual void HideAdView(MaxAdKind kind, const std::string& adUnit) = 0;
  virtual void DestroyAdView(MaxAdKind kind, const std::string& adUnit) = 0;
  virtual void UpdateAdViewPosition(MaxAdKind kind, const std::string& adUnit, MaxPosition position) = 0;

  // Full-screen ads (kind Interstitial, Rewarded or AppOpen), shown with no placement.
  virtual void LoadAd(MaxAdKind kind, const std::string& adUnit) = 0;
  virtual bool IsAdReady(MaxAdKind kind, const std::string& adUnit) = 0;
  virtual void ShowAd(MaxAdKind kind, const std::string& adUnit) = 0;

  virtual bool IsTablet() = 0;

  // Global events of one kind; the token unsubscribes.
  virtual int Subscribe(MaxEvent event, MaxAdKind kind, MaxHandler handler) = 0;
  virtual void Unsubscribe(int token) = 0;

  static std::shared_ptr<AppLovinMax> Get();
  static void Install(std::shared_ptr<AppLovinMax> service);
};

}  // namespace sdk
