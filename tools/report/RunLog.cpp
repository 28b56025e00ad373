/*
 * Rebuilds what a run did from the services' line-by-line JSON logs. ReadRunLog finds the
 * services, uses FirstSeq to decide whether a rotated file belongs to the run, and passes each
 * service's files, oldest first, to one Reader. The Reader gets lines from ForEachLine, parses
 * them with ParseRecord and adds to the shared RunLog. Order matters, since completions and design
 * events attach to levels already started. A bad line is noted and skipped; it does not stop the
 * read.
 */
#include "report/RunLog.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace report {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A record is a few hundred bytes; the logs cap one well below this. Longer is not a record.
constexpr std::size_t kMaxLine = std::size_t{8} << 20;
// Records nest a few levels (parameters, consent options); deeper is not one of ours.
constexpr int kMaxDepth = 64;
// Limits the stored descriptions only; the count of unreadable lines goes on.
constexpr std::size_t kUnreadableShown = 5;

// Calls `line` with each line of the file (without its newline); a line longer than kMaxLine is
// passed as empty with `tooLong` set.
bool ForEachLine(const fs::path& file, const std::function<void(const std::string&, bool tooLong)>& line) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::array<char, 1 << 16> block{};
  std::string current;
  bool tooLong = false;
  // The last read usually comes up short and fails the stream, but gcount still tells how many
  // bytes arrived, so they are handled before the loop tests the stream again.
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    std::size_t from = 0;
    while (from < got) {
      const char* start = block.data() + from;
      const char* newline = static_cast<const char*>(std::memchr(start, '\n', got - from));
      const std::size_t n = newline ? static_cast<std::size_t>(newline - start) : got - from;
      // A line may span several blocks and is gathered piece by piece. Once it would pass the
      // limit, its text is dropped and the rest ignored up to the newline, so memory stays bounded
      // whatever the file holds.
      if (!tooLong && current.size() + n <= kMaxLine) {
        current.append(start, n);
      } else {
        tooLong = true;
        current.clear();
      }
      from += n;
      if (newline) {
        line(current, tooLong);
        current.clear();
        tooLong = false;
        ++from;
      }
    }
  }
  // The last line may lack a newline. A file that ends with one leaves nothing here, so no extra
  // empty line is reported.
  if (!current.empty() || tooLong) line(current, tooLong);
  return true;
}

// The callback throws to stop at too deep a nesting, and the catch below treats that like a syntax
// error. Valid JSON that is not an object is refused as well.
std::optional<Json> ParseRecord(const std::string& text) {
  try {
    Json record = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
      if (depth > kMaxDepth) throw std::out_of_range("nested too deep");
      return true;
    });
    if (!record.is_object()) return std::nullopt;
    return record;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A missing key and a value of another type both give an empty string, so callers can compare
// without checking first. Number does the same with 0.
std::string Text(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

double Number(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_number() ? it->get<double>() : 0.0;
}

class Reader {
 public:
  explicit Reader(RunLog& log) : log_(log) {}

  // Files must come oldest first, as records are applied in the order they are read. Line numbers
  // restart with each file, and blank lines count towards them.
  void ReadService(const std::string& service, const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
      std::size_t lineNumber = 0;
      const bool opened = ForEachLine(file, [&](const std::string& text, bool tooLong) {
        ++lineNumber;
        if (text.empty() && !tooLong) return;
        const std::optional<Json> record = tooLong ? std::nullopt : ParseRecord(text);
        if (!record) {
          Unreadable(fmt::format("{} line {}: {}", file.filename().string(), lineNumber,
                                 tooLong ? "longer than a record can be" : "not a record"));
          return;
        }
        Record(service, *record);
      });
      if (!opened) Unreadable(fmt::format("{}: cannot be read", file.filename().string()));
    }
  }

 private:
  void Unreadable(std::string what) {
    ++log_.unreadableLines;
    if (log_.unreadable.size() < kUnreadableShown) log_.unreadable.push_back(std::move(what));
  }

  // Searches from the newest level back, so a replayed level gets the event rather than its
  // earlier run. With `open` set, completed spans are passed over. The pointer is valid only until
  // the next level is added.
  LevelSpan* LastLevel(const std::string& name, bool open) {
    for (auto it = log_.levels.rbegin(); it != log_.levels.rend(); ++it) {
      if (it->name == name && (!open || it->end < 0)) return &*it;
    }
    return nullptr;
  }

  // A start adds an open span, with end -1. A completion closes the newest open span of that name
  // and is ignored when there is none.
  void Progression(const Json& r, double time) {
    const std::string level = Text(r, "progression01");
    const std::string status = Text(r, "status");
    if (status == "Start") log_.levels.push_back({level, time, -1.0, false, false});
    if (LevelSpan* span = status == "Complete" ? LastLevel(level, true) : nullptr) span->end = time;
  }

  void Design(const Json& r) {
    // "Level_3_Outline_Completed", "Level_3_Color_Selected".
    const std::string id = Text(r, "eventId");
    // "Level_3_Outline_Completed" has 25 characters and the suffix 18, which leaves "Level_3".
    // Completed levels are searched too, so an event logged after the completion still counts.
    for (const auto& [suffix, outline] : {std::pair{"_Outline_Completed", true}, {"_Color_Selected", false}}) {
      const std::string_view s = suffix;
      if (id.size() <= s.size() || id.compare(id.size() - s.size(), s.size(), s) != 0) continue;
      if (LevelSpan* span = LastLevel(id.substr(0, id.size() - s.size()), false))
        (outline ? span->outline : span->colour) = true;
    }
  }

  void Record(const std::string& service, const Json& r) {
    const std::string kind = Text(r, "kind"), op = Text(r, "op");
    const double time = Number(r, "time");
    log_.duration = std::max(log_.duration, time);
    // Creates the entry on first use, so a service appears in the report even if its records are
    // of none of the three kinds.
    RecordCounts& counts = log_.records[service];
    if (kind == "call") ++counts.calls;
    if (kind == "callback") ++counts.callbacks;
    if (kind == "note") ++counts.notes;
    if (kind == "note" && op == "violation")
      log_.violations.push_back({service, time, Text(r, "call"), Text(r, "rule")});
    if (service == "gameanalytics" && op == "progression") Progression(r, time);
    if (service == "gameanalytics" && op == "design") Design(r);
    // What the networks put on screen: full-screen shows that opened, banner and MREC
    // impressions (each paid fill while on screen).
    if (service == "max" &&
        ((kind == "callback" && op == "displayed") || (kind == "note" && op == "adViewRevenuePaid")))
      log_.ads.push_back({time, Text(r, "format"), "max"});
    if (service == "admob" && kind == "callback" && op == "opened")
      log_.ads.push_back({time, Text(r, "format"), "admob"});
    if (service == "admob" && op == "bannerPaid") log_.ads.push_back({time, "banner", "admob"});
    if (service == "appmetrica" && op == "reportAdRevenue")
      log_.revenue.push_back({Text(r, "adType"), Text(r, "adNetwork"), Number(r, "amount")});
  }

  RunLog& log_;
};

// The first record's sequence number, 0 when there is none.
long FirstSeq(const fs::path& file) {
  long seq = 0;
  bool done = false;
  ForEachLine(file, [&](const std::string& text, bool tooLong) {
    if (done || tooLong || text.empty()) return;
    done = true;
    if (const auto r = ParseRecord(text)) seq = static_cast<long>(Number(*r, "seq"));
  });
  return seq;
}

}  // namespace

int RunLog::Shown(const std::string& format) const {
  return static_cast<int>(std::count_if(ads.begin(), ads.end(), [&](const AdShown& a) { return a.format == format; }));
}

double RunLog::TotalRevenue() const {
  double total = 0.0;
  for (const Revenue& r : revenue) total += r.amount;
  return total;
}

bool ReadRunLog(const std::string& dataDir, RunLog& log, std::string* error) {
  const fs::path folder = fs::path(dataDir) / "services";
  std::error_code ec;
  std::vector<std::string> services;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Rotated files are not services of their own; they are taken up below through their current
    // file.
    if (!name.ends_with(".jsonl") || name.ends_with(".1.jsonl")) continue;
    if (!entry.is_regular_file(ec)) continue;  // a FIFO or a folder would never end or never open
    // Cuts the 6 characters of ".jsonl", so "max.jsonl" gives "max".
    services.push_back(name.substr(0, name.size() - 6));
  }
  if (services.empty()) {
    if (error)
      *error = ec ? fmt::format("{}: {}", folder.string(), ec.message())
                  : fmt::format("{}: no call logs (*.jsonl) in it", folder.string());
    return false;
  }
  // Directory order is unspecified; sorting makes the result the same on each read.
  std::sort(services.begin(), services.end());
  Reader reader(log);
  for (const std::string& service : services) {
    const fs::path current = folder / (service + ".jsonl"), previous = folder / (service + ".1.jsonl");
    std::vector<fs::path> files;
    // A current file that starts at 1 holds the run from its beginning, so the previous file is
    // from an earlier run. One that starts at, say, 5001 continues the previous file.
    if (FirstSeq(current) > 1 && fs::is_regular_file(previous, ec)) files.push_back(previous);
    files.push_back(current);
    reader.ReadService(service, files);
  }
  // Services are read one after another, so their ads are merged into one time order here; ads
  // with equal times stay in service order.
  std::stable_sort(log.ads.begin(), log.ads.end(), [](const AdShown& a, const AdShown& b) { return a.time < b.time; });
  return true;
}

}  // namespace report
