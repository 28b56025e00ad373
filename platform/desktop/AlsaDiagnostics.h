#pragma once
// ALSA prints its own lines to stderr while SDL looks for a sound device; on a machine without
// one that is a screenful before the backend's single "no audio device" line.

namespace desktop {

// Drops ALSA's own diagnostic lines for the rest of the process. SDL still reports a device that
// cannot open, and the backend says so once.
void SilenceAlsaDiagnostics();

}  // namespace desktop
