/*
 * Renders a RunLog as one HTML string. ReportPage joins the sections in reading order; small
 * helpers turn the log into rows of Bar, which BarChart draws as SVG, while Timeline, Tiles,
 * Violations and Unreadable write their own markup. The log is only read, and no state is kept
 * between calls. Text taken from the log passes through Escape just before it enters the markup,
 * so helpers hand over raw text and must not escape it themselves.
 */
#include "report/ReportPage.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace report {

namespace {

// Chart geometry, in SVG units (the page scales them to its width).
constexpr int kWidth = 960;
constexpr int kLabelWidth = 210;
// Room right of the longest bar for its printed value.
constexpr int kValueRoom = 290;
// 960 - 210 - 20 = 730 units, with 20 left as the right margin. The timeline uses the full width;
// bars stop at 730 - 290 = 440 to leave room for their values.
constexpr int kPlotWidth = kWidth - kLabelWidth - 20;
constexpr int kRow = 22;

// Compared as exact strings with AdShown::format, and the order here is the order of the timeline
// rows and the tiles. An ad with another format gets neither a row nor a tile.
const char* const kFormats[] = {"interstitial", "rewarded", "app_open", "banner", "mrec"};

// Appended to the page as plain text, not used as a fmt pattern, so its braces are not doubled.
const char* const kStyle = R"(
body { font: 14px/1.4 system-ui, sans-serif; margin: 24px auto; max-width: 1000px; color: #222; }
h1 { font-size: 22px; } h2 { font-size: 17px; margin-top: 28px; }
.tiles { display: flex; flex-wrap: wrap; gap: 10px; }
.tile { border: 1px solid #ddd; border-radius: 6px; padding: 8px 12px; min-width: 120px; }
.tile b { display: block; font-size: 20px; }
svg { width: 100%; height: auto; }
svg text { font: 12px system-ui, sans-serif; fill: #333; }
table { border-collapse: collapse; } td, th { border: 1px solid #ddd; padding: 3px 8px; text-align: left; }
.violation td { color: #b00020; } .bad { color: #b00020; }
)";

// One row of a chart. The value sets the length alone; the printed text is separate so that it can
// carry a currency sign or a breakdown.
struct Bar {
  std::string label;
  double value = 0.0;
  std::string shown;  // the value as printed
};

// Horizontal bars, one row each, scaled to the largest.
std::string BarChart(const std::string& id, const std::vector<Bar>& bars, const std::string& colour,
                     const std::string& footer) {
  double largest = 0.0;
  for (const Bar& b : bars) largest = std::max(largest, b.value);
  // The taller allowance makes room for the footer line under the last row.
  const int height = static_cast<int>(bars.size()) * kRow + (footer.empty() ? 10 : 34);
  std::string svg =
      fmt::format(R"(<svg id="{}" viewBox="0 0 {} {}" width="{}" height="{}">)", id, kWidth, height, kWidth, height);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Bar& b = bars[i];
    const int y = static_cast<int>(i) * kRow + 4;
    // The largest value fills 440 units, so with a largest of 8 a value of 2 gets 110. When no
    // value is above zero the width is 0, which avoids dividing by zero.
    const double w = largest > 0 ? b.value / largest * (kPlotWidth - kValueRoom) : 0.0;
    svg += fmt::format(R"(<text x="{}" y="{}" text-anchor="end">{}</text>)", kLabelWidth - 8, y + 14, Escape(b.label));
    // The drawn width is at least 1 unit, so a zero row still shows a sliver; data-value keeps the
    // exact number.
    svg += fmt::format(R"(<rect class="bar" data-value="{}" x="{}" y="{}" width="{:.1f}" height="{}" fill="{}"/>)",
                       b.value, kLabelWidth, y, std::max(w, 1.0), kRow - 6, colour);
    svg += fmt::format(R"(<text x="{:.1f}" y="{}">{}</text>)", kLabelWidth + std::max(w, 1.0) + 6, y + 14,
                       Escape(b.shown));
  }
  if (!footer.empty())
    svg += fmt::format(R"(<text class="total" x="{}" y="{}">{}</text>)", kLabelWidth, height - 10, Escape(footer));
  return svg + "</svg>\n";
}

// Levels as spans from start to completion and each ad shown as a mark in its format's row,
// over the run's simulated time.
std::string Timeline(const RunLog& log) {
  // At least one second, so an empty log does not divide by zero in x().
  const double duration = std::max(log.duration, 1.0);
  const auto x = [&](double t) { return kLabelWidth + t / duration * kPlotWidth; };
  // One row for levels plus five formats gives 6 rows, and a height of 6 * 22 + 30 = 162 with the
  // time axis below them.
  const int rows = 1 + static_cast<int>(std::size(kFormats));
  const int height = rows * kRow + 30;
  std::string svg =
      fmt::format(R"(<svg id="timeline" viewBox="0 0 {} {}" width="{}" height="{}">)", kWidth, height, kWidth, height);
  svg += fmt::format(R"(<text x="{}" y="16" text-anchor="end">levels</text>)", kLabelWidth - 8);
  for (std::size_t i = 0; i < log.levels.size(); ++i) {
    const LevelSpan& l = log.levels[i];
    const bool done = l.end >= 0;
    // A level left without completing it lasts until the next one starts.
    const double end = done ? l.end : i + 1 < log.levels.size() ? log.levels[i + 1].start : log.duration;
    // Very short levels are widened to 1 unit to stay visible. Completed levels alternate between
    // two greens by index, so neighbours can be told apart.
    svg += fmt::format(
        R"(<rect class="level" x="{:.1f}" y="3" width="{:.1f}" height="{}" fill="{}"><title>{}: {:.1f} to {}</title></rect>)",
        x(l.start), std::max(x(end) - x(l.start), 1.0), kRow - 6, done ? (i % 2 ? "#7cb342" : "#558b2f") : "#bdbdbd",
        Escape(l.name), l.start, done ? fmt::format("{:.1f} s", l.end) : fmt::format("{:.1f} s (not completed)", end));
  }
  for (std::size_t row = 0; row < std::size(kFormats); ++row) {
    // Row 0 belongs to the levels, so the first format starts at y = 22.
    const int y = static_cast<int>(row + 1) * kRow;
    svg += fmt::format(R"(<text x="{}" y="{}" text-anchor="end">{} ({})</text>)", kLabelWidth - 8, y + 14,
                       kFormats[row], log.Shown(kFormats[row]));
    svg += fmt::format(R"(<line x1="{}" y1="{}" x2="{}" y2="{}" stroke="#eee"/>)", kLabelWidth, y + 10,
                       kLabelWidth + kPlotWidth, y + 10);
    for (const AdShown& ad : log.ads) {
      // Each format row scans the whole ad list and picks its own. The colour below tests for
      // "max" alone; any other network gets the second colour.
      if (ad.format != kFormats[row]) continue;
      svg += fmt::format(R"(<rect class="ad" data-format="{}" x="{:.1f}" y="{}" width="2" height="{}" fill="{}"/>)",
                         Escape(ad.format), x(ad.time), y + 3, kRow - 6, ad.network == "max" ? "#1e88e5" : "#e53935");
    }
  }
  const int axisY = rows * kRow + 18;
  // Five labels at the quarters of the run: 200 s gives 0, 50, 100, 150 and 200.
  for (int tick = 0; tick <= 4; ++tick) {
    const double t = duration * tick / 4.0;
    svg += fmt::format(R"(<text x="{:.1f}" y="{}" text-anchor="middle">{:.0f} s</text>)", x(t), axisY, t);
  }
  return svg + "</svg>\n";
}

// Headline figures. A level counts as completed when its end is not negative, the same test the
// timeline and the funnel use.
std::string Tiles(const RunLog& log) {
  int completed = 0;
  for (const LevelSpan& l : log.levels) completed += l.end >= 0;
  std::string html = R"(<div class="tiles">)";
  // Escapes both texts, so callers pass them raw; `bad` adds the class that turns the tile red.
  const auto tile = [&](const std::string& value, const std::string& label, bool bad = false) {
    html += fmt::format(R"(<div class="tile{}"><b>{}</b>{}</div>)", bad ? " bad" : "", Escape(value), Escape(label));
  };
  tile(fmt::format("{:.0f} s", log.duration), "simulated time");
  tile(fmt::format("{} / {}", completed, log.levels.size()), "levels completed");
  for (const char* f : kFormats) tile(std::to_string(log.Shown(f)), std::string(f) + " shown");
  tile(fmt::format("${:.4f}", log.TotalRevenue()), "revenue reported");
  tile(std::to_string(log.violations.size()), "violations", !log.violations.empty());
  return html + "</div>\n";
}

// Adds up the amounts per format and network pair, then sorts the largest first. The map yields
// pairs in name order and the sort is stable, so equal sums keep that order and the same log gives
// the same page.
std::vector<Bar> RevenueBars(const RunLog& log) {
  std::map<std::pair<std::string, std::string>, double> sums;
  for (const Revenue& r : log.revenue) sums[{r.format, r.network}] += r.amount;
  std::vector<Bar> bars;
  bars.reserve(sums.size());
  for (const auto& [key, amount] : sums)
    bars.push_back({fmt::format("{} · {}", key.first, key.second), amount, fmt::format("${:.4f}", amount)});
  std::stable_sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.value > b.value; });
  return bars;
}

// Counts spans, not distinct levels: a level started twice counts twice. The steps are counted
// independently, so a level completed without a colour picked adds to "completed" but not to
// "picked a colour".
std::vector<Bar> FunnelBars(const RunLog& log) {
  int outline = 0, colour = 0, completed = 0;
  for (const LevelSpan& l : log.levels) outline += l.outline, colour += l.colour, completed += l.end >= 0;
  const auto bar = [](const char* label, int n) { return Bar{label, static_cast<double>(n), std::to_string(n)}; };
  return {bar("started", static_cast<int>(log.levels.size())), bar("traced an outline", outline),
          bar("picked a colour", colour), bar("completed", completed)};
}

// Rows stay in the map's name order, unlike the revenue bars, which are sorted by size.
std::vector<Bar> ServiceBars(const RunLog& log) {
  std::vector<Bar> bars;
  bars.reserve(log.records.size());
  for (const auto& [service, n] : log.records) {
    bars.push_back({service, static_cast<double>(n.Total()),
                    fmt::format("{} ({} calls, {} callbacks, {} notes)", n.Total(), n.calls, n.callbacks, n.notes)});
  }
  return bars;
}

std::string Violations(const RunLog& log) {
  if (log.violations.empty()) return "<p>No call broke a service's rules.</p>\n";
  std::string html = "<table><tr><th>service</th><th>time</th><th>call</th><th>rule</th></tr>\n";
  for (const Violation& v : log.violations) {
    html += fmt::format(R"(<tr class="violation"><td>{}</td><td>{:.2f} s</td><td>{}</td><td>{}</td></tr>)",
                        Escape(v.service), v.time, Escape(v.call), Escape(v.rule));
    html += '\n';
  }
  return html + "</table>\n";
}

// The heading gives the full count while the list holds only the few descriptions the log kept, so
// the two can differ. Returns nothing when every line was read, which leaves the section out.
std::string Unreadable(const RunLog& log) {
  if (log.unreadableLines == 0) return "";
  std::string html = fmt::format(R"(<h2 class="bad">Unreadable lines: {}</h2><ul>)", log.unreadableLines);
  for (const std::string& u : log.unreadable) html += "<li>" + Escape(u) + "</li>";
  return html + "</ul>\n";
}

}  // namespace

// Works one input character at a time, so the ampersand of an entity just written is not escaped
// again: "a<b" becomes "a&lt;b". Escaping a text twice would show the entity itself.
std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
        // and be dropped as control bytes. Newlines are dropped too; only the tab is kept.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

std::string ReportPage(const RunLog& log, const std::string& source) {
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">";
  html += "<title>Trace &amp; Paint run report</title><style>" + std::string(kStyle) + "</style></head><body>\n";
  html += fmt::format("<h1>Trace &amp; Paint run report</h1><p>{}</p>\n", Escape(source));
  html += Tiles(log);
  html += "<h2>Levels and ads over time</h2>\n" + Timeline(log);
  html += "<p>Marks: blue by MAX, red by AdMob; grey spans were not completed.</p>\n";
  html += "<h2>Revenue by format and network</h2>\n";
  // The footer comes from the log's own total, not from the bars. The other two charts pass an
  // empty footer, which BarChart leaves out.
  html += BarChart("revenue", RevenueBars(log), "#fb8c00", fmt::format("Total ${:.4f}", log.TotalRevenue()));
  html += "<h2>Level funnel</h2>\n" + BarChart("funnel", FunnelBars(log), "#43a047", "");
  html += "<h2>Records per service</h2>\n" + BarChart("services", ServiceBars(log), "#5e35b1", "");
  html += "<h2>Rule violations</h2>\n" + Violations(log);
  html += Unreadable(log);
  return html + "</body></html>\n";
}

}  // namespace report
