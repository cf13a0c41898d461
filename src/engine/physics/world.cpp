#include "engine/physics/world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/physics/shapes.h"
#include "engine/physics/vehicle.h"

namespace pradera::physics {
namespace {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// The object's pose is its origin; Bullet's is the centre of mass, `com` in object space.
btTransform BodyTransform(const Pose& pose, Vec3 com) {
  btTransform t(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * com));
  return t;
}

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

// Below these (m/s, rad/s) for Bullet's two seconds, a moving body falls asleep: low enough that
// a slow slide or roll goes on to its end.
constexpr float kSleepSpeed = 0.15f, kSleepSpin = 0.15f;

PairKey Ordered(std::uint64_t a, std::uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

}  // namespace

struct PartInfo {
  std::uint64_t tag = 0;
  float friction = 0.6f, bounciness = 0;
};

struct World::Body {
  World::Impl* impl = nullptr;
  BodyId id;
  std::uint64_t key = 0;
  std::vector<PartInfo> parts;  // in the order of the compound's children
  Motion motion = Motion::Static;
  bool trigger = false;
  Vec3 com{0, 0, 0};
  ShapeStore store;
  std::unique_ptr<btCollisionObject> object;
  btRigidBody* rigid = nullptr;  // object, when it is a rigid body
};

struct ContactStart {
  const btCollisionObject* a = nullptr;
  const btCollisionObject* b = nullptr;
  Vec3 relativeVelocity{0, 0, 0};  // a minus b
};

// A pair of parts that overlaps or touches: the bodies' keys, their objects (a pair of sleeping
// bodies is not tested, so it stays as it was; null once a body has left the world), and for a
// touch the steps since it last touched.
struct Overlap {
  PairKey keys;
  const btCollisionObject* object0 = nullptr;
  const btCollisionObject* object1 = nullptr;
  int missed = 0;
  bool Sleeping() const { return object0 && object1 && !object0->isActive() && !object1->isActive(); }
};

struct World::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::vector<ContactStart> started;  // filled inside the step
  std::map<PairKey, Overlap> triggersBefore;  // by part tags
  std::map<PairKey, Overlap> touchingBefore;
};

namespace {

// The part of a body that a contact point or ray hit names: a compound's child index, or the
// only part. Anything else (a triangle index inside a concave part) falls back to the first.
const PartInfo* PartAt(const World::Body& b, int index) {
  if (b.parts.empty()) return nullptr;
  if (b.parts.size() > 1 && index >= 0 && static_cast<std::size_t>(index) < b.parts.size()) return &b.parts[index];
  return &b.parts[0];
}

std::uint64_t TagAt(const World::Body& b, int index) {
  const PartInfo* p = PartAt(b, index);
  return p && p->tag ? p->tag : b.key;
}

// Every contact takes its parts' materials: friction multiplied (either side at 0 is ice; two
// plain colliders give Bullet's usual 0.36), bounciness the larger (a bouncy ball bounces on
// any ground).
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0, const btCollisionObjectWrapper* w1,
                    int, int index1) {
  auto* a = static_cast<const World::Body*>(w0->getCollisionObject()->getUserPointer());
  auto* b = static_cast<const World::Body*>(w1->getCollisionObject()->getUserPointer());
  const PartInfo* pa = a ? PartAt(*a, index0) : nullptr;
  const PartInfo* pb = b ? PartAt(*b, index1) : nullptr;
  if (!pa || !pb) return false;
  cp.m_combinedFriction = pa->friction * pb->friction;
  cp.m_combinedRestitution = std::max(pa->bounciness, pb->bounciness);
  return true;
}

// The smallest distance from a part's centre to its surface: the size of what may tunnel.
float InnerRadius(const ShapePart& p) {
  switch (p.kind) {
    case ShapePart::Kind::Box: return std::min({p.halfExtents.x, p.halfExtents.y, p.halfExtents.z});
    case ShapePart::Kind::Sphere:
    case ShapePart::Kind::Capsule: return p.radius;
    default: return 0;
  }
}

Vec3 PointVelocity(const btCollisionObject* o, const btVector3& point) {
  const btRigidBody* rb = btRigidBody::upcast(o);
  if (!rb || rb->isStaticOrKinematicObject()) return {0, 0, 0};
  return FromBt(rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition()));
}

// Bullet calls this inside the step, before the solver, when a manifold gets its first point:
// the only moment the velocities are still those of the approach.
void OnContactStarted(btPersistentManifold* const& manifold) {
  auto* a = static_cast<World::Body*>(manifold->getBody0()->getUserPointer());
  auto* b = static_cast<World::Body*>(manifold->getBody1()->getUserPointer());
  if (!a || !b || !a->impl || a->impl != b->impl) return;
  btVector3 pa = manifold->getBody0()->getWorldTransform().getOrigin();
  btVector3 pb = manifold->getBody1()->getWorldTransform().getOrigin();
  if (manifold->getNumContacts() > 0) {
    pa = manifold->getContactPoint(0).getPositionWorldOnA();
    pb = manifold->getContactPoint(0).getPositionWorldOnB();
  }
  ContactStart s;
  s.a = manifold->getBody0();
  s.b = manifold->getBody1();
  s.relativeVelocity = PointVelocity(s.a, pa) - PointVelocity(s.b, pb);
  a->impl->started.push_back(s);
}

struct SkipTriggersRay : btCollisionWorld::ClosestRayResultCallback {
  SkipTriggersRay(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!hitTriggers && !o->hasContactResponse()) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A compound names its child in the triangle index.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  bool hitTriggers;
  int child = -1;
};

}  // namespace

World::World() : impl_(std::make_unique<Impl>()) {
  // One global hook in Bullet; it finds its world through the bodies' user pointers.
  gContactStartedCallback = &OnContactStarted;
  gContactAddedCallback = &OnContactAdded;
  dynamics_ = new btDiscreteDynamicsWorld(&impl_->dispatcher, &impl_->broadphase, &impl_->solver, &impl_->config);
  dynamics_->setGravity(btVector3(0, -9.81f, 0));
  dynamics_->setForceUpdateAllAabbs(false);  // what sleeps keeps its bounds
}

World::~World() {
  for (auto& v : vehicles_) v.reset();
  for (auto& [id, body] : bodies_) dynamics_->removeCollisionObject(body->object.get());
  bodies_.clear();
  delete dynamics_;
}

BodyId World::Add(const BodyDesc& d) {
  if (d.motion == Motion::Dynamic && !(d.mass > 0)) throw std::invalid_argument("a moving body needs a mass above 0");
  auto body = std::make_unique<Body>();
  body->impl = impl_.get();
  body->id = BodyId{nextId_++};
  body->key = d.key;
  body->motion = d.motion;
  body->trigger = d.trigger;
  body->com = d.motion == Motion::Dynamic ? d.centerOfMass : Vec3(0);
  for (const auto& p : d.parts) body->parts.push_back({p.tag, p.friction, p.bounciness});
  if (d.parts.empty()) {
    body->store.shapes.push_back(std::make_unique<btCompoundShape>());
    body->store.root = body->store.shapes.back().get();
  } else {
    BuildShape(d, body->store);
  }

  btTransform start = BodyTransform(d.pose, body->com);
  int group = btBroadphaseProxy::StaticFilter;
  int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  if (d.motion == Motion::Static) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(body->store.root);
    obj->setWorldTransform(start);
    body->object = std::move(obj);
  } else {
    float mass = d.motion == Motion::Dynamic ? d.mass : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
      if (d.parts.empty())
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
      else
        body->store.root->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body->store.root, inertia);
    info.m_startWorldTransform = start;
    info.m_linearDamping = 1.0f - std::exp(-std::max(0.0f, d.drag));
    info.m_angularDamping = 1.0f - std::exp(-std::max(0.0f, d.angularDrag));
    auto rb = std::make_unique<btRigidBody>(info);
    if (d.motion == Motion::Kinematic) rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->rigid = rb.get();
    body->object = std::move(rb);
    group = btBroadphaseProxy::DefaultFilter;
    mask = btBroadphaseProxy::AllFilter;
  }
  btCollisionObject& o = *body->object;
  o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  // A moving body falls asleep once it has lain still a while and wakes when something active
  // touches it or code moves or pushes it; asleep, Bullet neither moves nor tests it against
  // what sleeps too. Ground and walls sleep from the start: only what moves against them is
  // tested. Kinematic bodies follow code and stay awake.
  if (d.motion == Motion::Static) {
    o.setActivationState(ISLAND_SLEEPING);
  } else if (d.motion == Motion::Kinematic) {
    o.setActivationState(DISABLE_DEACTIVATION);
  } else {
    body->rigid->setSleepingThresholds(kSleepSpeed, kSleepSpin);
  }
  if (d.motion == Motion::Dynamic && !d.trigger) {
    // Continuous collision for what is small enough to pass through something thin in one step:
    // moving further than its own inner radius in a step, it is swept as a sphere first.
    float inner = 0;
    for (const auto& p : d.parts)
      if (float r = InnerRadius(p); r > 0) inner = inner > 0 ? std::min(inner, r) : r;
    if (inner > 0) {
      o.setCcdMotionThreshold(inner);
      o.setCcdSweptSphereRadius(inner * 0.8f);
    }
  }
  o.setUserPointer(body.get());
  if (d.trigger) o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (body->rigid) {
    dynamics_->addRigidBody(body->rigid, group, mask);
    if (d.motion == Motion::Dynamic && !d.gravity) body->rigid->setGravity(btVector3(0, 0, 0));
    if (d.motion == Motion::Dynamic && d.gravity) body->rigid->setGravity(dynamics_->getGravity());
  } else {
    dynamics_->addCollisionObject(&o, group, mask);
  }
  BodyId id = body->id;
  bodies_[id.value] = std::move(body);
  return id;
}

void World::Remove(BodyId id) {
  auto it = bodies_.find(id.value);
  if (it == bodies_.end()) return;
  std::erase_if(vehicles_, [&](const std::unique_ptr<Vehicle>& v) { return &v->chassis() == it->second->rigid; });
  btCollisionObject* o = it->second->object.get();
  std::erase_if(impl_->started, [&](const ContactStart& s) { return s.a == o || s.b == o; });
  for (auto* pairs : {&impl_->triggersBefore, &impl_->touchingBefore})
    for (auto& [tags, pair] : *pairs) {
      if (pair.object0 == o) pair.object0 = nullptr;
      if (pair.object1 == o) pair.object1 = nullptr;
    }
  dynamics_->removeCollisionObject(o);
  bodies_.erase(it);
}

// Wakes the moving bodies whose bounds meet the body's: what lay on or against a static body that
// code moves away, or where it is put (Bullet tests no pair of sleepers).
void World::WakeAround(const btCollisionObject& o) {
  struct Wake : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!other->isStaticOrKinematicObject()) other->activate(true);
      return true;
    }
  } wake;
  btVector3 from, to;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), from, to);
  dynamics_->getBroadphase()->aabbTest(from, to, wake);
}

bool World::Resting(BodyId id) const {
  auto it = bodies_.find(id.value);
  return it != bodies_.end() && it->second->motion == Motion::Dynamic && !it->second->object->isActive();
}

void World::RestWith(BodyId rider, bool resting) {
  auto it = bodies_.find(rider.value);
  if (it == bodies_.end() || it->second->motion != Motion::Kinematic) return;
  it->second->object->forceActivationState(resting ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

std::size_t World::restingCount() const {
  return static_cast<std::size_t>(std::count_if(bodies_.begin(), bodies_.end(), [](const auto& kv) {
    return kv.second->motion == Motion::Dynamic && !kv.second->object->isActive();
  }));
}

void World::Teleport(BodyId id, const Pose& pose) {
  auto it = bodies_.find(id.value);
  if (it == bodies_.end()) return;
  Body& b = *it->second;
  if (b.motion == Motion::Static) WakeAround(*b.object);
  btTransform t = BodyTransform(pose, b.com);
  b.object->setWorldTransform(t);
  b.object->setInterpolationWorldTransform(t);
  if (b.rigid) {
    b.rigid->setCenterOfMassTransform(t);
    b.rigid->clearForces();
    if (b.motion == Motion::Dynamic) b.rigid->activate(true);
  }
  dynamics_->updateSingleAabb(b.object.get());
  if (b.motion == Motion::Static) WakeAround(*b.object);
}

void World::MoveKinematic(BodyId id, const Pose& pose) {
  auto it = bodies_.find(id.value);
  if (it == bodies_.end()) return;
  Body& b = *it->second;
  if (!b.rigid || b.motion != Motion::Kinematic) {
    Teleport(id, pose);
    return;
  }
  // Bullet takes a kinematic body's velocity from its last pose to this one at the next step.
  b.rigid->setWorldTransform(BodyTransform(pose, b.com));
  dynamics_->updateSingleAabb(b.object.get());
}

Pose World::GetPose(BodyId id) const {
  const Body& b = *bodies_.at(id.value);
  const btTransform& t = b.object->getWorldTransform();
  Pose p;
  p.rotation = glm::normalize(FromBt(t.getRotation()));
  p.position = FromBt(t.getOrigin()) - p.rotation * b.com;
  return p;
}

Vec3 World::LinearVelocity(BodyId id) const {
  const Body& b = *bodies_.at(id.value);
  if (!b.rigid) return Vec3(0);
  for (auto& v : vehicles_)
    if (&v->chassis() == b.rigid) return v->movingVelocity();
  return FromBt(b.rigid->getLinearVelocity());
}

Vec3 World::AngularVelocity(BodyId id) const {
  const Body& b = *bodies_.at(id.value);
  return b.rigid ? FromBt(b.rigid->getAngularVelocity()) : Vec3(0);
}

void World::SetLinearVelocity(BodyId id, Vec3 v) {
  Body& b = *bodies_.at(id.value);
  if (!b.rigid || b.motion != Motion::Dynamic) return;
  b.rigid->activate(true);
  b.rigid->setLinearVelocity(ToBt(v));
  if (Vehicle* car = FindVehicle(id)) car->NoteVelocity(v);
}

void World::SetAngularVelocity(BodyId id, Vec3 w) {
  Body& b = *bodies_.at(id.value);
  if (!b.rigid || b.motion != Motion::Dynamic) return;
  b.rigid->activate(true);
  b.rigid->setAngularVelocity(ToBt(w));
}

void World::ApplyForce(BodyId id, Vec3 force) {
  Body& b = *bodies_.at(id.value);
  if (!b.rigid || b.motion != Motion::Dynamic) return;
  b.rigid->activate(true);
  b.rigid->applyCentralForce(ToBt(force));
}

void World::ApplyImpulse(BodyId id, Vec3 impulse) {
  Body& b = *bodies_.at(id.value);
  if (!b.rigid || b.motion != Motion::Dynamic) return;
  b.rigid->activate(true);
  b.rigid->applyCentralImpulse(ToBt(impulse));
  if (Vehicle* car = FindVehicle(id)) car->NoteVelocity(FromBt(b.rigid->getLinearVelocity()));
}

Vehicle& World::AddVehicle(BodyId chassis, const std::vector<WheelDesc>& wheels) {
  Body& b = *bodies_.at(chassis.value);
  if (!b.rigid || b.motion != Motion::Dynamic) throw std::invalid_argument("a vehicle needs a moving body");
  std::erase_if(vehicles_, [&](const std::unique_ptr<Vehicle>& v) { return &v->chassis() == b.rigid; });
  b.rigid->forceActivationState(DISABLE_DEACTIVATION);  // its wheels work on it every step
  vehicles_.push_back(std::make_unique<Vehicle>(*dynamics_, *b.rigid, b.com, wheels, VehicleTuning{}));
  return *vehicles_.back();
}

Vehicle* World::FindVehicle(BodyId chassis) {
  auto it = bodies_.find(chassis.value);
  if (it == bodies_.end()) return nullptr;
  for (auto& v : vehicles_)
    if (&v->chassis() == it->second->rigid) return v.get();
  return nullptr;
}

void World::Step() {
  impl_->started.clear();
  for (auto& v : vehicles_) v->BeforeStep(kStep);
  dynamics_->stepSimulation(kStep, 0, kStep);
  for (auto& v : vehicles_) v->AfterStep(kStep);
  GatherEvents();
}

void World::GatherEvents() {
  // A pair of parts counts as touching while its manifold holds a point of theirs at or inside
  // contact; triggers need a real overlap, solids get Bullet's small margin so resting contact
  // does not flicker. Manifolds between sleeping bodies are not looked at: their pairs stay
  // as they were.
  constexpr float kTouchMargin = 0.01f;
  struct Touch {
    const btPersistentManifold* manifold = nullptr;
    Overlap overlap;
    bool swapped = false;  // the lower tag is on the manifold's body1
    std::vector<int> points;
  };
  std::map<PairKey, Overlap> triggersNow;
  std::map<PairKey, Touch> touchingNow;
  int n = impl_->dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
    if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue;
    auto* a = static_cast<const Body*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<const Body*>(m->getBody1()->getUserPointer());
    if (!a || !b || a->key == b->key) continue;
    bool trigger = a->trigger || b->trigger;
    if (!trigger && a->motion != Motion::Dynamic && b->motion != Motion::Dynamic) continue;
    float limit = trigger ? 0.0f : kTouchMargin;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& cp = m->getContactPoint(p);
      if (cp.getDistance() > limit) continue;
      std::uint64_t t0 = TagAt(*a, cp.m_index0), t1 = TagAt(*b, cp.m_index1);
      bool swapped = t1 < t0;
      PairKey tags = Ordered(t0, t1);
      Overlap o{swapped ? PairKey{b->key, a->key} : PairKey{a->key, b->key}, m->getBody0(), m->getBody1()};
      if (trigger) {
        triggersNow.emplace(tags, o);
        continue;
      }
      Touch& t = touchingNow[tags];
      t.manifold = m;
      t.overlap = o;
      t.swapped = swapped;
      t.points.push_back(p);
    }
  }

  triggerEvents_.clear();
  for (auto& [tags, o] : triggersNow)
    if (!impl_->triggersBefore.count(tags)) triggerEvents_.push_back({o.keys.first, o.keys.second, tags.first, tags.second, true});
  for (auto it = impl_->triggersBefore.begin(); it != impl_->triggersBefore.end();) {
    auto& [tags, o] = *it;
    if (triggersNow.count(tags) || o.Sleeping()) {
      ++it;
      continue;
    }
    triggerEvents_.push_back({o.keys.first, o.keys.second, tags.first, tags.second, false});
    it = impl_->triggersBefore.erase(it);
  }
  for (auto& [tags, o] : triggersNow) impl_->triggersBefore.insert_or_assign(tags, o);

  contactEvents_.clear();
  // A body resting against another loses its contact points now and then for a step (it creeps
  // off by a hair and back); a pair that touches again within a few steps goes on touching
  // rather than starting a new contact.
  constexpr int kContactGraceSteps = 6;
  for (auto it = impl_->touchingBefore.begin(); it != impl_->touchingBefore.end();) {
    Overlap& o = it->second;
    if (touchingNow.count(it->first) || o.Sleeping()) {
      ++it;
    } else if (o.missed < kContactGraceSteps) {
      ++o.missed;
      ++it;
    } else {
      it = impl_->touchingBefore.erase(it);
    }
  }
  for (auto& [tags, t] : touchingNow) {
    auto [was, added] = impl_->touchingBefore.insert_or_assign(tags, t.overlap);
    if (!added) continue;
    const btPersistentManifold* m = t.manifold;
    ContactEvent e;
    e.a = t.overlap.keys.first;
    e.b = t.overlap.keys.second;
    e.ta = tags.first;
    e.tb = tags.second;
    float sign = t.swapped ? -1.0f : 1.0f;  // Bullet's normal points from body1 to body0
    for (int p : t.points) {
      const btManifoldPoint& cp = m->getContactPoint(p);
      btVector3 at = t.swapped ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
      e.points.push_back({FromBt(at), FromBt(cp.m_normalWorldOnB) * sign});
    }
    bool found = false;
    for (const auto& s : impl_->started) {
      if ((s.a == m->getBody0() && s.b == m->getBody1()) || (s.a == m->getBody1() && s.b == m->getBody0())) {
        e.relativeVelocity = (s.a == m->getBody0() ? 1.0f : -1.0f) * sign * s.relativeVelocity;
        found = true;
        break;
      }
    }
    if (!found) {
      const btManifoldPoint& cp = m->getContactPoint(t.points[0]);
      Vec3 v = PointVelocity(m->getBody0(), cp.getPositionWorldOnA()) - PointVelocity(m->getBody1(), cp.getPositionWorldOnB());
      e.relativeVelocity = sign * v;
    }
    contactEvents_.push_back(std::move(e));
  }
}

std::vector<std::uint64_t> World::ForgetOverlaps(std::uint64_t tag) {
  std::vector<std::uint64_t> partners;
  for (auto it = impl_->triggersBefore.begin(); it != impl_->triggersBefore.end();) {
    if (it->first.first == tag || it->first.second == tag) {
      partners.push_back(it->first.first == tag ? it->first.second : it->first.first);
      it = impl_->triggersBefore.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(impl_->touchingBefore, [&](const auto& kv) { return kv.first.first == tag || kv.first.second == tag; });
  return partners;
}

std::optional<RayHit> World::Raycast(Vec3 from, Vec3 to, bool hitTriggers) const {
  SkipTriggersRay ray(ToBt(from), ToBt(to), hitTriggers);
  dynamics_->rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
  if (!ray.hasHit()) return std::nullopt;
  auto* body = static_cast<const Body*>(ray.m_collisionObject->getUserPointer());
  if (!body) return std::nullopt;
  RayHit hit;
  hit.key = body->key;
  hit.tag = TagAt(*body, ray.child);
  hit.point = FromBt(ray.m_hitPointWorld);
  hit.normal = FromBt(ray.m_hitNormalWorld);
  hit.distance = glm::length(to - from) * ray.m_closestHitFraction;
  return hit;
}

}  // namespace pradera::physics
