#pragma once
// What a device sees of the scene: objects by handle, per-type component lists, the changes made
// since it last looked, and the few calls back it needs (reports, the trace, physics events).
// The engine implements it; devices never see the whole engine.
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/assets.h"
#include "platform/game_object.h"

namespace pradera {

class Collider;
class Component;
class Trace;
class UiPops;
struct Collision;

// One change to the scene, in the order they were made.
struct SceneChange {
  enum class Kind {
    Created,           // with its components, before its creation points run
    Removed,           // flagged; freed at the end of the frame
    Shown,
    Hidden,
    Reparented,
    Moved,             // its transform was set by code (its children moved with it)
    ComponentAdded,
    ComponentEnabled,
    ComponentDisabled,
  };
  Kind kind = Kind::Created;
  ObjectId object;
  const Component* component = nullptr;  // for the component kinds
};

// Each reader gets every change once, at its own pace.
enum class ChangeReader { Physics, Navigation, Audio, Render, Count };

// A component of the scene with its object, in creation order.
struct ComponentEntry {
  ObjectId object;
  Component* component = nullptr;
};

class DeviceView {
 public:
  virtual ~DeviceView() = default;

  virtual SceneObject* Resolve(ObjectId id) = 0;
  virtual GameObject Handle(ObjectId id) = 0;
  virtual bool ActiveInHierarchy(const SceneObject& o) = 0;
  // The scene's objects in creation order (removed ones included until the end of the frame).
  virtual const std::vector<ObjectId>& objects() const = 0;
  virtual GameObject MainCamera() = 0;

  // The changes made since this reader last asked; the scene's own load counts as none (the
  // device reads the whole scene when it loads).
  virtual std::vector<SceneChange> TakeChanges(ChangeReader reader) = 0;

  // Every component that is a T, with its object, kept as components are added and freed, so
  // nobody searches every object for a type. Includes disabled components and those of hidden
  // or removed objects: check what matters to you.
  template <class T>
  const std::vector<ComponentEntry>& All() {
    return ComponentsOf(typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  }
  // Calls f(object, component) for each T of an object not flagged for removal, as the list was
  // when the walk began: components added by f wait for the next walk.
  template <class T, class F>
  void ForEach(F&& f) {
    const std::vector<ComponentEntry>& list = All<T>();
    for (std::size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
      const ComponentEntry e = list[i];
      if (SceneObject* o = Resolve(e.object); o && !o->removed) f(*o, static_cast<T&>(*e.component));
    }
  }

  // What the renderer draws the scene with.
  virtual long frame() const = 0;
  virtual const std::string& sceneName() const = 0;
  virtual float deltaTime() const = 0;
  virtual const UiPops& uiPops() const = 0;  // the interface's pops, as every layout of it sees them
  virtual Material skyMaterial() const = 0;
  virtual Color fogColor() const = 0;
  virtual Color ambient() const = 0;
  // Input: a press and a release on the screen (0..1, (0, 0) bottom left) for tap picking.
  virtual void PointerDown(float x, float y) = 0;
  virtual void PointerUp(float x, float y) = 0;

  virtual Trace& trace() = 0;
  virtual void ReportError(const std::string& what) = 0;
  // The scene's content asks what a device cannot serve (a walkable area too large for the
  // navigation): the run ends with this error, under the scene's file.
  virtual void FailScene(const std::string& what) = 0;
  // Physics events, run through the components' handlers with the engine's failure handling.
  virtual void DispatchTrigger(ObjectId self, Collider& other, bool enter) = 0;
  virtual void DispatchCollision(ObjectId self, const Collision& collision) = 0;

 protected:
  virtual const std::vector<ComponentEntry>& ComponentsOf(std::type_index type, bool (*matches)(const Component*)) = 0;
};

}  // namespace pradera
