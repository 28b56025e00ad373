#pragma once
// Paint textures (engine::Texture2D) mirrored in SDL streaming textures. The first sight of a
// texture uploads all of it; after that only its dirty rectangle goes up, then the dirty mark is
// cleared. Textures whose owner let go are freed at the end of the frame.
//
// The mirror is one texel wider and taller than the paint texture, the extra column and row
// repeating the last ones: SDL's software renderer maps texture coordinate 1 to the last texel
// rather than past it, so with the padding u × width lands on the right texel there too. Other
// renderers get scaled texture coordinates (uvScale) instead, and draw the same.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

#include "engine/Texture2D.h"

namespace desktop {

class PaintTextureUploader {
 public:
  struct Stats {
    std::uint64_t uploads = 0;  // rectangles sent
    std::uint64_t rows = 0;     // pixel rows sent
    std::uint64_t bytes = 0;    // pixel bytes sent
  };

  // Incremental: uploads the dirty rectangle and clears the mark (the frame's own drawing).
  // Snapshot: uploads every texture whole and leaves the marks to the frame's drawing (pictures
  // taken beside it).
  enum class Mode { Incremental, Snapshot };

  explicit PaintTextureUploader(SDL_Renderer* renderer, Mode mode = Mode::Incremental);
  ~PaintTextureUploader();
  PaintTextureUploader(const PaintTextureUploader&) = delete;
  PaintTextureUploader& operator=(const PaintTextureUploader&) = delete;

  struct Synced {
    SDL_Texture* texture = nullptr;  // nullptr if it cannot be made
    float uScale = 1.0f;             // multiply the mesh's texture coordinates by these
    float vScale = 1.0f;
  };
  // The SDL texture for a paint texture, brought up to date.
  Synced Sync(const std::shared_ptr<engine::Texture2D>& texture);
  // Frees the SDL textures of paint textures that no longer exist.
  void EndFrame();
  // What was sent since construction.
  const Stats& stats() const { return stats_; }
  // How many paint textures are mirrored.
  std::size_t size() const { return mirrors_.size(); }
  // Frees every mirror (before the renderer goes).
  void Clear();

 private:
  struct Mirror {
    std::weak_ptr<engine::Texture2D> source;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  void Upload(Mirror& m, const engine::Texture2D& t, int x0, int y0, int x1, int y1);

  SDL_Renderer* renderer_;
  bool software_ = false;
  Mode mode_ = Mode::Incremental;
  std::map<const engine::Texture2D*, Mirror> mirrors_;
  Stats stats_;
};

}  // namespace desktop
