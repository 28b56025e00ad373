#pragma once
// The reporting layer's process-wide values back to their start: nothing started or held, the
// placement "none" (Analytics::Reset owns the list).

#include "analytics/Analytics.h"

namespace analytics {

inline void ResetStatics() { Analytics::Reset(); }

}  // namespace analytics
