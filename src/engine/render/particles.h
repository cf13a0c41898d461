#pragma once
// CPU particles behind each ParticleSystem: bursts when played, a stream while playing, moved on
// scaled time so the pause freezes them. The renderer's own random numbers keep the game's
// shared generator, and so scripted runs, untouched by what is drawn.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/frame_scene.h"
#include "platform/rendering.h"

namespace pradera {

class ParticleField {
 public:
  static constexpr std::size_t kMaxPerSystem = 400;

  // Advances the system owned by `key`, emitting at `origin`.
  void Update(std::uint64_t key, const ParticleSystem& ps, Vec3 origin, float dt);
  // Appends every live particle and forgets the systems not updated since the last call.
  void Collect(std::vector<Billboard>& out);
  std::size_t live(std::uint64_t key) const;
  void Clear() { systems_.clear(); }

 private:
  struct Particle {
    Vec3 position, velocity;
    float age = 0;
  };
  struct Look {
    float lifetime = 1, size = 0.2f;
    Color color, endColor;
  };
  struct System {
    int seenPlays = 0;
    float emitDebt = 0;
    float playingFor = 0;
    bool touched = false;
    Look look;  // the settings at the last update, for drawing
    std::vector<Particle> particles;
  };
  float Random();  // 0..1
  Vec3 Direction();
  void Emit(System& s, Vec3 origin, int count, float speed);

  std::unordered_map<std::uint64_t, System> systems_;
  std::uint32_t seed_ = 0x2545f491u;
};

}  // namespace pradera
