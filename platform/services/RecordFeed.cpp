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
  // Orders run without gaps, so the first record after the cursor is found by its offset
  // instead of scanning what the reader has already taken.
  const std::uint64_t first = records_.empty() ? added_ + 1 : records_.front().order;
  const std::uint64_t skip = *cursor >= first ? *cursor - first + 1 : 0;
  std::vector<FeedRecord> out;
  if (skip < records_.size()) out.assign(records_.begin() + static_cast<std::ptrdiff_t>(skip), records_.end());
  *cursor = added_;
  return out;
}

std::vector<FeedRecord> RecordFeed::Newest(std::size_t count) const {
  std::lock_guard lock(mutex_);
  const std::size_t n = std::min(count, records_.size());
  return {records_.end() - static_cast<std::ptrdiff_t>(n), records_.end()};
}

}  // namespace services
