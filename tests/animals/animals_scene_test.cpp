// The shipped animals scene with the physics device: a finger on the animal in the middle of the
// screen reaches the tap box through the whole parade, taps are lost only while the box is off,
// and the exit button leaves for the menu.
#include <gtest/gtest.h>

#include <string>

#include "animals/animar.h"
#include "engine/physics/bullet_physics.h"
#include "platform/animation.h"
#include "support/test_engine.h"

namespace pradera::animals_scene_test {
namespace {

using testing::TestEngine;

class AnimalsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t->SetDevices({.physics = &physics});
    t->Boot(std::string("animals"));
    t.Frames(1);
    ASSERT_TRUE(t->reports().empty());
  }
  void TearDown() override { t->SetDevices({}); }
  // A finger put down and lifted on the screen point (0..1, from the bottom left).
  void Touch(float x, float y) {
    t->PointerDown(x, y);
    t->PointerUp(x, y);
    t.Frames(1);
  }
  int pag() { return t.Object("Animar").Get<Animar>().pag; }

  BulletPhysics physics;  // outlives the engine, which unloads its scene last
  TestEngine t{testing::ShippedContent()};
};

TEST_F(AnimalsSceneTest, AFingerOnTheAnimalTurnsEveryPage) {
  // Where the animal stands: the middle of the screen, a little below the centre.
  const float x = 0.5f, y = 0.4f;
  for (int tap = 1; tap <= 50; ++tap) {
    const int before = pag();
    Touch(x, y);
    ASSERT_EQ(pag(), tap == 47 ? 1 : before + 1) << "tap " << tap << " missed the tap box";
    t.Frames(tap == 1 || tap == 47 ? 70 : 10);
  }
  EXPECT_TRUE(t->reports().empty());
}

TEST_F(AnimalsSceneTest, TouchesBesideTheAnimalOrWhileTheBoxIsOffDoNothing) {
  Touch(0.5f, 0.4f);
  EXPECT_EQ(pag(), 1);
  Touch(0.5f, 0.4f);  // the box is off for a second after page 0
  EXPECT_EQ(pag(), 1);
  t.Frames(70);
  Touch(0.1f, 0.9f);  // the sky
  EXPECT_EQ(pag(), 1);
}

TEST_F(AnimalsSceneTest, TheChickWavesOverAPulsingLightUntilTheFirstTap) {
  GameObject pista = t.Object("Pista");
  GameObject ala = t.Object("Animales").transform().Find("pollito/Model/WingR");
  const Quat rest(1, 0, 0, 0);  // the model's wing hangs unturned
  t.Frames(20);  // into the wave
  EXPECT_EQ(ala.Get<Animation>().current(), "saluda");
  EXPECT_NE(ala.transform().localRotation(), rest);
  Touch(0.1f, 0.9f);  // the sky: not yet
  EXPECT_TRUE(pista.activeSelf());
  Touch(0.5f, 0.4f);
  EXPECT_EQ(pag(), 1);
  EXPECT_FALSE(pista.activeSelf());
  EXPECT_EQ(ala.Get<Animation>().current(), "");
  t.Frames(30);
  EXPECT_EQ(ala.transform().localRotation(), rest);  // the wing is down, not stuck mid-wave
  EXPECT_TRUE(t->reports().empty());
}

TEST_F(AnimalsSceneTest, TheExitButtonLeavesForTheMenu) {
  t->input().presses.push_back("Cambiar");
  t.FramesUntil([&] { return t->sceneIndex() == 0; }, 300);
  EXPECT_EQ(t->sceneName(), "menu");
  EXPECT_TRUE(t->reports().empty());
}

}  // namespace
}  // namespace pradera::animals_scene_test
