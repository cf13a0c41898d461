// Screenshots of the shipped scenes and of a few parade pages at 1280x720, taken by the game
// itself, checked by numbers for the faults a parent would see at once: blown-out ground or black
// holes (no pure white or pure black patch over a few per cent of the frame), a meadow or snow
// with its texture lost (the ground's brightness varies), blob shadows drawn into the sky while an
// animal arrives (no darkened sky above the horizon), and a model cut off by the frame's bottom. Needs GL (a display, or Mesa's offscreen EGL); skips without.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/ui_touch.h"
#include "engine/render/gl_render_device.h"
#include "engine/render/window.h"
#include "support/test_engine.h"

namespace pradera::picture_test {
namespace {

constexpr int kW = 1280, kH = 720;

struct Picture {
  int w = kW, h = kH;
  std::vector<unsigned char> px;  // RGB rows from the top
  const unsigned char* At(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 3]; }
  float Luma(int x, int y) const {
    const unsigned char* p = At(x, y);
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
  }
};

// The parade's taps: the first opens it, the tap box waits a second, then a page every `step`
// seconds up to page `last`.
float PageTime(float start, int page, float step) { return page == 0 ? start : start + 1.2f + step * (page - 1); }
std::string ParadeScript(float start, int last = 45, float step = 0.25f) {
  std::string s;
  for (int page = 0; page <= last; ++page) s += "at " + std::to_string(PageTime(start, page, step)) + " tap Animar\n";
  return s;
}
// Straight to a page, tapping fast on 20 frames a second (the fewest frames to draw), and the
// frame where its animal has come in and stands.
constexpr float kQuick = 0.1f;
constexpr const char* kQuickRun = "--scene animals --dt 0.05";
std::string QuickTo(int page) { return ParadeScript(0.5f, page, kQuick); }
int Settled(int page) { return static_cast<int>((PageTime(0.5f, page, kQuick) + 1.3f) * 20); }

bool Shoot(const std::string& name, const std::string& args, const std::string& script, int frame, Picture& out,
           int width = kW, int height = kH) {
  const testing::TempContent tmp(std::map<std::string, std::string>{});  // own folder: checkouts run side by side
  const std::filesystem::path dir = tmp.dir();
  const auto png = dir / (name + ".png"), txt = dir / (name + ".txt");
  std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + PRADERA_BINARY + "' --windowed --mute --ads none " + args +
                    " --frames " + std::to_string(frame) + " --size " + std::to_string(width) + "x" + std::to_string(height) +
                    " --screenshot '" + png.string() + "'";
  if (!script.empty()) {
    std::ofstream(txt) << script;
    cmd += " --script '" + txt.string() + "'";
  }
  if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) return false;
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
  if (!data || w != width || h != height) return false;
  out.w = w, out.h = h;
  out.px.assign(data, data + static_cast<std::size_t>(w) * h * 3);
  stbi_image_free(data);
  return true;
}

// The largest connected patch of 8x8 blocks that are (almost) all pure white or all pure black,
// as a part of the frame.
float LargestPurePatch(const Picture& p) {
  constexpr int kB = 8;
  const int bw = p.w / kB, bh = p.h / kB;
  std::vector<int> kind(bw * bh, 0);  // 0 mixed, 1 white, 2 black
  for (int by = 0; by < bh; ++by)
    for (int bx = 0; bx < bw; ++bx) {
      int white = 0, black = 0;
      for (int y = by * kB; y < by * kB + kB; ++y)
        for (int x = bx * kB; x < bx * kB + kB; ++x) {
          const unsigned char* c = p.At(x, y);
          white += c[0] >= 250 && c[1] >= 250 && c[2] >= 250;
          black += c[0] <= 5 && c[1] <= 5 && c[2] <= 5;
        }
      kind[by * bw + bx] = white > kB * kB * 9 / 10 ? 1 : black > kB * kB * 9 / 10 ? 2 : 0;
    }
  std::vector<char> seen(kind.size(), 0);
  int largest = 0;
  for (int start = 0; start < bw * bh; ++start) {
    if (!kind[start] || seen[start]) continue;
    std::vector<int> stack{start};
    seen[start] = 1;
    int size = 0;
    while (!stack.empty()) {
      int i = stack.back();
      stack.pop_back();
      ++size;
      const int x = i % bw, y = i / bw;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& q : next) {
        if (q[0] < 0 || q[1] < 0 || q[0] >= bw || q[1] >= bh) continue;
        int j = q[1] * bw + q[0];
        if (!seen[j] && kind[j] == kind[i]) seen[j] = 1, stack.push_back(j);
      }
    }
    largest = std::max(largest, size);
  }
  return static_cast<float>(largest) / (bw * bh);
}

// Rows from the top to the horizon, found at the right edge (nothing stands there in the parade).
int Horizon(const Picture& p) {
  const unsigned char* sky = p.At(kW - 4, 4);
  for (int y = 0; y < kH; ++y) {
    const unsigned char* c = p.At(kW - 4, y);
    if (std::abs(c[0] - sky[0]) + std::abs(c[1] - sky[1]) + std::abs(c[2] - sky[2]) > 8) return y;
  }
  return kH;
}

// Pixels above the horizon that are the sky darkened (what a blob shadow drawn over the sky
// leaves: a near-black disc blended over it keeps the sky's hue at a lower brightness), away from
// anything that is not sky: the smoothed outline of a dark eye against the sky is no shadow.
int DarkenedSky(const Picture& p, int horizon) {
  const unsigned char* sky = p.At(kW - 4, 4);
  auto shade = [&](int x, int y) {  // the sky's brightness at (x, y) as a part of the sky's; -1: not sky
    const unsigned char* c = p.At(x, y);
    float k = (c[0] + c[1] + c[2]) / std::max(1.0f, static_cast<float>(sky[0] + sky[1] + sky[2]));
    for (int i = 0; i < 3; ++i)
      if (std::fabs(c[i] - k * sky[i]) >= 6) return -1.0f;
    return k;
  };
  int count = 0;
  for (int y = 2; y + 2 < horizon; ++y)
    for (int x = y < 260 ? 260 : 2; x + 2 < kW; ++x) {  // not the home button in the top left corner
      float k = shade(x, y);
      if (k < 0.15f || k > 0.93f) continue;
      bool open = true;
      for (int dy = -2; dy <= 2; dy += 2)
        for (int dx = -2; dx <= 2; dx += 2) open &= shade(x + dx, y + dy) >= 0.15f;
      count += open;
    }
  return count;
}

// Spread of brightness over two strips of ground at the bottom corners, clear of the animals.
float GroundSpread(const Picture& p) {
  double sum = 0, sq = 0;
  int n = 0;
  for (int y = kH - 40; y < kH; ++y)
    for (int x : {0, kW - 240})
      for (int dx = 0; dx < 240; ++dx) {
        float l = p.Luma(x + dx, y);
        sum += l, sq += l * l, ++n;
      }
  const double mean = sum / n;
  return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

// Dark pixels along the bottom edge: what a model too big for its page (cut off by the frame)
// leaves there, where only the lit ground should be.
int DarkAtTheBottom(const Picture& p) {
  int count = 0;
  for (int y = kH - 24; y < kH; ++y)
    for (int x = 0; x < kW; ++x) count += p.Luma(x, y) < 100;
  return count;
}

struct Shot {
  const char* name;
  const char* args;
  std::function<std::string()> script;
  int frame;
  bool ground;  // a field of grass or snow fills the bottom of the frame
  bool page = false;  // a parade page: its animal stands whole in the frame
};

TEST(Picture, ShippedScenesShowNoBlownOutGroundAndNoShadowInTheSky) {
  WindowOptions o;
  o.width = 64, o.height = 64, o.hidden = true, o.vsync = false;
  std::string why;
  if (!GlWindow::Create(o, why)) GTEST_SKIP() << "no GL here: " << why;
  const auto none = [] { return std::string(); };
  const auto parade = [] { return ParadeScript(0.5f); };
  // Christmas from the menu: three presses of the switch, then the animals.
  const auto christmas = [] {
    return "at 0.1 press Gorros\nat 0.2 press Gorros\nat 0.3 press Gorros\nat 0.5 press Animalitos\n" + ParadeScript(3.0f);
  };
  const Shot shots[] = {
      {"menu", "--scene menu", none, 30, false},
      {"game-over", "--scene GameOver", none, 90, false},
      {"parade-start", "--scene animals", none, 30, true},
      {"hen-arrives", "--scene animals", parade, 150, true},  // page 4 at 2.45 s: the hen comes in
      {"hen-grows", "--scene animals", parade, 158, true},
      {"snow", "", christmas, 200, true},  // the parade's first page in Christmas mode
      // The smallest animal, the biggest (horns against the sky) and the tractor that must fit.
      {"dove", kQuickRun, [] { return QuickTo(16); }, Settled(16), true, true},
      {"bull", kQuickRun, [] { return QuickTo(40); }, Settled(40), true, true},
      {"tractor", kQuickRun, [] { return QuickTo(45); }, Settled(45), true, true},
  };
  // Each shot is a run of the game of its own: take them side by side.
  std::vector<std::future<std::pair<bool, Picture>>> taken;
  for (const Shot& s : shots)
    taken.push_back(std::async(std::launch::async, [&s] {
      Picture p;
      const bool ok = Shoot(s.name, s.args, s.script(), s.frame, p);
      return std::make_pair(ok, std::move(p));
    }));
  for (std::size_t i = 0; i < std::size(shots); ++i) {
    const Shot& s = shots[i];
    SCOPED_TRACE(s.name);
    auto [ok, p] = taken[i].get();
    ASSERT_TRUE(ok) << "no screenshot";
    EXPECT_LT(LargestPurePatch(p), 0.04f) << "a pure white or black patch";
    if (s.page) {
      EXPECT_EQ(DarkAtTheBottom(p), 0) << "the model runs off the bottom of the frame";
    }
    if (!s.ground) continue;
    EXPECT_GT(GroundSpread(p), 2.0f) << "the ground shows no texture";
    const int horizon = Horizon(p);
    EXPECT_TRUE(horizon > kH / 4 && horizon < kH * 3 / 4) << "horizon at row " << horizon;
    EXPECT_LT(DarkenedSky(p, horizon), 20) << "shadow drawn over the sky";
  }
}

// The part of the frame's outer strip on one side that is (near) black: a band left where the
// picture did not follow the window's size.
float BlackBand(const Picture& p, int side) {
  constexpr int kStrip = 4;
  int dark = 0, all = 0;
  const bool across = side < 2;  // 0 top, 1 bottom, 2 left, 3 right
  const int n = across ? p.w : p.h;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < kStrip; ++k) {
      const int x = across ? i : (side == 2 ? k : p.w - 1 - k), y = across ? (side == 0 ? k : p.h - 1 - k) : i;
      dark += p.Luma(x, y) < 10;
      ++all;
    }
  return static_cast<float>(dark) / static_cast<float>(all);
}

// A 4:3 tablet, 16:9, a 21:9 phone and a portrait window: the menu and the drive fill the frame
// edge to edge, with no pure black or white patch in the driving screen's new layout.
TEST(Picture, EveryWindowShapeIsFilledToItsEdges) {
  WindowOptions o;
  o.width = 64, o.height = 64, o.hidden = true, o.vsync = false;
  std::string why;
  if (!GlWindow::Create(o, why)) GTEST_SKIP() << "no GL here: " << why;
  const int sizes[][2] = {{1024, 768}, {1280, 720}, {1680, 720}, {720, 1280}};
  struct Scene {
    const char* name;
    const char* args;
    const char* script;
    int frame;
  } scenes[] = {{"menu", "--scene menu", "", 30}, {"drive", "--scene driving", "at 1.5 press BotonPlay1\nat 2 down forward\n", 240}};
  std::vector<std::future<std::pair<bool, Picture>>> taken;
  for (const auto& size : sizes)
    for (const Scene& s : scenes)
      taken.push_back(std::async(std::launch::async, [&s, &size] {
        Picture p;
        const bool ok = Shoot(std::string(s.name) + std::to_string(size[0]), s.args, s.script, s.frame, p, size[0], size[1]);
        return std::make_pair(ok, std::move(p));
      }));
  std::size_t i = 0;
  for (const auto& size : sizes)
    for (const Scene& s : scenes) {
      SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
      auto [ok, p] = taken[i++].get();
      ASSERT_TRUE(ok) << "no screenshot of that size";
      for (int side = 0; side < 4; ++side) EXPECT_LT(BlackBand(p, side), 0.2f) << "a black band on side " << side;
      EXPECT_LT(LargestPurePatch(p), 0.04f) << "a pure white or black patch";
    }
}

// A window resized while the game runs, and switched to full screen where the display lets it:
// the very next frame fills the new size (no black band), and every button and every drawn piece
// of the interface lies on the screen, in the opening of the drive and in the drive itself.
TEST(Picture, AWindowResizedWhileRunningLaysOutTheNextFrameForItsNewShape) {
  WindowOptions o;
  o.width = kW, o.height = kH, o.hidden = true, o.vsync = false;
  std::string error;
  auto window = GlWindow::Create(o, error);
  if (!window) GTEST_SKIP() << "no GL here: " << error;
  GlRenderDevice render(*window);
  ASSERT_TRUE(render.Init(testing::ShippedContent(), error)) << error;
  testing::TestEngine t(testing::ShippedContent());
  t->SetDevices({.render = &render});
  t->SetScreenSize(kW, kH);
  t->Boot(std::string("driving"));
  // As the window run does: each frame drawn, then shown.
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) t.Frames(1), render.Present();
  };
  frames(150);  // the flowers have dropped and the play buttons show
  const testing::TempContent tmp(std::map<std::string, std::string>{});
  const std::string png = (std::filesystem::path(tmp.dir()) / "resized.png").string();

  auto checkFrame = [&](int w, int h) {
    const FrameScene& f = render.lastFrame();
    ASSERT_EQ(f.width, w) << "the frame kept its old width";
    ASSERT_EQ(f.height, h) << "the frame kept its old height";
    ASSERT_TRUE(render.Screenshot(png));
    int pw = 0, ph = 0, n = 0;
    unsigned char* data = stbi_load(png.c_str(), &pw, &ph, &n, 3);
    ASSERT_TRUE(data && pw == w && ph == h) << "a screenshot of the new size";
    Picture p;
    p.w = pw, p.h = ph;
    p.px.assign(data, data + static_cast<std::size_t>(pw) * ph * 3);
    stbi_image_free(data);
    for (int side = 0; side < 4; ++side) EXPECT_LT(BlackBand(p, side), 0.2f) << "a black band on side " << side;
    const auto inside = [&](const ScreenRect& r) {
      return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= w + 0.5f && r.y + r.h <= h + 0.5f;
    };
    const std::vector<ButtonSpot> spots = TouchSpots(t.engine(), w, h);
    EXPECT_FALSE(spots.empty()) << "no button to touch";
    for (const ButtonSpot& s : spots)
      EXPECT_TRUE(inside(s.rect)) << t->Handle(s.object).name() << " at " << s.rect.x << "," << s.rect.y << " " << s.rect.w
                                  << "x" << s.rect.h << " is off the screen";
    for (const UiDraw& d : f.ui) {
      if (d.kind != UiDraw::Kind::Icon) continue;
      EXPECT_TRUE(inside(d.rect)) << "an icon at " << d.rect.x << "," << d.rect.y << " " << d.rect.w << "x" << d.rect.h
                                  << " is off the screen";
    }
  };
  // 4:3, 21:9, portrait, and back to 16:9.
  const int sizes[][2] = {{1024, 768}, {1680, 720}, {720, 1280}, {kW, kH}};
  for (const char* moment : {"opening", "drive"}) {
    if (std::string(moment) == "drive") {
      t->input().presses.push_back("BotonPlay1");
      frames(60);
    }
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::string(moment) + " resized to " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
      SDL_SetWindowSize(window->sdl(), size[0], size[1]);
      int w = 0, h = 0;
      window->DrawableSize(w, h);
      ASSERT_EQ(w, size[0]) << "the window did not take the new size";
      ASSERT_EQ(h, size[1]);
      t->SetScreenSize(w, h);
      t.Frames(1);
      checkFrame(w, h);
      render.Present();
    }
  }
  // Full screen: a display without a window manager (Xvfb) may leave the window as it was;
  // whatever size the window then has, the next frame is laid out for it.
  SDL_SetWindowFullscreen(window->sdl(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  int w = 0, h = 0;
  window->DrawableSize(w, h);
  t->SetScreenSize(w, h);
  t.Frames(1);
  const std::string fullScreen = std::to_string(w) + "x" + std::to_string(h);
  RecordProperty("fullScreen", fullScreen);
  SCOPED_TRACE("full screen at " + fullScreen);
  checkFrame(w, h);
  SDL_SetWindowFullscreen(window->sdl(), 0);
}

}  // namespace
}  // namespace pradera::picture_test
