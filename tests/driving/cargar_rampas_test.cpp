// The ramp courses, each cloned over flat ground with real physics: a vehicle put on its start
// and on each respawn place comes to rest on its wheels where it was put (nothing floating or
// buried), every checkpoint arch stands over the track, a fall off the high part is caught and
// put back on the spawn point, and the later courses are narrower.
#include "driving/cargar_rampas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "driving/colocar_curso.h"
#include "engine/physics/bullet_physics.h"
#include "platform/physics.h"
#include "state/game_state.h"
#include "support/objects.h"
#include "support/test_engine.h"

namespace pradera::cargar_rampas_test {
namespace {

const char* const kCourses[] = {"plataformas", "rampa00", "rampa01", "rampa02", "rampa03", "rampa04", "rampa05", "rampa06",
                                "rampa07",     "rampa08", "rampa09", "rampa10", "rampa11", "rampa12", "rampa13"};

class Course : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    t = std::make_unique<testing::TestEngine>(PRADERA_TEST_FIXTURES "/chasers");
    t->engine().SetDevices({.physics = &physics});
    t->engine().Boot("cursos");
    course = ColocarCurso(t->engine(), t->engine().assets().Templ(std::string("rampas/") + GetParam(), "test"),
                          {t->Object("spawn"), Car()});
  }
  GameObject Car() { return t->Object("tractor_poly"); }
  GameObject Part(const std::string& path) {
    GameObject g = course.transform().Find("pista/" + path);
    EXPECT_TRUE(g.IsSet()) << path;
    return g;
  }
  // Puts the car at `at`, still, and lets it settle: it must stand on its wheels close below.
  void ExpectRestsOnTrack(Vec3 at, Quat facing, const std::string& what) {
    Car().transform().SetPosition(at);
    Car().transform().SetRotation(facing);
    Car().Get<Rigidbody>().SetVelocity(Vec3(0));
    Car().Get<Rigidbody>().SetAngularVelocity(Vec3(0));
    t->Frames(45);
    Vec3 p = Car().transform().position();
    EXPECT_NEAR(p.x, at.x, 0.3f) << what;
    EXPECT_NEAR(p.z, at.z, 0.3f) << what;
    EXPECT_GT(at.y - p.y, 0.1f) << what << ": not resting on anything just below (floating or buried)";
    EXPECT_LT(at.y - p.y, 0.9f) << what << ": fell further than the springs";
    EXPECT_GT(Car().transform().up().y, 0.9f) << what;
    for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
      EXPECT_TRUE(t->Object(w).Get<WheelCollider>().isGrounded()) << what << " " << w;
  }

  BulletPhysics physics;
  std::unique_ptr<testing::TestEngine> t;
  GameObject course;
};

TEST_P(Course, StartsOnSolidGroundAndMovesSpawnAndVehicleThere) {
  GameObject start = Part("chek01");
  EXPECT_NEAR(glm::length(t->Object("spawn").transform().position() - start.transform().position()), 0, 1e-4f);
  EXPECT_GT(start.transform().position().y, 28);  // high above the field
  ExpectRestsOnTrack(start.transform().position(), start.transform().rotation(), "chek01");
  // Facing along the track: a little way ahead is still track.
  Vec3 ahead = start.transform().position() + start.transform().forward() * 3.0f;
  ExpectRestsOnTrack(ahead, start.transform().rotation(), "ahead of chek01");
}

TEST_P(Course, AFallOffTheHighPartIsCaughtAndPutBackOnTheSpawnPoint) {
  Transform start = Part("chek01").transform();
  float halfWidth = Part("plano01").transform().localScale().x / 2;
  Car().transform().SetPosition(start.position() + start.right() * (halfWidth + 4));  // off the side
  int frames = t->FramesUntil([&] { return glm::length(Car().transform().position() - start.position()) < 0.5f; }, 180);
  EXPECT_LT(frames, 180) << "never put back";
  EXPECT_LT(glm::length(Car().Get<Rigidbody>().velocity()), 1.0f);
}

TEST_P(Course, EveryRespawnPlaceAndCheckpointStandsOnTheTrack) {
  for (int k = 1; k <= 5; ++k) {
    Transform place = Part("chek" + std::to_string(k)).transform();
    ExpectRestsOnTrack(place.position(), place.rotation(), "chek" + std::to_string(k));
  }
  for (int k = 1; k <= 5; ++k) {
    Transform gate = Part("control" + std::to_string(k)).transform();
    // The arch's volume sits on the track: its floor is 2 below its centre.
    ExpectRestsOnTrack(gate.position() + Vec3(0, -0.5f, 0), gate.rotation(), "control" + std::to_string(k));
    EXPECT_TRUE(gate.gameObject().TryGet<BoxCollider>() && gate.gameObject().Get<BoxCollider>().isTrigger);
  }
  EXPECT_TRUE(t->engine().reports().empty());
}

INSTANTIATE_TEST_SUITE_P(Rampas, Course, ::testing::ValuesIn(kCourses));

class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    t = std::make_unique<testing::TestEngine>(PRADERA_TEST_FIXTURES "/chasers");
    t->engine().Boot("cursos");
    t->Frames(1);
  }
  Engine& e() { return t->engine(); }
  void Level(int n, const char* placer = "Rampas") {
    state::Carga::niveles = n;
    t->Object(placer).Get<CargarRampas>().CargarRampa();
  }
  std::vector<std::string> Placed() {
    std::vector<std::string> out;
    for (auto& c : t->Events("clone")) out.push_back(c["template"]);
    return out;
  }
  std::unique_ptr<testing::TestEngine> t;
};

TEST_F(Placement, TheLevelChoosesTheCourseAndTheLastOneRepeats) {
  struct Case {
    int level, entry;
  } cases[] = {{1, 0}, {2, 1}, {9, 8}, {14, 13}, {15, 13}, {40, 13}, {0, 13}, {-3, 13}};
  for (const Case& c : cases) EXPECT_EQ(CargarRampas::Indice(c.level), c.entry) << c.level;
  for (int n = 2; n <= 16; ++n) Level(n);
  std::vector<std::string> want;
  for (int n = 2; n <= 16; ++n) want.push_back("rampas/rampa" + std::string(n <= 10 ? "0" : "") + std::to_string(std::min(n, 14) - 1));
  EXPECT_EQ(Placed(), want);
}

TEST_F(Placement, VehiclesHiddenOrNotAndTheSpawnGoToTheNewCoursesStartNotAnOlderOne) {
  Level(2);
  Level(3);  // the first course's "chek01" is still there, and active
  GameObject start = e().Find("chek01");  // the first active one is the older course's
  ASSERT_TRUE(start.IsSet());
  Vec3 newer(0);
  for (ObjectId id : e().objects()) {
    GameObject g = e().Handle(id);
    if (g.name() == "chek01" && !(g == start)) newer = g.transform().position();
  }
  EXPECT_GT(glm::length(newer - start.transform().position()), 5);
  for (const char* o : {"spawn", "tractor_poly", "Auto_Bochinchero", "Auto_jeep"})
    EXPECT_LT(glm::length(testing::AnyObject(e(), o).transform().position() - newer), 1e-3f) << o;
  EXPECT_FALSE(testing::AnyObject(e(), "Auto_jeep").activeSelf());
}

TEST_F(Placement, ALevelPastTheEndOfTheCoursesPlacesNothingAndSaysSo) {
  Level(3, "Pocas");  // entry 2: the last one there is
  ASSERT_EQ(Placed().size(), 1u);
  Vec3 before = t->Object("tractor_poly").transform().position();
  // Called from the rules' trigger handler, the engine reports it and goes on.
  EXPECT_THROW(Level(4, "Pocas"), MissingReference);
  EXPECT_THROW(Level(20, "Pocas"), MissingReference);
  EXPECT_EQ(Placed().size(), 1u);
  EXPECT_EQ(t->Object("tractor_poly").transform().position(), before);
}

TEST_F(Placement, ACourseWithoutAStartIsPlacedButMovesNothing) {
  Vec3 before = t->Object("tractor_poly").transform().position();
  EXPECT_THROW(Level(2, "SinInicio"), MissingReference);
  EXPECT_EQ(Placed(), std::vector<std::string>{"rampas/estrellitas"});
  EXPECT_EQ(t->Object("tractor_poly").transform().position(), before);
}

// Widths of the pieces of track of a course file: the start platform's, and the narrowest.
std::pair<float, float> Widths(const std::string& name) {
  std::ifstream in(std::string(PRADERA_TEST_FIXTURES "/chasers/templates/rampas/") + name + ".json");
  auto j = nlohmann::json::parse(in);
  auto& parts = j["object"]["children"][0]["children"];
  float narrowest = 1e9f;
  for (auto& part : parts) {
    std::string n = part["name"];
    if (n.rfind("plano", 0) == 0 || n.rfind("rampa", 0) == 0) narrowest = std::min(narrowest, part["scale"][0].get<float>());
  }
  return {parts[0]["scale"][0].get<float>(), narrowest};
}

TEST(Courses, TrackNarrowsFromCourseToCourseButStaysWellWiderThanAVehicle) {
  float previous = Widths("plataformas").first;
  for (int i = 2; i < 15; ++i) {  // from the course of level 2 on
    auto [start, narrowest] = Widths(kCourses[i]);
    EXPECT_LE(start, previous) << kCourses[i];
    EXPECT_GT(narrowest, 3.2f) << kCourses[i];
    previous = start;
  }
  EXPECT_LT(previous, Widths("plataformas").first - 3);
}

// On the real field, with its hills: from each course's last respawn place the tractor, held on
// "forward", goes down the last ramp into the field, through the way off, which takes the
// course's respawn volumes away.
TEST(CoursesOnTheField, EveryCourseLeadsDownIntoTheField) {
  BulletPhysics physics;
  testing::TestEngine t(testing::ShippedContent());
  t->SetDevices({.physics = &physics});
  t->Boot("driving");
  t.Frames(2);
  GameObject tractor = t.Object("tractor_poly");
  testing::AnyObject(t.engine(), "controles").SetActive(true);  // the pedals, as a play action shows them
  t->input().controls.insert("forward");
  for (const char* name : kCourses) {
    // One course at a time: fewer bodies in the world, a quicker test under the sanitizers.
    GameObject course = t->Clone(t->assets().Templ(std::string("rampas/") + name, "test"), Vec3(200, 30, 200), Quat(1, 0, 0, 0));
    Transform pista = course.transform().Find("pista").transform();
    Transform last = pista.Find("chek5").transform();
    tractor.transform().SetPosition(last.position());
    tractor.transform().SetRotation(last.rotation());
    tractor.Get<Rigidbody>().SetVelocity(Vec3(0));
    tractor.Get<Rigidbody>().SetAngularVelocity(Vec3(0));
    int frames = t.FramesUntil([&] { return !pista.Find("reaparece1").IsSet(); }, 60 * 20);
    EXPECT_LT(frames, 60 * 20) << name << ": never reached the way off, stopped at " << tractor.transform().position().x << ", "
                               << tractor.transform().position().y << ", " << tractor.transform().position().z;
    EXPECT_FALSE(pista.Find("reaparece2").IsSet()) << name;
    EXPECT_LT(tractor.transform().position().y, 11) << name << ": down on the field";
    EXPECT_TRUE(tractor.activeSelf()) << name << ": not wrecked on the way";
    t->Remove(course);
  }
}

}  // namespace
}  // namespace pradera::cargar_rampas_test
