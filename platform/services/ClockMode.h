#pragma once
// The two ways simulated services keep time.
//
// Deterministic: time is virtual and moves only when the frame loop advances it
// (ServiceHost::AdvanceTo, called after every frame's late updates and before the dispatcher
// drain). Everything due by then is delivered, one callback at a time in (due time, post order),
// each on its service's own worker thread, so runs repeat exactly while still crossing threads.
// Tests and headless runs use it.
//
// FreeRunning: time is the steady clock since the host started; each worker sleeps until its next
// callback is due and delivers it on its own, and the main thread never waits. The window uses it.

namespace services {

enum class ClockMode { Deterministic, FreeRunning };

const char* ToString(ClockMode mode);

}  // namespace services
