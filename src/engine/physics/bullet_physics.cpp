#include "engine/physics/bullet_physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/trace.h"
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
    // Four bytes at a time: it runs for every moving body at every step.
    std::uint32_t words[(sizeof(T) + 3) / 4] = {};
    std::memcpy(words, &v, sizeof(T));
    for (std::uint32_t w : words) h = (h ^ w) * 1099511628211ull;
  }
};

bool SamePose(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }

bool IsShape(Component& c) { return (c.As<Terrain>() || c.As<Collider>()) && c.enabled(); }

void AddShapeTo(Signature& sig, Component& c) {
  sig.Add(static_cast<const void*>(&c));
  if (auto* t = c.As<Terrain>()) {
    sig.Add(t->resolution);
    sig.Add(t->size);
    sig.Add(t->heights.size());
    sig.Add(t->version);  // code that edits the heights bumps it
    return;
  }
  auto& col = static_cast<Collider&>(c);
  sig.Add(col.version);
  sig.Add(col.isTrigger);
  sig.Add(col.friction);
  sig.Add(col.bounciness);
  if (auto* sp = c.As<SphereCollider>()) {
    sig.Add(sp->center);
    sig.Add(sp->radius);
  } else if (auto* cap = c.As<CapsuleCollider>()) {
    sig.Add(cap->center);
    sig.Add(cap->radius);
    sig.Add(cap->height);
    sig.Add(cap->direction);
  } else if (auto* m = c.As<MeshCollider>()) {
    sig.Add(static_cast<const void*>(m->mesh.shared().get()));
    if (m->mesh) sig.Add(m->mesh->version);
  }
}

bool HasShape(const SceneObject& o) {
  return std::any_of(o.components.begin(), o.components.end(), [](const auto& c) { return IsShape(*c); });
}

bool HasWheel(const SceneObject& o) {
  return std::any_of(o.components.begin(), o.components.end(), [](const auto& c) { return c->template As<WheelCollider>() && c->enabled(); });
}

}  // namespace

// What a tag stands for.
struct BulletPhysics::Part {
  ObjectId object;                // the collider's object
  ObjectId body;                  // the body's object (the same for a collider on it)
  Collider* collider = nullptr;   // null for a terrain
  Rigidbody* rigidbody = nullptr; // the body's, null for a static collider
};

// An object placed in its body's space, the body's own scale included.
struct BulletPhysics::Placement {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
};

// One shape component found by the walk, placed in its body.
struct Shape {
  Component* component = nullptr;
  ObjectId object;
  Vec3 scale{1, 1, 1}, offset{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

// A body as one walk of the scene finds it.
struct BulletPhysics::Group {
  ObjectId owner;
  Rigidbody* rb = nullptr;
  Pose pose;
  std::vector<Shape> shapes;
  std::vector<ObjectId> wheels;
};

// A body's owner as the device keeps it between steps.
struct BulletPhysics::Record {
  ObjectId id;
  Rigidbody* rb = nullptr;
  std::uint64_t signature = 0;
  bool failed = false;  // the last build was refused; reported once per signature
  Motion motion = Motion::Static;
  BodyId solid, trigger;
  Pose placed;  // where the bodies were last put, as the scene holds the owner's pose
  Pose before, after;  // the owner's pose at the last two steps, for interpolation
  std::uint64_t pushed = 0, moves = 0, turns = 0;
  std::vector<ObjectId> wheels;
  // The body as the last walk found it. The change list says when to walk again (`dirty`: its
  // objects were made, shown, hidden, switched or moved inside it) or to look at its pose again
  // (`moved`: code set its transform or one above).
  Group group;
  Vec3 scale{1, 1, 1};
  bool dirty = true, moved = true;
  bool resting = false;  // its solid sleeps; its triggers sleep with it
};

BulletPhysics::BulletPhysics() = default;
BulletPhysics::~BulletPhysics() = default;

void BulletPhysics::SceneLoaded(DeviceView& engine) {
  world_ = std::make_unique<physics::World>();
  records_.clear();
  byKey_.clear();
  tags_.clear();
  parts_.clear();
  pending_.clear();
  accumulator_ = 0;
  engine.TakeChanges(ChangeReader::Physics);  // the whole scene is read below
  for (ObjectId id : engine.objects())
    if (SceneObject* o = engine.Resolve(id); o && !engine.Resolve(o->parent)) Discover(engine, id);
  Sync(engine);
}

void BulletPhysics::SceneUnloading(DeviceView&) {
  records_.clear();
  byKey_.clear();
  tags_.clear();
  parts_.clear();
  world_.reset();
}

void BulletPhysics::Step(DeviceView& engine, float scaledDt) {
  if (!world_) return;
  Absorb(engine);  // also on frames with no step, so the change list never waits for us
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
  Interpolate(engine);
}

// Bodies that ask for it are shown between their last two steps, as far along as the time not
// yet stepped: on a display that is not 60 Hz they move evenly instead of by 0, 1 or 2 steps a
// frame, and so does a camera that follows them. They run one step behind the simulation.
void BulletPhysics::Interpolate(DeviceView& engine) {
  const float along = std::clamp(accumulator_ / physics::World::kStep, 0.0f, 1.0f);
  for (auto& [key, rec] : records_) {
    Record& r = *rec;
    if (!r.solid || r.motion != Motion::Dynamic || r.resting || !r.rb || !r.rb->interpolate || !engine.Resolve(r.id)) continue;
    Transform tf = engine.Handle(r.id).transform();
    // A handler moved it after the step (a respawn): keep that; the next sync puts the body there.
    if (!SamePose(Pose{tf.position(), tf.rotation()}, r.placed)) continue;
    tf.SetPosition(glm::mix(r.before.position, r.after.position, along));
    tf.SetRotation(glm::slerp(r.before.rotation, r.after.rotation, along));
    r.placed = Pose{tf.position(), tf.rotation()};
  }
}

std::uint64_t BulletPhysics::TagOf(const Component& c) {
  auto [it, added] = tags_.try_emplace(&c, 0);
  if (added) it->second = nextTag_++;
  return it->second;
}

void BulletPhysics::AddShapes(SceneObject& o, const Placement& rel, Group& g) {
  for (auto& c : o.components)
    if (IsShape(*c)) g.shapes.push_back({c.get(), o.id, rel.scale, rel.position, rel.rotation});
}

void BulletPhysics::Absorb(DeviceView& scene) {
  using K = SceneChange::Kind;
  moved_.clear();
  for (const SceneChange& c : scene.TakeChanges(ChangeReader::Physics)) {
    if (c.kind == K::Created || c.kind == K::Shown || c.kind == K::Reparented || c.kind == K::ComponentEnabled ||
        c.kind == K::ComponentAdded)
      pending_.push_back(c.object);
    if (c.kind == K::Reparented) {
      // The body it left is not known any more: every body is walked again.
      for (auto& [key, r] : records_) r->dirty = true;
      continue;
    }
    SceneObject* o = scene.Resolve(c.object);
    if (!o) continue;
    MarkTree(scene, *o, c.kind != K::Moved);
    if (byKey_.count(KeyOf(o->id))) continue;
    // A part of the body above it, if any.
    for (SceneObject* p = scene.Resolve(o->parent); p; p = scene.Resolve(p->parent))
      if (auto it = byKey_.find(KeyOf(p->id)); it != byKey_.end()) {
        it->second->dirty = true;
        break;
      }
  }
}

// The bodies at and below `o` after a change there: walked again, or only looked at where they
// are now after a move. What one move has marked, the next one below it skips (a bone chain).
void BulletPhysics::MarkTree(DeviceView& scene, SceneObject& o, bool walk) {
  if (!walk && !moved_.insert(KeyOf(o.id)).second) return;
  if (auto it = byKey_.find(KeyOf(o.id)); it != byKey_.end()) (walk ? it->second->dirty : it->second->moved) = true;
  for (ObjectId child : o.children)
    if (SceneObject* ch = scene.Resolve(child)) MarkTree(scene, *ch, walk);
}

// Keeps a record for every body at or below `id` that has none yet: a Rigidbody's object, or an
// object with colliders and no Rigidbody above it. What is already kept finds its own changes.
void BulletPhysics::Discover(DeviceView& scene, ObjectId id) {
  SceneObject* o = scene.Resolve(id);
  if (!o || o->removed || !scene.ActiveInHierarchy(*o)) return;
  bool underBody = false;
  for (SceneObject* p = scene.Resolve(o->parent); p && !underBody; p = scene.Resolve(p->parent)) underBody = FirstOf<Rigidbody>(*p);
  DiscoverTree(scene, *o, underBody);
}

void BulletPhysics::DiscoverTree(DeviceView& scene, SceneObject& o, bool underBody) {
  if (!o.activeSelf || o.removed) return;
  bool body = FirstOf<Rigidbody>(o) != nullptr;
  if (body || (!underBody && HasShape(o))) {
    auto& slot = records_[KeyOf(o.id)];
    if (!slot) {
      slot = std::make_unique<Record>();
      slot->id = o.id;
      byKey_[KeyOf(o.id)] = slot.get();
    }
  }
  for (ObjectId child : o.children)
    if (SceneObject* ch = scene.Resolve(child)) DiscoverTree(scene, *ch, underBody || body);
}

// The body a record stands for as the scene has it now, placed from the local values so its
// parts read the same bits every step however it moves. False when it is no body any more.
bool BulletPhysics::Gather(DeviceView& scene, const Record& r, Group& g) {
  SceneObject* o = scene.Resolve(r.id);
  if (!o || o->removed || !scene.ActiveInHierarchy(*o)) return false;
  Rigidbody* rb = FirstOf<Rigidbody>(*o);
  if (!rb) {
    if (!HasShape(*o)) return false;
    for (SceneObject* p = scene.Resolve(o->parent); p; p = scene.Resolve(p->parent))
      if (FirstOf<Rigidbody>(*p)) return false;  // it joined the body above
  }
  Transform tf = scene.Handle(r.id).transform();
  g = Group{r.id, rb, Pose{tf.position(), tf.rotation()}, {}, {}};
  Placement rel{Vec3(0), Quat(1, 0, 0, 0), tf.lossyScale()};
  AddShapes(*o, rel, g);
  if (!rb) return true;
  if (!rb->isKinematic && HasWheel(*o)) g.wheels.push_back(o->id);
  for (ObjectId child : o->children)
    if (SceneObject* ch = scene.Resolve(child)) GatherTree(scene, *ch, rel, g);
  return true;
}

// Down to the next Rigidbody: its colliders and wheels join the body.
void BulletPhysics::GatherTree(DeviceView& scene, SceneObject& o, const Placement& parentRel, Group& g) {
  if (!o.activeSelf || o.removed || FirstOf<Rigidbody>(o)) return;
  Placement rel{parentRel.position + parentRel.rotation * (parentRel.scale * o.localPosition),
                glm::normalize(parentRel.rotation * o.localRotation), parentRel.scale * o.localScale};
  AddShapes(o, rel, g);
  if (!g.rb->isKinematic && HasWheel(o)) g.wheels.push_back(o.id);
  for (ObjectId child : o.children)
    if (SceneObject* ch = scene.Resolve(child)) GatherTree(scene, *ch, rel, g);
}

void BulletPhysics::Sync(DeviceView& engine) {
  Absorb(engine);
  std::sort(pending_.begin(), pending_.end(), [](ObjectId a, ObjectId b) { return KeyOf(a) < KeyOf(b); });
  pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
  for (ObjectId id : pending_) Discover(engine, id);
  pending_.clear();
  std::vector<std::uint64_t> gone;
  for (auto& [key, slot] : records_) {
    Record& r = *slot;
    if (r.dirty) {
      Group fresh;
      if (!Gather(engine, r, fresh)) {
        // Switched off, hidden, removed or stripped of its colliders: its bodies go, and the next
        // step reports the exits of whatever they overlapped.
        gone.push_back(key);
        continue;
      }
      r.group = std::move(fresh);
      r.scale = engine.Handle(r.id).transform().lossyScale();
      r.dirty = false;
      r.moved = true;
    }
    Group& g = r.group;
    r.rb = g.rb;
    Rigidbody* rb = g.rb;
    // At rest nothing of it changes but what the change list or its Rigidbody says.
    if (r.resting && !r.moved && !r.failed && rb && rb->moves == r.moves && rb->turns == r.turns && rb->pushed == r.pushed &&
        rb->velocityChange == Vec3(0) && rb->force == Vec3(0))
      continue;

    Signature sig;
    if (rb) {
      sig.Add(rb->mass);
      sig.Add(rb->isKinematic);
      sig.Add(rb->useGravity);
      sig.Add(rb->drag);
      sig.Add(rb->angularDrag);
      sig.Add(rb->centerOfMass);
    }
    for (const Shape& s : g.shapes) {
      AddShapeTo(sig, *s.component);
      sig.Add(s.scale);
      sig.Add(s.offset);
      sig.Add(s.rotation);
    }
    for (ObjectId w : g.wheels) sig.Add(w);
    if (r.signature != sig.h || !r.signature) {
      r.signature = sig.h;
      r.wheels = g.wheels;
      Build(engine, g, r);
    }
    if (r.failed) continue;

    Transform tf = engine.Handle(g.owner).transform();
    Pose now = r.placed;
    if (r.moved) {
      r.moved = false;
      if (tf.lossyScale() != r.scale) {
        r.dirty = true;  // its parts scale with it: walked again at the next step
        continue;
      }
      now = Pose{tf.position(), tf.rotation()};
    }
    bool glide = false;
    if (rb && (rb->moves != r.moves || rb->turns != r.turns)) {
      // MovePosition: a kinematic body glides there over this step and pushes what it meets; a
      // moving one is put there.
      if (rb->moves != r.moves) now.position = rb->movePosition;
      if (rb->turns != r.turns) now.rotation = glm::normalize(rb->moveRotation);
      r.moves = rb->moves;
      r.turns = rb->turns;
      tf.SetPosition(now.position);
      tf.SetRotation(now.rotation);
      now = Pose{tf.position(), tf.rotation()};
      glide = r.motion == Motion::Kinematic;
    }
    // Code moved the object (a respawn, a reset, a mover): put the bodies there.
    if (!SamePose(now, r.placed)) {
      if (r.solid) {
        if (glide) world_->MoveKinematic(r.solid, now);
        else world_->Teleport(r.solid, now);
      }
      if (r.trigger) world_->Teleport(r.trigger, now);
      r.placed = r.before = r.after = now;
    }
    if (rb && r.solid && r.motion == Motion::Dynamic) {
      if (rb->pushed != r.pushed) {
        r.pushed = rb->pushed;
        world_->SetLinearVelocity(r.solid, rb->velocity_);
        world_->SetAngularVelocity(r.solid, rb->angularVelocity_);
      }
      if (rb->velocityChange != Vec3(0)) {
        world_->ApplyImpulse(r.solid, rb->velocityChange * rb->mass);
        rb->velocityChange = Vec3(0);
      }
      if (rb->force != Vec3(0)) {
        world_->ApplyForce(r.solid, rb->force);
        rb->force = Vec3(0);
      }
      if (physics::Vehicle* car = world_->FindVehicle(r.solid)) {
        for (int i = 0; i < car->wheelCount() && i < static_cast<int>(r.wheels.size()); ++i) {
          SceneObject* wo = engine.Resolve(r.wheels[i]);
          WheelCollider* w = wo ? FirstOf<WheelCollider>(*wo) : nullptr;
          if (w) car->SetWheelInput(i, w->motorTorque, w->brakeTorque, w->steerAngle);
          else car->SetWheelInput(i, 0, 0, 0);
        }
      }
    }
    if (r.resting && !world_->Resting(r.solid)) Wake(r);  // moved or pushed by code
  }
  for (std::uint64_t key : gone) {
    Record& r = *records_[key];
    if (r.solid) world_->Remove(r.solid);
    if (r.trigger) world_->Remove(r.trigger);
    records_.erase(key);
    byKey_.erase(key);
  }
}

void BulletPhysics::Build(DeviceView& engine, Group& g, Record& r) {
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

  SceneObject* owner = engine.Resolve(g.owner);
  const std::string ownerName = owner ? owner->name : std::string();
  Rigidbody* rb = g.rb;
  auto fail = [&](const std::string& what) {
    engine.ReportError("physics: '" + ownerName + "': " + what);
    r.failed = true;
  };

  std::vector<ShapePart> solid, trigger;
  for (const Shape& s : g.shapes) {
    ShapePart p;
    std::string error;
    if (!physics::PartOf(*s.component, s.scale, s.offset, s.rotation, p, error)) {
      if (!error.empty()) {
        SceneObject* so = engine.Resolve(s.object);
        fail(so && so != owner ? "'" + so->name + "': " + error : error);
        return;
      }
      continue;
    }
    p.tag = TagOf(*s.component);
    auto* col = s.component->As<Collider>();
    parts_[p.tag] = Part{s.object, g.owner, col, rb};
    (col && col->isTrigger ? trigger : solid).push_back(std::move(p));
  }

  BodyDesc d;
  d.key = KeyOf(g.owner);
  d.pose = g.pose;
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
  r.placed = r.before = r.after = g.pose;
  try {
    // A body needs its solid parts; a Rigidbody moves even with none (it just collides with nothing).
    if (!solid.empty() || rb) {
      BodyDesc s = d;
      s.parts = std::move(solid);
      r.solid = world_->Add(s);
      if (hadDynamic && d.motion == Motion::Dynamic) {
        world_->SetLinearVelocity(r.solid, oldVelocity);
        world_->SetAngularVelocity(r.solid, oldSpin);
      }
    }
    if (!trigger.empty()) {
      BodyDesc t = d;
      t.parts = std::move(trigger);
      t.trigger = true;
      // Triggers carried by a moving body follow it; they never move by themselves.
      if (rb) t.motion = Motion::Kinematic;
      r.trigger = world_->Add(t);
    }
    if (r.solid && d.motion == Motion::Dynamic && !r.wheels.empty()) {
      std::vector<physics::WheelDesc> wheels;
      Quat inv = glm::inverse(g.pose.rotation);
      for (ObjectId wid : r.wheels) {
        GameObject wg = engine.Handle(wid);
        auto& w = wg.Get<WheelCollider>();
        physics::WheelDesc wd;
        wd.connection = inv * (wg.transform().position() - g.pose.position);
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

void BulletPhysics::Wake(Record& r) {
  r.resting = false;
  if (r.trigger) world_->RestWith(r.trigger, false);
}

void BulletPhysics::WriteBack(DeviceView& engine) {
  for (auto& [key, rec] : records_) {
    Record& r = *rec;
    if (!r.solid || r.motion != Motion::Dynamic) continue;
    const bool resting = world_->Resting(r.solid);
    if (resting && r.resting) continue;  // where it was, velocity 0
    if (!resting && r.resting) Wake(r);  // something awake touched it
    if (!engine.Resolve(r.id)) continue;
    GameObject g = engine.Handle(r.id);
    Transform tf = g.transform();
    Pose p = world_->GetPose(r.solid);
    tf.SetPosition(p.position);
    tf.SetRotation(p.rotation);
    r.placed = Pose{tf.position(), tf.rotation()};  // as the scene holds it, for exact comparison
    r.before = r.after;
    r.after = r.placed;
    if (r.trigger) world_->Teleport(r.trigger, r.placed);  // its trigger volumes ride along
    if (r.rb) {
      r.rb->velocity_ = world_->LinearVelocity(r.solid);
      r.rb->angularVelocity_ = world_->AngularVelocity(r.solid);
    }
    if (physics::Vehicle* car = world_->FindVehicle(r.solid)) {
      for (int i = 0; i < car->wheelCount() && i < static_cast<int>(r.wheels.size()); ++i) {
        SceneObject* wo = engine.Resolve(r.wheels[i]);
        if (!wo) continue;
        if (auto* w = FirstOf<WheelCollider>(*wo)) {
          w->grounded_ = car->reading(i).grounded;
          w->rpm_ = car->reading(i).rpm;
        }
      }
    }
    if (resting) {
      // Fallen asleep this step: written once more, still, and left alone until it wakes.
      r.resting = true;
      r.before = r.after;
      if (r.trigger) world_->RestWith(r.trigger, true);
    }
  }
}

void BulletPhysics::Dispatch(DeviceView& engine) {
  // Copies: handlers may switch colliders off or end the scene while we walk the events.
  auto triggers = world_->triggerEvents();
  auto contacts = world_->contactEvents();
  for (const auto& e : triggers) {
    TellTrigger(engine, e.ta, e.tb, e.enter);
    if (!world_) return;
    TellTrigger(engine, e.tb, e.ta, e.enter);
    if (!world_) return;
  }
  for (const auto& e : contacts) {
    TellContact(engine, e.ta, e.tb, e, 1.0f);
    if (!world_) return;
    TellContact(engine, e.tb, e.ta, e, -1.0f);
    if (!world_) return;
  }
}

void BulletPhysics::TellTrigger(DeviceView& engine, std::uint64_t self, std::uint64_t other, bool enter) {
  auto si = parts_.find(self), oi = parts_.find(other);
  if (si == parts_.end() || oi == parts_.end()) return;
  const Part s = si->second, o = oi->second;
  SceneObject* so = engine.Resolve(o.object);
  if (!so || !o.collider) return;  // a bare terrain has no collider component to hand over
  for (ObjectId target : {s.object, s.body}) {
    SceneObject* t = engine.Resolve(target);
    if (!t || t->removed) continue;
    engine.trace().Event("trigger", {{"object", t->name}, {"other", so->name}, {"phase", enter ? "enter" : "exit"}});
    engine.DispatchTrigger(target, *o.collider, enter);
    if (!world_ || s.body == s.object) return;
  }
}

void BulletPhysics::TellContact(DeviceView& engine, std::uint64_t self, std::uint64_t other, const physics::ContactEvent& e,
                                float sign) {
  auto si = parts_.find(self), oi = parts_.find(other);
  if (si == parts_.end() || oi == parts_.end()) return;
  const Part s = si->second, o = oi->second;
  SceneObject* so = engine.Resolve(o.object);
  if (!so) return;
  Collision c;
  c.other = engine.Handle(o.object);
  c.collider = o.collider;  // null only for a bare terrain
  c.rigidbody = o.rigidbody;
  c.relativeVelocity = e.relativeVelocity * sign;  // this side's velocity minus the other's
  nlohmann::json points = nlohmann::json::array();
  for (const auto& p : e.points) {
    c.contacts.push_back({p.point, p.normal * sign});  // normals point towards this side
    points.push_back({p.point.x, p.point.y, p.point.z});
  }
  for (ObjectId target : {s.object, s.body}) {
    SceneObject* t = engine.Resolve(target);
    if (!t || t->removed) continue;
    engine.trace().Event("collision", {{"object", t->name}, {"other", so->name}, {"points", points}});
    engine.DispatchCollision(target, c);
    if (!world_ || s.body == s.object) return;
  }
}

void BulletPhysics::ObjectsRemoving(DeviceView& engine) {
  if (!world_) return;
  auto gone = [&](ObjectId id) {
    SceneObject* o = engine.Resolve(id);
    return !o || o->removed;
  };
  std::vector<std::uint64_t> leaving;
  for (auto& [tag, part] : parts_)
    if (gone(part.object)) leaving.push_back(tag);
  std::sort(leaving.begin(), leaving.end());
  for (std::uint64_t tag : leaving) {
    for (std::uint64_t partner : world_->ForgetOverlaps(tag)) {
      TellTrigger(engine, partner, tag, false);
      if (!world_) return;
      TellTrigger(engine, tag, partner, false);  // the body it belonged to, when that stays
      if (!world_) return;
    }
  }
  for (std::uint64_t tag : leaving) {
    auto it = parts_.find(tag);
    if (it == parts_.end()) continue;
    // A body that stays loses the part: rebuilt at the next step.
    if (auto rec = records_.find(KeyOf(it->second.body)); rec != records_.end()) {
      rec->second->signature = 0;
      rec->second->dirty = true;
    }
    parts_.erase(it);
  }
  std::erase_if(tags_, [&](const auto& kv) { return !parts_.count(kv.second); });
  for (auto it = records_.begin(); it != records_.end();) {
    if (!gone(it->second->id)) {
      ++it;
      continue;
    }
    if (it->second->solid) world_->Remove(it->second->solid);
    if (it->second->trigger) world_->Remove(it->second->trigger);
    byKey_.erase(it->first);
    it = records_.erase(it);
  }
}

ObjectId BulletPhysics::Pick(DeviceView& engine, float x, float y) {
  if (!world_) return {};
  GameObject cam = engine.MainCamera();
  if (!cam) return {};
  auto* camera = cam.TryGet<Camera>();
  float reach = camera ? camera->farClip : 1000.0f;
  Transform t = cam.transform();
  float tanHalf = camera ? camera->TanHalfHeight(aspect_) : std::tan(glm::radians(60.0f) * 0.5f);
  // Screen x grows along the camera's right axis, screen y along its up axis.
  Vec3 dir = t.forward() + t.right() * ((2 * x - 1) * tanHalf * aspect_) + t.up() * ((2 * y - 1) * tanHalf);
  Vec3 from = t.position();
  auto hit = world_->Raycast(from, from + glm::normalize(dir) * reach, true);
  if (!hit) return {};
  if (auto it = parts_.find(hit->tag); it != parts_.end()) return it->second.object;
  return IdOf(hit->key);
}

}  // namespace pradera
