#include "engine/physics/vehicle.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace pradera::physics {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// The default raycaster takes the closest hit, so a trigger in a wheel's path would lift the
// wheel off the ground. This one skips the chassis and everything that pushes nothing.
struct GroundRaycaster : btVehicleRaycaster {
  GroundRaycaster(btDiscreteDynamicsWorld& w, const btRigidBody& c) : world(w), chassis(c) {}

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), skip(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o == skip || !o->hasContactResponse()) return false;
      return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* skip;
  };

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    Callback cb(from, to, &chassis);
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

  btDiscreteDynamicsWorld& world;
  const btRigidBody& chassis;
};

}  // namespace

// Runs the vehicle inside the step, noting first the velocity the chassis was moved with.
struct Vehicle::Action : btActionInterface {
  explicit Action(Vehicle& v) : vehicle(v) {}
  void updateAction(btCollisionWorld* world, btScalar dt) override {
    const btVector3& v = vehicle.chassis_.getLinearVelocity();
    vehicle.moving_ = {v.x(), v.y(), v.z()};
    vehicle.vehicle_->updateAction(world, dt);
  }
  void debugDraw(btIDebugDraw*) override {}
  Vehicle& vehicle;
};

Vehicle::Vehicle(btDiscreteDynamicsWorld& world, btRigidBody& chassis, Vec3 centerOfMass,
                 const std::vector<WheelDesc>& wheels, const VehicleTuning& tuning)
    : world_(world), chassis_(chassis), tuning_(tuning) {
  raycaster_ = std::make_unique<GroundRaycaster>(world, chassis);
  btRaycastVehicle::btVehicleTuning t;
  t.m_suspensionStiffness = tuning.suspensionStiffness;
  t.m_suspensionCompression = tuning.dampingCompression;
  t.m_suspensionDamping = tuning.dampingRelaxation;
  t.m_frictionSlip = tuning.frictionSlip;
  float mass = chassis.getInvMass() > 0 ? 1.0f / chassis.getInvMass() : 1.0f;
  t.m_maxSuspensionForce = mass * 9.81f * 8.0f;
  vehicle_ = std::make_unique<btRaycastVehicle>(t, &chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  // Bullet's stiffness is per unit of mass, so the same tuning carries a toy and a tractor.
  t.m_suspensionStiffness = tuning.suspensionStiffness;
  for (const auto& w : wheels) {
    btVector3 at(w.connection.x - centerOfMass.x, w.connection.y - centerOfMass.y, w.connection.z - centerOfMass.z);
    float travel = std::max(0.02f, w.suspensionDistance);
    btWheelInfo& info = vehicle_->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), travel, w.radius, t, w.front);
    info.m_maxSuspensionTravelCm = travel * 100.0f;
    info.m_rollInfluence = tuning.rollInfluence;
    info.m_suspensionStiffness = tuning.suspensionStiffness;
  }
  inputs_.assign(wheels.size(), {});
  spin_.assign(wheels.size(), 0.0f);
  readings_.assign(wheels.size(), {});
  action_ = std::make_unique<Action>(*this);
  world_.addAction(action_.get());
}

Vehicle::~Vehicle() { world_.removeAction(action_.get()); }

void Vehicle::SetWheelInput(int wheel, float motorTorque, float brakeTorque, float steerDegrees) {
  if (wheel < 0 || wheel >= wheelCount()) return;
  inputs_[wheel] = {motorTorque, std::max(0.0f, brakeTorque), steerDegrees};
}

void Vehicle::BeforeStep(float dt) {
  for (int i = 0; i < wheelCount(); ++i) {
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    const Input& in = inputs_[i];
    float r = std::max(0.05f, info.m_wheelsRadius);
    float drive = in.motor;
    if (readings_[i].grounded) {
      // The ground takes at most what the load and grip allow; the rest goes into spin.
      float limit = tuning_.grip * readings_[i].load * r;
      drive = std::clamp(in.motor, -limit, limit);
    }
    vehicle_->applyEngineForce(drive / r, i);
    vehicle_->setBrake(in.brake / r * dt, i);
    vehicle_->setSteeringValue(in.steer * kTwoPi / 360.0f, i);
  }
}

void Vehicle::AfterStep(float dt) {
  btTransform chassisT = chassis_.getCenterOfMassTransform();
  btVector3 forward = chassisT.getBasis() * btVector3(0, 0, 1);
  for (int i = 0; i < wheelCount(); ++i) {
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    const Input& in = inputs_[i];
    WheelReading& out = readings_[i];
    float r = std::max(0.05f, info.m_wheelsRadius);
    float inertia = 0.5f * tuning_.wheelMass * r * r;
    out.grounded = info.m_raycastInfo.m_isInContact;
    out.load = out.grounded ? std::max(0.0f, info.m_wheelsSuspensionForce) : 0.0f;
    float& w = spin_[i];
    if (out.grounded) {
      const btVector3& p = info.m_raycastInfo.m_contactPointWS;
      out.contact = {p.x(), p.y(), p.z()};
      float rolling = chassis_.getVelocityInLocalPoint(p - chassis_.getCenterOfMassPosition()).dot(forward) / r;
      float slip = w - rolling;
      float limit = tuning_.grip * out.load * r;
      float excess = std::abs(in.motor) - limit;
      if (excess > 0 && in.brake <= 0) {
        slip += std::copysign(excess, in.motor) / inertia * dt;
      } else {
        // Within its grip a driven tyre still creeps ahead of the ground, the more the larger
        // the share of its grip it uses: a wheel pushing a wall turns on the spot. Grip and
        // brakes pull a slipping wheel back to that.
        float creep = in.brake > 0 || limit <= 0 ? 0.0f : tuning_.creep * in.motor / limit / r;
        float pull = (limit + in.brake) / inertia * dt;
        float off = slip - creep;
        slip = std::abs(off) <= pull ? creep : slip - std::copysign(pull, off);
      }
      w = rolling + slip;
    } else {
      w += in.motor / inertia * dt;
      float slow = (in.brake + 0.02f * tuning_.wheelMass) / inertia * dt;
      w = std::abs(w) <= slow ? 0.0f : w - std::copysign(slow, w);
    }
    w = std::clamp(w, -tuning_.maxWheelSpeed, tuning_.maxWheelSpeed);
    out.rpm = w * 60.0f / kTwoPi;
  }
}

}  // namespace pradera::physics
