#pragma once
// Deflates a region's paint for the resume record a slice of its rows per frame, so that no frame
// pays for a whole 1024² texture (several milliseconds). The texture is read as it is, without a
// copy: each slice is the paint as it is in the frame that deflates it, so a record holds the
// paint of the frames it took. The result is one zlib stream, which UnpackPaint inflates.

#include <zlib.h>

#include <memory>
#include <string>

#include "engine/Texture2D.h"
#include "progression/ResumeRecord.h"

namespace progression {

class PaintPacker {
 public:
  // The slices a texture is deflated in.
  static constexpr int kSlices = 3;

  PaintPacker() = default;
  ~PaintPacker();
  PaintPacker(const PaintPacker&) = delete;
  PaintPacker& operator=(const PaintPacker&) = delete;

  // The whole of `texture` (none: no paint) into `record` at once.
  static void PackWhole(std::shared_ptr<const engine::Texture2D> texture, ResumeRecord& record);

  // Starts on `texture` (dropping a packing under way); false if the deflater cannot be set up.
  bool Start(std::shared_ptr<const engine::Texture2D> texture);
  // Deflates the next slice; true once the last one is done (then Take). A fault drops the
  // packing (active() turns false).
  bool Step();
  // Drops the packing under way.
  void Cancel();

  bool active() const { return texture_ != nullptr; }
  // The texture being packed (nullptr when none is).
  const engine::Texture2D* texture() const { return texture_.get(); }
  // The finished paint into `record` (its size and data); the packer is idle again.
  void Take(ResumeRecord& record);

 private:
  bool Deflate(int flush);

  std::shared_ptr<const engine::Texture2D> texture_;
  z_stream stream_{};
  bool streamReady_ = false;
  int nextRow_ = 0;
  bool finished_ = false;
  std::string out_;
};

}  // namespace progression
