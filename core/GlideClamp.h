#pragma once
// Where the camera may glide so that the picture stays in view at the size it is zooming to.

#include "engine/Camera.h"
#include "engine/Vector.h"

// `target` moved just enough that `picture` lies inside a view of half extents `viewHalf`
// centred on it; on an axis where the picture is larger than the view, just enough that the view
// stays on the picture. A point that keeps the picture in view is returned unchanged.
engine::Vector2 ClampGlideTarget(engine::Vector2 target, const engine::Bounds& picture, engine::Vector2 viewHalf);
