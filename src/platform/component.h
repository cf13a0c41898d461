#pragma once
// The base of every component, built in or script. The engine calls the lifecycle points;
// components call the engine back through game() and the helpers below.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/game_object.h"
#include "platform/sequence.h"

namespace pradera {

class Collider;
struct Collision;
struct ClassInfo;
class Component;

// Whether the components of one class are a T, found by one cast per type and kept: every
// component of a class gives the same answer, and searches by type run every frame.
class CastMemo {
 public:
  template <class T>
  bool Is(const Component& c) {
    const std::type_info* type = &typeid(T);
    for (const auto& [known, is] : known_)
      if (known == type) return is;
    const bool is = dynamic_cast<const T*>(&c) != nullptr;
    known_.emplace_back(type, is);
    return is;
  }

 private:
  std::vector<std::pair<const std::type_info*, bool>> known_;
};

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Lifecycle points.
  virtual void Awake() {}                         // on creation
  virtual void OnEnable() {}                      // on enable
  virtual void Start() {}                         // on start, before the first Update
  virtual void Update() {}                        // every frame
  virtual void LateUpdate() {}                    // after every frame
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTapRelease() {}                  // a tap that began on this object's collider was released

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  GameObject gameObject() const { return GameObject(game_, owner_); }
  Transform transform() const { return gameObject().transform(); }
  Game& game() const { return *game_; }
  const ClassInfo& classInfo() const { return *class_; }
  const std::string& className() const;

  template <class T> T& Get() const { return gameObject().Get<T>(); }
  template <class T> T* TryGet() const { return gameObject().TryGet<T>(); }
  // This component as a T, or null: dynamic_cast's answer, asked once per class.
  template <class T>
  T* As() {
    if (!casts_) return dynamic_cast<T*>(this);
    if (!casts_->Is<T>(*this)) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(this);
    else return dynamic_cast<T*>(this);
  }
  template <class T>
  const T* As() const {
    return const_cast<Component*>(this)->As<T>();  // only the class's memo changes
  }

  // Timed sequences (runs at once up to the first wait), and delayed and repeating calls of
  // methods registered by name.
  void Begin(Sequence sequence);
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  // Engine side: set once when the component is made.
  void Attach(Game* game, ObjectId owner, const ClassInfo* cls);
  bool awoken = false;
  bool started = false;

 private:
  Game* game_ = nullptr;
  ObjectId owner_;
  const ClassInfo* class_ = nullptr;
  CastMemo* casts_ = nullptr;  // the class's
  bool enabled_ = true;
};

// A scene-configured reference to a component: the object's handle, resolved at each use.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  explicit ComponentRef(GameObject o) : object(o) {}
  T& operator*() const { return object.Get<T>(); }
  T* operator->() const { return &object.Get<T>(); }
  T& get() const { return object.Get<T>(); }
  bool IsSet() const { return object.IsSet() && object.TryGet<T>() != nullptr; }
  GameObject object;
};

// The first component of an object that is a T (through Component::As, which remembers casts).
template <class T>
T* FirstOf(const SceneObject& o) {
  for (auto& c : o.components)
    if (auto* t = c->template As<T>()) return t;
  return nullptr;
}

template <class T>
T* GameObject::TryGet() const {
  return FirstOf<T>(data());
}

template <class T>
T& GameObject::Get() const {
  if (T* t = TryGet<T>()) return *t;
  ThrowMissing("component on '" + name() + "'");
}

}  // namespace pradera
