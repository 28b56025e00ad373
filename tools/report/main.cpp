// tracepaint-report: one HTML page of what a run did, from a data folder's service call logs.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "importer/AtomicFile.h"
#include "report/ReportPage.h"
#include "report/RunLog.h"

// Chains three steps: ReadRunLog fills the log, ReportPage renders it, and WriteFileAtomically
// stores the page. If reading or writing fails, the error goes to stderr and the exit code is 2,
// and a failed read stops before the output is touched. Unreadable lines are only warnings: the
// few the log kept are printed to stderr, the page is still written and the exit code stays 0. The
// closing summary goes to stdout, apart from the messages.
int main(int argc, char** argv) {
  CLI::App app{
      "Turns a data folder's service call logs (services/*.jsonl, of a window or a headless run) into one "
      "self-contained HTML page: levels and ads over time, revenue, the level funnel, records per service and "
      "rule violations."};
  std::string dataDir, out = "report.html";
  app.add_option("data-dir", dataDir, "The game's data folder (the one given to --data-dir)")->required();
  app.add_option("-o,--out", out, "The HTML file to write")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  report::RunLog log;
  std::string error;
  if (!report::ReadRunLog(dataDir, log, &error)) {
    std::fprintf(stderr, "tracepaint-report: %s\n", error.c_str());
    return 2;
  }
  if (!importer::WriteFileAtomically(out, report::ReportPage(log, dataDir), &error)) {
    std::fprintf(stderr, "tracepaint-report: %s\n", error.c_str());
    return 2;
  }
  for (const std::string& u : log.unreadable) std::fprintf(stderr, "tracepaint-report: unreadable: %s\n", u.c_str());
  std::printf("%s\n", fmt::format("wrote {}: {} levels, {} ads shown, revenue ${:.4f}, {} violations", out,
                                  log.levels.size(), log.ads.size(), log.TotalRevenue(), log.violations.size())
                          .c_str());
  return 0;
}
