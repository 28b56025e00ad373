#pragma once
// The Adjust SDK as the analytics layer calls it: an ad revenue record for a source, tracked,
// and the third-party sharing settings the consent step hands it.

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

struct AdjustAdRevenue {
  explicit AdjustAdRevenue(std::string forSource) : source(std::move(forSource)) {}
  void setRevenue(double amount, const std::string& code) {
    revenue = amount;
    currency = code;
  }
  std::string source;
  std::optional<double> revenue;
  std::optional<std::string> currency;
  std::optional<std::string> adRevenueNetwork;
  std::optional<std::string> adRevenueUnit;
};

// Partner sharing settings: granular options per partner; the enabled state may stay unset.
struct AdjustThirdPartySharing {
  std::optional<bool> isEnabled;
  std::map<std::string, std::map<std::string, std::string>> granularOptions;
  void addGranularOption(const std::string& partner, const std::string& key, const std::string& value) {
    granularOptions[partner][key] = value;
  }
};

class Adjust {
 public:
  virtual ~Adjust() = default;
  virtual void TrackAdRevenue(const AdjustAdRevenue& revenue) = 0;
  virtual void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) = 0;

  static std::shared_ptr<Adjust> Get();
  static void Install(std::shared_ptr<Adjust> service);
};

}  // namespace sdk
