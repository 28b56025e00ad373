#pragma once
// How the pen is steered toward a point of its way over a region, shared by the bot (which drags
// a finger) and the assistant (which gives the pad's drag itself).

namespace app {

// The swipe pad moves the pen by this many times the finger's world motion (smoothed).
inline constexpr float kPadGain = 1.5f;
// Each frame the finger asks for this share of the pen's remaining way, at most kMaxWorldStep.
inline constexpr float kShareOfWayPerFrame = 0.35f;
inline constexpr float kMaxWorldStep = 0.03f;

}  // namespace app
