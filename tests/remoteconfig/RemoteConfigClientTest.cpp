// The remote-configuration client and its backends: typed readings of values, the served
// document and its faults, the weighted A/B pick, the HTTP backend against a loopback server
// (answers, 429, 503, refusals, hangs cut by the time-out), the file backend's behaviour fields,
// local throttling, and the installation id kept beside the store.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "RemoteConfigTestSupport.h"
#include "sdk/InstallationId.h"
#include "sdk/RemoteConfigDocument.h"
#include "services/ServiceHost.h"

namespace {

using namespace std::chrono_literals;
using rctest::Document;
using sdk::ConfigValue;
using sdk::ValueSource;
using testnet::LoopbackServer;
using testnet::ServerMode;

// --- Readings --------------------------------------------------------------------------------

struct Reading {
  // Each row holds one text and what the three typed readings must give. An empty optional means
  // that reading has to throw ConversionError, so every reading is checked in every row.
  const char* text;
  std::optional<bool> boolean;
  std::optional<std::int64_t> integer;
  std::optional<double> number;
};

// Conversion covers the whole text or fails. The empty text reads as false, 0 and 0.0, yet a
// single blank before or after a digit makes all three readings throw. 99999999999999999999 is
// past the 64-bit limit of about 9.22e18, so LongValue throws while DoubleValue still gives 1e20.
TEST(ConfigValueTest, ReadsWholeTextsAndThrowsOnTheRest) {
  const Reading cases[] = {
      {"", false, 0, 0.0},
      {"1", true, 1, 1.0},
      {"0", false, 0, 0.0},
      {"TRUE", true, std::nullopt, std::nullopt},
      {"off", false, std::nullopt, std::nullopt},
      {"25", std::nullopt, 25, 25.0},
      {"-7", std::nullopt, -7, -7.0},
      {"3000000000", std::nullopt, 3000000000LL, 3e9},
      {"99999999999999999999", std::nullopt, std::nullopt, 1e20},
      {"0.99", std::nullopt, std::nullopt, 0.99},
      {"abc", std::nullopt, std::nullopt, std::nullopt},
      {" 2", std::nullopt, std::nullopt, std::nullopt},
      {"2 ", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Reading& c : cases) {
    const ConfigValue v(c.text, ValueSource::RemoteValue);
    SCOPED_TRACE(std::string("text '") + c.text + "'");
    // The raw text must come back unchanged even in rows where no typed reading succeeds.
    EXPECT_EQ(v.StringValue(), c.text);
    if (c.boolean)
      EXPECT_EQ(v.BooleanValue(), *c.boolean);
    else
      EXPECT_THROW(v.BooleanValue(), sdk::ConversionError);
    if (c.integer)
      EXPECT_EQ(v.LongValue(), *c.integer);
    else
      EXPECT_THROW(v.LongValue(), sdk::ConversionError);
    if (c.number)
      EXPECT_DOUBLE_EQ(v.DoubleValue(), *c.number);
    else
      EXPECT_THROW(v.DoubleValue(), sdk::ConversionError);
  }
}

// --- The document ----------------------------------------------------------------------------

TEST(RemoteConfigDocumentTest, ReadsParametersOfEveryKindAsText) {
  std::string error;
  // Non-string values are turned into text: 7 becomes "7", true becomes "true", and the nested
  // object is kept as compact JSON for its own reader to parse later.
  const auto doc = sdk::ParseRemoteConfigDocument(
      R"({"parameters":{"a":"x","b":7,"c":true,"d":{"NextInterstitialDelay":20},"e":0.5}})", "test", &error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(doc->parameters,
            (std::map<std::string, std::string>{
                {"a", "x"}, {"b", "7"}, {"c", "true"}, {"d", R"({"NextInterstitialDelay":20})"}, {"e", "0.5"}}));
  // A document without a "behaviour" block counts as a plain successful answer.
  EXPECT_EQ(doc->behaviour.outcome, sdk::RemoteConfigBehaviour::Outcome::Success);
}

TEST(RemoteConfigDocumentTest, RefusesFaultyDocumentsNamingTheFault) {
  // Each pair is a faulty text and a fragment its error must contain. The fragments fix which
  // check refused the text, so a document turned down for another reason fails the test.
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "not valid JSON"},
      {"[1]", "expected a JSON object"},
      {R"({"parameter":{}})", "unknown key \"parameter\""},
      {R"({"parameters":[]})", "must be an object"},
      {R"({"parameters":{"a":null}})", "parameter \"a\""},
      {R"({"behaviour":{"outcome":"explode"}})", "must be success, error, throttled or hang"},
      {R"({"behaviour":{"latency_ms":-1}})", "latency_ms"},
      {R"({"experiments":[{"parameter":"Variant","variants":[]}]})", "non-empty \"variants\""},
      {R"({"experiments":[{"parameter":"Variant","variants":[{"value":"0","weight":0}]}]})", "weight above 0"},
      {R"({"experiments":[{"variants":[{"value":"0"}]}]})", "needs a \"parameter\""},
  };
  for (const auto& [text, fault] : cases) {
    // Declared inside the loop so that a message left by the previous case can't satisfy the
    // checks of this one.
    std::string error;
    EXPECT_FALSE(sdk::ParseRemoteConfigDocument(text, "doc.json", &error)) << text;
    // The second argument of the parser is the source name, and every error has to carry it so
    // that a reader of the log knows which document was refused.
    EXPECT_NE(error.find("doc.json"), std::string::npos) << error;
    EXPECT_NE(error.find(fault), std::string::npos) << text << " gave: " << error;
  }
}

TEST(VariantPickTest, FollowsTheWeightsAndStaysWithAnInstallation) {
  // The weights add up to 100, so index 1 should take 75 of every 100 installations. Weights are
  // relative shares: the later pair of 0 and 1 works just as well.
  sdk::RemoteConfigExperiment x{"Variant", "ad-delay", {{"0", 25}, {"1", 75}}};
  int ones = 0;
  for (int i = 0; i < 4000; ++i) {
    // The product is unsigned and wraps at 32 bits. The multiplier is odd, so 4000 different
    // values of i give 4000 different ids, each padded with zeros to 32 hex digits. The ids are
    // the same on every run, which makes the count below repeatable.
    const std::string id = fmt::format("{:032x}", i * 2654435761u);
    const std::size_t pick = sdk::PickVariant(x, id);
    EXPECT_EQ(pick, sdk::PickVariant(x, id));  // the same device always lands in the same arm
    ones += pick == 1 ? 1 : 0;
  }
  // An even spread would stray from 3000 by about 27 (the root of 4000 * 0.25 * 0.75), so a margin
  // of 200 passes a fair pick and still catches ignored or swapped weights.
  EXPECT_GT(ones, 2800);  // about 3000 of 4000
  EXPECT_LT(ones, 3200);
  x.variants = {{"0", 0}, {"1", 1}};
  EXPECT_EQ(sdk::PickVariant(x, "anything"), 1u);  // a weight of 0 is never picked
  // The experiment names the same parameter as the plain list. Its picked value "1" must replace
  // the plain "9", while "Other", which has no experiment, passes through.
  const sdk::RemoteConfigDocument doc{{{"Variant", "9"}, {"Other", "x"}}, {x}, {}};
  EXPECT_EQ(sdk::ParametersFor(doc, "id"), (std::map<std::string, std::string>{{"Other", "x"}, {"Variant", "1"}}));
}

// --- The client over HTTP --------------------------------------------------------------------

class ClientTest : public ::testing::Test {
 protected:
  ClientTest() { Make(sdk::MakeHttpBackend(server_.UrlFor("/remote-config"))); }

  // Replaces the client under test but keeps the server and the records gathered so far. The
  // default time-out of 2000 ms is well under the 20 s limit in Fetch, so a hanging server ends as
  // a faulted task and not as an unfinished one.
  void Make(std::unique_ptr<sdk::RemoteConfigBackend> backend, std::chrono::milliseconds timeout = 2000ms) {
    client_.reset();
    sdk::RemoteConfigClient::Options o;
    o.fetchTimeout = timeout;
    o.installationId = "0123456789abcdef0123456789abcdef";
    // Flattens a record into one object holding the operation, the callback flag and the fields. A
    // field named "op" or "callback" would overwrite the first two, because update replaces
    // existing keys.
    o.record = [this](bool isCallback, std::string_view op, const nlohmann::ordered_json& fields) {
      nlohmann::ordered_json r{{"op", op}, {"callback", isCallback}};
      r.update(fields);
      // The lock is shared with LastRecord, so a record made on another thread can't change the
      // vector while the test reads it.
      std::lock_guard lock(mutex_);
      records_.push_back(r);
    };
    client_ = std::make_unique<sdk::RemoteConfigClient>(std::move(backend), o);
  }
  // Fetches and waits (draining the main-thread queue) until the task has ended.
  sdk::Task<sdk::Done> Fetch() {
    sdk::Task<sdk::Done> t = client_->FetchAsync(0s);
    // A limit for the test itself. If the task never ends, the loop stops after 20 s and the
    // unfinished task is returned, which callers can detect with IsCompleted.
    const auto guard = std::chrono::steady_clock::now() + 20s;
    while (!t.IsCompleted() && std::chrono::steady_clock::now() < guard) std::this_thread::sleep_for(1ms);
    // Continuations wait in a queue until drained here, on the test's thread, so their effects are
    // in place when Fetch returns.
    sdk::Continuations::Drain();
    return t;
  }
  // Returns a copy made under the lock. With no records it is a null value, so comparing one of
  // its fields fails the test instead of reading past the end of the vector.
  nlohmann::ordered_json LastRecord() {
    std::lock_guard lock(mutex_);
    return records_.empty() ? nlohmann::ordered_json() : records_.back();
  }

  // Declared before the client, so it is destroyed after it. The mutex and the records also
  // outlive the client, whose record callback uses them through this.
  LoopbackServer server_{ServerMode::Answer, 200};
  std::mutex mutex_;
  std::vector<nlohmann::ordered_json> records_;
  std::unique_ptr<sdk::RemoteConfigClient> client_;
};

// One server behaviour and the whole outcome expected of it: the task's fault state, the status
// and reason in Info, and the outcome text in the record.
struct HttpCase {
  const char* name;
  std::function<void(LoopbackServer&)> serve;
  bool faulted;
  sdk::LastFetchStatus status;
  sdk::FetchFailureReason reason;
  const char* outcome;
};

// GoogleTest finds this overload by argument type and prints the case name in failures, in place
// of the raw bytes of the struct.
void PrintTo(const HttpCase& c, std::ostream* os) { *os << c.name; }

class ClientHttpTest : public ClientTest, public ::testing::WithParamInterface<HttpCase> {};

TEST_P(ClientHttpTest, MapsWhatTheServerDid) {
  const HttpCase& c = GetParam();
  c.serve(server_);
  // The default "0" differs from the served "1", so the value read later shows which source is in
  // force.
  client_->SetDefaultsAsync({{"Variant", "0"}});
  const auto t = Fetch();
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.IsFaulted(), c.faulted) << t.Error();
  const sdk::ConfigInfo info = client_->Info();
  EXPECT_EQ(info.lastFetchStatus, c.status);
  EXPECT_EQ(info.lastFetchFailureReason, c.reason);
  EXPECT_EQ(LastRecord()["op"], "remoteConfig.fetched");
  EXPECT_EQ(LastRecord()["callback"], true);
  EXPECT_EQ(LastRecord()["outcome"], c.outcome);
  // Only a successful fetch brings values; before activation they are not in force.
  EXPECT_EQ(client_->GetValue("Variant").Source(), ValueSource::DefaultValue);
  // Must come after the check above, since activation is what brings fetched values into force.
  // After a failed fetch there is nothing to activate, so the result is false and the default
  // stays.
  EXPECT_EQ(client_->ActivateAsync().Result(), !c.faulted);
  EXPECT_EQ(client_->GetValue("Variant").StringValue(), c.faulted ? "0" : "1");
  EXPECT_EQ(client_->GetValue("Variant").Source(), c.faulted ? ValueSource::DefaultValue : ValueSource::RemoteValue);
}

// The success case expects the reason Invalid, which means no failure took place. Only 429 gives
// Throttled; 503, a body that isn't a document, a refused connection and a hang all give Error.
// The last argument turns the case names into test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Server, ClientHttpTest,
    ::testing::Values(HttpCase{"Answers",
                               [](LoopbackServer& s) { s.SetAnswer(200, "", Document(R"({"Variant":"1"})")); }, false,
                               sdk::LastFetchStatus::Success, sdk::FetchFailureReason::Invalid, "success"},
                      HttpCase{"Throttles", [](LoopbackServer& s) { s.SetAnswer(429, "Retry-After: 120\r\n", ""); },
                               true, sdk::LastFetchStatus::Failure, sdk::FetchFailureReason::Throttled, "throttled"},
                      HttpCase{"Unavailable", [](LoopbackServer& s) { s.SetAnswer(503, "", ""); }, true,
                               sdk::LastFetchStatus::Failure, sdk::FetchFailureReason::Error, "error"},
                      HttpCase{"NotADocument", [](LoopbackServer& s) { s.SetAnswer(200, "", "<html>"); }, true,
                               sdk::LastFetchStatus::Failure, sdk::FetchFailureReason::Error, "error"},
                      HttpCase{"Refuses", [](LoopbackServer& s) { s.SetMode(ServerMode::Refuse); }, true,
                               sdk::LastFetchStatus::Failure, sdk::FetchFailureReason::Error, "error"},
                      HttpCase{"Hangs", [](LoopbackServer& s) { s.SetMode(ServerMode::Hang); }, true,
                               sdk::LastFetchStatus::Failure, sdk::FetchFailureReason::Error, "error"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ClientTest, SendsTheInstallationIdAndHonoursTheTimeOut) {
  server_.SetAnswer(200, "", Document("{}"));
  Fetch();
  ASSERT_EQ(server_.Targets().size(), 1u);
  EXPECT_EQ(server_.Targets()[0], "/remote-config?installation=0123456789abcdef0123456789abcdef");

  // A second client with a shorter limit than the fixture's 2000 ms, so the time measured below
  // tells which time-out was applied.
  Make(sdk::MakeHttpBackend(server_.UrlFor("/remote-config")), 300ms);
  server_.SetMode(ServerMode::Hang);
  const auto start = std::chrono::steady_clock::now();
  const auto t = Fetch();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(t.IsFaulted());
  EXPECT_GE(took, 300ms);  // not given up early
  EXPECT_LT(took, 5s);     // and cut by the configured time-out, not a default one
  EXPECT_NE(LastRecord()["message"].get<std::string>().find("Timeout"), std::string::npos) << LastRecord().dump();
}

TEST_F(ClientTest, AThrottledClientAsksNothingUntilTheThrottleEnds) {
  auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
  sdk::RemoteConfigClient::Options o;
  o.installationId = "id";
  // The client reads this variable as its clock, so the test moves through the throttle period by
  // adding to it, without sleeping.
  o.now = [&now] { return now; };
  client_ = std::make_unique<sdk::RemoteConfigClient>(sdk::MakeHttpBackend(server_.UrlFor("/rc")), o);
  server_.SetAnswer(429, "Retry-After: 60\r\n", "");
  EXPECT_TRUE(Fetch().IsFaulted());
  EXPECT_EQ(client_->Info().throttledEndTime, now + 60s);
  server_.SetAnswer(200, "", Document(R"({"Variant":"1"})"));
  // The throttle set at the start ends at 60 s. At 59 s the fetch is still refused, although the
  // server would now answer 200; the later step of 2 s reaches 61 s and the request goes out.
  now += 59s;
  EXPECT_TRUE(Fetch().IsFaulted());
  EXPECT_EQ(client_->Info().lastFetchFailureReason, sdk::FetchFailureReason::Throttled);
  EXPECT_EQ(server_.Targets().size(), 1u);  // refused here, the service was not asked
  now += 2s;
  EXPECT_FALSE(Fetch().IsFaulted());
  EXPECT_EQ(server_.Targets().size(), 2u);
  EXPECT_EQ(client_->Info().fetchTime, now);
}

TEST_F(ClientTest, SettingDefaultsReplacesThemAll) {
  client_->SetDefaultsAsync({{"AdsSettings", "{}"}, {"Variant", "0"}});
  client_->SetDefaultsAsync({{"Variant", "0"}});
  // The second call leaves "AdsSettings" with neither a default nor a remote value. Such a key
  // reads as a static value with empty text instead of throwing.
  EXPECT_EQ(client_->GetValue("AdsSettings").Source(), ValueSource::StaticValue);
  EXPECT_EQ(client_->GetValue("AdsSettings").StringValue(), "");
}

TEST_F(ClientTest, ShuttingDownWithAFetchInFlightEndsItWithoutWaitingForTheTimeOut) {
  // The 20 s time-out is far above the 5 s allowed for the shutdown, so a destructor that merely
  // waited for the fetch to time out would fail the test.
  Make(sdk::MakeHttpBackend(server_.UrlFor("/rc")), 20000ms);
  server_.SetMode(ServerMode::Hang);
  const auto t = client_->FetchAsync(0s);
  // Gives the request time to get under way, so that the client is destroyed during a fetch and
  // not before it.
  std::this_thread::sleep_for(50ms);
  const auto start = std::chrono::steady_clock::now();
  client_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  // The task outlives its client and must still end, as a fault, so that nobody holding it waits
  // forever.
  EXPECT_TRUE(t.IsFaulted());
  // The continuation queue is shared by the whole process, so it is emptied here to keep this
  // test's leftovers out of the next one.
  sdk::Continuations::Clear();
}

// --- The file and off backends ---------------------------------------------------------------

class FileBackendTest : public ClientTest {
 protected:
  // The base constructor has already made an HTTP client, which Make replaces. The process id and
  // test name keep the folders of parallel runs apart. No document is written here, so until Write
  // is called the file doesn't exist.
  FileBackendTest() {
    dir_ = std::filesystem::temp_directory_path() / ("rc-file-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "remote.json";
    Make(sdk::MakeFileBackend(file_.string()), 400ms);
  }
  ~FileBackendTest() override { std::filesystem::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next Fetch. Each call replaces the previous document.
  void Write(const std::string& text) { std::ofstream(file_) << text; }
  std::filesystem::path dir_, file_;
};

TEST_F(FileBackendTest, ReadsTheDocumentAgainOnEveryFetchAndFollowsItsBehaviour) {
  Write(R"({"parameters":{"Variant":"1"}})");
  EXPECT_FALSE(Fetch().IsFaulted());
  client_->ActivateAsync();
  EXPECT_EQ(client_->GetValue("Variant").StringValue(), "1");

  // The document is well formed and carries a value, but its behaviour block turns the fetch into
  // a failure.
  Write(R"({"parameters":{"Variant":"2"},"behaviour":{"outcome":"error"}})");
  EXPECT_TRUE(Fetch().IsFaulted());
  EXPECT_EQ(client_->Info().lastFetchFailureReason, sdk::FetchFailureReason::Error);

  Write(R"({"behaviour":{"latency_ms":5000}})");  // beyond the 400 ms time-out
  EXPECT_TRUE(Fetch().IsFaulted());
  EXPECT_NE(LastRecord()["message"].get<std::string>().find("timed out"), std::string::npos);

  Write(R"({"behaviour":{"outcome":"throttled","throttle_seconds":30}})");
  EXPECT_TRUE(Fetch().IsFaulted());
  EXPECT_EQ(client_->Info().lastFetchFailureReason, sdk::FetchFailureReason::Throttled);
}

TEST_F(FileBackendTest, OnAServiceHostTheAnswerArrivesAtItsLatencyInServiceTime) {
  // Declared before the client that points to it, so the client is destroyed first.
  services::ServiceHost host;  // deterministic: service time moves only when told
  sdk::RemoteConfigClient::Options o;
  o.host = &host;
  sdk::RemoteConfigClient client(sdk::MakeFileBackend(file_.string()), o);
  Write(R"({"parameters":{"Variant":"1"},"behaviour":{"latency_ms":500}})");
  const auto t = client.FetchAsync(0s);
  // The document asks for 500 ms of latency, and 0.49 s of service time is 10 ms short of it.
  host.AdvanceTo(0.49, 1);
  std::this_thread::sleep_for(20ms);  // however long the wall clock runs
  EXPECT_FALSE(t.IsCompleted());
  host.AdvanceTo(0.5, 2);
  EXPECT_TRUE(t.IsCompleted());  // delivered before AdvanceTo returns
  EXPECT_FALSE(t.IsFaulted());
  sdk::Continuations::Clear();
}

TEST_F(FileBackendTest, AMissingOrBrokenDocumentIsAnErrorNamingTheFile) {
  // Nothing has been written yet, so this fetch meets a missing file; the second one meets a file
  // that can't be parsed.
  EXPECT_TRUE(Fetch().IsFaulted());
  EXPECT_NE(LastRecord()["message"].get<std::string>().find(file_.string()), std::string::npos);
  Write("{ broken");
  EXPECT_TRUE(Fetch().IsFaulted());
  EXPECT_NE(LastRecord()["message"].get<std::string>().find("not valid JSON"), std::string::npos);
}

TEST(OffBackendTest, EveryFetchFailsAtOnceAsAnError) {
  sdk::RemoteConfigClient client(sdk::MakeOffBackend(), {});
  const auto t = client.FetchAsync(0s);
  EXPECT_TRUE(t.IsFaulted());  // answered on the caller's thread: no worker, nothing to wait for
  EXPECT_EQ(client.Info().lastFetchFailureReason, sdk::FetchFailureReason::Error);
  sdk::Continuations::Clear();
}

TEST(BackendChoiceTest, AcceptsOffFilesAndWebAddressesOnly) {
  // The reason pointer may be null when the caller wants only the verdict.
  for (const char* ok : {"off", "file:remote.json", "http://127.0.0.1:8000/rc.json", "https://example.com/rc"})
    EXPECT_TRUE(sdk::IsBackendChoice(ok, nullptr)) << ok;
  for (const char* bad : {"", "on", "file:", "ftp://x", "http://", "http://a b"}) {
    std::string why;
    EXPECT_FALSE(sdk::IsBackendChoice(bad, &why)) << bad;
    EXPECT_FALSE(why.empty());
  }
}

// --- Installation id -------------------------------------------------------------------------

TEST(InstallationIdTest, IsMadeOnceAndKeptAndAReplacedBrokenOneIsReported) {
  const auto dir = std::filesystem::temp_directory_path() / ("rc-id-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left. The folder is then absent,
  // so the first call also has to create it.
  std::filesystem::remove_all(dir);
  std::vector<std::string> errors;
  auto onError = [&](const std::string& e) { errors.push_back(e); };
  const std::string first = sdk::LoadOrCreateInstallationId(dir, onError);
  EXPECT_TRUE(sdk::IsInstallationId(first));
  EXPECT_EQ(sdk::LoadOrCreateInstallationId(dir, onError), first);
  EXPECT_TRUE(errors.empty());

  std::ofstream(dir / "installation-id") << "garbage";
  const std::string second = sdk::LoadOrCreateInstallationId(dir, onError);
  EXPECT_TRUE(sdk::IsInstallationId(second));
  EXPECT_NE(second, first);
  // Exactly one error in total: creating the first id and reading it back reported nothing, and
  // only the replaced text did.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("installation-id"), std::string::npos);
  // The replacement was stored too, so the next launch keeps the same identity instead of making a
  // third one.
  EXPECT_EQ(sdk::LoadOrCreateInstallationId(dir, onError), second);
  std::filesystem::remove_all(dir);
}

// The id is written under a fresh name and renamed into place: a link left at the temporary name
// the game once used, or at the id's own name, is never written through.
TEST(InstallationIdTest, ALinkInTheDataFolderIsNeverWrittenThrough) {
  const auto dir = std::filesystem::temp_directory_path() / ("rc-id-link-" + std::to_string(::getpid()));
  const auto outside = std::filesystem::temp_directory_path() / ("rc-id-outside-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(outside);
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "target") << "precious\n";
  // This link leads to an existing file, so a write through the fixed temporary name would destroy
  // the line "precious".
  std::filesystem::create_symlink(outside / "target", dir / "installation-id.tmp");
  // This link leads to nothing. Opening it for writing would create the file outside the folder,
  // which the check on "dangling" below would notice.
  std::filesystem::create_symlink(outside / "dangling", dir / "installation-id");
  std::vector<std::string> errors;
  const std::string id = sdk::LoadOrCreateInstallationId(dir, [&](const std::string& e) { errors.push_back(e); });
  EXPECT_TRUE(sdk::IsInstallationId(id));
  std::ifstream target(outside / "target");
  std::string line;
  std::getline(target, line);
  EXPECT_EQ(line, "precious");
  EXPECT_FALSE(std::filesystem::exists(outside / "dangling"));
  // Renaming onto a link replaces the link itself and not what it points to, so the name must now
  // belong to a regular file.
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "installation-id"));
  // Reading the id back shows that it was really stored under its own name. An empty error handler
  // is accepted here.
  EXPECT_EQ(sdk::LoadOrCreateInstallationId(dir, {}), id);
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(outside);
}

}  // namespace
