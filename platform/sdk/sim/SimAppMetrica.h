#pragma once
// AppMetrica simulated: every call becomes one line of the "appmetrica" record, checked against
// the rules the SDK documents (an event name; a value that is valid JSON; a revenue amount that
// is a finite number in a three-letter ISO 4217 currency).

#include <memory>

#include "sdk/AppMetrica.h"
#include "sdk/sim/RuleCheckedService.h"

namespace sdk::sim {

class SimAppMetrica : public AppMetrica, public RuleCheckedService {
 public:
  explicit SimAppMetrica(services::ServiceHost& host) : RuleCheckedService(host, "appmetrica") {}
  ~SimAppMetrica() override { Stop(); }
  void ReportEvent(const std::string& name, const std::string& jsonValue) override;
  void ReportAdRevenue(const AppMetricaAdRevenue& revenue) override;
  void ReportError(const std::string& message, const std::string& exceptionType,
                   const std::string& exceptionMessage) override;
};

// True for three upper-case ASCII letters, the form of an ISO 4217 code.
bool IsCurrencyCode(const std::string& code);

}  // namespace sdk::sim
