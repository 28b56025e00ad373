#pragma once
// Templates ("prefabs"): named builders of object trees, registered by resource path and
// instantiated into the active scene. Instantiation builds the whole tree first, then gives its
// components their created and enabled calls in object order, so references wired by the
// builder are in place when those calls run.

#include <functional>
#include <memory>
#include <string>

#include "engine/Quaternion.h"
#include "engine/Vector.h"

namespace engine {

class Component;
class GameObject;
class Transform;

struct Template {
  std::string name;
  // Fills the fresh root object (adds components, creates children).
  std::function<void(GameObject& root)> build;
};

class Resources {
 public:
  static void Register(const std::string& path, std::shared_ptr<const Template> t);
  static void Register(const std::string& path, std::string name, std::function<void(GameObject&)> build);
  // The template registered under the path, or nullptr (logged) when there is none.
  static std::shared_ptr<const Template> Load(const std::string& path);
  static bool Has(const std::string& path);
};

// Builds a copy of the template at a world position and rotation, under `parent` if given.
GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// Builds a copy of the template under `parent`, at the template's own local placement.
GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
// Marks an object (with its children) or a component for destruction at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);

}  // namespace engine
