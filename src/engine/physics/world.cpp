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

PairKey Ordered(std::uint64_t a, std::uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

}  // namespace

struct World::Body {
  World::Impl* impl = nullptr;
  BodyId id;
  std::uint64_t key = 0;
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

struct World::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::vector<ContactStart> started;  // filled inside the step
  std::map<PairKey, bool> triggersBefore;
  std::map<PairKey, bool> touchingBefore;
};

namespace {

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
  bool hitTriggers;
};

}  // namespace

World::World() : impl_(std::make_unique<Impl>()) {
  // One global hook in Bullet; it finds its world through the bodies' user pointers.
  gContactStartedCallback = &OnContactStarted;
  dynamics_ = new btDiscreteDynamicsWorld(&impl_->dispatcher, &impl_->broadphase, &impl_->solver, &impl_->config);
  dynamics_->setGravity(btVector3(0, -9.81f, 0));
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
    info.m_friction = d.friction;
    info.m_restitution = d.restitution;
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
  o.setFriction(d.friction);
  o.setRestitution(d.restitution);
  o.setActivationState(DISABLE_DEACTIVATION);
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
  dynamics_->removeCollisionObject(o);
  bodies_.erase(it);
}

void World::Teleport(BodyId id, const Pose& pose) {
  auto it = bodies_.find(id.value);
  if (it == bodies_.end()) return;
  Body& b = *it->second;
  btTransform t = BodyTransform(pose, b.com);
  b.object->setWorldTransform(t);
  b.object->setInterpolationWorldTransform(t);
  if (b.rigid) {
    b.rigid->setCenterOfMassTransform(t);
    b.rigid->clearForces();
  }
  dynamics_->updateSingleAabb(b.object.get());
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
  b.rigid->setLinearVelocity(ToBt(v));
  if (Vehicle* car = FindVehicle(id)) car->NoteVelocity(v);
}

void World::SetAngularVelocity(BodyId id, Vec3 w) {
  Body& b = *bodies_.at(id.value);
  if (b.rigid && b.motion == Motion::Dynamic) b.rigid->setAngularVelocity(ToBt(w));
}

void World::ApplyForce(BodyId id, Vec3 force) {
  Body& b = *bodies_.at(id.value);
  if (b.rigid && b.motion == Motion::Dynamic) b.rigid->applyCentralForce(ToBt(force));
}

Vehicle& World::AddVehicle(BodyId chassis, const std::vector<WheelDesc>& wheels) {
  Body& b = *bodies_.at(chassis.value);
  if (!b.rigid || b.motion != Motion::Dynamic) throw std::invalid_argument("a vehicle needs a moving body");
  std::erase_if(vehicles_, [&](const std::unique_ptr<Vehicle>& v) { return &v->chassis() == b.rigid; });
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
  // A pair counts as touching while its manifold holds a point at or inside contact; triggers
  // need a real overlap, solids get Bullet's small margin so resting contact does not flicker.
  constexpr float kTouchMargin = 0.01f;
  std::map<PairKey, bool> triggersNow;
  std::map<PairKey, const btPersistentManifold*> touchingNow;
  int n = impl_->dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
    auto* a = static_cast<const Body*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<const Body*>(m->getBody1()->getUserPointer());
    if (!a || !b || a->key == b->key) continue;
    bool trigger = a->trigger || b->trigger;
    float limit = trigger ? 0.0f : kTouchMargin;
    bool touching = false;
    for (int p = 0; p < m->getNumContacts() && !touching; ++p) touching = m->getContactPoint(p).getDistance() <= limit;
    if (!touching) continue;
    PairKey key = Ordered(a->key, b->key);
    if (trigger) {
      triggersNow[key] = true;
    } else if (a->motion == Motion::Dynamic || b->motion == Motion::Dynamic) {
      touchingNow.emplace(key, m);
    }
  }

  triggerEvents_.clear();
  for (auto& [key, _] : triggersNow)
    if (!impl_->triggersBefore.count(key)) triggerEvents_.push_back({key.first, key.second, true});
  for (auto& [key, _] : impl_->triggersBefore)
    if (!triggersNow.count(key)) triggerEvents_.push_back({key.first, key.second, false});
  impl_->triggersBefore = std::move(triggersNow);

  contactEvents_.clear();
  std::map<PairKey, bool> touchingKeys;
  for (auto& [key, m] : touchingNow) {
    touchingKeys[key] = true;
    if (impl_->touchingBefore.count(key)) continue;
    ContactEvent e;
    e.a = key.first;
    e.b = key.second;
    auto* body0 = static_cast<const Body*>(m->getBody0()->getUserPointer());
    float sign = body0->key == e.a ? 1.0f : -1.0f;  // Bullet's normal points from body1 to body0
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& cp = m->getContactPoint(p);
      if (cp.getDistance() > kTouchMargin) continue;
      btVector3 at = body0->key == e.a ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB();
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
    if (!found && m->getNumContacts() > 0) {
      const btManifoldPoint& cp = m->getContactPoint(0);
      Vec3 v = PointVelocity(m->getBody0(), cp.getPositionWorldOnA()) - PointVelocity(m->getBody1(), cp.getPositionWorldOnB());
      e.relativeVelocity = sign * v;
    }
    contactEvents_.push_back(std::move(e));
  }
  impl_->touchingBefore = std::move(touchingKeys);
}

std::vector<std::uint64_t> World::ForgetOverlaps(std::uint64_t key) {
  std::vector<std::uint64_t> partners;
  for (auto it = impl_->triggersBefore.begin(); it != impl_->triggersBefore.end();) {
    if (it->first.first == key || it->first.second == key) {
      partners.push_back(it->first.first == key ? it->first.second : it->first.first);
      it = impl_->triggersBefore.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(impl_->touchingBefore, [&](const auto& kv) { return kv.first.first == key || kv.first.second == key; });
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
  hit.point = FromBt(ray.m_hitPointWorld);
  hit.normal = FromBt(ray.m_hitNormalWorld);
  hit.distance = glm::length(to - from) * ray.m_closestHitFraction;
  return hit;
}

}  // namespace pradera::physics
