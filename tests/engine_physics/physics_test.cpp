/*
 * Casts rays and tests points against colliders placed by hand, and compares the hits with
 * distances worked out from the geometry. Most rays start at z -10 and run along +z, so a surface
 * at z is met at distance z + 10. The fixture defines the layers and the screen size first, since
 * masks and camera rays depend on them, and its helpers build the objects. The shape cases are
 * rows of one table run by a single parameterised test. The last test covers the layer name table
 * and needs no fixture.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cctype>
#include <cmath>
#include <functional>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/object.h"
#include "engine/physics/physics.h"
#include "engine/templates.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

constexpr int kUnit = 8, kWorld = 9;

class PhysicsTest : public sky::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The layer table is static state, and Define refuses a name that already belongs to another
    // layer, so the table is emptied before the names are set.
    LayerMask::Reset();
    LayerMask::Define(kUnit, "Unit");
    LayerMask::Define(kWorld, "World");
    // 1280 pixels over a view 10 units tall make the 128 pixels a unit that the camera tests count
    // with.
    Device::SetScreenSize(720, 1280);
  }
  void TearDown() override {
    LayerMask::Reset();
    Device::Reset();
    EngineTest::TearDown();
  }
  // A camera at z -10 looking along +z; 10 units tall, 128 pixels a unit, (0, 0) at the centre.
  Camera* MakeCamera(Vec3 position = {0, 0, -10}, Vec3 euler = {}) {
    auto* go = GameObject::Create("Camera");
    go->setTag("MainCamera");
    go->setPosition(position);
    go->setLocalEulerAngles(euler);
    return go->AddComponent<Camera>();
  }
  static BoxCollider* Box(const char* name, Vec3 at, int layer = 0, Vec3 size = {1, 1, 1}) {
    auto* go = GameObject::Create(name);
    go->setPosition(at);
    go->setLayer(layer);
    auto* b = go->AddComponent<BoxCollider>();
    b->size = size;
    return b;
  }
  static BoxCollider2D* Sprite(const char* name, Vec3 at, int order, const char* sortingLayer = "Default") {
    auto* go = GameObject::Create(name);
    go->setPosition(at);
    auto* c = go->AddComponent<BoxCollider2D>();
    auto* s = go->AddComponent<SortingGroup>();
    s->order = order;
    s->layerName = sortingLayer;
    return c;
  }
  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject->name());
    return out;
  }
};

const Ray kDown{{0, 0, -10}, {0, 0, 1}};
Ray RayAt(float x, float y) { return {{x, y, -10}, {0, 0, 1}}; }

struct ShapeCase {
  const char* what;
  std::function<void(GameObject&)> build;
  Ray ray;
  float expected;  // distance; below 0: a miss
};

class ShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, RayMeetsTheShapeWhereItShould) {
  const auto& c = GetParam();
  auto* go = GameObject::Create("Shape");
  c.build(*go);
  // All layers are let through, so a miss can only come from the shape itself.
  auto hit = Physics::Raycast(c.ray, kInfinity, ~0);
  if (c.expected < 0) {
    // The message is built only when the expectation fails, and then hit holds a value to read.
    EXPECT_FALSE(hit) << c.what << " at " << hit->distance;
  } else {
    ASSERT_TRUE(hit) << c.what;
    EXPECT_NEAR(hit->distance, c.expected, 1e-3f) << c.what;
    // The collider may sit on a child, as in the scaled-parent case, so the root is compared.
    EXPECT_EQ(hit->gameObject->root(), go);
  }
}

void box(GameObject& g, Vec3 size, Vec3 center = {}) {
  auto* b = g.AddComponent<BoxCollider>();
  b->size = size;
  b->center = center;
}
void sphere(GameObject& g, float r) { g.AddComponent<SphereCollider>()->radius = r; }
// The height includes both round caps. With r 0.5 and h 3 the cap centres lie 1 from the middle; a
// ray at y 1.2 passes 0.2 beyond one and meets the cap at 10 - sqrt(0.25 - 0.04), about 9.54. A
// height below twice the radius leaves a plain sphere. dir 0, 1 and 2 are the x, y and z axes.
void capsule(GameObject& g, float r, float h, int dir) {
  auto* c = g.AddComponent<CapsuleCollider>();
  c->radius = r;
  c->height = h;
  c->direction = dir;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"box face", [](GameObject& g) { box(g, {2, 2, 2}); }, kDown, 9},
        ShapeCase{"beside a box", [](GameObject& g) { box(g, {2, 2, 2}); }, RayAt(1.5f, 0), -1},
        ShapeCase{"box turned 45 degrees reaches its corner",
                  [](GameObject& g) {
                    // A corner now points along x and reaches sqrt(2), about 1.41, so x 1.3 hits;
                    // unturned, the box would end at 1.
                    g.setLocalEulerAngles({0, 0, 45});
                    box(g, {2, 2, 2});
                  },
                  RayAt(1.3f, 0), 9},
        ShapeCase{"box tilted about x shows a longer face",
                  [](GameObject& g) {
                    // An edge now points at the ray, sqrt(2) from the centre instead of 1.
                    g.setLocalEulerAngles({45, 0, 0});
                    box(g, {2, 2, 2});
                  },
                  kDown, 10 - std::sqrt(2.0f)},
        ShapeCase{"box centre offset by the scale",
                  [](GameObject& g) {
                    // The scale applies to the centre too: it lands at x 2 and the box covers 1 to
                    // 3. Were the offset left at 1, the box would end at 2 and the ray at 2.9
                    // would miss.
                    g.setLocalScale({2, 2, 2});
                    box(g, {1, 1, 1}, {1, 0, 0});
                  },
                  RayAt(2.9f, 0), 9},
        ShapeCase{"box under a scaled, turned parent",
                  [](GameObject& g) {
                    g.setLocalScale({2, 2, 2});
                    g.setLocalEulerAngles({0, 0, 90});
                    auto* child = GameObject::Create("Child", &g);
                    child->setLocalPosition({1, 0, 0});  // world (0, 2, 0)
                    // The child inherits the scale, so its box is 2 wide and covers y 1 to 3.
                    box(*child, {1, 1, 1});
                  },
                  RayAt(0, 2.9f), 9},
        ShapeCase{"sphere centre", [](GameObject& g) { sphere(g, 1); }, kDown, 9},
        ShapeCase{"sphere side", [](GameObject& g) { sphere(g, 1); }, RayAt(0.8f, 0), 9.4f},
        ShapeCase{"beside a sphere", [](GameObject& g) { sphere(g, 1); }, RayAt(1.1f, 0), -1},
        ShapeCase{"sphere grows with the largest axis",
                  [](GameObject& g) {
                    // The radius becomes 0.5 * 3 = 1.5 in all directions, so y 1.2 is hit although
                    // the y scale is 1.
                    g.setLocalScale({3, 1, 1});
                    sphere(g, 0.5f);
                  },
                  RayAt(0, 1.2f), 10 - std::sqrt(1.5f * 1.5f - 1.2f * 1.2f)},
        ShapeCase{"capsule body", [](GameObject& g) { capsule(g, 0.5f, 3, 1); }, RayAt(0.4f, 0), 9.7f},
        ShapeCase{"capsule cap", [](GameObject& g) { capsule(g, 0.5f, 3, 1); }, RayAt(0, 1.2f),
                  10 - std::sqrt(0.25f - 0.04f)},
        ShapeCase{"above a capsule", [](GameObject& g) { capsule(g, 0.5f, 3, 1); }, RayAt(0, 1.6f), -1},
        ShapeCase{"capsule along x", [](GameObject& g) { capsule(g, 0.5f, 3, 0); }, RayAt(1.2f, 0),
                  10 - std::sqrt(0.25f - 0.04f)},
        ShapeCase{"capsule along x is thin in y", [](GameObject& g) { capsule(g, 0.5f, 3, 0); }, RayAt(0, 0.6f),
                  -1},
        ShapeCase{"capsule along the ray", [](GameObject& g) { capsule(g, 0.5f, 3, 2); }, kDown, 8.5f},
        ShapeCase{"short capsule is a sphere", [](GameObject& g) { capsule(g, 1, 1, 1); }, RayAt(0, 0.8f), 9.4f},
        ShapeCase{"ray from inside stops at once",
                  [](GameObject& g) {
                    g.setPosition({0, 0, -10});
                    box(g, {1, 1, 1});
                  },
                  kDown, 0},
        ShapeCase{"behind the ray",
                  [](GameObject& g) {
                    g.setPosition({0, 0, -20});
                    sphere(g, 1);
                  },
                  kDown, -1}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) {
      std::string n;
      for (const char* c = i.param.what; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return n;
    });

TEST_F(PhysicsTest, MaxDistanceDisabledCollidersAndInactiveObjectsAreNotHit) {
  // The front face is at z 4.5, so 14.5 from the ray's origin: beyond a limit of 10, within 20.
  auto* far = Box("Far", {0, 0, 5});
  EXPECT_FALSE(Physics::Raycast(kDown, 10));
  EXPECT_TRUE(Physics::Raycast(kDown, 20));
  far->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(kDown));
  far->SetEnabled(true);
  far->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(kDown));
  // Active again first, so that only Destroy can explain the last miss. The test runs a frame
  // after Destroy before it looks.
  far->gameObject()->SetActive(true);
  Destroy(far->gameObject());
  RunFrames(1);
  EXPECT_FALSE(Physics::Raycast(kDown));
}

TEST_F(PhysicsTest, AllHitsComeNearestFirstAndMasksChooseLayers) {
  Box("Middle", {0, 0, 2}, kWorld);
  Box("Near", {0, 0, 0}, kUnit);
  Box("Far", {0, 0, 4}, kWorld);
  Box("Hidden", {0, 0, 6}, LayerMask::kIgnoreRaycast);
  EXPECT_EQ(Names(Physics::RaycastAll(kDown)), (std::vector<std::string>{"Near", "Middle", "Far"}));
  EXPECT_EQ(Physics::Raycast(kDown)->gameObject->name(), "Near");
  EXPECT_EQ(Physics::Raycast(kDown, kInfinity, LayerMask::GetMask({"World"}))->gameObject->name(), "Middle");
  EXPECT_EQ(Names(Physics::RaycastAll(kDown, kInfinity, 1 << LayerMask::kIgnoreRaycast)),
            (std::vector<std::string>{"Hidden"}));
  EXPECT_TRUE(Physics::RaycastAll(kDown, kInfinity, 1 << 20).empty());
  auto hits = Physics::RaycastAll(kDown);
  EXPECT_NEAR(hits[1].point.z, 1.5f, 1e-4f);
  EXPECT_NEAR(hits[1].distance, 11.5f, 1e-4f);
}

TEST_F(PhysicsTest, SortingOrdersHitsAtTheSameDistance) {
  Sprite("Back", {0, 0, 0}, 1);
  Sprite("Front", {0, 0, 0}, 5);
  Sprite("Top", {0, 0, 0}, -3, "UI");  // a later sorting layer beats any order
  auto* plain = GameObject::Create("Plain");
  plain->AddComponent<BoxCollider2D>();
  Sprite("Nearer", {0, 0, -1}, -100);  // nearer wins whatever its sorting
  auto hits = Physics2D::GetRayIntersectionAll(kDown);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"Nearer", "Top", "Front", "Back", "Plain"}));
  EXPECT_FALSE(hits[4].hasSorting);
  EXPECT_EQ(hits[4].sortingKey(), 0);
  // Within one sorting layer the keys differ exactly as the orders do: 5 - 1 = 4.
  EXPECT_EQ(hits[2].sortingKey(), hits[3].sortingKey() + 4);

  // Boxes too, and equal standing keeps the order they were enabled in.
  auto* a = Box("A", {0, 0, 0});
  auto* b = Box("B", {0, 0, 0});
  auto* c = Box("C", {0, 0, 0});
  c->gameObject()->AddComponent<SortingGroup>()->order = 2;
  (void)a;
  (void)b;
  // A and B have no SortingGroup and tie, so C with order 2 goes ahead. The sprites are absent
  // since this cast sees only 3D colliders.
  EXPECT_EQ(Names(Physics::RaycastAll(kDown)), (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(PhysicsTest, SpriteRectanglesTellWhatTheyTouch) {
  // The same turned, flipped plank as above: world x 0.5 .. 1.5, y -2 .. 2.
  auto* go = GameObject::Create("Plank");
  go->setPosition({1, 1, 3});
  go->setLocalEulerAngles({0, 0, 90});
  go->setLocalScale({-2, 1, 1});
  auto* plank = go->AddComponent<BoxCollider2D>();
  plank->size = {2, 1};
  plank->offset = {0.5f, 0};
  Vec2 lo, hi;
  // Turned by 90 degrees, the height of 1 lies along world x (1 - 0.5 to 1 + 0.5), and the width,
  // doubled by the scale, along y.
  plank->worldBounds(lo, hi);
  EXPECT_NEAR(lo.x, 0.5f, 1e-4f);
  EXPECT_NEAR(hi.x, 1.5f, 1e-4f);
  EXPECT_NEAR(lo.y, -2, 1e-4f);
  EXPECT_NEAR(hi.y, 2, 1e-4f);
  struct Case {
    Vec3 at;
    Vec2 size;
    bool touches;
  };
  // Shared edges count as touching. A ball at x -0.1 ends at 0.4 and misses; at y 2.4 it starts at
  // 1.9, below the plank's end at 2, and at y 2.6 it starts at 2.1.
  const Case cases[] = {
      {{0, 0, 0}, {1, 1}, true},     // edge to edge at x 0.5
      {{-0.1f, 0, 0}, {1, 1}, false},
      {{1, 2.4f, 0}, {1, 1}, true},  // overlapping the top end; another plane does not matter
      {{1, 2.6f, 0}, {1, 1}, false},
      {{1, 0, 0}, {0.2f, 0.2f}, true},  // inside
  };
  for (const Case& c : cases) {
    auto* other = GameObject::Create("Ball");
    other->setPosition(c.at);
    auto* ball = other->AddComponent<BoxCollider2D>();
    ball->size = c.size;
    ball->isTrigger = true;
    EXPECT_EQ(ball->Overlaps(*plank), c.touches) << c.at.x << ", " << c.at.y;
    EXPECT_EQ(plank->Overlaps(*ball), c.touches);
    const auto touching = Physics2D::OverlapCollider(*ball);
    EXPECT_EQ(touching.size(), c.touches ? 1u : 0u) << "itself left out";
    EXPECT_EQ(Physics2D::OverlapCollider(*ball, 1 << kUnit).size(), 0u) << "the mask";
    // Otherwise the earlier balls would stay in the scene and add to the counts of later cases.
    other->SetActive(false);
    EXPECT_TRUE(Physics2D::OverlapCollider(*plank).empty()) << "an inactive rectangle touches nothing";
  }
}

TEST_F(PhysicsTest, SpriteRectanglesTakePointTests) {
  auto* go = GameObject::Create("Plank");
  go->setPosition({1, 1, 3});
  go->setLocalEulerAngles({0, 0, 90});
  go->setLocalScale({-2, 1, 1});  // flipped and stretched
  auto* rect = go->AddComponent<BoxCollider2D>();
  rect->size = {2, 1};
  rect->offset = {0.5f, 0};
  // Local x runs along world y (turned), stretched by 2: local x in [-0.5, 1.5] -> world y 1 - 3 .. 1 + 1.
  struct P {
    Vec2 at;
    bool inside;
  };
  for (P p : {P{{1, 1}, true}, P{{1, -1.9f}, true}, P{{1, 1.9f}, true}, P{{1, 2.1f}, false}, P{{1.4f, 0}, true},
              P{{1.6f, 0}, false}, P{{1, -2.1f}, false}})
    EXPECT_EQ(rect->OverlapPoint(p.at), p.inside) << p.at.x << ", " << p.at.y;
  EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), rect);
  EXPECT_EQ(Physics2D::OverlapPoint({1, 1}, 1 << kUnit), nullptr);
  go->setLayer(kUnit);
  EXPECT_EQ(Physics2D::OverlapPoint({1, 1}, 1 << kUnit), rect);
  // The plane of the sprite is z 3: a ray meets it there.
  auto hit = Physics2D::GetRayIntersection(RayAt(1, 1));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 13, 1e-4f);
  EXPECT_EQ(hit->collider2D, rect);
  // A 2D hit leaves collider null, so code that handles both kinds of hit must look at collider2D
  // as well.
  EXPECT_EQ(hit->collider, nullptr);
  EXPECT_FALSE(Physics::Raycast(RayAt(1, 1)));  // 3D casts do not see rectangles
}

TEST_F(PhysicsTest, OverlapPointAllIsFrontMostFirst) {
  Sprite("Low", {0, 0, 0}, 0);
  // High lies farther away at z 5, yet comes first: point tests go by sorting order and not by
  // depth.
  Sprite("High", {0, 0, 5}, 9);
  auto* off = Sprite("Off", {0, 0, 0}, 20);
  off->SetEnabled(false);
  auto all = Physics2D::OverlapPointAll({0.2f, 0.2f});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->gameObject()->name(), "High");
  EXPECT_EQ(all[1]->gameObject()->name(), "Low");
  EXPECT_TRUE(Physics2D::OverlapPointAll({3, 3}).empty());
}

TEST_F(PhysicsTest, CameraRaysFindWhatTheCameraShows) {
  auto* cam = MakeCamera();
  Box("Centre", {0, 0, 0}, kUnit);
  Box("Right", {2, 0, 0}, kUnit);
  Box("Up", {0, 3, 0}, kUnit);
  EXPECT_EQ(Physics::Raycast(*cam, {360, 640})->gameObject->name(), "Centre");
  EXPECT_EQ(Physics::Raycast(*cam, {360 + 256, 640})->gameObject->name(), "Right");
  EXPECT_EQ(Physics::Raycast(*cam, {360, 640 - 384})->gameObject->name(), "Up");  // screen y runs down
  // 128 pixels are x 1, in the gap between Centre, which ends at 0.5, and Right, which starts at
  // 1.5.
  EXPECT_FALSE(Physics::Raycast(*cam, {360 + 128, 640}));
}

TEST_F(PhysicsTest, RotatedCameraRaysFollowTheView) {
  // Tilted like the island camera: it looks up the slope, so a point ahead of it lies higher in y.
  auto* cam = MakeCamera({0, -5, -10}, {-20, 0, 0});
  auto* target = Box("Target", {0, 0, 0}, kUnit, {0.5f, 0.5f, 0.5f});
  // Projects the target to the screen and casts back through that pixel, so both directions of the
  // camera mapping must agree.
  Vec3 s = cam->WorldToScreenPoint(target->gameObject()->position());
  EXPECT_GT(640 - s.y, 100);  // well above the centre of the screen
  auto hit = Physics::Raycast(*cam, {s.x, s.y});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, target->gameObject());
  EXPECT_NEAR(hit->point.z, -0.25f, 1e-4f);  // through the face turned to the camera
  // Tilted up 20 degrees, the centre ray has climbed 10 * tan(20), about 3.64, when it reaches z
  // 0. That is y -1.36, well below the target, which ends at -0.25.
  EXPECT_FALSE(Physics::Raycast(*cam, {360, 640}));  // the centre of the screen looks elsewhere

  // Rolled a quarter turn: the screen's right is the world's up.
  cam->gameObject()->setPosition({0, 0, -10});
  cam->gameObject()->setLocalEulerAngles({0, 0, 90});
  auto* up = Box("Up", {0, 2, 0}, kUnit);
  // This box is the wrong answer: a camera that ignored its roll would hit it instead of Up.
  Box("Right", {2, 0, 0}, kUnit);
  EXPECT_EQ(Physics::Raycast(*cam, {360 + 256, 640})->gameObject, up->gameObject());
}

TEST_F(PhysicsTest, CollidersComeFromTemplates) {
  // The template names its components by type, so the types have to be registered before
  // Instantiate.
  RegisterPhysicsComponents();
  // Layer 8 is kUnit. A capsule of height 2 centred at y 1 covers y 0 to 2, so the ray at 1.5 hits
  // and the one at -0.5 misses.
  auto doc = boost::json::parse(R"({"name": "Tree", "layer": 8, "components": [
      {"type": "CapsuleCollider", "radius": 0.25, "height": 2, "direction": 1, "center": [0, 1, 0]},
      {"type": "SortingGroup", "sortingLayerName": "ObjectsTop", "sortingOrder": 12}]})");
  GameObject* tree = Instantiate(doc);
  auto hit = Physics::Raycast(RayAt(0, 1.5f), kInfinity, 1 << kUnit);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, tree);
  EXPECT_TRUE(hit->hasSorting);
  EXPECT_EQ(hit->sortingOrder, 12);
  EXPECT_GT(hit->sortingLayer, 1);
  EXPECT_FALSE(Physics::Raycast(RayAt(0, -0.5f)));
}

TEST(LayerTable, NamesIndicesAndMasks) {
  LayerMask::Reset();
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(LayerMask::NameToLayer("Unit"), -1);
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(LayerMask::Add("Unit"), 8);
  EXPECT_EQ(LayerMask::Add("World"), 9);
  EXPECT_EQ(LayerMask::Add("Unit"), 8);  // known names keep their layer
  EXPECT_TRUE(LayerMask::Define(12, "SecondCamera"));
  EXPECT_FALSE(LayerMask::Define(13, "Unit"));  // a name names one layer
  EXPECT_FALSE(LayerMask::Define(32, "Far"));
  // The unknown name adds no bit: 256 + 4096 = 4352.
  EXPECT_EQ(LayerMask::GetMask({"Unit", "SecondCamera", "Nowhere"}), (1 << 8) | (1 << 12));
  EXPECT_TRUE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, 0));
  EXPECT_FALSE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, LayerMask::kIgnoreRaycast));
  // An int mask has no bit 32, and shifting by 32 would be undefined, so the range has to be
  // checked first.
  EXPECT_FALSE(LayerMask::Contains(~0, 32));
  int added = 0;
  // The bound of 40 ends the loop only if Add never reports a full table. Add refuses after L20,
  // when the 24 user layers less 8, 9 and 12 are used up.
  for (int i = 0; i < 40 && LayerMask::Add("L" + std::to_string(i)) >= 0; ++i) ++added;
  EXPECT_EQ(added, 32 - 8 - 3);  // user layers 8 to 31, three of them taken
  EXPECT_EQ(LayerMask::Add("OneTooMany"), -1);
  LayerMask::Reset();
  EXPECT_EQ(LayerMask::NameToLayer("Unit"), -1);
}

}  // namespace
