#include "desktop/AlsaDiagnostics.h"

#include <alsa/asoundlib.h>

namespace desktop {

namespace {

// NOLINTNEXTLINE(cert-dcl50-cpp): ALSA's handler type is a C variadic function.
void IgnoreAlsaLine(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/,
                    ...) {}

}  // namespace

void SilenceAlsaDiagnostics() { snd_lib_error_set_handler(&IgnoreAlsaLine); }

}  // namespace desktop
