#pragma once
// A component: behaviour attached to a game object, driven by the engine.
//
// Lifecycle, in this order:
//   Awake      once, when the component exists on an object that is active in the hierarchy
//              (at once when added to an active object; otherwise at its first activation).
//              Objects built by a scene builder or a template get their Awake/OnEnable calls
//              after the whole tree is built, in object order.
//   OnEnable   each time it becomes enabled and active in the hierarchy.
//   Start      once, before its first Update, at the start of the next frame.
//   Update     every frame while enabled and active; LateUpdate after all Updates and tweens.
//   OnDisable  each time it stops being enabled and active (also just before destruction).
//   OnDestroy  once, at the end of the frame in which it (or its object) was destroyed.
// OnApplicationPause(bool) arrives when the application pauses or resumes; OnGUI draws the
// immediate-mode overlay. A call that throws is logged with the component's name; the frame
// goes on.

#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  // The enabled switch of this component (its object's activity is separate).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  // Starts a routine owned by this component: it runs at once up to its first wait and stops when
  // this object is deactivated or destroyed. Refused (with an error line) on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnGUI() {}

  // The type name used in log lines.
  virtual const char* TypeName() const { return "Component"; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool activeAndEnabled_ = false;
  bool started_ = false;
  bool destroyedCalled_ = false;
};

}  // namespace engine
