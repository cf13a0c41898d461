// Bodies as the scene builds them: colliders on children joining their Rigidbody's body, events
// to the collider's object and the body's object, materials, force modes, fast small bodies,
// a kinematic body moved by MovePosition, and bodies that fall asleep at rest.
#include "physics/physics_fixture.h"

namespace pradera::bodies_test {
namespace {

using namespace physics_fixture;

using Bodies = PhysicsScene;

TEST_F(Bodies, VehicleWithCollidersOnItsChildrenIsOneBodyAndItsRootHearsEverything) {
  Open("compound");
  GameObject tractor = Obj("Tractor");
  tractor.Get<Rigidbody>().SetVelocity({0, 0, 4});
  t->Frames(60);
  // One body: the children ride along where the scene put them.
  EXPECT_NEAR(Obj("Bumper").transform().position().z - tractor.transform().position().z, 1.7f, 1e-3f);
  EXPECT_NEAR(Obj("Sensor").transform().position().x, 2, 1e-3f);
  t->FramesUntil([] { return !g_collisions.empty(); }, 180);
  t->Frames(2);
  // The root hears each pair once, naming the other party's own collider; the flower hears
  // which of the tractor's colliders went through it.
  EXPECT_EQ(EventsOf("Tractor enter"),
            (std::vector<std::string>{"Tractor enter Post", "Tractor enter Flower", "Tractor enter Flower"}));
  EXPECT_EQ(EventsOf("Flower enter"), (std::vector<std::string>{"Flower enter Bumper", "Flower enter Body"}));
  EXPECT_EQ(EventsOf("Post enter"), (std::vector<std::string>{"Post enter Sensor"}));
  EXPECT_EQ(EventsOf("Bumper enter"), (std::vector<std::string>{"Bumper enter Flower"}));
  std::vector<std::string> contacts;
  for (auto& c : g_collisions) {
    contacts.push_back(c.self + " " + c.other);
    EXPECT_TRUE(c.colliderSet) << c.self;
    EXPECT_EQ(c.bodySet, c.self == "Wall") << c.self;
  }
  std::sort(contacts.begin(), contacts.end());
  EXPECT_EQ(contacts, (std::vector<std::string>{"Bumper Wall", "Tractor Wall", "Wall Bumper"}));
  EXPECT_LT(tractor.transform().position().z, 12 - 0.25f - 1.9f + 0.05f);  // stopped by its bumper
  ExpectNoReports();
}

TEST_F(Bodies, ChildColliderSwitchedOffOrRemovedLeavesTheBody) {
  Open("compound");
  Obj("Bumper").Get<BoxCollider>().SetEnabled(false);
  Obj("Tractor").Get<Rigidbody>().SetVelocity({0, 0, 4});
  t->FramesUntil([] { return !EventsOf("Flower enter").empty(); }, 120);
  EXPECT_EQ(EventsOf("Flower enter"), (std::vector<std::string>{"Flower enter Body"}));
  e().Remove(Obj("Body"));
  t->Frames(1);
  EXPECT_EQ(EventsOf("Flower exit"), (std::vector<std::string>{"Flower exit Body"}));
  EXPECT_EQ(EventsOf("Tractor exit"), (std::vector<std::string>{"Tractor exit Flower"}));
  EXPECT_NEAR(Obj("Tractor").Get<Rigidbody>().velocity().z, 4, 1e-3f);  // the rebuilt body keeps going
  t->Frames(180);
  EXPECT_TRUE(g_collisions.empty());  // nothing solid is left to meet the wall
  ExpectNoReports();
}

TEST_F(Bodies, BodiesMadeOrMovedIntoPlaceAfterTheLoadJoinTheWorld) {
  Open("compound");
  // A clone falls and lands; a static post put under the tractor rides with it.
  GameObject crate = e().Clone(e().assets().Templ("crate", "test"), {20, 3, 0}, Quat(1, 0, 0, 0));
  Obj("Post").transform().SetParent(Obj("Tractor"));
  Obj("Tractor").Get<Rigidbody>().SetVelocity({0, 0, 4});
  t->Frames(60);
  EXPECT_LT(crate.transform().position().y, 2.9f) << "it falls";
  EXPECT_NEAR(Obj("Post").transform().position().z, 8, 0.1f);
  EXPECT_TRUE(EventsOf("Post enter").empty()) << "part of the tractor now: its own sensor does not count";
  // Hidden and shown again, the crate is a body again.
  crate.SetActive(false);
  t->Frames(1);
  crate.transform().SetPosition({20, 3, 0});
  crate.SetActive(true);
  t->Frames(20);
  EXPECT_LT(crate.transform().position().y, 2.9f);
  ExpectNoReports();
}

TEST_F(Bodies, SmallFastBallDoesNotPassThroughAThinPost) {
  for (float speed : {20.0f, 40.0f, 60.0f}) {
    Open("materials");
    g_collisions.clear();
    Obj("Ball").Get<Rigidbody>().SetVelocity({speed, 0, 0});
    t->Frames(30);
    EXPECT_LT(Obj("Ball").transform().position().x, 5) << speed;
    ASSERT_EQ(g_collisions.size(), 1u) << speed;
    EXPECT_EQ(g_collisions[0].other, "Ball");
  }
}

TEST_F(Bodies, BouncinessAndFrictionComeFromBothColliders) {
  // Set on the ground, on the falling ball and the sliding box, or on both.
  struct Case {
    bool onGround, onMover;
    float bounciness, friction;
    bool bounces, slides;
  } cases[] = {{true, true, 0, 0.6f, false, false}, {false, true, 0.9f, 0.6f, true, false}, {true, false, 0.9f, 0.6f, true, false},
               {true, false, 0, 0, false, true},    {false, true, 0, 0, false, true}};
  for (const Case& c : cases) {
    Open("materials");
    for (const char* name : {"Ground", "Drop", "Slider"}) {
      if (std::string(name) == "Ground" ? !c.onGround : !c.onMover) continue;
      auto& col = *Obj(name).TryGet<Collider>();
      col.bounciness = c.bounciness;
      col.friction = c.friction;
    }
    Obj("Slider").Get<Rigidbody>().SetVelocity({5, 0, 0});
    float peak = 0;
    bool landed = false;
    t->FramesUntil(
        [&] {
          float y = Obj("Drop").transform().position().y;
          landed = landed || y < 0.6f;
          if (landed) peak = std::max(peak, y);
          return false;
        },
        120);
    EXPECT_EQ(peak > 2, c.bounces) << c.onGround << c.onMover << " peak " << peak;
    EXPECT_EQ(Obj("Slider").Get<Rigidbody>().velocity().x > 4, c.slides) << c.onGround << c.onMover;
  }
}

TEST_F(Bodies, AddForceModes) {
  // The puck weighs 2 and floats; one step of 1/60 s.
  struct Case {
    ForceMode mode;
    float expected;
  } cases[] = {{ForceMode::Force, 10 / 2.0f / 60}, {ForceMode::Acceleration, 10 / 60.0f}, {ForceMode::Impulse, 5}, {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    Open("materials");
    auto& rb = Obj("Puck").Get<Rigidbody>();
    rb.AddForce({10, 0, 0}, c.mode);
    t->Frames(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
    t->Frames(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f) << "acts once " << static_cast<int>(c.mode);
  }
}

TEST_F(Bodies, KinematicBodyMovedByMovePositionPushesABall) {
  Open("materials");
  GameObject keeper = Obj("Keeper");
  auto& rb = keeper.Get<Rigidbody>();
  t->Frames(10);
  for (int i = 0; i < 30; ++i) {
    rb.MovePosition(keeper.transform().position() + Vec3(0.1f, 0, 0));  // 6 units a second
    t->Frames(1);
  }
  EXPECT_NEAR(keeper.transform().position().x, 3, 1e-3f);
  EXPECT_GT(Obj("Kicked").Get<Rigidbody>().velocity().x, 4);  // pushed along, not just shoved aside
  EXPECT_GT(Obj("Kicked").transform().position().x, 3.5f);
  // Put somewhere by code, it is there at once.
  keeper.transform().SetPosition({20, 0.6f, 10});
  t->Frames(1);
  EXPECT_EQ(keeper.transform().position(), Vec3(20, 0.6f, 10));
  ExpectNoReports();
}

TEST_F(Bodies, InterpolatedBodyMovesEvenlyOnA50HzDisplay) {
  // The puck floats at 6 units a second; at 50 frames a second a frame is 1.2 steps.
  for (bool interpolate : {false, true}) {
    Open("materials");
    GameObject puck = Obj("Puck");
    puck.Get<Rigidbody>().interpolate = interpolate;
    puck.Get<Rigidbody>().SetVelocity({6, 0, 0});
    t->Frames(10, 1 / 50.0f);
    float least = 1e9f, most = 0, x = puck.transform().position().x;
    for (int i = 0; i < 20; ++i) {
      t->Frames(1, 1 / 50.0f);
      float now = puck.transform().position().x;
      least = std::min(least, now - x);
      most = std::max(most, now - x);
      x = now;
    }
    if (interpolate) {
      EXPECT_NEAR(least, 6 / 50.0f, 1e-3f);
      EXPECT_NEAR(most, 6 / 50.0f, 1e-3f);
    } else {
      EXPECT_NEAR(least, 0.1f, 1e-3f);  // one step
      EXPECT_NEAR(most, 0.2f, 1e-3f);   // two
    }
  }
  ExpectNoReports();
}

TEST_F(Bodies, BodyAtRestSleepsKeepsItsOverlapsAndWakesWhenTouchedMovedOrPushed) {
  Open("rest");
  GameObject crate = Obj("Crate");
  auto resting = [&] { return physics.world()->restingCount(); };
  t->Frames(240);
  EXPECT_EQ(resting(), 2u) << "the crate on the ground and the ball in the air";
  const Vec3 at = crate.transform().position();
  const std::size_t events = g_events.size();
  t->Frames(60);
  EXPECT_EQ(crate.transform().position(), at);
  EXPECT_EQ(g_events.size(), events) << "its trigger stays in the ground without a new entry or an exit";

  // Something awake through its trigger is seen; the crate sleeps on.
  Obj("Ball").Get<Rigidbody>().SetVelocity({8, 0, 0});
  t->Frames(150);
  EXPECT_EQ(EventsOf("Crate enter Ball").size(), 1u);
  EXPECT_EQ(EventsOf("Crate exit Ball").size(), 1u);
  EXPECT_EQ(resting(), 1u);
  // A static zone put over it finds it (its box and its trigger), and finds it gone when put
  // away again.
  Obj("Zone").transform().SetPosition(at);
  t->Frames(2);
  EXPECT_EQ(EventsOf("Zone enter Crate").size(), 2u);
  Obj("Zone").transform().SetPosition({15, 1, 0});
  t->Frames(2);
  EXPECT_EQ(EventsOf("Zone exit Crate").size(), 2u);

  // Pushed by code, it rises; put in the air by code, it falls.
  crate.Get<Rigidbody>().SetVelocity({0, 5, 0});
  t->Frames(10);
  EXPECT_GT(crate.transform().position().y, at.y + 0.4f);
  t->Frames(300);
  ASSERT_EQ(resting(), 1u) << "landed and asleep again";
  crate.transform().SetPosition(at + Vec3(0, 3, 0));
  t->Frames(10);
  EXPECT_LT(crate.transform().position().y, at.y + 2.9f);
  t->Frames(300);

  // Landed on by a falling crate, it wakes.
  ASSERT_EQ(resting(), 1u);
  e().Clone(e().assets().Templ("crate", "test"), crate.transform().position() + Vec3(0.4f, 2, 0), Quat(1, 0, 0, 0));
  EXPECT_LT(t->FramesUntil([&] { return resting() == 0; }, 60), 60);
  ExpectNoReports();
}

}  // namespace
}  // namespace pradera::bodies_test
