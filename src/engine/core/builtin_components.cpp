/*
 * Describes the built-in components to the class registry: the key of each field, the range some
 * numbers must keep, and rules over a whole component. RegisterBuiltinComponents makes one Add
 * call per class, with a lambda that fills in that class's schema. Two numbers after a member are
 * its lowest and highest value. A Check covers what a range on one field cannot, and returns an
 * error text, or an empty string when the rule holds. The two animation classes share TracksFound
 * for theirs.
 */
#include "engine/core/builtin_components.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/terrain.h"
#include "platform/ui.h"

namespace pradera {
namespace {

// Every track of the clips must name an object under the animated one: a track pointing nowhere
// would animate nothing without a word.
std::string TracksFound(const Component& c, const std::vector<const AnimClip*>& clips) {
  // Stops at the first track that is not found, so one message comes back even when several are
  // wrong. Unset clips are passed over, which lets a list hold empty places, and a track with an
  // empty path is not looked up.
  for (const AnimClip* clip : clips) {
    if (!clip->IsSet()) continue;
    for (const AnimTrack& t : clip->get().tracks)
      if (!t.path.empty() && !c.transform().Find(t.path))
        return "the clip '" + clip->get().name + "' animates '" + t.path + "', which is not under this object";
  }
  return "";
}

}  // namespace

void RegisterBuiltinComponents(ClassRegistry& r) {
  r.Add<AudioSource>("AudioSource", [](Schema<AudioSource>& s) {
    s.Field("clip", &AudioSource::clip).Field("loop", &AudioSource::loop).Field("playOnAwake", &AudioSource::playOnAwake);
    s.Field("volume", &AudioSource::volume, 0, 1);
  });
  r.Add<Animation>("Animation", [](Schema<Animation>& s) {
    s.Field("clips", &Animation::clips).Field("playAutomatically", &Animation::playAutomatically);
    s.Field("crossFadeTime", &Animation::crossFadeTime, 0, 60);
    // The check collects pointers into the component's own list, so no clip is copied; they are
    // used only until TracksFound returns.
    s.Check([](const Animation& a) {
      std::vector<const AnimClip*> clips;
      for (const AnimClip& c : a.clips) clips.push_back(&c);
      return TracksFound(a, clips);
    });
  });
  r.Add<Animator>("Animator", [](Schema<Animator>& s) {
    s.Field("entry", &Animator::entry).Field("parameters", &Animator::parameters);
    s.Field("whenTrue", &Animator::whenTrue).Field("whenFalse", &Animator::whenFalse);
    s.Check([](const Animator& a) {
      // The entry clip and both branches are gathered together, so a bad path in a clip that is
      // seldom reached is reported as surely as one in the entry clip.
      std::vector<const AnimClip*> clips{&a.entry};
      for (const AnimClip& c : a.whenTrue) clips.push_back(&c);
      for (const AnimClip& c : a.whenFalse) clips.push_back(&c);
      return TracksFound(a, clips);
    });
  });
  // The key is "mesh" while the member is sharedMesh: the string is what the schema goes by, so
  // the member can be renamed without touching the key. The same holds for "material", "near",
  // "far" and "background".
  r.Add<MeshFilter>("MeshFilter", [](Schema<MeshFilter>& s) { s.Field("mesh", &MeshFilter::sharedMesh).OnePerObject(); });
  r.Add<MeshRenderer>("MeshRenderer", [](Schema<MeshRenderer>& s) {
    s.Field("material", &MeshRenderer::sharedMaterial).Field("castShadows", &MeshRenderer::castShadows).OnePerObject();
  });
  r.Add<Camera>("Camera", [](Schema<Camera>& s) {
    // Degrees and metres: beyond these the projection degenerates.
    s.Field("fieldOfView", &Camera::fieldOfView, 1, 179).Field("near", &Camera::nearClip, 0.001, 1000).Field("far", &Camera::farClip, 0.01, 100000);
    s.Field("background", &Camera::background).OnePerObject();
    // The two ranges overlap, so they cannot keep the order by themselves: near 5 and far 1 each
    // pass their own range and are refused here. Equal values are refused too, as they leave no
    // depth between the planes.
    s.Check([](const Camera& c) -> std::string { return c.nearClip < c.farClip ? "" : "near must be nearer than far"; });
  });
  r.Add<Light>("Light", [](Schema<Light>& s) {
    s.Field("color", &Light::color).Field("intensity", &Light::intensity, 0, 100).OnePerObject();
  });
  r.Add<ParticleSystem>("ParticleSystem", [](Schema<ParticleSystem>& s) {
    // Bounded: they size the particle pool.
    s.Field("rate", &ParticleSystem::rate, 0, 5000).Field("burst", &ParticleSystem::burst, 0, 5000);
    // Lifetime has an upper bound as well because it multiplies with rate: the longer particles
    // live, the more of them exist at once.
    s.Field("lifetime", &ParticleSystem::lifetime, 0, 60);
    s.Field("speed", &ParticleSystem::speed, 0, 1000).Field("size", &ParticleSystem::size, 0, 100);
    // Gravity is the one number here that may be negative, so particles can be pulled either way.
    s.Field("gravity", &ParticleSystem::gravity, -1000, 1000);
    s.Field("color", &ParticleSystem::color).Field("endColor", &ParticleSystem::endColor);
    s.Field("playOnAwake", &ParticleSystem::playOnAwake).Field("loop", &ParticleSystem::loop);
  });
  r.Add<UiRect>("UiRect", [](Schema<UiRect>& s) {
    s.Field("anchor", &UiRect::anchor).Field("pivot", &UiRect::pivot).Field("offset", &UiRect::offset).Field("size", &UiRect::size);
    s.OnePerObject();
  });
  r.Add<Text>("Text", [](Schema<Text>& s) {
    // Millimetres: from a footnote to the height of a phone's screen.
    s.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize, 0.5, 200).OnePerObject();
  });
  r.Add<Image>("Image", [](Schema<Image>& s) {
    s.Field("sprite", &Image::sprite).Field("color", &Image::color).Field("fillAmount", &Image::fillAmount, 0, 1);
    s.Field("vertical", &Image::vertical).Field("gauge", &Image::gauge).Field("glow", &Image::glow);
    s.Field("confetti", &Image::confetti).OnePerObject();
  });
  // There is no OnePerObject here, so the schema does not limit an object to one arrow. The same
  // goes for the four colliders below, which lets one object carry a shape made of several.
  r.Add<EdgeArrow>("EdgeArrow", [](Schema<EdgeArrow>& s) {
    s.Field("icon", &EdgeArrow::icon).Field("arrow", &EdgeArrow::arrow).Field("color", &EdgeArrow::color);
    s.Field("height", &EdgeArrow::height).Field("size", &EdgeArrow::size, 1, 60);
  });
  r.Add<Button>("Button", [](Schema<Button>& s) {
    s.Field("onClick", &Button::onClick).Field("onPress", &Button::onPress).Field("onRelease", &Button::onRelease);
    s.Field("interactable", &Button::interactable).Field("icon", &Button::icon).Field("color", &Button::color);
    s.Field("sound", &Button::sound).Field("gate", &Button::gate).OnePerObject();
  });
  // Each of the four collider schemas lists friction, bounciness and isTrigger for itself, so a
  // change to one of these shared keys has to be made in all four.
  r.Add<BoxCollider>("BoxCollider", [](Schema<BoxCollider>& s) {
    s.Field("friction", &BoxCollider::friction).Field("bounciness", &BoxCollider::bounciness);
    // Center and size go through the collider's own methods instead of straight into members, so
    // whatever SetCenter and SetSize do also happens for values set by key. The other colliders
    // write their members directly.
    s.Setter("center", &BoxCollider::SetCenter).Setter("size", &BoxCollider::SetSize).Field("isTrigger", &BoxCollider::isTrigger);
  });
  r.Add<SphereCollider>("SphereCollider", [](Schema<SphereCollider>& s) {
    s.Field("friction", &SphereCollider::friction).Field("bounciness", &SphereCollider::bounciness);
    s.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius).Field("isTrigger", &SphereCollider::isTrigger);
  });
  r.Add<CapsuleCollider>("CapsuleCollider", [](Schema<CapsuleCollider>& s) {
    s.Field("friction", &CapsuleCollider::friction).Field("bounciness", &CapsuleCollider::bounciness);
    s.Field("center", &CapsuleCollider::center).Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
    s.Field("direction", &CapsuleCollider::direction).Field("isTrigger", &CapsuleCollider::isTrigger);
  });
  r.Add<MeshCollider>("MeshCollider", [](Schema<MeshCollider>& s) {
    s.Field("friction", &MeshCollider::friction).Field("bounciness", &MeshCollider::bounciness);
    s.Field("mesh", &MeshCollider::mesh).Field("isTrigger", &MeshCollider::isTrigger);
  });
  r.Add<Rigidbody>("Rigidbody", [](Schema<Rigidbody>& s) {
    s.Field("mass", &Rigidbody::mass).Field("isKinematic", &Rigidbody::isKinematic).Field("useGravity", &Rigidbody::useGravity);
    s.Field("drag", &Rigidbody::drag).Field("angularDrag", &Rigidbody::angularDrag).Field("centerOfMass", &Rigidbody::centerOfMass);
    s.Field("interpolate", &Rigidbody::interpolate).OnePerObject();
  });
  r.Add<WheelCollider>("WheelCollider", [](Schema<WheelCollider>& s) {
    // Bounded: the ray cast of a very long suspension never ends inside the physics library.
    s.Field("radius", &WheelCollider::radius, 0.01, 10).Field("suspensionDistance", &WheelCollider::suspensionDistance, 0, 10);
    s.OnePerObject();
    // A wheel carries a body: on a static object (a ramp's plank) it would hold up nothing.
    s.Check([](const WheelCollider& w) -> std::string {
      // Starts at the wheel's own object and climbs until a parent handle is empty, so the body
      // may be at any height above. A wheel whose parent is a car with a Rigidbody passes on the
      // second step; one with no body up to the root gets the error.
      for (GameObject g = w.gameObject(); g; g = g.transform().parent())
        if (g.TryGet<Rigidbody>()) return "";
      return "a WheelCollider needs a Rigidbody on its object or above it";
    });
  });
  r.Add<NavMeshAgent>("NavMeshAgent", [](Schema<NavMeshAgent>& s) {
    // Metres, seconds and degrees of an animal on a field.
    s.Field("speed", &NavMeshAgent::speed, 0, 100).Field("acceleration", &NavMeshAgent::acceleration, 0, 1000);
    s.Field("angularSpeed", &NavMeshAgent::angularSpeed, 0, 10000).Field("stoppingDistance", &NavMeshAgent::stoppingDistance, 0, 1000);
    // Radius and height start above 0, so an agent cannot be set to have no extent.
    s.Field("radius", &NavMeshAgent::radius, 0.05, 20).Field("height", &NavMeshAgent::height, 0.1, 50).OnePerObject();
  });
  r.Add<Terrain>("Terrain", [](Schema<Terrain>& s) {
    // Bounded: the height and weight maps and the navigation mesh grow with them.
    s.Field("resolution", &Terrain::resolution, 2, 1025).Field("alphamapResolution", &Terrain::alphamapResolution, 1, 1024);
    // Size takes no range here because its limits differ by axis; the check below tests each one.
    s.Field("size", &Terrain::size).Field("layers", &Terrain::layers).OnePerObject();
    // The upper limits are inclusive: [1000, 1000, 1000] passes and [1000.5, 20, 1000] is refused.
    // A NaN on any axis is refused as well, since every comparison with it is false.
    s.Check([](const Terrain& t) -> std::string {
      // 1000 m a side keeps a walkable terrain within what one navigation mesh serves.
      const bool ok = t.size.x > 0 && t.size.x <= 1000 && t.size.z > 0 && t.size.z <= 1000 && t.size.y >= 0 && t.size.y <= 1000;
      return ok ? "" : "size must be above 0 and at most [1000, 1000, 1000]";
    });
    // A separate check, so that too many layers get their own message: 64 pass, 65 do not. This
    // works with the limit on alphamapResolution, as 1024 x 1024 cells times 64 layers is already
    // 67,108,864.
    s.Check([](const Terrain& t) -> std::string { return t.layers.size() <= 64 ? "" : "more than 64 layers"; });
  });
}

}  // namespace pradera
