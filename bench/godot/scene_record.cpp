// Records what the renderer is given each frame of a scripted run (the meshes with their
// vertices, every drawn body's world matrix, the camera, the light, the terrain with its baked
// maps, the interface's quads), so that another engine can draw the same frames. The run steps
// as a scripted window run does (fixed steps, the script applied before each), headless.
//
// Usage: scene_record CONTENT SCENE SCRIPT FRAMES OUT.json [WIDTHxHEIGHT]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/no_ads.h"
#include "engine/core/engine.h"
#include "engine/core/script.h"
#include "engine/physics/bullet_physics.h"
#include "engine/render/asset_defs.h"
#include "engine/render/scene_view.h"
#include "engine/render/terrain_bake.h"
#include "engine/render/texture_gen.h"
#include "navigation.h"
#include "platform/rendering.h"
#include "platform/terrain.h"
#include "register_all.h"
#include "state/game_state.h"

namespace pradera {
namespace {

using nlohmann::json;

constexpr float kDt = 1.0f / 60.0f;  // the window run's default fixed step

// Rounds to the nearest multiple of step, so 0.123456 becomes 0.1235. Besides shortening the
// output, this lets Frame compare values exactly: a movement that rounds to the same multiple
// counts as no change.
double Round(double v, double step = 1e-4) { return std::round(v / step) * step; }

// Packs three bytes into 24 bits and emits four 6-bit characters. Bytes past the end count as zero
// bits and their characters become '=': the single byte 0xFF gives "/w==".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kAlphabet[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

json ColourOf(Color c) { return {Round(c.r), Round(c.g), Round(c.b), Round(c.a)}; }
json Vec(Vec3 v) { return {Round(v.x), Round(v.y), Round(v.z)}; }

// The basis columns and the origin, 12 numbers.
json Matrix(const glm::mat4& m) {
  json out = json::array();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) out.push_back(Round(m[c][r]));
  return out;
}

json RectOf(const ScreenRect& r) { return {Round(r.x, 0.01), Round(r.y, 0.01), Round(r.w, 0.01), Round(r.h, 0.01)}; }

// Turns successive engine frames into one JSON document. Frame asks SceneView for what would be
// drawn and stores only what differs from the frame before, while meshes, looks and textures go
// into shared tables that the items refer to by position. A reader must therefore apply the frames
// in order, keeping each body, interface and quad list until a later frame replaces or drops it.
// Result joins the tables, the frames and the setting taken from the first frame.
class Recorder {
 public:
  explicit Recorder(int width, int height) : width_(width), height_(height) {}

  void Frame(Engine& e) {
    FrameScene f;
    view_.Gather(e, width_, height_, f);
    // Sky, fog, lights and terrain are read from the first frame alone, so a change to them during
    // the run does not reach the output.
    if (frames_.empty()) Setting(f);
    json frame = {{"camera", CameraOf(f)}};
    // Gather keeps the scene's order; the same walk names each drawn body.
    std::vector<std::uint64_t> keys;
    for (ObjectId id : e.objects()) {
      SceneObject* o = e.Resolve(id);
      if (!o || o->removed || !e.ActiveInHierarchy(*o)) continue;
      auto* filter = FirstOf<MeshFilter>(*o);
      auto* renderer = FirstOf<MeshRenderer>(*o);
      // Generation in the high half, index in the low half: generation 2, index 5 gives
      // 8589934597. An index that returns under another generation counts as a new body.
      if (filter && renderer && renderer->enabled() && filter->sharedMesh.IsSet())
        keys.push_back((std::uint64_t(id.generation) << 32) | id.index);
    }
    // Keys and draw items are paired by position below, so the conditions of the walk above must
    // stay the same as Gather's. With differing counts a mesh could be tied to the wrong body, so
    // the run stops.
    if (keys.size() != f.items.size()) throw std::runtime_error("the drawn bodies and the scene's walk disagree");
    std::unordered_map<std::uint64_t, json> now;
    json changed = json::array();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const DrawItem& item = f.items[i];
      json placed = {MeshIndex(*item.meshData), LookIndex(item.look), Matrix(item.model)};
      auto before = last_.find(keys[i]);
      // An entry is key, mesh, look, matrix, written when the body is new or any of the last three
      // changed. A body at rest costs nothing after its first frame.
      if (before == last_.end() || before->second != placed) changed.push_back({keys[i], placed[0], placed[1], placed[2]});
      now[keys[i]] = std::move(placed);
    }
    // Bodies drawn last frame but not in this one, whether removed, deactivated or with the
    // renderer disabled. last_ holds only the previous frame, so a body that comes back is written
    // in full again. This must run before last_ is replaced.
    json gone = json::array();
    for (const auto& [key, placed] : last_)
      if (!now.count(key)) gone.push_back(key);
    last_ = std::move(now);
    frame["items"] = std::move(changed);
    if (!gone.empty()) frame["gone"] = std::move(gone);
    json ui = Ui(f), quads = WorldQuads(f);
    // A missing "ui" or "quads" key means unchanged. Both start as null, which differs even from
    // an empty array, so the first frame carries both keys.
    if (ui != lastUi_) frame["ui"] = lastUi_ = std::move(ui);
    if (quads != lastQuads_) frame["quads"] = lastQuads_ = std::move(quads);
    frames_.push_back(std::move(frame));
  }

  json Result() const {
    // With no frame recorded setting_ is still null, and the first key assigned below turns it
    // into an object.
    json out = setting_;
    out["size"] = {width_, height_};
    out["meshes"] = meshes_;
    out["looks"] = looks_;
    out["textures"] = textures_;
    out["frames"] = frames_;
    return out;
  }

 private:
  void Setting(const FrameScene& f) {
    setting_ = {{"sky", ColourOf(f.sky)},     {"fog", ColourOf(f.fog)},         {"fogDensity", f.fogDensity},
                {"ambient", ColourOf(f.ambient)}, {"groundAmbient", ColourOf(f.groundAmbient)},
                {"light", {{"towards", Vec(glm::normalize(f.lightDirection))}, {"color", ColourOf(f.lightColor)}}}};
    if (f.terrains.empty()) return;
    const Terrain& t = *f.terrains.front().terrain;
    std::vector<const TextureDef*> defs;
    // A layer without a shared texture still takes a null entry, which keeps defs in step with
    // t.layers by index.
    for (const Texture& layer : t.layers) defs.push_back(layer.shared() ? TextureDefOf(*layer.shared()) : nullptr);
    const TerrainBake bake = BakeTerrain(t.GetAlphamaps(), t.alphamapResolution, defs);
    json heights = json::array();
    // Stored heights are fractions of the terrain's height: 0.5 with a size.y of 20 is written as
    // 10.
    for (float h : t.heights) heights.push_back(Round(h * t.size.y));
    // The origin is the translation column of the model matrix. The tiling is one repeat per 8
    // units of width but at least 1, so a width of 500 gives 62.5.
    setting_["terrain"] = {{"origin", Vec(Vec3(f.terrains.front().model[3]))},
                           {"resolution", t.resolution},
                           {"size", Vec(t.size)},
                           {"heights", heights},
                           {"tiling", std::max(1.0f, t.size.x / 8.0f)},
                           {"mapSize", bake.res},
                           {"colour", Base64(bake.colour)},
                           {"slots", Base64(bake.slots)},
                           {"detailSize", bake.detailSize},
                           {"detail", Base64(bake.detail)}};
  }

  json CameraOf(const FrameScene& f) const {
    const glm::mat4 world = glm::inverse(f.view);
    // The view matrix turns the scene's left-handed frame into GL's; its inverse's third
    // column is the camera's backward axis there, so the forward axis is its negative.
    glm::mat4 m = world;
    m[2] = -m[2];
    // For a perspective projection [1][1] is 1 / tan(fov / 2), so 1.732 gives a vertical angle of
    // 60 degrees.
    const float fov = 2 * std::atan(1 / f.projection[1][1]) * 180 / 3.14159265f;
    // Recovers the clip planes from a perspective matrix with GL's -1 to 1 depth. Near 1 and far 3
    // give a = -2 and b = -3, from which b / (a - 1) = 1 and b / (a + 1) = 3.
    const float a = f.projection[2][2], b = f.projection[3][2];
    return {{"transform", Matrix(m)}, {"fov", Round(fov)}, {"near", Round(b / (a - 1))}, {"far", Round(b / (a + 1))}};
  }

  int MeshIndex(const MeshData& m) {
    // The table's size before the push is the position the new mesh will take. Meshes are told
    // apart by address, and a known address returns its index without its vertices being read
    // again.
    auto [it, fresh] = meshIndex_.try_emplace(&m, static_cast<int>(meshes_.size()));
    if (!fresh) return it->second;
    json v = json::array(), n = json::array(), uv = json::array(), idx = json::array();
    // The lists are flat: vertex 4 starts at number 12 here and at number 8 in the texture
    // coordinates.
    for (Vec3 p : m.vertices) v.insert(v.end(), {Round(p.x), Round(p.y), Round(p.z)});
    for (Vec3 p : m.normals) n.insert(n.end(), {Round(p.x), Round(p.y), Round(p.z)});
    for (Vec2 p : m.uvs) uv.insert(uv.end(), {Round(p.x), Round(p.y)});
    for (std::uint32_t i : m.indices) idx.push_back(i);
    meshes_.push_back({{"name", m.name}, {"vertices", v}, {"normals", n}, {"uvs", uv}, {"indices", idx}});
    return it->second;
  }

  // Looks are compared by their written values rather than by address, so bodies with equal looks
  // share one entry. The texture and tiling keys exist only for a textured look.
  int LookIndex(const SurfaceLook& l) {
    json look = {{"color", ColourOf(l.color)}, {"unlit", l.shading == Shading::Unlit}, {"specular", l.specular}};
    if (l.texture) {
      look["texture"] = TextureIndex(*l.texture);
      look["tiling"] = {l.tiling.x, l.tiling.y};
    }
    for (std::size_t i = 0; i < looks_.size(); ++i)
      if (looks_[i] == look) return static_cast<int>(i);
    looks_.push_back(look);
    return static_cast<int>(looks_.size() - 1);
  }

  int TextureIndex(const TextureData& t) {
    auto [it, fresh] = textureIndex_.try_emplace(&t, static_cast<int>(textures_.size()));
    if (!fresh) return it->second;
    // The pixels are generated from the texture's definition, so a texture without one ends the
    // run.
    const TextureDef* def = TextureDefOf(t);
    if (!def) throw std::runtime_error("texture '" + t.name + "' has no definition");
    textures_.push_back({{"name", t.name}, {"size", def->size}, {"rgba", Base64(GenerateTexture(*def))}});
    return it->second;
  }

  // Blob shadows and particles as the renderer lays them out: a centre, two half sides and a
  // colour, each a soft round spot.
  static json WorldQuads(const FrameScene& f) {
    json out = json::array();
    auto quad = [&out](Vec3 o, Vec3 a, Vec3 b, Color c) {
      // Each quad is one flat run of 13 numbers: centre, two half sides, then the colour.
      json q = Vec(o);
      for (const json& part : {Vec(a), Vec(b), ColourOf(c)}) q.insert(q.end(), part.begin(), part.end());
      out.push_back(std::move(q));
    };
    // Shadows lie flat in the xz plane, raised 0.02 to stay clear of a surface at the centre's
    // height.
    for (const BlobShadow& s : f.shadows)
      quad(s.centre + Vec3(0, 0.02f, 0), Vec3(s.radius, 0, 0), Vec3(0, 0, s.radius), {0.05f, 0.08f, 0.1f, s.strength});
    // The first two rows of the view's rotation are the camera's right and up axes in world space,
    // which turns the particles to face it. Sides are half extents, hence size * 0.5.
    const Vec3 right(f.view[0][0], f.view[1][0], f.view[2][0]), up(f.view[0][1], f.view[1][1], f.view[2][1]);
    for (const Billboard& b : f.particles) quad(b.position, right * (b.size * 0.5f), up * (b.size * 0.5f), b.color);
    return out;
  }

  // The interface as the other engine draws it: rectangles from the top left.
  json Ui(const FrameScene& f) const {
    json out = json::array();
    for (const UiDraw& d : f.ui) {
      ScreenRect r = d.kind == UiDraw::Kind::Panel ? d.clip : d.rect;  // a fill bar shows its filled part
      // Engine rectangles measure y upwards from the bottom. With a height of 720, y 10 and h 50
      // put the top edge at 660.
      ScreenRect top{r.x, static_cast<float>(height_) - (r.y + r.h), r.w, r.h};
      json item = {{"rect", RectOf(top)}, {"color", ColourOf(d.color)}};
      switch (d.kind) {
        case UiDraw::Kind::Panel: item.update({{"kind", "panel"}, {"roundness", d.roundness}}); break;
        case UiDraw::Kind::Icon: item.update({{"kind", "icon"}, {"icon", d.sprite ? d.sprite->name : ""}}); break;
        case UiDraw::Kind::Label: item.update({{"kind", "label"}, {"text", d.text}, {"px", Round(d.textPx, 0.1)}}); break;
      }
      out.push_back(std::move(item));
    }
    return out;
  }

  int width_, height_;
  SceneView view_;
  json setting_, meshes_ = json::array(), looks_ = json::array(), textures_ = json::array(), frames_ = json::array();
  json lastUi_, lastQuads_;
  std::map<const MeshData*, int> meshIndex_;
  std::map<const TextureData*, int> textureIndex_;
  std::unordered_map<std::uint64_t, json> last_;
};

int Record(int argc, char** argv) {
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr, "usage: scene_record CONTENT SCENE SCRIPT FRAMES OUT.json [WIDTHxHEIGHT]\n");
    return 2;
  }
  char* end = nullptr;
  const long frames = std::strtol(argv[4], &end, 10);
  // Text left after the number, as in "60x", leaves *end nonzero. An empty argument parses as 0
  // and fails the range test.
  if (*end || frames < 1 || frames > 100000) {
    std::fprintf(stderr, "scene_record: FRAMES: expected a whole number from 1 to 100000, not '%s'\n", argv[4]);
    return 2;
  }
  int width = 1280, height = 720;
  // Both numbers must be read: "1280" alone fills one and is refused.
  if (argc == 7 && (std::sscanf(argv[6], "%dx%d", &width, &height) != 2 || width < 1 || height < 1)) {
    std::fprintf(stderr, "scene_record: WIDTHxHEIGHT: expected a size such as 1280x720, not '%s'\n", argv[6]);
    return 2;
  }
  state::ResetGameState();
  ClassRegistry classes;
  RegisterAllComponents(classes);
  NoAdKit ads;
  Script script = Script::Load(argv[3]);
  EngineConfig config;
  config.contentDir = argv[1];
  BulletPhysics physics;
  std::unique_ptr<NavigationDevice> navigation = MakeNavigation();
  Recorder recorder(width, height);
  {
    // The engine uses the registry, ad kit and devices declared above, so the block destroys it
    // before them and before the game state is reset. The recorder outlives it to write the
    // result.
    Engine engine(config, classes, ads);
    engine.SetDevices({.physics = &physics, .navigation = navigation.get()});
    engine.Boot(std::string(argv[2]));
    engine.SetScreenSize(width, height);
    double rt = 0;
    for (long f = 0; f < frames && !engine.quitting(); ++f) {
      // The script sees the time at the start of the step, 0 for the first frame, and its input is
      // in place before the Tick that is recorded.
      script.Apply(rt, engine.input());
      engine.Tick(kDt);
      recorder.Frame(engine);
      rt += kDt;
    }
    // Thrown before the output is opened, so a failed run leaves an existing file as it was.
    if (!engine.fatalError().empty()) throw std::runtime_error(engine.fatalError());
  }
  state::ResetGameState();
  std::ofstream out(argv[5]);
  out << recorder.Result().dump();
  // A failed open also leaves the stream in a failed state, so this one test covers opening and
  // writing.
  if (!out.flush()) {
    std::fprintf(stderr, "scene_record: cannot write '%s'\n", argv[5]);
    return 2;
  }
  return 0;
}

}  // namespace
}  // namespace pradera

int main(int argc, char** argv) {
  try {
    return pradera::Record(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scene_record: %s\n", e.what());
    return 2;
  }
}
