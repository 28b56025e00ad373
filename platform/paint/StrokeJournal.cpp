#include "paint/StrokeJournal.h"

#include <algorithm>
#include <utility>

namespace paint {

void StrokeJournal::Begin(Start start) {
  if (!strokes_.empty() && !strokes_.back().changed) strokes_.pop_back();
  strokes_.push_back(Stroke{std::move(start), {}, false});
  while (static_cast<int>(strokes_.size()) > capacity_) strokes_.pop_front();
  open_ = true;
  rows_ = nullptr;
  rowCount_ = 0;
}

void StrokeJournal::AppendRuns(std::vector<TexelRuns::Run>& runs, const TexelRuns::Word* row, int x0, int x1) {
  for (int x = x0; x < x1; ++x)
    if (runs.empty() || runs.back().value != row[x]) runs.push_back({x, row[x]});
}

void StrokeJournal::SaveSlow(int y, int x0, int x1, int height, const TexelRuns::Word* row) {
  if (!open_ || x0 >= x1 || y < 0 || y >= height) return;
  Stroke& stroke = strokes_.back();
  if (stroke.rows.empty()) {
    stroke.rows.resize(static_cast<std::size_t>(height));
    rows_ = stroke.rows.data();
    rowCount_ = height;
  }
  Segment& s = stroke.rows[static_cast<std::size_t>(y)];
  if (s.empty()) {
    s.x0 = x0;
    s.x1 = x1;
    s.runs.clear();
    AppendRuns(s.runs, row, x0, x1);
    return;
  }
  if (x0 >= s.x0 && x1 <= s.x1) return;  // saved already
  // The texels outside the saved range have not changed in this stroke: they are saved as the
  // row holds them now, on the side or sides the span reaches past.
  if (x1 > s.x1) {
    AppendRuns(s.runs, row, s.x1, x1);
    s.x1 = x1;
  }
  if (x0 < s.x0) {
    std::vector<TexelRuns::Run>& left = scratch_;
    left.clear();
    AppendRuns(left, row, x0, s.x0);
    // The first saved run continues the last new one when they hold the same value.
    const bool joins = left.back().value == s.runs.front().value;
    if (joins) s.runs.front().x0 = left.back().x0;
    s.runs.insert(s.runs.begin(), left.begin(), joins ? left.end() - 1 : left.end());
    s.x0 = x0;
  }
}

int StrokeJournal::size() const {
  return static_cast<int>(std::count_if(strokes_.begin(), strokes_.end(), [](const Stroke& s) { return s.changed; }));
}

bool StrokeJournal::TakeLast(Stroke& out) {
  open_ = false;
  rows_ = nullptr;
  rowCount_ = 0;
  while (!strokes_.empty() && !strokes_.back().changed) strokes_.pop_back();
  if (strokes_.empty()) return false;
  out = std::move(strokes_.back());
  strokes_.pop_back();
  return true;
}

void StrokeJournal::Clear() {
  strokes_.clear();
  open_ = false;
  rows_ = nullptr;
  rowCount_ = 0;
}

void StrokeJournal::Restore(const Segment& segment, TexelRuns::Word* row) {
  for (std::size_t k = 0; k < segment.runs.size(); ++k) {
    const int end = k + 1 < segment.runs.size() ? segment.runs[k + 1].x0 : segment.x1;
    std::fill(row + segment.runs[k].x0, row + end, segment.runs[k].value);
  }
}

}  // namespace paint
