/*
 * Rotations, interpolation, noise and colour for the game's math header. Angles are in degrees at
 * the interface and in radians inside. EulerToQuat and QuatToEuler depend on the same axis order,
 * so a change to one needs the matching change in the other. The interpolations clamp t to 0..1
 * and so stop at their end values. Nothing here keeps state between calls; SmoothDamp leaves its
 * velocity with the caller.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math.h"

namespace pradera {
namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;

// fmod keeps the sign of its input, hence the added turn: -90 becomes 270.
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  return a;
}
}  // namespace

Quat EulerToQuat(Vec3 e) {
  Quat qx = glm::angleAxis(e.x * kDeg, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(e.y * kDeg, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(e.z * kDeg, Vec3(0, 0, 1));
  // Products apply from right to left: the turn about z comes first, then x, then y.
  return qy * qx * qz;
}

Vec3 QuatToEuler(Quat q) {
  q = glm::normalize(q);
  // Inverse of qy * qx * qz: pitch about x from the rotated z axis, then yaw and roll.
  float sinx = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the value just past 1, where asin returns NaN.
  sinx = std::clamp(sinx, -1.0f, 1.0f);
  float x = std::asin(sinx);
  float y, z;
  // Within about 0.8 degrees of vertical both arguments of the atan2 calls below near zero and the
  // angles would be noise.
  if (std::abs(sinx) < 0.9999f) {
    y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {  // looking straight up or down: put all the turn in y
    y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    z = 0;
  }
  return Vec3(Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg));
}

// Turns the object's z axis to `forward` and its y axis as near to `up` as that allows. A zero
// forward gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // With `up` along `forward` the cross product vanishes, so another axis stands in: y, or x when
  // forward itself is close to y.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  r = glm::normalize(r);
  // Recomputed from f and r, so the three axes are at right angles even when `up` was tilted.
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: the object's x, y and z axes in the world
  return glm::normalize(glm::quat_cast(m));
}

namespace mathf {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// The shortest signed turn: from 350 to 10 the difference is -340, which becomes 20. A half turn
// keeps its sign, 180 or -180.
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

// Turns the direction and blends the length separately: halfway from (1, 0, 0) to (0, 0, 3) lies
// at 45 degrees with length 2. A vector of almost no length has no direction, so that case falls
// back to Lerp.
Vec3 Slerp(Vec3 from, Vec3 to, float t) {
  t = Clamp01(t);
  float la = glm::length(from), lb = glm::length(to);
  if (la < 1e-6f || lb < 1e-6f) return Lerp(from, to, t);
  Vec3 a = from / la, b = to / lb;
  float cosang = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  float ang = std::acos(cosang);
  Vec3 dir;
  if (ang < 1e-4f) {
    dir = glm::normalize(a + (b - a) * t);
  } else {
    Vec3 axis = glm::cross(a, b);
    // Opposite vectors have no single plane to turn in; any perpendicular axis will do, and the
    // test avoids crossing a with a nearly parallel one.
    if (glm::length(axis) < 1e-6f) axis = std::abs(a.y) < 0.9f ? glm::cross(a, Vec3(0, 1, 0)) : glm::cross(a, Vec3(1, 0, 0));
    dir = glm::angleAxis(ang * t, glm::normalize(axis)) * a;
  }
  return dir * (la + (lb - la) * t);
}

Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Clamp01(t)); }

// A critically damped spring, with e approximating exp(-x) so that long steps stay stable. The
// caller must keep `velocity` between calls. From 0 to 10 at rest, with smoothTime 1 and dt 0.5, x
// is 1 and e about 0.368, giving about 2.63 and a velocity of 7.37. A dt of 0 changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  return target + (change + temp) * e;
}

namespace {
// Ken Perlin's reference permutation, repeated.
constexpr std::array<unsigned char, 256> kPerm = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask keeps negative and large indices inside the table (-1 reads entry 255), so the noise
// repeats every 256 units.
int P(int i) { return kPerm[static_cast<unsigned>(i) & 255u]; }
// Its slope is zero at 0 and 1, so neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The low three bits of h choose one of eight directions; the result is its dot product with the
// offset from the corner.
float Grad(int h, float x, float y) {
  switch (h & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}
}  // namespace

float PerlinNoise(float x, float y) {
  // floor, not a cast, keeps the offset in the cell positive: -0.25 is in cell -1 at 0.75. At
  // whole coordinates the offset is zero and the result exactly 0.5, so callers need fractional
  // steps to see variation.
  float fx = std::floor(x), fy = std::floor(y);
  int xi = static_cast<int>(fx), yi = static_cast<int>(fy);
  x -= fx;
  y -= fy;
  float u = Fade(x), v = Fade(y);
  int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
  float l1 = Grad(aa, x, y) + u * (Grad(ba, x - 1, y) - Grad(aa, x, y));
  float l2 = Grad(ab, x, y - 1) + u * (Grad(bb, x - 1, y - 1) - Grad(ab, x, y - 1));
  float n = l1 + v * (l2 - l1);  // about -1..1
  return Clamp01(0.5f + 0.5f * n);
}

}  // namespace mathf
namespace mathf {

Color FromHsv(float hue, float saturation, float value) {
  // Hue counts in turns and wraps, so -0.25 equals 0.75. Hue 0.5 at full saturation and value
  // gives h = 3 and the colour (0, 1, 1).
  const float h = (hue - std::floor(hue)) * 6, s = Clamp01(saturation), v = Clamp01(value);
  const int sector = static_cast<int>(h) % 6;
  const float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

Color BrightColor(float hueDraw, float saturationDraw, float valueDraw) {
  // Saturation stays in 0.6..0.8 and value in 0.9..1 whatever the draws: 0, 0.5, 0.5 gives (0.95,
  // 0.285, 0.285).
  return FromHsv(hueDraw, 0.6f + 0.2f * Clamp01(saturationDraw), 0.9f + 0.1f * Clamp01(valueDraw));
}

// Keeps hue and alpha, lifts value to at least 0.9 and brings saturation into 0.6..0.8: (0.2, 0.4,
// 0.2) becomes about (0.36, 0.9, 0.36).
Color Brightened(Color c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  const float value = std::max(hi, 0.9f);
  if (hi - lo < 1e-3f) return {value, value, value, c.a};  // no hue: a light grey or white
  float hue = 0;
  // Negative when blue exceeds green; FromHsv wraps it.
  if (hi == c.r) hue = (c.g - c.b) / (hi - lo) / 6;
  else if (hi == c.g) hue = (2 + (c.b - c.r) / (hi - lo)) / 6;
  else hue = (4 + (c.r - c.g) / (hi - lo)) / 6;
  Color out = FromHsv(hue, std::clamp((hi - lo) / hi, 0.6f, 0.8f), value);
  out.a = c.a;
  return out;
}

}  // namespace mathf

}  // namespace pradera
