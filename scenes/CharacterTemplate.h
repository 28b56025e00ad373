#pragma once
// Turns a character or mural read from content into a template: the character root with its
// picture and visibility marker, the outline phase with one object per outline (spline, stroke,
// camera point) and a faint guide line for each, and the painting phase with one object per
// region (mesh, collider, paintable texture, fill tool, midpoint, pulsing hint).

#include <memory>

#include "assets/AssetLoader.h"
#include "assets/CharacterAsset.h"
#include "engine/Resources.h"

namespace scenes {

std::shared_ptr<const engine::Template> BuildCharacterTemplate(
    const std::shared_ptr<const assets::CharacterAsset>& asset);

// Installs BuildCharacterTemplate as the asset loader's template builder.
void InstallCharacterTemplates();

}  // namespace scenes
