// What the vehicle's contacts set off, and the T-rex reveal: each farm animal's voice, the
// bull's moo and run, the wreck on an animal, the chaser's attack, the camera shift.
#include "driving/muge.h"

#include <gtest/gtest.h>

#include "driving/anim_trex.h"
#include "driving/mostrar_trex.h"
#include "driving/muge_destroy.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "state/game_state.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::muge_test {
namespace {

class Contacts : public ::testing::Test {
 protected:
  // The mode is set before Boot, so the scene starts with it, and on every call, so no value
  // carries over from an earlier test.
  void Open(bool modo = false) {
    t = std::make_unique<testing::TestEngine>(PRADERA_TEST_FIXTURES "/chasers");
    state::B_menu::modo = modo;
    t->engine().Boot("persecucion");
    t->Frames(1);
  }
  Engine& e() { return t->engine(); }
  // Looked up with AnyObject because a wreck switches the vehicle off and the tests still need it
  // afterwards.
  GameObject Vehicle() { return testing::AnyObject(e(), "tractor_poly"); }
  // The vehicle's trigger handlers, as the physics device calls them.
  void Touch(const std::string& what) {
    Collider& c = t->Object(what).Get<BoxCollider>();
    // Every component on the vehicle gets the touch, in component order and without a check that
    // the vehicle is active. A handler that answers later can therefore replace what an earlier
    // one started.
    for (auto& comp : Vehicle().data().components) comp->OnTriggerEnter(c);
  }
  std::vector<std::string> Voices() {
    std::vector<std::string> out;
    for (auto& s : Vehicle().Get<AudioSource>().oneShots()) out.push_back(s.clip);
    return out;
  }
  // Every clone logged counts as a wreck, whatever its template.
  std::size_t Wrecks() { return t->Events("clone").size(); }

  std::unique_ptr<testing::TestEngine> t;
};

TEST_F(Contacts, EachFarmAnimalCallsWithItsVoiceAndWrecksTheVehicle) {
  Open();
  struct Case {
    const char* object;
    const char* voice;
  } cases[] = {{"Pollito", "animales/pio"},   {"Gallina", "animales/cloc"},    {"Gallo", "animales/kikiriki"}, {"Pavo", "animales/glugluglu"},
               {"Paloma", "animales/currucu"}, {"Gato", "animales/miau"},      {"Perro", "animales/guau"},     {"Cabra", "animales/mee"},
               {"Oveja", "animales/bee"},     {"Vaca", "animales/muu"},        {"Toro_solo", "animales/muu_toro"}};
  std::size_t n = 0;
  for (const Case& c : cases) {
    // The animal before switched the vehicle off, so it is switched on again for the next touch.
    Vehicle().SetActive(true);
    Touch(c.object);
    ++n;
    // The one-shots pile up over the loop: after the third animal there must be three. A second
    // voice for one touch would show here.
    ASSERT_EQ(Voices().size(), n) << c.object;
    EXPECT_EQ(Voices().back(), c.voice) << c.object;
    EXPECT_FALSE(Vehicle().activeSelf()) << c.object;
    EXPECT_EQ(Wrecks(), n) << "one wreck per animal, also one after another";
  }
  // The vehicle is off after the last animal but keeps its position, which the wreck must share
  // along z.
  EXPECT_EQ(t->Events("clone").back()["position"][2], Vehicle().transform().position().z);
  EXPECT_TRUE(e().reports().empty());
}

TEST_F(Contacts, TheBullMoosAndRunsAtTheVehicleButDoesNotWreckIt) {
  Open();
  Touch("toro");
  EXPECT_EQ(Voices(), std::vector<std::string>{"animales/muu_toro"});
  EXPECT_TRUE(Vehicle().activeSelf());
  EXPECT_EQ(Wrecks(), 0u);
  Animation& bull = t->Object("toro").Get<Animation>();
  // AnimTrex on the same vehicle answers the same touch: the attack comes last.
  EXPECT_EQ(bull.current(), "ataca");
  EXPECT_EQ(bull.queued(), (std::vector<std::string>{"parado"}));  // its cross-fade dropped "corre"
  auto anims = t->Events("anim");
  // Guards the index below, which counts from the end: the cross-fade to the run is the fourth
  // entry from last, with the later animation events after it.
  ASSERT_GE(anims.size(), 4u);
  EXPECT_EQ(anims[anims.size() - 4]["clip"], "corre_ataca");
  EXPECT_EQ(anims[anims.size() - 4]["how"], "crossfade");
}

TEST_F(Contacts, OtherTagsDoNothing) {
  Open();
  Touch("Flor1");
  EXPECT_TRUE(Voices().empty());
  EXPECT_TRUE(Vehicle().activeSelf());
  EXPECT_EQ(Wrecks(), 0u);
  // The bull keeps the clip it had, so the flower's touch set off no attack either.
  EXPECT_EQ(t->Object("toro").Get<Animation>().current(), "corre");
}

TEST_F(Contacts, TRexModeShiftsTheCameraAndShowsTheTRexWhoseVictoryRoars) {
  Open(true);
  Vec3 cam = t->Object("Main Camera").transform().position();
  // The camera looks straight down with its right axis along +x: 20 units that way.
  EXPECT_NEAR(cam.x, 20, 1e-3f);
  EXPECT_NEAR(cam.y, 60, 1e-3f);
  GameObject trex = t->Object("tRex");
  ASSERT_TRUE(trex.IsSet());
  t->Object("Reveal").Get<MostrarTrex>().AnimTrex();
  EXPECT_EQ(t->Object("Reveal").Get<AudioSource>().oneShots().at(0).clip, "ruge");
  EXPECT_EQ(trex.Get<Animation>().current(), "gana");
}

TEST_F(Contacts, TractorModeLeavesTheTRexHiddenAndSilent) {
  Open(false);
  EXPECT_NEAR(t->Object("Main Camera").transform().position().x, 0, 1e-3f);
  EXPECT_FALSE(testing::AnyObject(e(), "tRex").activeSelf());
  // The same call that roars in T-rex mode must leave both the sound and the animation alone here.
  t->Object("Reveal").Get<MostrarTrex>().AnimTrex();
  EXPECT_TRUE(t->Object("Reveal").Get<AudioSource>().oneShots().empty());
  EXPECT_NE(testing::AnyObject(e(), "tRex").Get<Animation>().current(), "gana");
}

}  // namespace
}  // namespace pradera::muge_test
