/*
 * Looks components up by class name in an object's component list and calls their methods through
 * the table their class info holds. CallNamed builds on ComponentNamed, which builds on FindNamed;
 * only FindNamed reports a miss with null, the others throw.
 */
#include "driving/by_name.h"

#include <string>

#include "platform/physics.h"
#include "platform/schema.h"

namespace pradera::driving {

Component* FindNamed(GameObject object, std::string_view className) {
  for (auto& c : object.data().components)
    if (c->className() == className) return c.get();
  return nullptr;
}

Component& ComponentNamed(GameObject object, std::string_view className) {
  if (Component* c = FindNamed(object, className)) return *c;
  ThrowMissing(std::string(className) + " on '" + object.name() + "'");
}

// Both lookups come before the call, so a wrong class or method name throws with nothing run.
void CallNamed(GameObject object, std::string_view className, std::string_view method) {
  Component& c = ComponentNamed(object, className);
  auto it = c.classInfo().methods.find(method);
  if (it == c.classInfo().methods.end()) ThrowMissing(std::string(className) + "." + std::string(method));
  it->second(c);
}

void EnableCollider(GameObject object, bool on) { object.Get<Collider>().SetEnabled(on); }

}  // namespace pradera::driving
