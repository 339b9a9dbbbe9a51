/*
 * Runs an endless loop of bursts in a coroutine that lives while the component is enabled. Each
 * launch picks a point and a template at random, places the copy around the parent's middle, sets
 * its grow and fade tweens and schedules its removal. The handles in fireworkPoint are shared
 * between the launches and the cleanup: they empty by themselves when a firework dies, and
 * OnDisable and OnDestroy use them to remove the rest.
 */
#include "minigames/firework_launcher.h"

#include <algorithm>

#include "core/templates_manager.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/widget.h"

namespace sky {

void FireworkLauncher::VisitFields(eng::FieldVisitor& v) {
  v.Field("delay", delay);
  v.Field("delayFromOneToAnother", delayFromOneToAnother);
  v.Field("fireworks", fireworks);
  v.Field("burstSeconds", burstSeconds);
}

std::size_t FireworkLauncher::launched() const {
  // A handle whose firework is gone tests false, so entries that Launch has not yet swept out are
  // not counted.
  return std::size_t(std::count_if(fireworkPoint.begin(), fireworkPoint.end(), [](const auto& b) { return bool(b); }));
}

eng::Vec3 FireworkLauncher::PointOffset(int c, float draw) {
  // Around the window's middle: the left and right points at a height between -0.3 and 0.5, the
  // top one at 0.7 anywhere from -1.5 to 1.
  switch (c) {
    // A draw of 0 gives height 0.5 and a draw of 0.5 gives 0.5 - 0.4 = 0.1.
    case 0: return {-1.5f, 0.5f - 0.8f * draw, 0};
    case 1: return {1 - 2.5f * draw, 0.7f, 0};
    default: return {1, 0.5f - 0.8f * draw, 0};
  }
}

float FireworkLauncher::Fit(float aspect) {
  // The side points lie 1.5 units out; a tall screen is only `aspect` units wide (the UI is two
  // units high), so they are drawn in towards its edges.
  const float halfWidth = eng::ui::Root::kViewHalfHeight * aspect;
  // With a half height of 1, an aspect of 0.5 gives 0.8 * 0.5 / 1.5 = 0.27, so a side point moves
  // from 1.5 to 0.4, which is 80% of the half width. From an aspect of 1.875 up the cap of 1
  // leaves the points where they are.
  return std::min(1.f, 0.8f * halfWidth / 1.5f);
}

float FireworkLauncher::Between(eng::Vec2 range) {
  // The distribution requires its low end not to exceed its high end; a reversed range such as {1,
  // 0.5} collapses to 1 instead of breaking that.
  return std::uniform_real_distribution<float>(range.x, std::max(range.x, range.y))(rng_);
}

void FireworkLauncher::OnEnable() {
  thisTransform = gameObject();
  // Stopping by name first keeps a second enable from running two loops side by side.
  StopCoroutine("GenerateFireworkCor");
  if (gameObject()->activeInHierarchy()) StartCoroutine(GenerateFireworkCor(), "GenerateFireworkCor");
}

void FireworkLauncher::OnDisable() {
  // The loop stops before the cleanup, so no new firework can follow the ones being removed.
  StopCoroutine("GenerateFireworkCor");
  ClearLaunched();
}

void FireworkLauncher::OnDestroy() { ClearLaunched(); }

void FireworkLauncher::ClearLaunched() {
  for (auto& b : fireworkPoint)
    if (eng::GameObject* go = b.get()) eng::Destroy(go);
  fireworkPoint.clear();
}

eng::Routine FireworkLauncher::GenerateFireworkCor() {
  co_await eng::Wait(kFirstWait);
  while (enabled()) {
    const int more = std::uniform_int_distribution<int>(1, 2)(rng_);
    for (int counter = 0;; ++counter) {
      Launch();
      // This pause also follows the last firework of a burst, so with the default ranges the next
      // burst comes 0.75 to 1.55 s after it.
      co_await eng::Wait(Between(delayFromOneToAnother));
      if (counter + 1 >= more) break;
    }
    co_await eng::Wait(Between(delay));
  }
}

void FireworkLauncher::Launch() {
  // Handles of fireworks that have burnt out are dropped here, which keeps the list from growing
  // during a long show.
  std::erase_if(fireworkPoint, [](const auto& b) { return !b; });
  if (fireworks.empty()) return;
  // Integer division turns 100-399 into 1, 2 or 3 with equal chance, so a draw of 250 gives point
  // 1, the top.
  const int c = std::uniform_int_distribution<int>(100, 399)(rng_) / 100 - 1;
  const std::string& path = fireworks[std::uniform_int_distribution<std::size_t>(0, fireworks.size() - 1)(rng_)];
  eng::GameObject* parent = thisTransform ? thisTransform.get() : gameObject();
  eng::GameObject* burst = TemplatesManager::Create(path, parent);
  if (!burst) {
    eng::log::error("FireworkLauncher: no firework " + eng::log::cut(path));
    return;
  }
  eng::Vec3 offset = PointOffset(c, std::uniform_real_distribution<float>(0, 1)(rng_));
  // The casts avoid integer division, which would turn 1080 / 1920 into 0, and the floor of 1
  // avoids dividing by a zero height.
  offset.x *= Fit(float(eng::Device::ScreenWidth()) / float(std::max(1, eng::Device::ScreenHeight())));
  const eng::Vec3 middle = parent->position();
  burst->setPosition({middle.x + offset.x, middle.y + offset.y, middle.z});
  burst->setLocalEulerAngles({0, 0, 0});
  burst->setLocalScale({0.1f, 0.1f, 1});
  eng::ui::TweenScale::Begin(burst, burstSeconds * 0.5f, {kBurstScale, kBurstScale, 1})->method = eng::Ease::OutCubic;
  // The fade waits for the first half of the life to pass: with 1.2 s the picture grows until 0.6
  // s, then fades until 1.2 s, when the object is destroyed.
  auto* fade = eng::ui::TweenAlpha::Begin(burst, burstSeconds * 0.5f, 0);
  fade->delay = burstSeconds * 0.5f;
  eng::Destroy(burst, burstSeconds);
  fireworkPoint.emplace_back(burst);
}

}  // namespace sky
