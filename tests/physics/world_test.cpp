// The Bullet world on its own: triggers, contact starts, ray casts, shapes and bad shapes.
#include "engine/physics/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace pradera::physics::world_test {
namespace {

// Half extents, so Box({2, 0.5f, 2}) is 4 wide, 1 high and 4 deep.
ShapePart Box(Vec3 half, Vec3 center = Vec3(0)) {
  ShapePart p;
  p.kind = ShapePart::Kind::Box;
  p.halfExtents = half;
  p.center = center;
  return p;
}

ShapePart Ball(float r) {
  ShapePart p;
  p.kind = ShapePart::Kind::Sphere;
  p.radius = r;
  return p;
}

// Leaves motion and mass at BodyDesc's defaults; Dynamic starts from this and sets both.
BodyDesc Static(std::uint64_t key, ShapePart part, Vec3 at, bool trigger = false) {
  BodyDesc d;
  d.key = key;
  d.parts = {part};
  d.pose.position = at;
  d.trigger = trigger;
  return d;
}

BodyDesc Dynamic(std::uint64_t key, ShapePart part, Vec3 at, float mass = 1) {
  BodyDesc d = Static(key, part, at);
  d.motion = Motion::Dynamic;
  d.mass = mass;
  return d;
}

TEST(PhysicsWorld, BallFallingThroughTriggerEntersOnceAndLeavesOnce) {
  World w;
  // The trigger spans y 4.5 to 5.5. With its radius of 0.25 the ball overlaps it from a centre
  // height of 5.75 down to 4.25.
  w.Add(Static(7, Box({2, 0.5f, 2}), {0, 5, 0}, true));
  w.Add(Dynamic(3, Ball(0.25f), {0, 8, 0}));
  int enters = 0, exits = 0;
  for (int i = 0; i < 120; ++i) {
    w.Step();
    for (const auto& e : w.triggerEvents()) {
      // The ball is `a` although the trigger was added first, so the order of adding does not
      // decide which body comes first.
      EXPECT_EQ(e.a, 3u);
      EXPECT_EQ(e.b, 7u);
      (e.enter ? enters : exits)++;
      // Checked at the moment of the exit: the totals after the loop could not tell an exit that
      // came before its enter.
      if (!e.enter) {
        EXPECT_EQ(enters, 1);
      }
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

TEST(PhysicsWorld, RemovedBodyInsideTriggerLeavesOnTheNextStep) {
  World w;
  w.Add(Static(1, Box({2, 2, 2}), {0, 0, 0}, true));
  // Without gravity the ball stays at the trigger's centre, so only its removal can end the
  // overlap.
  BodyDesc ball = Dynamic(2, Ball(0.25f), {0, 0, 0});
  ball.gravity = false;
  BodyId id = w.Add(ball);
  w.Step();
  ASSERT_EQ(w.triggerEvents().size(), 1u);
  EXPECT_TRUE(w.triggerEvents()[0].enter);
  // Removal happens between steps, so the exit is reported by the next Step. The step after that
  // must have an empty list: events belong to one step and do not pile up.
  w.Remove(id);
  w.Step();
  ASSERT_EQ(w.triggerEvents().size(), 1u);
  EXPECT_FALSE(w.triggerEvents()[0].enter);
  w.Step();
  EXPECT_TRUE(w.triggerEvents().empty());
}

TEST(PhysicsWorld, ContactStartCarriesPointsNormalAndApproachSpeed) {
  World w;
  // The wall's near face is at x = 5 - 0.5 = 4.5, which is where the contact point is expected.
  // The ball, of radius 0.5, touches it when its centre reaches x = 4.
  w.Add(Static(10, Box({0.5f, 3, 3}), {5, 0, 0}));
  BodyDesc ball = Dynamic(20, Ball(0.5f), {0, 0, 0}, 2);
  ball.gravity = false;
  BodyId id = w.Add(ball);
  w.SetLinearVelocity(id, {22, 0, 0});
  // Each step has its own list, so the events are gathered over the whole run. One in total shows
  // that a contact is reported when it starts and not again.
  std::vector<ContactEvent> events;
  for (int i = 0; i < 60; ++i) {
    w.Step();
    events.insert(events.end(), w.contactEvents().begin(), w.contactEvents().end());
  }
  ASSERT_EQ(events.size(), 1u);
  const ContactEvent& e = events[0];
  EXPECT_EQ(e.a, 10u);  // the wall has the lower key
  EXPECT_EQ(e.b, 20u);
  ASSERT_FALSE(e.points.empty());
  EXPECT_NEAR(e.points[0].point.x, 4.5f, 0.1f);
  // Normal from the ball towards the wall; the wall stood still while the ball came at 22 m/s.
  EXPECT_GT(e.points[0].normal.x, 0.9f);
  // The velocity of `a` less that of `b`, 0 - 22 = -22, as it was before the bounce: by the end
  // the ball is slower than 5.
  EXPECT_NEAR(e.relativeVelocity.x, -22.0f, 0.5f);
  EXPECT_LT(w.LinearVelocity(id).x, 5.0f);  // and it bounced off
}

// A box resting on the floor that leaves it for a few steps (it crept off by a hair, as a
// vehicle resting against a hedge does) and comes back goes on touching; one that stayed away
// longer hits the floor anew.
TEST(PhysicsWorld, ContactThatComesBackAtOnceIsNoNewHit) {
  // A gap of 1 or 3 steps counts as the same touch and one of 30 as a new hit. Where between them
  // the limit lies is not fixed here.
  const struct {
    int stepsAway;
    std::size_t newHits;
  } cases[] = {{1, 0}, {3, 0}, {30, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stepsAway);
    World w;
    w.Add(Static(1, Box({5, 0.5f, 5}), {0, -0.5f, 0}));
    BodyId box = w.Add(Dynamic(2, Box({0.5f, 0.5f, 0.5f}), {0, 0.5f, 0}));
    std::size_t hits = 0;
    for (int i = 0; i < 60; ++i) {
      w.Step();
      hits += w.contactEvents().size();
    }
    ASSERT_EQ(hits, 1u) << "it touched down once";
    const Pose resting = w.GetPose(box);
    Pose away = resting;
    away.position.y += 0.2f;
    for (int i = 0; i < c.stepsAway; ++i) {
      // Lifted and stopped again before each step, since gravity acts during every one. Lifted
      // only once, the box would fall the 0.2 back to the floor well within 30 steps.
      w.Teleport(box, away);
      w.SetLinearVelocity(box, Vec3(0));
      w.Step();
      EXPECT_TRUE(w.contactEvents().empty());
    }
    w.Teleport(box, resting);
    // Starts again from zero, so that the first touchdown is not counted with the hits after the
    // return.
    hits = 0;
    for (int i = 0; i < 30; ++i) {
      w.Step();
      hits += w.contactEvents().size();
    }
    EXPECT_EQ(hits, c.newHits);
  }
}

TEST(PhysicsWorld, RayCastSkipsTriggersUnlessAsked) {
  World w;
  // The floor's top is at y = 0, 10 below the ray's start. The trigger above it spans y 2 to 4, so
  // a ray that sees triggers meets it first.
  w.Add(Static(1, Box({5, 0.5f, 5}), {0, -0.5f, 0}));
  w.Add(Static(2, Box({1, 1, 1}), {0, 3, 0}, true));
  auto solid = w.Raycast({0, 10, 0}, {0, -10, 0}, false);
  ASSERT_TRUE(solid);
  EXPECT_EQ(solid->key, 1u);
  EXPECT_NEAR(solid->point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(solid->distance, 10.0f, 1e-3f);
  auto any = w.Raycast({0, 10, 0}, {0, -10, 0}, true);
  ASSERT_TRUE(any);
  EXPECT_EQ(any->key, 2u);
  EXPECT_FALSE(w.Raycast({20, 10, 0}, {20, -10, 0}, true));
}

TEST(PhysicsWorld, HeightFieldStartsAtItsOriginCorner) {
  // Heights rise along x from 0 to 1; a 4 x 2 x 4 field placed at (10, 1, 20).
  auto grid = std::make_shared<HeightGrid>();
  // Five samples across a size of 4 lie 1 apart. A height is scaled by size.y and raised by the
  // position: at world x = 12 the sample is 2 / 4 = 0.5, so the surface is at 0.5 * 2 + 1 = 2.
  grid->resolution = 5;
  grid->size = {4, 2, 4};
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 5; ++x) grid->heights.push_back(x / 4.0f);
  ShapePart part;
  part.kind = ShapePart::Kind::HeightField;
  part.grid = grid;
  World w;
  w.Add(Static(1, part, {10, 1, 20}));
  struct Case {
    float x, z, y;
  };
  for (Case c : {Case{10.0f, 21.0f, 1.0f}, Case{12.0f, 22.0f, 2.0f}, Case{13.0f, 23.5f, 2.5f}, Case{13.9f, 20.5f, 2.95f}}) {
    auto hit = w.Raycast({c.x, 50, c.z}, {c.x, -50, c.z}, false);
    ASSERT_TRUE(hit) << c.x << "," << c.z;
    EXPECT_NEAR(hit->point.y, c.y, 0.02f) << c.x << "," << c.z;
  }
  // One unit outside the corner at x = 10. A field centred on its position would reach from 8 to
  // 12 and be hit here.
  EXPECT_FALSE(w.Raycast({9, 50, 21}, {9, -50, 21}, false));
}

TEST(PhysicsWorld, PoseRoundTripsThroughAnOffsetCentreOfMass) {
  World w;
  BodyDesc d = Dynamic(1, Box({1, 0.5f, 2}), {0, 0, 0}, 5);
  // Bullet keeps a body's transform at its centre of mass, so the offset must be applied on the
  // way in and undone, turned with the body, on the way out.
  d.centerOfMass = {0, -0.4f, 0.3f};
  d.gravity = false;
  BodyId id = w.Add(d);
  Pose p;
  p.position = {3, 4, 5};
  p.rotation = glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 0)));
  w.Teleport(id, p);
  w.Step();
  Pose back = w.GetPose(id);
  EXPECT_NEAR(glm::length(back.position - p.position), 0.0f, 1e-4f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product does not
  // matter.
  EXPECT_NEAR(std::abs(glm::dot(back.rotation, p.rotation)), 1.0f, 1e-5f);
}

TEST(PhysicsWorld, RejectsShapesBulletCannotTake) {
  World w;
  EXPECT_THROW(w.Add(Dynamic(1, Ball(1), {0, 0, 0}, 0)), std::invalid_argument);
  EXPECT_THROW(w.Add(Dynamic(1, Ball(1), {0, 0, 0}, -2)), std::invalid_argument);
  ShapePart mesh;
  mesh.kind = ShapePart::Kind::Mesh;
  mesh.mesh = std::make_shared<MeshData>();
  EXPECT_THROW(w.Add(Static(1, mesh, {0, 0, 0})), std::invalid_argument);
  ShapePart field;
  field.kind = ShapePart::Kind::HeightField;
  auto grid = std::make_shared<HeightGrid>();
  // A resolution of 4 needs 4 * 4 = 16 heights; only 5 are given.
  grid->resolution = 4;
  grid->heights.assign(5, 0.0f);
  field.grid = grid;
  EXPECT_THROW(w.Add(Static(1, field, {0, 0, 0})), std::invalid_argument);
  // An Add that throws must leave no body behind.
  EXPECT_EQ(w.bodyCount(), 0u);
}

TEST(PhysicsWorld, MeshColliderHoldsUpABall) {
  auto mesh = std::make_shared<MeshData>();
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // Both triangles wind so that their normals point up, towards the falling ball.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  ShapePart part;
  part.kind = ShapePart::Kind::Mesh;
  part.mesh = mesh;
  // Stretches the mesh from 5 to 10 each way along x, so the ball at x = 8 lands on it only if the
  // scale is applied.
  part.scale = {2, 1, 2};
  World w;
  w.Add(Static(1, part, {0, 1, 0}));
  BodyId ball = w.Add(Dynamic(2, Ball(0.5f), {8, 3, 0}));
  for (int i = 0; i < 120; ++i) w.Step();
  EXPECT_NEAR(w.GetPose(ball).position.y, 1.5f, 0.05f);
}

TEST(PhysicsWorld, KinematicMoverPushesWhatItMeetsAndATeleportDoesNot) {
  // A paddle swept through a resting ball gives it the paddle's speed; put there at once, none.
  for (bool glide : {true, false}) {
    World w;
    BodyDesc paddle = Static(1, Box({0.2f, 1, 1}), {-1, 0, 0});
    paddle.motion = Motion::Kinematic;
    BodyId p = w.Add(paddle);
    BodyDesc ball = Dynamic(2, Ball(0.3f), {0, 0, 0});
    ball.gravity = false;
    BodyId b = w.Add(ball);
    for (int i = 1; i <= 30; ++i) {
      Pose at;
      // Both ways end at x = 2, beyond the ball at 0. Gliding takes 30 steps of 0.1 and meets the
      // ball on the way; the teleport is there at once and never touches it.
      at.position = {-1 + (glide ? i * 0.1f : 3.0f), 0, 0};  // 6 m/s
      if (glide) w.MoveKinematic(p, at);
      else w.Teleport(p, at);
      w.Step();
    }
    if (glide) {
      EXPECT_GT(w.LinearVelocity(b).x, 4.0f);
    } else {
      EXPECT_LT(w.LinearVelocity(b).x, 4.0f);
    }
  }
}

}  // namespace
}  // namespace pradera::physics::world_test
