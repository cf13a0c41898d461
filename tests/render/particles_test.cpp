/*
 * Drives one particle system through hand-picked time steps and checks how many particles live and
 * where they are drawn. Each test sets the component's fields, calls Play, then advances the field
 * under a numeric key and reads the result by live count or by collecting billboards.
 */
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace pradera::particles_test {
namespace {

class Particles : public ::testing::Test {
 protected:
  // Playing an effect is traced, so the system lives on a real scene object.
  testing::TempContent content_{{{"build.json", R"({"scenes": ["fx"]})"},
                                 {"scenes/fx.json", R"({"objects": [{"name": "fx", "components": [{"type": "ParticleSystem"}]}]})"}}};
  testing::TestEngine engine_{content_.dir()};
  ParticleField field_;
  // Must stay declared after engine_: members initialise in declaration order, and Boot needs the
  // engine to exist.
  ParticleSystem& ps_ = Boot();
  ParticleSystem& Boot() {
    engine_->Boot(0);
    return engine_.Object("fx").Get<ParticleSystem>();
  }
  std::size_t Drawn() {
    std::vector<Billboard> out;
    field_.Collect(out);
    return out.size();
  }
};

TEST_F(Particles, BurstOnPlayThenStreamAtTheRate) {
  ps_.burst = 30;
  ps_.rate = 10;
  ps_.lifetime = 10;
  field_.Update(1, ps_, {0, 0, 0}, 0.1f);
  EXPECT_EQ(field_.live(1), 0u);  // nothing before Play
  ps_.Play();
  field_.Update(1, ps_, {0, 0, 0}, 0.1f);
  EXPECT_EQ(field_.live(1), 31u);  // the burst and a tenth of a second's stream
  // Ten steps of 0.1 s at rate 10 add 10 to the 31; the lifetime of 10 s lets none expire.
  for (int i = 0; i < 10; ++i) field_.Update(1, ps_, {0, 0, 0}, 0.1f);
  EXPECT_EQ(field_.live(1), 41u);
  ps_.Stop();
  field_.Update(1, ps_, {0, 0, 0}, 0.1f);
  EXPECT_EQ(field_.live(1), 41u);
  EXPECT_EQ(Drawn(), 41u);
}

TEST_F(Particles, FrozenByTheTimeScaleAndGoneAfterTheirLifetime) {
  ps_.burst = 5;
  ps_.rate = 0;
  ps_.lifetime = 1;
  ps_.speed = 2;
  ps_.Play();
  field_.Update(7, ps_, {0, 0, 0}, 0);
  std::vector<Billboard> before;
  field_.Collect(before);
  for (int i = 0; i < 50; ++i) field_.Update(7, ps_, {0, 0, 0}, 0);
  std::vector<Billboard> frozen;
  field_.Collect(frozen);
  ASSERT_EQ(frozen.size(), before.size());
  // With speed 2, a step that let time through would shift these positions.
  for (std::size_t i = 0; i < frozen.size(); ++i) EXPECT_EQ(frozen[i].position, before[i].position);
  field_.Update(7, ps_, {0, 0, 0}, 1.01f);
  EXPECT_EQ(field_.live(7), 0u);
}

TEST_F(Particles, SystemsNotUpdatedAreForgotten) {
  ps_.burst = 3;
  ps_.lifetime = 5;
  ps_.Play();
  field_.Update(1, ps_, {0, 0, 0}, 0.01f);
  EXPECT_EQ(Drawn(), 3u);
  // No Update came between the two collections, so call Drawn once per Update.
  EXPECT_EQ(Drawn(), 0u);  // its object is gone: no particles left behind
}

}  // namespace
}  // namespace pradera::particles_test
