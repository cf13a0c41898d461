#pragma once
// Maths the components use: vectors, orientations, colours and the interpolation helpers.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pradera {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Orientation from Euler angles in degrees, applied z, then x, then y (yaw last).
Quat EulerToQuat(Vec3 degrees);
// Euler angles in degrees (each 0..360) of an orientation; the inverse of EulerToQuat.
Vec3 QuatToEuler(Quat q);
// Orientation that looks along `forward` with `up` as the up hint.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

namespace mathf {
float Clamp01(float v);
float Lerp(float a, float b, float t);              // t clamped to 0..1
float LerpAngle(float a, float b, float t);         // degrees, the short way round
float DeltaAngle(float from, float to);             // -180..180
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Vec3 Slerp(Vec3 from, Vec3 to, float t);            // directions: turns, and blends lengths
Quat Slerp(Quat a, Quat b, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
// Two-dimensional Perlin noise, 0..1.
float PerlinNoise(float x, float y);

// Colours a child reads as bright: hue, saturation and value 0..1 to red, green and blue.
Color FromHsv(float hue, float saturation, float value);
// A random bright colour from three uniform draws 0..1: any hue, saturation 0.6 to 0.8, value
// 0.9 to 1, so never dark, grey or washed out.
Color BrightColor(float hueDraw, float saturationDraw, float valueDraw);
// The same colour pulled into that bright range (a white stays white, a black turns light grey).
Color Brightened(Color c);
}  // namespace mathf

}  // namespace pradera
