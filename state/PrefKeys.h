#pragma once
// Every key of the preference store, with its default at read. Family keys are a prefix followed
// by a pen id or mural number in decimal (no leading zeros, no separator).
// Flags are written as 0 or 1 and count as set only when they read exactly 1, except where a
// reader says otherwise; "AlreadyRate" is set only when it reads exactly 12.

#include <string>
#include <string_view>

namespace PrefKeys {

// Level flow.
inline constexpr std::string_view SET_LEVEL_NUM = "SET_LEVEL_NUM";
inline constexpr int SET_LEVEL_NUM_Default = 1;         // level start, analytics, mural unlocking
inline constexpr int SET_LEVEL_NUM_DefaultInSteps = 0;  // inside the skip and next-level steps
inline constexpr std::string_view CHARACTER_ID = "CHARACTER_ID";
inline constexpr int CHARACTER_ID_Default = 0;

// Pens.
inline constexpr std::string_view TotalUnlockedPens = "TotalUnlockedPens";
inline constexpr int TotalUnlockedPens_Default = 0;
inline constexpr std::string_view CurrentPenIndex = "CurrentPenIndex";
inline constexpr int CurrentPenIndex_Default = 0;
inline constexpr std::string_view PenProgress = "PenProgress";
inline constexpr float PenProgress_Default = 0.0f;
inline constexpr std::string_view CurrentPen = "CurrentPen";
inline constexpr int CurrentPen_Default = 0;
inline constexpr std::string_view PenIndex_Status = "PenIndex_Status";      // + pen id
inline constexpr std::string_view Set_Reward_Status = "Set_Reward_Status";  // + pen id
inline constexpr int Set_Reward_Status_Default = 0;

// Murals.
inline constexpr std::string_view CurrentMural = "CurrentMural";
inline constexpr int CurrentMural_Default = 0;
inline constexpr std::string_view MuralIndex_Status = "MuralIndex_Status";  // + mural number
inline constexpr int MuralIndex_Status_DefaultInUnlockPass = 0;
inline constexpr std::string_view MuralName = "MuralName";
inline constexpr std::string_view MuralArtCompleted = "MuralArtCompleted";      // + mural number
inline constexpr std::string_view PaintingProgression = "PaintingProgression";  // + mural number
inline constexpr int MuralArtCompleted_Default = 0;
inline constexpr int PaintingProgression_Default = 0;

// Rating, launches, switches, hints.
inline constexpr std::string_view AlreadyRate = "AlreadyRate";
inline constexpr int AlreadyRate_Default = 0;
inline constexpr int AlreadyRate_Done = 12;
inline constexpr std::string_view SessionID = "SessionID";
inline constexpr int SessionID_Default = 0;
inline constexpr std::string_view MusicState = "MusicState";
inline constexpr std::string_view SfxState = "SfxState";
inline constexpr std::string_view HapticsState = "HapticsState";
// The ways to play (each off unless set to 1): the pen traces and paints itself while the pad is
// held, larger controls, a symbol on each colour, the controls mirrored for the left hand.
inline constexpr std::string_view AssistMode = "AssistMode";
inline constexpr std::string_view BigButtons = "BigButtons";
inline constexpr std::string_view ColourSymbols = "ColourSymbols";
inline constexpr std::string_view LeftHanded = "LeftHanded";
inline constexpr int PlayOption_Default = 0;
inline constexpr int SwitchState_Default = 1;
inline constexpr std::string_view ShowHandHolding = "ShowHandHolding";
inline constexpr int ShowHandHolding_Default = 0;
// The desktop game's own: 1 once the player has completed a region, which ends the painting hint.
inline constexpr std::string_view ShowPaintHint = "ShowPaintHint";
inline constexpr int ShowPaintHint_Default = 0;
// The desktop game's own: 0 once the player has switched the painting progress bar off.
inline constexpr std::string_view ShowProgressBar = "ShowProgressBar";
inline constexpr int ShowProgressBar_Default = 1;
// The desktop game's own: 0 once the player has switched off the hint at a stalled region.
inline constexpr std::string_view FindHints = "FindHints";
inline constexpr int FindHints_Default = 1;
// The desktop game's own: the level left mid-way, as it was (progression/ResumeRecord.h); absent
// when there is none. Removed by the next and skip steps.
inline constexpr std::string_view ResumeLevel = "ResumeLevel";

// The ads package.
inline constexpr std::string_view Remote_AdSettings = "Remote_AdSettings";  // read only when present
inline constexpr std::string_view FirstLaunch = "FirstLaunch";              // presence only
inline constexpr std::string_view PrivacyPolicy = "PrivacyPolicy";
inline constexpr int PrivacyPolicy_Default = 0;
inline constexpr std::string_view UseLogs = "UseLogs";
inline constexpr int UseLogs_Default = 0;
inline constexpr std::string_view Consent_isPersonalized = "Consent_isPersonalized";
inline constexpr std::string_view Consent_isEurArea = "Consent_isEurArea";
inline constexpr int Consent_Default = 0;
inline constexpr std::string_view AppVersion = "AppVersion";
inline constexpr std::string_view ABTestID_ANDROID = "ABTestID_ANDROID";  // read only when present
inline constexpr std::string_view ABTestID_ANDROID_Default = "0";

// A family key: prefix followed by the number in decimal.
std::string Family(std::string_view prefix, int number);
// The default of "PenIndex_Status" + id: pen 0 is unlocked from the first launch.
constexpr int PenIndexStatusDefault(int penId) { return penId == 0 ? 1 : 0; }
// The default of "MuralIndex_Status" + number at the lock badge and at a click: mural 0 is open.
constexpr int MuralIndexStatusDefault(int mural) { return mural == 0 ? 1 : 0; }

}  // namespace PrefKeys
