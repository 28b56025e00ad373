// The behaviour file checked whole when it is loaded: unknown services, keys and texts, and
// values of the wrong kind or out of range, each reported once with its path; the bad values are
// taken out so the services read their defaults silently. A value read at every use reports its
// problem once, not at every read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/sim/BehaviourCheck.h"
#include "services/ServiceHost.h"

namespace {

using ::testing::HasSubstr;

struct CheckCase {
  const char* name;
  const char* document;
  const char* problem;  // a substring of the one problem, "" for none
  const char* pointer;  // a value that must be gone afterwards ("" for none)
  const char* kept;     // a value that must still be there ("" for none)
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class BehaviourCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(BehaviourCheck, ReportsEachProblemOnceWithItsPathAndTakesOutBadValues) {
  const CheckCase& c = GetParam();
  nlohmann::json doc = nlohmann::json::parse(c.document);
  const std::vector<std::string> problems = sdk::sim::CheckServiceBehaviour(doc);
  if (*c.problem) {
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_THAT(problems[0], HasSubstr(c.problem));
  } else {
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  }
  if (*c.pointer) {
    EXPECT_FALSE(doc.contains(nlohmann::json::json_pointer(c.pointer))) << doc.dump();
  }
  if (*c.kept) {
    EXPECT_TRUE(doc.contains(nlohmann::json::json_pointer(c.kept))) << doc.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, BehaviourCheck,
    ::testing::Values(
        CheckCase{"Sound",
                  R"({"admob": {"initialize_ms": 10, "banner": {"refresh_s": 5, "collapsible": false}},
                      "max": {"consent": {"geography": "Gdpr", "flow": "reject_all"}, "networks": ["AppLovin"]},
                      "firebase": {"dependency_check_ms": {"min": 1, "max": 5}, "dependency_status": "UnavailableInvalid"}})",
                  "", "", "/max/consent/geography"},
        CheckCase{"UnknownService", R"({"admop": {"fill": 1}})", "admop: unknown service", "", "/admop"},
        CheckCase{"UnknownKey", R"({"max": {"interstitial": {"fil": 0.5, "fill": 0.5}}})",
                  "max.interstitial.fil: unknown key", "", "/max/interstitial/fill"},
        CheckCase{"UnknownError", R"({"admob": {"rewarded": {"fill": 0, "error": "nofill"}}})",
                  "admob.rewarded.error: expected one of no_fill, network, timeout, found \"nofill\"",
                  "/admob/rewarded/error", "/admob/rewarded/fill"},
        CheckCase{"UnknownGeography", R"({"max": {"consent": {"geography": "EU"}}})",
                  "max.consent.geography: expected one of Gdpr, Unknown, Other", "/max/consent/geography", ""},
        CheckCase{"UnknownFlow", R"({"max": {"consent": {"flow": "accept"}}})", "max.consent.flow: expected one of",
                  "/max/consent/flow", ""},
        CheckCase{"UnknownDependencyStatus", R"({"firebase": {"dependency_status": "Missing"}})",
                  "firebase.dependency_status: expected one of Available,", "/firebase/dependency_status", ""},
        CheckCase{"OutOfRange", R"({"admob": {"interstitial": {"fill": 1.5, "latency_ms": 20}}})",
                  "admob.interstitial.fill: expected a number from 0 to 1, found 1.5", "/admob/interstitial/fill",
                  "/admob/interstitial/latency_ms"},
        CheckCase{"WrongKind", R"({"max": {"tablet": "yes"}})", "max.tablet: expected true or false", "/max/tablet",
                  ""},
        CheckCase{"BrokenLatency", R"({"firebase": {"dependency_check_ms": {"min": 5}}})",
                  "firebase.dependency_check_ms: expected milliseconds", "/firebase/dependency_check_ms", ""},
        CheckCase{"SectionNotAnObject", R"({"admob": {"banner": 3}})", "admob.banner: expected an object",
                  "/admob/banner", ""},
        CheckCase{"NetworksNotNames", R"({"max": {"networks": [1, 2]}})", "max.networks", "/max/networks", ""},
        CheckCase{"AnalyticsReadNothing", R"({"appmetrica": {"latency_ms": 5}})", "appmetrica.latency_ms: unknown key",
                  "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

// A bad value the services read at every use is said once for the run, not at every read.
TEST(BehaviourProblems, AreSaidOnceHoweverOftenTheValueIsRead) {
  services::ServiceHostSettings settings;
  settings.behaviour = nlohmann::json::parse(R"({"probe": {"interstitial": {"fill": 1.5}}})");
  int said = 0;
  settings.problems = [&said](const std::string&) { ++said; };
  services::ServiceHost host(settings);
  for (int i = 0; i < 92; ++i) host.Behaviour("probe").Section("interstitial").Number("fill", 0.8, 0.0, 1.0);
  EXPECT_EQ(said, 1);
  EXPECT_EQ(host.Problems().size(), 1u);
}

}  // namespace
