#include "services/RecordFeed.h"

#include <algorithm>

namespace services {

void RecordFeed::Add(std::string_view service, std::string line) {
  std::lock_guard lock(mutex_);
  records_.push_back({++added_, std::string(service), std::move(line)});
  while (records_.size() > capacity_) records_.pop_front();
}

std::vector<FeedRecord> RecordFeed::TakeSince(std::uint64_t* cursor) const {
  std::lock_guard lock(mutex_);
  std::vector<FeedRecord> out;
  for (const FeedRecord& r : records_) {
    if (r.order > *cursor) out.push_back(r);
  }
  *cursor = added_;
  return out;
}

std::vector<FeedRecord> RecordFeed::Newest(std::size_t count) const {
  std::lock_guard lock(mutex_);
  const std::size_t n = std::min(count, records_.size());
  return {records_.end() - static_cast<std::ptrdiff_t>(n), records_.end()};
}

}  // namespace services
