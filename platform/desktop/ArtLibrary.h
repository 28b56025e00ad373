#pragma once
// Sprite pictures by texture name: PNG files load once through SDL2_image; SVG files are
// rasterised with librsvg at the size they are drawn at, one raster per shape (again when drawn
// much larger). Names without a file are remembered as missing, so looking them up each frame
// costs nothing.

#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

class ArtLibrary {
 public:
  ArtLibrary(SDL_Renderer* renderer, std::vector<std::string> dirs) : renderer_(renderer), dirs_(std::move(dirs)) {}
  ~ArtLibrary();
  ArtLibrary(const ArtLibrary&) = delete;
  ArtLibrary& operator=(const ArtLibrary&) = delete;

  // The picture for a name, drawn about widthPx × heightPx; nullptr when the name is empty, unsafe,
  // has no file or its file cannot be read (reported once).
  SDL_Texture* Find(const std::string& name, float widthPx, float heightPx);
  // The width over the height of a vector picture: it is drawn inside its box at that shape,
  // centred, so only part of a box of another shape shows it. nullopt for pictures drawn stretched
  // to their box (PNG) and for names without a readable file.
  std::optional<float> VectorAspect(const std::string& name);
  // Drops every loaded picture (the renderer is about to go).
  void Clear();

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    bool vector = false;
    int width = 0;  // rasterised size of vector pictures
    int height = 0;
    std::string path;
  };
  SDL_Texture* RasteriseSvg(const std::string& path, int width, int height);

  SDL_Renderer* renderer_;
  std::vector<std::string> dirs_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::map<std::string, std::optional<float>, std::less<>> aspects_;
};

}  // namespace desktop
