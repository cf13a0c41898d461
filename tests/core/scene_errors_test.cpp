// Bad scene files give an error that names the file and the place, never a crash.
#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "platform/schema.h"
#include "support/test_engine.h"

namespace pradera::scene_errors_test {
namespace {

// Content folders with deliberate mistakes are written to disk, an engine is started on them, and
// the text of the resulting error is compared with what the mistake deserves. Fields is the
// component those files talk about, with members for several kinds of value a scene can hold, and
// Register makes it known to each engine that needs it. The rows of BadScene feed one
// parameterized test. The tests after it cover faults in the build list, several bad templates in
// one scene, reference paths inside templates, and names declared twice in a schema.
class Fields : public Component {
 public:
  int count = 0;
  GameObject other;
  AudioClip clip;
  // The row that sets this to "A" finds the object, but A carries only a Fields and no Text, so
  // the path is good and the component type is what fails.
  ComponentRef<Text> label;
  // Holds one template by name. Templates can use it too, so chain.json names flower and a fault
  // can sit two clones away from the scene.
  Template spawn;
  std::vector<Template> spawns;
  // The strings given here are the keys a scene file may use for this component. A row such as
  // 'cuont' fails because it matches none of them.
  static void Describe(Schema<Fields>& s) {
    s.Field("count", &Fields::count).Field("other", &Fields::other).Field("clip", &Fields::clip).Field("label", &Fields::label);
    s.Field("spawn", &Fields::spawn).Field("spawns", &Fields::spawns);
    // Go is the one method offered as a button action. 'Stop' therefore has nothing to match,
    // while the row with 'args' names a real method and is wrong only in its extra key.
    s.Method("Go", &Fields::Go);
  }
  void Go() {}
};

// Handed to the engine as a callback. Without it "Fields" itself would be an unknown component,
// and the rows would fail for the wrong reason.
void Register(ClassRegistry& r) { r.Add<Fields>("Fields"); }

struct BadScene {
  // Also becomes the test's name once other characters are turned into underscores, so two rows
  // must still differ after that change.
  const char* what;
  // Written to scenes/s.json just as it stands. Most rows build it with Wrap, but the malformed
  // one spells out its own text to control where the lines break.
  std::string scene;          // the objects array of scene "s"
  std::string expectInError;  // besides the file name
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadScene. It makes a failing row print its description in place of the raw bytes of the struct.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.what; }

// Puts the objects into a scene on a single line: Wrap("X") gives {"objects": [X]}.
std::string Wrap(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

class SceneErrorsTest : public ::testing::TestWithParam<BadScene> {};

// Each row gets a folder and an engine of its own. The faulty templates and the faulty sound lie
// in the folder of every row, yet a row that does not name them still expects the error of its own
// scene.
TEST_P(SceneErrorsTest, NamesFileAndPlace) {
  const BadScene& c = GetParam();
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"scenes/s.json", c.scene},
                                {"sounds/beep.json", R"({"voices": [{"freq": 440, "dur": 0.1}]})"},
                                {"sounds/bad.json", R"({"voices": [{"wave": "violin", "freq": 440, "dur": 0.1}]})"},
                                // Templates that only a clone in play would build.
                                {"templates/good.json", R"({"object": {"components": [{"type": "Fields", "count": 1}]}})"},
                                {"templates/flower.json", R"({"object": {"children": [{"name": "Petal", "components": [{"type": "Fields", "petals": 5}]}]}})"},
                                {"templates/wreck.json", R"({"object": {"children": [{"name": "Part", "include": "wreck"}]}})"},
                                {"templates/chain.json", R"({"object": {"components": [{"type": "Fields", "spawn": "flower"}]}})"}}};
  // Declared after the content because it reads that folder, and so also destroyed before it.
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
        BadScene{"unknown key in a button action",
                 Wrap(R"({"name": "A", "components": [{"type": "Fields"}, {"type": "Button", "onClick": [{"target": "A", "component": "Fields", "method": "Go", "args": 1}]}]})"),
                 "A Button.onClick[0]: unknown key 'args'"},
        BadScene{"unknown template", Wrap(R"({"name": "A", "include": "ghost"})"), "unknown template 'ghost'"},
        BadScene{"bad template reachable only in play", Wrap(R"({"name": "A", "components": [{"type": "Fields", "spawn": "flower"}]})"),
                 "flower.json: flower/Petal Fields: Fields has no field 'petals' (a template cloned by "},
        BadScene{"template that includes itself", Wrap(R"({"name": "A", "components": [{"type": "Fields", "spawn": "wreck"}]})"),
                 "wreck.json: wreck/Part"},
        BadScene{"bad template two clones away", Wrap(R"({"name": "A", "components": [{"type": "Fields", "spawn": "chain"}]})"),
                 "no field 'petals' (a template cloned by "},
        BadScene{"bad template in a course list",
                 Wrap(R"({"name": "A", "components": [{"type": "Fields", "spawns": ["good", "chain", "good"]}]})"),
                 "chain.json: chain Fields.spawn"},
        BadScene{"include name with a NUL", Wrap(R"({"name": "A", "include": "good\u0000zzz"})"), "bad template name"},
        BadScene{"name longer than the limit", Wrap(R"({"name": ")" + std::string(300, 'n') + R"("})"),
                 "an object's name is longer than 256 bytes"},
        BadScene{"tag longer than the limit", Wrap(R"({"name": "A", "tag": ")" + std::string(300, 't') + R"("})"),
                 "A.tag: a tag is longer than 256 bytes"},
        BadScene{"asset name leaving its folder", Wrap(R"({"name": "A", "components": [{"type": "Fields", "clip": "../build"}]})"),
                 "bad sound name"}),
    [](const ::testing::TestParamInfo<BadScene>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "malformed
      // JSON" becomes malformed_JSON.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// These faults are found before a scene is running: the first three by the engine's constructor,
// the last two by Boot.
TEST(SceneFilesTest, BadRunOptionsAndBuildListsAreErrorsToo) {
  // The scene file exists, so the absent build.json is the only thing wrong.
  testing::TempContent noBuild{{{"scenes/s.json", "{}"}}};
  EXPECT_THROW(testing::TestEngine t(noBuild.dir()), ContentError);
  // The first list repeats a scene. The second has a correct "scenes" key beside the misspelled
  // one, so the unknown key alone must cause the error.
  for (const char* list : {R"({"scenes": ["s", "s"]})", R"({"scenes": ["s"], "scnes": ["s"]})"}) {
    testing::TempContent bad{{{"build.json", list}, {"scenes/s.json", R"({"objects": []})"}}};
    EXPECT_THROW(testing::TestEngine t(bad.dir()), ContentError) << list;
  }
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"}, {"scenes/s.json", R"({"objects": []})"}}};
  testing::TestEngine t(content.dir());
  // The list has one scene, so 0 is its only index and 3 lies past the end.
  EXPECT_THROW(t->Boot(3), ContentError);
  EXPECT_THROW(t->Boot("nowhere"), ContentError);
}

// The good template stands between two bad ones, which shows that checking goes on after the first
// fault and blames only the templates that have one.
TEST(SceneFilesTest, EveryBadTemplateIsReportedAndAGoodOneLeavesNothingBehind) {
  testing::TempContent content{
      {{"build.json", R"({"scenes": ["bad", "good"]})"},
       {"scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Fields", "spawns": ["one", "ok", "two"]}]}]})"},
       {"scenes/good.json", R"({"objects": [{"name": "A", "components": [{"type": "Fields", "spawns": ["ok", "ok"]}]}]})"},
       {"templates/ok.json", R"({"object": {"children": [{"name": "B"}]}})"},
       {"templates/one.json", R"({"object": {"colour": 1}})"},
       {"templates/two.json", R"({"object": {"components": [{"type": "Nope"}]}})"}}};
  testing::TestEngine t(content.dir(), Register);
  // Turned on before the first Boot, since the last loop reads the events kept in memory.
  t->trace().KeepInMemory(true);
  try {
    t->Boot(0);
    // Reached only when Boot returns normally, which would otherwise let the test pass without
    // checking a message.
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find("one.json: one: unknown object key 'colour' (a template cloned by "), std::string::npos) << msg;
    // Two bad templates must give at least two lines, so a line break has to be present.
    EXPECT_NE(msg.find("\n"), std::string::npos) << "one line each: " << msg;
    EXPECT_NE(msg.find("two.json: two.components[0]: unknown component 'Nope'"), std::string::npos) << msg;
    EXPECT_EQ(msg.find("ok.json"), std::string::npos) << msg;
  }
  // Drops the events of the failed load, so the loop below judges only the second one.
  t->trace().ClearKept();
  t->Boot(1);
  // A is the scene's single object. A clone of "ok" left over from checking would add its root and
  // the child B to the count.
  ASSERT_EQ(t->objects().size(), 1u) << "the checked clone is dropped";
  // Dropping the checked clone must not show in the trace either: nobody saw that object appear,
  // so a "removed" event would be misleading.
  for (const auto& ev : t->trace().kept()) EXPECT_NE(ev["ev"], "removed") << ev.dump();
}

// The template writes the path as "Part", not "Holder/Part", because it cannot know the name of
// the object that includes it.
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
  // The parent tells which Part was found, since the name alone would not.
  EXPECT_EQ(f.other.transform().parent(), t.Object("Holder"));
  // A clone's references point into the clone, not into the scene's copy.
  Template tpl = t->assets().Templ("pair", "test");
  // There are now two objects named Part, one under Holder and one under the clone. Resolving the
  // path from the scene would give Holder's.
  GameObject clone = t->Clone(tpl, Vec3(0), Quat(1, 0, 0, 0));
  EXPECT_EQ(clone.Get<Fields>().other.transform().parent(), clone);
}

TEST(SchemaTest, ANameDeclaredTwiceIsRefusedNamingTheClass) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*describe)(Schema<Fields>&);
    const char* expect;
  } cases[] = {
      {"field", [](Schema<Fields>& s) { s.Field("count", &Fields::count).Field("count", &Fields::count); }, "field 'count'"},
      {"method", [](Schema<Fields>& s) { s.Method("Go", &Fields::Go).Method("Go", &Fields::Go); }, "method 'Go'"},
  };
  for (const Case& c : cases) {
    // A new registry for each case keeps a repeated class name from being the cause of the error.
    ClassRegistry r;
    try {
      // The function passed here describes the class in place of Fields::Describe.
      r.Add<Fields>("Fields", c.describe);
      ADD_FAILURE() << c.what << " declared twice was taken";
    } catch (const std::logic_error& e) {
      // The message must hold both the repeated name and the class, or a maintainer could not find
      // the declaration.
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Fields"), std::string::npos) << e.what();
    }
  }
  ClassRegistry r;
  r.Add<Fields>("Fields");
  EXPECT_THROW(r.Add<Fields>("Fields"), std::logic_error) << "a class registered twice";
  // Add refuses a name already taken, while Replace is the explicit way to register over it.
  EXPECT_NO_THROW(r.Replace<Fields>("Fields")) << "a test's stand-in says so";
}

}  // namespace
}  // namespace pradera::scene_errors_test
