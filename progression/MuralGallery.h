#pragma once
// The mural gallery: the panel (MuralManager) listing every mural as an entry (Mural) with a lock
// badge (MuralLock). Mural 0 is open from the start, others open with the level number or by a
// rewarded video; choosing an open mural stores its name and number and switches to the mural
// scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "state/LockStatus.h"
#include "state/SceneNames.h"

enum class MuralStatus : int { unselected = 0, selected = 1 };
enum class MuralCompletationStatus : int { not_Completed = 0, completed = 1 };

// An entry's lock badge: the lock icon or the advertisement icon, from the stored unlock flag and
// the authored state.
class MuralLock : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> icons;  // 0 the lock icon, 1 the advertisement icon
  int id = 0;                                          // the mural number
  LockStatus lockStatus = LockStatus::locked;          // authored per mural

  // Shows the icon for the current state; a stored unlock makes the badge `unlocked` for good.
  void ChangeIconAccordingtoStatus();
  // Refreshes the icons each time the badge is shown.
  void OnEnable() override;
  const char* TypeName() const override { return "MuralLock"; }
};

// One gallery entry.
class Mural : public engine::Component {
 public:
  MuralCompletationStatus completationStatus = MuralCompletationStatus::not_Completed;  // not used
  std::shared_ptr<engine::Sprite> muralCompleteSprite;
  int muralID = 0;
  engine::Ref<engine::Image> muralImage;
  engine::Ref<MuralLock> muralLock;  // may be unset
  std::string muralName;
  MuralStatus muralStatus = MuralStatus::unselected;
  engine::Ref<engine::Image> selectedImage;    // the selection frame
  std::vector<engine::Color> selectionColors;  // 0 frames the chosen mural, 2 one openable by ads
  // The player's own progress on a mural begun and not finished: the share of its regions
  // painted, as a bar and a percentage (set by the gallery's builder; the band may be unset).
  int regionCount = 0;
  engine::Ref<engine::GameObject> progressBand;
  engine::Ref<engine::Image> progressFill;
  engine::Ref<engine::Text> progressText;

  // Shows the progress band when the mural is begun and not finished, with its share painted.
  void ShowProgress();
  // Marks the entry chosen exactly when it is the stored current mural; shows its progress.
  void OnEnable() override;
  const char* TypeName() const override { return "Mural"; }
};

// The gallery panel. `murals` is in number order: entry i is mural i.
class MuralManager : public engine::Component {
 public:
  int currentlySelectedMural = 0;
  std::vector<engine::Ref<Mural>> lockedMurals;  // the murals that open by level, in opening order
  std::vector<engine::Ref<Mural>> murals;
  float rewardedAdTime = -1000.0f;  // game time of the last accepted rewarded-unlock press

  // An entry's control: opens an open mural, asks for a video for an `ads` one, else nothing.
  // "MuralName" is stored on every press of a known entry; an unknown index is logged and ignored.
  void OnClick(int muralIndex);
  // The gallery's close control (through the level manager, which keeps the gallery flag).
  void CloseMuralSelection();
  // Marks exactly the entry with that number as chosen.
  void CheckActiveMural(int muralID);
  // Opens the murals that the stored level number has reached (one at 10, one more every 5).
  void UnlockTheLockCharacter();
  // Shows the finished picture of every mural painted to the end.
  void CheckIsMuralArtComplete();
  // Frames the chosen entry, and the closed entries that an advertisement can open.
  void RefreshFrames();

  // The level at which the k-th mural of `lockedMurals` (from 0) opens.
  static int OpeningLevel(int k) { return 10 + 5 * k; }
  // How many murals of `lockedMurals` a level has opened, before the cap at the list's size.
  static int OpenedByLevel(int level) { return level < 10 ? 0 : (level - 10) / 5 + 1; }

  // Each showing: the opening by level, then the finished pictures.
  void OnEnable() override;
  // First frame: the stored current mural is chosen and framed.
  void Start() override;
  const char* TypeName() const override { return "MuralManager"; }

 private:
  Mural* Entry(int muralIndex) const;
};
