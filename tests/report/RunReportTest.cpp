// The run report: what it reads back from the call logs (a small hand-written folder with a
// rotated log, an earlier run's file and broken lines; and a real headless run against its own
// summary), and the page it writes (self-contained, escaped, charts librsvg can draw and whose
// bars are the run's figures).

#include <cairo.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "report/ReportPage.h"
#include "report/RunLog.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() /
           fmt::format("tp-report-{}-{}", ::testing::UnitTest::GetInstance()->current_test_info()->name(), getpid());
    fs::remove_all(path);
    fs::create_directories(path / "services");
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path / "services" / name, std::ios::binary) << text;
  }
};

// A small run: two levels (the second not completed), ads on both networks, a rotated MAX log
// whose first half is in max.1.jsonl, an AdMob log whose max.1 counterpart is an earlier run,
// and lines that are not records.
void WriteSmallRun(const TempDir& dir) {
  dir.Write("gameanalytics.jsonl",
            R"({"seq":1,"time":0.5,"kind":"call","op":"progression","status":"Start","progression01":"Level_1"}
{"seq":2,"time":9,"kind":"call","op":"design","eventId":"Level_1_Outline_Completed"}
{"seq":3,"time":10,"kind":"call","op":"design","eventId":"Level_1_Color_Selected"}
{"seq":4,"time":30,"kind":"call","op":"progression","status":"Complete","progression01":"Level_1"}
{"seq":5,"time":40,"kind":"call","op":"progression","status":"Start","progression01":"Level_2"}
{"seq":6,"time":48,"kind":"call","op":"design","eventId":"Level_2_Outline_Completed"}
not json at all
{"seq":7,"time":50,"kind":"note","op":"violation","call":"progression","rule":"<b>a level started twice</b>"}
)");
  dir.Write("max.1.jsonl", R"({"seq":1,"time":2,"kind":"call","op":"initializeSdk"}
{"seq":2,"time":13,"kind":"note","op":"adViewRevenuePaid","format":"banner","adUnit":"b","revenue":0.012}
)");
  std::string deep(200, '[');
  deep += std::string(200, ']');
  dir.Write("max.jsonl", R"({"seq":3,"time":31,"kind":"callback","op":"displayed","format":"interstitial","adUnit":"i"}
{"seq":4,"time":45,"kind":"callback","op":"displayed","format":"rewarded","adUnit":"r"}
)" + deep + "\n");
  // An earlier run: admob.jsonl starts again at 1, so this is not read.
  dir.Write("admob.1.jsonl", R"({"seq":1,"time":1,"kind":"callback","op":"opened","format":"interstitial"}
)");
  dir.Write("admob.jsonl", R"({"seq":1,"time":3,"kind":"call","op":"initialize"}
{"seq":2,"time":20,"kind":"note","op":"bannerPaid","view":1,"valueMicros":12000}
{"seq":3,"time":35,"kind":"callback","op":"opened","format":"app_open"}
)");
  dir.Write(
      "appmetrica.jsonl",
      R"({"seq":1,"time":13,"kind":"call","op":"reportAdRevenue","amount":0.012,"adType":"banner","adNetwork":"Mintegral"}
{"seq":2,"time":20,"kind":"call","op":"reportAdRevenue","amount":0.012,"adType":"banner","adNetwork":"Google AdMob"}
{"seq":3,"time":31,"kind":"call","op":"reportAdRevenue","amount":0.5,"adType":"interstitial","adNetwork":"Google AdMob"}
)");
}

TEST(RunLogTest, ReadsLevelsAdsRevenueAndViolationsFromEveryService) {
  const TempDir dir;
  WriteSmallRun(dir);
  report::RunLog log;
  std::string error;
  ASSERT_TRUE(report::ReadRunLog(dir.path.string(), log, &error)) << error;

  ASSERT_EQ(log.levels.size(), 2u);
  EXPECT_EQ(log.levels[0].name, "Level_1");
  EXPECT_DOUBLE_EQ(log.levels[0].end, 30.0);
  EXPECT_TRUE(log.levels[0].outline && log.levels[0].colour);
  EXPECT_LT(log.levels[1].end, 0.0);
  EXPECT_TRUE(log.levels[1].outline);
  EXPECT_FALSE(log.levels[1].colour);

  // The rotated half of max.jsonl is read; the earlier run's admob.1.jsonl is not.
  EXPECT_EQ(log.Shown("banner"), 2);
  EXPECT_EQ(log.Shown("interstitial"), 1);
  EXPECT_EQ(log.Shown("rewarded"), 1);
  EXPECT_EQ(log.Shown("app_open"), 1);
  ASSERT_EQ(log.ads.size(), 5u);
  for (std::size_t i = 1; i < log.ads.size(); ++i) EXPECT_LE(log.ads[i - 1].time, log.ads[i].time);
  EXPECT_EQ(log.records["max"].calls, 1);
  EXPECT_EQ(log.records["admob"].Total(), 3);

  EXPECT_NEAR(log.TotalRevenue(), 0.524, 1e-12);
  ASSERT_EQ(log.violations.size(), 1u);
  EXPECT_EQ(log.violations[0].service, "gameanalytics");
  EXPECT_DOUBLE_EQ(log.duration, 50.0);

  // The line that is not JSON and the one nested too deep.
  EXPECT_EQ(log.unreadableLines, 2);
  ASSERT_EQ(log.unreadable.size(), 2u);
  EXPECT_EQ(log.unreadable[0], "gameanalytics.jsonl line 7: not a record");
  EXPECT_EQ(log.unreadable[1], "max.jsonl line 3: not a record");
}

TEST(RunLogTest, AFolderWithoutLogsIsAnErrorNamingIt) {
  const TempDir dir;
  report::RunLog log;
  std::string error;
  EXPECT_FALSE(report::ReadRunLog(dir.path.string(), log, &error));
  EXPECT_NE(error.find("no call logs"), std::string::npos) << error;
  EXPECT_FALSE(report::ReadRunLog((dir.path / "missing").string(), log, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// Each <svg> of the page, in order.
std::vector<std::string> Charts(const std::string& page) {
  std::vector<std::string> charts;
  for (std::size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) {
    const std::size_t end = page.find("</svg>", at);
    if (end == std::string::npos) break;
    charts.push_back(page.substr(at, end + 6 - at));
  }
  return charts;
}

// librsvg draws the chart (as a file of its own) and something is drawn. Its labels are left out:
// text pulls in fontconfig, whose caches are never freed and would read as leaks under the
// sanitizer; the tests read the labels as text.
void ExpectDrawable(std::string svg) {
  svg = std::regex_replace(svg, std::regex("<text[^>]*>[^<]*</text>"), "");
  svg.insert(4, R"( xmlns="http://www.w3.org/2000/svg")");
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  ASSERT_NE(handle, nullptr) << (error ? error->message : "?") << "\n" << svg;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 480, 240);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, 480, 240};
  EXPECT_TRUE(rsvg_handle_render_document(handle, cr, &viewport, &error)) << (error ? error->message : "?");
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  long drawn = 0;
  for (int i = 0; i < cairo_image_surface_get_stride(surface) * 240; i += 4) drawn += data[i + 3] != 0;
  EXPECT_GT(drawn, 0);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
}

long Count(const std::string& text, const std::string& what) {
  long n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The report page of a run, checked against the run's own figures: every chart draws, the
// timeline has a mark per ad shown of each format and a span per level, the revenue chart a bar
// per format and network and the total, the funnel its four steps.
void ExpectPageShows(const report::RunLog& log, const std::string& page) {
  const std::vector<std::string> charts = Charts(page);
  ASSERT_EQ(charts.size(), 4u);
  for (const std::string& chart : charts) ExpectDrawable(chart);
  const std::string& timeline = charts[0];
  for (const char* format : {"interstitial", "rewarded", "app_open", "banner", "mrec"})
    EXPECT_EQ(Count(timeline, fmt::format(R"(class="ad" data-format="{}")", format)), log.Shown(format)) << format;
  EXPECT_EQ(Count(timeline, R"(class="level")"), static_cast<long>(log.levels.size()));
  std::set<std::pair<std::string, std::string>> pairs;
  for (const report::Revenue& r : log.revenue) pairs.insert({r.format, r.network});
  EXPECT_EQ(Count(charts[1], R"(class="bar")"), static_cast<long>(pairs.size()));
  EXPECT_NE(charts[1].find(fmt::format("Total ${:.4f}", log.TotalRevenue())), std::string::npos);
  EXPECT_EQ(Count(charts[2], R"(class="bar")"), 4);
  EXPECT_EQ(Count(charts[3], R"(class="bar")"), static_cast<long>(log.records.size()));
  // Nothing is fetched from outside: no address, no script, no link or source attribute.
  for (const char* outside : {"http:", "https:", "//", "<script", "src=", "href=", "url(", "@import"})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

TEST(ReportPageTest, ChartsShowTheRunsFiguresAndTheTextFromTheLogsIsEscaped) {
  const TempDir dir;
  WriteSmallRun(dir);
  report::RunLog log;
  ASSERT_TRUE(report::ReadRunLog(dir.path.string(), log, nullptr));
  const std::string page = report::ReportPage(log, "<data>");
  ExpectPageShows(log, page);
  EXPECT_NE(page.find("&lt;b&gt;a level started twice&lt;/b&gt;"), std::string::npos);
  EXPECT_EQ(page.find("<b>a level started twice"), std::string::npos);
  EXPECT_NE(page.find("&lt;data&gt;"), std::string::npos);
}

// A real headless run's logs against the summary the run printed.
TEST(ReportPageTest, AHeadlessRunsReportAgreesWithItsSummary) {
  const TempDir dir;
  const fs::path out = dir.path / "stdout.txt";
  const std::string command =
      fmt::format("'{}' --headless --reset --levels 2 --ads sim --seed 3 --data-dir '{}' > '{}'", TP_GAME_PROGRAM,
                  dir.path.string(), out.string());
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(out);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  const nlohmann::json summary = nlohmann::json::parse(last);
  report::RunLog log;
  std::string error;
  ASSERT_TRUE(report::ReadRunLog(dir.path.string(), log, &error)) << error;
  for (const auto& [format, shown] : summary.at("ads_shown").items())
    EXPECT_EQ(log.Shown(format), shown.get<int>()) << format;
  int completed = 0;
  for (const report::LevelSpan& l : log.levels) completed += l.end >= 0;
  EXPECT_EQ(completed, summary.at("completed").get<int>());
  EXPECT_EQ(static_cast<int>(log.violations.size()), summary.at("service_violations").get<int>());
  EXPECT_EQ(log.unreadableLines, 0);
  ExpectPageShows(log, report::ReportPage(log, dir.path.string()));
}

}  // namespace
