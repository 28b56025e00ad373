#pragma once
// A paint texture's values kept as runs per row: where each row changes value. A full-strength
// stamp sets the written channels of a span outright, so the texels it leaves and the counts it
// moves follow from the runs the span overlaps; the texels themselves are only written, never
// read. Texels written some other way (a short span read and written directly, the per-texel
// blend, a restore) leave a dirty range in their row, read back from the texels the next time a
// span is applied to the row.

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
  // Every row read from `texels` (row-major, width wide).
  void Build(int width, int height, const Word* texels);
  // No rows (the texture is gone).
  void Clear();
  bool empty() const { return rows_.empty(); }
  int width() const { return width_; }
  int height() const { return static_cast<int>(rows_.size()); }

  // Texels [x0, x1) of row y changed behind the runs' back.
  void MarkDirty(int y, int x0, int x1) {
    Range& d = dirty_[static_cast<std::size_t>(y)];
    d.x0 = x0 < d.x0 ? x0 : d.x0;
    d.x1 = x1 > d.x1 ? x1 : d.x1;
  }
  void MarkRowDirty(int y) { MarkDirty(y, 0, width_); }
  // How many texels of [x0, x1) lie in row y's dirty range.
  int DirtyWithin(int y, int x0, int x1) const {
    const Range& d = dirty_[static_cast<std::size_t>(y)];
    const int a = x0 > d.x0 ? x0 : d.x0, b = x1 < d.x1 ? x1 : d.x1;
    return b > a ? b - a : 0;
  }

  // Sets [x0, x1) of row y (0 <= x0 < x1 <= width) to (value & keep) | set for each texel value,
  // writing the changed texels into `row` (the texture's row y). Calls count(before, after,
  // texels) for each piece that changed; returns the texels changed.
  template <class Count>
  [[gnu::noinline]] int Apply(int y, int x0, int x1, std::uint32_t keep, std::uint32_t set, Word* row, Count&& count);

  // True when the runs describe `texels` (row-major, width() wide) everywhere outside the dirty
  // ranges, and are kept merged.
  bool Describes(const Word* texels) const;

 private:
  struct Range {
    int x0, x1;  // empty when x0 >= x1
  };
  // Reads what row y's dirty range holds of [x0, x1) back from its texels.
  void Clean(int y, const Word* row, int x0, int x1);
  // Apply for a span inside run i (which ends at runEnd): the usual case, edited in place.
  template <class Count>
  int ApplyWithinRun(std::vector<Run>& runs, std::size_t i, int runEnd, int x0, int x1, std::uint32_t keep,
                     std::uint32_t set, Word* row, Count& count);
  // The run holding x: the last one starting at or before it.
  std::size_t RunAt(const std::vector<Run>& runs, int x);
  // Replaces what runs[i..) say of [x0, x1) (runs[i] holds x0) with scratch_ (runs covering
  // [x0, x1) in order, the first at x0), merging equal neighbours.
  void ReplaceRange(std::vector<Run>& runs, std::size_t i, int x0, int x1);
  // Sets n texels to `value`; on its own so nothing the runs hold is reloaded per texel.
  static void Fill(Word* __restrict texels, int n, std::uint32_t value);

  int width_ = 0;
  std::vector<std::vector<Run>> rows_;
  std::vector<Range> dirty_;
  std::vector<Run> scratch_, merged_;
  std::size_t hint_ = 0;
  static constexpr std::size_t kCountedRuns = 8;
};

template <class Count>
int TexelRuns::Apply(int y, int x0, int x1, std::uint32_t keep, std::uint32_t set, Word* row, Count&& count) {
  const auto yi = static_cast<std::size_t>(y);
  if (dirty_[yi].x0 < x1 && x0 < dirty_[yi].x1) Clean(y, row, x0, x1);
  std::vector<Run>& runs = rows_[yi];
  const std::size_t n = runs.size();
  const std::size_t i = RunAt(runs, x0);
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
  scratch_.clear();
  if (oneResult) {
    Fill(row + x0, x1 - x0, firstNext);
    scratch_.push_back({x0, firstNext});
  } else {
    for (std::size_t k = i; k < j; ++k) {
      const int from = k == i ? x0 : runs[k].x0;
      const int to = k + 1 < j ? runs[k + 1].x0 : x1;
      const std::uint32_t v = runs[k].value, next = (v & keep) | set;
      if (next != v) Fill(row + from, to - from, next);
      if (scratch_.empty() || scratch_.back().value != next) scratch_.push_back({from, next});
    }
  }
  ReplaceRange(runs, i, x0, x1);
  return changed;
}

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

}  // namespace paint
