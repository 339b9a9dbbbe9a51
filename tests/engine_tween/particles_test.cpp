/*
 * Runs a particle emitter frame by frame and checks what it emits, how its particles age and when
 * it ends, and that they reach the draw list. The fixture fixes the frame step at 0.05 s and gives
 * the emitter a rate of 20, so one particle is due per frame and the expected counts follow from
 * the number of frames. Each test changes the settings it is about, then moves time on with
 * RunFrames or Simulate, or adds particles directly with Emit.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cmath>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/gfx/draw_list.h"
#include "engine/object.h"
#include "engine/particles/particles.h"
#include "engine/templates.h"
#include "engine/ui/frame.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

class ParticlesTest : public sky::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::SetFrameStepOverride(0.05);
    emitter = GameObject::Create("Sparks")->AddComponent<ParticleEmitter>();
    emitter->seed = 7;
    emitter->rate = 20;
    emitter->startLifetime = 1;
    emitter->startSpeed = 2;
    // Without spread the particles fly straight up, which lets a test work out the height from the
    // age alone: 2 units a second times the age.
    emitter->spread = 0;
  }
  ParticleEmitter* emitter = nullptr;
};

// One particle a frame gives 10 after 10 frames. After 40 frames the first ones have outlived
// their 1 s, leaving the last 20 or so. The tolerance of 1 covers a particle right at its
// lifetime.
TEST_F(ParticlesTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  RunFrames(10);  // 0.5 s at 20 a second
  EXPECT_TRUE(emitter->isPlaying());
  EXPECT_EQ(emitter->particleCount(), 10u);
  RunFrames(30);  // lives of 1 s: about 20 alive at a time
  EXPECT_NEAR(static_cast<double>(emitter->particleCount()), 20.0, 1.0);
  for (auto& p : emitter->particles()) {
    EXPECT_LT(p.age, p.lifetime);
    EXPECT_NEAR(p.position.y, 2 * p.age, 1e-3f);  // straight up at the start speed
  }
}

TEST_F(ParticlesTest, EmissionOffKeepsThePlayAndLetsParticlesDie) {
  RunFrames(10);
  emitter->emission = false;
  RunFrames(5);
  EXPECT_EQ(emitter->particleCount(), 10u);
  EXPECT_TRUE(emitter->isPlaying());
  EXPECT_FALSE(emitter->isEmitting());
  // By now 30 frames, 1.5 s, have passed since the last emission, longer than a life of 1 s.
  RunFrames(25);
  EXPECT_EQ(emitter->particleCount(), 0u);
  emitter->emission = true;
  RunFrames(5);
  // Five frames give five particles: the time spent with emission off is not made up for
  // afterwards.
  EXPECT_EQ(emitter->particleCount(), 5u);
}

TEST_F(ParticlesTest, AOneOffEffectRemovesItsObjectOnceItsLastParticleDied) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "removes itself" : "stays");
    auto* puff = GameObject::Create("Puff")->AddComponent<ParticleEmitter>();
    puff->looping = false;
    puff->duration = 0.1f;
    puff->rate = 0;
    puff->burst = 5;
    puff->startLifetime = 0.5f;
    puff->destroyWhenDone = destroy;
    // The handle turns false when the object is destroyed, so the test can ask about it without
    // touching the puff pointer, which dangles in the second round.
    Handle<GameObject> go(puff->gameObject());
    RunFrames(5);  // 0.25 s: the burst still lives
    EXPECT_TRUE(go);
    // 15 frames make 0.75 s, past both the 0.1 s duration and the 0.5 s life of the burst.
    RunFrames(10);
    EXPECT_EQ(static_cast<bool>(go), !destroy);
  }
}

// A plain Stop ends the play but leaves the living particles, so IsAlive stays true while
// isPlaying is false. Stop(true) removes them at once, with no frame in between.
TEST_F(ParticlesTest, StopEndsEmissionAndClearRemovesTheRest) {
  RunFrames(10);
  emitter->Stop();
  RunFrames(2);
  EXPECT_FALSE(emitter->isPlaying());
  EXPECT_TRUE(emitter->IsAlive());
  EXPECT_EQ(emitter->particleCount(), 10u);
  emitter->Stop(true);
  EXPECT_EQ(emitter->particleCount(), 0u);
  EXPECT_FALSE(emitter->IsAlive());
}

TEST_F(ParticlesTest, StartSizeColourAndFadeOut) {
  emitter->startSize = 0.3f;
  emitter->startColor = {1, 0.5f, 0, 1};
  emitter->endAlpha = 0;
  emitter->rate = 0;
  emitter->Emit(1);
  ASSERT_EQ(emitter->particleCount(), 1u);
  EXPECT_EQ(emitter->particles()[0].color, (Color{1, 0.5f, 0, 1}));
  EXPECT_FLOAT_EQ(emitter->particles()[0].size, 0.3f);
  // Half of the 1 s life has gone, so alpha is half way from 1 to the endAlpha of 0.
  emitter->Simulate(0.5f);
  EXPECT_NEAR(emitter->particles()[0].color.a, 0.5f, 1e-4f);
}

TEST_F(ParticlesTest, SpreadStaysWithinItsAngleAndASeedRepeatsTheSequence) {
  auto* twin = GameObject::Create("Twin")->AddComponent<ParticleEmitter>();
  for (auto* e : {emitter, twin}) {
    e->seed = 42;
    e->startSpeed = 2;
    e->spread = 30;
    e->direction = {1, 0, 0};
    e->Emit(50);
  }
  float widest = 0;
  for (std::size_t i = 0; i < 50; ++i) {
    Vec3 v = emitter->particles()[i].velocity;
    // The direction is +x, so the angle of the velocity from the x axis is its deviation, here
    // turned into degrees.
    widest = std::max(widest, std::fabs(std::atan2(v.y, v.x)) * 180 / 3.14159265f);
    EXPECT_EQ(v, twin->particles()[i].velocity);
    EXPECT_NEAR(v.length(), 2, 1e-4f);
  }
  EXPECT_LE(widest, 30.001f);
  EXPECT_GT(widest, 20);  // and uses it
}

// Play sends the burst of 3 at once. The rate then adds 0.25 s * 20 = 5 over the duration. Lives
// of 5 s outlast the run, so the final count is everything emitted.
TEST_F(ParticlesTest, AOneShotPlayEmitsForItsDurationWithABurst) {
  auto* once = GameObject::Create("Puff")->AddComponent<ParticleEmitter>();
  once->playOnAwake = false;
  once->looping = false;
  once->duration = 0.25f;
  once->rate = 20;
  once->burst = 3;
  once->startLifetime = 5;
  RunFrames(2);
  EXPECT_EQ(once->particleCount(), 0u);
  once->Play();
  EXPECT_EQ(once->particleCount(), 3u);
  RunFrames(20);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->particleCount(), 3u + 5u);
}

TEST_F(ParticlesTest, MaxParticlesCapsEmissionAndALongFrameSendsNoFlood) {
  emitter->maxParticles = 4;
  // No particle dies during the test and makes room, so the 20 due in 20 frames stop at the cap of
  // 4.
  emitter->startLifetime = 100;
  emitter->Simulate(10);
  EXPECT_EQ(emitter->particleCount(), 0u);  // not played yet: starts at its first frame
  RunFrames(20);
  EXPECT_EQ(emitter->particleCount(), 4u);
}

// 1280 pixels over 10 units make 128 a unit, so a size of 0.5 is 64 pixels wide. Emitter and
// camera share x and y, which puts the quad at the screen's middle, (360, 640).
TEST_F(ParticlesTest, DrawsQuadsWhereTheCameraSeesThem) {
  Device::SetScreenSize(720, 1280);
  auto* camGo = GameObject::Create("Camera");
  camGo->setPosition({0, 0, -10});
  camGo->setTag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();  // 10 units tall: 128 pixels a unit
  emitter->rate = 0;
  emitter->startSize = 0.5f;
  emitter->sortingLayer = "UI";
  emitter->sortingOrder = 4;
  emitter->Emit(1);
  gfx::DrawList list;
  DrawParticles(list, *cam);
  ASSERT_EQ(list.size(), 1u);
  const auto& cmd = list.commands()[0];
  EXPECT_EQ(cmd.order, 4);
  EXPECT_EQ(cmd.layer, list.layer("UI"));
  const auto& r = list.rect(cmd);
  EXPECT_NEAR(r.dst.x + r.dst.width / 2, 360, 1e-3f);
  EXPECT_NEAR(r.dst.y + r.dst.height / 2, 640, 1e-3f);
  EXPECT_NEAR(r.dst.width, 64, 1e-3f);

  // The frame's world drawing shows them too.
  ui::Frame::Build(720, 1280);
  EXPECT_EQ(ui::Frame::drawList().size(), 1u);

  list.clear();
  // The mask leaves out layer 3 alone, the layer the emitter is moved to next.
  cam->cullingMask = ~(1 << 3);
  emitter->gameObject()->setLayer(3);
  DrawParticles(list, *cam);
  EXPECT_TRUE(list.empty());
}

TEST_F(ParticlesTest, AnEmitterFromATemplatePlaysOnItsFirstFrame) {
  // The template names its component by type, so the type is registered before Instantiate looks
  // it up.
  ComponentTypes::Register<ParticleEmitter>();
  auto doc = boost::json::parse(R"({"name": "Glow", "components": [{"type": "ParticleEmitter",
      "rate": 40, "startSize": 0.2, "startColor": [1, 1, 0, 1], "seed": 3}]})");
  GameObject* glow = Instantiate(doc);
  auto* e = glow->GetComponent<ParticleEmitter>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->rate, 40);
  RunFrames(5);
  EXPECT_TRUE(e->isPlaying());
  // 40 a second over 0.25 s.
  EXPECT_EQ(e->particleCount(), 10u);
  const Color c = e->particles().back().color;  // the newest, not yet faded
  EXPECT_EQ(c, (Color{1, 1, 0, 1}));
}

}  // namespace
