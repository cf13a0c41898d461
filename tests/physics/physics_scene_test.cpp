// The physics and navigation devices on small fixture scenes, through the real engine: a
// driven vehicle through a trigger gate, wheels, a blocked vehicle, contact records, switched
// off colliders, removed objects, a chaser round a wall, the frozen clock and bad scene data.
#include "physics/physics_fixture.h"

#include "engine/core/content_error.h"
#include "engine/nav/navmesh_file.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace pradera::physics_scene_test {
namespace {

using namespace physics_fixture;

TEST_F(PhysicsScene, DrivenVehicleEntersAndLeavesTheGateOnceAndBothAreTold) {
  Open("drive");
  t->Frames(30);  // settle on the suspension
  Hold("forward", true);
  int frames = t->FramesUntil([&] { return Obj("Car").transform().position().x > 25; }, 60 * 15);
  EXPECT_LT(frames, 60 * 15);
  EXPECT_EQ(EventsOf("Gate"), (std::vector<std::string>{"Gate enter Car", "Gate exit Car"}));
  EXPECT_EQ(EventsOf("Car"), (std::vector<std::string>{"Car enter Gate", "Car exit Gate"}));
  auto traced = t->Events("trigger");
  ASSERT_EQ(traced.size(), 4u);
  EXPECT_EQ(traced[0]["phase"], "enter");
  EXPECT_EQ(traced[3]["phase"], "exit");
  // Straight along its forward axis (+x), on its wheels.
  Vec3 p = Obj("Car").transform().position();
  EXPECT_NEAR(p.z, 0, 0.5f);
  EXPECT_GT(Obj("Car").transform().up().y, 0.95f);
  ExpectNoReports();
}

TEST_F(PhysicsScene, WheelsAreGroundedOnTheGroundAndNotInTheAir) {
  Open("drive");
  t->Frames(30);
  for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) EXPECT_TRUE(Obj(w).Get<WheelCollider>().isGrounded()) << w;
  Obj("Car").transform().SetPosition({0, 40, 0});  // a respawn in mid-air
  t->Frames(1);
  for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) EXPECT_FALSE(Obj(w).Get<WheelCollider>().isGrounded()) << w;
  t->Frames(20);
  EXPECT_LT(Obj("Car").transform().position().y, 39.5f);  // falling from where it was put
  EXPECT_GT(Obj("Car").transform().position().y, 37);
}

TEST_F(PhysicsScene, RpmRisesWithThrottle) {
  Open("drive");
  t->Frames(30);
  EXPECT_NEAR(Rpm("WheelRL"), 0, 5);
  Hold("forward", true);
  t->Frames(30);
  float early = Rpm("WheelRL");
  t->Frames(60);
  EXPECT_GT(early, 10);
  EXPECT_GT(Rpm("WheelFL"), 10);                // the front wheels roll along
  EXPECT_GT(Rpm("WheelRL"), Rpm("WheelFL"));    // and the driven ones run a little ahead
  // The wheel objects roll with it: their tops turn towards the front.
  Quat before = Obj("WheelRL").transform().localRotation();
  t->Frames(1);
  Vec3 top0 = before * Vec3(0, 1, 0), top1 = Obj("WheelRL").transform().localRotation() * Vec3(0, 1, 0);
  EXPECT_GT(glm::cross(top0, top1).x, 0) << "rolls about its axle the forward way";
  Hold("forward", false);
  t->Frames(240);
  EXPECT_LT(std::abs(Rpm("WheelRL")), 10);  // let go, it rolls to a stop
  EXPECT_LT(glm::length(Obj("Car").Get<Rigidbody>().velocity()), 0.1f);
}

TEST_F(PhysicsScene, BlockedVehicleSpinsItsWheelsAndStandsStill) {
  Open("blocked");
  t->Frames(30);
  Hold("forward", true);
  t->Frames(120);
  float mean = (std::abs(Rpm("WheelFL")) + std::abs(Rpm("WheelFR")) + std::abs(Rpm("WheelRL")) + std::abs(Rpm("WheelRR"))) / 4;
  EXPECT_GT(mean, 10);  // what the stuck-vehicle recovery looks for
  Vec3 v = Obj("Car").Get<Rigidbody>().velocity();
  EXPECT_LT(glm::dot(v, v), 0.01f);
  EXPECT_LT(Obj("Car").transform().position().z, 0.5f);  // it had 0.4 to go before the wall
}

TEST_F(PhysicsScene, ContactRecordCarriesPointsNormalsAndRelativeVelocity) {
  Open("zone");
  t->FramesUntil([] { return !g_collisions.empty(); }, 120);
  ASSERT_EQ(g_collisions.size(), 2u);  // both parties
  const SeenCollision& drop = g_collisions[0].self == "Drop" ? g_collisions[0] : g_collisions[1];
  const SeenCollision& ground = g_collisions[0].self == "Drop" ? g_collisions[1] : g_collisions[0];
  EXPECT_EQ(drop.other, "Ground");
  EXPECT_EQ(ground.other, "Drop");
  EXPECT_TRUE(drop.colliderSet);
  ASSERT_FALSE(drop.contacts.empty());
  EXPECT_NEAR(drop.contacts[0].point.y, 0, 0.05f);
  EXPECT_NEAR(drop.contacts[0].point.x, -10, 0.05f);
  EXPECT_GT(drop.contacts[0].normal.y, 0.99f);  // towards the ball
  EXPECT_LT(ground.contacts[0].normal.y, -0.99f);
  // Fell 4.5 units: about 9.4 m/s downwards when it struck, before the solver stopped it.
  EXPECT_NEAR(drop.relativeVelocity.y, -std::sqrt(2 * 9.81f * 4.5f), 0.4f);
  EXPECT_NEAR(ground.relativeVelocity.y, -drop.relativeVelocity.y, 1e-4f);
  auto traced = t->Events("collision");
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_FALSE(traced[0]["points"].empty());
  t->Frames(60);
  EXPECT_EQ(g_collisions.size(), 2u);  // resting on the ground is no new contact
}

TEST_F(PhysicsScene, SwitchedOffColliderStopsTapsAndTriggers) {
  Open("zone");
  t->Frames(2);
  EXPECT_EQ(EventsOf("Zone"), (std::vector<std::string>{"Zone enter Ball"}));
  // The crate at (10, 1, 10) seen from the camera 30 up, looking down with +z up the screen.
  float tanHalf = std::tan(glm::radians(30.0f));
  float x = 0.5f + 0.5f * (10 / 29.0f) / (tanHalf * 16 / 9.0f), y = 0.5f + 0.5f * (10 / 29.0f) / tanHalf;
  auto tap = [&] {
    e().PointerDown(x, y);
    e().PointerUp(x, y);
    t->Frames(1);
  };
  tap();
  EXPECT_EQ(EventsOf("Crate"), (std::vector<std::string>{"Crate tap"}));
  Obj("Crate").Get<BoxCollider>().SetEnabled(false);
  t->Frames(1);
  tap();
  EXPECT_EQ(EventsOf("Crate").size(), 1u);

  Obj("Zone").Get<BoxCollider>().SetEnabled(false);
  t->Frames(2);
  EXPECT_EQ(EventsOf("Zone"), (std::vector<std::string>{"Zone enter Ball", "Zone exit Ball"}));
  EXPECT_EQ(EventsOf("Ball"), (std::vector<std::string>{"Ball enter Zone", "Ball exit Zone"}));
  Obj("Zone").Get<BoxCollider>().SetEnabled(true);
  t->Frames(2);
  EXPECT_EQ(EventsOf("Zone").back(), "Zone enter Ball");
  // Hidden while inside: an exit too, and an entry when shown again.
  Obj("Ball").SetActive(false);
  t->Frames(2);
  EXPECT_EQ(EventsOf("Zone").back(), "Zone exit Ball");
  EXPECT_EQ(EventsOf("Zone").size(), 4u);
  ExpectNoReports();
}

TEST_F(PhysicsScene, ChangedBoxSizeReachesTheCollider) {
  Open("zone");
  t->Frames(2);
  Obj("Zone").Get<BoxCollider>().SetCenter({20, 0, 0});  // moved away from the ball
  t->Frames(2);
  EXPECT_EQ(EventsOf("Zone").back(), "Zone exit Ball");
  Obj("Zone").Get<BoxCollider>().SetSize({50, 2, 4});  // long enough to reach it again
  t->Frames(2);
  EXPECT_EQ(EventsOf("Zone").back(), "Zone enter Ball");
  EXPECT_EQ(EventsOf("Zone").size(), 3u);
}

TEST_F(PhysicsScene, RemovedObjectInsideATriggerEndsItsOverlapCleanly) {
  // Removed before a physics step, or by a handler after it (freed at that frame's end).
  for (bool inUpdate : {false, true}) {
    g_events.clear();
    Open("zone");
    t->Frames(2);
    if (inUpdate) Obj("Janitor").Get<Remover>().armed = true;
    else e().Remove(Obj("Ball"));
    t->Frames(1);
    EXPECT_FALSE(e().Find("Ball"));
    EXPECT_EQ(EventsOf("Zone"), (std::vector<std::string>{"Zone enter Ball", "Zone exit Ball"})) << inUpdate;
    EXPECT_TRUE(EventsOf("Ball").size() == 1u) << inUpdate;  // the removed one is told nothing more
    t->Frames(30);
    EXPECT_EQ(EventsOf("Zone").size(), 2u) << inUpdate;
    ExpectNoReports();
  }
}

TEST_F(PhysicsScene, VelocitySetByCodeReachesTheBodyAndReadsBack) {
  Open("zone");
  t->Frames(2);
  auto& rb = Obj("Ball").Get<Rigidbody>();
  rb.SetVelocity({0, 0, 6});
  t->Frames(30);
  EXPECT_NEAR(rb.velocity().z, 6, 0.05f);
  EXPECT_NEAR(Obj("Ball").transform().position().z, 3, 0.15f);
  // A reset: moved by code and stopped, it stays where it was put.
  Obj("Ball").transform().SetPosition({0, 1, -3});
  rb.SetVelocity({0, 0, 0});
  t->Frames(10);
  EXPECT_NEAR(Obj("Ball").transform().position().z, -3, 1e-3f);
  EXPECT_NEAR(glm::length(rb.velocity()), 0, 1e-3f);
}

TEST_F(PhysicsScene, AgentReachesAMovingTargetAroundTheWallFacingWhereItGoes) {
  Open("chase");
  ASSERT_TRUE(navigation.WaitForNavMesh(e()));
  GameObject chaser = Obj("Chaser");
  GameObject target = Obj("Target");
  bool throughWall = false, facedAway = false;
  int frame = 0;
  int frames = t->FramesUntil(
      [&] {
        ++frame;
        target.transform().SetPosition({5 - frame * 0.01f, 0, 12});  // drifts along behind the wall
        Vec3 p = chaser.transform().position();
        if (std::abs(p.x) < 15 && std::abs(p.z) < 0.5f) throughWall = true;
        Vec3 v = chaser.Get<NavMeshAgent>().velocity();
        if (glm::length(v) > 3 && glm::dot(glm::normalize(v), chaser.transform().forward()) < 0.7f) facedAway = true;
        EXPECT_NEAR(p.y, 0, 0.3f);
        Vec3 d = p - target.transform().position();
        return glm::length(Vec2(d.x, d.z)) < 2.2f && glm::length(v) < 0.2f;
      },
      60 * 30);
  EXPECT_LT(frames, 60 * 30);
  EXPECT_FALSE(throughWall);
  EXPECT_FALSE(facedAway);
  ExpectNoReports();
}

TEST_F(PhysicsScene, DisabledAgentStandsStillAndSetsOffAgainWhenEnabled) {
  Open("chase");
  ASSERT_TRUE(navigation.WaitForNavMesh(e()));
  GameObject chaser = Obj("Chaser");
  t->Frames(30);
  Vec3 moving = chaser.transform().position();
  EXPECT_GT(glm::length(moving - Vec3(0, 0, -12)), 1);
  chaser.Get<NavMeshAgent>().SetEnabled(false);
  t->Frames(60);
  EXPECT_EQ(chaser.transform().position(), moving);
  // Carried somewhere else while off, it sets off from there.
  chaser.transform().SetPosition({-20, 0, -20});
  chaser.Get<NavMeshAgent>().SetEnabled(true);
  t->Frames(30);
  Vec3 p = chaser.transform().position();
  EXPECT_LT(glm::length(p - Vec3(-20, 0, -20)), 5);
  EXPECT_GT(glm::length(p - Vec3(-20, 0, -20)), 1);
  ExpectNoReports();
}

TEST_F(PhysicsScene, AgentMeasuresItsPathHoldsWhenStoppedAndWarps) {
  Open("chase");
  ASSERT_TRUE(navigation.WaitForNavMesh(e()));
  GameObject chaser = Obj("Chaser");
  auto& agent = chaser.Get<NavMeshAgent>();
  t->Frames(2);
  // Round the end of the wall: well over the 24.5 of the straight line.
  EXPECT_GT(agent.remainingDistance(), 30);
  EXPECT_LT(agent.remainingDistance(), 40);
  agent.isStopped = true;
  t->Frames(60);
  Vec3 held = chaser.transform().position();
  t->Frames(30);
  EXPECT_LT(glm::length(chaser.transform().position() - held), 0.01f);
  agent.isStopped = false;
  t->Frames(30);
  EXPECT_GT(glm::length(chaser.transform().position() - held), 1);
  // Warped to the target's side of the wall: there at once, and on from there.
  agent.Warp({-5, 0, 12});
  t->Frames(1);
  EXPECT_LT(glm::length(chaser.transform().position() - Vec3(-5, 0, 12)), 0.3f);
  EXPECT_LT(agent.remainingDistance(), 10.5f);
  t->FramesUntil([&] { return agent.remainingDistance() < 1.6f; }, 180);
  EXPECT_LT(glm::length(chaser.transform().position() - Vec3(5, 0, 12)), 2);
  ExpectNoReports();
}

TEST_F(PhysicsScene, TimeScaleZeroFreezesBodiesAndAgents) {
  Open("drive");
  t->Frames(30);
  Hold("forward", true);
  t->Frames(60);
  e().SetTimeScale(0);
  Vec3 car = Obj("Car").transform().position();
  int steps = physics.stepsTaken();
  t->Frames(60);
  EXPECT_EQ(Obj("Car").transform().position(), car);
  EXPECT_EQ(physics.stepsTaken(), steps);
  e().SetTimeScale(1);
  t->Frames(10);
  EXPECT_GT(Obj("Car").transform().position().x, car.x);

  Open("chase");
  ASSERT_TRUE(navigation.WaitForNavMesh(e()));
  t->Frames(30);
  e().SetTimeScale(0);
  Vec3 chaser = Obj("Chaser").transform().position();
  t->Frames(60);
  EXPECT_EQ(Obj("Chaser").transform().position(), chaser);
}

// Without threads the navmesh is built a few tiles a frame: the chaser set off once it is done
// runs the same path, frame for frame, as with the build on a thread, and a chaser that wants it
// before then gets it at once.
TEST_F(PhysicsScene, NavMeshBuiltBetweenFramesGivesTheSameChase) {
  using Builder = RecastNavigation::Builder;
  auto chase = [](Builder builder, int waitFrames) {
    BulletPhysics phys;
    RecastNavigation nav({}, builder);
    testing::TestEngine te(PRADERA_TEST_FIXTURES "/physics", Register);
    te->SetDevices({.physics = &phys, .navigation = &nav});
    te->Boot("chase");
    GameObject chaser = te.Object("Chaser");
    chaser.Get<NavMeshAgent>().SetEnabled(waitFrames == 0);
    te.Frames(waitFrames);
    if (builder == Builder::kFrames) {
      EXPECT_EQ(nav.building(), waitFrames == 0);  // no agent asked for it yet
    }
    chaser.Get<NavMeshAgent>().SetEnabled(true);
    std::vector<Vec3> path;
    for (int i = 0; i < 240; ++i) {
      te.Frames(1);
      path.push_back(chaser.transform().position());
    }
    EXPECT_TRUE(te->reports().empty());
    return path;
  };
  for (int wait : {0, 10}) {
    std::vector<Vec3> threaded = chase(Builder::kThread, wait);
    EXPECT_GT(glm::length(threaded.back() - threaded.front()), 10) << wait;
    EXPECT_EQ(chase(Builder::kFrames, wait), threaded) << wait;
  }
}

// A navmesh kept in a file is the one that was built: a run that loads it chases frame for frame
// as the run that built it. A file that is empty, cut short, damaged or saved for another ground
// is never used: the mesh is built again and kept anew.
TEST_F(PhysicsScene, NavMeshKeptInAFileGivesTheSameChaseAndABadFileIsBuiltAgain) {
  namespace fs = std::filesystem;
  testing::TempContent cache({});
  struct Outcome {
    std::vector<Vec3> path;
    int builds = 0, loads = 0;
  };
  auto chase = [&] {
    BulletPhysics phys;
    RecastNavigation nav;
    nav.KeepMeshesIn(cache.dir());
    testing::TestEngine te(PRADERA_TEST_FIXTURES "/physics", Register);
    te->SetDevices({.physics = &phys, .navigation = &nav});
    te->Boot("chase");
    Outcome o;
    for (int i = 0; i < 240; ++i) {
      te.Frames(1);
      o.path.push_back(te.Object("Chaser").transform().position());
    }
    EXPECT_TRUE(te->reports().empty());
    o.builds = nav.buildsStarted();
    o.loads = nav.meshesLoaded();
    return o;
  };
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const Outcome built = chase();
  ASSERT_EQ(built.builds, 1);
  ASSERT_GT(glm::length(built.path.back() - built.path.front()), 10);
  std::vector<fs::path> files;
  for (const auto& f : fs::directory_iterator(cache.dir())) files.push_back(f.path());
  ASSERT_EQ(files.size(), 1u);
  const fs::path file = files[0];
  const std::string whole = read(file);

  const Outcome loaded = chase();
  EXPECT_EQ(loaded.builds, 0);
  EXPECT_EQ(loaded.loads, 1);
  EXPECT_EQ(loaded.path, built.path);

  const std::uint64_t key = std::stoull(file.filename().string().substr(8, 16), nullptr, 16);
  struct Bad {
    const char* what;
    std::function<void()> make;
  };
  auto write = [&](const std::string& bytes) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; };
  const Bad bad[] = {
      {"empty", [&] { write(""); }},
      {"cut short", [&] { write(whole.substr(0, whole.size() / 2)); }},
      {"one byte changed", [&] { std::string s = whole; s[s.size() / 2] ^= 0x40; write(s); }},
      {"saved for another ground", [&] {
         nav::NavInput other;
         other.AddBoxTop({{0, -0.5f, 0}, {5, 0.5f, 5}});
         ASSERT_EQ(nav::SaveNavMesh(*nav::BuildNavMesh(other), key + 1, file.string()), "");
       }},
  };
  for (const Bad& b : bad) {
    b.make();
    const Outcome again = chase();
    EXPECT_EQ(again.builds, 1) << b.what;
    EXPECT_EQ(again.loads, 0) << b.what;
    EXPECT_EQ(again.path, built.path) << b.what;
    EXPECT_EQ(read(file), whole) << b.what << ": kept anew";
  }
}

TEST_F(PhysicsScene, SameGroundIsBuiltOnceAcrossSceneLoads) {
  Open("chase");
  t->Frames(5);
  e().LoadScene("chase");
  t->Frames(5);
  EXPECT_EQ(navigation.buildsStarted(), 1);
  ExpectNoReports();
}

TEST_F(PhysicsScene, TerrainCollidesWhereItsHeightsSay) {
  Open("terrain");
  auto& terrain = Obj("Field").Get<Terrain>();
  for (int z = 0; z < 17; ++z)
    for (int x = 0; x < 17; ++x) terrain.heights[z * 17 + x] = 0.25f * x / 16.0f + 0.1f * (z % 2);
  ++terrain.version;
  t->Frames(1);
  for (Vec2 at : {Vec2(-15, -15), Vec2(0, 0), Vec2(7.5f, -3.2f), Vec2(15, 14)}) {
    auto hit = physics.world()->Raycast({at.x, 50, at.y}, {at.x, -50, at.y}, false);
    ASSERT_TRUE(hit) << at.x << "," << at.y;
    EXPECT_NEAR(hit->point.y, terrain.HeightAt(at.x, at.y), 0.02f) << at.x << "," << at.y;
  }
  t->Frames(120);
  Vec3 crate = Obj("Crate").transform().position();
  EXPECT_NEAR(crate.y, terrain.HeightAt(crate.x, crate.z) + 0.5f, 0.2f);
}

TEST_F(PhysicsScene, BadPhysicsAndNavigationDataIsReported) {
  Open("bad_mass");
  t->Frames(3);
  ASSERT_EQ(e().reports().size(), 1u);  // once, not every step
  EXPECT_NE(e().reports()[0].what.find("'Rock'"), std::string::npos) << e().reports()[0].what;
  EXPECT_NE(e().reports()[0].what.find("mass"), std::string::npos) << e().reports()[0].what;
  t->ExpectReports({"Rigidbody mass must be above 0"});

  Open("no_ground");
  t->Frames(3);
  ASSERT_EQ(e().reports().size(), 1u);
  EXPECT_NE(e().reports()[0].what.find("agent 'Chaser' has no walkable surface"), std::string::npos) << e().reports()[0].what;
  t->ExpectReports({"agent 'Chaser' has no walkable surface"});

  try {
    Open("bad_collider");
    ADD_FAILURE() << "an unknown collider kind loaded";
  } catch (const ContentError& err) {
    std::string what = err.what();
    EXPECT_NE(what.find("bad_collider.json"), std::string::npos) << what;
    EXPECT_NE(what.find("CylinderCollider"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace pradera::physics_scene_test
