/*
 * Builds one JSON line per call, keeps the latest in a ring in memory and appends the same text to
 * a size-bounded file when a folder is set. The sequence counter and frame number are shared by
 * all records of the process, while each record guards its own lines and file with mutex_.
 */
#include "sdk/ServiceRecord.h"

#include <cstdio>

namespace sdk {

namespace {

std::atomic<std::uint64_t> g_seq{0};
std::atomic<std::uint64_t> g_frame{0};
thread_local std::string t_threadName = "sdk";
std::mutex g_stderrMutex;

}  // namespace

ServiceRecord::ServiceRecord(std::string service) : service_(std::move(service)) {}
ServiceRecord::~ServiceRecord() = default;

void ServiceRecord::AnnounceFrame(std::uint64_t frame) { g_frame.store(frame); }
void ServiceRecord::NameThisThread(const std::string& name) { t_threadName = name; }

// Lines already in memory stay there and are not copied to the new file.
void ServiceRecord::SetFolder(const std::filesystem::path& folder, std::uintmax_t maxFileBytes) {
  std::lock_guard lock(mutex_);
  out_.close();
  file_.clear();
  written_ = 0;
  maxFileBytes_ = maxFileBytes;
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  file_ = folder / (service_ + ".jsonl");
  // The file is opened for appending, so what it already holds counts towards the size bound.
  written_ = std::filesystem::exists(file_, ec) ? std::filesystem::file_size(file_, ec) : 0;
  out_.open(file_, std::ios::app);
  if (!out_) {
    std::lock_guard err(g_stderrMutex);
    std::fprintf(stderr, "tracepaint: cannot write the %s record to %s; keeping it in memory\n", service_.c_str(),
                 file_.string().c_str());
    file_.clear();
  }
}

void ServiceRecord::Write(const std::string& op, nlohmann::ordered_json fields) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["seq"] = ++g_seq;
  line["frame"] = g_frame.load();
  line["thread"] = t_threadName;
  line["op"] = op;
  // Fields follow the envelope; one named like an envelope key replaces that value in place.
  for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = std::move(it.value());
  // Lines keep their fields in the order written, so the files read the same in every run.
  std::string text = line.dump();
  std::lock_guard lock(mutex_);
  if (lines_.size() < kMaxLinesInMemory) {
    lines_.push_back(std::move(line));
  } else {
    // Once full, the oldest line is overwritten: the 20001st goes to index 0 and firstLine_
    // becomes 1.
    lines_[firstLine_] = std::move(line);
    firstLine_ = (firstLine_ + 1) % kMaxLinesInMemory;
  }
  AppendLocked(text);
}

// The caller holds mutex_.
void ServiceRecord::AppendLocked(const std::string& text) {
  if (!out_.is_open()) return;
  // The extra 1 is the newline. An empty file is not rotated, so a single line above the bound is
  // still written.
  if (written_ + text.size() + 1 > maxFileBytes_ && written_ > 0) {
    out_.close();
    std::error_code ec;
    std::filesystem::path old = file_;
    old += ".1";
    std::filesystem::rename(file_, old, ec);
    out_.open(file_, std::ios::trunc);
    written_ = 0;
  }
  out_ << text << '\n';
  // Flushing each line hands it to the system at once, so it is not lost if the program crashes.
  out_.flush();
  written_ += text.size() + 1;
}

void ServiceRecord::Violation(const std::string& op, const std::string& rule) {
  ++violations_;
  Write("violation", {{"call", op}, {"rule", rule}});
  // Taken after Write has released mutex_; SetFolder nests the two the other way, mutex_ first, so
  // this order must not be reversed.
  std::lock_guard err(g_stderrMutex);
  std::fprintf(stderr, "tracepaint: %s rejects %s: %s\n", service_.c_str(), op.c_str(), rule.c_str());
}

std::vector<nlohmann::ordered_json> ServiceRecord::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<nlohmann::ordered_json> out;
  out.reserve(lines_.size());
  // Before the ring is full firstLine_ is 0 and this is plain order; afterwards it starts at the
  // oldest line.
  for (std::size_t i = 0; i < lines_.size(); ++i) out.push_back(lines_[(firstLine_ + i) % lines_.size()]);
  return out;
}

std::vector<nlohmann::ordered_json> ServiceRecord::Lines(const std::string& op) const {
  std::vector<nlohmann::ordered_json> out;
  for (auto& line : Lines())
    if (line.value("op", "") == op) out.push_back(std::move(line));
  return out;
}

// Resets memory and the violation count; the file and the process-wide sequence carry on.
void ServiceRecord::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  firstLine_ = 0;
  violations_.store(0);
}

}  // namespace sdk
