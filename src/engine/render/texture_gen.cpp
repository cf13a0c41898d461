/*
 * Computes RGBA pixels on the CPU. GenerateTexture starts each pixel from the base colour and
 * blends the noise layers over it in order, so a later layer covers earlier ones. AverageColor and
 * NormalMapFromBrightness work on such a finished buffer, the latter reading neighbours across the
 * edges.
 */
#include "engine/render/texture_gen.h"

#include <algorithm>
#include <cmath>


namespace pradera {
namespace {

// Noise that repeats every `period` units: the plain noise blended across the four wraps.
// `x`, `y` run over 0..period; `seed` moves the sample to another patch of the noise.
float TiledNoise(float x, float y, float period, float seed) {
  float u = x / period, v = y / period;
  auto n = [seed](float px, float py) { return mathf::PerlinNoise(px + seed, py + 0.37f * seed); };
  float a = n(x, y), b = n(x - period, y);
  float c = n(x, y - period), d = n(x - period, y - period);
  // At x = 0 only n(0, y) counts and at x = period only b, which is n(0, y) again, so the left and
  // right edges meet; v does the same for top and bottom.
  return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

}  // namespace

std::vector<std::uint8_t> GenerateTexture(const TextureDef& def) {
  const int n = def.size;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      Color c = def.color;
      for (std::size_t li = 0; li < def.layers.size(); ++li) {
        const NoiseLayer& l = def.layers[li];
        float value = 0, weight = 0, amp = 1, period = l.scale;
        // The picture is one period wide in each octave, so each closes at the edges: a scale of 4
        // gives periods 4, 8, 16.
        for (int o = 0; o < l.octaves; ++o, amp *= 0.5f, period *= 2) {
          float fx = static_cast<float>(x) / n * period, fy = static_cast<float>(y) / n * period;
          value += amp * TiledNoise(fx, fy, period, 17.3f * static_cast<float>(li + 1) + 101.0f * o);
          weight += amp;
        }
        // A mean of 0.35 or less leaves the colour alone, 0.5 blends half of `amount`, 0.65 or
        // more all of it.
        float t = std::clamp((value / weight - 0.35f) / 0.3f, 0.0f, 1.0f) * l.amount;
        c = {c.r + (l.color.r - c.r) * t, c.g + (l.color.g - c.g) * t, c.b + (l.color.b - c.b) * t, c.a + (l.color.a - c.a) * t};
      }
      std::uint8_t* p = &out[(static_cast<std::size_t>(y) * n + x) * 4];
      const float parts[4] = {c.r, c.g, c.b, c.a};
      for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(std::lround(std::clamp(parts[k], 0.0f, 1.0f) * 255));
    }
  return out;
}

Color AverageColor(const std::vector<std::uint8_t>& rgba) {
  double sum[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < rgba.size(); ++i) sum[i % 4] += rgba[i];
  // Counts at least one pixel, so an empty buffer gives zeros and not 0 / 0.
  double n = std::max<std::size_t>(1, rgba.size() / 4) * 255.0;
  return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n),
          static_cast<float>(sum[3] / n)};
}

std::vector<std::uint8_t> NormalMapFromBrightness(const std::vector<std::uint8_t>& rgba, int n, float strength) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(n) * n * 4, 255);
  auto h = [&](int x, int y) {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>((y + n) % n) * n + (x + n) % n) * 4];
    return (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Brightness rising to the right gives a negative x, so the normal leans away from the rise;
      // even brightness gives (0, 0, 1), stored as 128, 128, 255.
      Vec3 normal = glm::normalize(Vec3((h(x - 1, y) - h(x + 1, y)) * strength, (h(x, y - 1) - h(x, y + 1)) * strength, 1));
      std::uint8_t* p = &out[(static_cast<std::size_t>(y) * n + x) * 4];
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::lround((normal[k] * 0.5f + 0.5f) * 255));
    }
  return out;
}

}  // namespace pradera
