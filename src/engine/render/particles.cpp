/*
 * Simulates particles per key and hands them out as billboards. Update starts bursts, moves and
 * expires particles, then streams new ones; Collect draws the result and drops systems that had no
 * Update since the previous Collect, so Update must run for each living system before every
 * Collect.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

namespace pradera {

float ParticleField::Random() {
  seed_ = seed_ * 1664525u + 1013904223u;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

Vec3 ParticleField::Direction() {
  // Mostly upwards: sparks fly out and smoke rises.
  for (;;) {
    Vec3 d(Random() * 2 - 1, Random(), Random() * 2 - 1);
    float l = glm::length(d);
    // Rejecting points outside the unit ball keeps directions even, and the lower bound avoids
    // dividing by a tiny length.
    if (l > 0.05f && l <= 1) return d / l;
  }
}

void ParticleField::Emit(System& s, Vec3 origin, int count, float speed) {
  for (int i = 0; i < count && s.particles.size() < kMaxPerSystem; ++i)
    s.particles.push_back({origin, Direction() * speed * (0.5f + 0.5f * Random()), 0});
}

void ParticleField::Update(std::uint64_t key, const ParticleSystem& ps, Vec3 origin, float dt) {
  System& s = systems_[key];
  s.touched = true;
  s.look = {std::max(0.01f, ps.lifetime), ps.size, ps.color, ps.endColor};
  // A changed play count restarts the stream and fires one burst, however many plays came since
  // the last update.
  if (ps.plays() != s.seenPlays) {
    s.seenPlays = ps.plays();
    s.playingFor = 0;
    s.emitDebt = 0;
    Emit(s, origin, ps.burst, ps.speed);
  }
  for (Particle& p : s.particles) {
    p.age += dt;
    p.velocity.y -= ps.gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(s.particles, [&](const Particle& p) { return p.age >= s.look.lifetime; });
  // A system that does not loop streams for one lifetime after each play.
  bool streaming = ps.isPlaying() && ps.rate > 0 && (ps.loop || s.playingFor < s.look.lifetime);
  s.playingFor += dt;
  if (streaming) {
    s.emitDebt += ps.rate * dt;
    int n = static_cast<int>(s.emitDebt);
    // The fraction carries over, so slow rates still emit: at 30 a second and 0.02 s steps, 0.6
    // emits none, then 1.2 emits one and keeps 0.2.
    s.emitDebt -= static_cast<float>(n);
    Emit(s, origin, n, ps.speed);
  }
}

void ParticleField::Collect(std::vector<Billboard>& out) {
  for (auto it = systems_.begin(); it != systems_.end();) {
    if (!it->second.touched) {
      it = systems_.erase(it);
      continue;
    }
    System& s = it->second;
    s.touched = false;
    for (const Particle& p : s.particles) {
      // The lifetime was held to at least 0.01 in Update, so this never divides by zero.
      float t = std::clamp(p.age / s.look.lifetime, 0.0f, 1.0f);
      const Color& a = s.look.color;
      const Color& b = s.look.endColor;
      Color c{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
      out.push_back({p.position, s.look.size * (1 + 0.5f * t), c});
    }
    ++it;
  }
}

std::size_t ParticleField::live(std::uint64_t key) const {
  auto it = systems_.find(key);
  return it == systems_.end() ? 0 : it->second.particles.size();
}

}  // namespace pradera
