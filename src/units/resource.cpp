/*
 * Runs a resource unit from its configuration to its removal. Start loads price, products and
 * capacity; taps and held presses do not collect by themselves but raise a click event on
 * UserController. CanCollect tests level and price and tells the player why it refuses, while
 * Collect pays out one kick without repeating the level test, so the check belongs before it.
 * MakeDamage pays out several blows in one go. Both wear down the same capacity, save it as it
 * drops, and end in Removal, which acts once.
 */
#include "units/resource.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/templates_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "events/event_system_manager.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "quests/daily_quest_sample.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/hud_text.h"
#include "ui/simple_window.h"
#include "ui/small_tweens.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/resource_hand.h"
#include "units/resource_highlight.h"
#include "units/spawn_manager.h"
#include "world/island.h"

namespace sky {
namespace json = boost::json;

namespace {
using items::kEnergy;
// Item id whose presence in the stock lets CanCollect pass in a friend's world.
constexpr int kGuestEnergy = 285;

// Pairs {item id: count} of an object node; keys that are no number are skipped.
std::map<int, int> pairs(const json::value* node) {
  // An absent or non-object node gives an empty map, so callers can pass the result of a find
  // without testing it.
  std::map<int, int> out;
  if (!node || !node->is_object()) return out;
  for (const auto& kv : node->as_object()) {
    auto id = eng::json::parseInt64(std::string(kv.key()));
    if (!id) continue;
    out[static_cast<int>(*id)] = eng::json::asInt(kv.value());
  }
  return out;
}

// The same pairs in their written order.
std::vector<std::pair<int, int>> orderedPairs(const json::value* node) {
  // CanCollect stops at the first item that is short, so the written order of require decides what
  // the player is told; a map would sort it by id.
  std::vector<std::pair<int, int>> out;
  if (!node || !node->is_object()) return out;
  for (const auto& kv : node->as_object()) {
    auto id = eng::json::parseInt64(std::string(kv.key()));
    if (id) out.emplace_back(static_cast<int>(*id), eng::json::asInt(kv.value()));
  }
  return out;
}

// Adds each item of FROM that INTO does not hold yet.
void addMissing(std::map<int, int>& into, const std::map<int, int>& from) {
  // emplace leaves a held item alone: {5: 2} merged with {5: 9, 7: 1} gives {5: 2, 7: 1}, not a
  // sum.
  for (const auto& [id, count] : from) into.emplace(id, count);
}

// No manager, no name or no result comes back as an empty map, which callers can merge as it is.
std::map<int, int> roll(const std::string& treasure, bool needAdditional) {
  Treasures* t = Treasures::instance();
  if (!t || treasure.empty()) return {};
  return t->Generate(treasure, needAdditional).value_or(std::map<int, int>{});
}

void message(const std::string& titleKey, const std::string& textKey, Window* after = nullptr) {
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* w = wm ? wm->simpleWindow() : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  w->Initialization(window_services::Text(titleKey), window_services::Text(textKey), "", false, "");
  if (after) w->OpenWindowAfter(after);
}
}  // namespace

void Resource::Start() {
  // A second run would read capacity afresh from its source and subscribe the unit's setup steps
  // again, so Start works once.
  if (started_) return;
  started_ = true;
  if (eng::GameObject* hand = eng::FindObject("ResourceHand")) resourceHand = hand->GetComponent<ResourceHand>();
  isBlocked_ = false;
  // Must be read before any highlight, because Highlight(false) puts this material back.
  if (SpriteRenderer* s = sprite()) base_mat = s->material;
  if (MaterialSpriteManager* msm = MaterialSpriteManager::instance()) outline_mat = msm->outlineMaterial;
  AddToSpawner();
  damage = 0;

  const json::value* entry = StorageEntry();
  Replace* rep = replace();
  // A unit from the shop starts with the configured capacity, or 0 without an entry; others go on
  // from initializationData.
  if (rep && rep->fromShop)
    capacity = entry ? eng::json::getInt(*entry, "capacity") : 0;
  else
    capacity = initializationData.capacity;
  if (entry) {
    require = orderedPairs(eng::json::find(*entry, "require"));
    unitLevel = eng::json::getInt(*entry, "level");
    // An absent or empty dignore keeps the present flag; otherwise the flag is true just for "1".
    if (std::string d = eng::json::getString(*entry, "dignore"); !d.empty()) ignoreFireWorks = d == "1";
    if (eng::json::find(*entry, "take")) take = eng::json::getString(*entry, "take");
    sidCountProductMaterial = pairs(eng::json::find(*entry, "outs"));
    type = "resource";
  } else {
    eng::log::error("Resource " + eng::log::cut(sid) + ": no configuration");
  }
  static const char* kQuestMarked[] = {"2468", "2469", "2470", "2471", "2472", "2473"};
  for (const char* s : kQuestMarked)
    if (sid == s) CreateQuestMark();
  SaveUnit();
}

// ---- Taps ----

void Resource::MouseDown() {
  // firstClick is true for one second after an accepted tap, so a press in that time starts the
  // repeating clicks of addResource; a first press starts none.
  if (firstClick) {
    clicked = true;
    StartCoroutine(addResource(), "addResource");
  }
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("resource", "one_click", sid, 0.5);
}

eng::Routine Resource::addResource() {
  for (;;) {
    WindowManager* wm = WindowManager::instance();
    App* app = App::instance();
    Replace* rep = replace();
    // Tested anew each round, so a release, an open window, a drag or replace mode ends the
    // repetition; until then a click is raised about every 0.1 s.
    if (!clicked || (wm && wm->GetLastOpenWindow()) || (rep && rep->dragged) || (app && app->replaceMode)) co_return;
    co_await eng::Wait(0.1);
    // The press may have ended during the wait.
    if (!clicked) co_return;
    RaiseClick();
  }
}

eng::Routine Resource::checkSeconds() {
  firstClick = true;
  co_await eng::Wait(1);
  firstClick = false;
}

void Resource::Clicked() {
  // Clearing the flag stops a running addResource. Within the second of firstClick this is all a
  // tap does, as the hold loop raises its own clicks.
  clicked = false;
  if (firstClick) return;
  if (!RaycastToUnit::instance() || !RaycastToUnit::canEnter) return;
  Replace* rep = replace();
  if (!(rep && rep->dragged)) StartCoroutine(checkSeconds(), "checkSeconds");
  RaiseClick();
}

void Resource::RaiseClick() {
  if (UserController* uc = UserController::instance()) uc->InvokeClickResourceEvent(this);
}

// ---- Kicks ----

bool Resource::CanCollect() {
  // The level test comes first and holds in a friend's world too. At home the first short item of
  // require ends the check: energy brings a message, another item the purchase window. For a guest
  // require is ignored, and a positive count of guest energy or of freeGuestFantasy is enough.
  UserController* uc = UserController::instance();
  if (uc && uc->userLevel < unitLevel) {
    message("flash:1382952380330", "flash:1449506647296");
    return false;
  }
  Stock* stock = Stock::instance();
  if (!FriendWorld()) {
    for (const auto& [item, count] : require) {
      // A missing stock counts as short, so a priced resource cannot pass without one.
      const bool shortOf = !stock || !stock->CheckMaterial(item) || stock->GetMaterialCount(item) < count;
      if (!shortOf) continue;
      if (item == kEnergy) {
        message("flash:1382952380330", "flash:1406535249022");
      } else {
        const json::value* storage = App::GetJsonData("storage");
        const json::value* info = storage ? eng::json::find(*storage, std::to_string(item)) : nullptr;
        const std::string view = info ? eng::json::getString(*info, "view") : "";
        PurchaseWindow::instance()->Initialization(view, window_services::Text("storage:" + std::to_string(item) + ":title"),
                                                   std::to_string(item));
      }
      return false;
    }
    return true;
  }
  if ((stock && stock->GetMaterialCount(kGuestEnergy) > 0) || (stock && stock->freeGuestFantasy > 0)) return true;
  PurchaseWindow::instance()->Initialization("GuestEnergy", "flash:1396252152417", "");
  return false;
}

void Resource::Collect() {
  if (auto* tween = GetComponent<TreeCollectTween>()) tween->AnimateResource(gameObject());
  const json::value* entry = StorageEntry();
  const bool guest = FriendWorld();
  allMaterials = roll(entry ? eng::json::getString(*entry, "treasure") : "", guest);
  UserController* uc = UserController::instance();
  // Island goods fill in beside the unit's own treasure; an item rolled by both keeps the unit's
  // count.
  if (uc && uc->isTreasureIsland == 1) {
    const json::value* storage = App::GetJsonData("storage");
    const json::value* island = storage ? eng::json::find(*storage, eng::SceneManager::ActiveSceneName()) : nullptr;
    addMissing(allMaterials, roll(island ? eng::json::getString(*island, "treasure") : "", false));
  }
  Stock* stock = Stock::instance();
  if (!guest) addMissing(allMaterials, sidCountProductMaterial);
  if (guest) {
    // A guest kick has to be granted by MakeGuestAction; when canMake stays false, the method
    // leaves before goods reach the stock or capacity drops.
    bool canMake = false;
    if (stock) stock->MakeGuestAction(canMake);
    if (!canMake) return;
  } else if (capacity == 1 && entry) {
    // etreasure belongs to the last kick at home; capacity is still 1 here because it is handled
    // further down.
    if (std::string e = eng::json::getString(*entry, "etreasure"); !e.empty()) addMissing(allMaterials, roll(e, false));
  }
  if (stock) stock->AddAll(allMaterials);
  const std::map<int, int> cost = RequireMap();
  // The price is taken whole or not at all. Goods go in first, so a product of this kick can count
  // toward it.
  if (!guest && stock && stock->CheckMaterial(cost)) {
    if (EventSystemManager* events = EventSystemManager::instance()) {
      auto energy = cost.find(kEnergy);
      // A price without energy is reported to the events as 150.
      events->CheckAction(this, energy != cost.end() ? energy->second : 150, "");
    }
    stock->TakeAll(cost);
  }
  if (Treasures* t = Treasures::instance())
    t->InstantiateBonus(allMaterials, gameObject()->position() + eng::Vec3{0, 1, 0}, false);
  if (!guest) {
    const SpriteRenderer* s = sprite();
    const float w = s ? s->bounds.width : 0, h = s ? s->bounds.height : 0;
    for (const auto& [item, count] : require) {
      eng::GameObject* text =
          HUDText::CreateTextUnparent("-" + std::to_string(count), 32000, {-(w * 0.5f), h, 0}, gameObject(), false);
      if (!text) continue;
      HUDText::SetTextParams(text, eng::Color::white(), 0.025f);
      HUDText::AttachSprite(text, item, {0.25f, 0.25f, 1});
    }
  }
  // Capacity 3 becomes 2, is saved and counts as a kick; at 1 the unit goes instead, and Removal
  // raises the remove action.
  if (capacity > 1) {
    --capacity;
    SaveUnit();
    if (QuestManager* q = QuestManager::instance()) q->CheckAction("resource", "kick", sid, 0.5);
  } else {
    Removal();
  }
}

void Resource::CheckCapacity(int take_cap) {
  // With capacity 5, taking 2 leaves 3, while taking 5 or more removes the unit, so no capacity of
  // 0 or less is saved here.
  if (capacity - take_cap > 0) {
    capacity -= take_cap;
    SaveUnit();
  } else {
    Removal();
  }
}

void Resource::Removal() {
  // Collect, CheckCapacity and MakeDamage can all get here, the last after a wait; the flag keeps
  // the quest action and the destruction to one run.
  if (removed_) return;
  removed_ = true;
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("resource", "remove", sid, 0.5);
  Replace* rep = replace();
  // Read before FreeAfterDelete, since CheckTreasureResource needs the id after the place is given
  // up.
  const int placement = rep ? rep->id : 0;
  if (rep) rep->FreeAfterDelete();
  if (UserController* uc = UserController::instance()) {
    uc->DestroyUnit(gameObject());
    if (uc->isTreasureIsland == 1 && rep && rep->unitIsland) rep->unitIsland->CheckTreasureResource(placement);
  }
  // The whole unit goes: its container under the island with it.
  eng::Destroy(rep ? rep->Root() : gameObject());
}

// Pays out the blows counted in damage. With capacity 3 and damage 5, two blows lower capacity to
// 1, the third still pays and marks the unit for removal, and the other two are dropped.
eng::Routine Resource::MakeDamage() {
  SpriteRenderer* s = sprite();
  if (s) s->color = eng::Color::white();
  Replace* rep = replace();
  if (rep) rep->blockState = IReplace::BlockState::BLOCKED;
  std::map<int, int> goods, icons;
  const json::value* entry = StorageEntry();
  const std::string treasure = entry ? eng::json::getString(*entry, "treasure") : "";
  UserController* uc = UserController::instance();
  std::string islandTreasure;
  if (uc && uc->isTreasureIsland == 1) {
    const json::value* storage = App::GetJsonData("storage");
    const json::value* island = storage ? eng::json::find(*storage, eng::SceneManager::ActiveSceneName()) : nullptr;
    islandTreasure = island ? eng::json::getString(*island, "treasure") : "";
  }
  bool remove = false;
  for (int blow = 0; blow < damage; ++blow) {
    // Blows add up, unlike the merge in Collect, where a held item keeps its count. islandTreasure
    // is empty off a treasure island and then adds nothing.
    for (const auto& [id, c] : roll(treasure, false)) goods[id] += c;
    for (const auto& [id, c] : roll(islandTreasure, false)) goods[id] += c;
    for (const auto& [id, c] : sidCountProductMaterial) goods[id] += c;
    if (capacity >= 2) {
      --capacity;
      SaveUnit();
      CreateHand(capacity, capacity);
    } else {
      remove = true;
      break;
    }
  }
  if (rep) rep->blockState = IReplace::BlockState::FREE;
  // Reset before the wait below, so blows counted during it are not wiped out.
  damage = 0;
  // The stock is credited before the wait, so the goods do not depend on the coroutine being
  // resumed.
  if (Stock* stock = Stock::instance()) stock->AddAll(goods);
  for (const auto& [id, c] : goods) icons[id] = Treasures::FindDropCount(c * 3, true);
  // The pause varies with the draw: 500 gives 0.2 + 0.2 = 0.4 s.
  co_await eng::Wait(0.2 + 0.4 * UniformDraw(1001) / 1000.0);
  if (Treasures* t = Treasures::instance()) t->InstantiateBonus(icons, gameObject()->position(), false);
  if (remove) {
    if (rep) rep->blockState = IReplace::BlockState::FREE;
    Removal();
  }
}

// Reuses the badge found in Start instead of making a new one: it is pointed at this unit, moved
// under the unit's parent and given the capacity to show. Without a badge nothing happens.
void Resource::CreateHand(int cap, int max_capacity) {
  ResourceHand* hand = resourceHand.get();
  if (!hand) return;
  Replace* rep = replace();
  hand->replaceID = rep ? rep->id : 0;
  hand->calledUnit = gameObject();
  eng::GameObject* badge = hand->gameObject();
  eng::GameObject* parent = gameObject()->parent() ? gameObject()->parent() : gameObject();
  badge->SetParent(parent);
  const SpriteRenderer* s = sprite();
  const float w = s ? s->bounds.width : 0, h = s ? s->bounds.height : 0;
  const float mirror = gameObject()->localScale().x < 0 ? -1.f : 1.f;
  badge->setLocalScale({0.75f * mirror, 0.75f, 1});
  // The offset grows with the picture but has a floor: bounds of 2 by 3 give -1.5 and 1.5, bounds
  // of 0.5 by 1 give -0.75 and 1.
  badge->setLocalPosition(gameObject()->localPosition() +
                          eng::Vec3{-std::max(w * 0.75f, 0.75f), std::max(h * 0.5f, 1.f), 0});
  // The map is sorted, so this is the product with the lowest id, or "0" when there is none.
  std::string first = sidCountProductMaterial.empty() ? "0" : std::to_string(sidCountProductMaterial.begin()->first);
  hand->Initialization(first, cap, max_capacity);
}

void Resource::Block(bool block) {
  // Works through the collider; the placement's blockState, which Unblock changes, is separate.
  if (auto* c = GetComponent<eng::Collider>()) c->SetEnabled(!block);
  isBlocked_ = block;
}

// ---- Outline ----

void Resource::Highlight(bool light) { Highlight(light, outline_mat); }

void Resource::Highlight(bool light, const std::string& mat) {
  if (SpriteRenderer* s = sprite()) s->material = light ? mat : base_mat;
  Highlighted = light;
}

void Resource::HighlightPrevious() {
  MaterialSpriteManager* msm = MaterialSpriteManager::instance();
  // base_mat is left as it was, so Highlight(false) also undoes this look.
  if (SpriteRenderer* s = sprite(); s && msm) s->material = msm->shineResourceMaterial;
  Highlighted = true;
}

void Resource::UnderAll() {
  SpriteRenderer* s = sprite();
  if (!s) return;
  // Layer and order are kept for ResetSorting, which runs after TIME_UNDERLAYER.
  prevLayerName = s->sortingLayerName;
  prevSortingOrder = s->order;
  s->sortingLayerName = UnderlayerLayerName;
  s->order = underlayerSortingOrder;
  Invoke("ResetSorting", TIME_UNDERLAYER, [this] { ResetSorting(); });
}

void Resource::ResetSorting() {
  SpriteRenderer* s = sprite();
  // An empty layer name means UnderAll has stored nothing to go back to.
  if (!s || prevLayerName.empty()) return;
  s->sortingLayerName = prevLayerName;
  s->order = prevSortingOrder;
}

void Resource::OnHelp(const OnHelpParameter*) {
  FrameForHelp(gameObject());
  // An arrow already set is kept rather than doubled.
  if (!arrow) MarkWithArrowSec(0);
  if (ResourceHighlight* rh = ResourceHighlight::Instance()) rh->HighlightSingle(this, TIME_UNDERLAYER);
}

void Resource::CreateQuestMark() {
  eng::GameObject* mark = DailyQuestSample::CreateOver(this);
  if (auto* sample = mark ? mark->GetComponentInChildren<DailyQuestSample>(true) : nullptr) sample->SetSprite("experience");
  material = mark;
}

void Resource::CheckPlace() {
  Replace* rep = replace();
  Island* island = rep ? rep->unitIsland.get() : nullptr;
  if (!island) return;
  // The loops walk the footprint: size 2 by 3 at (4, 5) covers x 4 to 5 and y 5 to 7. One cell
  // with a map id other than "0" is enough to hide the unit.
  const eng::Vec2 at = rep->positionInGrid, size = lengthXwidth();
  for (int x = 0; x < static_cast<int>(size.x); ++x)
    for (int y = 0; y < static_cast<int>(size.y); ++y)
      if (island->GetUnitMapId({at.x + static_cast<float>(x), at.y + static_cast<float>(y)}) != "0") {
        HideResource();
        return;
      }
}

void Resource::HideResource() {
  ResourceHighlight* rh = ResourceHighlight::Instance();
  // Hiding is a change of material; the object stays active and keeps its place.
  if (SpriteRenderer* s = sprite(); s && rh) s->material = rh->Transparancy;
}

// ---- Zones ----

void Resource::Unblock(const std::string& zoneId) {
  // Opens a blocked resource when the zone of its cell is zoneId or its map id is "0", which is
  // also assumed without an island.
  Replace* rep = replace();
  if (!rep || rep->blockState != IReplace::BlockState::BLOCKED) return;
  Island* island = rep->unitIsland.get();
  const std::string mapId = island ? island->GetUnitMapId(rep->positionInGrid) : "0";
  if (mapId != zoneId && mapId != "0") return;
  // A freed resource has no use for later zone openings, so its handler is taken off the event.
  if (island) island->OnZoneOpen.Remove({this, "Unblock"});
  rep->blockState = IReplace::BlockState::FREE;
  if (App* app = App::instance()) app->AddOpenResource(this);
}

// ---- Spawners ----

void Resource::AddToSpawner() {
  if (inSpawner_) return;
  if (SpawnManager* m = SpawnManager::instance()) {
    // Set only when a manager is there to take the unit, so a call made too early can be repeated
    // and Remove undoes just a real entry.
    inSpawner_ = true;
    m->AddUnitToList(this);
  }
}

void Resource::Remove() {
  if (!inSpawner_) return;
  inSpawner_ = false;
  if (SpawnManager* m = SpawnManager::instance()) m->RemoveUnitFromList(this);
}

int Resource::GetSid() { return eng::json::asInt(json::value(sid)); }

void Resource::OnDestroy() {
  Remove();
  Unit::OnDestroy();
  // Off the open list whatever its placement looks like by now: a dead entry there would make the
  // open check fail for every resource of its kind.
  if (App* app = App::instance()) app->RemoveOpenResource(this);
}

void Resource::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  // The enum goes through an int for the visitor and is stored back afterwards, so a visitor that
  // writes the field takes effect too.
  int instrument = static_cast<int>(collectInstrument);
  v.Field("collectInstrument", instrument);
  collectInstrument = static_cast<CollectInstrument>(instrument);
  v.Field("underlayerSortingOrder", underlayerSortingOrder);
}

}  // namespace sky
