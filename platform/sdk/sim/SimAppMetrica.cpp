/*
 * Writes each AppMetrica call to the record and then checks its arguments, so a call that breaks a
 * rule keeps its line. The currency check here also serves the Adjust simulation.
 */
#include "sdk/sim/SimAppMetrica.h"

#include <cmath>

namespace sdk::sim {

bool IsCurrencyCode(const std::string& code) {
  // Tests the form alone, without a list of currencies: "QQQ" passes, "usd" and "US" fail.
  if (code.size() != 3) return false;
  for (char c : code)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

void SimAppMetrica::ReportEvent(const std::string& name, const std::string& jsonValue) {
  RecordCall("reportEvent", {{"name", name}, {"value", jsonValue}});
  if (name.empty()) Violation("reportEvent", "the event name is empty");
  // accept reports a parse failure as false instead of throwing. An empty string fails; a bare
  // number such as 5 is valid JSON and passes.
  if (!nlohmann::json::accept(jsonValue)) Violation("reportEvent", "the value is not valid JSON: " + jsonValue);
}

void SimAppMetrica::ReportAdRevenue(const AppMetricaAdRevenue& r) {
  nlohmann::ordered_json fields = {{"amount", r.amount}, {"currency", r.currency}};
  // Unset optional fields are left out of the line, not written as null.
  if (r.adType) fields["adType"] = ToString(*r.adType);
  if (r.adNetwork) fields["adNetwork"] = *r.adNetwork;
  if (r.adUnitId) fields["adUnitId"] = *r.adUnitId;
  if (r.adPlacementName) fields["adPlacementName"] = *r.adPlacementName;
  RecordCall("reportAdRevenue", std::move(fields));
  if (!std::isfinite(r.amount) || r.amount < 0) Violation("reportAdRevenue", "the amount is not a non-negative number");
  if (!IsCurrencyCode(r.currency)) Violation("reportAdRevenue", "the currency is not an ISO 4217 code: " + r.currency);
}

void SimAppMetrica::ReportError(const std::string& message, const std::string& exceptionType,
                                const std::string& exceptionMessage) {
  RecordCall("reportError",
             {{"message", message}, {"exceptionType", exceptionType}, {"exceptionMessage", exceptionMessage}});
  if (message.empty()) Violation("reportError", "the error message is empty");
}

}  // namespace sdk::sim
