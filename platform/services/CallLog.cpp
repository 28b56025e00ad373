#include "services/CallLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/JsonText.h"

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

CallLog::~CallLog() {
  Flush();
  if (out_) std::fclose(out_);
}

namespace {

// calls.log becomes calls.1.log. There is only this one name, so a rename replaces the file
// rotated before.
std::filesystem::path RotatedName(const std::filesystem::path& file) {
  std::filesystem::path p = file;
  p.replace_extension();
  return p.string() + ".1" + file.extension().string();
}

}  // namespace

void CallLog::Problem(const std::string& text) const {
  if (settings_.problems)
    settings_.problems(text);
  else
    std::fprintf(stderr, "tracepaint: %s\n", text.c_str());
}

void CallLog::OpenFile() {
  std::error_code ec;
  std::filesystem::create_directories(settings_.file.parent_path(), ec);
  // Anything at the name (the previous run's log, or a link, dangling or not) is moved aside
  // itself; a link is never followed.
  if (std::filesystem::symlink_status(settings_.file, ec).type() != std::filesystem::file_type::not_found &&
      !MoveAside())
    return;
  CreateFile();
}

bool CallLog::MoveAside() {
  std::error_code ec;
  std::filesystem::rename(settings_.file, RotatedName(settings_.file), ec);
  if (!ec) return true;
  // Losing the log is not worth stopping the game for; the memory record still works, and the
  // file already there is kept as it is.
  fileFailed_ = true;
  Problem("call log " + settings_.file.string() + ": cannot move it to " + RotatedName(settings_.file).string() + " (" +
          ec.message() + "); keeping it, and this log in memory only");
  return false;
}

void CallLog::CreateFile() {
  fileBytes_ = 0;
  const int fd = ::open(settings_.file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  out_ = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (out_) return;
  const int error = errno;
  if (fd >= 0) ::close(fd);
  fileFailed_ = true;
  Problem("call log " + settings_.file.string() + ": cannot be created (" + std::strerror(error) +
          "); keeping it in memory only");
}

void CallLog::Rotate() {
  std::fclose(out_);
  out_ = nullptr;
  if (MoveAside()) CreateFile();
}

namespace {

// One record must not outgrow the file's bound. Every field stays (readers look them up), but a
// long one is quoted as an excerpt; should that not do, the envelope and an excerpt of the rest.
std::string Bounded(nlohmann::ordered_json line, std::size_t bytes) {
  constexpr std::size_t kFieldBytes = kMaxRecordBytes / 8;
  const auto dump = [](const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  };
  for (auto& [key, value] : line.items()) {
    if (value.is_string() && value.get_ref<const std::string&>().size() > kFieldBytes)
      value = engine::TextExcerpt(value.get_ref<const std::string&>(), kFieldBytes);
    else if (value.is_structured() && dump(value).size() > kFieldBytes)
      value = engine::TextExcerpt(dump(value), kFieldBytes);
  }
  line["truncated"] = true;
  line["bytes"] = bytes;
  std::string text = dump(line);
  if (text.size() <= kMaxRecordBytes) return text;
  nlohmann::ordered_json cut;
  for (const char* key : {"seq", "time", "frame", "thread", "kind", "op"}) cut[key] = line[key];
  cut["truncated"] = true;
  cut["bytes"] = bytes;
  cut["excerpt"] = engine::TextExcerpt(text, kMaxRecordBytes / 2);
  return dump(cut);
}

}  // namespace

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
  if (text.size() > kMaxRecordBytes) text = Bounded(line, text.size());
  if (out_ && !fileFailed_) {
    if (fileBytes_ + text.size() + 1 > settings_.rotateBytes && fileBytes_ > 0) Rotate();
    if (out_ && std::fwrite(text.data(), 1, text.size(), out_) == text.size() && std::fputc('\n', out_) != EOF)
      fileBytes_ += text.size() + 1;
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
  // Lines returns a copy and releases the lock, so the parsing does not hold up Record on other
  // threads.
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
  // Clear and the memory limit leave seq_ alone, so this also counts records no longer held.
  return seq_;
}

void CallLog::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void CallLog::Flush() {
  std::lock_guard lock(mutex_);
  if (out_) std::fflush(out_);
}

}  // namespace services
