/*
 * Runs one expedition's bubble from the countdown to the payout. Initialization needs personages
 * filled beforehand: it lays out the icons, derives the time left and starts Check, which counts
 * down once a second, while a server time sync recomputes the count from finishTime.
 * CompleteProduct follows at zero, or at once when the time has already passed, and turns the
 * first icon into the chest. The tap on it clears the house, collects the unit, rolls the rewards,
 * tells InstanceManager and destroys the bubble.
 */
#include "workers/instance_sample.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/random.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/scene.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/progress_bar.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"
#include "workers/instance.h"
#include "workers/instance_manager.h"

namespace sky {
namespace json = boost::json;

void InstanceSample::VisitFields(eng::FieldVisitor& v) {
  Cloud::VisitFields(v);
  v.Field("progressBar", progressBar);
  v.Field("background", background);
  v.Field("CharacterElementGO", CharacterElementGO);
  v.Field("chestSparks", chestSparks);
}

void InstanceSample::OnFirstFrame() {
  Cloud::OnFirstFrame();
  FindHouse();
  // The callback holds a bare pointer to this bubble, so OnDestroy must remove it. The token test
  // keeps the subscription single.
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void InstanceSample::OnDestroy() {
  Cloud::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

void InstanceSample::Resize(float scale) { Cloud::Resize(scale * 1.2f); }

// The house may sit on the bubble's parent or on one of the parent's children; the parent is tried
// first, then the first child that has one. Without a parent curInstance stays as it was.
void InstanceSample::FindHouse() {
  eng::GameObject* parent = gameObject()->parent();
  if (!parent) return;
  Instance* house = parent->GetComponent<Instance>();
  if (!house)
    for (eng::GameObject* child : parent->children())
      if ((house = child->GetComponent<Instance>())) break;
  curInstance = house;
}

// ---- The heroes' row ----

float InstanceSample::CharacterX(int i, int n) {
  // The row is centred on x = 0 with a step of twice the width's size. The width is negative, so
  // the first term is the left end: for n = 3 the icons stand at -1.178, 0 and 1.178.
  return CHAR_WIDTH_ELEMENT * static_cast<float>(n - 1) + 2 * std::fabs(CHAR_WIDTH_ELEMENT) * static_cast<float>(i);
}

void InstanceSample::PlaceSprite(eng::GameObject* spriteTransform, int sid) {
  if (!spriteTransform) return;
  switch (sid) {
    case 162: spriteTransform->setLocalPosition({0, 0.08f, 0}); break;
    case 163: spriteTransform->setLocalPosition({-0.015f, 0.075f, 0}); break;
    case 532: spriteTransform->setLocalPosition({0.005f, 0.068f, 0}); break;
    case 292: spriteTransform->setLocalPosition({-0.025f, 0.15f, 0}); break;
    // Other sids leave the picture where it already stands.
    default: break;
  }
}

namespace {
// The picture of an icon: its own renderer, else its first child's.
SpriteRenderer* instanceIconPicture(eng::GameObject* icon) {
  if (!icon) return nullptr;
  // The children are searched first and the icon's own renderer is the fallback. Renderers that
  // CheckCloud accepts are passed over, so the cloud's picture is not replaced by a hero's.
  for (eng::GameObject* child : icon->children())
    if (auto* r = child->GetComponent<SpriteRenderer>(); r && !Cloud::CheckCloud(r)) return r;
  return icon->GetComponent<SpriteRenderer>();
}
}  // namespace

void InstanceSample::setCharacterSprite(eng::GameObject* charElement, int sid) {
  SpriteRenderer* picture = instanceIconPicture(charElement);
  if (!picture) return;
  const MaterialSpriteManager* m = MaterialSpriteManager::instance();
  // A hero's picture is the shop's (by its item's preview).
  const SpriteAsset* a = m ? m->GetSprite(std::to_string(sid)) : nullptr;
  picture->sprite = a ? a->WorldName() : std::to_string(sid);
  PlaceSprite(picture->gameObject(), sid);
}

void InstanceSample::setCharacterPosition(eng::GameObject* charElement, float x) {
  if (!charElement) return;
  eng::Vec3 p = charElement->localPosition();
  p.x = x;
  charElement->setLocalPosition(p);
}

void InstanceSample::setCollider() {
  // The capsule grows with the party: three heroes give a height of 3.24.
  if (auto* c = GetComponent<eng::CapsuleCollider>())
    c->height = CHAR_COLLIDER_HEIGHT_FOR_ONE * static_cast<float>(personages.size());
}

void InstanceSample::SwitchCollider(bool on) {
  if (auto* c = GetComponent<eng::Collider>()) c->SetEnabled(on);
}

void InstanceSample::deleteNewGO() {
  // Only the clones are listed here, so CharacterElementGO survives and can become the chest.
  for (auto& icon : extraIcons)
    if (eng::GameObject* go = icon.get()) eng::DestroyImmediate(go);
  extraIcons.clear();
}

void InstanceSample::resetBasicGO() { setCharacterPosition(CharacterElementGO.get(), 0); }

void InstanceSample::setCompleteProductSprite() {
  SpriteRenderer* picture = instanceIconPicture(CharacterElementGO.get());
  if (!picture) return;
  const MaterialSpriteManager* m = MaterialSpriteManager::instance();
  const SpriteAsset* a = m ? m->GetSpriteByNameFull(COMPLETE_SPRITE_NAME) : nullptr;
  picture->sprite = a ? a->WorldName() : COMPLETE_SPRITE_NAME;
  picture->gameObject()->setLocalPosition({0, 0, 0});
}

// ---- Running ----

void InstanceSample::Initialization(int start, int finish) {
  eng::GameObject* first = CharacterElementGO.get();
  const int n = static_cast<int>(personages.size());
  for (int i = 0; i < n; ++i) {
    eng::GameObject* icon = first;
    // The first hero uses CharacterElementGO itself; each further one gets a clone, remembered in
    // extraIcons for deleteNewGO. The clone takes over the transform of the first icon, and only
    // its x is changed below.
    if (i > 0 && first) {
      icon = eng::Instantiate(first, gameObject());
      icon->setLocalScale(first->localScale());
      icon->setLocalPosition(first->localPosition());
      icon->setLocalEulerAngles(first->localEulerAngles());
      extraIcons.emplace_back(icon);
    }
    setCharacterSprite(icon, personages[i]);
    setCharacterPosition(icon, CharacterX(i, n));
  }
  setCollider();
  startTime = start;
  finishTime = finish;
  allTime = static_cast<float>(finish - start);
  // The time left comes from the clock and not from the duration, so an expedition resumed halfway
  // goes on at the right second. With start 1000, finish 1600 and now 1450, allTime is 600,
  // leftTime 150 and the bar stands at 0.75.
  leftTime = finish - Unit::Now();
  if (leftTime < 1) {
    CompleteProduct();
    return;
  }
  // The collider stays off until CompleteProduct switches it on, so that the running bubble is not
  // tapped as a chest.
  SwitchCollider(false);
  FindHouse();
  SetProgress();
  // Stopping the earlier routine first keeps a repeated Initialization from running two countdowns
  // on the same leftTime.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
}

void InstanceSample::SetProgress() {
  // A duration of zero or less counts as full and avoids the division. The clamp holds the bar
  // within its ends when leftTime is negative or larger than allTime.
  if (progressBar)
    progressBar->SetProgress(std::clamp(allTime > 0 ? 1.f - static_cast<float>(leftTime) / allTime : 1.f, 0.f, 1.f));
}

eng::Routine InstanceSample::Check() {
  // The condition reads leftTime anew after each wait, so a sync that sets it to 0 ends the
  // expedition at the next tick, not within RefreshTime.
  while (leftTime >= 1) {
    co_await eng::Wait(1);
    --leftTime;
    SetProgress();
  }
  CompleteProduct();
}

void InstanceSample::RefreshTime() {
  leftTime = finishTime - Unit::Now();
  SetProgress();
}

void InstanceSample::CompleteProduct() {
  // The clones go and the first icon returns to x = 0 before the chest picture is set, so one
  // centred chest remains of the row.
  deleteNewGO();
  resetBasicGO();
  setCompleteProductSprite();
  leftTime = 0;
  complete_ = true;
  SwitchCollider(true);
  if (progressBar) progressBar->SwitchBar(false);
  if (background) background->SetActive(false);
  if (partycles) partycles->gameObject()->SetActive(true);
  if (chestSparks) chestSparks->gameObject()->SetActive(true);
  gameObject()->SetActive(true);
  StopCoroutine("Check");
  StopCoroutine("PuchPosition");
  StartCoroutine(PuchPosition(), "PuchPosition");
}

// ---- Collecting ----

int InstanceSample::Chance(int sid, const std::vector<int>& heroes) {
  const json::value* storage = App::GetJsonData("storage");
  const json::value* entry = storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
  const json::value* chances = entry ? eng::json::find(*entry, "personages") : nullptr;
  const json::object* o = chances ? chances->if_object() : nullptr;
  // A missing storage entry, or a hero without a chance in it, adds nothing. Heroes with 70 and 50
  // give 70, then 120 cut to 100.
  int chance = 0;
  for (int hero : heroes) {
    if (o)
      if (const json::value* c = o->if_contains(std::to_string(hero))) {
        if (c->is_int64())
          chance += static_cast<int>(c->get_int64());
        else if (c->is_uint64())
          chance += static_cast<int>(c->get_uint64());
        else
          eng::log::error("InstanceSample: the chance of hero " + std::to_string(hero) + " for " +
                          std::to_string(sid) + " is not a whole number; it counts 0");
      }
    chance = std::min(chance, 100);
  }
  return chance;
}

std::map<int, int> InstanceSample::Roll() {
  std::map<int, int> won;
  for (const auto& [sid, count] : sidAndCount) {
    const int chance = Chance(sid, personages);
    const int r = draw ? draw() : std::uniform_int_distribution<int>(0, 999)(Rng());
    // The draw has 1000 equal outcomes and the chance is in percent, hence the factor 10: a chance
    // of 35 wins on 0 to 349. A chance of 0 cannot win and 100 cannot lose.
    if (r >= 10 * chance) continue;
    if (QuestManager* q = QuestManager::instance()) q->CheckAction("instance", "storage", std::to_string(sid), 0.5);
    if (Stock* s = Stock::instance()) s->Add(sid, count, false);
    // A reward listed twice is drawn twice, and the counts won are summed under its sid.
    won[sid] += count;
  }
  return won;
}

void InstanceSample::MouseUp() {
  Cloud::MouseUp();
  // The chest pays once, even when a second tap reaches it before its object is gone.
  if (collected_) return;
  collected_ = true;
  if (!curInstance) FindHouse();
  Instance* house = curInstance.get();
  if (house) house->clearUnits();
  eng::GameObject* parent = gameObject()->parent();
  // The unit is looked up as FindHouse looks up the house: on the parent, then among its children.
  Unit* unit = parent ? parent->GetComponent<Unit>() : nullptr;
  if (!unit && parent)
    for (eng::GameObject* child : parent->children())
      if ((unit = child->GetComponent<Unit>())) break;
  if (unit) unit->Collect(false);
  const std::map<int, int> won = Roll();
  // The bonus starts at the bubble's own position, so it is made before the bubble is destroyed.
  // Roll has already added the rewards to the stock.
  if (!won.empty())
    if (Treasures* t = Treasures::instance()) t->InstantiateBonus(won, gameObject()->position(), true);
  if (InstanceManager* m = InstanceManager::instance())
    m->HideInstanceButton(house ? house->sid : unit ? unit->sid : std::string());
  eng::Destroy(gameObject());
}

}  // namespace sky
