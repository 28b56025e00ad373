#pragma once
// While a full-screen ad is up, the game is paused as a phone pauses it under the ad's activity:
// the application hears OnApplicationPause(true), the game clock stands still and audio is held.
// Real time, the simulated services and drawing go on, so the ad counts down and closes. When the
// ad has gone, the next frame first drains what its network sent (the reward and close steps)
// and then resumes: OnApplicationPause(false), clock and audio back. A frozen game clock is why
// the ads manager's app-open timer, extended just before the ad, still holds on that resume.
//
// Watch() once per frame, after the engine's tick (or before the next one).

namespace engine {
class Engine;
}

class FullScreenAdPause {
 public:
  explicit FullScreenAdPause(engine::Engine& engine) : engine_(engine) {}
  FullScreenAdPause(const FullScreenAdPause&) = delete;
  FullScreenAdPause& operator=(const FullScreenAdPause&) = delete;

  void Watch();
  // Whether the game is paused for an ad now.
  bool paused() const { return state_ != State::Playing; }

 private:
  enum class State {
    Playing,
    Covered,  // a full-screen ad is up
    Leaving,  // it went during the last frame: one more frame drains its steps, then resume
  };
  void Pause(bool paused);

  engine::Engine& engine_;
  State state_ = State::Playing;
};
