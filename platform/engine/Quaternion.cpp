/*
 * Builds, combines and reads back rotations. The formulas rely on unit length: AngleAxis starts
 * from a normalised axis, the slerps renormalise their result, and Angle and EulerAngles normalise
 * their inputs, while the two products do not. Euler and EulerAngles must keep the same axis
 * order, or a round trip would change the rotation.
 */
#include "engine/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/Mathf.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  const float half = deg * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Z first, then X, then Y: q = qy * qx * qz.
  const Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
  const Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
  const Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
  return qy * qx * qz;
}

// The right operand turns first: a * b applies b, then a, so the operands cannot be swapped.
Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q v q^-1 to v + 2w(u x v) + 2u x (u x v), which holds only for a unit quaternion.
Vector3 Quaternion::operator*(Vector3 v) const {
  const Vector3 u{x, y, z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  // A near-zero quaternion has no usable direction, so it becomes the identity instead of dividing
  // by almost nothing.
  if (m < 1e-9f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping b when the dot is negative takes the shorter arc.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Below roughly 1.8 degrees sinTheta nears zero, so a normalised straight blend replaces the
  // division.
  if (d > 0.9995f) {
    const Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  const float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos out
  // of its domain.
  const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of q = qy * qx * qz (rotation matrix R = Ry Rx Rz).
  const Quaternion q = Normalized();
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);  // -sin(x)
  float ex;
  float ey;
  float ez;
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  ex = std::asin(sx);
  if (std::fabs(sx) < 0.99999f) {
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold the Z rotation into Y.
    const float m01 = 2.0f * (q.x * q.y - q.w * q.z);
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    // With X at 90 degrees only Z minus Y is determined, so Y is fixed at zero: Euler(90, 30, 50)
    // reads back as about (90, 0, 20).
    ey = 0.0f;
    ez = std::atan2(-m01, m00);
  }
  auto wrap = [](float rad) {
    float d = rad * Mathf::Rad2Deg;
    // Snap values that are zero within rounding so "exactly 0" tests behave.
    if (std::fabs(d) < 1e-4f) d = 0.0f;
    // asin and atan2 give signed angles, so -90 comes out as 270.
    return Mathf::Repeat360(d);
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
