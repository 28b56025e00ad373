// Typed remote values and the fetch cycle: the getters' resolution order with its exact log
// lines before and after Firebase is set up, registering defaults, and the cycle against a
// loopback server, down to the ads settings handed over, stored and reported.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <variant>

#include "RemoteConfigFixture.h"
#include "analytics/FirebaseInitializer.h"
#include "state/PrefKeys.h"

namespace {

using engine::LogLevel;
using rctest::LogLine;

// --- Getters ---------------------------------------------------------------------------------

enum class Getter { Integer, Boolean, Float, String };
using Answer = std::variant<int, bool, float, std::string>;

// One getter call with the answer, source and log lines it must give. The rows run in order
// against shared state, so those with afterSetUp false have to come first: set-up happens once, at
// the first row that asks for it, and is not undone.
struct GetterRow {
  bool afterSetUp;
  Getter getter;
  const char* key;
  // Compared as a variant, so the type counts as well as the value: an int 0 does not equal a
  // false or a 0.0f.
  Answer value;
  FetchSource source;
  std::vector<LogLine> lines;  // a line ending in "…" matches by its beginning
};

class FirebaseRemoteGetterTest : public RemoteConfigFixture {
 protected:
  // Brings the four typed getters to one return type so that a single table can drive them. The
  // value and its source come from the same call, because a second call would write its log lines
  // again.
  std::pair<Answer, FetchSource> Get(Getter g, const std::string& key) {
    switch (g) {
      case Getter::Integer: {
        auto v = FirebaseRemote::GetValueInteger(key);
        return {v.Value(), v.Source()};
      }
      case Getter::Boolean: {
        auto v = FirebaseRemote::GetValueBoolean(key);
        return {v.Value(), v.Source()};
      }
      case Getter::Float: {
        auto v = FirebaseRemote::GetValueFloat(key);
        return {v.Value(), v.Source()};
      }
      case Getter::String: {
        auto v = FirebaseRemote::GetValueString(key);
        return {v.Value(), v.Source()};
      }
    }
    // Each Getter value returns inside the switch; this only gives the function a result on every
    // path.
    return {0, FetchSource::StaticValue};
  }
};

// Info and Error add the tag that the logger puts before each message, so the table holds just the
// message itself.
LogLine Info(std::string t) { return {LogLevel::Info, "[Firebase] " + t}; }
LogLine Error(std::string t) { return {LogLevel::Error, "[Firebase] " + t}; }

// The leading 1st, 2nd or 3rd in a line names the step that answered: Firebase, the registered
// defaults, or the static value of the type. A step that fails writes an Error line and the next
// one is tried, so one call can leave up to three lines.
TEST_F(FirebaseRemoteGetterTest, ResolveRemoteThenDefaultsThenStaticWithTheirLines) {
  FirebaseRemote::AddOrUpdateValue("intvalue", 25);
  FirebaseRemote::AddOrUpdateValue("booleanvalue", true);
  FirebaseRemote::AddOrUpdateValue("floatvalue", 0.99f);
  FirebaseRemote::AddOrUpdateValue("stringvalue", std::string("string value specidied"));
  // Registered as an int but asked for as a float. The defaults step does not convert, so before
  // set-up the answer is the static 0 with an error; after set-up Firebase converts it and answers
  // 1.
  FirebaseRemote::AddOrUpdateValue("wrongtype", 1);
  FirebaseRemote::AddOrUpdateValue("big", 7);
  // Neither value can be read as an int: 3000000000 is above 2147483647 and "abc" is no number.
  // "big" then falls back to its registered 7, while "abc" has no default and ends at the static
  // 0. Until the fetch in the loop below, neither is seen at all.
  server_.SetAnswer(200, "", rctest::Document(R"({"big":"3000000000","abc":"abc"})"));

  const std::string exception = "Exception > Message : …";
  const GetterRow rows[] = {
      // Before Firebase is set up: the defaults, then the static value.
      {false,
       Getter::Integer,
       "intvalue",
       25,
       FetchSource::DefaultValue,
       {Info("2nd RemoteValue of key 'intvalue' is '25' with source 'DefaultValue'")}},
      {false,
       Getter::Boolean,
       "booleanvalue",
       true,
       FetchSource::DefaultValue,
       {Info("2nd RemoteValue of key 'booleanvalue' is 'True' with source 'DefaultValue'")}},
      {false,
       Getter::Float,
       "floatvalue",
       0.99f,
       FetchSource::DefaultValue,
       {Info("2nd RemoteValue of key 'floatvalue' is '0.99' with source 'DefaultValue'")}},
      {false,
       Getter::String,
       "stringvalue",
       std::string("string value specidied"),
       FetchSource::DefaultValue,
       {Info("2nd RemoteValue of key 'stringvalue' is 'string value specidied' with source 'DefaultValue'")}},
      {false,
       Getter::Boolean,
       "unregistered",
       false,
       FetchSource::StaticValue,
       {Info("3rd RemoteValue of key 'unregistered' is 'False' with source 'StaticValue'")}},
      {false,
       Getter::String,
       "unregistered",
       std::string(),
       FetchSource::StaticValue,
       {Info("3rd RemoteValue of key 'unregistered' is '' with source 'StaticValue'")}},
      {false,
       Getter::Float,
       "wrongtype",
       0.0f,
       FetchSource::StaticValue,
       {Error("2nd RemoteValue of key 'wrongtype' failed! Its default is Int32, not Single"),
        Info("3rd RemoteValue of key 'wrongtype' is '0' with source 'StaticValue'")}},
      {false,
       Getter::Integer,
       "big",
       7,
       FetchSource::DefaultValue,
       {Info("2nd RemoteValue of key 'big' is '7' with source 'DefaultValue'")}},
      {false,
       Getter::Integer,
       "abc",
       0,
       FetchSource::StaticValue,
       {Info("3rd RemoteValue of key 'abc' is '0' with source 'StaticValue'")}},
      // After set-up Firebase answers, its in-app defaults and static fallback included.
      {true,
       Getter::Integer,
       "intvalue",
       25,
       FetchSource::DefaultValue,
       {Info("1st RemoteValue of key 'intvalue' is '25' with source 'DefaultValue'")}},
      {true,
       Getter::Boolean,
       "booleanvalue",
       true,
       FetchSource::DefaultValue,
       {Info("1st RemoteValue of key 'booleanvalue' is 'True' with source 'DefaultValue'")}},
      {true,
       Getter::Float,
       "floatvalue",
       0.99f,
       FetchSource::DefaultValue,
       {Info("1st RemoteValue of key 'floatvalue' is '0.99' with source 'DefaultValue'")}},
      {true,
       Getter::String,
       "stringvalue",
       std::string("string value specidied"),
       FetchSource::DefaultValue,
       {Info("1st RemoteValue of key 'stringvalue' is 'string value specidied' with source 'DefaultValue'")}},
      {true,
       Getter::Boolean,
       "unregistered",
       false,
       FetchSource::StaticValue,
       {Info("1st RemoteValue of key 'unregistered' is 'False' with source 'StaticValue'")}},
      {true,
       Getter::String,
       "unregistered",
       std::string(),
       FetchSource::StaticValue,
       {Info("1st RemoteValue of key 'unregistered' is '' with source 'StaticValue'")}},
      {true,
       Getter::Float,
       "wrongtype",
       1.0f,
       FetchSource::DefaultValue,
       {Info("1st RemoteValue of key 'wrongtype' is '1' with source 'DefaultValue'")}},
      {true,
       Getter::Integer,
       "big",
       7,
       FetchSource::DefaultValue,
       {Error("1st RemoteValue of key 'big' failed!"), Error(exception),
        Info("2nd RemoteValue of key 'big' is '7' with source 'DefaultValue'")}},
      {true,
       Getter::Integer,
       "abc",
       0,
       FetchSource::StaticValue,
       {Error("1st RemoteValue of key 'abc' failed!"), Error(exception),
        Info("3rd RemoteValue of key 'abc' is '0' with source 'StaticValue'")}},
  };

  // The table starts from the state before set-up; the flag turns true below only once the fetched
  // values are loaded.
  FirebaseInitializer::hasInitialized = false;
  bool setUp = false;
  for (const GetterRow& row : rows) {
    if (row.afterSetUp && !setUp) {
      // Firebase set up, the defaults handed over and the server's values fetched and activated.
      FirebaseRemote::InitRemoteConfig();
      ASSERT_TRUE(PumpUntilLogged("RemoteConfig data loaded"));
      FirebaseInitializer::hasInitialized = true;
      setUp = true;
    }
    SCOPED_TRACE(std::string(row.afterSetUp ? "after" : "before") + " set-up, key " + row.key);
    // Registering, fetching and activating write lines of their own, and the number of lines is
    // checked exactly.
    ClearLogs();
    const auto [value, source] = Get(row.getter, row.key);
    EXPECT_EQ(value, row.value);
    EXPECT_EQ(source, row.source);
    const std::vector<LogLine> lines = LoggerLines();
    EXPECT_TRUE(log_.lines().empty());  // nothing in the engine's log
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(lines.size(), row.lines.size());
    for (std::size_t i = 0; i < row.lines.size(); ++i) {
      const LogLine& want = row.lines[i];
      const LogLine& got = lines[i];
      EXPECT_EQ(got.level, want.level) << got.text;
      // This character takes more than one byte in UTF-8, so the prefix is cut by its size() and
      // not by 1.
      const std::string ellipsis = "…";
      if (want.text.ends_with(ellipsis)) {
        EXPECT_TRUE(got.text.starts_with(want.text.substr(0, want.text.size() - ellipsis.size()))) << got.text;
        // It names the value that failed.
        EXPECT_NE(got.text.find(std::string(row.key) == "big" ? "3000000000" : "'abc'"), std::string::npos) << got.text;
      } else {
        EXPECT_EQ(got.text, want.text);
      }
    }
  }
}

TEST_F(FirebaseRemoteGetterTest, InsideTheEditorFirebaseIsNotAskedEvenOnceSetUp) {
  FirebaseRemote::AddOrUpdateValue("intvalue", 25);
  server_.SetAnswer(200, "", rctest::Document(R"({"intvalue":"40"})"));
  FirebaseRemote::InitRemoteConfig();
  ASSERT_TRUE(PumpUntilLogged("RemoteConfig data loaded"));
  // Shows that the server's 40 is in force before the editor flag is set; without this, the 25
  // below could also come from a fetch that never took effect.
  EXPECT_EQ(FirebaseRemote::GetValueInteger("intvalue").Value(), 40);
  engine_->app().isEditor = true;
  ClearLogs();
  const auto v = FirebaseRemote::GetValueInteger("intvalue");
  EXPECT_EQ(v.Value(), 25);
  EXPECT_EQ(v.Source(), FetchSource::DefaultValue);
  // Only the line of the 2nd step appears: Firebase is passed over silently and not reported as
  // failed.
  EXPECT_EQ(LoggerLines(),
            (std::vector<LogLine>{Info("2nd RemoteValue of key 'intvalue' is '25' with source 'DefaultValue'")}));
}

TEST_F(FirebaseRemoteGetterTest, RegisteringTwiceUpdatesTheDefault) {
  // With Firebase not set up, the getter answers from the registered defaults, which are what this
  // test is about.
  FirebaseInitializer::hasInitialized = false;
  FirebaseRemote::AddOrUpdateValue("k", 1);
  FirebaseRemote::AddOrUpdateValue("k", 2);
  // Checked before the getter runs, because the getter adds a line of its own.
  EXPECT_EQ(LoggerLines(), (std::vector<LogLine>{Info("RemoteKey Added : k"), Info("RemoteKey Updated : k")}));
  EXPECT_EQ(FirebaseRemote::GetValueInteger("k").Value(), 2);
}

// --- The fetch cycle -------------------------------------------------------------------------

struct CycleCase {
  const char* name;
  std::function<void(testnet::LoopbackServer&)> serve;
  // Tells only whether the transfer worked. A settings text that is refused afterwards still
  // counts as fetched, so such cases have true here and 0 in raised.
  bool fetched;                // the fetch succeeded
  const char* storedSettings;  // "Remote_AdSettings" afterwards; nullptr: not stored
  int raised;                  // OnFetchComplete calls
  // The settings text as the server sent it, not the completed form that is stored: a served { }
  // is reported as { } while the full defaults are stored.
  const char* reported;        // the "Monetization" value reported, nullptr: none
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the bytes of the struct.
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

// The value of AdsSettings is itself a string holding JSON, so building the document with
// nlohmann::json takes care of escaping the inner quotes. The text is captured by copy because the
// returned function runs long after the argument is gone.
std::function<void(testnet::LoopbackServer&)> Serving(const std::string& adsSettingsJson) {
  return [adsSettingsJson](testnet::LoopbackServer& s) {
    s.SetAnswer(200, "", rctest::Document(nlohmann::json{{"AdsSettings", adsSettingsJson}}.dump()));
  };
}

class FetchCycleTest : public RemoteConfigFixture, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(FetchCycleTest, RunsToTheEndTheServerAllows) {
  const CycleCase& c = GetParam();
  // Keeps the Hangs case short: the client gives up after 300 ms, well within the five seconds
  // allowed below.
  UseClient(std::chrono::milliseconds(300));
  // What the AnswersWithoutAdsSettings case falls back to: with no such key from the server, this
  // default is the text that gets stored and reported.
  FirebaseRemote::AddOrUpdateValue("AdsSettings", AdsRemoteSettings{}.ToJson());
  c.serve(server_);
  int raised = 0;
  FirebaseRemote::OnFetchComplete.Add([&] { ++raised; });
  log_.Clear();
  const auto start = std::chrono::steady_clock::now();
  FirebaseRemote::InitRemoteConfig();
  EXPECT_EQ(log_.lines().size(), 1u);  // returns at once: the rest runs in later frames
  // The two outcomes end in different lines, so a cycle that ends the wrong way fails here and not
  // in the later checks.
  ASSERT_TRUE(PumpUntilLogged(c.fetched ? "RemoteConfig data loaded" : "RemoteConfig FetchComplete"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // the 300 ms time-out, not 10 s
  // Several checks below are that something did not happen, so work still queued gets its chance
  // to run first.
  rctest::Settle(*engine_);

  EXPECT_EQ(log_.lines()[0], (LogLine{LogLevel::Info, "Enabling firebase RemoteConfig"}));
  EXPECT_EQ(log_.lines()[1], (LogLine{LogLevel::Info, "RemoteConfig Fetching remote data..."}));
  if (c.fetched) {
    const auto loaded = log_.Starting("RemoteConfig data loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].text, "RemoteConfig data loaded and ready for use. Last fetch time " +
                                  sdk::FormatDateTime(client_->Info().fetchTime) + ".");
    EXPECT_TRUE(log_.Starting("RemoteConfig FetchComplete").empty());
  } else {
    // Throttled, unavailable, refused and timed-out requests are all reported by this same single
    // line.
    EXPECT_EQ(log_.Starting("RemoteConfig FetchComplete"),
              (std::vector<LogLine>{
                  {LogLevel::Error, "RemoteConfig FetchComplete was unsuccessful info.LastFetchStatus : Failure"}}));
  }
  // Accepted settings must agree in three places: the stored text, the logged text and the
  // settings in force.
  if (c.storedSettings) {
    EXPECT_EQ(prefs::PlayerPrefs::GetString(PrefKeys::Remote_AdSettings), c.storedSettings);
    EXPECT_TRUE(log_.Has(std::string("Cloud AdSettings : ") + c.storedSettings));
    EXPECT_EQ(AdsManager::RemoteSettings().ToJson(), c.storedSettings);
  } else {
    // The settings are not read here, because reading them while an ads manager is alive stores
    // its defaults under this very key.
    EXPECT_FALSE(prefs::PlayerPrefs::HasKey(PrefKeys::Remote_AdSettings));
  }
  EXPECT_EQ(raised, c.raised);
  const auto events = AppMetricaEvents();
  if (c.reported) {
    // Stops the test when there is no event, as the lines below index the first one.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "Monetization");
    // The value is a string that wraps the reported text, for example
    // {"RemoteSettings":{"NextInterstitialDelay":20}}.
    EXPECT_EQ(events[0]["value"], std::string(R"({"RemoteSettings":)") + c.reported + "}");
  } else {
    EXPECT_TRUE(events.empty());
  }
}

// Exactly two braces count as no settings: subscribers are called, but nothing is stored or
// reported. With a space between them the text is read as a record with every field missing, so
// the defaults are stored and reported. A text that cannot be read as settings stores nothing,
// reports nothing and calls no subscriber, although the fetch worked. The case names become part
// of the test names, so they have to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Server, FetchCycleTest,
    ::testing::Values(
        CycleCase{"Answers", Serving(R"({"NextInterstitialDelay":20})"), true, rctest::kDelay20, 1,
                  R"({"NextInterstitialDelay":20})"},
        CycleCase{"AnswersTwoBraces", Serving("{}"), true, nullptr, 1, nullptr},
        CycleCase{"AnswersBracesWithASpace", Serving("{ }"), true, rctest::kDefaults, 1, "{ }"},
        CycleCase{"AnswersWithoutAdsSettings",
                  [](testnet::LoopbackServer& s) { s.SetAnswer(200, "", rctest::Document("{}")); }, true,
                  rctest::kDefaults, 1, rctest::kDefaults},
        CycleCase{"AnswersNotJson", Serving("not json"), true, nullptr, 0, nullptr},
        CycleCase{"AnswersAList", Serving("[1,2]"), true, nullptr, 0, nullptr},
        CycleCase{"AnswersAWrongType", Serving(R"({"NextInterstitialDelay":"ten"})"), true, nullptr, 0, nullptr},
        CycleCase{"AnswersBeyond32Bits", Serving(R"({"BannerRefreshRate":3000000000})"), true, nullptr, 0, nullptr},
        CycleCase{"Throttles", [](testnet::LoopbackServer& s) { s.SetAnswer(429, "Retry-After: 30\r\n", ""); }, false,
                  nullptr, 0, nullptr},
        CycleCase{"Unavailable", [](testnet::LoopbackServer& s) { s.SetAnswer(503, "", ""); }, false, nullptr, 0,
                  nullptr},
        CycleCase{"Refuses", [](testnet::LoopbackServer& s) { s.SetMode(testnet::ServerMode::Refuse); }, false, nullptr,
                  0, nullptr},
        CycleCase{"Hangs", [](testnet::LoopbackServer& s) { s.SetMode(testnet::ServerMode::Hang); }, false, nullptr, 0,
                  nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RemoteConfigFixture, ARefusedSettingsTextIsLoggedAndLeavesTheSettingsInForce) {
  // Settings from an earlier run, with a delay of 20 where the default is 10, so a fall back to
  // the defaults would show.
  prefs::PlayerPrefs::SetString(PrefKeys::Remote_AdSettings, rctest::kDelay20);
  // UseAdmobSDK is the number 1 where a boolean is needed, which refuses the whole text.
  server_.SetAnswer(200, "", rctest::Document(R"({"AdsSettings":"{\"UseAdmobSDK\":1}"})"));
  FirebaseRemote::InitRemoteConfig();
  ASSERT_TRUE(PumpUntilLogged("RemoteConfig data loaded"));
  std::vector<LogLine> refused;
  for (const LogLine& l : LoggerLines())
    if (l.text.starts_with("[Firebase] Exception > Message : ")) refused.push_back(l);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].level, LogLevel::Error);
  // The message has to name the field at fault.
  EXPECT_NE(refused[0].text.find("UseAdmobSDK"), std::string::npos) << refused[0].text;
  EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 20);
  EXPECT_EQ(prefs::PlayerPrefs::GetString(PrefKeys::Remote_AdSettings), rctest::kDelay20);
}

TEST_F(RemoteConfigFixture, EveryRunOfTheCycleRaisesAgainOnSuccess) {
  server_.SetAnswer(200, "", rctest::Document("{}"));
  int raised = 0;
  FirebaseRemote::OnFetchComplete.Add([&] { ++raised; });
  for (int run = 1; run <= 2; ++run) {
    FirebaseRemote::InitRemoteConfig();
    // Waits for this run's own call, so the second run starts after the first has ended and the
    // two cannot merge into one.
    ASSERT_TRUE(rctest::PumpUntil(*engine_, [&] { return raised == run; }));
  }
  // One request for each run: the second asks the server again and does not reuse the first
  // answer.
  EXPECT_EQ(server_.Targets().size(), 2u);
}

TEST_F(RemoteConfigFixture, SubscribersMayComeAndGoFromAnyThreadWhileItIsRaised) {
  std::atomic<int> calls{0};
  // The one lasting subscriber. Its count shows whether the additions and removals around it ever
  // make a call skip it or reach it twice.
  const auto keeper = FirebaseRemote::OnFetchComplete.Add([&] { ++calls; });
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  // Each thread adds an empty subscriber and removes it by the token it got, over and over. Since
  // stop is looked at only between rounds, no thread leaves a subscriber behind.
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      while (!stop) FirebaseRemote::OnFetchComplete.Remove(FirebaseRemote::OnFetchComplete.Add([] {}));
    });
  for (int i = 0; i < 2000; ++i) FirebaseRemote::OnFetchComplete.Invoke();
  // Has to come before the joins, as the threads loop until they see it.
  stop = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(calls, 2000);  // the lasting subscriber was never lost
  FirebaseRemote::OnFetchComplete.Remove(keeper);
  // With the lasting one removed too, anything left would be a subscriber whose removal was lost.
  EXPECT_FALSE(FirebaseRemote::OnFetchComplete.HasSubscribers());
}

}  // namespace
