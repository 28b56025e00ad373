/*
 * Keeps templates by path in the current engine and turns them into live objects. Both Instantiate
 * forms go through Build, which brackets construction with BeginBuild and EndBuild so component
 * calls wait until the tree is wired and placed.
 */
#include "engine/Resources.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

void Resources::Register(const std::string& path, std::shared_ptr<const Template> t) {
  // Registering a path again replaces its entry; holders of the earlier shared pointer keep that
  // template.
  Engine::Current().templates()[path] = std::move(t);
}

void Resources::Register(const std::string& path, std::string name, std::function<void(GameObject&)> build) {
  auto t = std::make_shared<Template>();
  t->name = std::move(name);
  t->build = std::move(build);
  Register(path, std::move(t));
}

std::shared_ptr<const Template> Resources::Load(const std::string& path) {
  auto& all = Engine::Current().templates();
  auto it = all.find(path);
  if (it == all.end()) {
    Log::PlatformError("no resource at '" + path + "'");
    return nullptr;
  }
  return it->second;
}

bool Resources::Has(const std::string& path) { return Engine::Current().templates().count(path) > 0; }

namespace {
GameObject& Build(const Template& t, Transform* parent, const Vector3* position, const Quaternion* rotation) {
  Engine& e = Engine::Current();
  e.BeginBuild();
  GameObject& root = GameObject::Create(t.name + "(Clone)", parent);
  // A std::exception from the builder is logged and goes no further, so EndBuild still runs and
  // the caller gets the root with whatever was added before the failure.
  try {
    if (t.build) t.build(root);
  } catch (const std::exception& ex) {
    Log::PlatformError("building '" + t.name + "' failed: " + ex.what());
  }
  // Placement follows the builder, so it overrides any position set there, and precedes EndBuild.
  // Null pointers leave the template's own placement.
  if (position) root.transform().SetPosition(*position);
  if (rotation) root.transform().SetRotation(*rotation);
  e.EndBuild();
  return root;
}
}  // namespace

GameObject& Instantiate(const Template& t, Transform* parent) { return Build(t, parent, nullptr, nullptr); }

GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
  return Build(t, parent, &position, &rotation);
}

void Destroy(GameObject& object) { Engine::Current().MarkForDestruction(object); }
void Destroy(Component& component) { Engine::Current().MarkForDestruction(component); }

}  // namespace engine
