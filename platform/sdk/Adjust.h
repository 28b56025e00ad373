#pragma once
// The Adjust SDK as the analytics layer calls it: an ad revenue record for a source, tracked.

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

class Adjust {
 public:
  virtual ~Adjust() = default;
  virtual void TrackAdRevenue(const AdjustAdRevenue& revenue) = 0;

  static std::shared_ptr<Adjust> Get();
  static void Install(std::shared_ptr<Adjust> service);
};

}  // namespace sdk
