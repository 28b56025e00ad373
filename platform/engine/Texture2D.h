#pragma once
// An RGBA8 texture in memory, with the rectangle changed since the backend last uploaded it, and
// a second one for a single observer that keeps its own copy (the time-lapse's recording).

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class Texture2D {
 public:
  Texture2D(int width, int height, Rgba8 fill = {})
      : width_(width), height_(height), fill_(fill), pixels_(static_cast<std::size_t>(width * height), fill) {
    dirty_ = {0, 0, width_, height_};
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // The colour every texel had when the texture was made.
  Rgba8 fill() const { return fill_; }
  Rgba8 Get(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, Rgba8 c) {
    pixels_[Index(x, y)] = c;
    MarkDirty(x, y, x + 1, y + 1);
  }
  const std::vector<Rgba8>& pixels() const { return pixels_; }
  std::vector<Rgba8>& MutablePixels() { return pixels_; }

  // The changed rectangle [x0, x1) × [y0, y1); empty when x0 >= x1.
  struct DirtyRect {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
  };
  DirtyRect dirty() const { return dirty_; }
  void MarkDirty(int x0, int y0, int x1, int y1) {
    dirty_.x0 = std::min(dirty_.x0, std::max(0, x0));
    dirty_.y0 = std::min(dirty_.y0, std::max(0, y0));
    dirty_.x1 = std::max(dirty_.x1, std::min(width_, x1));
    dirty_.y1 = std::max(dirty_.y1, std::min(height_, y1));
    changed_.x0 = std::min(changed_.x0, std::max(0, x0));
    changed_.y0 = std::min(changed_.y0, std::max(0, y0));
    changed_.x1 = std::max(changed_.x1, std::min(width_, x1));
    changed_.y1 = std::max(changed_.y1, std::min(height_, y1));
  }
  void MarkAllDirty() { dirty_ = changed_ = {0, 0, width_, height_}; }
  void ClearDirty() { dirty_ = {width_, height_, 0, 0}; }
  // The rectangle changed since the texture was made (every texel its fill) or since the last
  // call, and the mark cleared.
  DirtyRect TakeChanged() {
    const DirtyRect c = changed_;
    changed_ = {width_, height_, 0, 0};
    return c;
  }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }
  int width_;
  int height_;
  Rgba8 fill_;
  std::vector<Rgba8> pixels_;
  DirtyRect dirty_{0, 0, 0, 0};
  DirtyRect changed_{width_, height_, 0, 0};
};

}  // namespace engine
