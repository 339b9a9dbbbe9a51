/*
 * Fills and places the bubble that shows what a worker has made, and passes taps on to that
 * worker. Create binds the worker, picks the picture and then calls SetStartDepth, which needs the
 * bound worker for its sprite order. Take ends the bubble's life after handing its position to the
 * bonus drop.
 */
#include "workers/work_cloud.h"

#include <random>
#include <stdexcept>

#include "core/material_sprite_manager.h"
#include "core/random.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "farming/farm_rules.h"
#include "input/replace.h"
#include "stock/treasures.h"
#include "ui/sprite_renderer.h"
#include "workers/worker_unit.h"

namespace sky {

namespace {
bool IsBubbleBackground(const eng::GameObject* go) {
  return go && (go->CompareTag("Cloud") || go->CompareTag("AnimalCloud"));
}
}  // namespace

void WorkCloud::Create(WorkerUnit* worker, const std::string& outMaterialSid) {
  // Bound before anything can throw, so a tap still reaches the worker when the resource has no
  // goods to show.
  unit = worker;
  try {
    const farm::Pairs outs = farm::PairsOf(farm::Storage(outMaterialSid), "outs");
    if (outs.empty()) throw std::runtime_error("the resource " + eng::log::cut(outMaterialSid) + " has no \"outs\"");
    MaterialSpriteManager* m = MaterialSpriteManager::instance();
    const SpriteAsset* asset = m ? m->GetSprite(outs.front().first) : nullptr;
    // Without a sprite asset the item's number itself serves as the picture name.
    const std::string picture = asset ? asset->WorldName() : std::to_string(outs.front().first);
    for (SpriteRenderer* s : gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
      if (!IsBubbleBackground(s->gameObject())) {
        s->sprite = picture;
        break;
      }
    SetStartDepth();
  } catch (const std::exception& e) {
    eng::log::error(std::string("WorkerCloud: ") + e.what());
  }
}

void WorkCloud::SetStartDepth() {
  WorkerUnit* worker = unit.get();
  SpriteRenderer* own = worker ? worker->sprite() : nullptr;
  const Replace* r = worker ? worker->replace() : nullptr;
  if (!own) return;
  for (SpriteRenderer* s : gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) {
    if (IsBubbleBackground(s->gameObject())) continue;
    if (r && !r->oldSortingLayerName.empty()) s->sortingLayerName = r->oldSortingLayerName;
    // The sprite's own order is added in, so this is meant to run once per bubble: with the worker
    // at 10 an icon at 1 becomes 13, and a second run would make it 25.
    s->order = own->order + s->order + 2;
  }
}

void WorkCloud::MouseUp() {
  if (WorkerUnit* worker = unit.get()) worker->Clicked();
}

void WorkCloud::Take(const std::map<int, int>& sidAndCount) {
  if (Treasures* treasures = Treasures::instance())
    treasures->InstantiateBonus(sidAndCount, gameObject()->position(), true);
  // The bubble goes even when there is no Treasures instance to drop the icons.
  eng::Destroy(gameObject());
}

eng::Routine WorkCloud::PuchPosition() {
  co_await eng::Wait(std::uniform_real_distribution<double>(5, 10)(Rng()));
  eng::Tweens::PunchPosition(gameObject(), {0, 0.5f, 0}, 2.f).owner(this);
  // Each run starts its successor, so one start keeps the bubble punching with a fresh random wait
  // each time.
  StartCoroutine(PuchPosition());
}

}  // namespace sky
