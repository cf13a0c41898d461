// Checkpoints, respawn volumes and their remover on a small fixture with real physics: the
// vehicle is put into and out of the volumes.
#include "driving/trigger_chequear.h"

#include <gtest/gtest.h>

#include "engine/physics/bullet_physics.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "state/game_state.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::trigger_chequear_test {
namespace {

class Checkpoints : public ::testing::Test {
 protected:
  void SetUp() override {
    t = std::make_unique<testing::TestEngine>(PRADERA_TEST_FIXTURES "/chasers");
    // The physics has to be in place before Boot loads the scene that uses it.
    t->engine().SetDevices({.physics = &physics});
    t->engine().Boot("controles");
    t->Frames(2);
  }
  Engine& e() { return t->engine(); }
  void Put(const std::string& vehicle, Vec3 at) {
    GameObject v = t->Object(vehicle);
    v.transform().SetPosition(at);
    // Speed left from falling or from an earlier step would carry the vehicle away from the place
    // it is put.
    v.Get<Rigidbody>().SetVelocity(Vec3(0));
    t->Frames(2);
  }
  // Drives in and out again (teleported), away from every volume.
  void Pass(int n, const std::string& vehicle = "tractor_poly") {
    // The height is fixed at 1 whatever the checkpoint's own, and the second Put leaves the volume
    // by ten units along z. It is this exit that counts as a pass.
    Vec3 c = t->Object("C" + std::to_string(n)).transform().position();
    Put(vehicle, {c.x, 1, c.z});
    Put(vehicle, {c.x, 1, c.z - 10});
  }
  Vec3 Spawn() { return t->Object("spawn").transform().position(); }
  Vec3 Place(int k) { return t->Object("P" + std::to_string(k)).transform().position(); }
  int Clones() { return static_cast<int>(t->Events("clone").size()); }

  // Declared before t so that it is destroyed after it: the engine still needs the physics while
  // it shuts down.
  BulletPhysics physics;
  std::unique_ptr<testing::TestEngine> t;
};

TEST_F(Checkpoints, EachPassSoundsShowsLightsTheBannerAndMovesTheSpawnToTheNextPlace) {
  GameObject c1 = t->Object("C1");
  Pass(1);
  EXPECT_EQ(state::Trigger_chequear::num_chequea, 1);
  EXPECT_EQ(Spawn(), Place(1));
  EXPECT_NEAR(glm::dot(t->Object("spawn").transform().rotation(), t->Object("P1").transform().rotation()), 1, 1e-4f);
  ASSERT_EQ(c1.Get<AudioSource>().oneShots().size(), 1u);
  EXPECT_EQ(c1.Get<AudioSource>().oneShots()[0].clip, "chek");
  ASSERT_EQ(Clones(), 1);
  EXPECT_EQ(t->Events("clone")[0]["template"], "rampas/estrellitas");
  EXPECT_EQ(c1.transform().Find("banner").Get<MeshRenderer>().material().mainTexture.get().name, "bandera_activa");
  // The second banner keeps its texture, which shows that the change touched C1's material alone
  // and not one shared by all the banners.
  EXPECT_EQ(t->Object("C2").transform().Find("banner").Get<MeshRenderer>().material().mainTexture.get().name, "bandera");
  t->Frames(62);  // a second later the checkpoint is gone
  // The handle taken at the start stays usable after the removal and simply reports that it is no
  // longer set.
  EXPECT_FALSE(c1.IsSet());
  EXPECT_TRUE(e().reports().empty());
}

TEST_F(Checkpoints, SixthPassStartsTheCountAgainAndTheSeventhUsesTheFirstPlace) {
  for (int n = 1; n <= 5; ++n) {
    Pass(n);
    EXPECT_EQ(Spawn(), Place(n)) << n;
  }
  Pass(6);
  EXPECT_EQ(state::Trigger_chequear::num_chequea, 0);
  // The sixth pass only returns the count to 0, and the spawn stays at the fifth place. The
  // seventh raises the count to 1 and so picks the first place again.
  EXPECT_EQ(Spawn(), Place(5));
  Pass(7, "Auto_Bochinchero");  // the car counts too
  EXPECT_EQ(state::Trigger_chequear::num_chequea, 1);
  EXPECT_EQ(Spawn(), Place(1));
}

TEST_F(Checkpoints, BackingOutCountsAndTwoExitsWithinTheSecondCountTwice) {
  Pass(1);
  // A pass takes four frames, so the second one ends well within the second that C1 has left.
  Pass(1);  // back in and out before it is removed
  EXPECT_EQ(state::Trigger_chequear::num_chequea, 2);
  // The place follows the count and not the checkpoint: C1 passed twice leads to P2.
  EXPECT_EQ(Spawn(), Place(2));
  EXPECT_EQ(Clones(), 2);
}

TEST_F(Checkpoints, AnotherTagPassesUnnoticed) {
  GameObject sheep = t->Object("Oveja");
  Vec3 c = t->Object("C1").transform().position();
  sheep.transform().SetPosition(c);
  t->Frames(2);
  sheep.transform().SetPosition(c + Vec3(0, 0, -10));
  t->Frames(2);
  EXPECT_EQ(state::Trigger_chequear::num_chequea, 0);
  EXPECT_EQ(Clones(), 0);
}

TEST_F(Checkpoints, WithoutASpawnPointTheCountGoesUpAndTheCheckpointStays) {
  e().Remove(t->Object("spawn"));
  t->Frames(1);
  Pass(1);
  EXPECT_EQ(state::Trigger_chequear::num_chequea, 1);
  // Ninety frames are well past the second after which a passed checkpoint goes. The handler ended
  // in a report, so the removal never came about.
  t->Frames(90);
  EXPECT_TRUE(t->Object("C1").IsSet());
  ASSERT_EQ(e().reports().size(), 1u);
  EXPECT_EQ(e().reports()[0].component, "Trigger_chequear");
  t->ExpectReports({"Trigger_chequear.Chekea on 'C1'"});
}

TEST_F(Checkpoints, EveryNewCheckpointStartsTheCountAtZero) {
  Pass(1);
  Pass(2);
  // The two passes brought the count to 2. The clone stands far from the vehicles, so its mere
  // start, and no pass through it, sets the count back.
  e().Clone(e().assets().Templ("rampas/plataformas", "test"), Vec3(200, 30, 200), Quat(1, 0, 0, 0));
  t->Frames(1);
  EXPECT_EQ(state::Trigger_chequear::num_chequea, 0);
}

// Which vehicle a respawn volume puts back, by the tag of what falls in and the mode.
TEST_F(Checkpoints, RespawnVolumePutsTheNamedVehicleOnTheSpawnWithoutSpeedButWithItsSpin) {
  struct Case {
    const char* entering;
    bool modo;
    const char* moved;  // nullptr: nothing moves
  } cases[] = {
      {"tractor_poly", false, "tractor_poly"},
      {"tractor_poly", true, "Auto_jeep"},  // in T-rex mode "Player" means the jeep
      {"Auto_jeep", false, "tractor_poly"},
      {"Auto_Bochinchero", false, "Auto_Bochinchero"},
      {"Auto_Bochinchero", true, "Auto_Bochinchero"},
      {"Oveja", false, nullptr},
  };
  const char* vehicles[] = {"tractor_poly", "Auto_jeep", "Auto_Bochinchero"};
  Vec3 hole = t->Object("Hoyo").transform().position();
  for (const Case& c : cases) {
    // modo is static and outlives the test. The last row leaves it false for whatever runs next.
    state::B_menu::modo = c.modo;
    float x = 0;
    // The vehicles are parked at x = 10, 20 and 30, so one found on the spawn was put there by
    // this row and not by an earlier one.
    for (const char* v : vehicles) Put(v, {x += 10, 1, -60});
    GameObject entering = t->Object(c.entering);
    entering.transform().SetPosition(hole);
    entering.transform().SetRotation(Quat(1, 0, 0, 0));
    if (c.entering != std::string("Oveja")) {
      entering.Get<Rigidbody>().SetVelocity({0, -5, 3});
      entering.Get<Rigidbody>().SetAngularVelocity({0, 2, 0});
    }
    // A single frame keeps the check close to the moment of the respawn, before gravity can build
    // up new speed.
    t->Frames(1);
    for (const char* v : vehicles) {
      bool atSpawn = glm::length(t->Object(v).transform().position() - Spawn()) < 0.05f;
      // All three vehicles are compared, so moving a wrong one fails as surely as moving none.
      EXPECT_EQ(atSpawn, c.moved && std::string(v) == c.moved) << c.entering << " modo " << c.modo << ": " << v;
    }
    // Speed and spin were given to the entering vehicle, so they tell something only where that
    // same vehicle is moved. When the jeep falls in and the tractor is put back, they are left
    // unchecked.
    if (c.moved && std::string(c.moved) == c.entering) {
      EXPECT_EQ(entering.Get<Rigidbody>().velocity(), Vec3(0));
      EXPECT_NEAR(entering.Get<Rigidbody>().angularVelocity().y, 2, 0.2f);
    }
    // Where the entering object was not moved it still lies in the volume. It has to be out, with
    // two frames to notice it, before the next row.
    entering.transform().SetPosition({-50, 1, 50});
    t->Frames(2);
  }
}

TEST_F(Checkpoints, OnceTheRemoverIsEnteredTheRespawnVolumeNoLongerCatches) {
  Vec3 hole = t->Object("Hoyo").transform().position();
  Put("Auto_Bochinchero", t->Object("Salida").transform().position());
  t->Frames(1);
  EXPECT_FALSE(testing::AnyObject(e(), "Hoyo").IsSet());
  Put("tractor_poly", hole);
  // The tractor stays about where it was put, so a distance above 5 means that nothing brought it
  // back.
  EXPECT_GT(glm::length(t->Object("tractor_poly").transform().position() - Spawn()), 5);
}

TEST_F(Checkpoints, TheRemoverIgnoresOtherTags) {
  t->Object("Oveja").transform().SetPosition(t->Object("Salida").transform().position());
  t->Frames(3);
  EXPECT_TRUE(t->Object("Hoyo").IsSet());
}

}  // namespace
}  // namespace pradera::trigger_chequear_test
