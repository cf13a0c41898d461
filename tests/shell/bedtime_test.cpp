// The play-time limit on the shipped games: once the time is up a round runs on to its next
// natural stop (a parade page over, a level done, a game over) and then the goodnight screen
// comes, which only the parents' gate leaves; pauses are no play.
#include <gtest/gtest.h>

#include <string>

#include "animals/animar.h"
#include "driving/colisiones.h"
#include "engine/physics/bullet_physics.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "state/game_state.h"
#include "support/test_engine.h"

namespace pradera::bedtime_test {
namespace {

constexpr float kLimit = 2;  // seconds of play
constexpr float kDt = 1.0f / 60.0f;

class Bedtime : public ::testing::Test {
 protected:
  void Boot(const std::string& scene) {
    t->SetDevices({.physics = &physics});
    t->Boot(scene);
    t.Frames(1);
  }
  void TearDown() override { t->SetDevices({}); }
  void Seconds(float s) { t.Frames(static_cast<int>(s / kDt + 0.5f), kDt); }
  // A finger on the animal in the middle of the screen.
  // The vehicle meets something plain (no flower, fuel or bull) with every flower of the level
  // picked: the level is done.
  void LevelDone(GameObject car) {
    auto& rules = car.Get<Colisiones>();
    rules.floram = rules.florro = rules.florvi = rules.florbl = 0;
    for (const ComponentEntry& c : t->All<Collider>())
      if (t->Resolve(c.object)->tag == "Untagged") {
        rules.OnTriggerEnter(*static_cast<Collider*>(c.component));
        break;
      }
    t.Frames(1);
  }
  void TouchAnimal() {
    t->PointerDown(0.5f, 0.4f);
    t->PointerUp(0.5f, 0.4f);
    t.Frames(1);
  }

  BulletPhysics physics;  // outlives the engine, which unloads its scene last
  testing::TestEngine t{testing::ShippedContent(), {}, RuntimePlatform::Desktop, nullptr, kLimit};
};

TEST_F(Bedtime, AParadeEndsAtTheEndOfAPageAndTheGateLeadsBackToTheMenu) {
  Boot("animals");
  TouchAnimal();
  ASSERT_EQ(t.Object("Animar").Get<Animar>().pag, 1);
  Seconds(kLimit + 1);
  EXPECT_EQ(t->sceneName(), "animals") << "the page under way plays to its end";
  TouchAnimal();
  EXPECT_EQ(t->sceneName(), "buenas_noches") << "the tap that would turn the page is bedtime";

  t->input().presses.push_back("Despertar");
  Seconds(kLimit + 1);
  EXPECT_EQ(t->sceneName(), "buenas_noches") << "a tap does not wake the game, nor does time";
  t->input().hands["Despertar"] = 2;
  Seconds(GateHold::kSeconds + 0.2f);
  t->input().hands.clear();
  t.Frames(1);
  EXPECT_EQ(t->sceneName(), "menu");
  EXPECT_EQ(t->played(), 0) << "the next round has all its time";
}

TEST_F(Bedtime, ADriveEndsAtTheNextLevelChangeAndPausesAreNoPlay) {
  Boot("driving");
  GameObject car = t->FindWithTag("Player");
  ASSERT_TRUE(car.IsSet());
  t->SetTimeScale(0);
  Seconds(kLimit + 1);
  EXPECT_FALSE(t->playTimeUp()) << "a paused game does not use up play time";
  t->SetTimeScale(1);
  const int level = state::Carga::niveles;
  LevelDone(car);
  ASSERT_EQ(t->sceneName(), "driving");
  EXPECT_EQ(state::Carga::niveles, level + 1) << "with time left, a level done leads to the next";

  Seconds(kLimit + 1);
  EXPECT_EQ(t->sceneName(), "driving") << "the level under way plays on";
  LevelDone(car);
  EXPECT_EQ(t->sceneName(), "buenas_noches");
  EXPECT_EQ(state::Carga::niveles, level + 1) << "no new level begins at bedtime";
}

TEST_F(Bedtime, AGameOverOrLeavingAfterTheTimeIsUpIsBedtime) {
  for (const char* next : {"GameOver", "menu"}) {
    Boot("football");
    Seconds(kLimit + 1);
    EXPECT_EQ(t->sceneName(), "football");
    t->LoadScene(std::string(next));
    t.Frames(1);
    EXPECT_EQ(t->sceneName(), "buenas_noches") << next;
  }
}

}  // namespace
}  // namespace pradera::bedtime_test
