/*
 * Searches the engine's object ids for a name, passing over unresolved ids and removed objects.
 */
#include "support/objects.h"

namespace pradera::testing {

GameObject AnyObject(Engine& engine, const std::string& name) {
  for (ObjectId id : engine.objects())
    if (SceneObject* o = engine.Resolve(id); o && !o->removed && o->name == name) return engine.Handle(id);
  return {};
}

}  // namespace pradera::testing
