/*
 * Passes the tool's colour to the region and returns its answer.
 */
#include "paint/FillTool.h"

#include "paint/PaintableMesh.h"

namespace paint {

bool FillTool::Apply(PaintableMesh& target) const { return target.Fill(color); }

}  // namespace paint
