// The simulated services' machinery: the deterministic clock delivers callbacks on the services'
// own threads before the frame's dispatcher drain, in a repeatable order; the free-running clock
// delivers on its own; seeds, scripts, behaviour files and the call log.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "ProbeService.h"
#include "engine/Engine.h"
#include "monetization/ThreadDispatcher.h"
#include "services/ServiceHost.h"

namespace services::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// An engine with the dispatcher and a service host attached, as the program wires them.
class ServiceFrameTest : public ::testing::Test {
 protected:
  // The defaulted settings let gtest build the fixture without arguments. The host is attached and
  // the dispatcher set up before the first tick, and one frame has already run when a test body
  // starts. Tests therefore take the time of a request from the clock instead of assuming zero.
  explicit ServiceFrameTest(ServiceHostSettings settings = {}) : host(std::move(settings)) {
    host.Attach(engine);
    ThreadDispatcher::Initialize();
    engine.RunFrames(1);
  }
  // Declared before the host, so it is built first and destroyed last: the host attached to it
  // goes away while the engine still exists.
  engine::Engine engine;
  ServiceHost host;
};

// The scripted answer is due 0.1 s after the request, about six ticks of 1/60 s. The test works
// out the due frame from the clock itself, since rounding in the summed ticks could move it by
// one, and then requires the enqueued work to have run in exactly that frame.
TEST_F(ServiceFrameTest, ACallbackDueThisFrameRunsOnItsWorkerAndItsEnqueuedWorkInTheSameFrame) {
  auto& probe = host.Emplace<ProbeService>();
  probe.Script("interstitial", {{"fill", true}, {"after", 0.1}});
  std::vector<std::uint64_t> ranAtFrame;
  probe.Request("interstitial",
                [&](bool) { ThreadDispatcher::Enqueue([&] { ranAtFrame.push_back(engine.clock().frameCount); }); });
  const double requested = engine.clock().unscaledTime;
  std::uint64_t dueFrame = 0;
  // The one-second limit on virtual time ends the loop when no answer comes, so a lost callback
  // fails the assertion below instead of hanging the test.
  while (ranAtFrame.empty() && engine.clock().unscaledTime < 1.0) {
    engine.Tick(1.0f / 60.0f);
    // Zero stands for "not found yet", so the first frame at or past the due time is kept and
    // later ones do not overwrite it. The check follows the tick because it needs the time and
    // number of the frame just run.
    if (!dueFrame && engine.clock().unscaledTime >= requested + 0.1) dueFrame = engine.clock().frameCount;
  }
  ASSERT_THAT(ranAtFrame, ElementsAre(dueFrame)) << "the game saw the answer in the frame it fell due";
  // The probe stores this id inside its posted callback, so it holds a worker's id only once an
  // answer has been delivered.
  EXPECT_NE(probe.workerThread.load(), std::this_thread::get_id()) << "callbacks come from the service's thread";
  const auto answers = probe.log().Entries("filled");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["thread"], "probe");
  EXPECT_EQ(answers[0]["kind"], "callback");
  // The log is expected to hold the due time to the microsecond, not the time of the frame that
  // delivered it. A request at 0.0166667 s, for instance, would be logged as answered at 0.116667.
  EXPECT_DOUBLE_EQ(answers[0]["time"].get<double>(), std::round((requested + 0.1) * 1e6) / 1e6)
      << "virtual time is exactly the due time while the callback runs";
  EXPECT_EQ(probe.log().Entries("request")[0]["thread"], "main");
}

// The posts are made in the order alpha 0.2, beta 0.1, alpha 0.1, with no tick between them. The
// two 0.1 s answers therefore fall due at the same instant, and beta comes first because it was
// posted first, although alpha was created first. Alpha's 0.2 s answer comes last despite being
// posted before both.
TEST_F(ServiceFrameTest, CallbacksOfSeveralServicesAreDeliveredInDueOrderThenPostOrder) {
  auto& a = host.Emplace<ProbeService>("alpha");
  auto& b = host.Emplace<ProbeService>("beta");
  std::vector<std::string> order;  // written by the workers one at a time, read after the frame
  // The returned callback outlives this call, so it keeps its own copy of the label and refers
  // only to the shared list.
  auto note = [&order](std::string what) { return [&order, what](bool) { order.push_back(what); }; };
  a.Script("x", {{"after", 0.2}});
  b.Script("x", {{"after", 0.1}});
  // Scripts are taken by key, so alpha's second request needs the key "y"; both delays under "x"
  // would be handed out in the order they were scripted.
  a.Script("y", {{"after", 0.1}});
  a.Request("x", note("alpha 0.2"));
  b.Request("x", note("beta 0.1"));
  a.Request("y", note("alpha 0.1"));
  engine.RunSeconds(0.5f, 1.0f / 60.0f);
  EXPECT_THAT(order, ElementsAre("beta 0.1", "alpha 0.1", "alpha 0.2"));
}

TEST_F(ServiceFrameTest, FrameStepsRunAfterTheDeliveriesAndBeforeTheDrain) {
  auto& probe = host.Emplace<ProbeService>();
  // A delay of zero makes the answer due at once, yet it still waits for the next tick, which is
  // the single frame run below.
  probe.Script("x", {{"after", 0.0}});
  std::vector<std::string> order;  // the worker writes while the main thread waits for it
  probe.Request("x", [&](bool) {
    order.push_back("callback");
    ThreadDispatcher::Enqueue([&] { order.push_back("drain"); });
  });
  // The step is registered after the request and still has to run after its callback, so the
  // expected order comes from the phases of the frame and not from the order of these calls. It
  // adds an entry in each frame, which is why exactly one frame is run.
  host.AddFrameStep([&] { order.push_back("step"); });
  engine.RunFrames(1);
  EXPECT_THAT(order, ElementsAre("callback", "step", "drain"));
}

// The two runs end near 1.9 s and 2.1 s after the request. That leaves about six frames on either
// side of the 2.0 s due time, so rounding in the summed ticks cannot decide the result.
TEST_F(ServiceFrameTest, NothingIsDeliveredBeforeItsTime) {
  auto& probe = host.Emplace<ProbeService>();
  probe.Script("rewarded", {{"after", 2.0}});
  std::atomic<int> answers{0};
  probe.Request("rewarded", [&](bool) { ++answers; });
  engine.RunSeconds(1.9f, 1.0f / 60.0f);
  EXPECT_EQ(answers.load(), 0);
  engine.RunSeconds(0.2f, 1.0f / 60.0f);
  EXPECT_EQ(answers.load(), 1);
}

// A headless run of the probe: requests of three kinds every few frames, each answer asking for
// more through the dispatcher, as an ad network's retries do. Returns the call log's lines.
std::vector<std::string> PlayProbe(std::uint64_t seed) {
  // Engine, host and probe are built anew in each call, so the clock, the random streams and the
  // call log start from the beginning and two runs can be compared line by line.
  engine::Engine engine;
  ServiceHostSettings settings;
  settings.seed = seed;
  ServiceHost host(settings);
  host.Attach(engine);
  ThreadDispatcher::Initialize();
  auto& probe = host.Emplace<ProbeService>();
  int retries = 0;
  // A std::function, so that the lambda can call itself by name. The nested lambdas run after this
  // call has returned, so each takes its own copy of the key, while the counter and the function
  // itself are shared by reference.
  std::function<void(const std::string&)> ask = [&](const std::string& key) {
    probe.Request(key, [&, key](bool filled) {
      if (!filled)
        ThreadDispatcher::Enqueue([&, key] {
          // The counter is shared by all three kinds. The first 49 failures each ask again; the
          // 50th raises it to 50 and asks for nothing, which bounds the run even if most requests
          // fail.
          if (++retries < 50) ask(key);
        });
    });
  };
  for (int frame = 0; frame < 600; ++frame) {
    // Every 40th frame asks for something, 15 times in 600 frames. Multiples of 120 give a banner,
    // other multiples of 80 an interstitial and the rest a rewarded: frames 0, 40, 80 and 120 ask
    // for banner, rewarded, interstitial and banner. At 120 ticks a second the run covers five
    // virtual seconds.
    if (frame % 40 == 0) ask(frame % 120 == 0 ? "banner" : frame % 80 == 0 ? "interstitial" : "rewarded");
    engine.Tick(1.0f / 120.0f);
  }
  // Each line carries time, frame and thread as well as the operation, so comparing lines checks
  // when and in what order things happened, not just the outcomes.
  return probe.log().Lines();
}

TEST(ServiceDeterminism, TheSameSeedGivesTheSameCallLogAndAnotherSeedADifferentOne) {
  const auto first = PlayProbe(7);
  const auto again = PlayProbe(7);
  const auto other = PlayProbe(8);
  // Keeps the equality below from passing on empty or nearly empty logs; the 15 timed requests
  // alone would not reach this number, so answers or retries must be there too.
  ASSERT_GT(first.size(), 20u);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

// No engine is attached and nothing advances the clock, so the answer can only come from the
// service's own thread in real time. The flag is atomic because that thread sets it while this one
// polls.
TEST(ServiceFreeRunning, CallbacksArriveOnTheirOwnWithoutTheFrameLoop) {
  ServiceHostSettings settings;
  settings.clock = ClockMode::FreeRunning;
  ServiceHost host(settings);
  auto& probe = host.Emplace<ProbeService>();
  probe.Script("banner", {{"after", 0.05}});
  std::atomic<bool> answered{false};
  // Taken before the request, so the measured span contains the whole scripted delay and the lower
  // bound of 50 ms holds however late the polling notices the answer.
  const auto start = std::chrono::steady_clock::now();
  probe.Request("banner", [&](bool) { answered = true; });
  // Five seconds is far more than the 0.05 s delay; it is there so that a missing callback becomes
  // a failure and not an endless wait.
  while (!answered && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(answered.load());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST(ServiceShutdown, StoppingDropsWhatIsQueuedAndJoinsTheWorker) {
  // Declared outside the block because the queued callback refers to it; it outlives the host, so
  // the count also covers anything delivered while the host is destroyed.
  std::atomic<int> answers{0};
  {
    ServiceHost host;
    auto& probe = host.Emplace<ProbeService>();
    probe.Script("x", {{"after", 1.0}});
    probe.Request("x", [&](bool) { ++answers; });
    // The request is due at 1.0 s and the clock is still short of that. Moving it to 5.0 s
    // afterwards would deliver the answer if shutting down had left it in the queue.
    host.Shutdown();
    host.AdvanceTo(5.0, 1);  // nothing left to deliver
  }
  EXPECT_EQ(answers.load(), 0);
}

TEST(ServiceScripts, ScriptedOutcomesComeFirstAndInOrderThenTheRandomOnesResume) {
  ServiceHost host;
  auto& probe = host.Emplace<ProbeService>();
  // Neither entry gives an "after", so both answers have a delay of zero and advancing to time 0.0
  // is enough to deliver them. With no engine attached, AdvanceTo takes the place of the frame
  // loop.
  probe.Script("interstitial", {{"fill", false}});
  probe.Script("interstitial", {{"fill", true}});
  std::vector<bool> outcomes;
  for (int i = 0; i < 2; ++i) probe.Request("interstitial", [&](bool f) { outcomes.push_back(f); });
  host.AdvanceTo(0.0, 1);
  EXPECT_THAT(outcomes, ElementsAre(false, true));
  // With no entry left, the probe's next request for this key would go back to drawing its outcome
  // and latency.
  EXPECT_EQ(probe.Scripted("interstitial"), 0u);
}

// Each unscripted request draws a chance and a latency for its key. If the keys shared one stream,
// the extra banner requests would use up draws between the rewarded ones and change their results.
TEST(ServiceStreams, EachKeyHasItsOwnStreamSoAnExtraDrawElsewhereShiftsNothing) {
  auto rewardedFills = [](bool extraBannerRequests) {
    ServiceHost host;
    auto& probe = host.Emplace<ProbeService>();
    std::vector<bool> fills;
    for (int i = 0; i < 30; ++i) {
      // The probe checks for a null callback before calling it, so a request whose answer nobody
      // needs is allowed.
      if (extraBannerRequests) probe.Request("banner", nullptr);
      probe.Request("rewarded", [&](bool f) { fills.push_back(f); });
    }
    // Drawn latencies lie between 0.05 and 0.5 s by default, so 10 s delivers all 30 answers. They
    // are collected in order of delivery, so a shifted latency can show up in the comparison as
    // well as a changed outcome.
    host.AdvanceTo(10.0, 1);
    return fills;
  };
  EXPECT_EQ(rewardedFills(false), rewardedFills(true));
}

TEST(RandomStreamTest, RepeatsPerSeedAndKeyAndStaysInRange) {
  RandomStream a(1, "admob/interstitial"), b(1, "admob/interstitial"), c(1, "admob/rewarded"),
      d(2, "admob/interstitial");
  // A stream of its own for the range checks: drawing them from one of the others would advance it
  // and break the step-by-step comparison.
  RandomStream e(1, "admob/banner");
  bool differsByKey = false, differsBySeed = false;
  for (int i = 0; i < 100; ++i) {
    const std::uint64_t x = a.NextU64();
    EXPECT_EQ(x, b.NextU64());
    // One difference in 100 draws is enough. Single draws of two streams may coincide, so no
    // single pair is required to differ.
    differsByKey |= x != c.NextU64();
    differsBySeed |= x != d.NextU64();
    const double u = e.Uniform(2.0, 3.0);
    EXPECT_GE(u, 2.0);
    EXPECT_LT(u, 3.0);
    EXPECT_GT(e.Lognormal(0.3, 0.5), 0.0);
  }
  EXPECT_TRUE(differsByKey);
  EXPECT_TRUE(differsBySeed);
  // The mapping is the project's own, so a seed's first draw is the same on every machine and
  // library version; a change here changes every recorded run.
  EXPECT_EQ(RandomStream(1, "admob/interstitial").NextU64(), 4009360279781382194ull);
}

struct BehaviourCase {
  const char* name;
  const char* json;
  double fill;          // what the probe's "interstitial.fill" reads
  const char* problem;  // a substring of the one reported problem, or "" for none
};

class BehaviourValues : public ::testing::TestWithParam<BehaviourCase> {};

TEST_P(BehaviourValues, AValueOfTheWrongKindIsReportedWithItsPathAndTheDefaultUsed) {
  ServiceHostSettings settings;
  settings.behaviour = nlohmann::json::parse(GetParam().json);
  // Keeps the reports out of the test's output; the host still collects them for Problems().
  settings.problems = [](const std::string&) {};
  ServiceHost host(settings);
  const BehaviourSection section = host.Behaviour("probe").Section("interstitial");
  EXPECT_DOUBLE_EQ(section.Number("fill", 0.8, 0.0, 1.0), GetParam().fill);
  // Taken after the read above, so that a problem found while reading the value is included.
  const auto problems = host.Problems();
  if (*GetParam().problem) {
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr(GetParam().problem));
  } else {
    // The message is evaluated only when the expectation fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
}

// The fault is placed at each level in turn: the value, the section around it and the whole
// service. Each one falls back to the caller's 0.8 and is reported with the path of the level at
// fault. An absent value gives the same default but reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BehaviourValues,
    ::testing::Values(BehaviourCase{"Empty", R"({})", 0.8, ""},
                      BehaviourCase{"Set", R"({"probe": {"interstitial": {"fill": 0.25}}})", 0.25, ""},
                      BehaviourCase{"OutOfRange", R"({"probe": {"interstitial": {"fill": 1.5}}})", 0.8,
                                    "probe.interstitial.fill: expected a number from 0 to 1, found 1.5"},
                      BehaviourCase{"Text", R"({"probe": {"interstitial": {"fill": "most"}}})", 0.8, "found \"most\""},
                      BehaviourCase{"SectionNotObject", R"({"probe": {"interstitial": 3}})", 0.8,
                                    "probe.interstitial: expected an object"},
                      BehaviourCase{"ServiceNotObject", R"({"probe": []})", 0.8,
                                    "service behaviour probe: expected an object"}),
    [](const auto& param) { return std::string(param.param.name); });

// The file gives milliseconds and the draws are in seconds: a fixed 250 becomes 0.25, and 100 to
// 300 becomes 0.1 to 0.3. The default of 9 s lies far outside these, so a shape that was not
// understood would show at once in the fixed and range checks.
TEST(BehaviourLatency, TheThreeShapesAndABrokenOne) {
  ServiceHostSettings settings;
  settings.behaviour = nlohmann::json::parse(
      R"({"s": {"fixed": 250, "range": {"min": 100, "max": 300}, "median": {"median": 200, "sigma": 0.4}, "bad": {"min": 5}}})");
  settings.problems = [](const std::string&) {};
  ServiceHost host(settings);
  const BehaviourSection s = host.Behaviour("s");
  RandomStream stream(1, "t");
  EXPECT_DOUBLE_EQ(s.LatencyOf("fixed", Latency::Fixed(9)).Draw(stream), 0.25);
  for (int i = 0; i < 50; ++i) {
    const double r = s.LatencyOf("range", Latency::Fixed(9)).Draw(stream);
    EXPECT_GE(r, 0.1);
    EXPECT_LT(r, 0.3);
    EXPECT_GT(s.LatencyOf("median", Latency::Fixed(9)).Draw(stream), 0.0);
  }
  // A "min" without a "max" is none of the three shapes, so the default is drawn.
  EXPECT_DOUBLE_EQ(s.LatencyOf("bad", Latency::Fixed(9)).Draw(stream), 9.0);
  // Exactly one entry, which also shows that the three sound shapes were read without a report.
  EXPECT_THAT(host.Problems(), ElementsAre(HasSubstr("s.bad")));
}

// Files the JSON library or the reader would choke on: a number beyond double range, nesting far
// deeper than a behaviour needs, a FIFO (which would block the start) and an endless device.
TEST(BehaviourFile, AHostileFileIsRefusedWithItsName) {
  // The process id keeps runs at the same time apart; mkfifo below fails if the name already
  // exists.
  const auto dir = std::filesystem::temp_directory_path() / ("tp-behaviour-hostile-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream is destroyed at the end of the statement, which closes the file, so its
  // content is complete before it is loaded.
  std::ofstream(dir / "huge.json") << R"({"admob": {"fill": 1e400}})";
  std::ofstream(dir / "deep.json") << R"({"admob": {"fill": )" << std::string(100000, '[') << std::string(100000, ']')
                                   << "}}";
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* fault;
  } cases[] = {{(dir / "huge.json").string(), "beyond the range of a double"},
               {(dir / "deep.json").string(), "nested deeper than 64"},
               {(dir / "fifo.json").string(), "is not a regular file"},
               {"/dev/zero", "is not a regular file"}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadBehaviourFile(c.path, &error)) << c.path;
    EXPECT_THAT(error, HasSubstr(c.path + ": "));
    EXPECT_THAT(error, HasSubstr(c.fault));
  }
  std::filesystem::remove_all(dir);
}

TEST(BehaviourFile, AMissingOrBrokenFileIsNamedAndTheDefaultsKept) {
  const auto dir = std::filesystem::temp_directory_path() / "tp-behaviour-test";
  std::filesystem::create_directories(dir);
  // One string serves all the calls. Each check looks for text that the earlier failures do not
  // contain, so a message left over from the call before cannot satisfy it.
  std::string error;
  EXPECT_FALSE(LoadBehaviourFile((dir / "none.json").string(), &error));
  EXPECT_THAT(error, HasSubstr("none.json: cannot be read"));
  std::ofstream(dir / "broken.json") << "{\"admob\": ";
  EXPECT_FALSE(LoadBehaviourFile((dir / "broken.json").string(), &error));
  EXPECT_THAT(error, HasSubstr("broken.json: is not JSON"));
  // This is valid JSON, so it gets past the parser and is refused for its shape: the top level has
  // to be an object.
  std::ofstream(dir / "list.json") << "[1, 2]";
  EXPECT_FALSE(LoadBehaviourFile((dir / "list.json").string(), &error));
  EXPECT_THAT(error, HasSubstr("one object"));
  std::ofstream(dir / "good.json") << R"({"admob": {"fill": 1}})";
  const auto good = LoadBehaviourFile((dir / "good.json").string(), &error);
  ASSERT_TRUE(good);
  EXPECT_EQ((*good)["admob"]["fill"], 1);
  std::filesystem::remove_all(dir);
}

// A record takes roughly 100 bytes, so 500 of them come to about 50 KB, more than ten times the
// 4096-byte bound, and the file has to rotate many times.
TEST(CallLogFile, IsBoundedByRotationAndANewRunSetsThePreviousOneAside) {
  const auto dir = std::filesystem::temp_directory_path() / "tp-calllog-test";
  // A log left by an earlier run would be set aside like a previous run's, so the test starts
  // without the folder.
  std::filesystem::remove_all(dir);
  {
    ServiceHostSettings settings;
    settings.logDirectory = dir;
    settings.logRotateBytes = 4096;
    ServiceHost host(settings);
    for (int i = 0; i < 500; ++i)
      host.Record("appmetrica", RecordKind::Call, "reportEvent", {{"name", "GameData"}, {"n", i}});
    // The total counts all records made, although a file of 4096 bytes has room for fewer than 40
    // of them.
    EXPECT_EQ(host.Log("appmetrica").Total(), 500u);
  }
  ASSERT_TRUE(std::filesystem::exists(dir / "appmetrica.jsonl"));
  EXPECT_LE(std::filesystem::file_size(dir / "appmetrica.jsonl"), 4096u);
  EXPECT_LE(std::filesystem::file_size(dir / "appmetrica.1.jsonl"), 4096u);
  std::ifstream in(dir / "appmetrica.jsonl");
  std::string last, line;
  while (std::getline(in, line)) {
    // A line that parses by itself shows that rotation falls between records and does not cut one
    // in two.
    EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    last = line;
  }
  EXPECT_THAT(last, HasSubstr("\"n\":499"));
  {
    ServiceHostSettings settings;
    settings.logDirectory = dir;
    ServiceHost host(settings);
    // A different name from the first run's "GameData", so the check below can tell which run
    // wrote the file that was set aside.
    host.Record("appmetrica", RecordKind::Call, "reportEvent", {{"name", "Extras"}});
  }
  std::ifstream previous(dir / "appmetrica.1.jsonl");
  std::getline(previous, line);
  EXPECT_THAT(line, HasSubstr("GameData")) << "the previous run's log is kept beside the new one";
  std::filesystem::remove_all(dir);
}

// A link at the log's name (dangling or not) is moved aside as it is: nothing is created or
// written at its target, and the new log is a plain file of its own.
TEST(CallLogFile, ALinkAtItsNameIsNeverWrittenThrough) {
  const auto dir = std::filesystem::temp_directory_path() / ("tp-calllog-link-" + std::to_string(::getpid()));
  const auto outside = std::filesystem::temp_directory_path() / ("tp-calllog-outside-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(outside);
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(outside);
  // The target does not exist, so opening the link for writing would create it; the second link
  // points to a real file whose content would be changed instead.
  std::filesystem::create_symlink(outside / "dangling.jsonl", dir / "admob.jsonl");
  std::ofstream(outside / "kept.jsonl") << "precious\n";
  std::filesystem::create_symlink(outside / "kept.jsonl", dir / "max.jsonl");
  {
    ServiceHostSettings settings;
    settings.logDirectory = dir;
    ServiceHost host(settings);
    host.Record("admob", RecordKind::Call, "load", {{"n", 1}});
    host.Record("max", RecordKind::Call, "loadAd", {{"n", 1}});
    EXPECT_TRUE(host.Problems().empty());
  }
  EXPECT_FALSE(std::filesystem::exists(outside / "dangling.jsonl")) << "the dangling link's target was created";
  std::ifstream kept(outside / "kept.jsonl");
  std::string line;
  std::getline(kept, line);
  EXPECT_EQ(line, "precious");
  for (const char* name : {"admob.jsonl", "max.jsonl"}) {
    // Both checks are needed: is_regular_file follows links, so a link to a plain file would pass
    // it, while is_symlink looks at the name itself.
    EXPECT_FALSE(std::filesystem::is_symlink(dir / name)) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / name)) << name;
  }
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(outside);
}

// When the previous run's log cannot be moved aside (a folder holds the rotated name, or the
// folder is read-only), the log says so, keeps the old file untouched and goes on in memory.
TEST(CallLogFile, ARotationThatFailsIsSaidAndKeepsThePreviousLog) {
  const auto dir = std::filesystem::temp_directory_path() / ("tp-calllog-rotate-" + std::to_string(::getpid()));
  struct Case {
    const char* name;
    bool blockWithFolder;  // else the folder is made read-only
  };
  for (const Case c : {Case{"a folder at the rotated name", true}, Case{"a read-only folder", false}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "firebase.jsonl") << "previous run\n";
    // The folder is given a child because an empty one could simply be removed to free the name; a
    // file cannot be renamed over a folder.
    if (c.blockWithFolder) std::filesystem::create_directories(dir / "firebase.1.jsonl" / "x");
    if (!c.blockWithFolder)
      std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Permissions do not hold root back, so the read-only case would not fail as intended. They
    // are restored before the case is skipped, as on the normal path.
    if (!c.blockWithFolder && ::access(dir.c_str(), W_OK) == 0) {
      std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
      continue;  // this user (root) writes into read-only folders: the folder case stands for it
    }
    {
      ServiceHostSettings settings;
      settings.logDirectory = dir;
      ServiceHost host(settings);
      host.Record("firebase", RecordKind::Call, "logEvent", {{"name", "x"}});
      EXPECT_EQ(host.Log("firebase").Lines().size(), 1u) << "the memory record goes on";
      ASSERT_EQ(host.Problems().size(), 1u);
      EXPECT_THAT(host.Problems()[0], HasSubstr("firebase.jsonl: cannot move it"));
    }
    // Write permission is needed again for the cleanup, both at the start of the next case and at
    // the end of the test.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::ifstream in(dir / "firebase.jsonl");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "previous run");
  }
  std::filesystem::remove_all(dir);
}

// A record far beyond the file's bound (a 20 MB document) keeps its envelope and an excerpt; the
// file stays within its bound.
TEST(CallLogFile, AHugeRecordIsCutToAnExcerpt) {
  const auto dir = std::filesystem::temp_directory_path() / ("tp-calllog-huge-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    ServiceHostSettings settings;
    settings.logDirectory = dir;
    ServiceHost host(settings);
    host.Record("firebase", RecordKind::Callback, "remoteConfig.fetched", {{"parameters", std::string(20000000, 'x')}});
    const auto e = host.Log("firebase").Entries().at(0);
    EXPECT_EQ(e["op"], "remoteConfig.fetched");
    EXPECT_EQ(e["truncated"], true);
    // The count is of the record before it was cut, so it exceeds the 20,000,000 characters of the
    // value by the rest of the record.
    EXPECT_GT(e["bytes"].get<std::size_t>(), 20000000u);
  }
  // The extra byte is the newline that ends the record's line.
  EXPECT_LE(std::filesystem::file_size(dir / "firebase.jsonl"), kMaxRecordBytes + 1);
  std::filesystem::remove_all(dir);
}

// The whole line is compared as text, so the order of the fields is part of the check. The time
// and frame are those last given to AdvanceTo, and numbering starts at 1.
TEST(CallLogRecord, EnvelopeFieldsComeFirstThenTheRecordsOwn) {
  ServiceHost host;
  host.AdvanceTo(1.5, 42);
  host.Record("firebase", RecordKind::Call, "logEvent", {{"name", "Level_Started_01"}});
  EXPECT_THAT(
      host.Log("firebase").Lines(),
      ElementsAre(
          R"({"seq":1,"time":1.5,"frame":42,"thread":"main","kind":"call","op":"logEvent","name":"Level_Started_01"})"));
}

}  // namespace
}  // namespace services::testing
