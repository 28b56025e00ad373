#pragma once
// What one simulated SDK service received: one JSON line per call, kept in memory for tests and
// written to <folder>/<service>.jsonl. Thread-safe: revenue arrives on SDK threads.
//
// Every line carries {"seq", "frame", "thread", "op", ...}: seq is process-wide and monotonic,
// frame is the last frame the main thread announced, thread is "main" or the calling SDK
// thread's name. The file is rotated to <service>.jsonl.1 once it passes its size bound, and the
// memory keeps the latest lines only, so a long run stays bounded.
//
// A call that breaks the service's documented input rules is a violation: a "violation" line,
// an error on stderr, and a count that tests assert to be zero.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdk {

class ServiceRecord {
 public:
  explicit ServiceRecord(std::string service);
  ~ServiceRecord();
  ServiceRecord(const ServiceRecord&) = delete;
  ServiceRecord& operator=(const ServiceRecord&) = delete;

  const std::string& service() const { return service_; }

  // Writes to <folder>/<service>.jsonl from now on; an empty folder keeps lines in memory only.
  void SetFolder(const std::filesystem::path& folder, std::uintmax_t maxFileBytes = kDefaultMaxFileBytes);
  // Appends one line: `fields` gets the envelope and `op`.
  void Write(const std::string& op, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  // Writes a "violation" line naming the broken rule and counts it.
  void Violation(const std::string& op, const std::string& rule);

  // The lines kept in memory (the latest kMaxLinesInMemory), oldest first.
  std::vector<nlohmann::ordered_json> Lines() const;
  // The kept lines with this op, oldest first.
  std::vector<nlohmann::ordered_json> Lines(const std::string& op) const;
  int Violations() const { return violations_.load(); }
  void Clear();

  static constexpr std::size_t kMaxLinesInMemory = 20000;
  static constexpr std::uintmax_t kDefaultMaxFileBytes = 4u << 20;

  // The frame number put on every line; the main thread announces it once per frame.
  static void AnnounceFrame(std::uint64_t frame);
  // Names the calling thread in the lines it writes; a thread that never named itself writes
  // "sdk". The program and the tests name the main thread "main".
  static void NameThisThread(const std::string& name);

 private:
  void AppendLocked(const std::string& text);

  std::string service_;
  mutable std::mutex mutex_;
  std::vector<nlohmann::ordered_json> lines_;
  std::size_t firstLine_ = 0;  // lines_ is used as a ring once full
  std::filesystem::path file_;
  std::ofstream out_;
  std::uintmax_t written_ = 0;
  std::uintmax_t maxFileBytes_ = kDefaultMaxFileBytes;
  std::atomic<int> violations_{0};
};

}  // namespace sdk
