/*
 * Checks the built-in meshes by their geometry rather than by stored vertex data. A table gives
 * each shape's expected bounds, and one loop puts every entry through the same checks of counts,
 * normals and winding; separate tests compare detail levels and try an unknown name.
 */
#include "engine/core/primitives.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pradera::primitives_test {
namespace {

struct PrimitiveCase {
  const char* name;
  Vec3 min, max;
};

const PrimitiveCase kCases[] = {
    {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"plane", {-5, 0, -5}, {5, 0, 5}},
    {"grid", {-5, 0, -5}, {5, 0, 5}},
    {"box_fine", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"sphere_medium", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"sphere_low", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"cylinder_low", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"cone_low", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"capsule_low", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
};

TEST(Primitives, FarLevelsOfDetailHaveFewerTrianglesAndTheFineBoxMoreVertices) {
  for (const char* shape : {"sphere", "capsule", "cylinder", "cone"}) {
    SCOPED_TRACE(shape);
    const std::size_t full = MakePrimitive(shape).indices.size(), medium = MakePrimitive(std::string(shape) + "_medium").indices.size(),
                      low = MakePrimitive(std::string(shape) + "_low").indices.size();
    // Integer division plus one makes the strict test mean "at most half": 960 indices give a
    // limit of 481, so 480 passes.
    EXPECT_LT(medium, full / 2 + 1);
    EXPECT_LT(low, medium);
  }
  EXPECT_GT(MakePrimitive("box_fine").vertices.size(), 8 * MakePrimitive("box").vertices.size());
}

TEST(Primitives, WellFormedWithBoundsAndOutwardWinding) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(IsPrimitive(c.name));
    MeshData m = MakePrimitive(c.name);
    // An empty mesh would pass the per-triangle loop below without checking anything.
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uvs.size(), m.vertices.size());
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m.boundsMin[k], c.min[k], 1e-4f);
      EXPECT_NEAR(m.boundsMax[k], c.max[k], 1e-4f);
    }
    for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // Back faces are culled: a triangle wound the wrong way would vanish.
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      auto a = m.indices[t], b = m.indices[t + 1], d = m.indices[t + 2];
      // Checked before the indices are used to read vertices and normals, since operator[] does no
      // range check.
      ASSERT_LT(std::max({a, b, d}), m.vertices.size());
      // For a (0,0,0), b (0,0,1), d (1,0,0) the cross product is (0,1,0), facing up; swapping b
      // and d turns it down.
      Vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[d] - m.vertices[a]);
      ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
      // Summing the three corner normals gives a direction for the whole triangle, as corners on
      // curved shapes can differ.
      EXPECT_GT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[d]), 0.0f) << "triangle " << t / 3;
    }
  }
}

TEST(Primitives, UnknownNameIsNotAPrimitive) {
  EXPECT_FALSE(IsPrimitive("teapot"));
  EXPECT_TRUE(MakePrimitive("teapot").vertices.empty());
}

}  // namespace
}  // namespace pradera::primitives_test
