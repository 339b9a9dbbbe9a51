/*
 * Keeps a production building's recipe queue as two parallel lists of products and counts, and
 * draws it in a row of sprite slots. Create resets the bubble and calls Add for the first recipe;
 * each Add makes its recipe the one that Tick counts down. CompleteProduct switches from the bar
 * to the particles and starts PuchPosition, until the next Add stops it. Take empties the lists
 * except for a product still running.
 */
#include "units/material_sample_queue.h"

#include <boost/json/value.hpp>

#include <random>

#include "core/material_sprite_manager.h"
#include "core/random.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "engine/tween/tween.h"
#include "input/replace.h"
#include "stock/treasures.h"
#include "ui/progress_bar.h"
#include "ui/sprite_renderer.h"
#include "units/building.h"
#include "units/unit.h"

namespace sky {

namespace {

// The picture name of an item id: its "preview" when the sprite manager knows it, else the id.
std::string pictureOf(int sid) {
  MaterialSpriteManager* m = MaterialSpriteManager::instance();
  const SpriteAsset* a = m ? m->GetSprite(sid) : nullptr;
  return a ? a->WorldName() : std::to_string(sid);
}
}  // namespace

SpriteRenderer* MaterialSampleQueue::Slot(std::size_t i) {
  // Missing slots are made up to the index asked for, hidden and 0.5 apart, so slot 3 sits at x
  // 1.5. Callers that want one seen must activate it.
  while (materialsInQueue.size() <= i) {
    auto* go = eng::GameObject::Create("Slot" + std::to_string(materialsInQueue.size()), gameObject());
    go->setLocalPosition({0.5f * static_cast<float>(materialsInQueue.size()), 0, 0});
    go->SetActive(false);
    SpriteRenderer* s = go->AddComponent<SpriteRenderer>();
    s->bounds = {-0.22f, -0.22f, 0.44f, 0.44f};
    if (const SpriteRenderer* own = unit ? unit->sprite() : nullptr) {
      s->sortingLayerName = own->sortingLayerName;
      s->order = own->order + 3;
    }
    materialsInQueue.emplace_back(s);
  }
  return materialsInQueue[i].get();
}

std::string MaterialSampleQueue::SlotSprite(std::size_t i) const {
  if (i >= materialsInQueue.size()) return {};
  const SpriteRenderer* s = materialsInQueue[i].get();
  return s && s->gameObject()->activeSelf() ? s->sprite : std::string();
}

void MaterialSampleQueue::ShowRunning(bool running) {
  if (background) background->SetActive(running);
  if (progressBar) progressBar->SwitchBar(running);
  if (partycles) partycles->gameObject()->SetActive(!running);
}

void MaterialSampleQueue::Create(Unit* owner, const std::string& formulaId, int left) {
  // The unit is set first because SetStartDepth and Slot read its sprite for layer and order.
  unit = owner;
  currentItemNumber = 0;
  SetStartDepth();
  Add(formulaId, left);
}

void MaterialSampleQueue::Add(const std::string& formulaId, int left) {
  StopCoroutine("PuchPosition");
  ShowRunning(true);
  const boost::json::value* r = Recipe(formulaId);
  const int out = RecipeInt(r, "out");
  SpriteRenderer* slot = Slot(static_cast<std::size_t>(currentItemNumber));
  if (!slot->gameObject()->activeSelf()) slot->gameObject()->SetActive(true);
  materialsSid.push_back(out);
  materialsCount.push_back(RecipeInt(r, "count"));
  if (currentItemNumber > 0) {
    // The product shown so far moves to the first free slot after 0.
    for (std::size_t i = 1; i <= static_cast<std::size_t>(currentItemNumber); ++i) {
      // Adding A, B, C: B moves A to slot 1; C finds slot 1 taken and moves B to slot 2, leaving C
      // in slot 0. The move has to come before slot 0 gets its new picture, or the old one would
      // be lost.
      SpriteRenderer* s = Slot(i);
      if (s->hasSprite()) continue;
      s->sprite = Slot(0)->sprite;
      s->gameObject()->SetActive(true);
      break;
    }
  }
  Slot(0)->sprite = pictureOf(out);
  ++currentItemNumber;
  leftTime = left;
  productTime = RecipeInt(r, "time");
  // With 30 of 120 seconds left the bar stands at 0.75. A recipe without a time shows a full bar
  // and avoids dividing by zero.
  SetProgress(productTime > 0 ? 1.f - static_cast<float>(leftTime) / static_cast<float>(productTime) : 1.f);
  StopCoroutine("Tick");
  StartCoroutine(Tick(), "Tick");
}

eng::Routine MaterialSampleQueue::Tick() {
  while (leftTime >= 1) {
    co_await eng::Wait(1);
    --leftTime;
    SetProgress(productTime > 0 ? 1.f - static_cast<float>(leftTime) / static_cast<float>(productTime) : 1.f);
  }
  CompleteProduct();
}

void MaterialSampleQueue::CompleteProduct() {
  leftTime = 0;
  ShowRunning(false);
  // Finish gets here while Tick may still be waiting, so the countdown is stopped by name.
  // PuchPosition is stopped before its start, so one loop runs.
  StopCoroutine("Tick");
  StopCoroutine("PuchPosition");
  StartCoroutine(PuchPosition(), "PuchPosition");
}

void MaterialSampleQueue::RefreshTime(int left) {
  // A running Tick counts on from this value. If it is 0, Tick wakes, goes to -1 and leaves its
  // loop, and CompleteProduct puts leftTime back to 0.
  leftTime = left;
  SetProgress(productTime > 0 ? 1.f - static_cast<float>(leftTime) / static_cast<float>(productTime) : 1.f);
}

std::map<int, int> MaterialSampleQueue::Take() {
  std::map<int, int> sum;
  const bool running = leftTime > 0;
  for (std::size_t i = materialsSid.size(); i-- > 0;) {
    // The last entry is the product still being made, so it is not handed out. With products 5, 7,
    // 5, counts 1, 2, 1 and time left, the sum is 5:1 and 7:2, and the last 5 stays queued.
    if (running && i + 1 == materialsSid.size()) continue;
    sum[materialsSid[i]] += materialsCount[i];
  }
  // The icons start from this object's position, so they are dropped before the bubble is
  // destroyed.
  TakeBonus(sum);
  if (leftTime < 1) {
    eng::Destroy(gameObject());
    return sum;
  }
  // From here one product is running and its picture is already in slot 0. Clearing the other
  // slots lets Add find slot 1 free again.
  currentItemNumber = 1;
  for (std::size_t i = 1; i < materialsInQueue.size(); ++i)
    if (SpriteRenderer* s = materialsInQueue[i].get()) {
      s->sprite.clear();
      s->gameObject()->SetActive(false);
    }
  materialsSid.erase(materialsSid.begin(), materialsSid.end() - 1);
  materialsCount.erase(materialsCount.begin(), materialsCount.end() - 1);
  return sum;
}

void MaterialSampleQueue::TakeBonus(const std::map<int, int>& bonus) {
  // Only the icons: the building adds the goods themselves. The drop runs on the loot service, so it
  // goes on when the bubble is removed right after.
  if (bonus.empty()) return;
  Treasures::instance()->InstantiateBonus(bonus, gameObject()->position(), true);
}

void MaterialSampleQueue::SetStartDepth() {
  Unit* u = unit.get();
  SpriteRenderer* own = u ? u->sprite() : nullptr;
  if (!own) return;
  Replace* r = u->replace();
  const std::string layer = r ? r->oldSortingLayerName : own->sortingLayerName;
  for (SpriteRenderer* s : gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) {
    if (CheckCloud(s)) continue;
    s->sortingLayerName = layer;
    // The renderer's own order is added in, which keeps the bubble's parts in their order among
    // themselves: a part at 1 over a unit at 10 becomes 13. A second call would add the offset
    // again.
    s->order = own->order + s->order + 2;
  }
}

void MaterialSampleQueue::SetProgress(float progress) {
  if (progressBar) progressBar->SetProgress(progress);
}

void MaterialSampleQueue::Resize(float scale) {
  // The factors multiply to about 0.574, so a scale of 1 gives particles a start size of about 2.
  const float s = scale * 0.75f * 0.9f * 0.85f;
  eng::Tweens::ScaleTo(gameObject(), {s, s, s}, 0.5f).owner(this);
  if (partycles) partycles->startSize = s * 3.5f;
}

void MaterialSampleQueue::MouseUp() {
  App* app = App::instance();
  if (app && app->replaceMode) return;
  Unit* u = unit.get();
  if (!u) return;
  // The pick is stored before the tap is passed on, so it already names this unit when Clicked
  // runs.
  if (app) app->pickedUnit = u->gameObject();
  u->Clicked();
}

eng::Routine MaterialSampleQueue::PuchPosition() {
  for (;;) {
    std::uniform_real_distribution<float> wait(5.f, 10.f);
    co_await eng::Wait(wait(Rng()));
    int index = 1;
    // Slot 0 is left out. With four items the punch lands on slot 1, 2 or 3; with two or fewer the
    // index stays 1, and nothing moves if that slot was not made.
    if (currentItemNumber > 2) index = std::uniform_int_distribution<int>(1, currentItemNumber - 1)(Rng());
    if (static_cast<std::size_t>(index) < materialsInQueue.size())
      if (SpriteRenderer* s = materialsInQueue[index].get()) {
        eng::GameObject* go = s->gameObject();
        eng::Tweens::PunchPosition(go, {0, go->localScale().x * 0.5f, 0}, 2.f).owner(this);
      }
  }
}

void MaterialSampleQueue::VisitFields(eng::FieldVisitor& v) {
  Cloud::VisitFields(v);
  v.Field("currentItemNumber", currentItemNumber);
}

}  // namespace sky
