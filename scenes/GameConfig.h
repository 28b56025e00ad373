#pragma once
// What the scene builders take from the game's settings and content: the character catalogue,
// the pens, and the outgoing addresses. The program fills it at start-up; tests fill it directly.

#include <string>
#include <vector>

#include "progression/CharacterData.h"

namespace scenes {

struct PenEntry {
  int id = 0;
  std::string picture;     // resource name of the pen's picture
  std::string silhouette;  // resource name of its silhouette
  bool unlockableByAd = false;
};

struct GameConfig {
  std::vector<CharacterData> catalogue;
  std::vector<PenEntry> pens{{0, "pen_0", "pen_0_mask", false}, {1, "pen_1", "pen_1_mask", true},
                             {2, "pen_2", "pen_2_mask", false}, {3, "pen_3", "pen_3_mask", false},
                             {4, "pen_4", "pen_4_mask", true},  {5, "pen_5", "pen_5_mask", false}};
  std::string storeWebAddress = "https://play.google.com";
  std::string feedbackAddress = "feedback@larchway.example";
};

// The configuration the builders read.
GameConfig& Config();

}  // namespace scenes
