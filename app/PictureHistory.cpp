#include "app/PictureHistory.h"

#include <algorithm>
#include <cstring>

namespace keepsakes {

namespace {

bool SameTexels(const engine::Rgba8* a, const engine::Rgba8* b, std::size_t n) {
  return std::memcmp(a, b, n * sizeof(engine::Rgba8)) == 0;
}

template <class T>
bool SameData(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameMesh(const engine::Mesh& a, const engine::Mesh& b) {
  return SameData(a.vertices, b.vertices) && SameData(a.uv, b.uv) && SameData(a.triangles, b.triangles);
}

std::size_t MeshBytes(const engine::Mesh& m) {
  return m.vertices.size() * sizeof(engine::Vector3) + m.uv.size() * sizeof(engine::Vector2) +
         m.triangles.size() * sizeof(int);
}

}  // namespace

void PictureHistory::Reset() {
  textures_.clear();
  textureIndex_.clear();
  meshes_.clear();
  bytes_ = 0;
}

int PictureHistory::TextureIndex(const std::shared_ptr<engine::Texture2D>& texture) {
  const auto found = textureIndex_.find(texture.get());
  // The same address may be a new texture once the old one is gone.
  if (found != textureIndex_.end() && textures_[static_cast<std::size_t>(found->second)].live.lock() == texture)
    return found->second;
  TextureHistory h;
  h.live = texture;
  h.width = texture->width();
  h.height = texture->height();
  textures_.push_back(std::move(h));
  const int index = static_cast<int>(textures_.size() - 1);
  textureIndex_[texture.get()] = index;
  return index;
}

// Finds the rows that differ from the last recorded texels, then the columns within them, and
// keeps that rectangle; the number of changes after it.
std::size_t PictureHistory::RecordTexture(TextureHistory& h, const engine::Texture2D& now) {
  const std::vector<engine::Rgba8>& px = now.pixels();
  const auto w = static_cast<std::size_t>(h.width);
  if (h.changes.empty()) {
    h.last = px;
    h.changes.push_back(Change{0, 0, h.width, h.height, px});
    bytes_ += 2 * px.size() * sizeof(engine::Rgba8);
    return h.changes.size();
  }
  int y0 = h.height, y1 = 0;
  for (int y = 0; y < h.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * w;
    if (SameTexels(&px[row], &h.last[row], w)) continue;
    y0 = std::min(y0, y);
    y1 = y + 1;
  }
  if (y0 >= y1) return h.changes.size();
  int x0 = h.width, x1 = 0;
  for (int y = y0; y < y1; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * w;
    int left = 0;
    while (left < x0 && px[row + static_cast<std::size_t>(left)] == h.last[row + static_cast<std::size_t>(left)])
      ++left;
    x0 = std::min(x0, left);
    int right = h.width;
    while (right > x1 && px[row + static_cast<std::size_t>(right - 1)] == h.last[row + static_cast<std::size_t>(right - 1)])
      --right;
    x1 = std::max(x1, right);
  }
  Change c{x0, y0, x1, y1, {}};
  const auto cw = static_cast<std::size_t>(x1 - x0);
  c.texels.reserve(cw * static_cast<std::size_t>(y1 - y0));
  for (int y = y0; y < y1; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x0);
    c.texels.insert(c.texels.end(), px.begin() + static_cast<std::ptrdiff_t>(row),
                    px.begin() + static_cast<std::ptrdiff_t>(row + cw));
    std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(row), cw, h.last.begin() + static_cast<std::ptrdiff_t>(row));
  }
  bytes_ += c.texels.size() * sizeof(engine::Rgba8);
  h.changes.push_back(std::move(c));
  return h.changes.size();
}

// A mesh the scene may change in place (a stroke growing along its outline) is copied when it
// differs from the copy kept; one it replaces or leaves alone is shared.
std::shared_ptr<const engine::Mesh> PictureHistory::StableMesh(const desktop::PictureItem& item) {
  std::shared_ptr<const engine::Mesh>& kept = meshes_[item.source];
  if (kept && SameMesh(*kept, *item.mesh)) return kept;
  kept = std::make_shared<const engine::Mesh>(*item.mesh);
  bytes_ += MeshBytes(*kept);
  return kept;
}

PictureHistory::State PictureHistory::Record(const std::vector<desktop::PictureItem>& live) {
  State state;
  state.items.reserve(live.size());
  state.textures.reserve(live.size());
  for (const desktop::PictureItem& item : live) {
    desktop::PictureItem kept = item;
    State::TextureAt at;
    if (kept.mesh) kept.mesh = StableMesh(item);
    if (item.texture && item.texture->width() > 0 && item.texture->height() > 0) {
      at.history = TextureIndex(item.texture);
      TextureHistory& h = textures_[static_cast<std::size_t>(at.history)];
      at.changes = RecordTexture(h, *item.texture);
    }
    kept.texture.reset();
    state.items.push_back(std::move(kept));
    state.textures.push_back(at);
  }
  return state;
}

const std::vector<desktop::PictureItem>& PictureHistory::Player::At(const State& state) {
  items_ = state.items;
  for (std::size_t i = 0; i < items_.size() && i < state.textures.size(); ++i) {
    const State::TextureAt at = state.textures[i];
    if (at.history < 0 || static_cast<std::size_t>(at.history) >= history_.textures_.size()) continue;
    const TextureHistory& h = history_.textures_[static_cast<std::size_t>(at.history)];
    if (textures_.size() <= static_cast<std::size_t>(at.history)) textures_.resize(history_.textures_.size());
    Replayed& r = textures_[static_cast<std::size_t>(at.history)];
    if (!r.texture || r.applied > at.changes) {
      r.texture = std::make_shared<engine::Texture2D>(h.width, h.height);
      r.applied = 0;
    }
    std::vector<engine::Rgba8>& px = r.texture->MutablePixels();
    const auto w = static_cast<std::size_t>(h.width);
    for (; r.applied < at.changes && r.applied < h.changes.size(); ++r.applied) {
      const Change& c = h.changes[r.applied];
      const auto cw = static_cast<std::size_t>(c.x1 - c.x0);
      for (int y = c.y0; y < c.y1; ++y)
        std::copy_n(c.texels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y - c.y0) * cw), cw,
                    px.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * w +
                                                             static_cast<std::size_t>(c.x0)));
    }
    r.texture->MarkAllDirty();
    items_[i].texture = r.texture;
  }
  return items_;
}

}  // namespace keepsakes
