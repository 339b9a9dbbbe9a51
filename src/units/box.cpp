/*
 * A box moves one way: Start makes it collectable and lists it with the spawner when its sid is
 * the spawned one, a tap in the player's own world leads to Collect, and Collect ends by starting
 * the coroutine that takes the object away. needCollect guards the payment and is cleared before
 * anything is paid, while inSpawner_ remembers whether the spawner still has to be told.
 */
#include "units/box.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>
#include <random>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/sprite_renderer.h"
#include "units/spawn_manager.h"

namespace sky {
namespace json = boost::json;

void Box::Start() {
  if (started_) return;
  started_ = true;
  needCollect = true;
  if (const json::value* entry = StorageEntry()) {
    type = eng::json::getString(*entry, "type");
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  }
  if (sid == kSpawnedSid) AddToSpawner();
}

void Box::Clicked() {
  App* app = App::instance();
  if (app && app->isFriendWorld) return;
  if (needCollect) Collect(false);
}

// The map is taken by value, so erasing the currencies leaves the caller's map alone. With 50
// coins, 5 experience and items 101 and 102, both currencies are copied over, n is 2, and a draw
// of 1 adds item 102 with its full count.
std::map<int, int> Box::GetRandomBonusFrom_3(std::map<int, int> bonus, int (*draw)(int)) {
  std::map<int, int> result;
  for (int currency : {Stock::COINS, Stock::EXP})
    if (auto it = bonus.find(currency); it != bonus.end()) {
      result[currency] = it->second;
      bonus.erase(it);
    }
  if (!bonus.empty()) {
    const int n = static_cast<int>(bonus.size());
    // The clamp keeps the step inside the map even when the draw returns a number outside its
    // range.
    const int i = std::clamp((draw ? draw(n) : UniformDraw(n)), 0, n - 1);
    auto it = std::next(bonus.begin(), i);
    result[it->first] = it->second;
  }
  return result;
}

void Box::Collect(bool) {
  if (!needCollect) return;
  if (!animated && stage.size() > 1)
    if (SpriteRenderer* s = sprite()) s->sprite = stage[1];
  needCollect = false;
  const json::value* entry = StorageEntry();
  std::string treasure;
  if (const json::value* t = entry ? eng::json::find(*entry, "treasure") : nullptr) treasure = eng::json::asString(*t);
  treasure.erase(std::remove(treasure.begin(), treasure.end(), '"'), treasure.end());
  std::map<int, int> bonus;
  // Without a treasure table or a roll the bonus stays empty, and the box is still recorded as
  // removed and goes.
  if (Treasures* t = Treasures::instance()) bonus = t->Generate(treasure, false).value_or(std::map<int, int>{});
  if (thisBoxType == BoxType::FROM_ACTION) bonus = GetRandomBonusFrom_3(std::move(bonus));
  if (Stock* stock = Stock::instance()) stock->AddAll(bonus);
  // The payment and the record of the removal go into the same save: a pause or a kill during the
  // 2 s wait can then neither pay the box twice nor lose its reward.
  if (UserController* uc = UserController::instance()) uc->DestroyUnit(gameObject());
  if (Treasures* t = Treasures::instance()) t->InstantiateBonus(bonus, gameObject()->position(), true);
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "storage", sid, 0.5);
  StartCoroutine(Destroy(), "Destroy");
}

eng::Routine Box::Destroy() {
  Replace* rep = replace();
  if (rep) Replace::GenerateParticle(7, gameObject(), {}, 5, {});
  co_await eng::Wait(2);
  // Asked for again, because the component may have gone during the wait.
  rep = replace();
  if (rep) rep->FreeAfterDelete();
  // This clears inSpawner_ before the object dies, so OnDestroy does not unlist it a second time;
  // OnDestroy covers a box that goes unopened.
  Remove();
  // The unit's container under the island goes with it.
  eng::Destroy(rep ? rep->Root() : gameObject());
}

void Box::OnHelp(const OnHelpParameter*) { MarkWithArrowSec(0); }

void Box::AfterPurchase() { MarkWithArrowSec(0); }

void Box::MarkWithArrowSec(float time) {
  if (HasArrow) return;
  MarkWithArrow(ARROW_OFFSETY);
  StartCoroutine(ArrowLifeTime(time > 0 ? static_cast<int>(time) : arrowLifeTime), "ArrowLifeTime");
}

void Box::AddToSpawner() {
  if (inSpawner_) return;
  if (SpawnManager* m = SpawnManager::instance()) {
    inSpawner_ = true;
    m->AddUnitToList(this);
  }
}

void Box::Remove() {
  // An opened box of another sid still asks the spawner of its sid for a replacement.
  if (SpawnManager* m = SpawnManager::instance()) m->RemoveUnitFromList(this);
  inSpawner_ = false;
}

int Box::GetSid() { return eng::json::asInt(json::value(sid)); }

void Box::OnDestroy() {
  if (inSpawner_) Remove();
  Unit::OnDestroy();
}

void Box::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("stage", stage);
  v.Field("animated", animated);
  int t = static_cast<int>(thisBoxType);
  v.Field("thisBoxType", t);
  thisBoxType = static_cast<BoxType>(t);
}

}  // namespace sky
