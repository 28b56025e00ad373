#pragma once
// The AppMetrica SDK as the analytics layer calls it: custom events with a JSON value, ad
// revenue reports and error reports.

#include <memory>
#include <optional>
#include <string>

namespace sdk {

// AppMetrica's ad types.
enum class AppMetricaAdType { Banner, MREC, Interstitial, Rewarded, Native, AppOpen, Other };
const char* ToString(AppMetricaAdType type);

struct AppMetricaAdRevenue {
  double amount = 0.0;
  std::string currency;
  std::optional<AppMetricaAdType> adType;
  std::optional<std::string> adNetwork;
  std::optional<std::string> adUnitId;
  std::optional<std::string> adPlacementName;
};

class AppMetrica {
 public:
  virtual ~AppMetrica() = default;
  virtual void ReportEvent(const std::string& name, const std::string& jsonValue) = 0;
  virtual void ReportAdRevenue(const AppMetricaAdRevenue& revenue) = 0;
  virtual void ReportError(const std::string& message, const std::string& exceptionType,
                           const std::string& exceptionMessage) = 0;

  // The installed service, or null when none is (then callers send nothing).
  static std::shared_ptr<AppMetrica> Get();
  static void Install(std::shared_ptr<AppMetrica> service);
};

}  // namespace sdk
