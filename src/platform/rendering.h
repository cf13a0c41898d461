#pragma once
// What the renderer draws: mesh holders, renderers with object and shared materials, cameras,
// lights and particle effects. The renderer device reads this state every frame.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/assets.h"
#include "platform/component.h"

namespace pradera {

// Mesh holder.
class MeshFilter : public Component {
 public:
  Mesh sharedMesh;  // scene-configured
  // The object's own copy of the mesh, made on first access, for code that edits vertices.
  MeshData& mesh();
  void SetMesh(const Mesh& m) { sharedMesh = m; ownCopy_ = false; }

 private:
  bool ownCopy_ = false;
};

class MeshRenderer : public Component {
 public:
  Material sharedMaterial;  // scene-configured
  bool castShadows = true;
  // The object material: a private copy of the shared material, made on first access.
  MaterialData& material();
  bool hasOwnMaterial() const { return ownCopy_; }
  void SetSharedMaterial(const Material& m) { sharedMaterial = m; ownCopy_ = false; }

 private:
  bool ownCopy_ = false;
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 1000;
  Color background{0.6f, 0.8f, 1.0f, 1};

  // Tangent of half the vertical view in a window of this aspect (width / height). Narrower than
  // 4:3 (a portrait window) the view grows taller instead of losing its sides, so what a 4:3
  // screen shows across stays in view.
  float TanHalfHeight(float aspect) const {
    const float base = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 3.14159265f / 360.0f);
    return aspect > 0 && aspect < 4.0f / 3.0f ? base * (4.0f / 3.0f) / aspect : base;
  }
};

class Light : public Component {
 public:
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;
};

class ParticleSystem : public Component {
 public:
  // Scene-configured look of the effect.
  float rate = 20;        // particles per second while playing; 0 for bursts only
  int burst = 0;          // particles emitted at once on Play
  float lifetime = 1;
  float speed = 1;
  float size = 0.2f;
  float gravity = 0;
  Color color{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  bool playOnAwake = false;
  bool loop = true;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  void Awake() override {
    if (playOnAwake) Play();
  }
  int plays() const { return plays_; }

 private:
  bool playing_ = false;
  int plays_ = 0;
};

}  // namespace pradera
