#pragma once
// Names of the scene objects that are looked up by name outside their builder: the autoplay bot
// presses them as a player would, and tests find them. The builders name the objects with these,
// so a rename reaches everyone who looks them up.

#include <string>

namespace scenes::names {

// The gameplay scene and the mural scene.
inline constexpr const char* kSwipePad = "SwipePad";
// Back to the camera's framing after the player zoomed (shown only then).
inline constexpr const char* kFitButton = "FitButton";
// The top bar of the gameplay scene.
inline constexpr const char* kLevelLabel = "LevelLabel";
inline constexpr const char* kPenButton = "PenButton";
inline constexpr const char* kGalleryButton = "GalleryButton";
// The completion screen's button on to the pen progress panel.
inline constexpr const char* kNextButton = "NextButton";
// The completion screen's keep controls.
inline constexpr const char* kSavePictureButton = "SavePictureButton";
inline constexpr const char* kSaveTimelapseButton = "SaveTimelapseButton";
// The painting helpers and the question after a colour change.
inline constexpr const char* kUndoButton = "UndoButton";
inline constexpr const char* kFindButton = "FindButton";
inline constexpr const char* kColourButton = "ColourButton";
inline constexpr const char* kKeepPaintButton = "KeepPaintButton";
inline constexpr const char* kClearPaintButton = "ClearPaintButton";
// The settings panel's privacy corner.
inline constexpr const char* kPrivacyPolicyButton = "PrivacyPolicyButton";
inline constexpr const char* kPrivacySettingsButton = "PrivacySettingsButton";
// The ad test panel (--test-ads): the tab that opens it, the panel and its reward count.
inline constexpr const char* kAdTestTab = "AdTestTab";
inline constexpr const char* kAdTestPanel = "AdTestPanel";
inline constexpr const char* kRewardCounter = "RewardCounter";
// The mural gallery.
inline constexpr const char* kMuralGalleryClose = "MuralGalleryClose";
// A finished mural's buttons, and the way back to the levels.
inline constexpr const char* kNextMuralButton = "NextMuralButton";
inline constexpr const char* kReplayMuralButton = "ReplayMuralButton";
inline constexpr const char* kBackButton = "BackButton";
// The no-internet popup's retry button.
inline constexpr const char* kInternetRetryButton = "InternetRetryButton";

// The rating prompt's stars, 0 (one star) to 4 (five stars).
inline std::string Star(int index) { return "Star " + std::to_string(index); }
// The gallery's card of mural `number`.
inline std::string MuralEntry(int number) { return "MuralEntry " + std::to_string(number); }
// A finished mural's "Save picture" control on its gallery card.
inline std::string MuralSavePicture(int number) { return "MuralSavePicture " + std::to_string(number); }
// The pen's look for pen `id`.
inline std::string PenSkin(int id) { return "PenSkin " + std::to_string(id); }

}  // namespace scenes::names
