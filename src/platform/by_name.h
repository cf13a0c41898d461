#pragma once
// Reaching a component whose class lives in another folder by its class name: the folders of
// components never include each other, so a component that must call, enable or disable one of
// another folder names it as the scene does.
#include <string>
#include <string_view>

#include "platform/schema.h"

namespace pradera {

// The first component of `object` whose class is named `className`, or null; throws
// MissingReference when the object is unset.
inline Component* FindComponentNamed(GameObject object, std::string_view className) {
  for (auto& c : object.data().components)
    if (c->className() == className) return c.get();
  return nullptr;
}

// The same, throwing MissingReference when the object has none.
inline Component& ComponentNamed(GameObject object, std::string_view className) {
  if (Component* c = FindComponentNamed(object, className)) return *c;
  ThrowMissing(std::string(className) + " on '" + object.name() + "'");
}

// Calls a method the class registered by name, on that object's component; a missing object,
// component or method throws MissingReference, so the calling handler stops at that step.
inline void CallMethod(GameObject object, std::string_view className, std::string_view method) {
  Component& c = ComponentNamed(object, className);
  auto m = c.classInfo().methods.find(method);
  if (m == c.classInfo().methods.end()) ThrowMissing("method '" + std::string(method) + "' of " + std::string(className));
  m->second(c);
}

}  // namespace pradera
