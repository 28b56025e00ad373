#include "services/CallLog.h"

#include <cmath>
#include <cstdio>
#include <system_error>

namespace services {

const char* ToString(RecordKind kind) {
  switch (kind) {
    case RecordKind::Call:
      return "call";
    case RecordKind::Callback:
      return "callback";
    case RecordKind::Note:
      return "note";
  }
  return "note";
}

CallLog::CallLog(std::string service, CallLogSettings settings)
    : service_(std::move(service)), settings_(std::move(settings)) {
  if (!settings_.file.empty()) OpenFile();
}

CallLog::~CallLog() { Flush(); }

namespace {

std::filesystem::path RotatedName(const std::filesystem::path& file) {
  std::filesystem::path p = file;
  p.replace_extension();
  return p.string() + ".1" + file.extension().string();
}

}  // namespace

void CallLog::OpenFile() {
  std::error_code ec;
  std::filesystem::create_directories(settings_.file.parent_path(), ec);
  if (std::filesystem::exists(settings_.file, ec))
    std::filesystem::rename(settings_.file, RotatedName(settings_.file), ec);
  out_.open(settings_.file, std::ios::out | std::ios::trunc | std::ios::binary);
  fileBytes_ = 0;
  if (!out_) {
    // Losing the file is not worth stopping the game for; the memory record still works.
    fileFailed_ = true;
    std::fprintf(stderr, "tracepaint: cannot write the call log %s; keeping it in memory only\n",
                 settings_.file.string().c_str());
  }
}

void CallLog::Rotate() {
  out_.close();
  std::error_code ec;
  std::filesystem::rename(settings_.file, RotatedName(settings_.file), ec);
  out_.open(settings_.file, std::ios::out | std::ios::trunc | std::ios::binary);
  fileBytes_ = 0;
  if (!out_) fileFailed_ = true;
}

void CallLog::Record(RecordKind kind, std::string_view op, nlohmann::ordered_json fields, double time,
                     std::uint64_t frame, std::string_view thread) {
  // Microseconds are plenty and keep the printed times short and stable.
  const double t = std::round(time * 1e6) / 1e6;
  std::lock_guard lock(mutex_);
  nlohmann::ordered_json line{{"seq", ++seq_},          {"time", t}, {"frame", frame}, {"thread", thread},
                              {"kind", ToString(kind)}, {"op", op}};
  if (fields.is_object()) {
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
  } else if (!fields.is_null()) {
    line["value"] = std::move(fields);
  }
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (out_ && !fileFailed_) {
    if (fileBytes_ + text.size() + 1 > settings_.rotateBytes && fileBytes_ > 0) Rotate();
    if (out_) {
      out_ << text << '\n';
      fileBytes_ += text.size() + 1;
    }
  }
  if (feed_) feed_->Add(service_, text);
  lines_.push_back(std::move(text));
  while (lines_.size() > settings_.memoryRecords) lines_.pop_front();
}

void CallLog::SetFeed(std::shared_ptr<RecordFeed> feed) {
  std::lock_guard lock(mutex_);
  feed_ = std::move(feed);
}

std::vector<std::string> CallLog::Lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

std::vector<nlohmann::ordered_json> CallLog::Entries() const {
  std::vector<nlohmann::ordered_json> out;
  for (const std::string& line : Lines()) out.push_back(nlohmann::ordered_json::parse(line));
  return out;
}

std::vector<nlohmann::ordered_json> CallLog::Entries(std::string_view op) const {
  std::vector<nlohmann::ordered_json> out;
  for (auto& e : Entries())
    if (e.value("op", "") == op) out.push_back(std::move(e));
  return out;
}

std::size_t CallLog::Count(std::string_view op) const { return Entries(op).size(); }

std::uint64_t CallLog::Total() const {
  std::lock_guard lock(mutex_);
  return seq_;
}

void CallLog::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void CallLog::Flush() {
  std::lock_guard lock(mutex_);
  if (out_) out_.flush();
}

}  // namespace services
