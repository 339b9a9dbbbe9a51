/*
 * Checks the clouds over closed island zones, driven by the island's OnZoneOpen event, which
 * carries the opened zone's id as text. Cover clouds are hooked to the event by the fixture, while
 * floating clouds react without such a hook and play their particle systems one after another.
 * Several waits are chosen on both sides of a delay, so changing a duration in the clouds means
 * redoing the sums here.
 */
#include <gtest/gtest.h>

#include "engine/particles/particles.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "ui/sprite_renderer.h"
#include "world/clouds.h"
#include "world/island.h"
#include "world/world_fixture.h"

namespace sky::test {
namespace {

class CloudsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    island = eng::GameObject::Create("Isl")->AddComponent<Island>();
    // One row of four cells with zones 0, 3, 3 and 5. Cell 0 is the wall, so Cover(0) yields a
    // cloud that belongs to no zone.
    island->BuildGrid({4, 1, {0, 3, 3, 5}});
  }
  // A cover cloud standing on cell (X, 0).
  IslandCloudUnit* Cover(int x) {
    auto* root = eng::GameObject::Create("cloud", island->gameObject());
    auto* body = eng::GameObject::Create("Unit", root);
    body->AddComponent<SpriteRenderer>();
    auto* replace = body->AddComponent<Replace>();
    replace->unitIsland = island;
    replace->positionInGrid = {float(x), 0};
    auto* cloud = body->AddComponent<IslandCloudUnit>();
    // The lambda holds a handle, not the raw pointer: a cloud destroyed after one event may still
    // have its handler called by the next.
    island->OnZoneOpen.Add(eng::HandlerKey{cloud, "Unblock"}, [h = eng::Handle<IslandCloudUnit>(cloud)](const std::string& m) {
      if (h) h->Unblock(m);
    });
    return cloud;
  }
  Island* island = nullptr;
};

TEST_F(CloudsTest, CoverCloudsFadeWhenTheirZoneOpensAndOnWallsAtTheFirstEvent) {
  eng::Handle<IslandCloudUnit> onWall = Cover(0), inZone3 = Cover(1), inZone5 = Cover(3);
  RunFrames(1);
  island->OnZoneOpen.Invoke("3");
  RunSeconds(1.0);
  ASSERT_TRUE(onWall && inZone3);
  EXPECT_LT(onWall->thisSpriteRenderer->color.a, 1.0f);
  RunSeconds(1.5);
  EXPECT_FALSE(onWall);
  EXPECT_FALSE(inZone3);
  ASSERT_TRUE(inZone5);
  EXPECT_EQ(inZone5->thisSpriteRenderer->color.a, 1.0f);
  EXPECT_EQ(inZone5->thisSpriteRenderer->order, 3);  // raised over the units once
}

TEST_F(CloudsTest, FiveQuickPressesOpenTheHelpAndAPauseStartsTheCountAgain) {
  IslandCloudUnit* cloud = Cover(3);
  RunFrames(1);
  for (int i = 0; i < 4; ++i) {
    cloud->Clicked();
    RunSeconds(0.5);
  }
  EXPECT_EQ(cloud->numberClicks, 4);
  // Together with the 0.5 s after the fourth press this is a pause of 1.7 s, which restarts the
  // count, while the gaps of 0.9 s further down keep it going.
  RunSeconds(1.2);
  cloud->Clicked();
  EXPECT_EQ(cloud->numberClicks, 1);
  for (int i = 0; i < 4; ++i) {
    RunSeconds(0.9);
    cloud->Clicked();
  }
  EXPECT_EQ(cloud->numberClicks, 0);  // the fifth opened the help
}

TEST_F(CloudsTest, FloatingCloudPlaysItsParticlesInTurnAndGoesFourSecondsLater) {
  auto* go = eng::GameObject::Create("Floating", island->gameObject());
  auto* cloud = go->AddComponent<FloatingCloud>();
  cloud->zoneId = 5;
  std::vector<eng::ParticleEmitter*> systems;
  for (int i = 0; i < 3; ++i) {
    auto* p = eng::GameObject::Create("p" + std::to_string(i), go)->AddComponent<eng::ParticleEmitter>();
    p->playOnAwake = false;
    systems.push_back(p);
  }
  cloud->explosionParticles = systems;
  eng::Handle<FloatingCloud> h(cloud);
  RunFrames(1);
  island->OnZoneOpen.Invoke("3");
  RunFrames(2);
  EXPECT_FALSE(systems[0]->isPlaying());
  island->OnZoneOpen.Invoke("5");
  RunFrames(1);
  EXPECT_TRUE(systems[0]->isPlaying());
  EXPECT_FALSE(systems[1]->isPlaying());
  RunSeconds(0.55);
  EXPECT_TRUE(systems[1]->isPlaying());
  // 0.55 + 3.2 s is 3.75 s into the sequence, still short of the four; the 0.4 s below bring it to
  // 4.15 s and past them.
  RunSeconds(3.2);
  ASSERT_TRUE(h);
  EXPECT_FALSE(systems[0]->gameObject()->activeSelf());  // played for 3 s
  RunSeconds(0.4);
  EXPECT_FALSE(h);
}

TEST_F(CloudsTest, AMissingParticleSystemEndsTheSequence) {
  auto* go = eng::GameObject::Create("Floating", island->gameObject());
  auto* cloud = go->AddComponent<FloatingCloud>();
  cloud->zoneId = 3;
  auto* first = eng::GameObject::Create("p0", go)->AddComponent<eng::ParticleEmitter>();
  auto* third = eng::GameObject::Create("p2", go)->AddComponent<eng::ParticleEmitter>();
  first->playOnAwake = third->playOnAwake = false;
  cloud->explosionParticles = {first, nullptr, third};
  RunFrames(1);
  island->OnZoneOpen.Invoke("3");
  // Long enough for the third system's turn, about 1 s in, to have passed: the empty entry stops
  // the sequence and is not just skipped.
  RunSeconds(1.5);
  EXPECT_TRUE(first->isPlaying());
  EXPECT_FALSE(third->isPlaying());
}

}  // namespace
}  // namespace sky::test
