/*
 * Records a level's picture as small differences and plays them back. Record shares unchanged
 * meshes between states and appends each texture's changed rectangle to that texture's history;
 * the state itself keeps only the history's index and a count of changes. Player::At starts a
 * texture at its fill colour and applies changes up to that count, so playing states in order does
 * each change once. States point into textures_ by index, so those recorded before a Reset cannot
 * be replayed after it.
 */
#include "app/PictureHistory.h"

#include <algorithm>
#include <cstring>

namespace keepsakes {

namespace {

// Compares raw bytes, so 0.0 and -0.0 differ, which costs only a spare copy. The empty test keeps
// null data pointers away from memcmp.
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
  // A weak pointer, so the history does not keep a texture alive after the game drops it.
  h.live = texture;
  h.width = texture->width();
  h.height = texture->height();
  // Size and fill are read once, here; replay builds its blank texture from them.
  h.fill = texture->fill();
  textures_.push_back(std::move(h));
  const int index = static_cast<int>(textures_.size() - 1);
  // When an address is reused this points it at the new history. The old one stays in textures_,
  // since earlier states still hold its index.
  textureIndex_[texture.get()] = index;
  return index;
}

// Keeps the rectangle the texture marked as changed since it was last recorded; the number of
// changes after it.
std::size_t PictureHistory::RecordTexture(TextureHistory& h, engine::Texture2D& now) {
  const engine::Texture2D::DirtyRect r = now.TakeChanged();
  // With nothing changed no entry is added, and the state gets the same count as the one before.
  if (r.empty()) return h.changes.size();
  const std::vector<engine::Rgba8>& px = now.pixels();
  const auto w = static_cast<std::size_t>(h.width);
  const auto cw = static_cast<std::size_t>(r.x1 - r.x0);
  // x1 and y1 are exclusive: the rectangle is x1 - x0 wide and y1 - y0 high.
  Change c{r.x0, r.y0, r.x1, r.y1, {}};
  for (int y = r.y0; y < r.y1; ++y) {
    const engine::Rgba8* row = px.data() + static_cast<std::size_t>(y) * w + static_cast<std::size_t>(r.x0);
    const engine::Rgba8* const end = row + cw;
    for (const engine::Rgba8* p = row; p < end;) {
      const engine::Rgba8 colour = *p;
      const engine::Rgba8* q = p + 1;
      while (q < end && q->r == colour.r && q->g == colour.g && q->b == colour.b && q->a == colour.a) ++q;
      const auto count = static_cast<std::uint32_t>(q - p);
      // Runs carry on across row ends: a 3 by 2 rectangle of one colour is found as two runs of 3
      // and kept as a single run of 6.
      if (!c.runs.empty() && c.runs.back().colour == colour)
        c.runs.back().count += count;
      else
        c.runs.push_back(Run{count, colour});
      p = q;
    }
  }
  c.runs.shrink_to_fit();
  bytes_ += c.runs.size() * sizeof(Run);
  h.changes.push_back(std::move(c));
  return h.changes.size();
}

// A mesh the scene may change in place (a stroke growing along its outline) is copied when it
// differs from the copy kept; one it replaces or leaves alone is shared.
std::shared_ptr<const engine::Mesh> PictureHistory::StableMesh(const desktop::PictureItem& item) {
  // A reference into the map, so assigning below replaces the entry. Earlier states hold their own
  // pointer to the older copy and are not affected.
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
    // A texture without texels is treated as none: the index stays -1 and the player skips it.
    if (item.texture && item.texture->width() > 0 && item.texture->height() > 0) {
      at.history = TextureIndex(item.texture);
      TextureHistory& h = textures_[static_cast<std::size_t>(at.history)];
      at.changes = RecordTexture(h, *item.texture);
    }
    // The live texture will be painted further, so the state must not hold it; its texels come
    // from the history.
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
    // Changes cannot be undone. If 5 are applied and the state wants 3, a blank texture is made
    // and the first 3 are applied again.
    if (!r.texture || r.applied > at.changes) {
      r.texture = std::make_shared<engine::Texture2D>(h.width, h.height, h.fill);
      r.applied = 0;
    }
    std::vector<engine::Rgba8>& px = r.texture->MutablePixels();
    const auto w = static_cast<std::size_t>(h.width);
    for (; r.applied < at.changes && r.applied < h.changes.size(); ++r.applied) {
      const Change& c = h.changes[r.applied];
      const auto cw = static_cast<std::size_t>(c.x1 - c.x0);
      std::size_t n = 0;  // texels of the rectangle written
      // n counts texels across the rectangle and gives the place: with x0 = 10, y0 = 20 and cw =
      // 3, n = 7 lands in row 22, column 11.
      for (const Run& run : c.runs)
        for (std::uint32_t k = 0; k < run.count; ++k, ++n)
          px[(static_cast<std::size_t>(c.y0) + n / cw) * w + static_cast<std::size_t>(c.x0) + n % cw] = run.colour;
    }
    r.texture->MarkAllDirty();
    // The item shares the player's texture, which a later call paints further; that is why the
    // result lasts only until then.
    items_[i].texture = r.texture;
  }
  return items_;
}

}  // namespace keepsakes
