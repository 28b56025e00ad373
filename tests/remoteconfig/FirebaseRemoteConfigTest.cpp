// The remote A/B variant: a stored answer is used without asking, a first answer from the
// server is stored for good, failed fetches store nothing, and later launches never move the
// device, whatever the server says by then.

#include <gtest/gtest.h>

#include <optional>

#include "RemoteConfigFixture.h"
#include "remoteconfig/FirebaseRemoteConfig.h"
#include "remoteconfig/VariantNumber.h"
#include "state/PrefKeys.h"

namespace {

using engine::LogLevel;
using rctest::LogLine;
using testnet::LoopbackServer;

// Plays launches of the variant component against a local server and compares the announced
// number, the stored text, the number of requests and the log. Launch creates a component, listens
// to it, runs the engine until the attempt is over and destroys it again. The preference store
// outlives each component, so a second Launch in the same test starts from what the first one
// stored. Tests with two launches change the server's answer and renew the client in between.
class VariantTest : public RemoteConfigFixture {
 protected:
  // One launch: a fresh component asks for the variant and runs until the attempt is over.
  std::optional<int> Launch() {
    engine::GameObject& go = engine::GameObject::Create("FirebaseRemoteConfig");
    auto& frc = go.AddComponent<FirebaseRemoteConfig>();
    // Stays empty unless a number is announced, which keeps "nothing applied" apart from variant
    // 0.
    std::optional<int> applied;
    // Attached before the request, so an answer that comes straight from the store is not missed.
    // The lambda refers to the local variable, which is why the component must be gone before this
    // method returns.
    frc.AdDelayTestingScenarioChanged.Add([&](int v) { applied = v; });
    frc.Get_NewPopUpValue();
    // An EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(rctest::PumpUntil(*engine_, [&] { return frc.RemoteDataDone; }));
    rctest::Settle(*engine_);
    engine::Destroy(go);
    engine_->RunFrames(1);
    return applied;
  }
  // Asks for the key first, so a missing entry comes back empty and is not confused with a stored
  // empty text.
  std::optional<std::string> Stored() {
    if (!prefs::PlayerPrefs::HasKey(PrefKeys::ABTestID_ANDROID)) return std::nullopt;
    return prefs::PlayerPrefs::GetString(PrefKeys::ABTestID_ANDROID);
  }
};

// One row of the table: the state before the launch, the server's behaviour, and everything
// expected afterwards. An empty optional means nothing stored or nothing announced, and an empty
// serve function leaves the server as the fixture set it up.
struct VariantCase {
  // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::optional<std::string> storedBefore;
  std::function<void(LoopbackServer&)> serve;
  std::optional<int> applied;
  std::optional<std::string> storedAfter;
  // Zero proves that the stored text was used without asking the server.
  std::size_t requests;
  std::vector<std::string> lines;  // the component's lines, in order ("…" ends a prefix)
};

// GoogleTest finds this by argument lookup and prints the case by its name in place of its raw
// bytes.
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

class VariantCaseTest : public VariantTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(VariantCaseTest, ResolvesFromTheStoreOrOneFetch) {
  const VariantCase& c = GetParam();
  if (c.storedBefore) prefs::PlayerPrefs::SetString(PrefKeys::ABTestID_ANDROID, *c.storedBefore);
  if (c.serve) c.serve(server_);
  // Cleared after the setup, so only lines from the launch itself are compared.
  log_.Clear();
  EXPECT_EQ(Launch(), c.applied);
  EXPECT_EQ(Stored(), c.storedAfter);
  EXPECT_EQ(server_.Targets().size(), c.requests);
  std::vector<std::string> got;
  // Lines of other levels are left out, so an extra warning or error does not fail the case.
  for (const LogLine& l : log_.lines())
    if (l.level == LogLevel::Info) got.push_back(l.text);
  // Must stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(got.size(), c.lines.size()) << (got.empty() ? "" : got.back());
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::string& want = c.lines[i];
    // The ellipsis is one character but three bytes in UTF-8, so three are cut off: "Fetch
    // throttled until …" is compared as "Fetch throttled until ", leaving the changing time
    // unchecked here.
    if (want.ends_with("…"))
      EXPECT_TRUE(got[i].starts_with(want.substr(0, want.size() - 3))) << got[i];
    else
      EXPECT_EQ(got[i], want);
  }
}

// The text is captured by value because the returned function runs later, when the test starts,
// and by then the argument no longer exists.
auto Variant(const std::string& json) {
  return [json](LoopbackServer& s) { s.SetAnswer(200, "", rctest::Document(json)); };
}

// Storing and announcing are separate steps. "B" from the server is stored but not announced, and
// a stored "abc" is neither announced nor replaced nor asked about again. A reply without the
// parameter counts as variant 0 and is stored as "0", whereas the 429 and 503 replies leave the
// store empty. Stored " 2 " is read as 2 and keeps its spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariantCaseTest,
    ::testing::Values(VariantCase{"StoredTwo", "2", Variant(R"({"Variant":"1"})"), 2, "2", 0, {}},
                      VariantCase{"StoredNotANumber", "abc", Variant(R"({"Variant":"1"})"), std::nullopt, "abc", 0, {}},
                      VariantCase{"StoredWithSpaces", " 2 ", nullptr, 2, " 2 ", 0, {}},
                      VariantCase{"ServerSaysOne",
                                  std::nullopt,
                                  Variant(R"({"Variant":"1"})"),
                                  1,
                                  "1",
                                  1,
                                  {"Fetching data...", "Fetch completed successfully!",
                                   "Remote data loaded and ready (last fetch time …"}},
                      VariantCase{"ServerHasNoVariant",
                                  std::nullopt,
                                  Variant("{}"),
                                  0,
                                  "0",
                                  1,
                                  {"Fetching data...", "Fetch completed successfully!",
                                   "Remote data loaded and ready (last fetch time …"}},
                      VariantCase{"ServerSaysText",
                                  std::nullopt,
                                  Variant(R"({"Variant":"B"})"),
                                  std::nullopt,
                                  "B",
                                  1,
                                  {"Fetching data...", "Fetch completed successfully!",
                                   "Remote data loaded and ready (last fetch time …"}},
                      VariantCase{"Throttled",
                                  std::nullopt,
                                  [](LoopbackServer& s) { s.SetAnswer(429, "Retry-After: 3600\r\n", ""); },
                                  std::nullopt,
                                  std::nullopt,
                                  1,
                                  {"Fetching data...", "Fetch encountered an error.", "Fetch throttled until …"}},
                      VariantCase{
                          "Unavailable",
                          std::nullopt,
                          [](LoopbackServer& s) { s.SetAnswer(503, "", ""); },
                          std::nullopt,
                          std::nullopt,
                          1,
                          {"Fetching data...", "Fetch encountered an error.", "Fetch failed for unknown reason"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(VariantTest, TheFetchTimeIsInTheLoadedLineAndTheThrottleEndInTheThrottledOne) {
  server_.SetAnswer(429, "Retry-After: 3600\r\n", "");
  Launch();
  // The expected time is taken from the client that did the fetch, so this has to be checked
  // before the client is replaced below.
  EXPECT_TRUE(log_.Has("Fetch throttled until " + sdk::FormatDateTime(client_->Info().throttledEndTime)));
  server_.SetAnswer(200, "", rctest::Document(R"({"Variant":"1"})"));
  UseClient(std::chrono::milliseconds(2000));  // the next launch, after the throttle
  // Fetches again because the throttled launch stored nothing.
  Launch();
  EXPECT_TRUE(log_.Has("Remote data loaded and ready (last fetch time " +
                       sdk::FormatDateTime(client_->Info().fetchTime) + ")."));
}

TEST_F(VariantTest, ALaterLaunchAsksNothingAndAChangedAssignmentDoesNotMoveTheDevice) {
  // The server assigns by the installation: the device lands in one arm and is stored there.
  server_.SetAnswer(
      200, "",
      R"({"experiments":[{"parameter":"Variant","salt":"delay","variants":[{"value":"0","weight":1},{"value":"1","weight":1},{"value":"2","weight":1}]}]})");
  const std::optional<int> first = Launch();
  // Ends the test here if nothing was announced, since the value is dereferenced below.
  ASSERT_TRUE(first.has_value());
  ASSERT_EQ(server_.Targets().size(), 1u);
  // The experiment changes so that every device would now get another arm.
  const std::string other = *first == 0 ? "1" : "0";
  server_.SetAnswer(200, "", rctest::Document(R"({"Variant":")" + other + R"("})"));
  UseClient(std::chrono::milliseconds(2000));
  EXPECT_EQ(Launch(), first);
  EXPECT_EQ(Stored(), std::to_string(*first));
  // Still the one request from the first launch, so the new assignment was never even fetched.
  EXPECT_EQ(server_.Targets().size(), 1u);
}

TEST_F(VariantTest, AFailedFetchIsTriedAgainOnTheNextLaunch) {
  server_.SetAnswer(503, "", "");
  EXPECT_EQ(Launch(), std::nullopt);
  server_.SetAnswer(200, "", rctest::Document(R"({"Variant":"1"})"));
  UseClient(std::chrono::milliseconds(2000));
  EXPECT_EQ(Launch(), 1);
  // One request for each launch: the failure was neither stored nor repeated within its own
  // launch.
  EXPECT_EQ(server_.Targets().size(), 2u);
}

TEST_F(VariantTest, TheCountdownEndsAnAttemptThatTakesTooLongButALateAnswerStillCounts) {
  UseClient(std::chrono::milliseconds(1500));
  // With no reply coming, only the countdown can end the attempt. Launch is not used here because
  // the state has to be looked at halfway and the component has to stay alive for the late result.
  server_.SetMode(testnet::ServerMode::Hang);
  engine::GameObject& go = engine::GameObject::Create("FirebaseRemoteConfig");
  auto& frc = go.AddComponent<FirebaseRemoteConfig>();
  frc.timeLeftToFetch = 0.05f;
  frc.Get_NewPopUpValue();
  engine_->RunFrames(2);
  // Twelve frames make 0.1 s, so two are about 0.017 s, still inside the 0.05 s countdown; the
  // next twelve take it well past the end.
  EXPECT_TRUE(frc.StartRemoteData);
  engine_->RunFrames(12);  // 0.1 s of scaled time
  EXPECT_TRUE(frc.RemoteDataDone);
  EXPECT_FALSE(frc.StartRemoteData);
  ASSERT_TRUE(PumpUntilLogged("Fetch failed for unknown reason"));  // the answer (a time-out) is still handled
}

// Spaces around the number and a single sign are accepted, but a space inside, a second sign, a
// fraction or a hex prefix refuses the whole text. 2147483647 is the largest int and passes;
// 3000000000 does not fit and gives no value, not a wrapped one.
TEST(VariantNumberTest, AcceptsOnlyWholeDecimalIntegers) {
  const std::pair<const char*, std::optional<int>> cases[] = {{"2", 2},
                                                              {" 2", 2},
                                                              {"2 ", 2},
                                                              {"+2", 2},
                                                              {"-3", -3},
                                                              {"0", 0},
                                                              {"2147483647", 2147483647},
                                                              {"", std::nullopt},
                                                              {"abc", std::nullopt},
                                                              {"2.5", std::nullopt},
                                                              {"0x1", std::nullopt},
                                                              {"+-1", std::nullopt},
                                                              {"3000000000", std::nullopt},
                                                              {"1 2", std::nullopt}};
  // The quotes in the message make leading and trailing spaces visible when a case fails.
  for (const auto& [text, want] : cases) EXPECT_EQ(remoteconfig::ParseVariantNumber(text), want) << "'" << text << "'";
}

}  // namespace
