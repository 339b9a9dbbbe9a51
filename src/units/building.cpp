/*
 * Runs a building through construction and a queue of recipes, using absolute end times for the
 * truth and second counters for the wait. Saved or new work enters through Go, which leads to
 * StartConstruct or StartProduct; both start the Check coroutine, which counts down and ends in
 * Construct or Product, and Collect then pays out. In formulaId the entry "0" stands for no
 * recipe, entries before currentQueueNumber are finished but uncollected, and the one at it is
 * running or next. A nonzero upgrade is the end time of a construction not yet collected, and
 * lastCrafted is the moment from which the next recipe is timed.
 */
#include "units/building.h"

#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>

#include "core/material_sprite_manager.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "stock/bonus_item.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/singleton.h"
#include "events/event_system_manager.h"
#include "input/replace.h"
#include "production/production_window.h"
#include "production/speed_window.h"
#include "quests/on_help_parameter.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "quests/unit_window_help.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/material_sample_queue.h"
#include "units/unit_pool.h"
#include "workers/worker_unit.h"

namespace sky {

namespace {
}  // namespace
namespace json = boost::json;

namespace {
using items::kWorkersSid;


// The count of item KEY in a pairs object, 0 when absent.
int pairCount(const json::value* pairs, std::string_view key) {
  const json::value* v = pairs ? eng::json::find(*pairs, key) : nullptr;
  return v ? eng::json::asInt(*v) : 0;
}
}  // namespace

const json::value* Recipe(const std::string& id) {
  const json::value* crafting = App::GetJsonData("crafting");
  return crafting && !id.empty() ? eng::json::find(*crafting, id) : nullptr;
}

// A null entry or a missing key gives 0, so callers can pass the result of Recipe on unchecked; a
// recipe without a time then ends at the moment it starts.
int RecipeInt(const json::value* entry, std::string_view key) {
  const json::value* v = entry ? eng::json::find(*entry, key) : nullptr;
  return v ? eng::json::asInt(*v) : 0;
}

int PerLevelCount(const json::value* list) {
  if (!list) return 0;
  if (const json::array* a = list->if_array()) return static_cast<int>(a->size());
  if (const json::object* o = list->if_object()) return static_cast<int>(o->size());
  return 0;
}

// The position counts from 0 while object keys count levels from 1, so position 1 looks for key
// "2" first. If that key is missing, the entry's place in the object decides: in {"5": a, "7": b}
// position 1 gives b. Out-of-range positions give null.
const json::value* LevelEntry(const json::value* list, int position) {
  if (!list || position < 0) return nullptr;
  if (const json::array* a = list->if_array())
    return position < static_cast<int>(a->size()) ? &(*a)[position] : nullptr;
  if (const json::object* o = list->if_object()) {
    if (auto it = o->find(std::to_string(position + 1)); it != o->end()) return &it->value();
    if (position < static_cast<int>(o->size())) return &(o->begin() + position)->value();
  }
  return nullptr;
}

void CreateConstructBubble(Unit* unit, float y, int start, int finish) {
  TemplatesManager* tm = TemplatesManager::instance();
  eng::GameObject* bubble =
      tm && !tm->constructConfirm.empty() ? TemplatesManager::Create(tm->constructConfirm, unit->gameObject()) : nullptr;
  if (!bubble) {
    // No template in this scene: a bare bubble still lets the player collect.
    bubble = eng::GameObject::Create("ConstructConfirm", unit->gameObject());
    SpriteRenderer* look = bubble->AddComponent<SpriteRenderer>();
    look->bounds = {-0.4f, -0.4f, 0.8f, 0.8f};
    // What the tap router needs to hand it the release: its tag, the unit layer and a collider,
    // which the bubble turns on once it is ready.
    bubble->setTag("ConstructConfirm");
    if (const int layer = eng::LayerMask::NameToLayer("Unit"); layer >= 0) bubble->setLayer(layer);
    auto* hit = bubble->AddComponent<eng::BoxCollider>();
    // The same 0.8 by 0.8 square as the bounds above, so the area that takes the tap matches the
    // bubble's size.
    hit->size = {0.8f, 0.8f, 0.2f};
    bubble->AddComponent<ConstructConfirm>();
  }
  bubble->setLocalPosition({0, y, 0});
  unit->SortBubble(bubble);
  if (ConstructConfirm* cc = bubble->GetComponentInChildren<ConstructConfirm>(true)) cc->Initialization(start, finish);
}

// The countdown is stopped first, or it would run on beside the bubble's completion. Moving
// upgrade to the present keeps it nonzero, which a Building reads on its next load as finished but
// still to be collected.
void EndConstructionNow(Unit* unit, int& constructTime) {
  unit->StopCoroutine("Check");
  unit->upgrade = Unit::Now();
  constructTime = 1;
  if (ConstructConfirm* cc = unit->gameObject()->GetComponentInChildren<ConstructConfirm>(true)) cc->CompleteProduct();
  unit->SaveUnit();
}

// The index equals the queue's size once the last recipe is done, so the bounds check also answers
// for a finished queue, not just for an empty one.
bool Building::RecipeRunning() const {
  if (currentQueueNumber < 0 || currentQueueNumber >= static_cast<int>(formulaId.size())) return false;
  const std::string& f = formulaId[currentQueueNumber];
  return f != "0" && !f.empty() && productTime >= 1;
}

// A controller without the named parameter is left alone, so buildings whose animator lacks these
// triggers can share the same calls.
void Building::SetAnimator(const char* trigger, bool set) {
  eng::Animator* a = animator.get();
  if (!a || !a->HasParameter(trigger)) return;
  if (set)
    a->SetTrigger(trigger);
  else
    a->ResetTrigger(trigger);
}

void Building::Start() {
  if (started_) return;
  started_ = true;
  sidOpenLevels.clear();
  currentQueueNumber = 0;
  helpFromQuest = speedHelp = false;
  attachedFurry.clear();
  Replace* rep = replace();
  if (rep && sprite()) rep->oldSortingLayerName = sprite()->sortingLayerName;

  const json::value* entry = StorageEntry();
  const json::value* devel = Devel();
  const json::value* craft = devel ? eng::json::find(*devel, "craft") : nullptr;
  // The first key of "craft" is taken as the first level that produces, so the configuration has
  // to list its lowest level first: {"3": ..., "5": ...} gives 3. Below that level the building
  // can only be constructed.
  if (craft && craft->is_object() && !craft->as_object().empty())
    openProductLevel = eng::json::asInt(json::value(craft->as_object().begin()->key()));
  if (!animator) animator = GetComponent<eng::Animator>();

  const json::value* obj = devel ? eng::json::find(*devel, "obj") : nullptr;
  // The last key of "obj" is the top level, which again relies on the order in the configuration.
  // It must be known before the saved level is clamped below.
  if (obj && obj->is_object() && !obj->as_object().empty())
    maxLevel = eng::json::asInt(json::value((obj->as_object().end() - 1)->key()));

  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    if (unitLevel > maxLevel || unitLevel < 0) {
      eng::log::error("Building " + eng::log::cut(sid) + ": saved level " + std::to_string(unitLevel) +
                      " has no configuration; it becomes " + std::to_string(std::clamp(unitLevel, 0, maxLevel)));
      unitLevel = std::clamp(unitLevel, 0, maxLevel);
    }
    upgrade = initializationData.upgrade;
    crafted = lastCrafted = initializationData.crafted;
    capacity = initializationData.capacity;
    // In the player's own world the saved queue waits for the load event. In a friend's world no
    // work is started from here; a building that already produces gets a bonus bubble instead.
    if (!FriendWorld())
      loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { StartWorkOnAllUnitsLoad(); });
    else if (unitLevel >= openProductLevel)
      CreateFriendBonus();
  }
  if (entry) {
    if (const json::value* t = eng::json::find(*entry, "title")) unitName = eng::json::asString(*t);
    if (const json::value* t = eng::json::find(*entry, "type")) type = Lower(eng::json::asString(*t));
  }
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", unitLevel);
  if (productTime > 0) {
    SetAnimator("Ready", false);
    SetAnimator("Product", true);
  }
  UpdateRecipe(false);
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
  // Only a building that does not produce yet watches the stock and the free workers, since a
  // change in either can make its next level affordable. Construct drops both subscriptions.
  if (unitLevel < openProductLevel) {
    stockToken_ = Stock::OnUpdate().Add([this] { CreateBuildingNotification(); });
    if (UserController* uc = UserController::instance())
      furryToken_ = uc->OnFurryUse.Add([this] { CreateBuildingNotification(); });
  }
}

// Runs once, since it removes its own subscription first. It feeds the saved queue to Go in order:
// the first recipe sets the times, and the later ones join behind it.
void Building::StartWorkOnAllUnitsLoad() {
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  const std::vector<std::string> saved = initializationData.formulaId.value_or(std::vector<std::string>{});
  for (const std::string& id : saved) {
    // Entries that name no recipe were never paid for here: drop them one by one.
    if (id != "0" && !id.empty() && !Recipe(id)) {
      eng::log::error("Building " + eng::log::cut(sid) + ": saved recipe \"" + eng::log::cut(id) +
                      "\" is not in the configuration; dropped");
      continue;
    }
    if (id.empty()) continue;
    Go(upgrade, crafted, id);
  }
}

// Three cases besides "0": a queue holding just a placeholder has it replaced, a queue with real
// entries grows at its end, and an empty queue gets its first entry. Only the first and last take
// over the passed times; a recipe joining a queue is timed from lastCrafted.
void Building::Go(int upgrade_, int crafted_, const std::string& fId) {
  if (fId == "0") {
    upgrade = upgrade_;
    crafted = lastCrafted = crafted_;
    if (formulaId.empty())
      formulaId.push_back("0");
    else
      formulaId[0] = "0";
    StartConstruct();
    return;
  }
  if (!Recipe(fId)) {
    eng::log::error("Building " + eng::log::cut(sid) + ": recipe \"" + eng::log::cut(fId) +
                    "\" is not in the configuration");
    return;
  }
  if (formulaId.size() == 1 && (formulaId[0].empty() || formulaId[0] == "0")) {
    upgrade = upgrade_;
    crafted = lastCrafted = crafted_;
    formulaId[0] = fId;
    currentQueueNumber = 0;
    StartProduct();
  } else if (!formulaId.empty()) {
    formulaId.push_back(fId);
    // While another recipe is running the new one only waits, and Product starts it when its turn
    // comes.
    if (productTime < 1) StartProduct();
    SaveUnit();
  } else {
    upgrade = upgrade_;
    crafted = lastCrafted = crafted_;
    formulaId.push_back(fId);
    StartProduct();
  }
}

namespace {
// COUNT workers sent to the cell right of UNIT join its list.
void takeWorkers(Unit* unit, int count) {
  UserController* uc = UserController::instance();
  Replace* rep = unit->replace();
  if (!uc || count < 1) return;
  eng::Vec2 cell = rep ? rep->positionInGrid : eng::Vec2{};
  // A unit at cell x 4 with a length of 2 gets its workers at x 6, the first cell past its side.
  cell.x += unit->gridLength.x;
  for (WorkerUnit* w : uc->GetFurries(count, cell, rep ? rep->unitIsland.get() : nullptr, unit))
    unit->attachedFurry.emplace_back(w);
}
}  // namespace

eng::GameObject* CreateBonusBubble(Unit* unit) {
  TemplatesManager* tm = TemplatesManager::instance();
  eng::GameObject* bubble =
      tm && !tm->bonusItem.empty() ? TemplatesManager::Create(tm->bonusItem, unit->gameObject()) : nullptr;
  if (bubble) return bubble;
  bubble = eng::GameObject::Create("BonusItem", unit->gameObject());
  bubble->AddComponent<SpriteRenderer>()->bounds = {-0.4f, -0.4f, 0.8f, 0.8f};
  bubble->AddComponent<BonusItem>();
  return bubble;
}

void FillBonusBubble(eng::GameObject* bubble, const std::map<int, int>& roll) {
  if (!bubble) return;
  BonusItem* bonus = bubble->GetComponentInChildren<BonusItem>(true);
  SpriteRenderer* look = bubble->GetComponent<SpriteRenderer>();
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  // Counts add up over the whole roll, but the bubble has one picture, so the last item in key
  // order decides it. An item without an asset puts its number in as the sprite name.
  for (const auto& [item, n] : roll) {
    const SpriteAsset* asset = sprites ? sprites->GetSprite(item) : nullptr;
    if (look) look->sprite = asset ? asset->WorldName() : std::to_string(item);
    if (bonus) bonus->sidAndCount[item] += n;
  }
}

void ConstructionOver(Unit* unit) {
  // FreeFurry has to come before the clear, while the list still names the attached workers.
  unit->FreeFurry();
  unit->attachedFurry.clear();
  Unit::RefreshTopPanel();
  unit->cantClick = false;
  unit->needCollect = true;
  unit->SaveUnit();
}

void TakeLevelWorkers(Unit* unit, const json::value* devel, int level) {
  // The level is used as a position counted from 0, so level 2 reads key "3" of "obj" where that
  // key exists.
  const json::value* obj = LevelEntry(devel ? eng::json::find(*devel, "obj") : nullptr, level);
  unit->attachedFurry.clear();
  takeWorkers(unit, pairCount(obj, kWorkersSid));
  Unit::RefreshTopPanel();
}

void Building::ReleaseWorkers() {
  FreeFurry();
  attachedFurry.clear();
  RefreshTopPanel();
}

void Building::StartConstruct() {
  SaveUnit();
  finishTime = upgrade;
  int left = upgrade - Now();
  if (left < 1) left = 0;
  const json::value* devel = Devel();
  // Workers are bound and taps blocked only while time is left. A construction that ended while
  // the game was closed skips this, and Check takes it straight to Construct.
  if (left >= 1) {
    cantClick = true;
    const json::value* obj = devel ? eng::json::find(*devel, "obj") : nullptr;
    takeWorkers(this, pairCount(LevelEntry(obj, unitLevel), kWorkersSid));
    RefreshTopPanel();
  }
  // The start is worked back from the end: an end at 1000 and a "t" of 60 give 940, so a progress
  // display stays right after a reload.
  if (const json::value* req = LevelEntry(devel ? eng::json::find(*devel, "req") : nullptr, unitLevel))
    if (const json::value* t = eng::json::find(*req, "t")) startTime = finishTime - eng::json::asInt(*t);
  constructTime = left;
  // An upgrade in the past still gets its bubble, because the finished level has yet to be
  // collected; zero means there is no construction to show.
  if (upgrade != 0) CreateConstructBubble(this, spriteHeight() * 0.9f, startTime, finishTime);
  StartCoroutine(Check(), "Check");
}

void Building::StartProduct() {
  if (currentQueueNumber >= static_cast<int>(formulaId.size())) return;
  const std::string id = formulaId[currentQueueNumber];
  const json::value* r = Recipe(id);
  SaveUnit();
  const int time = RecipeInt(r, "time");
  // Timing from lastCrafted instead of the clock lets a queue catch up on time spent away. With
  // lastCrafted 1000, two recipes of 60 s and the clock at 1090, the first ends at 1060 with
  // nothing left to wait, and the second, timed from 1060, ends at 1120 with 30 s left.
  finishTime = lastCrafted + time;
  int left = finishTime - Now();
  if (left < 1) left = 0;
  if (left >= 1) {
    if (eng::ParticleEmitter* fx = specialEffect.get()) fx->emission = true;
    takeWorkers(this, pairCount(r ? eng::json::find(*r, "items") : nullptr, kWorkersSid));
    RefreshTopPanel();
  }
  cantClick = true;
  startTime = finishTime - time;
  SetAnimator("Ready", false);
  SetAnimator("Product", true);
  productTime = left;
  productSid = std::to_string(RecipeInt(r, "out"));
  formulaOutCount = RecipeInt(r, "count");
  // One bubble serves the whole queue: the recipe that finds none creates it, and later ones are
  // added to it as they start.
  if (!childMaterial) {
    TemplatesManager* tm = TemplatesManager::instance();
    eng::GameObject* bubble = tm && !tm->materialSampleQueue.empty() ? TemplatesManager::Create(tm->materialSampleQueue, gameObject()) : nullptr;
    if (!bubble) {
      bubble = eng::GameObject::Create("MaterialSampleQueue", gameObject());
      auto* q = bubble->AddComponent<MaterialSampleQueue>();
      eng::GameObject* back = eng::GameObject::Create("Background", bubble);
      SpriteRenderer* look = back->AddComponent<SpriteRenderer>();
      look->sprite = "QueueBackground";
      look->bounds = {-0.5f, -0.3f, 1.6f, 0.6f};
      look->order = -1;
      q->background = back;
    }
    MaterialSampleQueue* q = bubble->GetComponentInChildren<MaterialSampleQueue>(true);
    childMaterial = q;
    bubble->setLocalPosition(Cloud::BuildingCloudPos(this));
    eng::Vec3 p = bubble->localPosition();
    bubble->setLocalPosition({p.x + notificationPositionOffset.x, p.y + notificationPositionOffset.y, 0});
    if (q) q->Create(this, id, left);
  } else {
    childMaterial->Add(id, left);
  }
  StartCoroutine(Check(), "Check");
}

eng::Routine Building::Check() {
  // Construction is told apart by upgrade, not by the counter, since one that is already over has
  // 0 seconds left and must still reach Construct.
  if (constructTime > 0 || upgrade != 0) {
    if (upgrade == 0) {
      constructTime = 0;
      co_return;
    }
    HideNotification();
    // The loop reads the field again after each second, so RefreshTime can correct the wait while
    // it runs. After such a correction to 0 the counter may step to -1, which the tests for >= 1
    // and > 0 treat like 0.
    while (constructTime >= 1) {
      co_await eng::Wait(1);
      --constructTime;
    }
    Construct();
    co_return;
  }
  if (currentQueueNumber >= static_cast<int>(formulaId.size()) || formulaId[currentQueueNumber] == "0") {
    if (unitLevel < openProductLevel) CreateBuildingNotification();
    co_return;
  }
  // Here too the field is shared with RefreshTime, and EndCycle stops the coroutine before it
  // changes the counter.
  while (productTime >= 1) {
    co_await eng::Wait(1);
    --productTime;
  }
  Product(0, 0);
}

// upgrade stays set here and is cleared only by Collect(true). If the game closes in between, the
// next load finds an end time in the past and offers the collection again.
void Building::Construct() {
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
  if (UserController* uc = UserController::instance()) uc->OnFurryUse.Remove(furryToken_);
  furryToken_ = 0;
  ReleaseWorkers();
  cantClick = false;
  needCollect = true;
}

void Building::Product(int, int) {
  if (eng::ParticleEmitter* fx = specialEffect.get()) fx->emission = false;
  ReleaseWorkers();
  cantClick = false;
  needCollect = true;
  ++currentQueueNumber;
  // The planned end is kept, not the current time, so late ticks do not add up over the queue. It
  // has to be set before StartProduct, which computes the next end from it; needCollect stays set
  // meanwhile, so finished goods can be taken while the next recipe runs.
  lastCrafted = finishTime;
  productTime = 0;
  if (currentQueueNumber < static_cast<int>(formulaId.size())) {
    StartProduct();
  } else {
    SetAnimator("Product", false);
    SetAnimator("Ready", true);
  }
}

// True is the collection of a finished construction, false that of goods. A tap comes in with
// false, and when there is no queue bubble it is handed on to the bonus or construction bubble
// among the children.
void Building::Collect(bool isConstruct) {
  QuestManager* quests = QuestManager::instance();
  if (isConstruct) {
    needCollect = false;
    if (quests) {
      quests->CheckAction(type, "reward", sid, 0.5);
      quests->CheckAction(type, "upgrade", sid, 0.5);
    }
    if (Replace* rep = replace()) rep->GenerateConstructParticle();
    if (unitLevel < openProductLevel) CreateNotification("", "", false);
    // Cleared before the save, or the next load would take the construction for one still waiting
    // to be collected.
    upgrade = 0;
    if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", unitLevel);
    SaveUnit();
    UpdateRecipe(true);
    if (unitLevel > 1) EventSystemManager::instance()->CheckAction(this, 0, "");
    return;
  }
  needCollect = false;
  // With three recipes queued and currentQueueNumber at 2, the first two are paid. The third keeps
  // running and moves to index 0, which is why the index is reset after the erase below.
  const int finished = std::min<int>(currentQueueNumber, static_cast<int>(formulaId.size()));
  // Treasures are rolled in a pass of their own and kept, because the bubble needs them before
  // Take, and the stock must later receive the same rolls that the bubble was given.
  std::vector<std::map<int, int>> treasures(static_cast<std::size_t>(std::max(finished, 0)));
  for (int i = 0; i < finished; ++i) {
    const json::value* r = Recipe(formulaId[i]);
    const json::value* t = r ? eng::json::find(*r, "treasure") : nullptr;
    const std::string treasure = t ? eng::json::asString(*t) : std::string();
    if (treasure.empty()) continue;
    treasures[i] = Treasures::instance()->Generate(treasure, false).value_or(std::map<int, int>{});
    if (childMaterial) childMaterial->TakeBonus(treasures[i]);
  }
  if (MaterialSampleQueue* q = childMaterial.get()) {
    q->Take();
    // A bubble that reports ready is forgotten, so the next recipe creates a new one.
    if (q->ready()) childMaterial = {};
    // The saved base moves to the end of the last finished recipe. From a base of 1000, with a 60
    // s recipe collected, it becomes 1060, the start of the recipe that now leads the queue, so a
    // reload computes the same end for it.
    crafted = lastCrafted;
    Stock* stock = Stock::instance();
    for (int i = 0; i < finished; ++i) {
      const json::value* r = Recipe(formulaId[i]);
      const int out = RecipeInt(r, "out");
      const int count = RecipeInt(r, "count");
      if (quests) quests->CheckAction(type, "storage", std::to_string(out), count);
      EventSystemManager::instance()->CheckAction(this, GetCraftPowerForEvent(out), "");
      stock->Add(out, count, false);
      if (!treasures[i].empty()) stock->AddAll(treasures[i]);
    }
    formulaId.erase(formulaId.begin(), formulaId.begin() + finished);
    currentQueueNumber = 0;
    if (formulaId.empty()) {
      SetAnimator("Ready", false);
      crafted = 0;
    }
    SaveUnit();
    return;
  }
  // The friend bonus pays itself; its own tap would come back here.
  for (eng::GameObject* child : gameObject()->children())
    if (BonusItem* bonus = child->GetComponent<BonusItem>()) {
      bonus->MakeBonus();
      return;
    }
  for (eng::GameObject* child : gameObject()->children()) {
    if (Cloud* c = child->GetComponent<Cloud>()) {
      c->MouseUp();  // the construction bubble collects itself
      return;
    }
  }
}

void Building::OpenProductSlot() {
  // A capacity of 0 counts as one slot, so both 0 and 1 become 2, and 2 becomes 3.
  capacity = (capacity == 0 ? 1 : capacity) + 1;
  SaveUnit();
}

void Building::EndCycle() {
  if (constructTime >= 1) {
    // Stopped before Construct is called by hand, or the old countdown would complete the same
    // construction a second time.
    StopCoroutine("Check");
    constructTime = 0;
    Construct();
    upgrade = Now();
    for (eng::GameObject* child : gameObject()->children())
      if (ConstructConfirm* cc = child->GetComponent<ConstructConfirm>()) cc->CompleteProduct();
  } else if (RecipeRunning()) {
    StopCoroutine("Check");
    // Both times move back by what was left. With a base of 1000, an end at 1060 and 20 s left,
    // they become 980 and 1040: the next recipe starts from the present, and a reload still finds
    // 980 + 60 = 1040.
    finishTime -= productTime;
    crafted -= productTime;
    productTime = 0;
    if (childMaterial) childMaterial->Finish();
    Product(0, 0);
  } else {
    // Nothing runs: a speed-up here would move the queue past its end.
    eng::log::warning("Building " + eng::log::cut(sid) + ": nothing to finish");
    return;
  }
  SaveUnit();
}

// After a clock sync the counters are computed again from the absolute end times, and the waiting
// coroutine picks the new value up. The first queue entry tells which of the two counters is
// meant.
void Building::RefreshTime() {
  if (FriendWorld() || formulaId.empty()) return;
  if (formulaId[0] != "0") {
    if (!RecipeRunning()) return;
    productTime = std::max(0, finishTime - Now());
    if (childMaterial) childMaterial->RefreshTime(productTime);
  } else if (constructTime > 0) {
    constructTime = std::max(0, upgrade - Now());
  }
}

void Building::UpdateRecipe(bool constract) {
  const json::value* devel = Devel();
  const json::value* craft = devel ? eng::json::find(*devel, "craft") : nullptr;
  const json::object* groups = craft ? craft->if_object() : nullptr;
  if (!groups) return;
  for (const auto& [key, list] : *groups) {
    const int g = eng::json::asInt(json::value(key));
    // After a construction only the group of the level just reached is added; at Start the groups
    // of higher levels are read too, to fill sidOpenLevels.
    if (constract && g != unitLevel) continue;
    const json::array* ids = list.if_array();
    if (!ids) continue;
    for (const json::value& idv : *ids) {
      const json::value* r = Recipe(eng::json::asString(idv));
      if (!r) continue;
      const int p = RecipeInt(r, "out");
      // emplace keeps the first level seen, so a product made by recipes of groups 1 and 3, listed
      // in that order, stays at 1.
      sidOpenLevels.emplace(p, g);
      const std::string ps = std::to_string(p);
      // openRecipe holds product ids, not recipe ids, and two recipes for one product add it once;
      // CheckRecipe has to be asked with a product id.
      if (unitLevel >= g && std::find(openRecipe.begin(), openRecipe.end(), ps) == openRecipe.end())
        openRecipe.push_back(ps);
    }
  }
}

bool Building::CheckRecipe(const std::string& targetsid) {
  return !targetsid.empty() && std::find(openRecipe.begin(), openRecipe.end(), targetsid) != openRecipe.end();
}

int Building::GetCraftPowerForEvent(int sid_) const {
  auto it = sidOpenLevels.find(sid_);
  return it == sidOpenLevels.end() ? -1 : it->second;
}

IUnit* Building::FindUnit(const std::vector<std::string>& sids, bool, const std::string& targetSid) {
  using F = App::findUnitEnum;
  App* app = App::instance();
  if (!app) return nullptr;
  const std::vector<F> enough{F::UNIT_LVL_ENOUGH, F::UNIT_LVL_NOT_ZERO};
  const std::vector<F> notEnough{F::UNIT_LVL_NOT_ENOUGH, F::UNIT_LVL_NOT_ZERO};
  const std::vector<App::findUnitArg> steps{{F::FREE, enough, {}},       {F::COLLECTED, enough, {}},
                                            {F::BUSY, enough, {}},       {F::UNFINISHED, {F::UNIT_LVL_ZERO}, {}},
                                            {F::UNFINISHED, notEnough, {}}, {F::BLOCKED, notEnough, {}}};
  return app->ChooseUnitBySids(sids, steps, targetSid);
}

void Building::CreateBuildingNotification() { Invoke("InvokeCreateIcon", 0.2, [this] { InvokeCreateIcon(); }); }

void Building::InvokeCreateIcon() {
  if (unitLevel >= openProductLevel || upgrade >= 1 || needCollect) return;
  const json::value* devel = Devel();
  const json::value* obj = devel ? eng::json::find(*devel, "obj") : nullptr;
  const json::value* need = obj ? eng::json::find(*obj, std::to_string(unitLevel + 1)) : nullptr;
  bool enough = true;
  if (const json::object* o = need ? need->if_object() : nullptr) {
    UserController* uc = UserController::instance();
    for (const auto& [item, count] : *o) {
      // Workers are counted by those free now, other items by the stock. A level without a cost
      // entry leaves enough at true.
      const int have = item == kWorkersSid ? (uc ? static_cast<int>(uc->freeFurry.size()) : 0)
                                        : Stock::instance()->GetMaterialCount(eng::json::asInt(json::value(item)));
      if (have < eng::json::asInt(count)) enough = false;
    }
  }
  // The icon changes only when the answer flips, with isEnoughMark remembering the last one. If 5
  // of an item are needed and 3 are there, the first run shows the type icon once, thanks to
  // FrirstFrame; reaching 5 switches to "enoughToBuild", and further gains change nothing.
  if (isEnoughMark && !enough) {
    CreateNotification(type, "", false);
    isEnoughMark = false;
  } else if (!isEnoughMark && enough) {
    CreateNotification("enoughToBuild", "", false);
    isEnoughMark = true;
  } else if (!isEnoughMark && !enough && FrirstFrame) {
    CreateNotification(type, "", false);
    isEnoughMark = false;
    FrirstFrame = false;
  }
}

void Building::AfterPurchase() {
  Unit::AfterPurchase();
  CreateBuildingNotification();
}

void Building::Clicked() { Click(); }

// Collecting comes before the ordinary tap, so finished goods can be taken even while StartProduct
// has cantClick set for the next recipe.
void Building::Click() {
  if (FriendWorld())
    GuestClicked();
  else if (needCollect)
    Collect(false);
  else
    Unit::Clicked();
}

Window* Building::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return nullptr;
  if (constructTime > 0) return wm->speedWindow();
  if (unitLevel < openProductLevel) return nullptr;
  return wm->GetWindow("ProductionWindow");
}

void Building::OpenWindow() {
  App* app = App::instance();
  WindowManager* wm = WindowManager::instance();
  InterfaceManager* im = InterfaceManager::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  // A window is opened only for a picked unit that is a building and while no other window is
  // open; otherwise the interface is switched back on, so the player is not left without it.
  if (!wm || (wm && !wm->openWindows.empty()) || !picked || !picked->GetComponentInChildren<Building>()) {
    if (im) im->SwitchInterface(true);
    return;
  }
  const json::value* devel = Devel();
  if (constructTime < 1 && unitLevel < openProductLevel) {
    if (app) app->EnableDisableCamera(true);
    OpenConstructWindow();
    return;
  }
  if (app) app->EnableDisableCamera(true, false, false);
  if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
  if (constructTime < 1) {
    if (Window* w = ShowUnitWindow("ProductionWindow")) {
      if (auto* production = dynamic_cast<ProductionWindow*>(w)) production->needButonShine = helpFromQuest;
      // The help flags last for one opening: each is handed to its window and then cleared, so a
      // later plain tap opens the window without the hint.
      helpFromQuest = false;
      const json::value* craft = devel ? eng::json::find(*devel, "craft") : nullptr;
      if (craft) w->Initialization(*craft);
    }
  } else if (Window* w = ShowUnitWindow("SpeedWindow")) {
    if (auto* speed = dynamic_cast<SpeedWindow*>(w))
      speed->Initialization(startTime, finishTime, speedHelp);
    else
      w->Initialization(static_cast<std::int64_t>(startTime), static_cast<std::int64_t>(finishTime));
    speedHelp = false;
  }
}

void Building::OnHelp(const OnHelpParameter* param) {
  speedHelp = true;
  // The coroutine resumes a frame later, when the caller's parameter may be gone, so it gets its
  // own copy.
  std::optional<OnHelpParameter> copy;
  if (param) copy = *param;
  StartCoroutine(help_cor(std::move(copy)), "help_cor");
}

eng::Routine Building::help_cor(std::optional<OnHelpParameter> param) {
  co_await eng::NextFrame();
  // Waiting goods are taken first, so that the tap at the end goes on to a window instead of being
  // spent on collecting.
  if (needCollect) Collect(false);
  if (WindowManager* wm = WindowManager::instance())
    if (QuestWindow* quests = wm->questWIndow(); quests && quests->isShown()) quests->CloseWindow();
  // The wait starts before the tap, which opens the window at once.
  if (param) {
    helpFromQuest = eng::json::getString(param->jsonData, "event") == "reward";
    // The same choice as the tap's: below its first working level the building is still being built.
    if (unitLevel < openProductLevel)
      UnitWindowHelp::WindowHelpSub(nullptr, UnitWindowHelp::WindowType::ConstructionWindow);
    else
      UnitWindowHelp::WindowHelpSub(param->jsonData, UnitWindowHelp::WindowType::ProductionWindow);
  }
  Clicked();
}

void Building::OnDestroy() {
  Unit::OnDestroy();
  // The callbacks hold a bare pointer to this building, so they must be removed before it is gone,
  // or the next event would call into a dead object.
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  Stock::OnUpdate().Remove(stockToken_);
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  // Only while the player state is still there: looking it up would scan the scene being torn down.
  if (furryToken_ && eng::SceneInstance<UserController>::Exists())
    UserController::instance()->OnFurryUse.Remove(furryToken_);
}

void Building::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("materialProduct", materialProduct);
  v.Field("rawMaterials", rawMaterials);
}

}  // namespace sky
