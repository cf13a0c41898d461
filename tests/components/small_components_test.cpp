// The delayed button, self-removal, the tappable character and the colour components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/cambio_color.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/rendering.h"
#include "support/objects.h"
#include "state/game_state.h"
#include "support/test_engine.h"

namespace pradera::small_components_test {
namespace {

using testing::AnyObject;
using testing::TestEngine;

const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/small";
constexpr float kDt = 1.0f / 60.0f;

TEST(ApareceBotonTest, ShowsTheButtonTwoSecondsAfterTheStart) {
  TestEngine t(kFixture);
  t->Boot(std::string("aparece"));
  GameObject boton = AnyObject(t.engine(), "Boton");
  const int frames = t.FramesUntil([&] { return boton.activeSelf(); }, 400, kDt);
  // Started in the first frame; the wait ends in the frame that reaches 2 s of game time.
  EXPECT_NEAR(frames * kDt, 2.0f + kDt, 1.5f * kDt);
}

TEST(ApareceBotonTest, WaitsInScaledTime) {
  TestEngine t(kFixture);
  t->Boot(std::string("aparece"));
  t->SetTimeScale(0);
  t.Frames(300, kDt);
  EXPECT_FALSE(AnyObject(t.engine(), "Boton").activeSelf());
}

TEST(DestroyTest, RemovesItsObjectWithChildrenAfterTwoSeconds) {
  TestEngine t(kFixture);
  t->Boot(std::string("destroy"));
  t.Frames(115, kDt);
  EXPECT_TRUE(AnyObject(t.engine(), "Efecto").IsSet());
  t.Frames(10, kDt);
  EXPECT_FALSE(AnyObject(t.engine(), "Efecto").IsSet());
  EXPECT_FALSE(AnyObject(t.engine(), "Brillo").IsSet());
}

TEST(DestroyTest, EachCloneGoesTwoSecondsAfterItsOwnStart) {
  TestEngine t(kFixture);
  t->Boot(std::string("menu"));
  Template chispa = t->assets().Templ("chispa", "test");
  GameObject first = t->Clone(chispa, Vec3(0), Quat(1, 0, 0, 0));
  t.Frames(60, kDt);
  GameObject second = t->Clone(chispa, Vec3(0), Quat(1, 0, 0, 0));
  t.Frames(65, kDt);  // 2.08 s after the first
  EXPECT_FALSE(first.IsSet());
  EXPECT_TRUE(second.IsSet());
  t.Frames(60, kDt);
  EXPECT_FALSE(second.IsSet());
}

TEST(SonidosMenuTest, EachTapPlaysTheSoundAndRestartsClipD) {
  TestEngine t(kFixture);
  t->Boot(std::string("sonidos"));
  t.Frames(1);
  GameObject personaje = t.Object("Personaje");
  t->DispatchTap(personaje.id());
  t.Frames(10, kDt);
  Animation& anim = t.Object("Modelo").Get<Animation>();
  EXPECT_EQ(anim.current(), "d");
  const float into = anim.currentTime();
  t->DispatchTap(personaje.id());
  EXPECT_LT(anim.currentTime(), into);  // the cross-fade starts again
  const auto& shots = personaje.Get<AudioSource>().oneShots();
  ASSERT_EQ(shots.size(), 2u);  // overlapping, not replaced
  EXPECT_EQ(shots[0].clip, "clic");
  EXPECT_EQ(shots[1].clip, "clic");
}

class ColoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t->Boot(std::string("colores"));
    t.ExpectReports({"Color_random.Start on 'Sin'"});  // the object with nothing to colour
    t.Frames(1);
    // The same generator, drawn in the same order, in a second engine of the same seed.
    TestEngine reference(kFixture);
    reference->Boot(std::string("menu"));
    for (int i = 0; i < 12; ++i) draws.push_back(reference->RandomValue());
  }
  MeshRenderer& renderer(const char* name) { return t.Object(name).Get<MeshRenderer>(); }
  // The bright colour made of three draws.
  Color Drawn(int first) { return mathf::BrightColor(draws[first], draws[first + 1], draws[first + 2]); }

  TestEngine t{kFixture};
  std::vector<float> draws;
};

TEST_F(ColoresTest, ColorRandomDrawsFromTheSharedGeneratorInStartOrder) {
  EXPECT_EQ(renderer("Uno").material().color, Drawn(0));
  EXPECT_EQ(renderer("Dos").material().color, Drawn(3));
  EXPECT_EQ(renderer("Uno").material().shader, "Bumped Specular");
  // Each coloured object has its own copy; the shared asset and its other users keep their look.
  EXPECT_TRUE(renderer("Uno").hasOwnMaterial());
  EXPECT_FALSE(renderer("Otra").hasOwnMaterial());
  EXPECT_EQ(renderer("Otra").sharedMaterial.get().color, (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
}

TEST_F(ColoresTest, WithoutRendererTheNumbersAreDrawnButNothingIsColoured) {
  ASSERT_EQ(t->reports().size(), 1u);
  EXPECT_EQ(t->reports()[0].object, "Sin");
  // "Sin" drew its three before failing, so the next draw of the generator is the tenth.
  EXPECT_EQ(t->RandomValue(), draws[9]);
}

TEST_F(ColoresTest, CambioColorStartsOrangeAndTakesANewColourPerPress) {
  EXPECT_EQ(renderer("Caja").material().color, (Color{0.8f, 0.3f, 0.0f, 1}));
  t->input().presses.push_back("BotonColor");
  t.Frames(1);
  EXPECT_EQ(renderer("Caja").material().color, Drawn(9));
  EXPECT_EQ(renderer("Caja").material().shader, "Bumped Specular");
  t.Object("Caja").Get<CambioColor>().BotonColor();
  EXPECT_NE(renderer("Caja").material().color, Drawn(9));
}

// The ambience follows the Christmas switch both ways, whenever it flips, and a scene that opens
// in Christmas mode starts on the bells.
TEST(AmbienteNavidadTest, PlaysTheChristmasClipWhileTheSwitchIsOn) {
  for (bool atStart : {false, true}) {
    SCOPED_TRACE(atStart ? "Christmas from the start" : "switched on later");
    TestEngine t(kFixture);
    state::Navidad::melodia = atStart;
    t->Boot(std::string("ambiente"));
    t.Frames(2, kDt);
    AudioSource& source = t.Object("Ambiente").Get<AudioSource>();
    EXPECT_EQ(source.playingClip(), atStart ? "campanas" : "clic");
    state::Navidad::melodia = !atStart;
    t.Frames(1, kDt);
    EXPECT_EQ(source.playingClip(), atStart ? "clic" : "campanas");
    state::Navidad::melodia = atStart;
    t.Frames(1, kDt);
    EXPECT_EQ(source.playingClip(), atStart ? "campanas" : "clic");
    EXPECT_TRUE(source.loop);
    EXPECT_TRUE(t->reports().empty());
  }
}

}  // namespace
}  // namespace pradera::small_components_test
