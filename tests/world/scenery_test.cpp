// The scenery's effects and stones: rays, sparks, particle order, emission that stops, moving
// textures, stones that turn only on screen, a scatter of rocks and the rock the player flicks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/random.h"
#include "engine/camera.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/textures.h"
#include "engine/input/pointer.h"
#include "engine/material.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/tween/tween.h"
#include "engine/ui/frame.h"
#include "input/replace.h"
#include "minigames/scene_rocks.h"
#include "minigames/stone_path.h"
#include "periphery/particle_sort_order.h"
#include "periphery/scene_effects.h"
#include "ui/sprite_renderer.h"
#include "ui/widget_kit.h"
#include "world/island.h"
#include "world/island_ambience.h"
#include "world/world_fixture.h"

namespace sky::test {
namespace {

// Common ground for the scenery tests: registered components, a fixed random seed and an
// orthographic camera at the origin. Tests that depend on what is on screen move this camera.
class SceneryTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RegisterSceneRockComponents();
    RegisterSceneEffectComponents();
    RegisterWidgetKitComponents();  // the sprite renderer, which copies of templates carry
    // A fixed seed makes random waits, places and speeds repeat from run to run. The checks still
    // use ranges, so they do not depend on the values drawn.
    Rng().seed(7);
    camGo = eng::GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->setPosition({0, 0, -10});
    cam = camGo->AddComponent<eng::Camera>();
    cam->orthographicSize = 5;  // the view spans y -5 .. 5
    RunFrames(1);
  }
  // The name "x" has no picture until a test adds one, so such a sprite draws as a placeholder.
  // The renderer is returned for further settings.
  static SpriteRenderer* Sprite(eng::GameObject* go, std::string layer = "Default", int order = 0) {
    auto* s = go->AddComponent<SpriteRenderer>();
    s->sprite = "x";
    s->sortingLayerName = std::move(layer);
    s->order = order;
    return s;
  }
  eng::GameObject* camGo = nullptr;
  eng::Camera* cam = nullptr;
};

// ---- Sun rays ----

// A ray under its area: the ray's object holds the particle system in a child.
FXSunRay* MakeRay(eng::GameObject* parent, float life) {
  auto* go = eng::GameObject::Create("Ray", parent);
  auto* ray = go->AddComponent<FXSunRay>();
  // Equal limits turn the random lifetime into an exact one, which the timing checks need.
  ray->minLifeTime = ray->maxLifeTime = life;
  auto* ps = eng::GameObject::Create("Rays", go)->AddComponent<eng::ParticleEmitter>();
  // Kept from starting by itself, so that a playing system proves that the ray was switched on.
  ps->playOnAwake = false;
  return ray;
}

TEST_F(SceneryTest, AManagerWithoutAreasDoesNothing) {
  auto* manager = eng::GameObject::Create("Rays")->AddComponent<FXAreaManagerDemo>();
  RunSeconds(120);
  EXPECT_EQ(manager->curArea, nullptr);
  EXPECT_EQ(manager->RunningRoutines(), 0u);
}

// The timeline in seconds: the wait ends at 10, the lifetime of 2 at 12, and the fade from 0.5 at
// 0.5 a second at 13. The steps look at 9.9, 10.1, 11.6, 12.5, 13.5 and 23.6, the last just after
// a second wait of 10.
TEST_F(SceneryTest, ARayPlaysAfterTheWaitDriftsFadesAndTheNextWaitBegins) {
  auto* areaGo = eng::GameObject::Create("Area");
  areaGo->setPosition({1, 1, 0});
  auto* area = areaGo->AddComponent<CircleFXArea>();
  area->Radius = 1.5f;
  FXSunRay* ray = MakeRay(nullptr, 2);
  ray->MoveRadius = 1;
  area->FXObject = ray;
  auto* manager = eng::GameObject::Create("Rays")->AddComponent<FXAreaManagerDemo>();
  manager->fxArea = {area};
  manager->minDelayTime = manager->maxDelayTime = 10;
  RunFrames(1);
  eng::ParticleEmitter* ps = ray->particle.get();
  ASSERT_NE(ps, nullptr);
  RunSeconds(9.9);
  EXPECT_FALSE(ps->isPlaying()) << "nothing before the wait is over";
  RunSeconds(0.2);
  ASSERT_TRUE(ps->isPlaying());
  EXPECT_EQ(manager->curArea, area);
  const eng::Vec3 placed = ray->gameObject()->position();
  const float fromArea = std::hypot(placed.x - 1, placed.y - 1);
  EXPECT_LE(fromArea, 1.5f + 1e-3f) << "within the area's radius";
  EXPECT_EQ(ray->material()->color, FXSunRay::kStartTint);
  RunSeconds(1.5);
  const eng::Vec3 drifted = ray->gameObject()->position();
  EXPECT_LE(std::hypot(drifted.x - placed.x, drifted.y - placed.y), 1 + 1e-3f) << "no further than MoveRadius";
  RunSeconds(0.9);  // the lifetime is over: fading at 0.5 a second from 0.5
  EXPECT_TRUE(ps->rendererEnabled);
  // About half a second into the fade, alpha should be near 0.25; the check asks just that it has
  // begun to fall.
  EXPECT_LT(ray->color.a, 0.5f);
  RunSeconds(1.0);
  EXPECT_FALSE(ps->isPlaying()) << "faded out and switched off";
  EXPECT_FALSE(ps->rendererEnabled);
  EXPECT_EQ(ray->material()->color, FXSunRay::kStartTint) << "ready for the next time";
  RunSeconds(10.1);
  EXPECT_TRUE(ps->isPlaying()) << "the next wait ended: it plays again";
}

// Below viewport height 0.2 the alpha shrinks in proportion to the height. World y -4 is (-4 + 5)
// / 10 = 0.1, half of 0.2, so 0.5 becomes 0.25; y -3 is exactly 0.2 and keeps it all.
TEST_F(SceneryTest, ARayFadesTowardsTheBottomOfTheScreen) {
  struct Case {
    float worldY;  // the view spans -5 .. 5: viewport y = (worldY + 5) / 10
    float alpha;   // of the stored tint 0.5
  };
  for (const Case& c : {Case{3, 0.5f}, Case{-3, 0.5f}, Case{-4, 0.25f}, Case{-5, 0}}) {
    SCOPED_TRACE(c.worldY);
    // The long life and the zero radius keep the ray from fading or drifting during the check, so
    // its height alone sets the alpha.
    FXSunRay* ray = MakeRay(nullptr, 100);
    ray->MoveRadius = 0;
    RunFrames(1);
    ray->Initialize();
    ray->gameObject()->setPosition({0, c.worldY, 0});
    ray->SwitchOn();
    RunFrames(2);
    EXPECT_NEAR(ray->material()->color.a, c.alpha, 1e-3f);
    eng::DestroyImmediate(ray->gameObject());
  }
  EXPECT_EQ(FXSunRay::TintAt({1, 1, 1, 0.8f}, 0.2f).a, 0.8f) << "from 0.2 up the tint stands";
}

// Without a particle system in its children the ray must create no material and start no routine,
// even when it is switched on by hand.
TEST_F(SceneryTest, ARayWithoutAParticleSystemDoesNothing) {
  auto* ray = eng::GameObject::Create("Ray")->AddComponent<FXSunRay>();
  ray->Initialize();
  ray->SwitchOn();
  RunSeconds(1);
  EXPECT_EQ(ray->material(), nullptr);
  EXPECT_EQ(ray->RunningRoutines(), 0u);
}

// ---- Particle order ----

TEST_F(SceneryTest, ParticlesTakeTheirSpritesLayerAndOrderPlusTheirOwn) {
  struct Case {
    const char* what;
    std::string ownLayer;
    int add;
    // Where the sprite is decides what the particles inherit. Their order is the sprite's plus
    // addToOrder, so 10 + 3 = 13, or addToOrder alone without a sprite. The layer is the sorter's
    // own if set, then the sprite's, then "Default".
    int spriteAt;  // 0 none, 1 on the parent, 2 on a child of the parent
    std::string layer;
    int order;
  };
  const Case cases[] = {
      {"a layer of its own over a sprite of order 10", "LevelTop", 3, 1, "LevelTop", 13},
      {"the sprite's layer", "", 2, 1, "Island2", 12},
      {"the sprite on the parent's child", "", -1, 2, "Island2", 9},
      {"no sprite: the order is its own", "", 4, 0, "Default", 4},
      {"no sprite, a layer of its own", "UnderAll", 4, 0, "UnderAll", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* unit = eng::GameObject::Create("Unit");
    if (c.spriteAt == 1) Sprite(unit, "Island2", 10);
    // This sprite is a sibling of the smoke object, not its ancestor, so the search has to go down
    // from the parent as well.
    if (c.spriteAt == 2) Sprite(eng::GameObject::Create("Picture", unit), "Island2", 10);
    auto* fx = eng::GameObject::Create("Smoke", unit);
    auto* sorter = fx->AddComponent<ParticleSortOrder>();
    sorter->setOrderName = c.ownLayer;
    sorter->addToOrder = c.add;
    auto* ps = eng::GameObject::Create("Puffs", fx)->AddComponent<eng::ParticleEmitter>();
    // Called before a frame has run, it must leave the system as it is; the real values appear
    // with the first frame.
    sorter->SortOrder();
    EXPECT_EQ(ps->sortingOrder, 0) << "before its first frame it has nothing to sort";
    RunFrames(1);
    EXPECT_EQ(ps->sortingLayer, c.layer);
    EXPECT_EQ(ps->sortingOrder, c.order);
    eng::DestroyImmediate(unit);
  }
}

// ---- Emission ----

TEST_F(SceneryTest, EmissionGoesOffItsTimeAfterTheSystemStartsPlayingAndStaysOff) {
  // The second system never starts, so its countdown does not either, and emission is still on
  // after more than six seconds.
  for (bool plays : {true, false}) {
    SCOPED_TRACE(plays ? "a playing system" : "one that never plays");
    auto* go = eng::GameObject::Create("Dust");
    auto* ps = go->AddComponent<eng::ParticleEmitter>();
    ps->playOnAwake = plays;
    go->AddComponent<DisableEmission>()->timeEmissionOff = 1;
    RunSeconds(0.9);
    EXPECT_TRUE(ps->emission);
    RunSeconds(0.2);
    // True for the idle system and false for the playing one, which crosses its limit of 1 second
    // between the checks at 0.9 and 1.1.
    EXPECT_EQ(ps->emission, !plays);
    RunSeconds(5);
    EXPECT_EQ(ps->emission, !plays);
    eng::DestroyImmediate(go);
  }
}

TEST_F(SceneryTest, ThePlaybackTimeIsReadAndSet) {
  auto* ps = eng::GameObject::Create("Dust")->AddComponent<eng::ParticleEmitter>();
  RunSeconds(0.5);
  EXPECT_NEAR(ps->time(), 0.5f, 0.02f);
  ps->setTime(4);
  RunFrames(1);
  EXPECT_GT(ps->time(), 4);
  // A negative time is held at zero.
  ps->setTime(-1);
  EXPECT_EQ(ps->time(), 0);
}

// ---- Sparks ----

TEST_F(SceneryTest, SparksJumpToAPlacedResourceAndStopWhenThereIsNone) {
  auto* islandGo = eng::GameObject::Create("TestIsland");
  auto* island = islandGo->AddComponent<Island>();
  auto* sparks = eng::GameObject::Create("Sparks", islandGo);
  auto* own = sparks->AddComponent<eng::ParticleEmitter>();
  auto* child = eng::GameObject::Create("Glow", sparks)->AddComponent<eng::ParticleEmitter>();
  auto* manager = sparks->AddComponent<ParticleManager>();
  manager->childParticle = child;
  auto* top = eng::GameObject::Create("Rock", islandGo);
  top->setLocalPosition({2, -3, 0});
  auto* unitGo = eng::GameObject::Create("Unit", top);
  // The order of 40 is the base for both systems below: the outer one is drawn 5 above it, at 45,
  // and the child 5 below, at 35.
  Sprite(unitGo, "Island2", 40);
  island->createdResources.emplace_back(unitGo->AddComponent<Replace>());
  RunFrames(1);
  RunSeconds(1.4);
  EXPECT_TRUE(own->emission) << "the first pause keeps it as it is";
  // Steps frames until DONE holds and returns the seconds waited. It gives up at 3.1, just past
  // the longest pause, so a stuck routine fails the check instead of hanging the test.
  auto runUntil = [](const std::function<bool()>& done) {
    double waited = 0;
    for (; !done() && waited < 3.1; waited += eng::Time::deltaTime()) RunFrames(1);
    return waited;
  };
  // 1.4 seconds have gone by already, so 1.7 more reaches the upper limit of 3 with a little
  // slack.
  EXPECT_LE(runUntil([&] { return !own->emission; }), 1.7) << "then both go dark";
  EXPECT_FALSE(child->emission);
  EXPECT_GE(runUntil([&] { return own->emission; }), 1.45) << "for 1.5 to 3 s";
  EXPECT_TRUE(child->emission) << "and light up at the resource";
  // The rock stands at (2, -3) and the sparks settle 0.5 below it.
  EXPECT_EQ(sparks->localPosition(), (eng::Vec3{2, -3.5f, 0}));
  EXPECT_EQ(own->sortingLayer, "Island2");
  EXPECT_EQ(own->sortingOrder, 45);
  EXPECT_EQ(child->sortingOrder, 35);
  // A cleared resource starts the cycle again; an empty list ends it.
  eng::DestroyImmediate(top);
  RunSeconds(7);
  EXPECT_EQ(manager->RunningRoutines(), 1u) << "a resource gone: the cycle goes on";
  island->createdResources.clear();
  RunSeconds(7);
  EXPECT_EQ(manager->RunningRoutines(), 0u) << "no resource: the cycle stops";
}

// ---- Moving textures ----

TEST_F(SceneryTest, TexturesMoveWithTimeOnTheSharedMaterial) {
  auto* a = eng::GameObject::Create("Sea");
  Sprite(a)->material = "Sea";
  auto* scroll = a->AddComponent<ScrollUV>();
  scroll->scrollSpeed_X = 0.25f;
  scroll->scrollSpeed_Y = 0.1f;
  scroll->sortingOrder = -5;
  auto* b = eng::GameObject::Create("Bay");
  Sprite(b, "Island1", 7)->material = "Sea";
  // Left at its default speed, 0.5 along x. It shares the material "Sea" with the first sprite and
  // writes later in the frame, so its offset is the one that remains.
  b->AddComponent<ScrollUV>();
  auto* fall = eng::GameObject::Create("Fall")->AddComponent<WaterFallTest>();
  fall->waterMat = "Fall";
  fall->texName = "_Flow";
  fall->speed = 0.75f;
  auto* river = eng::GameObject::Create("River")->AddComponent<MyWater>();
  river->material = "River";
  river->speed = 0.3f;
  auto* spin = eng::GameObject::Create("Mill");
  spin->setLocalEulerAngles({10, 20, 0});
  spin->AddComponent<Rotate>();
  RunFrames(1);
  const double t0 = eng::Time::time();
  RunSeconds(2);
  // The sea's material moves by the last scroll to run: both sprites show the same offset.
  const eng::Vec2 sea = eng::Material::Find("Sea")->mainTextureOffset;
  EXPECT_EQ(sea, b->GetComponent<ScrollUV>()->offset);
  const double t = eng::Time::time();
  EXPECT_NEAR(sea.x, std::fmod(t * 0.5, 1.0), 1e-4);
  EXPECT_NEAR(scroll->offset.x, std::fmod(t * 0.25, 1.0), 1e-4);
  EXPECT_NEAR(scroll->offset.y, std::fmod(t * 0.1, 1.0), 1e-4);
  struct Layer {
    eng::GameObject* go;
    const char* layer;
    int order;
  };
  // The first sprite had order 0 and is moved to "LevelTop" with the scroller's sortingOrder of
  // -5. The second had order 7 and keeps its layer and order.
  for (const Layer& l : {Layer{a, "LevelTop", -5}, Layer{b, "Island1", 7}}) {
    SCOPED_TRACE(l.go->name());
    EXPECT_EQ(l.go->GetComponent<SpriteRenderer>()->sortingLayerName, l.layer) << "order 0 goes on top; others stay";
    EXPECT_EQ(l.go->GetComponent<SpriteRenderer>()->order, l.order);
  }
  // The frame before t0 had already moved the accumulating scripts once, so one frame's time is
  // added to the measured span.
  const float seconds = float(t - t0) + float(eng::Time::deltaTime());
  // This offset wraps at 1: after about 2 seconds 0.75 * 2 = 1.5 shows as 0.5. The river has
  // reached about 0.6 by then, so its check needs no wrap.
  EXPECT_NEAR(eng::Material::Find("Fall")->GetTextureOffset("_Flow").y, std::fmod(0.75f * seconds, 1.0f), 1e-3f);
  EXPECT_NEAR(eng::Material::Find("River")->mainTextureOffset.x, 0.3f * seconds, 1e-3f);
  EXPECT_NEAR(spin->localEulerAngles().y, 20 + 100 * seconds, 0.05f);
  EXPECT_EQ(spin->localEulerAngles().x, 10);
}

TEST_F(SceneryTest, DepthAndSpriteTextureSetUpTheirRenderers) {
  auto* top = eng::GameObject::Create("Top");
  SpriteRenderer* r = Sprite(top, "Island2", 12);
  top->AddComponent<TestDepthSet>()->Call();
  RunFrames(1);
  EXPECT_EQ(r->sortingLayerName, "LevelTop");
  EXPECT_EQ(r->order, -29999);
}

// ---- Stones ----

TEST_F(SceneryTest, StonesTurnOnlyOnScreenAndARotatorTakesANewSpeedEachTime) {
  auto* pathGo = eng::GameObject::Create("Loop");
  auto* loop = pathGo->AddComponent<NamedPath>();
  loop->pathName = "testloop";
  loop->nodes = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}};
  // Entered in the shared table by hand, before move() is called with the path's name.
  NamedPath::Table()["testloop"] = loop;
  auto* pathParent = eng::GameObject::Create("PathStone");
  auto* pathStone = eng::GameObject::Create("Stone", pathParent);
  Sprite(pathStone);
  auto* path = pathStone->AddComponent<StonePath>();
  path->rotate = 0.5f;
  path->time = 4;
  path->pathName = "testloop";
  path->move();
  auto* rotParent = eng::GameObject::Create("RotStone");
  auto* rotStone = eng::GameObject::Create("Stone", rotParent);
  Sprite(rotStone);
  auto* rotator = rotStone->AddComponent<StoneRotator>();
  RunFrames(10);
  const float speed = rotator->speed;
  EXPECT_GE(speed, 0.1f);
  EXPECT_LE(speed, 0.25f);
  // The turn is per frame and not per second: 0.5 degrees over 10 frames is 5. The tolerance
  // allows for one frame more or less.
  EXPECT_NEAR(pathParent->localEulerAngles().y, 0.5f * 10, 0.51f);
  EXPECT_NEAR(rotParent->localEulerAngles().y, speed * 10, speed + 1e-4f);
  // The camera pans away: nothing turns and the path stands still.
  camGo->setPosition({100, 0, -10});
  // Gives the stones two frames to notice that they are off screen before the angles are recorded.
  RunFrames(2);
  const float pathAngle = pathParent->localEulerAngles().y, rotAngle = rotParent->localEulerAngles().y;
  const eng::Vec3 at = pathStone->localPosition();
  RunFrames(30);
  EXPECT_EQ(pathParent->localEulerAngles().y, pathAngle);
  EXPECT_EQ(rotParent->localEulerAngles().y, rotAngle);
  EXPECT_EQ(pathStone->localPosition(), at) << "the path waits";
  // Back on screen.
  camGo->setPosition({0, 0, -10});
  RunFrames(10);
  EXPECT_GT(pathParent->localEulerAngles().y, pathAngle);
  EXPECT_GT(rotParent->localEulerAngles().y, rotAngle);
  EXPECT_NE(pathStone->localPosition(), at);
  // A new speed is drawn when the stone comes back into view, so code must not hold on to the old
  // one.
  EXPECT_NE(rotator->speed, speed) << "a fresh speed";
  // One pass over, it goes round again.
  RunSeconds(4);
  // A pass takes 4 seconds and more than that has been spent on screen, so a tween still running
  // means that the path was started again.
  EXPECT_TRUE(eng::Tweens::IsTweening(pathStone));
}

TEST_F(SceneryTest, ATurnAboutTheVerticalAxisShowsAsTheSpriteNarrowing) {
  struct Case {
    float parentY, ownY;
    float width;  // of the unturned one
    bool mirrored;
  };
  auto* parent = eng::GameObject::Create("Stand");
  auto* go = eng::GameObject::Create("Stone", parent);
  // Square bounds, so the drawn width over the height is the narrowing itself, whatever the scale
  // on screen.
  Sprite(go)->bounds = {-1, -1, 2, 2};
  for (const Case& c : {Case{0, 0, 1, false}, Case{60, 0, 0.5f, false}, Case{30, 30, 0.5f, false}, Case{180, 0, 1, true}, Case{200, 0, 0.94f, true}}) {
    SCOPED_TRACE(testing::Message() << c.parentY << " + " << c.ownY);
    parent->setLocalEulerAngles({0, c.parentY, 0});
    go->setLocalEulerAngles({0, c.ownY, 0});
    eng::gfx::DrawList list;
    DrawWorldRenderers(list, *cam);
    ASSERT_EQ(list.size(), 1u);
    const auto& cmd = list.sprite(list.commands()[0]);
    EXPECT_NEAR(cmd.dst.width / cmd.dst.height, c.width, 2e-3f);
    EXPECT_EQ(cmd.flipX, c.mirrored);
  }
}

// A renderer keeps what its sprite's name resolved to; a new name, a picture that arrives and one
// released must each show at the next draw.
TEST_F(SceneryTest, ASpriteShowsThePictureItsNameResolvesToNow) {
  auto* s = Sprite(eng::GameObject::Create("Sign"));
  auto& textures = eng::ui::Frame::textures();
  // Draws into a fresh list each time, since the point is what the next draw shows. With another
  // count of commands it returns an empty reference instead of reading one that is not there.
  auto drawn = [&] {
    eng::gfx::DrawList list;
    DrawWorldRenderers(list, *cam);
    EXPECT_EQ(list.size(), 1u);
    return list.size() == 1 ? list.sprite(list.commands()[0]).sprite : eng::gfx::SpriteRef{};
  };
  EXPECT_TRUE(drawn().isPlaceholder());
  const eng::gfx::TextureId first = textures.add("x", eng::gfx::Image(4, 4, {1, 2, 3, 255}));
  EXPECT_EQ(drawn().texture, first);
  const eng::gfx::TextureId second = textures.add("y", eng::gfx::Image(2, 2, {3, 2, 1, 255}));
  s->sprite = "y";
  EXPECT_EQ(drawn().texture, second);
  // The sprite still carries the name "y"; a texture id kept from the last draw must not outlive
  // the release.
  textures.release(second);
  EXPECT_TRUE(drawn().isPlaceholder());
}

// ---- Rocks ----

TEST_F(SceneryTest, ScatteredRocksLieInTheirBoxTurnedAndOrderedByDepth) {
  auto* rock = eng::GameObject::Create("RockTemplate");
  Sprite(rock);
  // The template is switched off, so it is not itself part of the scene; the six children counted
  // below are its copies.
  rock->SetActive(false);
  auto* a = eng::GameObject::Create("First");
  a->setPosition({-2, -1, -7.6f});
  auto* b = eng::GameObject::Create("Second");
  b->setPosition({3, 2, -7.6f});
  auto* place = eng::GameObject::Create("Rocks")->AddComponent<PlaceRocks>();
  place->rocks = {rock};
  place->rockCount = 6;
  // The two objects mark opposite corners of the box: x from -2 to 3 and y from -1 to 2. Their
  // shared z of -7.6 sets the depth, which becomes order 7.
  place->first = a;
  place->second = b;
  place->sortingLayerName = "Island2";
  RunFrames(1);
  ASSERT_EQ(place->gameObject()->childCount(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    eng::GameObject* r = place->gameObject()->child(i);
    const eng::Vec3 p = r->position();
    EXPECT_TRUE(p.x >= -2 && p.x <= 3 && p.y >= -1 && p.y <= 2) << p.x << "," << p.y;
    EXPECT_EQ(r->localEulerAngles(), (eng::Vec3{-30, 0, 0}));
    EXPECT_EQ(r->GetComponent<SpriteRenderer>()->order, 7) << "|z| 7.6, truncated";
    EXPECT_EQ(r->GetComponent<SpriteRenderer>()->sortingLayerName, "Island2");
  }
}

// Sets up a rock in front of the area it is thrown on, and helpers that play pointer events in
// world coordinates.
class RockThrowTest : public SceneryTest {
 protected:
  void SetUp() override {
    SceneryTest::SetUp();
    // Lets the camera see all layers and send pointer events to them, including the one the rock
    // area is put on.
    cam->cullingMask = cam->eventMask = ~0;
    manager = eng::GameObject::Create(RockThrow::kManager);
    manager->setLayer(eng::LayerMask::NameToLayer(RockThrow::kArea));
    // 8 by 8 around the origin, so the area ends at 4 on each side while the view goes up to 5.
    manager->AddComponent<eng::BoxCollider>()->size = {8, 8, 0};
    auto* rockGo = eng::GameObject::Create("Rock");
    // At z -1 the rock is nearer to the camera at -10 than the area at 0, so a press at the origin
    // meets the rock first.
    rockGo->setPosition({0, 0, -1});
    Sprite(rockGo);
    rockGo->AddComponent<eng::BoxCollider>()->size = {1, 1, 0.2f};
    rock = rockGo->AddComponent<RockThrow>();
    RunFrames(1);
  }
  eng::Vec2 Screen(eng::Vec2 world) const {
    const eng::Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // Runs a frame after the event, so a drag is spread over time; the throw depends on where the
  // finger was shortly before the release.
  void Push(eng::PointerPhase phase, eng::Vec2 world) {
    eng::Input::Push({0, phase, Screen(world)});
    RunFrames(1);
  }
  // Presses the rock, drags it through POINTS a frame each and lets go at the last one.
  void Flick(const std::vector<eng::Vec2>& points) {
    Push(eng::PointerPhase::Down, {0, 0});
    for (const eng::Vec2& p : points) Push(eng::PointerPhase::Move, p);
    eng::Input::Push({0, eng::PointerPhase::Up, Screen(points.back())});
    RunFrames(1);
  }
  eng::GameObject* manager = nullptr;
  RockThrow* rock = nullptr;
};

TEST_F(RockThrowTest, ADraggedRockFollowsTheFingerThenGlidesAndStops) {
  std::vector<eng::Vec2> points;
  // Fifteen steps of (0.1, 0.05) end at (1.5, 0.75), where the rock is expected before the
  // release.
  for (int i = 1; i <= 15; ++i) points.push_back({0.1f * i, 0.05f * i});
  Push(eng::PointerPhase::Down, {0, 0});
  EXPECT_TRUE(rock->dragging());
  EXPECT_EQ(manager->position().z, -1) << "the rock area comes to the rock";
  for (const eng::Vec2& p : points) Push(eng::PointerPhase::Move, p);
  EXPECT_NEAR(rock->gameObject()->position().x, 1.5f, 0.05f) << "under the finger";
  EXPECT_NEAR(rock->gameObject()->position().y, 0.75f, 0.05f);
  eng::Input::Push({0, eng::PointerPhase::Up, Screen(points.back())});
  RunFrames(1);
  // The area came forward for the drag and must return to its place on release, or the next drag
  // would start from a shifted one.
  EXPECT_EQ(manager->position(), (eng::Vec3{0, 0, 0}));
  EXPECT_GT(rock->force.x, 0.01f);
  // The direction holds the sign of the movement on each axis, and the force holds its size.
  EXPECT_EQ(rock->direction, (eng::Vec3{1, 1, 0}));
  const eng::Vec3 released = rock->gameObject()->position();
  RunFrames(300);
  EXPECT_FALSE(rock->throwRock) << "it came to rest";
  const eng::Vec3 rest = rock->gameObject()->position();
  EXPECT_GT(rest.x, released.x) << "it glided on the way it was flicked";
  EXPECT_GT(rest.y, released.y);
  // The whole drag is 1.5 long. A glide shorter than that shows that the throw does not use the
  // full distance from the press.
  EXPECT_LT(rest.x - released.x, 1.5f) << "about the last 0.2 s of the drag";
}

// A throw needs movement on both axes: a purely vertical or horizontal drag leaves the rock where
// it was let go. So does a tiny one, here 15 * 0.0004 = 0.006 on each axis.
TEST_F(RockThrowTest, AFlickWithoutExtentOnOneAxisDoesNotGlide) {
  struct Case {
    const char* what;
    eng::Vec2 step;
  };
  for (const Case& c : {Case{"straight up", {0, 0.1f}}, Case{"straight across", {0.1f, 0}}, Case{"hardly moved", {0.0004f, 0.0004f}}}) {
    SCOPED_TRACE(c.what);
    std::vector<eng::Vec2> points;
    eng::Vec2 p = {rock->gameObject()->position().x, rock->gameObject()->position().y};
    // Assigns and appends in one go, so the points build on each other and start from where the
    // rock lies now.
    for (int i = 0; i < 15; ++i) points.push_back(p = p + c.step);
    Flick(points);
    const eng::Vec3 released = rock->gameObject()->position();
    RunFrames(5);
    EXPECT_FALSE(rock->throwRock);
    EXPECT_EQ(rock->gameObject()->position(), released);
    // The drag has moved the rock; the next case presses the origin again and has to find it
    // there.
    rock->gameObject()->setPosition({0, 0, -1});
  }
}

TEST_F(RockThrowTest, AReleaseOffTheRockAreaUsesTheLastFinish) {
  // Preset to a known value, because a release that misses the area must leave finish alone. The
  // force is then the distance from the start of the drag to this old point.
  rock->finish = {0.5f, 0.5f, 0};
  Push(eng::PointerPhase::Down, {0, 0});
  const eng::Vec3 start = rock->start;
  eng::Input::Push({0, eng::PointerPhase::Up, Screen({4.9f, 4.9f})});  // the area ends at 4
  RunFrames(1);
  EXPECT_EQ(rock->finish, (eng::Vec3{0.5f, 0.5f, 0}));
  EXPECT_NEAR(rock->force.x, std::abs(0.5f - start.x), 1e-4f);
}

}  // namespace
}  // namespace sky::test
