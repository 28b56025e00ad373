#pragma once
// Adjust simulated: every tracked ad revenue becomes one line of the "adjust" record, checked
// against the SDK's rules (a known source; revenue a finite number with an ISO 4217 currency).

#include <memory>

#include "sdk/Adjust.h"
#include "sdk/sim/RuleCheckedService.h"

namespace sdk::sim {

class SimAdjust : public Adjust, public RuleCheckedService {
 public:
  explicit SimAdjust(services::ServiceHost& host) : RuleCheckedService(host, "adjust") {}
  ~SimAdjust() override { Stop(); }
  void TrackAdRevenue(const AdjustAdRevenue& revenue) override;
  void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) override;
};

}  // namespace sdk::sim
