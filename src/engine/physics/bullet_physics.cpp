#include "engine/physics/bullet_physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/collider_parts.h"
#include "engine/physics/vehicle.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/terrain.h"

namespace pradera {
namespace {

using physics::BodyDesc;
using physics::BodyId;
using physics::Motion;
using physics::Pose;
using physics::ShapePart;

// The longest frame the engine passes on is 1/3 s: twenty steps. Past that (a clock jump) the
// rest is dropped, so a stall never snowballs.
constexpr int kMaxStepsPerFrame = 20;

std::uint64_t KeyOf(ObjectId id) { return (static_cast<std::uint64_t>(id.generation) << 32) | id.index; }
ObjectId IdOf(std::uint64_t key) { return ObjectId{static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32)}; }

// A running hash of everything that decides a body's shape and kind.
struct Signature {
  std::uint64_t h = 1469598103934665603ull;
  template <class T>
  void Add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }
};

bool SamePose(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }

Collider* FirstCollider(SceneObject& o, bool enabledOnly) {
  for (auto& c : o.components)
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && (!enabledOnly || col->enabled())) return col;
  return nullptr;
}

void CollectWheels(Engine& e, SceneObject& o, std::vector<ObjectId>& out) {
  if (!e.ActiveInHierarchy(o)) return;
  for (auto& c : o.components)
    if (auto* w = dynamic_cast<WheelCollider*>(c.get()); w && w->enabled()) {
      out.push_back(o.id);
      break;
    }
  for (ObjectId child : o.children)
    if (SceneObject* ch = e.Resolve(child); ch && !ch->removed) CollectWheels(e, *ch, out);
}

}  // namespace

struct BulletPhysics::Record {
  ObjectId id;
  std::uint64_t stamp = 0;  // the last sync that saw the object
  // The object's physics components, looked up once: components are not added later.
  enum class Kind { Box, Sphere, Capsule, Mesh };
  std::vector<std::pair<Collider*, Kind>> colliders;
  Rigidbody* rb = nullptr;
  Terrain* terrain = nullptr;
  std::size_t componentCount = 0;
  const Component* firstComponent = nullptr;

  std::uint64_t signature = 0;
  bool failed = false;  // the last build was refused; reported once per signature
  Motion motion = Motion::Static;
  BodyId solid, trigger;
  Pose solidPose, triggerPose;  // what each body was last placed at, in the object's terms
  std::uint64_t pushed = 0;
  std::vector<ObjectId> wheels;

  void Scan(SceneObject& o) {
    colliders.clear();
    rb = nullptr;
    terrain = nullptr;
    for (auto& c : o.components) {
      if (auto* r = dynamic_cast<Rigidbody*>(c.get())) rb = r;
      else if (auto* t = dynamic_cast<Terrain*>(c.get())) terrain = t;
      else if (auto* b = dynamic_cast<BoxCollider*>(c.get())) colliders.emplace_back(b, Kind::Box);
      else if (auto* sp = dynamic_cast<SphereCollider*>(c.get())) colliders.emplace_back(sp, Kind::Sphere);
      else if (auto* cap = dynamic_cast<CapsuleCollider*>(c.get())) colliders.emplace_back(cap, Kind::Capsule);
      else if (auto* m = dynamic_cast<MeshCollider*>(c.get())) colliders.emplace_back(m, Kind::Mesh);
    }
    componentCount = o.components.size();
    firstComponent = o.components.empty() ? nullptr : o.components[0].get();
  }
  bool Stale(const SceneObject& o) const {
    return componentCount != o.components.size() || firstComponent != (o.components.empty() ? nullptr : o.components[0].get());
  }
};

BulletPhysics::BulletPhysics() = default;
BulletPhysics::~BulletPhysics() = default;

void BulletPhysics::SceneLoaded(Engine& engine) {
  world_ = std::make_unique<physics::World>();
  records_.clear();
  accumulator_ = 0;
  Sync(engine);
}

void BulletPhysics::SceneUnloading(Engine&) {
  records_.clear();
  world_.reset();
}

void BulletPhysics::Step(Engine& engine, float scaledDt) {
  if (!world_) return;
  accumulator_ += std::max(0.0f, scaledDt);
  int steps = 0;
  // The small slack keeps a 1/60 s frame at exactly one step despite rounding.
  while (accumulator_ >= physics::World::kStep - 1e-6f) {
    accumulator_ -= physics::World::kStep;
    if (++steps > kMaxStepsPerFrame) {
      accumulator_ = 0;
      break;
    }
    Sync(engine);
    world_->Step();
    ++steps_;
    WriteBack(engine);
    Dispatch(engine);
    if (!world_) return;  // a handler ended the scene
  }
  accumulator_ = std::max(0.0f, accumulator_);
}

void BulletPhysics::Sync(Engine& engine) {
  ++stamp_;
  for (ObjectId id : engine.objects()) {
    SceneObject* o = engine.Resolve(id);
    if (!o || o->removed || !engine.ActiveInHierarchy(*o)) continue;
    std::uint64_t key = KeyOf(id);
    auto& slot = records_[key];
    if (!slot) {
      slot = std::make_unique<Record>();
      slot->id = id;
      slot->Scan(*o);
      slot->signature = 0;
    } else if (slot->Stale(*o)) {
      slot->Scan(*o);
    }
    Record& r = *slot;
    Rigidbody* rb = r.rb;
    Terrain* terrain = r.terrain && r.terrain->enabled() ? r.terrain : nullptr;
    bool anyCollider = false;
    for (auto& [col, kind] : r.colliders) anyCollider = anyCollider || col->enabled();
    if (!rb && !terrain && !anyCollider) continue;  // nothing physical now; its bodies go below
    r.stamp = stamp_;

    GameObject g = engine.Handle(id);
    Transform tf = g.transform();
    Signature sig;
    sig.Add(tf.lossyScale());
    if (rb) {
      sig.Add(rb->mass);
      sig.Add(rb->isKinematic);
      sig.Add(rb->useGravity);
      sig.Add(rb->drag);
      sig.Add(rb->angularDrag);
      sig.Add(rb->centerOfMass);
    }
    if (terrain) {
      sig.Add(terrain->resolution);
      sig.Add(terrain->size);
      sig.Add(terrain->heights.size());
      sig.Add(terrain->version);  // code that edits the heights bumps it
    }
    for (auto& [col, kind] : r.colliders) {
      if (!col->enabled()) continue;
      sig.Add(static_cast<const void*>(col));
      sig.Add(col->version);
      sig.Add(col->isTrigger);
      if (kind == Record::Kind::Sphere) {
        auto* sp = static_cast<SphereCollider*>(col);
        sig.Add(sp->center);
        sig.Add(sp->radius);
      } else if (kind == Record::Kind::Capsule) {
        auto* cap = static_cast<CapsuleCollider*>(col);
        sig.Add(cap->center);
        sig.Add(cap->radius);
        sig.Add(cap->height);
        sig.Add(cap->direction);
      } else if (kind == Record::Kind::Mesh) {
        auto* m = static_cast<MeshCollider*>(col);
        sig.Add(static_cast<const void*>(m->mesh.shared().get()));
        if (m->mesh) sig.Add(m->mesh->version);
      }
    }
    std::vector<ObjectId> wheels;
    if (rb && !rb->isKinematic) CollectWheels(engine, *o, wheels);
    for (ObjectId w : wheels) sig.Add(w);

    if (r.signature != sig.h || !r.signature) {
      r.signature = sig.h;
      r.wheels = std::move(wheels);
      Build(engine, *o, r);
    }
    if (r.failed) continue;

    Pose now{tf.position(), tf.rotation()};
    // Code moved the object (a respawn, a reset, a kinematic mover): put the body there.
    if (r.solid && !SamePose(now, r.solidPose)) {
      // A kinematic body moved a little is moving; moved far, it was put somewhere new.
      bool glide = r.motion == Motion::Kinematic && glm::length(now.position - r.solidPose.position) < 2.0f;
      if (glide) world_->MoveKinematic(r.solid, now);
      else world_->Teleport(r.solid, now);
      r.solidPose = now;
    }
    if (r.trigger && !SamePose(now, r.triggerPose)) {
      world_->Teleport(r.trigger, now);
      r.triggerPose = now;
    }
    if (rb && r.solid && r.motion == Motion::Dynamic) {
      if (rb->pushed != r.pushed) {
        r.pushed = rb->pushed;
        world_->SetLinearVelocity(r.solid, rb->velocity_);
        world_->SetAngularVelocity(r.solid, rb->angularVelocity_);
      }
      if (rb->force != Vec3(0)) {
        world_->ApplyForce(r.solid, rb->force);
        rb->force = Vec3(0);
      }
      if (physics::Vehicle* car = world_->FindVehicle(r.solid)) {
        for (int i = 0; i < car->wheelCount() && i < static_cast<int>(r.wheels.size()); ++i) {
          SceneObject* wo = engine.Resolve(r.wheels[i]);
          WheelCollider* w = wo ? engine.Handle(r.wheels[i]).TryGet<WheelCollider>() : nullptr;
          if (w) car->SetWheelInput(i, w->motorTorque, w->brakeTorque, w->steerAngle);
          else car->SetWheelInput(i, 0, 0, 0);
        }
      }
    }
  }
  // Switched off, hidden, removed or stripped of its colliders: its bodies go, and the next
  // step reports the exits of whatever they overlapped.
  for (auto it = records_.begin(); it != records_.end();) {
    Record& r = *it->second;
    if (r.stamp == stamp_) {
      ++it;
      continue;
    }
    if (r.solid) world_->Remove(r.solid);
    if (r.trigger) world_->Remove(r.trigger);
    r.solid = r.trigger = BodyId{};
    r.signature = 0;
    // Objects that still exist keep their component scan; gone ones are forgotten.
    SceneObject* o = engine.Resolve(r.id);
    if (!o || o->removed) it = records_.erase(it);
    else ++it;
  }
}

void BulletPhysics::Build(Engine& engine, SceneObject& o, Record& r) {
  Vec3 oldVelocity(0), oldSpin(0);
  bool hadDynamic = r.solid && r.motion == Motion::Dynamic;
  if (hadDynamic) {
    oldVelocity = world_->LinearVelocity(r.solid);
    oldSpin = world_->AngularVelocity(r.solid);
  }
  if (r.solid) world_->Remove(r.solid);
  if (r.trigger) world_->Remove(r.trigger);
  r.solid = r.trigger = BodyId{};
  r.failed = false;

  GameObject g = engine.Handle(o.id);
  Transform tf = g.transform();
  Vec3 scale = tf.lossyScale();
  Pose pose{tf.position(), tf.rotation()};
  Rigidbody* rb = g.TryGet<Rigidbody>();
  auto fail = [&](const std::string& what) {
    engine.ReportError("physics: '" + o.name + "': " + what);
    r.failed = true;
  };

  physics::ObjectParts parts = physics::PartsOf(o, scale);
  if (!parts.error.empty()) {
    fail(parts.error);
    return;
  }
  std::vector<ShapePart>& solid = parts.solid;
  std::vector<ShapePart>& trigger = parts.trigger;

  BodyDesc d;
  d.key = KeyOf(o.id);
  d.pose = pose;
  if (rb) {
    d.motion = rb->isKinematic ? Motion::Kinematic : Motion::Dynamic;
    d.mass = rb->mass;
    d.gravity = rb->useGravity;
    d.drag = rb->drag;
    d.angularDrag = rb->angularDrag;
    d.centerOfMass = rb->centerOfMass;
    if (d.motion == Motion::Dynamic && !(rb->mass > 0)) {
      fail("Rigidbody mass must be above 0 (it is " + std::to_string(rb->mass) + ")");
      return;
    }
  }
  r.motion = d.motion;
  try {
    // A body needs its solid parts; a Rigidbody moves even with none (it just collides with nothing).
    if (!solid.empty() || rb) {
      BodyDesc s = d;
      s.parts = solid;
      r.solid = world_->Add(s);
      r.solidPose = pose;
      if (hadDynamic && d.motion == Motion::Dynamic) {
        world_->SetLinearVelocity(r.solid, oldVelocity);
        world_->SetAngularVelocity(r.solid, oldSpin);
      }
    }
    if (!trigger.empty()) {
      BodyDesc t = d;
      t.parts = trigger;
      t.trigger = true;
      // Triggers carried by a moving body follow it; they never move by themselves.
      if (rb) t.motion = Motion::Kinematic;
      r.trigger = world_->Add(t);
      r.triggerPose = pose;
    }
    if (r.solid && d.motion == Motion::Dynamic && !r.wheels.empty()) {
      std::vector<physics::WheelDesc> wheels;
      Quat inv = glm::inverse(pose.rotation);
      for (ObjectId wid : r.wheels) {
        GameObject wg = engine.Handle(wid);
        auto& w = wg.Get<WheelCollider>();
        physics::WheelDesc wd;
        wd.connection = inv * (wg.transform().position() - pose.position);
        wd.radius = std::max(0.05f, w.radius * std::abs(wg.transform().lossyScale().y));
        wd.suspensionDistance = std::max(0.0f, w.suspensionDistance);
        wd.front = wd.connection.z > 0;
        wheels.push_back(wd);
      }
      world_->AddVehicle(r.solid, wheels);
    }
  } catch (const std::exception& e) {
    if (r.solid) world_->Remove(r.solid);
    if (r.trigger) world_->Remove(r.trigger);
    r.solid = r.trigger = BodyId{};
    fail(e.what());
  }
}

void BulletPhysics::WriteBack(Engine& engine) {
  for (auto& [key, rec] : records_) {
    Record& r = *rec;
    if (!r.solid || r.motion != Motion::Dynamic) continue;
    SceneObject* o = engine.Resolve(r.id);
    if (!o) continue;
    GameObject g = engine.Handle(r.id);
    Transform tf = g.transform();
    Pose p = world_->GetPose(r.solid);
    tf.SetPosition(p.position);
    tf.SetRotation(p.rotation);
    r.solidPose = Pose{tf.position(), tf.rotation()};  // as the scene holds it, for exact comparison
    if (auto* rb = g.TryGet<Rigidbody>()) {
      rb->velocity_ = world_->LinearVelocity(r.solid);
      rb->angularVelocity_ = world_->AngularVelocity(r.solid);
    }
    if (physics::Vehicle* car = world_->FindVehicle(r.solid)) {
      for (int i = 0; i < car->wheelCount() && i < static_cast<int>(r.wheels.size()); ++i) {
        if (!engine.Resolve(r.wheels[i])) continue;
        if (auto* w = engine.Handle(r.wheels[i]).TryGet<WheelCollider>()) {
          w->grounded_ = car->reading(i).grounded;
          w->rpm_ = car->reading(i).rpm;
        }
      }
    }
  }
}

void BulletPhysics::Dispatch(Engine& engine) {
  // Copies: handlers may switch colliders off or end the scene while we walk the events.
  auto triggers = world_->triggerEvents();
  auto contacts = world_->contactEvents();
  auto name = [&](ObjectId id) {
    SceneObject* o = engine.Resolve(id);
    return o ? o->name : std::string();
  };
  for (const auto& e : triggers) {
    ObjectId a = IdOf(e.a), b = IdOf(e.b);
    TellTrigger(engine, a, b, e.enter);
    if (!world_) return;
    TellTrigger(engine, b, a, e.enter);
    if (!world_) return;
  }
  for (const auto& e : contacts) {
    for (int side = 0; side < 2; ++side) {
      ObjectId self = IdOf(side == 0 ? e.a : e.b), other = IdOf(side == 0 ? e.b : e.a);
      SceneObject* s = engine.Resolve(self);
      SceneObject* o = engine.Resolve(other);
      if (!s || s->removed || !o) continue;
      float sign = side == 0 ? 1.0f : -1.0f;
      Collision c;
      c.other = engine.Handle(other);
      c.collider = FirstCollider(*o, true);
      if (!c.collider) c.collider = FirstCollider(*o, false);  // null only for a bare terrain
      c.relativeVelocity = e.relativeVelocity * sign;  // this object's velocity minus the other's
      nlohmann::json points = nlohmann::json::array();
      for (const auto& p : e.points) {
        c.contacts.push_back({p.point, p.normal * sign});  // normals point towards this object
        points.push_back({p.point.x, p.point.y, p.point.z});
      }
      engine.trace().Event("collision", {{"object", s->name}, {"other", name(other)}, {"points", points}});
      engine.DispatchCollision(self, c);
      if (!world_) return;
    }
  }
}

void BulletPhysics::TellTrigger(Engine& engine, ObjectId self, ObjectId other, bool enter) {
  SceneObject* s = engine.Resolve(self);
  SceneObject* o = engine.Resolve(other);
  if (!s || s->removed || !o) return;
  Collider* col = FirstCollider(*o, true);
  if (!col) col = FirstCollider(*o, false);
  if (!col) return;  // a bare terrain has no collider component to hand over
  engine.trace().Event("trigger", {{"object", s->name}, {"other", o->name}, {"phase", enter ? "enter" : "exit"}});
  engine.DispatchTrigger(self, *col, enter);
}

void BulletPhysics::ObjectsRemoving(Engine& engine) {
  if (!world_) return;
  std::vector<std::uint64_t> leaving;
  for (auto& [key, rec] : records_)
    if (SceneObject* o = engine.Resolve(rec->id); (!o || o->removed) && (rec->solid || rec->trigger)) leaving.push_back(key);
  for (std::uint64_t key : leaving) {
    for (std::uint64_t partner : world_->ForgetOverlaps(key)) {
      TellTrigger(engine, IdOf(partner), IdOf(key), false);
      if (!world_) return;
    }
    auto it = records_.find(key);
    if (it == records_.end()) continue;
    if (it->second->solid) world_->Remove(it->second->solid);
    if (it->second->trigger) world_->Remove(it->second->trigger);
    records_.erase(it);
  }
}

ObjectId BulletPhysics::Pick(Engine& engine, float x, float y) {
  if (!world_) return {};
  GameObject cam = engine.MainCamera();
  if (!cam) return {};
  auto* camera = cam.TryGet<Camera>();
  float fov = camera ? camera->fieldOfView : 60.0f;
  float reach = camera ? camera->farClip : 1000.0f;
  Transform t = cam.transform();
  float tanHalf = std::tan(glm::radians(fov) * 0.5f);
  // Screen x grows along the camera's right axis, screen y along its up axis.
  Vec3 dir = t.forward() + t.right() * ((2 * x - 1) * tanHalf * aspect_) + t.up() * ((2 * y - 1) * tanHalf);
  Vec3 from = t.position();
  auto hit = world_->Raycast(from, from + glm::normalize(dir) * reach, true);
  if (!hit) return {};
  return IdOf(hit->key);
}

}  // namespace pradera
