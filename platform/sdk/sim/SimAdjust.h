#pragma once
// Adjust simulated: every tracked ad revenue becomes one line of the "adjust" record, checked
// against the SDK's rules (a known source; revenue a finite number with an ISO 4217 currency).

#include <memory>

#include "sdk/Adjust.h"
#include "sdk/ServiceRecord.h"

namespace sdk::sim {

class SimAdjust : public Adjust {
 public:
  explicit SimAdjust(std::shared_ptr<ServiceRecord> record) : record_(std::move(record)) {}
  void TrackAdRevenue(const AdjustAdRevenue& revenue) override;

 private:
  std::shared_ptr<ServiceRecord> record_;
};

}  // namespace sdk::sim
