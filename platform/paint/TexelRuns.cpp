#include "paint/TexelRuns.h"

#include <algorithm>

namespace paint {

void TexelRuns::Reset(int width, int height, std::uint32_t value) {
  width_ = width;
  rows_.resize(static_cast<std::size_t>(height));
  for (auto& r : rows_) r.assign(1, Run{0, value});
  stale_.assign(static_cast<std::size_t>(height), 0);
}

void TexelRuns::Clear() {
  width_ = 0;
  rows_.clear();
  rows_.shrink_to_fit();
  stale_.clear();
}

void TexelRuns::Fill(Word* __restrict texels, int n, std::uint32_t value) {
  for (int k = 0; k < n; ++k) texels[k] = value;
}

void TexelRuns::MarkAllStale() { std::fill(stale_.begin(), stale_.end(), std::uint8_t{1}); }

void TexelRuns::Rebuild(int y, const Word* row) {
  std::vector<Run>& runs = rows_[static_cast<std::size_t>(y)];
  runs.clear();
  for (int x = 0; x < width_; ++x)
    if (runs.empty() || runs.back().value != row[x]) runs.push_back({x, row[x]});
  stale_[static_cast<std::size_t>(y)] = 0;
}

const std::vector<TexelRuns::Run>& TexelRuns::Row(int y, const Word* row) {
  if (stale_[static_cast<std::size_t>(y)]) Rebuild(y, row);
  return rows_[static_cast<std::size_t>(y)];
}

void TexelRuns::Splice(std::vector<Run>& runs, std::size_t first, std::size_t end) {
  const auto at = runs.begin() + static_cast<std::ptrdiff_t>(first);
  const std::size_t removed = end - first, added = scratch_.size();
  if (added <= removed) {
    std::copy(scratch_.begin(), scratch_.end(), at);
    runs.erase(at + static_cast<std::ptrdiff_t>(added), at + static_cast<std::ptrdiff_t>(removed));
  } else {
    std::copy(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(removed), at);
    runs.insert(at + static_cast<std::ptrdiff_t>(removed), scratch_.begin() + static_cast<std::ptrdiff_t>(removed),
                scratch_.end());
  }
}

bool TexelRuns::Describes(const Word* texels) const {
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    if (stale_[y]) continue;
    const std::vector<Run>& runs = rows_[y];
    if (runs.empty() || runs[0].x0 != 0) return false;
    const Word* row = texels + y * static_cast<std::size_t>(width_);
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const int end = k + 1 < runs.size() ? runs[k + 1].x0 : width_;
      if (end <= runs[k].x0) return false;
      if (k > 0 && runs[k - 1].value == runs[k].value) return false;  // runs are kept merged
      for (int x = runs[k].x0; x < end; ++x)
        if (row[x] != runs[k].value) return false;
    }
  }
  return true;
}

}  // namespace paint
