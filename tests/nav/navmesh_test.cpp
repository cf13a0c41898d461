// Navmesh builds and crowd agents on plain Recast/Detour: paths around obstacles, moving
// targets, stopping distance and the inputs that cannot work.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/nav/crowd.h"
#include "engine/nav/navmesh_build.h"

namespace pradera::nav::navmesh_test {
namespace {

// A 40 x 40 field with a wall across the middle (x = -14..14 at z = 0), open at both ends.
NavInput FieldWithWall() {
  // Boxes are a centre and half sizes: centre y -0.5 with half height 0.5 puts the ground's top at
  // y = 0. The wall stands from y = 0 to 2 and leaves a gap of 6 at each end, from 14 to 20.
  NavInput in;
  in.AddBoxTop({{0, -0.5f, 0}, {20, 0.5f, 20}});
  in.obstacles.push_back({{0, 1, 0}, {14, 1, 0.5f}});
  return in;
}

struct Run {
  Vec3 position;
  float maxAbsXAtWall = 0;
  float steps = 0;
};

TEST(NavMesh, AgentWalksAroundTheWallToItsTarget) {
  NavMeshPtr mesh = BuildNavMesh(FieldWithWall());
  Crowd crowd(*mesh);
  auto agent = crowd.Add({0, 0, -10}, {});
  ASSERT_TRUE(agent);
  ASSERT_TRUE(crowd.SetTarget(*agent, {0, 0, 10}));
  float crossedAt = 0;
  // 1800 steps make 30 simulated seconds. The way round an end is at least about 34 units, two
  // legs of some 17.2 each.
  for (int i = 0; i < 60 * 30; ++i) {
    Vec3 before = crowd.Position(*agent);
    crowd.Update(1.0f / 60);
    Vec3 p = crowd.Position(*agent);
    if (before.z < 0 && p.z >= 0) crossedAt = p.x;
    EXPECT_NEAR(p.y, 0, 0.3f);  // on the ground
  }
  Vec3 end = crowd.Position(*agent);
  EXPECT_LT(glm::length(Vec2(end.x, end.z - 10)), 0.5f);
  // crossedAt stays 0 if the agent never crosses z = 0, so this fails then as well.
  EXPECT_GT(std::abs(crossedAt), 14);  // it went round an end, not through
}

TEST(NavMesh, AgentCatchesATargetThatMovesEveryFrame) {
  NavMeshPtr mesh = BuildNavMesh(FieldWithWall());
  Crowd crowd(*mesh);
  AgentSettings fast;
  fast.speed = 6;
  fast.stoppingDistance = 1;
  auto agent = crowd.Add({-5, 0, -15}, fast);
  ASSERT_TRUE(agent);
  bool caught = false;
  for (int i = 0; i < 60 * 30 && !caught; ++i) {
    float t = i / 60.0f;
    // x swings between 4 and 12, so the agent has to replan while it rounds the wall. Caught means
    // within 1.5, its stopping distance of 1 plus some slack.
    Vec3 target(8 + 4 * std::sin(t * 0.5f), 0, 12);  // behind the wall, drifting
    crowd.SetTarget(*agent, target);
    crowd.Update(1.0f / 60);
    caught = glm::length(Vec2(crowd.Position(*agent).x - target.x, crowd.Position(*agent).z - target.z)) < 1.5f;
  }
  EXPECT_TRUE(caught);
}

TEST(NavMesh, StopsWithinItsStoppingDistanceAndWalksOnWhenTheTargetMoves) {
  NavMeshPtr mesh = BuildNavMesh(FieldWithWall());
  Crowd crowd(*mesh);
  AgentSettings s;
  s.stoppingDistance = 3;
  auto agent = crowd.Add({-10, 0, -10}, s);
  ASSERT_TRUE(agent);
  crowd.SetTarget(*agent, {10, 0, -10});
  for (int i = 0; i < 60 * 15; ++i) crowd.Update(1.0f / 60);
  float gap = glm::length(crowd.Position(*agent) - Vec3(10, 0, -10));
  // The lower bound matters as much as the upper: an agent that ignored its stopping distance
  // would end with a gap near 0.
  EXPECT_GT(gap, 2.5f);
  EXPECT_LT(gap, 3.6f);
  for (int i = 0; i < 60; ++i) crowd.Update(1.0f / 60);
  EXPECT_LT(glm::length(crowd.Velocity(*agent)), 0.2f);
  // Standing near x = 7, the agent is now about 6.7 from the target, well over 3, so it has to set
  // off again.
  crowd.SetTarget(*agent, {10, 0, -16});
  for (int i = 0; i < 60 * 5; ++i) crowd.Update(1.0f / 60);
  EXPECT_LT(glm::length(crowd.Position(*agent) - Vec3(10, 0, -16)), 3.6f);
}

TEST(NavMesh, ObstacleTopsAreNotWalkable) {
  NavInput in = FieldWithWall();
  // The top is at y = 4, right at the first query. That query reaches only 0.5 down, so the ground
  // can't answer for it. The second point lies 2 away from the box's face at z = 8.
  in.obstacles.push_back({{10, 2, 10}, {2, 2, 2}});
  NavMeshPtr mesh = BuildNavMesh(in);
  Crowd crowd(*mesh);
  auto onTop = crowd.NearestPoint({10, 4, 10}, {0.5f, 0.5f, 0.5f});
  EXPECT_FALSE(onTop);
  auto beside = crowd.NearestPoint({10, 0, 6}, {0.5f, 1, 0.5f});
  EXPECT_TRUE(beside);
}

TEST(NavMesh, TerrainGridIsWalkable) {
  NavInput in;
  std::vector<float> h(17 * 17);
  for (int z = 0; z < 17; ++z)
    for (int x = 0; x < 17; ++x) h[z * 17 + x] = 0.1f * x / 16.0f;
  in.AddGrid({0, 0, 0}, {32, 10, 32}, 17, h);
  NavMeshPtr mesh = BuildNavMesh(in);
  Crowd crowd(*mesh);
  auto agent = crowd.Add({4, 0, 16}, {});
  ASSERT_TRUE(agent);
  crowd.SetTarget(*agent, {28, 0, 16});
  for (int i = 0; i < 60 * 12; ++i) crowd.Update(1.0f / 60);
  Vec3 p = crowd.Position(*agent);
  EXPECT_NEAR(p.x, 28, 0.5f);
  EXPECT_NEAR(p.y, 28.0f / 32.0f, 0.35f);  // climbed with the ground
}

// A mesh that can't be built throws, while a point off the mesh only gives an empty or false
// result.
TEST(NavMesh, InputsThatCannotWork) {
  EXPECT_THROW(BuildNavMesh(NavInput{}), std::runtime_error);
  NavInput buried;
  buried.AddBoxTop({{0, -0.5f, 0}, {5, 0.5f, 5}});
  // The obstacle reaches 6 each way over a field of 5 and covers its top, leaving nothing to walk
  // on.
  buried.obstacles.push_back({{0, 0, 0}, {6, 3, 6}});
  EXPECT_THROW(BuildNavMesh(buried), std::runtime_error);
  NavMeshPtr mesh = BuildNavMesh(FieldWithWall());
  Crowd crowd(*mesh);
  EXPECT_FALSE(crowd.Add({100, 0, 100}, {}));  // nowhere near the walkable surface
  auto agent = crowd.Add({0, 0, -10}, {});
  ASSERT_TRUE(agent);
  EXPECT_FALSE(crowd.SetTarget(*agent, {200, 0, 0}));
}

TEST(NavMesh, SameInputHashesTheSame) {
  // Two separately built inputs must agree, so the hash has to come from the content and not from
  // addresses.
  EXPECT_EQ(FieldWithWall().Hash(), FieldWithWall().Hash());
  NavInput moved = FieldWithWall();
  moved.obstacles[0].center.x += 1;
  EXPECT_NE(moved.Hash(), FieldWithWall().Hash());
}

}  // namespace
}  // namespace pradera::nav::navmesh_test
