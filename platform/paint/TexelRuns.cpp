#include "paint/TexelRuns.h"

#include <algorithm>

namespace paint {

namespace {
constexpr int kClean = 1 << 30;
}  // namespace

void TexelRuns::Reset(int width, int height, std::uint32_t value) {
  width_ = width;
  rows_.resize(static_cast<std::size_t>(height));
  for (auto& r : rows_) r.assign(1, Run{0, value});
  dirty_.assign(static_cast<std::size_t>(height), Range{kClean, -kClean});
}

void TexelRuns::Build(int width, int height, const Word* texels) {
  width_ = width;
  rows_.resize(static_cast<std::size_t>(height));
  dirty_.assign(static_cast<std::size_t>(height), Range{kClean, -kClean});
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    std::vector<Run>& runs = rows_[y];
    runs.clear();
    const Word* row = texels + y * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x)
      if (runs.empty() || runs.back().value != row[x]) runs.push_back({x, row[x]});
  }
}

void TexelRuns::Clear() {
  width_ = 0;
  rows_.clear();
  rows_.shrink_to_fit();
  dirty_.clear();
}

void TexelRuns::Fill(Word* __restrict texels, int n, std::uint32_t value) {
  for (int k = 0; k < n; ++k) texels[k] = value;
}

std::size_t TexelRuns::RunAt(const std::vector<Run>& runs, int x) {
  const std::size_t n = runs.size();
  // A row of a few runs is counted without branches; a longer one is searched from where the
  // row above, or the span before, began (a stamp's spans start at nearby runs).
  if (n <= kCountedRuns) {
    std::size_t before = 0;
    for (std::size_t k = 1; k < n; ++k) before += runs[k].x0 <= x ? 1 : 0;
    return before;
  }
  std::size_t i = hint_ < n ? hint_ : n - 1;
  while (i + 1 < n && runs[i + 1].x0 <= x) ++i;
  while (runs[i].x0 > x) --i;
  hint_ = i;
  return i;
}

void TexelRuns::ReplaceRange(std::vector<Run>& runs, std::size_t i, int x0, int x1) {
  const std::size_t n = runs.size();
  // runs[i .. j) overlap [x0, x1); the last of them may reach past x1.
  std::size_t j = i + 1;
  while (j < n && runs[j].x0 < x1) ++j;
  const int lastEnd = j < n ? runs[j].x0 : width_;
  const std::uint32_t tail = runs[j - 1].value;
  const std::size_t first = runs[i].x0 < x0 ? i + 1 : i;
  merged_.clear();
  const bool hasPrevious = first > 0;
  const std::uint32_t previous = hasPrevious ? runs[first - 1].value : 0;
  const auto push = [&](Run r) {
    if (!merged_.empty() ? merged_.back().value == r.value : hasPrevious && previous == r.value) return;
    merged_.push_back(r);
  };
  for (const Run& r : scratch_) push(r);
  if (lastEnd > x1) push({x1, tail});  // the rest of the last run overlapped
  std::size_t end = j;
  // The run after may now continue the same value.
  if (end < n &&
      (!merged_.empty() ? merged_.back().value == runs[end].value : hasPrevious && previous == runs[end].value))
    ++end;
  const auto at = runs.begin() + static_cast<std::ptrdiff_t>(first);
  const std::size_t removed = end - first, added = merged_.size();
  if (added <= removed) {
    std::copy(merged_.begin(), merged_.end(), at);
    runs.erase(at + static_cast<std::ptrdiff_t>(added), at + static_cast<std::ptrdiff_t>(removed));
  } else {
    std::copy(merged_.begin(), merged_.begin() + static_cast<std::ptrdiff_t>(removed), at);
    runs.insert(at + static_cast<std::ptrdiff_t>(removed), merged_.begin() + static_cast<std::ptrdiff_t>(removed),
                merged_.end());
  }
}

void TexelRuns::Clean(int y, const Word* row, int x0, int x1) {
  Range& d = dirty_[static_cast<std::size_t>(y)];
  const int a = std::max({0, d.x0, x0}), b = std::min({width_, d.x1, x1});
  if (a >= b) return;
  scratch_.clear();
  for (int x = a; x < b; ++x)
    if (scratch_.empty() || scratch_.back().value != row[x]) scratch_.push_back({x, row[x]});
  std::vector<Run>& runs = rows_[static_cast<std::size_t>(y)];
  ReplaceRange(runs, RunAt(runs, a), a, b);
  // The range shrinks when [a, b) took one of its ends; what is left of it stays dirty (runs
  // beside the cleaned part may still be wrong there).
  if (a <= d.x0 && b >= d.x1)
    d = {kClean, -kClean};
  else if (a <= d.x0)
    d.x0 = b;
  else if (b >= d.x1)
    d.x1 = a;
}

bool TexelRuns::Describes(const Word* texels) const {
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    const std::vector<Run>& runs = rows_[y];
    if (runs.empty() || runs[0].x0 != 0) return false;
    const Range& d = dirty_[y];
    const Word* row = texels + y * static_cast<std::size_t>(width_);
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const int end = k + 1 < runs.size() ? runs[k + 1].x0 : width_;
      if (end <= runs[k].x0) return false;
      if (k > 0 && runs[k - 1].value == runs[k].value) return false;  // runs are kept merged
      for (int x = runs[k].x0; x < end; ++x)
        if ((x < d.x0 || x >= d.x1) && row[x] != runs[k].value) return false;
    }
  }
  return true;
}

}  // namespace paint
