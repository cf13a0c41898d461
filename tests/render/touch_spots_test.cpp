// A finger hits the buttons as they were drawn; a scripted press must hit the same ones, where
// they are drawn, while a button grows or pops as much as when it is at rest.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/ui_touch.h"
#include "engine/render/scene_view.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace pradera::touch_spots_test {
namespace {

// 1280 x 720. Crece sits in the middle, with Vecino just right of it; grown, Crece covers
// Vecino. Globo's number pops it when it changes.
const testing::TempContent& Content() {
  static const testing::TempContent content{{
      {"build.json", R"({"scenes": ["s"]})"},
      {"scenes/s.json", R"({"objects": [
        {"name": "Vecino", "components": [{"type": "UiRect", "offset": [16, 0], "size": [10, 10]}, {"type": "Button"}]},
        {"name": "Crece", "components": [{"type": "UiRect", "size": [20, 20]}, {"type": "Button"}]},
        {"name": "Globo", "components": [{"type": "UiRect", "anchor": [0, 1], "pivot": [0, 1], "size": [20, 20]},
          {"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Numero", "components": [{"type": "UiRect", "size": [0, 0]}, {"type": "Text", "text": "2"}]}]},
        {"name": "Quieto", "components": [{"type": "UiRect", "anchor": [1, 0], "pivot": [1, 0], "size": [20, 20]}, {"type": "Button"}]},
        {"name": "Oculto", "active": false, "components": [{"type": "UiRect", "anchor": [0, 0], "pivot": [0, 0]}, {"type": "Button"}]}
      ]})"}}};
  return content;
}

std::optional<ScreenRect> SpotOf(const std::vector<ButtonSpot>& spots, ObjectId id) {
  for (const ButtonSpot& s : spots)
    if (s.object == id) return s.rect;
  return std::nullopt;
}

TEST(TouchSpots, AScriptedPressHitsWhatIsDrawn) {
  const float mm = PixelsPerMm(1280, 720);
  const struct Case {
    const char* what;
    const char* button;
    std::function<void(testing::TestEngine&)> change;
    bool grown;  // drawn larger than at rest
  } cases[] = {
      {"at rest", "Quieto", [](testing::TestEngine&) {}, false},
      {"grown by its scale", "Crece", [](testing::TestEngine& t) { t.Object("Crece").transform().SetLocalScale(Vec3(2.2f)); }, true},
      {"covered by a grown neighbour", "Vecino",
       [](testing::TestEngine& t) { t.Object("Crece").transform().SetLocalScale(Vec3(2.2f)); }, false},
      {"popping as its number changes", "Globo", [](testing::TestEngine& t) { t.Object("Numero").Get<Text>().SetText("1"); }, true},
      {"hidden", "Oculto", [](testing::TestEngine&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TestEngine t(Content().dir());
    t->Boot(0);
    t.Frames(2);
    c.change(t);
    t.Frames(5);  // a pop is under way
    SceneView view;
    FrameScene frame;
    view.Gather(t.engine(), 1280, 720, frame);
    ObjectId id;
    for (ObjectId o : t->objects())
      if (t->Resolve(o)->name == c.button) id = o;
    const std::optional<ScreenRect> drawn = SpotOf(view.buttons(), id);
    const std::optional<ScreenRect> scripted = SpotOf(TouchSpots(t.engine(), 1280, 720), id);
    ASSERT_EQ(drawn.has_value(), scripted.has_value());
    if (drawn) {
      EXPECT_NEAR(drawn->x, scripted->x, 0.01f);
      EXPECT_NEAR(drawn->y, scripted->y, 0.01f);
      EXPECT_NEAR(drawn->w, scripted->w, 0.01f);
      EXPECT_NEAR(drawn->h, scripted->h, 0.01f);
      EXPECT_EQ(drawn->w > 20 * mm + 1, c.grown) << "drawn " << drawn->w << " px wide";
    }
    // What a finger can reach of it on the drawn frame, a script can press.
    const bool reachable = Reachable(view.buttons(), id);
    const std::size_t before = t.Events("press").size();
    t->input().presses.push_back(c.button);
    t.Frames(1);
    EXPECT_EQ(t.Events("press").size() > before, reachable) << (reachable ? "a finger reaches it" : "a finger cannot reach it");
  }
}

}  // namespace
}  // namespace pradera::touch_spots_test
