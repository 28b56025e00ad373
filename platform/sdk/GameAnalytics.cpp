/*
 * Supplies the text of the five event enums and the process-wide slot for the installed service,
 * with each ToString overload chosen by its argument's enum type and Get and Install working on
 * the same slot.
 */
#include "sdk/GameAnalytics.h"

#include "sdk/ServiceSlot.h"

namespace sdk {

namespace {
// The accessor wraps a local static, so the slot exists from its first use whatever the order in
// which other files initialise their globals.
ServiceSlot<GameAnalytics>& Slot() {
  static ServiceSlot<GameAnalytics> slot;
  return slot;
}
}  // namespace

// The text repeats the enumerator's spelling, capitals included. With no default case in the
// switch, compilers can warn when a new enumerator has no name here.
const char* ToString(GAProgressionStatus v) {
  switch (v) {
    case GAProgressionStatus::Undefined:
      return "Undefined";
    case GAProgressionStatus::Start:
      return "Start";
    case GAProgressionStatus::Complete:
      return "Complete";
    case GAProgressionStatus::Fail:
      return "Fail";
  }
  return "Undefined";
}
const char* ToString(GAAdAction v) {
  switch (v) {
    case GAAdAction::Undefined:
      return "Undefined";
    case GAAdAction::Clicked:
      return "Clicked";
    case GAAdAction::Show:
      return "Show";
    case GAAdAction::FailedShow:
      return "FailedShow";
    case GAAdAction::RewardReceived:
      return "RewardReceived";
    case GAAdAction::Request:
      return "Request";
    case GAAdAction::Loaded:
      return "Loaded";
  }
  // A number that matches no enumerator, such as 7 cast to this type, reads the same as Undefined.
  return "Undefined";
}
const char* ToString(GAAdType v) {
  switch (v) {
    case GAAdType::Undefined:
      return "Undefined";
    case GAAdType::Video:
      return "Video";
    case GAAdType::RewardedVideo:
      return "RewardedVideo";
    case GAAdType::Playable:
      return "Playable";
    case GAAdType::Interstitial:
      return "Interstitial";
    case GAAdType::OfferWall:
      return "OfferWall";
    case GAAdType::Banner:
      return "Banner";
    case GAAdType::AppOpen:
      return "AppOpen";
  }
  return "Undefined";
}
const char* ToString(GAResourceFlowType v) {
  switch (v) {
    case GAResourceFlowType::Undefined:
      return "Undefined";
    case GAResourceFlowType::Source:
      return "Source";
    case GAResourceFlowType::Sink:
      return "Sink";
  }
  return "Undefined";
}
const char* ToString(GAErrorSeverity v) {
  switch (v) {
    case GAErrorSeverity::Undefined:
      return "Undefined";
    case GAErrorSeverity::Debug:
      return "Debug";
    case GAErrorSeverity::Info:
      return "Info";
    case GAErrorSeverity::Warning:
      return "Warning";
    case GAErrorSeverity::Error:
      return "Error";
    case GAErrorSeverity::Critical:
      return "Critical";
  }
  return "Undefined";
}

// The caller receives shared ownership, so a service it is using stays alive even if another is
// installed meanwhile. The pointer can be null and needs a test before use.
std::shared_ptr<GameAnalytics> GameAnalytics::Get() { return Slot().Get(); }
void GameAnalytics::Install(std::shared_ptr<GameAnalytics> service) { Slot().Install(std::move(service)); }

}  // namespace sdk
