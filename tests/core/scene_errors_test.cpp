// Bad scene files give an error that names the file and the place, never a crash.
#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "platform/schema.h"
#include "support/test_engine.h"

namespace pradera {
namespace {

class Fields : public Component {
 public:
  int count = 0;
  GameObject other;
  AudioClip clip;
  ComponentRef<Text> label;
  static void Describe(Schema<Fields>& s) {
    s.Field("count", &Fields::count).Field("other", &Fields::other).Field("clip", &Fields::clip).Field("label", &Fields::label);
    s.Method("Go", &Fields::Go);
  }
  void Go() {}
};

void Register(ClassRegistry& r) { r.Add<Fields>("Fields"); }

struct BadScene {
  const char* what;
  std::string scene;          // the objects array of scene "s"
  std::string expectInError;  // besides the file name
};

void PrintTo(const BadScene& c, std::ostream* os) { *os << c.what; }

std::string Wrap(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

class SceneErrorsTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneErrorsTest, NamesFileAndPlace) {
  const BadScene& c = GetParam();
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"scenes/s.json", c.scene},
                                {"sounds/beep.json", R"({"voices": [{"freq": 440, "dur": 0.1}]})"},
                                {"sounds/bad.json", R"({"voices": [{"wave": "violin", "freq": 440, "dur": 0.1}]})"}}};
  testing::TestEngine t(content.dir(), Register);
  t.ExpectLoadError(c.what, c.expectInError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrorsTest,
    ::testing::Values(
        BadScene{"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}", "line 2"},
        BadScene{"unknown component", Wrap(R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})"),
                 "A/B.components[0]: unknown component 'Nope'"},
        BadScene{"unknown field", Wrap(R"({"name": "A", "components": [{"type": "Fields", "cuont": 1}]})"), "no field 'cuont'"},
        BadScene{"wrong type", Wrap(R"({"name": "A", "components": [{"type": "Fields", "count": "three"}]})"),
                 "A Fields.count: expected a whole number"},
        BadScene{"dangling path", Wrap(R"({"name": "A", "components": [{"type": "Fields", "other": "A/Missing"}]})"),
                 "no object at path 'A/Missing'"},
        BadScene{"unknown asset", Wrap(R"({"name": "A", "components": [{"type": "Fields", "clip": "nosuch"}]})"),
                 "unknown sound 'nosuch'"},
        BadScene{"bad asset file", Wrap(R"({"name": "A", "components": [{"type": "Fields", "clip": "bad"}]})"), "unknown wave 'violin'"},
        BadScene{"reference to the wrong kind of component",
                 Wrap(R"({"name": "A", "components": [{"type": "Fields", "label": "A"}]})"), "has no such component"},
        BadScene{"unknown object key", Wrap(R"({"name": "A", "colour": [1, 0, 0]})"), "unknown object key 'colour'"},
        BadScene{"button bound to a missing action",
                 Wrap(R"({"name": "A", "components": [{"type": "Fields"}, {"type": "Button", "onClick": [{"target": "A", "component": "Fields", "method": "Stop"}]}]})"),
                 "no button action 'Stop'"},
        BadScene{"unknown template", Wrap(R"({"name": "A", "include": "ghost"})"), "unknown template 'ghost'"},
        BadScene{"asset name leaving its folder", Wrap(R"({"name": "A", "components": [{"type": "Fields", "clip": "../build"}]})"),
                 "bad sound name"}),
    [](const ::testing::TestParamInfo<BadScene>& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(SceneFilesTest, BadRunOptionsAndBuildListsAreErrorsToo) {
  testing::TempContent noBuild{{{"scenes/s.json", "{}"}}};
  EXPECT_THROW(testing::TestEngine t(noBuild.dir()), ContentError);
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"}, {"scenes/s.json", R"({"objects": []})"}}};
  testing::TestEngine t(content.dir());
  EXPECT_THROW(t->Boot(3), ContentError);
  EXPECT_THROW(t->Boot("nowhere"), ContentError);
}

TEST(SceneFilesTest, PathsInsideATemplateStartAtItsRoot) {
  testing::TempContent content{
      {{"build.json", R"({"scenes": ["s"]})"},
       {"scenes/s.json", R"({"objects": [{"name": "Holder", "include": "pair"}]})"},
       {"templates/pair.json",
        R"({"object": {"components": [{"type": "Fields", "other": "Part"}], "children": [{"name": "Part"}]}})"}}};
  testing::TestEngine t(content.dir(), Register);
  t->Boot(0);
  auto& f = t.Object("Holder").Get<Fields>();
  ASSERT_TRUE(f.other.IsSet());
  EXPECT_EQ(f.other.transform().parent(), t.Object("Holder"));
  // A clone's references point into the clone, not into the scene's copy.
  Template tpl = t->assets().Templ("pair", "test");
  GameObject clone = t->Clone(tpl, Vec3(0), Quat(1, 0, 0, 0));
  EXPECT_EQ(clone.Get<Fields>().other.transform().parent(), clone);
}

TEST(SchemaTest, ANameDeclaredTwiceIsRefusedNamingTheClass) {
  struct Case {
    const char* what;
    void (*describe)(Schema<Fields>&);
    const char* expect;
  } cases[] = {
      {"field", [](Schema<Fields>& s) { s.Field("count", &Fields::count).Field("count", &Fields::count); }, "field 'count'"},
      {"method", [](Schema<Fields>& s) { s.Method("Go", &Fields::Go).Method("Go", &Fields::Go); }, "method 'Go'"},
  };
  for (const Case& c : cases) {
    ClassRegistry r;
    try {
      r.Add<Fields>("Fields", c.describe);
      ADD_FAILURE() << c.what << " declared twice was taken";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Fields"), std::string::npos) << e.what();
    }
  }
  ClassRegistry r;
  r.Add<Fields>("Fields");
  EXPECT_THROW(r.Add<Fields>("Fields"), std::logic_error) << "a class registered twice";
  EXPECT_NO_THROW(r.Replace<Fields>("Fields")) << "a test's stand-in says so";
}

}  // namespace
}  // namespace pradera
