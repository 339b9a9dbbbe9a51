// The home island's scenery as a new player meets it, through the pointer stream on the virtual
// clock: a sun ray after the wait, drifting and fading; sparks at a resource; the rock dragged and
// flicked; a turning stone taken off the screen and back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/particles/particles.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "minigames/scene_rocks.h"
#include "minigames/stone_path.h"
#include "periphery/scene_effects.h"
#include "playthrough_fixture.h"
#include "support/golden.h"
#include "world/island.h"

namespace sky::test {
namespace {

class SceneryInPlay : public PlaythroughTest {};

TEST_F(SceneryInPlay, RaysSparksTheFlickedRockAndTheTurningStonesOfTheHomeIsland) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  auto* ray = eng::FindObjectOfType<FXSunRay>();
  auto* sparks = eng::FindObjectOfType<ParticleManager>();
  auto* rock = eng::FindObjectOfType<RockThrow>();
  ASSERT_TRUE(ray && sparks && rock) << "the scene file's scenery is there";
  ASSERT_EQ(sparks->parentIsland, Home()) << "on the island the code built";

  // A sun ray, after the manager's wait of 10 to 60 s.
  ASSERT_TRUE(RunUntil([&] { return ray->particle && ray->particle->isPlaying(); }, 61)) << "no ray within a minute";
  const eng::Vec3 placed = ray->gameObject()->position();
  // Sparks light up at a placed resource, under its picture's layer.
  auto atAResource = [&] {
    const eng::ParticleEmitter* own = sparks->thisParticle.get();
    if (!own || !own->emission) return false;
    for (const auto& r : Home()->createdResources)
      if (const Replace* res = r.get())
        if (const eng::GameObject* top = res->gameObject()->parent()) {
          const eng::Vec3 want = top->localPosition() - eng::Vec3{0, 0.5f, 0};
          if (std::abs(sparks->gameObject()->localPosition().x - want.x) < 1e-4f &&
              std::abs(sparks->gameObject()->localPosition().y - want.y) < 1e-4f)
            return true;
        }
    return false;
  };
  ASSERT_TRUE(RunUntil(atAResource, 8)) << "the sparks never sat at a resource";
  ExpectFrameMatchesGolden("scenery_home_island_ray_and_sparks", 720, 1280);
  RunSeconds(2);
  EXPECT_NE(ray->gameObject()->position(), placed) << "the ray drifts";
  ASSERT_TRUE(RunUntil([&] { return !ray->particle->isPlaying(); }, 20)) << "the ray never faded out";
  EXPECT_FALSE(ray->particle->rendererEnabled);

  // The rock: pressed, dragged up and to the right, let go: it glides on and stops.
  const eng::Vec3 origin = rock->gameObject()->position();
  const eng::Vec2 at = ScreenOf(origin);
  Down(at);
  RunFrames(2);
  EXPECT_TRUE(rock->dragging());
  DragThrough(at, {at + eng::Vec2{40, -20}, at + eng::Vec2{90, -45}}, 12);
  const eng::Vec3 released = rock->gameObject()->position();
  EXPECT_GT(released.x, origin.x + 0.3f) << "it follows the finger";
  EXPECT_EQ(released.z, origin.z) << "at its own depth";
  Up(at + eng::Vec2{90, -45});
  RunFrames(1);
  EXPECT_TRUE(rock->throwRock);
  ASSERT_TRUE(RunUntil([&] { return !rock->throwRock; }, 10));
  const eng::Vec3 rest = rock->gameObject()->position();
  EXPECT_GT(rest.x, released.x) << "it glided to the right";
  EXPECT_GT(rest.y, released.y) << "and up";

  // A turning stone off the screen stops, and turns again at a new speed once back.
  StoneRotator* stone = nullptr;
  for (StoneRotator* s : eng::FindObjectsOfType<StoneRotator>())
    if (s->isVisible()) stone = s;
  ASSERT_TRUE(stone) << "a turning stone on the screen";
  eng::GameObject* turned = stone->gameObject()->parent();
  const float speed = stone->speed;
  const float before = turned->localEulerAngles().y;
  RunFrames(10);
  EXPECT_GT(turned->localEulerAngles().y, before);
  // The view is taken away from the stone (farther than a pan reaches on this island) and back.
  eng::GameObject* cam = eng::Camera::main()->gameObject();
  const eng::Vec3 view = cam->localPosition();
  cam->setLocalPosition(view + eng::Vec3{ScreenOf(stone->gameObject()->position()).x < 360 ? 20.f : -20.f, 0, 0});
  RunSeconds(0.5);
  ASSERT_FALSE(stone->isVisible()) << "off the screen";
  const float offScreen = turned->localEulerAngles().y;
  RunFrames(30);
  EXPECT_EQ(turned->localEulerAngles().y, offScreen) << "off the screen it does not turn";
  cam->setLocalPosition(view);
  RunSeconds(0.5);
  ASSERT_TRUE(stone->isVisible()) << "back on the screen";
  RunFrames(10);
  EXPECT_GT(turned->localEulerAngles().y, offScreen);
  EXPECT_NE(stone->speed, speed) << "a fresh speed";
}

}  // namespace
}  // namespace sky::test
