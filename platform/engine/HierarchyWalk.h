#pragma once
// The one depth-first walk of an object tree: an object, then each of its children's subtrees.
// The visitor answers whether to go into the object's children, so a walk can leave out inactive
// branches. Children are taken when their parent is visited, so the visitor may move objects
// between scenes but must not reparent or destroy them.

#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

enum class WalkStep { Into, Skip };
// Hierarchy: children in their order (drawing, destruction). Reversed: last child first, for
// walks whose order of visits is recorded and must stay as it was.
enum class ChildOrder { Hierarchy, Reversed };

// Calls visit(object) on `root` and every descendant, parents before children. `visit` returns
// a WalkStep, or nothing (always Into). Works on const and non-const objects.
template <class Object, class Visit>
requires std::is_same_v<std::remove_const_t<Object>, GameObject>
void WalkHierarchy(Object& root, Visit&& visit, ChildOrder order = ChildOrder::Hierarchy) {
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* object = stack.back();
    stack.pop_back();
    if constexpr (std::is_void_v<decltype(visit(*object))>) {
      visit(*object);
    } else {
      if (visit(*object) == WalkStep::Skip) continue;
    }
    const std::vector<Transform*>& children = object->transform().children();
    if (order == ChildOrder::Hierarchy) {
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    } else {
      for (Transform* child : children) stack.push_back(&child->gameObject());
    }
  }
}

}  // namespace engine
