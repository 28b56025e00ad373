/*
 * Ties a gallery card's control to the mural's stored completion flag and forwards a press to the
 * keep action.
 */
#include "scenes/MuralPictureControl.h"

#include "engine/GameObject.h"
#include "prefs/PlayerPrefs.h"
#include "state/KeepsakeActions.h"
#include "state/PrefKeys.h"

namespace scenes {

void MuralPictureControl::Refresh() {
  const bool finished = prefs::PlayerPrefs::GetInt(PrefKeys::Family(PrefKeys::MuralArtCompleted, mural),
                                                   PrefKeys::MuralArtCompleted_Default) == 1;
  // Only the children are switched, so this object stays active for the next check.
  for (engine::Transform* child : transform().children()) child->gameObject().SetActive(finished);
}

void MuralPictureControl::Press() const {
  if (KeepsakeActions::saveMuralPicture) KeepsakeActions::saveMuralPicture(mural, title);
}

}  // namespace scenes
