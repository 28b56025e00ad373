#pragma once
// The record of one simulated service: every call into it and every callback out of it, with the
// service time, the frame, the thread and the arguments. Tests read it in memory; the program
// also writes it as JSON lines to <data dir>/services/<service>.jsonl. Thread-safe.
//
// One line: {"seq":7,"time":1.25,"frame":150,"thread":"main","kind":"call","op":"logEvent",...}
// followed by the record's own fields. seq counts per log, so each service's file is repeatable
// on its own in the deterministic clock. The file is bounded: past the rotation size it moves to
// <service>.1.jsonl (replacing the older one) and a new file starts; a new run also moves the
// previous run's file there, so a run's log never mixes with another's. When the file cannot be
// moved aside, the log says so and keeps the old file, and goes on in memory only. The file is
// created anew, never through a link left at its name. A record whose fields would make a line
// longer than kMaxRecordBytes keeps its fields with the long ones cut to excerpts ("truncated").

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "services/RecordFeed.h"

namespace services {

enum class RecordKind { Call, Callback, Note };

const char* ToString(RecordKind kind);

struct CallLogSettings {
  std::filesystem::path file;                    // empty: memory only
  std::size_t rotateBytes = 4u * 1024u * 1024u;  // file size that starts a new file
  std::size_t memoryRecords = 20000;             // newest records kept for tests
  // Where file problems are said (cannot create, cannot rotate); default: standard error.
  std::function<void(const std::string&)> problems;
};

// The longest line a record may take; its fields are cut to an excerpt past it.
inline constexpr std::size_t kMaxRecordBytes = 64 * 1024;

class CallLog {
 public:
  CallLog(std::string service, CallLogSettings settings);
  ~CallLog();
  CallLog(const CallLog&) = delete;
  CallLog& operator=(const CallLog&) = delete;

  const std::string& service() const { return service_; }

  // Appends one record. `fields` must be a JSON object (anything else is stored as "value").
  void Record(RecordKind kind, std::string_view op, nlohmann::ordered_json fields, double time, std::uint64_t frame,
              std::string_view thread);

  // The kept records as their JSON lines, oldest first.
  std::vector<std::string> Lines() const;
  // The kept records parsed, oldest first.
  std::vector<nlohmann::ordered_json> Entries() const;
  // The kept records of one operation, oldest first.
  std::vector<nlohmann::ordered_json> Entries(std::string_view op) const;
  // How many kept records have this operation.
  std::size_t Count(std::string_view op) const;
  // Records written since the log was made (kept or not).
  std::uint64_t Total() const;
  // Forgets the kept records (the file keeps them).
  void Clear();
  // Writes buffered lines to the file.
  void Flush();
  // Where the log is written; empty for memory only.
  const std::filesystem::path& file() const { return settings_.file; }
  // Also appends every later record to `feed` (nullptr: none).
  void SetFeed(std::shared_ptr<RecordFeed> feed);

 private:
  void OpenFile();
  // Moves the current file to the rotated name; false (said, the old file kept) when it cannot.
  bool MoveAside();
  // Creates the file afresh (refusing a link or anything else at its name) and writes to it.
  void CreateFile();
  void Rotate();
  void Problem(const std::string& text) const;

  const std::string service_;
  const CallLogSettings settings_;
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
  std::uint64_t seq_ = 0;
  std::FILE* out_ = nullptr;
  std::size_t fileBytes_ = 0;
  bool fileFailed_ = false;
  std::shared_ptr<RecordFeed> feed_;
};

}  // namespace services
