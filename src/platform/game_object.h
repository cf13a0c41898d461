#pragma once
// Scene objects as the components see them: a GameObject is a handle that goes unset by itself
// when its object is removed or its scene unloaded; using it then throws MissingReference.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/missing.h"

namespace pradera {

class Game;
class Component;
class GameObject;

enum class Space { Self, World };

// The engine's record of one scene object. Components reach it only through GameObject.
class SceneObject {
 public:
  ObjectId id;
  std::uint64_t order = 0;  // creation order in the scene; look-ups follow it
  std::string name;
  std::string tag = "Untagged";
  bool activeSelf = true;
  bool removed = false;  // flagged for removal at the end of the frame
  ObjectId parent;
  std::vector<ObjectId> children;
  Vec3 localPosition{0, 0, 0};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1, 1, 1};
  std::vector<std::unique_ptr<Component>> components;
};

class Transform;

class GameObject {
 public:
  GameObject() = default;
  GameObject(Game* game, ObjectId id) : game_(game), id_(id) {}

  // True while the object exists (not yet freed); false for default, removed or unloaded ones.
  bool IsSet() const;
  explicit operator bool() const { return IsSet(); }
  bool operator==(const GameObject& o) const { return id_ == o.id_ && (id_.generation == 0 || game_ == o.game_); }

  ObjectId id() const { return id_; }
  Game& game() const;
  SceneObject& data() const;  // throws MissingReference when unset

  const std::string& name() const { return data().name; }
  const std::string& tag() const { return data().tag; }
  bool CompareTag(std::string_view t) const { return data().tag == t; }
  bool activeSelf() const { return data().activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool active) const;
  Transform transform() const;

  template <class T> T* TryGet() const;
  template <class T> T& Get() const;  // throws MissingReference when the object has no T

 private:
  Game* game_ = nullptr;
  ObjectId id_;
};

// Placement of a scene object. Positions in world units, angles in degrees.
class Transform {
 public:
  explicit Transform(GameObject o) : object_(o) {}
  GameObject gameObject() const { return object_; }

  Vec3 position() const;
  void SetPosition(Vec3 p) const;
  Quat rotation() const;
  void SetRotation(Quat q) const;
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void SetEulerAngles(Vec3 e) const { SetRotation(EulerToQuat(e)); }
  Vec3 localPosition() const { return object_.data().localPosition; }
  void SetLocalPosition(Vec3 p) const;
  Quat localRotation() const { return object_.data().localRotation; }
  void SetLocalRotation(Quat q) const;
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation()); }
  void SetLocalEulerAngles(Vec3 e) const { SetLocalRotation(EulerToQuat(e)); }
  Vec3 localScale() const { return object_.data().localScale; }
  void SetLocalScale(Vec3 s) const;
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  void Translate(Vec3 delta, Space space = Space::Self) const;
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self) const;
  void RotateAround(Vec3 point, Vec3 axis, float degrees) const;
  void LookAt(Vec3 point, Vec3 up = Vec3(0, 1, 0)) const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

  GameObject parent() const;
  void SetParent(GameObject parent, bool keepWorld = true) const;
  int childCount() const { return static_cast<int>(object_.data().children.size()); }
  GameObject GetChild(int i) const;       // throws MissingReference when out of range
  GameObject Find(std::string_view path) const;  // "a/b" below this object; unset if none

 private:
  GameObject object_;
};

inline Transform GameObject::transform() const { return Transform(*this); }

}  // namespace pradera
