#include "progression/PaintPacker.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace progression {

namespace {

// The fastest level: paint is mostly long runs of a few colours, which deflate well at any level.
// A small hash table: sliding the default one along a 4 MB texture costs a quarter of the time.
constexpr int kLevel = Z_BEST_SPEED;
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 4;

}  // namespace

PaintPacker::~PaintPacker() {
  if (streamReady_) deflateEnd(&stream_);
}

void PaintPacker::PackWhole(std::shared_ptr<const engine::Texture2D> texture, ResumeRecord& record) {
  record.paintWidth = 0;
  record.paintHeight = 0;
  record.paintData.clear();
  PaintPacker packer;
  if (!packer.Start(std::move(texture))) return;
  while (!packer.Step())
    if (!packer.active()) return;
  packer.Take(record);
}

bool PaintPacker::Start(std::shared_ptr<const engine::Texture2D> texture) {
  Cancel();
  if (!texture || texture->pixels().empty()) return false;
  // Set up once and reset for every texture: its state is a few hundred kilobytes.
  const int status = streamReady_
                         ? deflateReset(&stream_)
                         : deflateInit2(&stream_, kLevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY);
  if (status != Z_OK) return false;
  streamReady_ = true;
  texture_ = std::move(texture);
  return true;
}

bool PaintPacker::Step() {
  if (!texture_) return false;
  if (finished_) return true;
  const int width = texture_->width(), height = texture_->height();
  const int rows = std::min((height + kSlices - 1) / kSlices, height - nextRow_);
  const std::size_t first = static_cast<std::size_t>(nextRow_) * static_cast<std::size_t>(width);
  stream_.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(texture_->pixels().data() + first));
  stream_.avail_in =
      static_cast<uInt>(static_cast<std::size_t>(rows) * static_cast<std::size_t>(width) * sizeof(engine::Rgba8));
  nextRow_ += rows;
  const bool last = nextRow_ >= height;
  if (!Deflate(last ? Z_FINISH : Z_NO_FLUSH)) {
    Cancel();
    return false;
  }
  finished_ = last;
  return finished_;
}

bool PaintPacker::Deflate(int flush) {
  // Into a small buffer at a time: paint deflates to a few tens of kilobytes.
  std::array<Bytef, std::size_t{16} * 1024> chunk{};
  for (;;) {
    stream_.next_out = chunk.data();
    stream_.avail_out = static_cast<uInt>(chunk.size());
    const int status = deflate(&stream_, flush);
    if (status == Z_STREAM_ERROR) return false;
    out_.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - stream_.avail_out);
    if (status == Z_STREAM_END) return true;
    // No progress possible: before more input that is the end of this slice; at the end, a fault.
    if (status == Z_BUF_ERROR) return flush != Z_FINISH;
    // All input taken and room left: nothing more comes out before more input.
    if (flush != Z_FINISH && stream_.avail_in == 0 && stream_.avail_out > 0) return true;
  }
}

void PaintPacker::Cancel() {
  texture_.reset();
  nextRow_ = 0;
  finished_ = false;
  out_.clear();
}

void PaintPacker::Take(ResumeRecord& record) {
  record.paintWidth = texture_ ? texture_->width() : 0;
  record.paintHeight = texture_ ? texture_->height() : 0;
  record.paintData = std::move(out_);
  out_ = std::string();
  Cancel();
}

}  // namespace progression
