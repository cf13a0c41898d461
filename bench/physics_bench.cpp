// One fixed physics step of the driving field: a 500 x 500 height field, a vehicle driving,
// two chasers with trigger volumes and 200 flower triggers.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/physics/vehicle.h"
#include "engine/physics/world.h"

namespace pradera::physics {
namespace {

// The world under test with handles to what moves in it. Build fills it and runs it in, then the
// step benchmark drives the car, teleports the chasers and times World::Step. The vehicle pointer
// refers to what AddVehicle returned and is not owned here.
struct Field {
  World world;
  BodyId car;
  Vehicle* vehicle = nullptr;
  std::vector<BodyId> chasers;
};

void Build(Field& f, int flowers) {
  auto grid = std::make_shared<HeightGrid>();
  grid->resolution = 257;
  grid->size = {500, 20, 500};
  // Rows run along x, and the heights stay between 0 and 0.04, so the ground is nearly flat.
  for (int z = 0; z < 257; ++z)
    for (int x = 0; x < 257; ++x) grid->heights.push_back(0.02f * (1 + std::sin(x * 0.05f) * std::cos(z * 0.05f)));
  BodyDesc ground;
  ground.key = 1;
  ShapePart field;
  field.kind = ShapePart::Kind::HeightField;
  field.grid = grid;
  ground.parts = {field};
  ground.pose.position = {-250, 0, -250};
  f.world.Add(ground);

  BodyDesc car;
  car.key = 2;
  car.motion = Motion::Dynamic;
  car.mass = 400;
  car.centerOfMass = {0, -0.3f, 0};
  ShapePart box;
  box.halfExtents = {0.9f, 0.35f, 1.7f};
  car.parts = {box};
  car.pose.position = {0, 2.5f, 0};
  f.car = f.world.Add(car);
  std::vector<WheelDesc> wheels;
  // The order fixes the wheel numbers: 0 and 1 at z 1.2, 2 and 3 at z -1.2. The last field is true
  // for the first pair only.
  for (float z : {1.2f, -1.2f})
    for (float x : {-0.8f, 0.8f}) wheels.push_back({{x, -0.2f, z}, 0.4f, 0.25f, z > 0});
  f.vehicle = &f.world.AddVehicle(f.car, wheels);

  for (int i = 0; i < 2; ++i) {
    BodyDesc chaser;
    chaser.key = 10 + i;
    chaser.motion = Motion::Kinematic;
    chaser.trigger = true;
    ShapePart capsule;
    capsule.kind = ShapePart::Kind::Capsule;
    capsule.radius = 0.8f;
    capsule.height = 2.5f;
    chaser.parts = {capsule};
    chaser.pose.position = {-20.0f + 40 * i, 1.5f, -20};
    f.chasers.push_back(f.world.Add(chaser));
  }
  for (int i = 0; i < flowers; ++i) {
    BodyDesc flower;
    flower.key = 100 + i;
    flower.trigger = true;
    ShapePart s;
    s.kind = ShapePart::Kind::Sphere;
    s.radius = 0.6f;
    flower.parts = {s};
    // Scatters the flowers the same way on each run, within -200 to 200: flower 11 has 407 and
    // 1001 before the wrap, so it lands at x -193, z 1.
    flower.pose.position = {std::fmod(i * 37.0f, 400.0f) - 200, 1, std::fmod(i * 91.0f, 400.0f) - 200};
    f.world.Add(flower);
  }
  // The car starts at y 2.5, so its drop happens here and not in the timed steps.
  for (int i = 0; i < 60; ++i) f.world.Step();
}

void BM_PhysicsStepDrivingField(benchmark::State& state) {
  Field f;
  Build(f, static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    // Wheels 2 and 3 are the pair at z -1.2.
    for (int k = 2; k < 4; ++k) f.vehicle->SetWheelInput(k, 300, 0, 0);
    for (std::size_t i = 0; i < f.chasers.size(); ++i) {
      Pose p;
      // Each chaser slides 0.05 a frame and jumps back after 400 frames; the first covers x -20 to
      // -0.05.
      p.position = {-20.0f + 40 * i + 0.05f * (frame % 400), 1.5f, -20};
      f.world.Teleport(f.chasers[i], p);
    }
    f.world.Step();
    benchmark::DoNotOptimize(f.world.triggerEvents().size());
    ++frame;
  }
  state.counters["bodies"] = static_cast<double>(f.world.bodyCount());
}
// The runs with 0 and 200 flowers differ only in the triggers, which shows their share of a step.
BENCHMARK(BM_PhysicsStepDrivingField)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// Each iteration includes the 60 steps at the end of Build and the destruction of the field.
void BM_PhysicsFieldSetUp(benchmark::State& state) {
  for (auto _ : state) {
    Field f;
    Build(f, 200);
  }
}
BENCHMARK(BM_PhysicsFieldSetUp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pradera::physics
