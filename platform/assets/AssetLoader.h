#pragma once
// Loads templates by address ("Characters/Cat.prefab", "Murals/Garden.prefab") from the content
// directory. A load blocks until finished and reports succeeded or failed; a succeeded load's
// result can be instantiated. The game installs the builder that turns read content into a
// template (the platform layer knows no game components).

#include <functional>
#include <memory>
#include <string>

#include "assets/CharacterAsset.h"
#include "engine/Resources.h"

namespace assets {

enum class AsyncOperationStatus { None, Succeeded, Failed };

struct LoadHandle {
  AsyncOperationStatus Status = AsyncOperationStatus::None;
  std::shared_ptr<const engine::Template> Result;
  std::shared_ptr<const CharacterAsset> Asset;
  std::string error;
  bool IsDone() const { return Status != AsyncOperationStatus::None; }
  // Loads are synchronous here; kept so callers read as they would with a background load.
  void WaitForCompletion() const {}
};

using TemplateBuilder = std::function<std::shared_ptr<const engine::Template>(std::shared_ptr<const CharacterAsset>)>;

class AssetLoader {
 public:
  // Where addresses are resolved (a directory holding Characters/ and Murals/).
  static void SetContentDirectory(const std::string& directory);
  // The directory set last; empty until set, and then only in-memory content loads.
  static const std::string& ContentDirectory();
  // Installs what turns a read asset into a template. Without one (nullptr), a load succeeds with
  // a template whose build leaves the root empty, so the loader works without the game.
  static void SetTemplateBuilder(TemplateBuilder builder);
  // Registers content under an address without a file (tests build characters in code). It
  // takes precedence over a file at the same address and is checked like a file when loaded.
  static void RegisterInMemory(const std::string& address, CharacterAsset asset);
  // Forgets every in-memory registration (tests call it between cases).
  static void ClearInMemory();

  // Loads the template at the address; errors (a missing file, bad JSON, a format fault, an
  // address that is absolute, holds "..", a backslash or a NUL, or leaves the content directory)
  // fail the handle with a line naming them, also sent to Log::PlatformError.
  static std::shared_ptr<LoadHandle> LoadAssetAsync(const std::string& address);
};

}  // namespace assets
