#pragma once
// Where the picture may sit on the screen: below the top bar and above the controls and banner at
// the bottom, at any window size. Pure arithmetic for the camera controller.

#include "engine/Camera.h"

// Screen pixels at the top and the bottom that the picture must stay clear of.
struct FieldMargins {
  float top = 0.0f;
  float bottom = 0.0f;
};

// The orthographic half-height at which `drawing` fits between the margins of a `width` × `height`
// screen, with the view centred on `viewCentreX` across.
float FittingOrthoSize(const engine::Bounds& drawing, float viewCentreX, int width, int height, FieldMargins margins);

// How far (world units) the camera sits below a point it frames, so that the point shows at the
// centre of the free band rather than of the screen, at orthographic size `ortho`.
float BandOffset(float ortho, int height, FieldMargins margins);
