#pragma once
// What the scene builders take from the game's settings and content: the character catalogue,
// the pens, the murals of the gallery, and the outgoing addresses. The program fills it at
// start-up; tests fill it directly.

#include <string>
#include <vector>

#include "monetization/InternetPanelManager.h"
#include "state/CharacterData.h"

namespace scenes {

struct PenEntry {
  int id = 0;
  std::string picture;     // resource name of the pen's picture
  std::string silhouette;  // resource name of its silhouette
  bool unlockableByAd = false;

  // Level progress earns this pen: every pen but pen 0 (everyone's from the start, and 0 means
  // "none" to the claim) and those opened by watching a video.
  bool EarnedByProgress() const { return id != 0 && !unlockableByAd; }
};

// One gallery entry. Entries are held in number order (entry i has number i); mural 0 is open
// from the start. A mural that opens by level opens with the player's level number: the first of
// them (by `level`) at level 10, the next at 15, one more every 5 levels. One that opens by ads can
// be opened at any time by watching a rewarded video.
struct MuralEntry {
  int number = 0;
  std::string name;             // template name: the mural loads from "Murals/<name>.prefab"
  std::string title;            // shown under the entry's picture
  std::string picture;          // resource name of the entry's picture
  std::string finishedPicture;  // resource name of the picture shown once the mural is painted
  std::string opens = "level";  // "level" or "ads"
  int level = 0;                // the level at which it opens (murals that open by level)
};

struct GameConfig {
  std::vector<CharacterData> catalogue;
  std::vector<PenEntry> pens{{0, "pen_0", "pen_0_mask", false}, {1, "pen_1", "pen_1_mask", true},
                             {2, "pen_2", "pen_2_mask", false}, {3, "pen_3", "pen_3_mask", false},
                             {4, "pen_4", "pen_4_mask", true},  {5, "pen_5", "pen_5_mask", false}};
  // The built-in demo murals (their templates come from scenes/DemoMurals).
  std::vector<MuralEntry> murals{{0, "Patchwork", "Patchwork", "mural_patchwork", "mural_patchwork_done", "level", 1},
                                 {1, "Target", "Target", "mural_target", "mural_target_done", "level", 10},
                                 {2, "Sunburst", "Sunburst", "mural_sunburst", "mural_sunburst_done", "ads", 0}};
  std::string storeWebAddress = "https://play.google.com";
  std::string feedbackAddress = "feedback@larchway.example";
  std::string checkAddress = "https://www.google.com/generate_204";  // the connectivity watch's page
  std::string privacyPolicyAddress = "https://larchway.example/privacy";
  // When the no-internet popup checks the device's reachability on its own.
  InternetPanelManager::PopupStatus internetPopup = InternetPanelManager::PopupStatus::OnSceneChange;
};

// The configuration the builders read.
GameConfig& Config();

}  // namespace scenes
