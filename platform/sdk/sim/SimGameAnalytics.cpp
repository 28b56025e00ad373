/*
 * Records each GameAnalytics call and then checks it, so calls that break a rule still appear in
 * the record. Initialize sets an atomic flag that the event methods test through
 * RequireInitialized. The two id functions hold the text rules: one judges a single part, the
 * other splits an id at its colons and applies the first to each piece.
 */
#include "sdk/sim/SimGameAnalytics.h"

#include <cstring>

namespace sdk::sim {

bool IsGameAnalyticsPart(const std::string& part) {
  if (part.empty() || part.size() > 64) return false;
  for (char c : part) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    (c != '\0' && std::strchr(" -_.()!?", c) != nullptr);
    if (!ok) return false;
  }
  return true;
}

bool IsGameAnalyticsId(const std::string& id, int maxParts) {
  int parts = 0;
  std::size_t start = 0;
  for (;;) {
    // "Shop:Buy" gives "Shop" from 0 to 4, then "Buy" from 5 to the end, where no colon is left
    // and the id is accepted. "a::b" and "a:" fail because they contain an empty part.
    const std::size_t colon = id.find(':', start);
    const std::string part = id.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // The count rises only after the part itself has passed; with maxParts 5, a sixth part makes
    // it 6 and the id fails.
    if (!IsGameAnalyticsPart(part) || ++parts > maxParts) return false;
    if (colon == std::string::npos) return true;
    // A colon at the very end puts start at id.size(), which substr still accepts, returning the
    // empty part that is then refused.
    start = colon + 1;
  }
}

void SimGameAnalytics::RequireInitialized(const std::string& op) {
  // Adds a violation but does not stop the caller, so its remaining checks still run.
  if (!initialized_.load()) Violation(op, "GameAnalytics is not initialised");
}

void SimGameAnalytics::Initialize() {
  RecordCall("initialize");
  // Nothing here clears the flag again; repeated calls are recorded and otherwise change nothing.
  initialized_.store(true);
}

void SimGameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& p01,
                                           const std::optional<std::string>& p02) {
  nlohmann::ordered_json fields = {{"status", ToString(status)}, {"progression01", p01}};
  // An absent second part is left out of the line and skips its check below; one that is present
  // but empty is recorded and is a violation.
  if (p02) fields["progression02"] = *p02;
  RecordCall("progression", std::move(fields));
  RequireInitialized("progression");
  if (status == GAProgressionStatus::Undefined) Violation("progression", "the status is undefined");
  if (!IsGameAnalyticsPart(p01)) Violation("progression", "progression01 is not a valid part: " + p01);
  if (p02 && !IsGameAnalyticsPart(*p02)) Violation("progression", "progression02 is not a valid part: " + *p02);
}

void SimGameAnalytics::NewDesignEvent(const std::string& eventId, std::optional<float> value) {
  nlohmann::ordered_json fields = {{"eventId", eventId}};
  if (value) fields["value"] = *value;
  RecordCall("design", std::move(fields));
  RequireInitialized("design");
  // Up to five parts are allowed here, whereas each progression string must be a single part, so a
  // colon in one is a violation.
  if (!IsGameAnalyticsId(eventId, 5)) Violation("design", "the event id is not valid: " + eventId);
}

void SimGameAnalytics::NewAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                                  const std::string& adPlacement) {
  RecordCall("ad", {{"adAction", ToString(action)},
                    {"adType", ToString(type)},
                    {"adSdkName", adSdkName},
                    {"adPlacement", adPlacement}});
  RequireInitialized("ad");
  // The placement may be empty; only the SDK name is required.
  if (adSdkName.empty()) Violation("ad", "the ad SDK name is empty");
}

void SimGameAnalytics::NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                        const std::string& itemId, const std::string& cartType) {
  RecordCall(
      "business",
      {{"currency", currency}, {"amount", amount}, {"itemType", itemType}, {"itemId", itemId}, {"cartType", cartType}});
  RequireInitialized("business");
  if (currency.size() != 3) Violation("business", "the currency is not an ISO 4217 code: " + currency);
}

void SimGameAnalytics::NewResourceEvent(GAResourceFlowType flowType, const std::string& currency, float amount,
                                        const std::string& itemType, const std::string& itemId) {
  RecordCall("resource", {{"flowType", ToString(flowType)},
                          {"currency", currency},
                          {"amount", amount},
                          {"itemType", itemType},
                          {"itemId", itemId}});
  RequireInitialized("resource");
  // Apart from the flow type, the arguments are recorded as given and not checked.
  if (flowType == GAResourceFlowType::Undefined) Violation("resource", "the flow type is undefined");
}

void SimGameAnalytics::NewErrorEvent(GAErrorSeverity severity, const std::string& message) {
  RecordCall("error", {{"severity", ToString(severity)}, {"message", message}});
  RequireInitialized("error");
}

}  // namespace sdk::sim
