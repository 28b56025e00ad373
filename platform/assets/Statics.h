#pragma once
// The asset loader's process-wide state back to its start: no content directory, no template
// builder, no in-memory registrations.

#include "assets/AssetLoader.h"

namespace assets {

inline void ResetStatics() {
  AssetLoader::SetContentDirectory("");
  AssetLoader::SetTemplateBuilder(nullptr);
  AssetLoader::ClearInMemory();
}

}  // namespace assets
