/*
 * Checks the moving scenery around an island: groups that fade near the screen's lower edge, a
 * swinging background island, and stones sent round looped paths. The fixture places an
 * orthographic camera, and the fade test works from its view. The stone test sets up its manager
 * while the object is inactive, then switches it on and inspects the paths and movers it has made.
 * The loop rotation is tested on plain point lists, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/physics/colliders.h"
#include "engine/tween/tween.h"
#include "minigames/stone_path.h"
#include "ui/sprite_renderer.h"
#include "world/island_ambience.h"
#include "world/world_fixture.h"

namespace sky::test {
namespace {

class AmbienceTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->setPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->orthographicSize = 5;  // the view spans y -5 .. 5
    RunFrames(1);
  }
};

TEST_F(AmbienceTest, AGroupBelowTheEdgeFadesAndBecomesUntouchableThenComesBack) {
  struct Case {
    float bottom;  // world y of the group's lower edge
    bool faded;
  };
  // yOffset 0.05 of a view 10 high lies at y -4.5; exactly there is not faded.
  for (const Case& c : {Case{-4.5f, false}, Case{-4.8f, true}, Case{-3.0f, false}}) {
    auto* go = eng::GameObject::Create("Group");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = "x";
    // The bounds start at y 0 of the object, so the object's own y is the group's lower edge and
    // each case can place it directly.
    sprite->bounds = {-0.5f, 0, 1, 1};
    go->setPosition({0, c.bottom, 0});
    auto* collider = go->AddComponent<eng::BoxCollider>();
    go->AddComponent<ViewportTrans>();
    RunSeconds(1.0);
    EXPECT_EQ(sprite->color.a < 1, c.faded) << c.bottom;
    if (c.faded) {
      EXPECT_FLOAT_EQ(sprite->color.a, 0.3f);
      EXPECT_FALSE(collider->enabled());
      go->setPosition({0, 0, 0});
      RunSeconds(1.0);
      EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
      EXPECT_TRUE(collider->enabled());
    }
    eng::DestroyImmediate(go);
  }
}

TEST_F(AmbienceTest, ABackgroundIslandSwingsFiveUnitsEachWay) {
  auto* go = eng::GameObject::Create("FarIsland");
  auto* move = go->AddComponent<IslandsMove>();
  move->coef = 0.5f;
  float lowest = 0, highest = 0;
  for (int i = 0; i < 60; ++i) {
    RunFrames(1);
    lowest = std::min(lowest, go->localPosition().x);
    highest = std::max(highest, go->localPosition().x);
    // Position and moveRange add up to 5 in each frame: x -5 goes with a moveRange of 10, x 5 with
    // 0.
    EXPECT_NEAR(go->localPosition().x + move->moveRange, 5.0f, 1e-4);
  }
  EXPECT_NEAR(lowest, -5.5f, 0.51f);
  EXPECT_NEAR(highest, 5.0f, 0.51f);
}

TEST(MoveManagerShift, RotatesTheLoopAndClosesIt) {
  using V = eng::Vec3;
  // The last point repeats the first. Rotating by 1 brings the last distinct point to the front
  // and closes the loop anew: x 0, 1, 2, 0 becomes 2, 0, 1, 2.
  std::vector<V> loop{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}};
  std::vector<V> open = loop;
  open.back() = {9, 9, 9};
  MoveManager::Shift(open, 0);
  EXPECT_EQ(open.back().x, 0);  // k 0 only closes the loop
  MoveManager::Shift(loop, 1);
  EXPECT_EQ(loop[0].x, 2);
  EXPECT_EQ(loop[1].x, 0);
  EXPECT_EQ(loop[2].x, 1);
  EXPECT_EQ(loop[3].x, 2);
}

TEST_F(AmbienceTest, StonesGoOutOnNamedCopiesOfTheLoops) {
  auto* parent = eng::GameObject::Create("Rock");
  auto* managerGo = eng::GameObject::Create("Stones", parent);
  auto* loop = eng::GameObject::Create("Loop", managerGo)->AddComponent<NamedPath>();
  loop->nodes = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {0, 0, 0}};
  loop->reverse = true;
  auto* stone = eng::GameObject::Create("StoneTemplate");
  eng::GameObject::Create("Body", stone);
  stone->SetActive(false);
  // Inactive while the component is added and filled, so the manager starts with its stones,
  // number and times set; an active object could start it on default values.
  managerGo->SetActive(false);
  auto* manager = managerGo->AddComponent<MoveManager>();
  manager->stoneGo = {stone};
  manager->stones = 3;
  manager->timeRange = {5, 8};
  managerGo->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(manager->stones, 0);
  for (const char* name : {"rockpath3", "rockpath2", "rockpath1"}) {
    NamedPath* p = NamedPath::Find(name);
    ASSERT_TRUE(p) << name;
    EXPECT_TRUE(p->ready);
    EXPECT_EQ(p->nodes.front(), p->nodes.back());
  }
  const auto movers = managerGo->GetComponentsInChildren<StonePath>(true);
  ASSERT_EQ(movers.size(), 3u);
  // The first stone can only take the loop itself, and its direction; later ones may take a copy.
  EXPECT_TRUE(movers[0]->reversed);
  for (const StonePath* m : movers) {
    EXPECT_TRUE(eng::Tweens::IsTweening(m->gameObject())) << "on its way round the loop";
    EXPECT_GE(m->time, 5);
    EXPECT_LE(m->time, 8);
  }
}

}  // namespace
}  // namespace sky::test
