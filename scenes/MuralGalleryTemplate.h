#pragma once
// The gallery panel as a template at "UI/MuralSelectionPanel": one entry with its lock badge per
// mural of Config().murals, read when the panel is built (the level manager builds it on first use).

#include <string>
#include <vector>

#include "scenes/GameConfig.h"

namespace scenes {

inline constexpr const char* kMuralGalleryPath = "UI/MuralSelectionPanel";

// Registers the gallery template (again, if it was registered before).
void RegisterMuralGalleryTemplate();

// The numbers of the murals that open by level, in opening order (by their `level`, then by
// number); mural 0, open from the start, is never among them.
std::vector<int> LockedMuralNumbers(const std::vector<MuralEntry>& murals);

// Checks the gallery's entries: numbered 0, 1, 2 ... in order, names set, `opens` known. Returns
// one line per fault (empty when sound).
std::vector<std::string> CheckMuralEntries(const std::vector<MuralEntry>& murals);

}  // namespace scenes
