#pragma once
// Where the player's data (the preference store) lives unless the command line says otherwise.

#include <filesystem>

namespace prefs {

// $TRACEPAINT_DATA_DIR when set and non-empty, else $XDG_DATA_HOME/tracepaint (only when that
// is an absolute path, as XDG requires), else $HOME/.local/share/tracepaint. Without HOME it is
// `tracepaint` under the working directory.
std::filesystem::path DefaultDataDirectory();

}  // namespace prefs
