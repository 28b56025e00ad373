#pragma once
// The states of a level's picture as it is played, kept cheaply so that recording costs the
// player almost nothing: a state is the list of renderers to draw (desktop::PictureItem), sharing
// every mesh that did not change since the state before, and for each paint texture only the
// rectangle of texels that changed since then (the texture's own change mark, so nothing is
// compared; a texture starts as its fill colour). Nothing is drawn while recording; a state is
// drawn later by replaying the paint up to it (Player).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "desktop/PictureItem.h"
#include "engine/Texture2D.h"

namespace keepsakes {

class PictureHistory {
 public:
  // One recorded state: the items (their textures left out) and, item by item, which paint
  // texture it shows and after how many of that texture's changes.
  struct State {
    struct TextureAt {
      int history = -1;  // -1: the item has no paint texture
      std::size_t changes = 0;
    };
    std::vector<desktop::PictureItem> items;
    std::vector<TextureAt> textures;
  };

  // Takes the state of the renderers now (as PictureItemsUnder lists them).
  State Record(const std::vector<desktop::PictureItem>& live);
  // Forgets everything: a new level starts.
  void Reset();
  // The bytes of texels and vertices kept.
  std::size_t bytes() const { return bytes_; }

  // Draws recorded states back, in the order they were recorded: each At() brings its own copies
  // of the paint textures forward to that state.
  class Player {
   public:
    explicit Player(const PictureHistory& history) : history_(history) {}
    // The state's items with their textures as they were; valid until the next call.
    const std::vector<desktop::PictureItem>& At(const State& state);

   private:
    struct Replayed {
      std::shared_ptr<engine::Texture2D> texture;
      std::size_t applied = 0;  // changes applied
    };
    const PictureHistory& history_;
    std::vector<Replayed> textures_;
    std::vector<desktop::PictureItem> items_;
  };

 private:
  // A rectangle of texels as they became, row after row in runs of one colour (paint is mostly
  // flat: a stamp, a region's fill).
  struct Run {
    std::uint32_t count = 0;
    engine::Rgba8 colour;
  };
  struct Change {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::vector<Run> runs;
  };
  struct TextureHistory {
    std::weak_ptr<engine::Texture2D> live;
    int width = 0, height = 0;
    engine::Rgba8 fill;
    std::vector<Change> changes;
  };

  int TextureIndex(const std::shared_ptr<engine::Texture2D>& texture);
  std::size_t RecordTexture(TextureHistory& h, engine::Texture2D& now);
  std::shared_ptr<const engine::Mesh> StableMesh(const desktop::PictureItem& item);

  std::vector<TextureHistory> textures_;
  std::unordered_map<const engine::Texture2D*, int> textureIndex_;
  // The copy kept of each renderer's mesh.
  std::unordered_map<const void*, std::shared_ptr<const engine::Mesh>> meshes_;
  std::size_t bytes_ = 0;
};

}  // namespace keepsakes
