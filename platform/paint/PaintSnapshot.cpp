// Taking and restoring a region's paint, for a level resumed after a restart.

#include "paint/PaintableMesh.h"

namespace paint {

PaintableMesh::Snapshot PaintableMesh::TakeSnapshot() const {
  if (!texture_) return {};
  return {texture_->width(), texture_->height(), texture_->pixels()};
}

bool PaintableMesh::RestoreSnapshot(const Snapshot& snapshot) {
  if (!paintable_ || !HasSurface()) return false;
  if (snapshot.empty()) {
    ReleaseTexture();
    return true;
  }
  const int w = ActiveWidth(), h = ActiveHeight();
  if (snapshot.width != w || snapshot.height != h ||
      snapshot.texels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    return false;
  if (!EnsureMask(Renderer())) return false;
  ++epoch_;
  texture_ = std::make_shared<engine::Texture2D>(w, h);
  texture_->MutablePixels() = snapshot.texels;
  texture_->MarkAllDirty();
  // Runs and strokes described the texture that was there before.
  runs_.Clear();
  journal_.Clear();
  painted_ = true;
  ApplyLook();
  RefreshCounts(true);
  return true;
}

}  // namespace paint
