#pragma once
// What the ad SDKs hand their paid-impression callbacks: AdMob's paid value and the AppLovin
// MAX ad information (only the fields the revenue reports read).

#include <cstdint>
#include <string>

namespace sdk {

// AdMob's paid-event value: the amount in micros of the currency.
struct AdValue {
  enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };
  std::int64_t Value = 0;
  std::string CurrencyCode = "USD";
  PrecisionType Precision = PrecisionType::Unknown;
};

// AppLovin MAX's ad information; revenue in US dollars.
struct MaxAdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;  // MAX's own format text ("BANNER", "INTER", ...)
  std::string NetworkName;
  std::string Placement;
  double Revenue = 0.0;
};

}  // namespace sdk
