// Bubbles: size for the camera distance, draw order across scenes, visibility, anchoring.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/particles/particles.h"
#include "engine/scene.h"
#include "support/engine_fixture.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"

namespace sky {
namespace {

// Creates bubbles beside a bare camera or HUD, lets frames run, and reads the scale, draw order
// and visibility that Cloud has written to its object and its SpriteRenderer. The renderer is
// added before the Cloud, so it is there when the bubble starts. Scale depends on the distance of
// the tagged main camera, draw order on a static counter shared by the bubbles, and visibility on
// the InterfaceManager and the bubble's own lock. Anchors are checked through static calls that
// need no frames.
class BubbleTest : public test::EngineTest {
 protected:
  eng::GameObject* MakeCamera(float z) {
    auto* go = eng::GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    go->setLocalPosition({0, 0, z});
    go->AddComponent<eng::Camera>();
    return go;
  }
  Cloud* MakeBubble(std::string name, int order = 0) {
    auto* go = eng::GameObject::Create(std::move(name));
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = "bubble";
    r->order = order;
    return go->AddComponent<Cloud>();
  }
};

struct ScaleCase {
  float distance;
  float expected;  // 0: the template size stays
};

TEST_F(BubbleTest, ScaleFollowsCameraDistanceBands) {
  // The base factor is 0.57375. Distance 5 takes 0.9 of it (0.516375), 6 and 6.9 take it whole,
  // and 9 and 12 take 1.3 times it (0.745875). At 4.9 the bubble is not resized.
  const ScaleCase cases[] = {{6, 0.57375f}, {6.9f, 0.57375f}, {5, 0.9f * 0.57375f}, {9, 1.3f * 0.57375f},
                             {12, 1.3f * 0.57375f}, {4.9f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    auto* cam = MakeCamera(-c.distance);
    Cloud* cloud = MakeBubble("Bubble");
    RunSeconds(0.7);
    const eng::Vec3 s = cloud->gameObject()->localScale();
    const float want = c.expected == 0 ? 1.f : c.expected;
    EXPECT_NEAR(s.x, want, 1e-4);
    EXPECT_NEAR(s.y, want, 1e-4);
    eng::DestroyImmediate(cloud->gameObject());
    // The camera goes with its bubble, so the next case finds only its own main camera.
    eng::DestroyImmediate(cam);
  }
}

TEST_F(BubbleTest, SmallScreensEnlargeAndMirroredBubblesStayMirrored) {
  EXPECT_NEAR(Cloud::ResizeFactor(1.0f, false), 0.57375f, 1e-6);
  // A small screen multiplies by 1.3: 0.57375 x 1.3 = 0.745875.
  EXPECT_NEAR(Cloud::ResizeFactor(1.0f, true), 0.745875f, 1e-6);
  MakeCamera(-6);
  Cloud* cloud = MakeBubble("Mirrored");
  cloud->gameObject()->setLocalScale({-1, 1, 1});
  auto* fx = cloud->gameObject()->AddComponent<eng::ParticleEmitter>();
  cloud->partycles = fx;
  RunSeconds(0.7);
  EXPECT_NEAR(cloud->gameObject()->localScale().x, -0.57375f, 1e-4);
  // The particle size is 2.8 x 0.57375 = 1.6065, positive although the x scale is negative.
  EXPECT_NEAR(fx->startSize, 1.6065f, 1e-4);
}

TEST_F(BubbleTest, SortingOffsetsGrowByTenAndSurviveSceneChange) {
  eng::SceneManager::Register("81", [](eng::Scene&) {});
  eng::SceneManager::Register("82", [](eng::Scene&) {});
  eng::SceneManager::LoadScene("81");
  RunFrames(1);
  // The counter is static and may have been raised by earlier tests, so the orders are compared
  // with its value here and not with fixed numbers.
  const int base = Cloud::ADDITIONAL_ORDER;
  Cloud* a = MakeBubble("A", 3);
  Cloud* b = MakeBubble("B", 3);
  Cloud* c = MakeBubble("C", 3);
  RunFrames(1);
  EXPECT_EQ(a->GetComponent<SpriteRenderer>()->order, 3 + base);
  EXPECT_EQ(b->GetComponent<SpriteRenderer>()->order, 3 + base + 10);
  EXPECT_EQ(c->GetComponent<SpriteRenderer>()->order, 3 + base + 20);
  eng::SceneManager::LoadScene("82");
  RunFrames(2);
  Cloud* d = MakeBubble("D", 3);
  RunFrames(1);
  // The fourth bubble gets +30 and not +0: loading a scene does not reset the counter.
  EXPECT_EQ(d->GetComponent<SpriteRenderer>()->order, 3 + base + 30);
}

TEST_F(BubbleTest, LockKeepsVisibilityAndHudSwitchHidesActiveBubblesOnly) {
  eng::GameObject::Create("HUD")->AddComponent<InterfaceManager>();
  Cloud* shown = MakeBubble("Shown");
  Cloud* off = MakeBubble("Off");
  RunFrames(1);
  // Switched off only after a frame has run, so the bubble has started before it is deactivated.
  off->gameObject()->SetActive(false);
  shown->BlockCloud(true);
  shown->SetVisible(false);
  // A locked bubble ignores SetVisible, so its renderer stays enabled.
  EXPECT_TRUE(shown->GetComponent<SpriteRenderer>()->enabled());
  shown->BlockCloud(false);
  InterfaceManager::instance()->SwitchInterface(false);
  EXPECT_FALSE(shown->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_TRUE(off->GetComponent<SpriteRenderer>()->enabled());  // deactivated: not following the HUD
  InterfaceManager::instance()->SwitchInterface(true);
  EXPECT_TRUE(shown->GetComponent<SpriteRenderer>()->enabled());
}

class FlyingBubble : public Cloud {
 public:
  // Counts the calls instead of moving the bubble away, so the test can tell one flight from
  // several.
  int flights = 0;
  void FlyAway() override { ++flights; }
};

TEST_F(BubbleTest, SwitchOffFliesAwayOnceEvenWhenSubscribedTwice) {
  auto* hud = eng::GameObject::Create("HUD")->AddComponent<InterfaceManager>();
  auto* bubble = eng::GameObject::Create("Goods")->AddComponent<FlyingBubble>();
  bubble->SubscribeOnInterface();
  bubble->SubscribeOnInterface();
  hud->SwitchOffInterface({});
  hud->SwitchOffInterface({});
  // Neither the double subscription nor this one after the flight leads to a second call: three
  // switch-offs make one flight.
  bubble->SubscribeOnInterface();
  hud->SwitchOffInterface({});
  EXPECT_EQ(bubble->flights, 1);
}

TEST_F(BubbleTest, AnchorsSkipBubbleSpritesAndRaiseByAQuarter) {
  auto* unit = eng::GameObject::Create("Unit");
  auto* tagged = eng::GameObject::Create("Back", unit);
  tagged->setTag("Cloud");
  auto* r = tagged->AddComponent<SpriteRenderer>();
  r->sprite = "cloud";
  r->bounds = {-1, 0, 2, 3};
  // The only sprite below the unit is tagged "Cloud" and does not count, so its bounds have no
  // effect and the centre anchor gives a plain 0.5.
  EXPECT_EQ(Cloud::getTopOfSprite(unit, nullptr, Cloud::CloudPos::BOTTOMCENTER), (eng::Vec3{0, 0.5f, 0}));
  EXPECT_EQ(Cloud::getTopOfSprite(unit, nullptr, Cloud::CloudPos::BOTTOMRIGHT), (eng::Vec3{0, 0, 0}));

  Cloud* bubble = MakeBubble("Bubble");
  bubble->GetComponent<SpriteRenderer>()->bounds = {-0.5f, -1, 1, 2};
  // A quarter of the height 2 gives 0.5. The corner anchor below gives the left edge, -0.5, and
  // the bottom edge with its sign turned, 1.
  EXPECT_EQ(Cloud::getCloudPos(bubble->gameObject(), Cloud::CloudPos::BOTTOMCENTER), (eng::Vec3{0, 0.5f, 0}));
  EXPECT_EQ(Cloud::getCloudPos(bubble->gameObject(), Cloud::CloudPos::BOTTOMRIGHT), (eng::Vec3{-0.5f, 1, 0}));
  EXPECT_EQ(Cloud::getCloudPos(bubble->gameObject(), Cloud::CloudPos::NULL_), (eng::Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace sky
