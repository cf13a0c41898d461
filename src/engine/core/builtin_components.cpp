#include "engine/core/builtin_components.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/terrain.h"
#include "platform/ui.h"

namespace pradera {

void RegisterBuiltinComponents(ClassRegistry& r) {
  r.Add<AudioSource>("AudioSource", [](Schema<AudioSource>& s) {
    s.Field("clip", &AudioSource::clip).Field("loop", &AudioSource::loop).Field("playOnAwake", &AudioSource::playOnAwake);
    s.Field("volume", &AudioSource::volume);
  });
  r.Add<Animation>("Animation", [](Schema<Animation>& s) {
    s.Field("clips", &Animation::clips).Field("playAutomatically", &Animation::playAutomatically);
    s.Field("crossFadeTime", &Animation::crossFadeTime);
  });
  r.Add<Animator>("Animator", [](Schema<Animator>& s) {
    s.Field("entry", &Animator::entry).Field("parameters", &Animator::parameters);
    s.Field("whenTrue", &Animator::whenTrue).Field("whenFalse", &Animator::whenFalse);
  });
  r.Add<MeshFilter>("MeshFilter", [](Schema<MeshFilter>& s) { s.Field("mesh", &MeshFilter::sharedMesh); });
  r.Add<MeshRenderer>("MeshRenderer", [](Schema<MeshRenderer>& s) {
    s.Field("material", &MeshRenderer::sharedMaterial).Field("castShadows", &MeshRenderer::castShadows);
  });
  r.Add<Camera>("Camera", [](Schema<Camera>& s) {
    s.Field("fieldOfView", &Camera::fieldOfView).Field("near", &Camera::nearClip).Field("far", &Camera::farClip);
    s.Field("background", &Camera::background);
  });
  r.Add<Light>("Light", [](Schema<Light>& s) { s.Field("color", &Light::color).Field("intensity", &Light::intensity); });
  r.Add<ParticleSystem>("ParticleSystem", [](Schema<ParticleSystem>& s) {
    s.Field("rate", &ParticleSystem::rate).Field("burst", &ParticleSystem::burst).Field("lifetime", &ParticleSystem::lifetime);
    s.Field("speed", &ParticleSystem::speed).Field("size", &ParticleSystem::size).Field("gravity", &ParticleSystem::gravity);
    s.Field("color", &ParticleSystem::color).Field("endColor", &ParticleSystem::endColor);
    s.Field("playOnAwake", &ParticleSystem::playOnAwake).Field("loop", &ParticleSystem::loop);
  });
  r.Add<UiRect>("UiRect", [](Schema<UiRect>& s) {
    s.Field("anchor", &UiRect::anchor).Field("pivot", &UiRect::pivot).Field("offset", &UiRect::offset).Field("size", &UiRect::size);
  });
  r.Add<Text>("Text", [](Schema<Text>& s) {
    s.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
  });
  r.Add<Image>("Image", [](Schema<Image>& s) {
    s.Field("sprite", &Image::sprite).Field("color", &Image::color).Field("fillAmount", &Image::fillAmount);
  });
  r.Add<Button>("Button", [](Schema<Button>& s) {
    s.Field("onClick", &Button::onClick).Field("onPress", &Button::onPress).Field("onRelease", &Button::onRelease);
    s.Field("interactable", &Button::interactable).Field("icon", &Button::icon).Field("color", &Button::color);
  });
  r.Add<BoxCollider>("BoxCollider", [](Schema<BoxCollider>& s) {
    s.Field("friction", &BoxCollider::friction).Field("bounciness", &BoxCollider::bounciness);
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
    s.Field("interpolate", &Rigidbody::interpolate);
  });
  r.Add<WheelCollider>("WheelCollider", [](Schema<WheelCollider>& s) {
    s.Field("radius", &WheelCollider::radius).Field("suspensionDistance", &WheelCollider::suspensionDistance);
  });
  r.Add<NavMeshAgent>("NavMeshAgent", [](Schema<NavMeshAgent>& s) {
    s.Field("speed", &NavMeshAgent::speed).Field("acceleration", &NavMeshAgent::acceleration);
    s.Field("angularSpeed", &NavMeshAgent::angularSpeed).Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    s.Field("radius", &NavMeshAgent::radius).Field("height", &NavMeshAgent::height);
  });
  r.Add<Terrain>("Terrain", [](Schema<Terrain>& s) {
    s.Field("resolution", &Terrain::resolution).Field("alphamapResolution", &Terrain::alphamapResolution);
    s.Field("size", &Terrain::size).Field("layers", &Terrain::layers);
  });
}

}  // namespace pradera
