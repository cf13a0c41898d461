// Content that would crash, stall or eat the memory ends the load with an error naming the file
// and the place; so does content that was accepted silently before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "engine/ads/house_ads.h"
#include "engine/core/content_error.h"
#include "support/test_engine.h"

namespace pradera::content_limits_test {
namespace {

using Files = std::map<std::string, std::string>;

// One row of the table: the files to write, an optional step for what a map of texts cannot
// describe, and the error the load must end with.
struct LimitCase {
  // Serves as the failure message, as the printed value and, with its punctuation replaced, as the
  // test's name, so each row needs its own.
  const char* what;
  // Keys are paths relative to the content folder. A "build.json" given here would be overwritten,
  // because the test assigns that key itself.
  Files files;                // besides build.json (scenes "s" and "t"); scene "s" is loaded
  // A fragment is enough. Many rows stop at "must be from", which leaves the exact range out of
  // the test.
  std::string expectInError;  // the place and the message
  std::function<void(const std::string& dir)> prepare = {};  // special files the map cannot hold
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.what; }

// Takes the inside of the array, so several objects can be passed when the caller writes the
// commas. An empty string gives a valid scene with no objects.
std::string Scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }
// The one object is always named "A", which is why the expected places start with "A", as in "A
// Camera.far". Several components fit in the argument when separated by commas.
std::string With(const std::string& component) { return Scene(R"({"name": "A", "components": [)" + component + "]}"); }
// Adds no separators. For a JSON list the caller puts the comma inside s and writes the last
// element apart: 199999 times "{}, " and then "{}" make 200,000 objects with no trailing comma.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
// The two arguments aim at different limits. Voices(200, 1) breaks the count of 64, Voices(8, 600)
// the length of a single voice, and Voices(60, 50) stays under the count but adds up to 3000
// seconds.
std::string Voices(int n, double dur) {
  std::string v;
  for (int i = 0; i < n; ++i) v += std::string(i ? "," : "") + R"({"freq": 440, "dur": )" + std::to_string(dur) + "}";
  return R"({"voices": [)" + v + "]}";
}
// Writes the same polygon once per shape. Polygons(8, 1024) keeps each polygon at the permitted
// 1024 points and still reaches 8 * 1024 = 8192 in total, so it gets past the limit per polygon
// and meets the one on drawing work.
std::string Polygons(int shapes, int points) {
  std::string p;
  // Lays the points on a grid 100 wide, so no two in a polygon coincide: point 0 is [0, 0], point
  // 99 is [99, 0] and point 256 is [56, 2].
  for (int i = 0; i < points; ++i) p += std::string(i ? "," : "") + "[" + std::to_string(i % 100) + ", " + std::to_string(i / 100) + "]";
  std::string all;
  for (int i = 0; i < shapes; ++i) all += std::string(i ? ", " : "") + R"({"polygon": [)" + p + "]}";
  return R"({"shapes": [)" + all + "]}";
}
std::string Polygon(int points) { return Polygons(1, points); }
// Twelve templates of four children, each including the next: 4^12 objects if nothing stops it.
Files Explosion() {
  Files f{{"scenes/s.json", Scene(R"({"name": "A", "include": "t0"})")}};
  // t0 to t10 each include the next template four times and t11 is a bare object that ends the
  // chain. Fully expanded, the last level alone would hold 4^11 = 4,194,304 objects, from files
  // that are each tiny, so no limit on file size would stop it.
  for (int i = 0; i < 12; ++i) {
    const std::string kid = R"({"include": "t)" + std::to_string(i + 1) + R"("})";
    f["templates/t" + std::to_string(i) + ".json"] =
        i == 11 ? R"({"object": {}})" : R"({"object": {"children": [)" + kid + "," + kid + "," + kid + "," + kid + "]}}";
  }
  return f;
}
// The body follows a comma, so it must hold at least one key. The length is fixed at 1, which puts
// the event at 1.5 past the end and the one at 0.5 inside, where only its lacking method is wrong.
std::string Anim(const std::string& body) { return R"({"length": 1, )" + body + "}"; }
// The clip's name leads to animations/c.json, which each animation case supplies. The object has
// no children, so a track with the path "Arm" finds nothing to move.
const std::string kPlaysClip = With(R"({"type": "Animation", "clips": ["c"]})");

// Where two limits guard the same content, a case keeps within the first to reach the second. Two
// texture layers are well under 16, so "too much noise" can only come from their size and octaves
// together; the same texture with 64 layers is stopped by the layer count.
class ContentLimitsTest : public ::testing::TestWithParam<LimitCase> {};

// Each case gets its own content folder and its own engine, so a load that failed leaves nothing
// behind for the next.
TEST_P(ContentLimitsTest, EndsWithAClearError) {
  const LimitCase& c = GetParam();
  // A copy, because GetParam returns a const reference and build.json still has to be added.
  Files files = c.files;
  // Scene "t" gets no file in these cases. It is listed to make the build list two long, which the
  // error for scene 999 quotes as "build list of 2".
  files["build.json"] = R"({"scenes": ["s", "t"]})";
  testing::TempContent content{files};
  // Runs after the folder exists and before the engine sees it. The check is needed because most
  // cases leave prepare empty, and calling an empty std::function throws.
  if (c.prepare) c.prepare(content.dir());
  testing::TestEngine t(content.dir());
  t.ExpectLoadError(c.what, c.expectInError);
}

// The large numbers are picked for the check they reach. 1e39 is above a float's maximum of about
// 3.4e38 and fails as too large, while 1e30 and 1e38 fit a float and must be caught by the field's
// range. 1e400 is beyond even a double, so parsing fails. 4294967297 is 2^32 + 1, which would wrap
// to a harmless 1 in 32 bits, and 2147483647 is the largest 32-bit int, so only the range of 0 to
// 9 refuses it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentLimitsTest,
    ::testing::Values(
        // Crashes.
        LimitCase{"template nested very deep",
                  {{"scenes/s.json", Scene(R"({"name": "A", "include": "deep"})")},
                   {"templates/deep.json", R"({"object": {"comment": )" + Repeat("[", 100000) + Repeat("]", 100000) + "}}"}},
                  "nested deeper than 128 levels"},
        // Stalls and memory.
        LimitCase{"templates that multiply", Explosion(), "more than 50000 objects"},
        LimitCase{"suspension of 1e8",
                  {{"scenes/s.json", With(R"({"type": "WheelCollider", "suspensionDistance": 1e8})")}},
                  "A WheelCollider.suspensionDistance: must be from"},
        LimitCase{"sound of many voices",
                  {{"scenes/s.json", With(R"({"type": "AudioSource", "clip": "big"})")}, {"sounds/big.json", Voices(200, 1)}},
                  "voices: more than 64 voices"},
        LimitCase{"sound of long voices",
                  {{"scenes/s.json", With(R"({"type": "AudioSource", "clip": "big"})")}, {"sounds/big.json", Voices(8, 600)}},
                  "voices[0]: the voice lasts"},
        LimitCase{"sound whose voices together last too long",
                  {{"scenes/s.json", With(R"({"type": "AudioSource", "clip": "big"})")}, {"sounds/big.json", Voices(60, 50)}},
                  "voices: the voices last"},
        LimitCase{"long notes at tempo 1",
                  {{"scenes/s.json", With(R"({"type": "AudioSource", "clip": "big"})")},
                   {"sounds/big.json", R"({"voices": [{"tempo": 1, "notes": ")" + Repeat("C4:64 ", 500) + R"("}]})"}},
                  "voices[0]: the voice lasts"},
        LimitCase{"texture of many layers",
                  {{"scenes/s.json", With(R"({"type": "MeshRenderer", "material": {"mainTexture": "big"}})")},
                   {"textures/big.json", R"({"size": 1024, "layers": [)" + Repeat(R"({"octaves": 6},)", 63) + R"({"octaves": 6}]})"}},
                  "layers: more than 16 layers"},
        LimitCase{"texture of too much noise",
                  {{"scenes/s.json", With(R"({"type": "MeshRenderer", "material": {"mainTexture": "big"}})")},
                   {"textures/big.json", R"({"size": 1024, "layers": [{"octaves": 6}, {"octaves": 6}]})"}},
                  "layers: too much noise"},
        LimitCase{"octaves of 1e30",
                  {{"scenes/s.json", With(R"({"type": "MeshRenderer", "material": {"mainTexture": "big"}})")},
                   {"textures/big.json", R"({"layers": [{"octaves": 1e30}]})"}},
                  "layers[0].octaves: octaves run from 1 to 6"},
        LimitCase{"icon polygon of 200k points",
                  {{"scenes/s.json", With(R"({"type": "Image", "sprite": "big"})")}, {"icons/big.json", Polygon(200000)}},
                  "shapes[0].polygon: more than 1024 points"},
        LimitCase{"terrain resolution 20000", {{"scenes/s.json", With(R"({"type": "Terrain", "resolution": 20000})")}},
                  "A Terrain.resolution: must be from"},
        LimitCase{"terrain size 1e39", {{"scenes/s.json", With(R"({"type": "Terrain", "size": [1e39, 10, 100]})")}},
                  "A Terrain.size: the number is too large"},
        LimitCase{"200,000 objects in one array", {{"scenes/s.json", Scene(Repeat("{}, ", 199999) + "{}")}},
                  "more than 50000 objects in one load"},
        LimitCase{"name of 1 MB over 40,000 components",
                  {{"scenes/s.json", Scene(R"({"name": ")" + std::string(1 << 20, 'n') + R"(", "components": [)" +
                                           Repeat(R"({"type": "AudioSource"}, )", 40000) + R"({"type": "AudioSource"}]})")}},
                  "an object's name is longer than 256 bytes"},
        LimitCase{"terrain larger than navigation serves", {{"scenes/s.json", With(R"({"type": "Terrain", "size": [2000, 10, 2000]})")}},
                  "A Terrain: size must be above 0 and at most [1000, 1000, 1000]"},
        LimitCase{"icon of 8 polygons of 1024 points, drawn at 1024 px",
                  {{"scenes/s.json", With(R"({"type": "Image", "sprite": "big"})")}, {"icons/big.json", Polygons(8, 1024)}},
                  "shapes: too much to draw: 8192 points"},
        LimitCase{"icon one point over the drawing work", {{"scenes/s.json", With(R"({"type": "Image", "sprite": "big"})")}, {"icons/big.json", Polygons(1, 257)}},
                  "shapes: too much to draw: 257 points"},
        LimitCase{"terrain size 1e30", {{"scenes/s.json", With(R"({"type": "Terrain", "size": [1e30, 10, 100]})")}},
                  "A Terrain: size must be"},
        LimitCase{"scene given as a FIFO", {}, "is not a regular file",
                  [](const std::string& dir) {
                    // The case lists no files, so the scenes folder has to be made before anything
                    // can be put in it.
                    std::filesystem::create_directories(dir + "/scenes");
                    // Opening a FIFO for reading waits until someone opens it for writing, and
                    // nobody does here, so a loader that opened it plainly would hang. A failed
                    // ASSERT leaves only this lambda, and the test goes on to load.
                    ASSERT_EQ(::mkfifo((dir + "/scenes/s.json").c_str(), 0600), 0);
                  }},
        LimitCase{"scene linked to /dev/zero", {}, "is not a regular file",
                  [](const std::string& dir) {
                    std::filesystem::create_directories(dir + "/scenes");
                    // Reading /dev/zero never reaches an end, so the kind of file has to be judged
                    // through the link and before its contents are read.
                    std::filesystem::create_symlink("/dev/zero", dir + "/scenes/s.json");
                  }},
        LimitCase{"scene that is a link to itself", {}, "s.json: cannot read the file (Too many levels of symbolic links)",
                  [](const std::string& dir) {
                    std::filesystem::create_directories(dir + "/scenes");
                    // The link's target is its own path, so following it never arrives. The words
                    // in brackets in the expected error are the system's own text for ELOOP.
                    std::filesystem::create_symlink(dir + "/scenes/s.json", dir + "/scenes/s.json");
                  }},
        LimitCase{"template file that is a folder", {{"scenes/s.json", Scene(R"({"name": "A", "include": "dir"})")}}, "is a folder",
                  [](const std::string& dir) { std::filesystem::create_directories(dir + "/templates/dir.json"); }},
        LimitCase{"scene larger than the limit", {{"scenes/s.json", Scene("") + Repeat(" ", 5 << 20)}}, "larger than the limit"},
        // Errors that named no file.
        LimitCase{"number beyond a double", {{"scenes/s.json", Scene(R"({"name": "A", "position": [1e400, 0, 0]})")}}, "number overflow"},
        LimitCase{"animation field of the wrong type", {{"scenes/s.json", kPlaysClip}, {"animations/c.json", Anim(R"("loop": 1)")}},
                  "c.json: loop: expected true or false"},
        LimitCase{"animation name of the wrong type", {{"scenes/s.json", kPlaysClip}, {"animations/c.json", Anim(R"("name": [1])")}},
                  "c.json: name: expected a string"},
        // Accepted silently before.
        LimitCase{"position beyond a float", {{"scenes/s.json", Scene(R"({"name": "A", "position": [1e39, 0, 0]})")}},
                  "A.position: the number is too large"},
        LimitCase{"camera far beyond a float", {{"scenes/s.json", With(R"({"type": "Camera", "far": 1e39})")}},
                  "A Camera.far: the number is too large"},
        LimitCase{"icon coordinate beyond a float",
                  {{"scenes/s.json", With(R"({"type": "Image", "sprite": "i"})")}, {"icons/i.json", R"({"shapes": [{"circle": [1e39, 0, 1]}]})"}},
                  "shapes[0].circle[0]: the number is too large"},
        LimitCase{"animation key beyond a float",
                  {{"scenes/s.json", kPlaysClip}, {"animations/c.json", Anim(R"("tracks": [{"times": [0], "positions": [[1e39, 0, 0]]}])")}},
                  "tracks[0].positions[0]: the number is too large"},
        LimitCase{"animation track pointing nowhere",
                  {{"scenes/s.json", kPlaysClip}, {"animations/c.json", Anim(R"("tracks": [{"path": "Arm", "times": [0], "scales": [[1, 1, 1]]}])")}},
                  "A Animation: the clip 'c' animates 'Arm'"},
        LimitCase{"animation unknown key", {{"scenes/s.json", kPlaysClip}, {"animations/c.json", Anim(R"("lenght": 2)")}},
                  "lenght: unknown key"},
        LimitCase{"animation times out of order",
                  {{"scenes/s.json", kPlaysClip}, {"animations/c.json", Anim(R"("tracks": [{"times": [0.5, 0.2]}])")}},
                  "tracks[0].times[1]: times must be in order"},
        LimitCase{"animation time negative",
                  {{"scenes/s.json", kPlaysClip}, {"animations/c.json", Anim(R"("tracks": [{"times": [-1]}])")}},
                  "tracks[0].times[0]: times cannot be negative"},
        LimitCase{"animation event after the clip's end",
                  {{"scenes/s.json", kPlaysClip}, {"animations/c.json", Anim(R"("events": [{"time": 1.5, "method": "Ruge"}])")}},
                  "events[0].time: the time must lie within the clip's length"},
        LimitCase{"animation event without a method",
                  {{"scenes/s.json", kPlaysClip}, {"animations/c.json", Anim(R"("events": [{"time": 0.5}])")}},
                  "events[0].method: expected a method name"},
        LimitCase{"exit to scene 999", {{"scenes/s.json", With(R"({"type": "AudioSource"}, {"type": "Escenas", "escena": 999})")}},
                  "A Escenas.escena: no scene 999 in the build list of 2"},
        LimitCase{"advert panel with no close button", {{"scenes/s.json", With(R"({"type": "HouseAdPanel"})")}},
                  "A HouseAdPanel: the advert needs a closeButton"},
        LimitCase{"include on a template's root",
                  {{"scenes/s.json", Scene(R"({"name": "A", "include": "outer"})")},
                   {"templates/outer.json", R"({"object": {"include": "inner"}})"},
                   {"templates/inner.json", R"({"object": {}})"}},
                  "outer.json: object.include: a template's root cannot include"},
        LimitCase{"duplicate key", {{"scenes/s.json", Scene(R"({"name": "A", "name": "B"})")}}, "the key 'name' appears twice"},
        LimitCase{"vehicle without top speed", {{"scenes/s.json", With(R"({"type": "VehicleController", "maxSpeed": 0})")}},
                  "A VehicleController.maxSpeed: must be from"},
        LimitCase{"vehicle with negative top speed", {{"scenes/s.json", With(R"({"type": "VehicleController", "maxSpeed": -5})")}},
                  "A VehicleController.maxSpeed: must be from"},
        // Fields that took nonsense, and components on objects that cannot carry them.
        LimitCase{"camera near -1", {{"scenes/s.json", With(R"({"type": "Camera", "near": -1})")}}, "A Camera.near: must be from"},
        LimitCase{"camera far -1", {{"scenes/s.json", With(R"({"type": "Camera", "far": -1})")}}, "A Camera.far: must be from"},
        LimitCase{"camera field of view -1", {{"scenes/s.json", With(R"({"type": "Camera", "fieldOfView": -1})")}},
                  "A Camera.fieldOfView: must be from 1 to 179"},
        LimitCase{"camera near beyond far", {{"scenes/s.json", With(R"({"type": "Camera", "near": 50, "far": 10})")}},
                  "A Camera: near must be nearer than far"},
        LimitCase{"two cameras on one object", {{"scenes/s.json", With(R"({"type": "Camera"}, {"type": "Camera"})")}},
                  "A Camera: an object carries at most one Camera"},
        LimitCase{"agent radius 1e38", {{"scenes/s.json", With(R"({"type": "NavMeshAgent", "radius": 1e38})")}},
                  "A NavMeshAgent.radius: must be from"},
        LimitCase{"volume 1e38", {{"scenes/s.json", With(R"({"type": "AudioSource", "volume": 1e38})")}}, "A AudioSource.volume: must be from 0 to 1"},
        LimitCase{"font size -1", {{"scenes/s.json", With(R"({"type": "Text", "fontSize": -1})")}}, "A Text.fontSize: must be from"},
        LimitCase{"flowers no one can pick", {{"scenes/s.json", With(R"({"type": "Colisiones", "floram": 2147483647})")}},
                  "A Colisiones.floram: must be from 0 to 9"},
        LimitCase{"wheel on a ramp plank",
                  {{"scenes/s.json", Scene(R"({"name": "Ramp", "children": [{"name": "Plank", "components": [{"type": "BoxCollider"}, {"type": "WheelCollider"}]}]})")}},
                  "Ramp/Plank WheelCollider: a WheelCollider needs a Rigidbody on its object or above it"},
        LimitCase{"whole number beyond an int", {{"scenes/s.json", With(R"({"type": "ParticleSystem", "burst": 4294967297})")}},
                  "A ParticleSystem.burst: the number is too large"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a test's name, so "camera far
      // -1" becomes "camera_far__1". Two descriptions that differ only in punctuation would end up
      // with the same name, which it refuses.
      std::string n = info.param.what;
      // The cast matters: isalnum is undefined for negative values, which a plain char can hold
      // for bytes outside ASCII.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A plain TEST beside the parameterised ones. Those are registered under
// "Cases/ContentLimitsTest", so sharing the name does not mix the two suites.
TEST(ContentLimitsTest, ShippedAdvertPassesTheCloseButtonCheckAndOneWithoutAPanelFails) {
  // The scene is empty and the panel template holds just a Text, so the only thing left to refuse
  // is the advert.
  testing::TempContent content{{{"build.json", R"({"scenes": ["s"]})"},
                                {"scenes/s.json", R"({"objects": []})"},
                                {"ads/house.json", R"({"template": "panel"})"},
                                {"templates/panel.json", R"({"object": {"components": [{"type": "Text"}]}})"}}};
  // Built outside the try, so an error from this constructor would fail the test instead of
  // passing for the expected one. It is also declared before the engine, which is handed its
  // address and is destroyed first.
  HouseAdKit kit(content.dir(), "ads/house.json", 0);
  try {
    testing::TestEngine t(content.dir(), {}, RuntimePlatform::Desktop, &kit);
    kit.Attach(t.engine());
    // Reached only if neither the engine's constructor nor Attach threw. FAIL also returns from
    // the test, so the shipped advert below is then not tried.
    FAIL() << "an advert whose panel cannot close was accepted";
  } catch (const ContentError& e) {
    // The text must name the template file and the place inside it, not the advert's file, since
    // the template is what has to be corrected.
    EXPECT_NE(std::string(e.what()).find("panel.json: object.components: the advert's root needs a HouseAdPanel"), std::string::npos)
        << e.what();
  }
  HouseAdKit shipped(testing::ShippedContent(), "ads/house.json", 0);
  testing::TestEngine t(testing::ShippedContent(), {}, RuntimePlatform::Desktop, &shipped);
  // The counterpart of the refusal above: the same check has to let the real advert through, or a
  // rule that refused everything would pass this test.
  EXPECT_NO_THROW(shipped.Attach(t.engine()));
}

}  // namespace
}  // namespace pradera::content_limits_test
