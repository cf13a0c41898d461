/*
 * Object handles and transforms: a handle holds only the game and an object id, so calls look the
 * object up afresh. Only the local pose is stored; world values are worked out up the parent chain
 * on each read, and the world setters convert back into the parent's space before they store. The
 * pose setters then note the object as moved and SetParent notes it as reparented, which is how
 * readers of the engine's change list hear of it. Code here that writes a local pose directly has
 * to add that note itself.
 */
#include "platform/game_object.h"

#include "engine/core/engine.h"
#include "platform/game.h"

namespace pradera {
namespace {

struct Pose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
};

// Recurses to the root and composes downwards. A parent at (10, 0, 0) with scale 2 puts a child at
// local (1, 0, 0) at (12, 0, 0). Scales multiply axis by axis, so no shear is modelled. A parent
// that does not resolve ends the chain, and the local pose counts as the world one.
Pose WorldPose(Game& g, const SceneObject& o) {
  Pose local{o.localPosition, o.localRotation, o.localScale};
  const SceneObject* p = g.Resolve(o.parent);
  if (!p) return local;
  Pose parent = WorldPose(g, *p);
  return {parent.position + parent.rotation * (parent.scale * local.position), parent.rotation * local.rotation, parent.scale * local.scale};
}

// The identity pose for a root lets the world setters use one formula for roots and children.
Pose ParentPose(Game& g, const SceneObject& o) {
  const SceneObject* p = g.Resolve(o.parent);
  return p ? WorldPose(g, *p) : Pose{};
}

void NoteMoved(const GameObject& g) { static_cast<Engine&>(g.game()).NoteChange(SceneChange::Kind::Moved, g.id()); }

// An axis of zero scale gives 0, which keeps infinities and NaN out of stored positions: (6, 5, 4)
// by (2, 0, 4) is (3, 0, 1).
Vec3 SafeDivide(Vec3 v, Vec3 s) {
  auto d = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return Vec3(d(v.x, s.x), d(v.y, s.y), d(v.z, s.z));
}

}  // namespace

bool GameObject::IsSet() const { return game_ && game_->Resolve(id_) != nullptr; }

Game& GameObject::game() const {
  if (!game_) ThrowMissing("unset object reference");
  return *game_;
}

// Tells a handle that was never set from one whose object is gone, so that the report names the
// right cause.
SceneObject& GameObject::data() const {
  if (!game_) ThrowMissing("unset object reference");
  SceneObject* o = game_->Resolve(id_);
  if (!o) ThrowMissing("reference to an object that no longer exists");
  return *o;
}

bool GameObject::activeInHierarchy() const { return static_cast<Engine&>(game()).ActiveInHierarchy(data()); }

void GameObject::SetActive(bool active) const { static_cast<Engine&>(game()).SetActive(data(), active); }

Vec3 Transform::position() const { return WorldPose(object_.game(), object_.data()).position; }
Quat Transform::rotation() const { return WorldPose(object_.game(), object_.data()).rotation; }
Vec3 Transform::lossyScale() const { return WorldPose(object_.game(), object_.data()).scale; }

// Undoes WorldPose in reverse order: offset, rotation, scale. With the parent at (10, 0, 0) and
// scale 2, world (12, 0, 0) is stored as (1, 0, 0).
void Transform::SetPosition(Vec3 p) const {
  SceneObject& o = object_.data();
  Pose parent = ParentPose(object_.game(), o);
  o.localPosition = SafeDivide(glm::inverse(parent.rotation) * (p - parent.position), parent.scale);
  NoteMoved(object_);
}

void Transform::SetRotation(Quat q) const {
  SceneObject& o = object_.data();
  Pose parent = ParentPose(object_.game(), o);
  // Normalised because rounding in repeated products would slowly pull the quaternion off unit
  // length.
  o.localRotation = glm::normalize(glm::inverse(parent.rotation) * q);
  NoteMoved(object_);
}

void Transform::SetLocalPosition(Vec3 p) const {
  object_.data().localPosition = p;
  NoteMoved(object_);
}
void Transform::SetLocalRotation(Quat q) const {
  object_.data().localRotation = glm::normalize(q);
  NoteMoved(object_);
}
void Transform::SetLocalScale(Vec3 s) const {
  object_.data().localScale = s;
  NoteMoved(object_);
}

void Transform::Translate(Vec3 delta, Space space) const {
  // The delta is turned but not scaled, so its length is in world units in both spaces.
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vec3 euler, Space space) const {
  SceneObject& o = object_.data();
  // On the right the turn is about the object's own axes; on the left, below, about the world's.
  if (space == Space::Self) SetLocalRotation(o.localRotation * EulerToQuat(euler));
  else SetRotation(EulerToQuat(euler) * rotation());
}

// Swings the position about the point, then turns the object by the same angle, so it keeps the
// same side to the point. From (2, 0, 0), 90 degrees about y through the origin lead to (0, 0,
// -2). A zero axis changes nothing.
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) const {
  if (glm::length(axis) < 1e-6f) return;
  Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vec3 point, Vec3 up) const {
  Vec3 d = point - position();
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, up));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Pose p = WorldPose(object_.game(), object_.data());
  return p.position + p.rotation * (p.scale * local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Pose p = WorldPose(object_.game(), object_.data());
  return SafeDivide(glm::inverse(p.rotation) * (world - p.position), p.scale);
}

GameObject Transform::parent() const {
  SceneObject& o = object_.data();
  return o.parent.generation ? GameObject(&object_.game(), o.parent) : GameObject();
}

void Transform::SetParent(GameObject parent, bool keepWorld) const {
  Game& g = object_.game();
  SceneObject& o = object_.data();
  auto& engine = static_cast<Engine&>(g);
  if (parent.IsSet() && engine.IsSelfOrAncestor(o.id, parent.id())) {
    // Under itself or its own child: the tree would close into a loop.
    engine.ReportError("SetParent: '" + parent.name() + "' is '" + o.name + "' or below it; the parent stays");
    return;
  }
  // Read before the links change: both climb through o.parent and would otherwise give the pose
  // under the new parent.
  Vec3 pos = position();
  Quat rot = rotation();
  if (SceneObject* old = g.Resolve(o.parent)) std::erase(old->children, o.id);
  // An unset or vanished parent makes the object a root.
  o.parent = parent.IsSet() ? parent.id() : ObjectId{};
  if (SceneObject* p = g.Resolve(o.parent)) p->children.push_back(o.id);
  engine.NoteChange(SceneChange::Kind::Reparented, o.id);
  // Position and rotation are kept but not scale: an object of scale 1 moved under a parent of
  // scale 2 doubles in size. Without keepWorld the local values stay and the object jumps with its
  // new parent.
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
  }
}

GameObject Transform::GetChild(int i) const {
  SceneObject& o = object_.data();
  if (i < 0 || i >= static_cast<int>(o.children.size())) ThrowMissing("child " + std::to_string(i) + " of '" + o.name + "'");
  return GameObject(&object_.game(), o.children[static_cast<std::size_t>(i)]);
}

// Walks names separated by slashes, one level at a time; an empty path gives the object itself.
// The first child of a matching name is taken without going back: if only the second of two
// children called "arm" has a "hand", "arm/hand" finds nothing.
GameObject Transform::Find(std::string_view path) const {
  Game& g = object_.game();
  ObjectId at = object_.data().id;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    ObjectId next;
    if (SceneObject* o = g.Resolve(at))
      for (ObjectId c : o->children)
        if (SceneObject* ch = g.Resolve(c); ch && !ch->removed && ch->name == part) {
          next = c;
          break;
        }
    if (next.generation == 0) return {};
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return GameObject(&g, at);
}

}  // namespace pradera
