/*
 * Keeps each notification in a function-local static, built on first call, so all callers share
 * one object and static initialisation order across files does not matter.
 */
#include "state/Delegates.h"

engine::Event<>& Delegates::musicOnOff() {
  static engine::Event<> e;
  return e;
}
engine::Event<>& Delegates::sfxOnOff() {
  static engine::Event<> e;
  return e;
}
engine::Event<>& Delegates::hapticsOnOff() {
  static engine::Event<> e;
  return e;
}
engine::Event<engine::Vector2>& Delegates::cameraMovement() {
  static engine::Event<engine::Vector2> e;
  return e;
}
engine::Event<>& Delegates::changePenStatus() {
  static engine::Event<> e;
  return e;
}
