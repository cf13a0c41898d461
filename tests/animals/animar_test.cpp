// The animal parade on a fixture scene of plain objects: every page of one parade, the restart,
// the tap box, the camera, the Christmas look and a missing animal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animals/animar.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "state/game_state.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::animar_test {
namespace {

using testing::AnyObject;
using testing::TestEngine;

const std::string kFixture = std::string(PRADERA_TEST_FIXTURES) + "/parade";
const std::vector<std::string> kShown = {"pollito", "gallina", "gallo", "pavo", "paloma", "gato",
                                         "perro",   "cabra",   "cordero", "vaca", "toro", "tractor"};

// What one page does and leaves behind.
struct PageCase {
  int page;
  const char* onShow;   // the only one of kShown that is active
  const char* oneShot;  // clip played once by this page, or "" for none
  std::vector<std::string> anims;  // the animal's clip player: "CLIP crossfade" / "CLIP queue"
  const char* music;    // clip the emitter plays (looping), or "" when stopped
};

// One whole parade: the page shapes repeat per animal, so each animal's four pages are listed.
std::vector<PageCase> ParadeCases() {
  std::vector<PageCase> cases = {
      {0, "pollito", "a", {"a crossfade", "b queue"}, ""},
      {1, "pollito", "c", {"d crossfade", "b queue"}, ""},
      {2, "pollito", "c", {"e crossfade", "b queue"}, ""},
      {3, "pollito", "", {"c crossfade"}, "b"},
  };
  const char* animals[] = {"gallina", "gallo", "pavo", "paloma", "gato", "perro", "cabra", "cordero", "vaca", "toro"};
  const char* calls[] = {"d", "e", "f", "g", "h", "i", "j", "k", "l", "m"};
  for (int n = 0; n < 10; ++n) {
    const int first = 4 + 4 * n;
    cases.push_back({first, animals[n], "a", {"c queue"}, ""});
    cases.push_back({first + 1, animals[n], calls[n], {"b crossfade", "c queue"}, ""});
    cases.push_back({first + 2, animals[n], calls[n], {"b crossfade", "c queue"}, ""});
    cases.push_back({first + 3, animals[n], "", {"a crossfade"}, "b"});
  }
  cases.push_back({44, "tractor", "a", {}, ""});
  cases.push_back({45, "tractor", "", {}, "n"});
  return cases;
}

class ParadeTest : public ::testing::Test {
 protected:
  void Boot(const char* scene = "parade", bool christmas = false) {
    state::Navidad::melodia = christmas;
    t.engine().Boot(std::string(scene));
    t.Frames(1);
    ASSERT_TRUE(t->reports().empty());
  }
  GameObject Obj(const std::string& name) {
    GameObject g = AnyObject(t.engine(), name);
    EXPECT_TRUE(g.IsSet()) << name;
    return g;
  }
  Animar& animar() { return Obj("Animar").Get<Animar>(); }
  AudioSource& emitter() { return Obj("Animar").Get<AudioSource>(); }
  BoxCollider& box() { return Obj("Animar").Get<BoxCollider>(); }
  Camera& cam() { return Obj("Main Camera").Get<Camera>(); }
  // A tap on the tap box, as the engine delivers it (ignored while the box is off).
  void Tap() { t->DispatchTap(Obj("Animar").id()); }
  // Lets the tap box come back on after page 0 and each restart.
  void Wait() { t.Frames(70); }
  std::vector<std::string> Active() {
    std::vector<std::string> out;
    for (const auto& n : kShown)
      if (Obj(n).activeSelf()) out.push_back(n);
    return out;
  }
  std::string LastOneShot() { return emitter().oneShots().empty() ? "" : emitter().oneShots().back().clip; }

  TestEngine t{kFixture};
};

TEST_F(ParadeTest, EveryPageOfAParadeDoesItsPart) {
  Boot();
  const Vec3 camStart = Obj("Main Camera").transform().position();
  for (const PageCase& c : ParadeCases()) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    const std::size_t shotsBefore = emitter().oneShots().size();
    const std::size_t eventsBefore = t->trace().kept().size();
    Tap();
    EXPECT_EQ(animar().pag, c.page + 1);
    EXPECT_EQ(Active(), std::vector<std::string>{c.onShow});
    if (*c.oneShot) {
      ASSERT_EQ(emitter().oneShots().size(), shotsBefore + 1);
      EXPECT_EQ(LastOneShot(), c.oneShot);
    } else {
      EXPECT_EQ(emitter().oneShots().size(), shotsBefore);
    }
    std::vector<std::string> anims;
    for (std::size_t e = eventsBefore; e < t->trace().kept().size(); ++e) {
      const auto& ev = t->trace().kept()[e];
      if (ev["ev"] == "anim") {
        EXPECT_EQ(ev["object"], c.onShow);
        anims.push_back(ev["clip"].get<std::string>() + " " + ev["how"].get<std::string>());
      }
    }
    EXPECT_EQ(anims, c.anims);
    // The camera rises and widens its view for the dog and again for the cow.
    const float rise = Obj("Main Camera").transform().position().y - camStart.y;
    if (c.page == 24) {
      EXPECT_NEAR(rise, 0.1f, 1e-4f);
      EXPECT_FLOAT_EQ(cam().fieldOfView, 25);
    }
    if (c.page == 36) {
      EXPECT_NEAR(rise, 0.6f, 1e-4f);
      EXPECT_FLOAT_EQ(cam().fieldOfView, 50);
    }
    EXPECT_EQ(emitter().playingClip(), c.music);
    if (*c.music) {
      EXPECT_TRUE(emitter().loop);
    } else if (c.page >= 4) {
      EXPECT_EQ(emitter().clip.get().name, "b");  // stopped music leaves `b` assigned
    }
    Wait();
  }
  EXPECT_TRUE(Obj("humo").activeSelf());
  EXPECT_TRUE(t->reports().empty());
}

TEST_F(ParadeTest, TapBoxFollowsTheAnimalsAndIgnoresTapsWhileOff) {
  Boot();
  const Vec3 built = box().size();
  Tap();  // page 0: only the centre changes, the box goes off for a second
  EXPECT_EQ(box().center(), Vec3(0, 0, 0));
  EXPECT_EQ(box().size(), built);
  EXPECT_FALSE(box().enabled());
  Tap();
  t.Frames(50);  // 0.83 s: still off
  Tap();
  EXPECT_EQ(animar().pag, 1);
  t.Frames(12);
  EXPECT_TRUE(box().enabled());
  const struct {
    int page;
    Vec3 size;
  } sizes[] = {{4, {0.08f, 0.6f, 0.12f}},  {8, {0.12f, 0.6f, 0.12f}},  {12, {0.1f, 0.6f, 0.1f}},
               {16, {0.08f, 0.24f, 0.08f}}, {20, {0.11f, 0.34f, 0.11f}}, {24, {0.14f, 0.7f, 0.35f}},
               {28, {0.14f, 0.8f, 0.3f}},   {32, {0.17f, 0.8f, 0.3f}},   {36, {0.3f, 1.6f, 0.63f}},
               {40, {0.36f, 1.6f, 0.64f}},  {45, {0.36f, 1.6f, 0.64f}}};
  for (const auto& s : sizes) {
    while (animar().pag <= s.page) Tap();
    EXPECT_EQ(box().size(), s.size) << "page " << s.page;
  }
}

TEST_F(ParadeTest, RestartShowsTheChickAndCarriesOnAtPageOne) {
  Boot();
  const Vec3 camStart = Obj("Main Camera").transform().position();
  Tap();
  Wait();
  while (animar().pag < 46) Tap();
  ASSERT_TRUE(Obj("humo").activeSelf());
  ASSERT_EQ(emitter().playingClip(), "n");

  Tap();  // tap 47: the restart page
  EXPECT_EQ(animar().pag, 1);
  EXPECT_EQ(Active(), std::vector<std::string>{"pollito"});
  EXPECT_TRUE(Obj("humo").activeSelf());  // the restart leaves the smoke alone
  EXPECT_EQ(emitter().playingClip(), "");
  EXPECT_EQ(LastOneShot(), "a");
  EXPECT_EQ(Obj("pollito").Get<Animation>().current(), "a");
  EXPECT_EQ(box().size(), Vec3(0.06f, 0.17f, 0.06f));
  EXPECT_FLOAT_EQ(cam().fieldOfView, 20);
  EXPECT_NEAR(glm::length(Obj("Main Camera").transform().position() - camStart), 0, 1e-4f);

  EXPECT_FALSE(box().enabled());
  Tap();  // ignored: the box is off for a second after the restart
  EXPECT_EQ(animar().pag, 1);
  Wait();
  Tap();  // tap 48 plays page 1, not page 0
  EXPECT_EQ(animar().pag, 2);
  EXPECT_EQ(Obj("pollito").Get<Animation>().current(), "d");
  EXPECT_EQ(LastOneShot(), "c");
  EXPECT_TRUE(box().enabled());
}

TEST_F(ParadeTest, OrdinaryLookOnStart) {
  Boot();
  for (int i = 1; i <= 12; ++i) EXPECT_FALSE(Obj("gorro" + std::to_string(i)).activeSelf());
  EXPECT_FALSE(Obj("arbolito").activeSelf());
  EXPECT_TRUE(Obj("flores").activeSelf());
  EXPECT_EQ(Obj("Suelo").Get<MeshRenderer>().material().mainTexture.get().name, "pastito");
  EXPECT_EQ(t->skyMaterial().get().name, "cielo_campo");
  EXPECT_TRUE(emitter().oneShots().empty());
}

TEST_F(ParadeTest, ChristmasLookAndMusic) {
  Boot("parade", /*christmas=*/true);
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(Obj("gorro" + std::to_string(i)).activeSelf());
  EXPECT_TRUE(Obj("arbolito").activeSelf());
  EXPECT_FALSE(Obj("flores").activeSelf());
  EXPECT_EQ(Obj("Suelo").Get<MeshRenderer>().material().mainTexture.get().name, "nieve");
  EXPECT_EQ(t->skyMaterial().get().name, "cielo_nieve");
  EXPECT_EQ(LastOneShot(), "p");

  Tap();
  Wait();
  while (animar().pag < 4) Tap();  // page 3 is the chick's music page
  EXPECT_EQ(emitter().playingClip(), "o");
  Tap();  // the hen comes on: the music stops and `b` is left assigned, as always
  EXPECT_EQ(emitter().playingClip(), "");
  EXPECT_EQ(emitter().clip.get().name, "b");
}

TEST_F(ParadeTest, MissingAnimalStopsThePageButNotTheParade) {
  Boot("parade_sin_gallina");
  t.ExpectReports({"Animar.OnTapRelease on 'Animar'"});
  Tap();
  Wait();
  while (animar().pag < 4) Tap();
  Tap();  // page 4: the chick goes, the missing hen cannot come
  EXPECT_EQ(animar().pag, 5);
  EXPECT_FALSE(Obj("pollito").activeSelf());
  EXPECT_EQ(box().size(), Vec3(0.08f, 0.6f, 0.12f));  // the steps before the missing one stay done
  ASSERT_EQ(t->reports().size(), 1u);
  EXPECT_EQ(t->reports()[0].component, "Animar");
  Tap();  // page 5 needs the hen too
  EXPECT_EQ(animar().pag, 6);
  EXPECT_EQ(t->reports().size(), 2u);
  while (animar().pag < 9) Tap();  // page 8 hides the missing hen: reported, and the rooster stays hidden
  while (animar().pag < 10) Tap();
  EXPECT_EQ(Obj("gallo").Get<Animation>().current(), "b");  // page 9 works again
}

}  // namespace
}  // namespace pradera::animar_test
