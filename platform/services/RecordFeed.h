#pragma once
// The newest records of every call log in one stream, for a live view of the services (the
// monitor): each log of a host that has a feed appends here as well as to its file. Bounded,
// thread-safe; readers take what came since their last read.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct FeedRecord {
  std::uint64_t order = 0;  // position in the feed, from 1
  std::string service;
  std::string line;  // the record as its JSON line
};

class RecordFeed {
 public:
  explicit RecordFeed(std::size_t capacity = 2000) : capacity_(capacity) {}

  void Add(std::string_view service, std::string line);
  // Records after `*cursor` (still kept), oldest first; moves the cursor past them.
  std::vector<FeedRecord> TakeSince(std::uint64_t* cursor) const;
  // The newest `count` kept records, oldest first.
  std::vector<FeedRecord> Newest(std::size_t count) const;

 private:
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::deque<FeedRecord> records_;
  std::uint64_t added_ = 0;
};

}  // namespace services
