#pragma once
// Rendered texts: DejaVu Sans (regular and bold) through SDL2_ttf, rendered white once per text,
// size, weight and wrap width and tinted when drawn. Entries unused for a while are dropped.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace desktop {

class TextCache {
 public:
  struct Rendered {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  TextCache(SDL_Renderer* renderer, std::string regularFont, std::string boldFont)
      : renderer_(renderer), regularPath_(std::move(regularFont)), boldPath_(std::move(boldFont)) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The text rendered at pixelSize, wrapped at wrapWidth pixels (0: one line); an empty result
  // for empty text or when the font cannot be opened (reported once).
  Rendered Get(const std::string& text, int pixelSize, bool bold, int wrapWidth);
  // Ends a frame: drops texts not drawn for a few seconds of frames.
  void EndFrame();
  // How many rendered texts are kept.
  std::size_t size() const { return texts_.size(); }
  // How many times a text was rendered (cache misses).
  std::uint64_t renderCount() const { return renders_; }
  // Frees every text and font (before the renderer goes).
  void Clear();

 private:
  TTF_Font* Font(int pixelSize, bool bold);
  using Key = std::tuple<std::string, int, bool, int>;
  struct Entry {
    Rendered rendered;
    std::uint64_t lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  std::string regularPath_;
  std::string boldPath_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<Key, Entry> texts_;
  std::uint64_t frame_ = 0;
  std::uint64_t renders_ = 0;
  bool reported_ = false;
};

}  // namespace desktop
