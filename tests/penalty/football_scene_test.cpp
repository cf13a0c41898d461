// The shipped football scene with the physics device: the ball never leaves the world. A ball
// kicked hard in any direction stays inside the fence or is counted out and put back, and a ball
// where no vehicle can reach it (under the pitch, on the net) is counted out and put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/bullet_physics.h"
#include "platform/by_name.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::football_scene_test {
namespace {

using testing::AnyObject;
using testing::TestEngine;

class FootballScene : public ::testing::Test {
 protected:
  // A fresh match, past its first presentation.
  void Open() {
    if (t) (*t)->SetDevices({});
    t = std::make_unique<TestEngine>(testing::ShippedContent());
    physics = std::make_unique<BulletPhysics>();
    (*t)->SetDevices({.physics = physics.get()});
    (*t)->Boot(std::string("football"));
    t->Frames(4 * 60);
    ball = t->Object("Pelota");
    spot = t->Object("InicioPelota").transform().position();
  }
  void TearDown() override {
    if (t) (*t)->SetDevices({});
  }
  bool InsideFence(Vec3 p) { return p.x > 82 && p.x < 118 && p.z > 146.5f && p.z < 186.5f && p.y > -0.1f && p.y < 10; }
  std::string BallsLeft() { return AnyObject(t->engine(), "Quedan").Get<Text>().text; }

  std::unique_ptr<TestEngine> t;
  std::unique_ptr<BulletPhysics> physics;
  GameObject ball;
  Vec3 spot;
};

TEST_F(FootballScene, AHardKickStaysInsideTheFenceOrComesBackAsAnOut) {
  const Vec3 kicks[] = {{40, 8, 0}, {-40, 8, 0}, {0, 8, -40}, {0, 25, 30}, {25, 30, 25}, {0, -60, 0}, {-30, 2, 30}};
  for (Vec3 kick : kicks) {
    SCOPED_TRACE(std::to_string(kick.x) + ", " + std::to_string(kick.y) + ", " + std::to_string(kick.z));
    Open();
    ball.transform().SetPosition(spot);
    ball.Get<Rigidbody>().SetVelocity(kick);
    for (int f = 0; f < 4 * 60; ++f) {
      t->Frames(1);
      const Vec3 p = ball.transform().position();
      ASSERT_TRUE(InsideFence(p)) << "frame " << f << ": " << p.x << ", " << p.y << ", " << p.z;
    }
    EXPECT_TRUE((*t)->reports().empty());
  }
}

// Where a child could never reach it: under the pitch, or on the roof of the net.
TEST_F(FootballScene, AnUnreachableBallIsAnOutAndComesBack) {
  const struct {
    const char* where;
    Vec3 at;
  } cases[] = {{"under the pitch", {100, -5, 168}}, {"on the net", {100, 3.4f, 181}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Open();
    ASSERT_EQ(BallsLeft(), "5");
    ball.transform().SetPosition(c.at);
    ball.Get<Rigidbody>().SetVelocity(Vec3(0, -1, 0));
    const int frames = t->FramesUntil([&] { return BallsLeft() == "4"; }, 3 * 60);
    EXPECT_LT(frames, 3 * 60);
    const Vec3 p = ball.transform().position();
    EXPECT_NEAR(p.x, spot.x, 0.3f);
    EXPECT_NEAR(p.z, spot.z, 0.3f);
    EXPECT_GT(p.y, 0);
    EXPECT_TRUE((*t)->reports().empty());
  }
}

// Every character that comes on stage for a penalty cheers: it hops during its presentation,
// each time it comes on, and stands at rest after.
TEST(FootballStage, EveryCharacterHopsWhenItComesOn) {
  TestEngine t(testing::ShippedContent());
  t->Boot(std::string("football"));
  t.Frames(1);
  GameObject match = AnyObject(t.engine(), "Partido");
  for (int stage = 1; stage <= 10; ++stage) {
    const std::string name = "p" + std::to_string(stage);
    SCOPED_TRACE(name);
    CallMethod(match, "Color_pelotas", "Penal");
    GameObject p = AnyObject(t.engine(), name);
    ASSERT_TRUE(p.activeSelf());
    const Transform model = p.transform().Find("Model").transform();
    float highest = 0;
    for (int f = 0; f < 150; ++f) {
      t.Frames(1);
      highest = std::max(highest, model.localPosition().y);
    }
    EXPECT_GT(highest, 0.2f) << "it did not hop";
    EXPECT_NEAR(model.localPosition().y, 0.0f, 1e-4f) << "and it is back at rest";
  }
  EXPECT_TRUE(t->reports().empty());
}

}  // namespace
}  // namespace pradera::football_scene_test
