/*
 * Removes the clouds over an island's zones once a zone opens. A cover cloud finds its zone from
 * its grid cell, counts taps to offer help, and in Unblock starts to fade and drift away. A
 * floating cloud carries its zone number as a field, listens to the island's OnZoneOpen from Start
 * on, and plays its particle bursts before it is destroyed.
 */
#include "world/clouds.h"

#include <random>

#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/time.h"
#include "input/replace.h"
#include "ui/sprite_renderer.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"
#include "world/island.h"

namespace sky {

// ---- Cover cloud ----

void IslandCloudUnit::Initialize() {
  // Makes later calls do nothing, so the sprite order is raised by 3 only once. Without a Replace
  // nothing is stored, and a later call tries again.
  if (cloudReplace) return;
  Replace* r = Unit::replace();
  if (!r) return;
  cloudReplace = r;
  unitIsland = r->unitIsland;
  if (Island* island = unitIsland.get()) zoneId = island->GetUnitMapId(r->positionInGrid);
  // The picture may sit on a child: the cloud's own object then has no sorting of its own, so a
  // unit drawn under the cloud's edge still takes the taps that land on it.
  if (auto* sprite = GetComponentInChildren<SpriteRenderer>(true)) {
    thisSpriteRenderer = sprite;
    sprite->order += 3;
  }
}

void IslandCloudUnit::Clicked() {
  // Each tap restarts the waiting time, so the five taps need only follow one another within
  // CHECK_WAIT_CLICK, not all fall inside one such span.
  if (checkCoroutineStarted) StopAllCoroutines();
  StartCoroutine(ClickWindow(), "ClickWindow");
  if (++numberClicks >= 5) {
    numberClicks = 0;
    if (WindowManager* wm = WindowManager::instance())
      if (TerritoryHelpWindow* help = wm->territoryHelpWindow()) {
        help->gameObject()->SetActive(true);
        help->Init("");
      }
  }
}

eng::Routine IslandCloudUnit::ClickWindow() {
  checkCoroutineStarted = true;
  co_await eng::Wait(CHECK_WAIT_CLICK);
  checkCoroutineStarted = false;
  numberClicks = 0;
}

void IslandCloudUnit::Unblock(const std::string& mapId) {
  Initialize();
  // A cloud whose own zone is "0" answers the opening of any zone.
  if (zoneId != mapId && zoneId != "0") return;
  // Unsubscribed before the fade, so another zone opening cannot start it twice.
  if (Island* island = unitIsland.get()) island->OnZoneOpen.Remove(eng::HandlerKey{this, "Unblock"});
  StartCoroutine(Fade(), "Fade");
}

void IslandCloudUnit::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  MarkWithArrowSec(3);
}

eng::Routine IslandCloudUnit::Fade() {
  // Taps stop landing on the cloud as soon as it begins to fade.
  for (auto* c : gameObject()->GetComponents<eng::Collider>()) c->SetEnabled(false);
  float alpha = 1;
  static std::mt19937 rng{std::random_device{}()};
  // Half of the 1000 equally likely values send the cloud right, the other half left.
  const float direction = std::uniform_int_distribution<int>(0, 999)(rng) >= 500 ? 1.0f : -1.0f;
  for (;;) {
    SpriteRenderer* sprite = thisSpriteRenderer.get();
    if (!sprite || sprite->color.a <= 0) {
      eng::GameObject* root = gameObject()->parent() ? gameObject()->parent() : gameObject();
      eng::Destroy(root);
      co_return;
    }
    sprite->color = {1, 1, 1, alpha};
    const float dt = eng::Time::deltaTime();
    // Alpha falls by 0.5 a second, so the fade takes about 2 s and the cloud drifts about 2 units
    // meanwhile.
    alpha -= 0.5f * dt;
    eng::Vec3 p = gameObject()->localPosition();
    p.x += direction * dt;
    gameObject()->setLocalPosition(p);
    co_await eng::NextFrame();
  }
}

// ---- Floating cloud ----

void FloatingCloud::Start() {
  Island* island = gameObject()->GetComponentInParent<Island>();
  parentIsland = island;
  if (island)
    listener_ = island->OnZoneOpen.Add([h = eng::Handle<FloatingCloud>(this)](const std::string& mapId) {
      if (h) h->ShowPartycles(mapId);
    });
}

void FloatingCloud::OnDestroy() {
  if (Island* island = parentIsland.get(); island && listener_) island->OnZoneOpen.Remove(listener_);
  listener_ = 0;
}

void FloatingCloud::ShowPartycles(const std::string& mapId) {
  if (mapId != std::to_string(zoneId)) return;
  StartCoroutine(Open(), "Open");
}

// Starts the bursts half a second apart, up to the first empty slot, then waits 2.5 s more. Three
// emitters keep the cloud alive for about 4 s.
eng::Routine FloatingCloud::Open() {
  StartCoroutine(WatchParticles(), "WatchParticles");
  for (std::size_t i = 0; i < explosionParticles.size(); ++i) {
    eng::ParticleEmitter* p = explosionParticles[i];
    if (!p) break;
    p->Play();
    co_await eng::Wait(0.5);
  }
  co_await eng::Wait(2.5);
  eng::Destroy(gameObject());
}

eng::Routine FloatingCloud::WatchParticles() {
  // Sized once here, so explosionParticles must not grow while the loop runs.
  particleTime.assign(explosionParticles.size(), 0.0f);
  for (;;) {
    co_await eng::Wait(0.1);
    for (std::size_t i = 0; i < explosionParticles.size(); ++i) {
      eng::ParticleEmitter* p = explosionParticles[i];
      if (!p || !p->gameObject()->activeInHierarchy() || !p->isPlaying()) continue;
      particleTime[i] += 0.1f;
      // Thirty additions of 0.1f may end just under 3, so the small margin avoids one extra tick.
      // The emitter is switched off after its children.
      if (particleTime[i] >= 3.0f - 1e-4f) {
        for (auto* child : p->gameObject()->GetComponentsInChildren<eng::ParticleEmitter>(true))
          child->gameObject()->SetActive(false);
        p->gameObject()->SetActive(false);
      }
    }
  }
}

void FloatingCloud::VisitFields(eng::FieldVisitor& v) {
  v.Field("explosionParticles", explosionParticles);
  v.Field("zoneId", zoneId);
}

void RegisterCloudComponents() {
  eng::ComponentTypes::Register<IslandCloudUnit>();
  eng::ComponentTypes::Register<FloatingCloud>();
}

}  // namespace sky
