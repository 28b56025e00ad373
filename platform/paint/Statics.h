#pragma once
// The paint library's process-wide state back to its start: the paint epoch and previous stamp,
// the span fill switched on and the row runs at their width. The list of enabled regions is not touched: each region
// keeps its own entry while it lives.

#include "paint/PaintableMesh.h"

namespace paint {

inline void ResetStatics() {
  PaintableMesh::ResetStampHistory();
  PaintableMesh::fastFill = true;
  PaintableMesh::runsFromSpan = 256;
}

}  // namespace paint
