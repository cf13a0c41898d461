#include "engine/render/scene_view.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/device_view.h"
#include "platform/rendering.h"
#include "platform/terrain.h"
#include "platform/ui.h"

namespace pradera {
namespace {

std::uint64_t KeyOf(ObjectId id) { return (std::uint64_t(id.generation) << 32) | id.index; }

glm::mat4 Local(const SceneObject& o) {
  return glm::translate(glm::mat4(1), o.localPosition) * glm::mat4_cast(o.localRotation) *
         glm::scale(glm::mat4(1), o.localScale);
}

}  // namespace

// World matrices of the frame, each computed once from its parent's.
class Worlds {
 public:
  explicit Worlds(DeviceView& e) : e_(e) {}
  const glm::mat4& Of(const SceneObject& o) {
    auto it = cache_.find(o.id.index);
    if (it != cache_.end()) return it->second;
    glm::mat4 m = Local(o);
    if (SceneObject* p = e_.Resolve(o.parent)) m = Of(*p) * m;
    return cache_[o.id.index] = m;
  }

 private:
  DeviceView& e_;
  std::unordered_map<std::uint32_t, glm::mat4> cache_;
};

SurfaceLook LookOf(const MaterialData* m) {
  SurfaceLook look;
  if (!m) return look;
  look.color = m->color;
  look.texture = m->mainTexture.shared();
  look.tiling = m->mainTextureScale;
  if (m->shader == "Unlit" || m->shader.rfind("Unlit/", 0) == 0) {
    look.shading = Shading::Unlit;
  } else if (m->shader == "Bumped Specular") {
    look.specular = 0.35f;
    look.bump = look.texture ? 1.0f : 0.0f;
  }
  return look;
}

Color TintedSky(Color base, Color tint) {
  // A tint multiplies the sky with grey as one (the usual sky shader rule), taken halfway so a
  // level's colour colours the sky without turning it into a wall of paint, and never darker
  // than a little below the sky's own brightness: a black tint gives a deep blue, not night.
  float c[3] = {base.r, base.g, base.b};
  const float t[3] = {tint.r, tint.g, tint.b};
  float brightest = 0.0f;
  for (int i = 0; i < 3; ++i) {
    c[i] = 0.5f * (c[i] + std::clamp(2.0f * t[i] * c[i], 0.0f, 1.0f));
    brightest = std::max(brightest, c[i]);
  }
  const float least = 0.85f * std::max({base.r, base.g, base.b});
  if (brightest > 0.0f && brightest < least)
    for (float& v : c) v = std::min(1.0f, v * least / brightest);
  return {c[0], c[1], c[2], base.a};
}

Color SkyColor(const MaterialData* sky, const Camera* camera) {
  if (sky) {
    auto it = sky->colors.find("_Tint");
    return it != sky->colors.end() ? TintedSky(sky->color, it->second) : sky->color;
  }
  if (camera) return camera->background;
  return FrameScene{}.sky;
}

glm::mat4 ViewMatrix(Vec3 eye, Quat rotation) {
  Vec3 right = rotation * Vec3(1, 0, 0), up = rotation * Vec3(0, 1, 0), forward = rotation * Vec3(0, 0, 1);
  glm::mat4 v(1);
  for (int i = 0; i < 3; ++i) {
    v[i][0] = right[i];
    v[i][1] = up[i];
    v[i][2] = -forward[i];
  }
  v[3][0] = -glm::dot(right, eye);
  v[3][1] = -glm::dot(up, eye);
  v[3][2] = glm::dot(forward, eye);
  return v;
}

void SceneView::Gather(DeviceView& e, int width, int height, FrameScene& f) {
  f = FrameScene{};
  f.width = std::max(1, width);
  f.height = std::max(1, height);
  width_ = f.width;
  height_ = f.height;
  // A new scene starts its own record of what has moved.
  if (e.sceneName() != scene_ || e.frame() < sceneFrame_) {
    firstSeen_.clear();
    moved_.clear();
    particles_.Clear();
    confetti_.clear();
    big_.clear();
  }
  scene_ = e.sceneName();
  sceneFrame_ = e.frame();

  Worlds worlds(e);
  GameObject camObject = e.MainCamera();
  const Camera* camera = nullptr;
  if (SceneObject* co = camObject ? e.Resolve(camObject.id()) : nullptr) {
    camera = FirstOf<Camera>(*co);
    glm::mat4 w = worlds.Of(*co);
    Vec3 eye(w[3]);
    Quat rot = glm::quat_cast(glm::mat3(glm::normalize(Vec3(w[0])), glm::normalize(Vec3(w[1])), glm::normalize(Vec3(w[2]))));
    f.hasCamera = true;
    f.cameraPosition = eye;
    f.view = ViewMatrix(eye, rot);
    const float aspect = static_cast<float>(f.width) / f.height;
    f.projection = glm::perspective(2 * std::atan(camera->TanHalfHeight(aspect)), aspect, std::max(0.01f, camera->nearClip),
                                    std::max(camera->nearClip + 0.1f, camera->farClip));
  }
  Material sky = e.skyMaterial();
  f.sky = SkyColor(sky.IsSet() ? &sky.get() : nullptr, camera);
  f.fog = e.fogColor();
  f.ambient = e.ambient();
  // Bright scenes (ambient and sun adding up past 1) keep their textures through a lower
  // exposure and the tone curve's shoulder; the ground bounces a warm, dimmer share of the sky.
  f.groundAmbient = {f.ambient.r * 0.5f, f.ambient.g * 0.47f, f.ambient.b * 0.4f, 1};
  f.rim = {0.55f, 0.5f, 0.42f, 1};
  f.exposure = 0.95f;

  bool lightFound = false;
  const Terrain* ground = nullptr;
  struct Box {
    Vec3 min{1e9f}, max{-1e9f};
  };
  std::unordered_map<std::uint64_t, Box> shadowBoxes;
  std::vector<Box> floors;  // still, flat, wide meshes: what a blob shadow may lie on
  for (ObjectId id : e.objects()) {
    SceneObject* o = e.Resolve(id);
    if (!o || o->removed || !e.ActiveInHierarchy(*o)) continue;
    const glm::mat4& world = worlds.Of(*o);
    const std::uint64_t key = KeyOf(id);
    Vec3 pos(world[3]);
    auto [seen, fresh] = firstSeen_.try_emplace(key, pos);
    if (!fresh && !moved_[key] && glm::length(pos - seen->second) > 1e-3f) moved_[key] = true;

    if (auto* light = FirstOf<Light>(*o); light && light->enabled() && !lightFound) {
      lightFound = true;
      f.lightDirection = -glm::normalize(Vec3(world[2]));
      f.lightColor = {light->color.r * light->intensity, light->color.g * light->intensity, light->color.b * light->intensity, 1};
    }
    if (auto* t = FirstOf<Terrain>(*o); t && t->enabled()) {
      f.terrains.push_back({t, key, glm::translate(glm::mat4(1), pos)});
      if (!ground) ground = t;
    }
    if (auto* ps = FirstOf<ParticleSystem>(*o); ps && ps->enabled()) particles_.Update(key, *ps, pos, e.deltaTime());

    auto* filter = FirstOf<MeshFilter>(*o);
    auto* renderer = FirstOf<MeshRenderer>(*o);
    if (!filter || !renderer || !renderer->enabled() || !filter->sharedMesh.IsSet()) continue;
    DrawItem item;
    item.mesh = filter->sharedMesh.shared();
    item.meshData = item.mesh.get();
    item.model = world;
    item.look = LookOf(renderer->sharedMaterial.IsSet() ? &renderer->sharedMaterial.get() : nullptr);
    f.items.push_back(item);
    // The shadow belongs to the topmost object that moves: a whole model, not each of its parts.
    std::uint64_t owner = 0;
    for (SceneObject* a = o; a; a = e.Resolve(a->parent))
      if (moved_[KeyOf(a->id)]) owner = KeyOf(a->id);
    Box box;
    const MeshData& m = *item.meshData;
    for (int c = 0; c < 8; ++c) {
      Vec3 corner(c & 1 ? m.boundsMax.x : m.boundsMin.x, c & 2 ? m.boundsMax.y : m.boundsMin.y, c & 4 ? m.boundsMax.z : m.boundsMin.z);
      Vec3 wc(world * glm::vec4(corner, 1));
      box.min = glm::min(box.min, wc);
      box.max = glm::max(box.max, wc);
    }
    Vec3 size = box.max - box.min;
    if (!owner && size.y <= 0.1f * std::min(size.x, size.z) && std::min(size.x, size.z) > 0.5f) floors.push_back(box);
    if (!owner || !renderer->castShadows) continue;
    Box& whole = shadowBoxes[owner];
    whole.min = glm::min(whole.min, box.min);
    whole.max = glm::max(whole.max, box.max);
  }
  for (auto& [owner, box] : shadowBoxes) {
    // A blob lies on the highest floor under the caster's middle; with no floor under it there
    // is no shadow (a disc at the caster's own height would cut through its body and, seen
    // edge-on, into the sky).
    Vec3 centre = (box.min + box.max) * 0.5f;
    const float feet = centre.y;
    float groundY = -1e9f;
    if (ground) {
      float h = ground->HeightAt(centre.x, centre.z);
      if (h <= feet) groundY = h;
    }
    for (const Box& floor : floors)
      if (centre.x >= floor.min.x && centre.x <= floor.max.x && centre.z >= floor.min.z && centre.z <= floor.max.z &&
          floor.max.y <= feet)
        groundY = std::max(groundY, floor.max.y);
    if (groundY < -1e8f) continue;
    float lift = std::max(0.0f, box.min.y - groundY);
    float radius = 0.55f * std::max(box.max.x - box.min.x, box.max.z - box.min.z);
    float strength = 0.45f * std::clamp(1.0f - lift / (2 * radius + 0.5f), 0.0f, 1.0f);
    if (strength > 0.01f && radius > 0.01f) f.shadows.push_back({{centre.x, groundY, centre.z}, radius * (1 + 0.3f * lift), strength});
  }
  particles_.Collect(f.particles);
  if (f.hasCamera) GatherEdgeArrows(e, worlds, f);
  GatherUi(e, f.width, f.height, f);
}

void SceneView::GatherEdgeArrows(DeviceView& e, Worlds& worlds, FrameScene& f) {
  const float mm = PixelsPerMm(f.width, f.height);
  const glm::mat4 viewProjection = f.projection * f.view;
  e.ForEach<EdgeArrow>([&](SceneObject& o, EdgeArrow& a) {
    if (!a.enabled() || !e.ActiveInHierarchy(o)) return;
    const glm::vec4 aim(Vec3(worlds.Of(o)[3]) + Vec3(0, a.height, 0), 1);
    const glm::vec4 clip = viewProjection * aim;
    glm::vec2 towards(clip.x, clip.y);
    if (clip.w > 0) {
      towards /= clip.w;
      if (std::abs(towards.x) <= 1 && std::abs(towards.y) <= 1) return;  // in view: no marker
    } else {
      // Behind the camera (where the projection mirrors): at the side it is on, by the
      // camera's own right, clear of the vehicle in the middle.
      const glm::vec4 seen = f.view * aim;
      towards = {seen.x >= 0 ? 1.0f : -1.0f, 0.05f};
    }
    // To pixels from the screen's centre, then out to a frame that keeps the marker whole, inside
    // the column of buttons and gauge along each side and above the drive buttons at the bottom.
    const glm::vec2 centre = glm::vec2(f.width, f.height) * 0.5f;
    towards *= centre;
    const float disc = a.size * mm * (1 + 0.06f * std::sin(uiClock_ * 7));
    const float margin = disc * 1.05f + 2 * mm, side = margin + 12 * mm;
    const float left = std::min(centre.x, side), right = std::max(centre.x, f.width - side);
    const float bottom = std::min(centre.y, 28 * mm + disc / 2), top = std::max(centre.y, f.height - margin);
    float t = 1e9f;
    if (towards.x > 1e-4f) t = std::min(t, (right - centre.x) / towards.x);
    if (towards.x < -1e-4f) t = std::min(t, (left - centre.x) / towards.x);
    if (towards.y > 1e-4f) t = std::min(t, (top - centre.y) / towards.y);
    if (towards.y < -1e-4f) t = std::min(t, (bottom - centre.y) / towards.y);
    const glm::vec2 at = centre + towards * t;
    const glm::vec2 unit = glm::normalize(towards);
    UiDraw plate;
    plate.rect = plate.clip = {at.x - disc / 2, at.y - disc / 2, disc, disc};
    plate.color = a.color;
    plate.roundness = 1;
    f.ui.push_back(plate);
    if (a.icon.IsSet()) {
      UiDraw icon;
      icon.kind = UiDraw::Kind::Icon;
      icon.rect = icon.clip = {at.x - disc * 0.36f, at.y - disc * 0.36f, disc * 0.72f, disc * 0.72f};
      icon.color = {1, 1, 1, 1};
      icon.sprite = a.icon.shared();
      f.ui.push_back(icon);
    }
    if (a.arrow.IsSet()) {
      UiDraw arrow;
      arrow.kind = UiDraw::Kind::Icon;
      const glm::vec2 c = at + unit * (disc * 0.78f);
      arrow.rect = arrow.clip = {c.x - disc * 0.25f, c.y - disc * 0.25f, disc * 0.5f, disc * 0.5f};
      arrow.color = {1, 1, 1, 1};
      arrow.sprite = a.arrow.shared();
      arrow.angle = std::atan2(unit.y, unit.x);
      f.ui.push_back(arrow);
    }
  });
}

namespace {

constexpr float kConfettiSeconds = 1.4f;

Color GaugeColor(float fill, float clock) {
  const Color full{0.36f, 0.8f, 0.3f, 1}, half{1.0f, 0.62f, 0.1f, 1}, low{0.92f, 0.2f, 0.15f, 1};
  auto mix = [](Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
  };
  if (fill >= 0.5f) return mix(half, full, std::min(1.0f, (fill - 0.5f) * 5));
  if (fill >= 0.3f) return mix(low, half, (fill - 0.3f) * 5);
  const float beat = 0.5f + 0.5f * std::sin(clock * 2 * 3.14159265f * 1.5f);
  return mix(low, Color{1, 0.75f, 0.65f, 1}, 0.6f * beat);
}

// The ring of beads on the rim of a parents' gate, lit one by one as the hold goes on; inside
// the button, so it covers nothing else.
void GateRing(const ScreenRect& r, float fill, FrameScene& f) {
  constexpr int kBeads = 20;
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2, radius = 0.42f * std::min(r.w, r.h), bead = 0.1f * std::min(r.w, r.h);
  for (int i = 0; i < kBeads; ++i) {
    const float a = glm::radians(90.0f) - glm::two_pi<float>() * static_cast<float>(i) / kBeads;  // clockwise from the top
    UiDraw d;
    d.kind = UiDraw::Kind::Panel;
    d.rect = d.clip = {cx + radius * std::cos(a) - bead / 2, cy + radius * std::sin(a) - bead / 2, bead, bead};
    d.color = static_cast<float>(i) < fill * kBeads ? Color{1.0f, 0.85f, 0.2f, 1} : Color{1, 1, 1, 0.35f};
    d.roundness = 1;
    f.ui.push_back(d);
  }
}
}  // namespace

void SceneView::GatherUi(DeviceView& e, int width, int height, FrameScene& f) {
  buttons_.clear();
  uiClock_ += e.deltaTime();
  const float mm = PixelsPerMm(width, height);
  const ScreenRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  PlaceUi(e, width, height, [&](const UiPlaced& placed) {
    SceneObject* o = &placed.object;
    const UiRect* ui = &placed.ui;
    const ScreenRect& r = placed.rect;
    auto* image = FirstOf<Image>(*o);
    auto* button = FirstOf<Button>(*o);
    auto* text = FirstOf<Text>(*o);
    const float sx = o->localScale.x;
    if (image && image->confetti) {
      // Growing past one and a half times its size, it bursts.
      bool& big = big_[KeyOf(o->id)];
      if (sx > 1.5f && !big && placed.active) confetti_.push_back({r.x + r.w / 2, r.y + r.h / 2, uiClock_});
      big = sx > 1.5f;
    }
    if (!placed.active) return;
    AddTouchSpot(buttons_, *o, r, screen);
    ScreenRect shown = r;
    if (button && button->held()) {
      // A pressed button sinks a little, so the child sees the touch land.
      shown = {r.x + r.w * 0.05f, r.y + r.h * 0.05f, r.w * 0.9f, r.h * 0.9f};
    }
    if (image && image->enabled()) {
      if (image->glow > 0) {
        // A warm disc that breathes behind the picture.
        UiDraw halo;
        const float k = 1.25f + 0.08f * std::sin(uiClock_ * 4);
        halo.rect = halo.clip = {shown.x + shown.w * (1 - k) / 2, shown.y + shown.h * (1 - k) / 2, shown.w * k, shown.h * k};
        halo.color = {1.0f, 0.86f, 0.3f, 0.85f * std::min(1.0f, image->glow)};
        halo.roundness = 1;
        f.ui.push_back(halo);
      }
      UiDraw d;
      d.kind = image->sprite.IsSet() ? UiDraw::Kind::Icon : UiDraw::Kind::Panel;
      d.rect = shown;
      const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
      d.clip = image->vertical ? ScreenRect{shown.x, shown.y, shown.w, shown.h * fill} : ScreenRect{shown.x, shown.y, shown.w * fill, shown.h};
      d.color = image->gauge ? GaugeColor(fill, uiClock_) : image->color;
      d.sprite = image->sprite.shared();
      d.roundness = ui->size.x <= 0 && ui->size.y <= 0 ? 0.0f : 0.35f;  // a panel filling its parent stays square
      f.ui.push_back(d);
    }
    if (button && button->enabled()) {
      if (!image) {
        UiDraw plate;
        plate.kind = UiDraw::Kind::Panel;
        plate.rect = plate.clip = shown;
        plate.color = button->interactable ? button->color : Color{0.7f, 0.7f, 0.7f, button->color.a};
        plate.roundness = 1;
        f.ui.push_back(plate);
      }
      if (button->icon.IsSet()) {
        UiDraw icon;
        icon.kind = UiDraw::Kind::Icon;
        float inset = 0.14f;
        icon.rect = icon.clip = {shown.x + shown.w * inset, shown.y + shown.h * inset, shown.w * (1 - 2 * inset),
                                 shown.h * (1 - 2 * inset)};
        icon.color = {1, 1, 1, button->interactable ? 1.0f : 0.5f};
        icon.sprite = button->icon.shared();
        f.ui.push_back(icon);
      }
      if (button->gate) GateRing(shown, button->hold.fill(), f);
    }
    if (text && text->enabled() && !text->text.empty()) {
      UiDraw d;
      d.kind = UiDraw::Kind::Label;
      d.rect = d.clip = shown;
      d.color = text->color;
      d.text = text->text;
      d.textPx = text->fontSize * mm * placed.grow * (shown.w / std::max(1.0f, r.w));
      f.ui.push_back(d);
    }
  });
  DrawConfetti(mm, f);
}

void SceneView::DrawConfetti(float mm, FrameScene& f) {
  static constexpr Color kColours[] = {{1, 0.3f, 0.3f, 1}, {1, 0.82f, 0.2f, 1}, {0.3f, 0.75f, 1, 1}, {0.45f, 0.9f, 0.4f, 1}, {0.85f, 0.45f, 1, 1}};
  std::erase_if(confetti_, [&](const Burst& b) { return uiClock_ - b.start >= kConfettiSeconds; });
  for (const Burst& b : confetti_) {
    const float age = uiClock_ - b.start, fade = std::clamp((kConfettiSeconds - age) / 0.4f, 0.0f, 1.0f);
    for (int i = 0; i < 32; ++i) {
      // Spread round the circle by the golden angle, each at its own speed, falling as it slows.
      const float angle = i * 2.39996f, speed = (28 + (i * 37 % 23)) * mm;
      const float x = b.x + std::cos(angle) * speed * age, y = b.y + std::sin(angle) * speed * age - 30 * mm * age * age;
      const float size = (1.4f + (i % 3) * 0.5f) * mm;
      UiDraw piece;
      piece.rect = piece.clip = {x - size / 2, y - size / 2, size, size * (i % 2 ? 0.6f : 1)};
      piece.color = kColours[i % std::size(kColours)];
      piece.color.a = fade;
      piece.roundness = 0.3f;
      f.ui.push_back(piece);
    }
  }
}

}  // namespace pradera
