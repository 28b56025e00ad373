/*
 * Passes a component's requests on to its game object and to the current engine, which makes the
 * lifecycle calls and runs the routines.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  // Set before the call, because OnEnabledChanged reads it to choose between activating and
  // deactivating.
  enabled_ = value;
  Engine::Current().OnEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The enabled switch is not tested: a disabled component on an active object may still start
  // routines.
  if (!gameObject_->activeInHierarchy() || IsMarkedForDestruction()) {
    Log::PlatformError(std::string("routine of ") + TypeName() + " on '" + name() +
                       "' not started: the object is inactive");
    return {};
  }
  return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { Engine::Current().routines().Stop(handle); }
void Component::StopAllRoutines() { Engine::Current().routines().StopAll(this); }

}  // namespace engine
