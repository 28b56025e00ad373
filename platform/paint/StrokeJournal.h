#pragma once
// The last strokes laid on one region, for taking them back. A stroke holds, for each texture
// row it touched, the texels of that row as they were before the stroke first changed them (as
// runs of equal texels: paint is mostly a few flat colours), and the region's state when it
// began: whether it had a texture, its single colour, its counts. Restoring a stroke's rows and
// counts returns the region exactly to that state.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/Color.h"
#include "engine/Texture2D.h"
#include "paint/TexelRuns.h"

namespace paint {

class StrokeJournal {
 public:
  static constexpr int kDefaultCapacity = 10;

  // Texels [x0, x1) of one row, as they were.
  struct Segment {
    int x0 = 0, x1 = 0;
    std::vector<TexelRuns::Run> runs;
    bool empty() const { return x0 >= x1; }
  };
  // The region as a stroke found it.
  struct Start {
    bool hadTexture = false;
    bool painted = false;
    engine::Rgba8 uniform{};
    std::vector<engine::Color> colors;  // the counted colours and tolerance the counts are for
    float tolerance = 0.0f;
    std::vector<int> counts;
    int total = 0;
  };
  struct Stroke {
    Start start;
    std::vector<Segment> rows;  // one per texture row once the first is saved
    bool changed = false;       // a texel changed during the stroke
  };

  explicit StrokeJournal(int capacity = kDefaultCapacity) : capacity_(capacity < 1 ? 1 : capacity) {}

  // Opens a new stroke; the oldest is forgotten past the capacity. A stroke that changed nothing
  // is replaced rather than kept.
  void Begin(Start start);
  // True while a stroke is open (from Begin until Clear or the stroke is taken back).
  bool open() const { return open_; }
  // Texels [x0, x1) of row y (of a texture `height` rows tall) are about to change in the open
  // stroke: the ones not saved yet in it are saved from `row` (the texture's row y).
  void Save(int y, int x0, int x1, int height, const TexelRuns::Word* row) {
    // Mostly a span of a row saved already in this stroke (a bloom stamps the same place again
    // and again): answered here, without a call.
    if (rows_ && y >= 0 && y < rowCount_) {
      const Segment& s = rows_[y];
      if (x0 >= s.x0 && x1 <= s.x1) return;
    }
    SaveSlow(y, x0, x1, height, row);
  }
  // Texels changed in the open stroke.
  void NoteChanged() {
    if (open_) strokes_.back().changed = true;
  }

  // The strokes that changed something, newest last.
  int size() const;
  // Takes the newest stroke that changed something (strokes that changed nothing are dropped on
  // the way); false when there is none. The journal is closed after it: the next change belongs
  // to no stroke until Begin.
  bool TakeLast(Stroke& out);
  void Clear();

  // Writes a segment's texels back into `row`.
  static void Restore(const Segment& segment, TexelRuns::Word* row);

 private:
  void SaveSlow(int y, int x0, int x1, int height, const TexelRuns::Word* row);
  static void AppendRuns(std::vector<TexelRuns::Run>& runs, const TexelRuns::Word* row, int x0, int x1);

  int capacity_;
  bool open_ = false;
  std::deque<Stroke> strokes_;
  std::vector<TexelRuns::Run> scratch_;
  // The open stroke's rows once the first is saved (nullptr before, and while none is open).
  Segment* rows_ = nullptr;
  int rowCount_ = 0;
};

}  // namespace paint
