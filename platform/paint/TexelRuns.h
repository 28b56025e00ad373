#pragma once
// A paint texture's values kept as runs per row: where each row changes value. A full-strength
// stamp sets the written channels of a span outright, so the texels it leaves and the counts it
// moves follow from the runs the span overlaps; the texels themselves are only written, never
// read. Rows written some other way (the per-texel blend, a restore) are marked stale and read
// back from the texels the next time a stamp needs them.

#include <cstdint>
#include <vector>

namespace paint {

class TexelRuns {
 public:
  // A texel read or written whole (the texture holds them as four bytes).
  using Word = std::uint32_t __attribute__((__may_alias__));

  // Row y holds runs starting at x0 and reaching the next run's x0 (the last one the row's end).
  struct Run {
    std::int32_t x0;
    std::uint32_t value;
  };

  // Every row one run of `value`.
  void Reset(int width, int height, std::uint32_t value);
  // No rows (the texture is gone).
  void Clear();
  bool empty() const { return rows_.empty(); }
  int width() const { return width_; }
  int height() const { return static_cast<int>(rows_.size()); }

  // Row y's texels changed behind the runs' back.
  void MarkStale(int y) { stale_[static_cast<std::size_t>(y)] = 1; }
  void MarkAllStale();

  // Sets [x0, x1) of row y (0 <= x0 < x1 <= width) to (value & keep) | set for each texel value,
  // writing the changed texels into `row` (the texture's row y, read only when the row is stale).
  // Calls count(before, after, texels) for each piece that changed; returns the texels changed.
  template <class Count>
  int Apply(int y, int x0, int x1, std::uint32_t keep, std::uint32_t set, Word* row, Count&& count);

  // Fetches row y's runs into the cache ahead of a stamp reaching it (y may lie outside).
  void Prefetch(int y) const {
    if (y < 0 || y >= height()) return;
    const Run* r = rows_[static_cast<std::size_t>(y)].data();
    __builtin_prefetch(r);
    __builtin_prefetch(r + 8);
  }

  // The runs of row y (brought up to date from `row` first when stale).
  const std::vector<Run>& Row(int y, const Word* row);
  // True when every row that is not stale describes `texels` (row-major, width() wide) exactly.
  bool Describes(const Word* texels) const;

 private:
  void Rebuild(int y, const Word* row);
  // Apply for a span inside run i (which ends at runEnd): the usual case, edited in place.
  template <class Count>
  int ApplyWithinRun(std::vector<Run>& runs, std::size_t i, int runEnd, int x0, int x1, std::uint32_t keep,
                     std::uint32_t set, Word* row, Count& count);
  // Sets n texels to `value`; on its own so nothing the runs hold is reloaded per texel.
  static void Fill(Word* __restrict texels, int n, std::uint32_t value);
  // Replaces runs [first, end) of row y with scratch_.
  void Splice(std::vector<Run>& runs, std::size_t first, std::size_t end);

  int width_ = 0;
  std::vector<std::vector<Run>> rows_;
  std::vector<std::uint8_t> stale_;
  std::vector<Run> scratch_;
  std::size_t hint_ = 0;
};

template <class Count>
int TexelRuns::ApplyWithinRun(std::vector<Run>& runs, std::size_t i, int runEnd, int x0, int x1, std::uint32_t keep,
                              std::uint32_t set, Word* row, Count& count) {
  const std::uint32_t v = runs[i].value, next = (v & keep) | set;
  if (next == v) return 0;
  const int len = x1 - x0;
  Fill(row + x0, len, next);
  count(v, next, len);
  const auto at = [&runs](std::size_t k) { return runs.begin() + static_cast<std::ptrdiff_t>(k); };
  const bool leftRest = x0 > runs[i].x0, rightRest = x1 < runEnd;
  const bool joinsLeft = !leftRest && i > 0 && runs[i - 1].value == next;
  const bool joinsRight = !rightRest && i + 1 < runs.size() && runs[i + 1].value == next;
  if (!leftRest && !rightRest) {
    // The whole run changes: it takes the new value, or merges into a neighbour holding it.
    runs[i].value = next;
    if (joinsRight) runs.erase(at(i + 1));
    if (joinsLeft) runs.erase(at(i));
  } else if (!leftRest) {
    if (joinsLeft) {
      runs[i].x0 = x1;  // the run on the left grows over the span
    } else {
      runs[i].value = next;
      runs.insert(at(i + 1), Run{x1, v});
    }
  } else if (!rightRest) {
    if (joinsRight)
      runs[i + 1].x0 = x0;  // the run on the right grows over the span
    else
      runs.insert(at(i + 1), Run{x0, next});
  } else {
    const Run middle[2] = {{x0, next}, {x1, v}};
    runs.insert(at(i + 1), middle, middle + 2);
  }
  return len;
}

template <class Count>
int TexelRuns::Apply(int y, int x0, int x1, std::uint32_t keep, std::uint32_t set, Word* row, Count&& count) {
  const auto yi = static_cast<std::size_t>(y);
  if (stale_[yi]) Rebuild(y, row);
  std::vector<Run>& runs = rows_[yi];
  const std::size_t n = runs.size();
  // The run holding x0: the last one starting at or before it, searched from where the row
  // above (or the span before, in this row) began: a stamp's spans start at nearby runs.
  std::size_t i = hint_ < n ? hint_ : n - 1;
  while (i + 1 < n && runs[i + 1].x0 <= x0) ++i;
  while (runs[i].x0 > x0) --i;
  hint_ = i;
  const int runEnd = i + 1 < n ? runs[i + 1].x0 : width_;
  if (x1 <= runEnd) return ApplyWithinRun(runs, i, runEnd, x0, x1, keep, set, row, count);
  // The overlapped runs' results: a stamp mostly turns them all into one value (its colour, or
  // its colour with the texels' common alpha), which is then one fill and one run.
  int changed = 0;
  const std::uint32_t firstNext = (runs[i].value & keep) | set;
  bool oneResult = true;
  std::size_t j = i;
  for (int x = x0; x < x1; ++j) {
    const int end = j + 1 < n ? runs[j + 1].x0 : width_;
    const int pieceEnd = end < x1 ? end : x1;
    const std::uint32_t v = runs[j].value, next = (v & keep) | set;
    oneResult = oneResult && next == firstNext;
    if (next != v) {
      count(v, next, pieceEnd - x);
      changed += pieceEnd - x;
    }
    x = pieceEnd;
  }
  if (changed == 0) return 0;
  // runs[i .. j) overlapped [x0, x1); the last of them may reach past x1.
  const std::size_t first = runs[i].x0 < x0 ? i + 1 : i;
  const bool hasPrevious = first > 0;
  const std::uint32_t previous = hasPrevious ? runs[first - 1].value : 0;
  scratch_.clear();
  const auto push = [&](std::int32_t at, std::uint32_t value) {
    if (!scratch_.empty() ? scratch_.back().value == value : hasPrevious && previous == value) return;
    scratch_.push_back({at, value});
  };
  if (oneResult) {
    Fill(row + x0, x1 - x0, firstNext);
    push(x0, firstNext);
  } else {
    for (std::size_t k = i; k < j; ++k) {
      const int from = k == i ? x0 : runs[k].x0;
      const int to = k + 1 < j ? runs[k + 1].x0 : x1;
      const std::uint32_t v = runs[k].value, next = (v & keep) | set;
      if (next != v) Fill(row + from, to - from, next);
      push(from, next);
    }
  }
  std::size_t end = j;
  const int lastEnd = j < n ? runs[j].x0 : width_;
  if (lastEnd > x1) push(x1, runs[j - 1].value);  // the rest of the last run overlapped
  // The run after may now continue the same value.
  if (end < n &&
      (!scratch_.empty() ? scratch_.back().value == runs[end].value : hasPrevious && previous == runs[end].value))
    ++end;
  Splice(runs, first, end);
  return changed;
}

}  // namespace paint
