/*
 * Drives a building through phases held in formulaId: "0" while it is built and still empty, then
 * a growing list of animal ids, then "1" for repeating reward periods. Go enters each phase, and
 * Check is the one countdown coroutine, ending in Construct or Product; both raise needCollect,
 * which Collect clears. Finish times are kept as absolute seconds in upgrade and crafted, so a
 * reload works out what is left. The window's rows raise static events, the window controller
 * hands them to the picked zoo, and Zoo::Go decides whether the animal is taken.
 */
#include "minigames/zoo.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "minigames/zoo_cat.h"
#include "production/production_ui.h"
#include "production/speed_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "workers/worker_unit.h"

namespace sky {
namespace json = boost::json;

namespace {

// Null when the configuration has no "storage" or no such sid, so callers test the result before
// reading from it.
const json::value* ZooStorage(const std::string& sid) {
  const json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, sid) : nullptr;
}

void ReportZoo(const std::string& event, const std::string& id) {
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("zoo", event, id, Zoo::kReportDelay);
}

// The stock works with integer ids, while the record and the rows hold text; text that does not
// parse becomes 0.
int ItemNumber(const std::string& id) { return static_cast<int>(eng::json::parseInt64(id).value_or(0)); }

}  // namespace

// ---- the zoo ----

std::vector<std::string> Zoo::AnimalIds() const {
  // "req" and "obj" are joined by key: req {"7": {"v": "fox"}} with obj {"7": "512"} gives "512".
  // A key without an "obj" entry is left out, and no "req" gives an empty list.
  std::vector<std::string> out;
  const json::value* req = data ? eng::json::path(*data, {"items", "req"}) : nullptr;
  const json::value* obj = data ? eng::json::path(*data, {"items", "obj"}) : nullptr;
  if (!req || !req->is_object()) return out;
  for (const auto& kv : req->get_object()) {
    const json::value* id = obj ? eng::json::find(*obj, kv.key()) : nullptr;
    if (id) out.push_back(eng::json::asString(*id));
  }
  return out;
}

// While producing, formulaId holds just "1" and the separate ids are gone, so any id counts as
// installed. Go relies on this to refuse further animals, and ZooItem::Add to recognise the animal
// that completed the set.
bool Zoo::HasAnimal(const std::string& id) const {
  return Producing() || std::find(formulaId.begin(), formulaId.end(), id) != formulaId.end();
}

void Zoo::Start() {
  // A second run would subscribe to the time sync again and overwrite the token OnDestroy needs.
  if (started_) return;
  started_ = true;
  if (type.empty()) ReadNameAndType();
  if (!animator) animator = GetComponent<eng::Animator>();
  data = StorageEntry();
  const json::value* devel = Devel();
  const json::value* levels = devel ? eng::json::find(*devel, "req") : nullptr;
  // The number of entries in "req" is the level at which the zoo counts as built: {"1": {...}}
  // gives 1.
  openProductLevel = levels && levels->is_object() ? static_cast<int>(levels->get_object().size()) : 0;
  maxLevel = openProductLevel;
  habitants.clear();
  const json::value* req = data ? eng::json::path(*data, {"items", "req"}) : nullptr;
  const json::value* obj = data ? eng::json::path(*data, {"items", "obj"}) : nullptr;
  // Counts every "req" key, including those the loop below skips for want of a child object. Go
  // starts production when formulaId reaches this size.
  habitantsNeeded = req && req->is_object() ? static_cast<int>(req->get_object().size()) : 0;
  if (req && req->is_object())
    for (const auto& kv : req->get_object()) {
      const json::value* id = obj ? eng::json::find(*obj, kv.key()) : nullptr;
      const std::string child = eng::json::getString(kv.value(), "v");
      eng::GameObject* go = child.empty() ? nullptr : gameObject()->Find(child);
      if (!id || !go) {
        eng::log::error("Zoo " + eng::log::cut(sid) + ": no animal object \"" + eng::log::cut(child) + "\"");
        continue;
      }
      habitants[eng::json::asString(*id)] = eng::Handle<eng::GameObject>(go);
    }
  // The first entry decides the phase, so the list must not stay empty.
  if (formulaId.empty()) formulaId.push_back(kNoAnimal);
  Replace* rep = replace();
  // A zoo just bought has no record to restore, so it skips both the record and the resume.
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    crafted = initializationData.crafted;
    if (initializationData.formulaId && !initializationData.formulaId->empty())
      formulaId = *initializationData.formulaId;
    // Once producing, the record no longer names the animals, so all of them are shown; before
    // that, just the listed ones.
    if (Producing()) {
      for (auto& [id, go] : habitants)
        if (go) go->SetActive(true);
    } else if (formulaId.front() != kNoAnimal) {
      for (const std::string& id : formulaId) ShowHabitant(id);
    }
    if (!FriendWorld()) {
      // The construction's workers are restored units too: the zoo resumes once every unit exists.
      loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { ResumeOnAllUnitsLoad(); });
    } else if (unitLevel >= openProductLevel) {
      CreateFriendBonus();
    }
  }
  SetLevelAnimation();
  // For a zoo restored in mid-construction constructTime is not yet known here; StartConstruct
  // works it out on resume and hides this notification.
  if (unitLevel < openProductLevel && constructTime < 1 && !FriendWorld()) CreateNotification("", "", false);
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void Zoo::ResumeOnAllUnitsLoad() {
  // Resumes once: the token is removed and zeroed first, which also leaves OnDestroy nothing to
  // remove.
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  if (formulaId.empty() || formulaId.front() == kNoAnimal) {
    // Go returns at once for a zoo that has its level, so this picks up a construction and leaves
    // a built, empty zoo alone.
    Go(upgrade, 0, kNoAnimal);
  } else if (static_cast<int>(formulaId.size()) == habitantsNeeded || Producing()) {
    // A partly filled zoo does not get here and just waits for more animals. crafted is passed on
    // unchanged, so a period keeps its finish across a restart.
    formulaId = {kProducing};
    Go(0, crafted, kProducing);
  }
}

void Zoo::OnDestroy() {
  // The callbacks capture this, so they must not outlive the zoo. A zero token means there is no
  // subscription.
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
  if (loadToken_) UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  Unit::OnDestroy();
}

void Zoo::SetLevelAnimation() {
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", unitLevel);
}

void Zoo::ShowHabitant(const std::string& id) {
  // An id without a child object is ignored; such an animal can be installed but has nothing to
  // show.
  auto it = habitants.find(id);
  if (it != habitants.end() && it->second) it->second->SetActive(true);
}

void Zoo::AfterPurchase() {
  if (unitLevel < openProductLevel) CreateNotification("", "", false);
  Unit::AfterPurchase();
}

// fId is a phase marker or an animal's item id. The markers are tested first, so no animal can use
// the id "0" or "1". upgrade_ is read for "0" alone and crafted_ for "1" alone.
void Zoo::Go(int upgrade_, int crafted_, const std::string& fId) {
  if (fId == kNoAnimal) {
    // Built once: a zoo that has its level never starts another construction.
    if (unitLevel != 0) return;
    upgrade = upgrade_;
    if (formulaId.empty())
      formulaId.push_back(kNoAnimal);
    else
      formulaId.front() = kNoAnimal;
    StartConstruct();
    return;
  }
  if (fId == kProducing) {
    crafted = crafted_;
    cantClick = true;
    productTime = crafted - Now();
    // An overdue period still gets one second, so its reward comes through Check as usual: crafted
    // 1000 at time 1500 gives -500, raised to 1.
    if (productTime < 2) productTime = 1;
    // Two countdowns at once would both decrement productTime, so the old one is stopped first.
    StopCoroutine("Check");
    StartCoroutine(Check(), "Check");
  } else if (!HasAnimal(fId)) {
    Stock* stock = Stock::instance();
    // Only an animal the stock holds goes in; the window offers no other.
    if (!stock || !stock->CheckMaterial(ItemNumber(fId), 1)) {
      eng::log::error("Zoo " + eng::log::cut(sid) + ": animal " + eng::log::cut(fId) + " is not in the stock");
      return;
    }
    // The first animal replaces "0" instead of joining it, which keeps the size equal to the
    // number of animals: ["0"], ["512"], ["512", "513"].
    if (!formulaId.empty() && formulaId.front() == kNoAnimal)
      formulaId.front() = fId;
    else
      formulaId.push_back(fId);
    stock->Take(ItemNumber(fId), 1);
    ShowHabitant(fId);
    if (static_cast<int>(formulaId.size()) == habitantsNeeded || Producing()) {
      App* app = App::instance();
      if (app) app->EnableDisableCamera(false);
      WindowManager* wm = WindowManager::instance();
      // The count has to be read before CloseAllWindows changes it.
      if (window_services::OpenWindowCount() == 1)
        if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
      if (wm) wm->CloseAllWindows();
      formulaId = {kProducing};
      // The finish is the present moment, so the first reward is due after about a second, not
      // after a full "time".
      Go(0, Now(), kProducing);
    }
  }
  SaveUnit();
}

void Zoo::StartConstruct() {
  // upgrade already holds the finish, from which a restart can work out the remaining time, so the
  // record can be saved before the rest is set up.
  SaveUnit();
  finishTime = upgrade;
  int left = upgrade - Now();
  if (left < 1) left = 0;
  const json::value* devel = Devel();
  if (left >= 1) {
    cantClick = true;
    // A level the configuration lacks builds without workers.
    TakeLevelWorkers(this, devel, unitLevel);
  }
  // The start is derived backwards from the finish, so it is the same after a restart: upgrade
  // 1000, "t" 300 and Now() 940 give startTime 700 with 60 seconds left.
  if (const json::value* req = LevelEntry(devel ? eng::json::find(*devel, "req") : nullptr, unitLevel))
    if (const json::value* t = eng::json::find(*req, "t")) startTime = finishTime - eng::json::asInt(*t);
  constructTime = left;
  // A finish in the past still gets its bubble, since that construction is over but not collected;
  // 0 means none was started.
  if (upgrade != 0) CreateConstructBubble(this, spriteHeight() * 0.9f, startTime, finishTime);
  HideNotification();
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
}

eng::Routine Zoo::Check() {
  // A nonzero upgrade selects the construction. The period is counted only when both upgrade and
  // constructTime are 0, so upgrade has to be cleared on collecting.
  if (!(upgrade == 0 && constructTime == 0)) {
    if (upgrade == 0) constructTime = 0;
    HideNotification();
    if (constructTime < 1) {
      Construct();
      co_return;
    }
    // The field is read anew on each turn, so a correction by RefreshTime takes effect while the
    // loop waits.
    while (constructTime > 0) {
      co_await eng::Wait(1);
      --constructTime;
    }
    Construct();
    co_return;
  }
  while (productTime > 0) {
    co_await eng::Wait(1);
    --productTime;
  }
  // Also reached at once when no construction was started and productTime is 0; the level test
  // keeps an unbuilt zoo from giving a reward.
  if (unitLevel >= openProductLevel) Product();
}

// Ends the work without touching upgrade or the level. needCollect sends the next tap to the
// bubble, and Collect(true) then clears upgrade.
void Zoo::Construct() {
  FreeFurry();
  attachedFurry.clear();
  RefreshTopPanel();
  HideNotification();
  cantClick = false;
  needCollect = true;
}

// Looks at direct children alone; Product uses it to tell whether a reward is still waiting.
eng::GameObject* Zoo::RewardBubble() const {
  for (eng::GameObject* child : gameObject()->children())
    if (child->GetComponent<BonusItem>()) return child;
  return nullptr;
}

// The highest sprite top among the building and its children, each child raised by its local y: a
// building top of 1.2 and an animal at y 0.5 with top 1.0 give 1.5. The bubble and clouds are left
// out, or the bubble would be placed by its own height.
float Zoo::BubbleTop(const eng::GameObject* bubble) const {
  float top = sprite() ? sprite()->top() : 0;
  for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(false)) {
    eng::GameObject* go = r->gameObject();
    if (go == gameObject() || go == bubble || go->IsChildOf(bubble) || go->CompareTag("Cloud")) continue;
    if (r->sprite.empty()) {
      eng::log::info("SPRITE IS NULL:" + go->name());
      continue;
    }
    top = std::max(top, r->top() + go->localPosition().y);
  }
  return top;
}

void Zoo::Product() {
  cantClick = false;
  needCollect = true;
  // A reward still waiting must not be rolled again or get a second bubble.
  if (RewardBubble()) return;
  Treasures* t = Treasures::instance();
  const std::string treasure = data ? eng::json::getString(*data, "treasure") : std::string();
  const std::map<int, int> roll = t ? t->Generate(treasure, false).value_or(std::map<int, int>{}) : std::map<int, int>{};
  if (roll.empty()) {
    eng::log::warning("BONUS - 0");
    return;
  }
  if (formulaId.empty())
    formulaId.push_back(kProducing);
  else
    formulaId.front() = kProducing;
  eng::GameObject* bubble = CreateBonusBubble(this);
  float c = 0;
  if (auto* capsule = GetComponent<eng::CapsuleCollider>()) c = capsule->center.x;
  bubble->setLocalPosition({c, BubbleTop(bubble), 0});
  bubble->setLocalEulerAngles({0, 0, 0});
  if (const SpriteRenderer* own = sprite())
    for (SpriteRenderer* r : bubble->GetComponentsInChildren<SpriteRenderer>(true)) {
      if (Cloud::CheckCloud(r)) continue;
      r->sortingLayerName = own->sortingLayerName;
      // Lifts the bubble above the building while keeping the order among its own parts: building
      // order 10 and part order 1 give 14.
      r->order = own->order + r->order + 3;
    }
  if (BonusItem* bonus = bubble->GetComponentInChildren<BonusItem>(true)) bonus->sidAndCount = roll;
  // The last item's picture, or its collection's when it belongs to one.
  const std::string last = std::to_string(roll.rbegin()->first);
  const json::value* entry = ZooStorage(last);
  const std::string collection = entry ? eng::json::getString(*entry, "collection") : std::string();
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  const SpriteAsset* picture = sprites ? sprites->GetSprite(collection.empty() ? last : collection) : nullptr;
  if (SpriteRenderer* look = bubble->GetComponent<SpriteRenderer>())
    look->sprite = picture ? picture->WorldName() : (collection.empty() ? last : collection);
}

void Zoo::Collect(bool isConstruct) {
  needCollect = false;
  HideNotification();
  if (FriendWorld()) return;  // the friend's bonus pays the guest; the zoo's own period is untouched
  if (isConstruct) {
    ReportZoo("reward", sid);
    if (Replace* rep = replace()) rep->GenerateConstructParticle();
    if (unitLevel < openProductLevel) CreateNotification("", "", false);
    // Zero lets Check count periods from now on and keeps RefreshTime from setting constructTime
    // again.
    upgrade = 0;
    SetLevelAnimation();
  } else {
    // The next period counts from the tap, not from when the bubble appeared: "time" 3600
    // collected at 5000 gives 8600, so uncollected periods do not pile up.
    crafted = Now() + (data ? eng::json::getInt(*data, "time") : 0);
    Go(0, crafted, kProducing);
  }
  SaveUnit();
}

// Finishes whatever is running at once: the construction while constructTime is above 0, otherwise
// the period.
void Zoo::EndCycle() {
  if (constructTime < 1) {
    Product();
    StopCoroutine("Check");
    finishTime = Now();
    productTime = 0;
    // A restart before the tap then finds the period over, and Check brings a bubble again.
    crafted = Now();
  } else {
    Construct();
    // Left running, Check would reach its end and call Construct a second time.
    StopCoroutine("Check");
    constructTime = 0;
    // Kept nonzero on purpose: a finish that has passed marks a construction done but not
    // collected, and after a restart Check goes straight to Construct.
    upgrade = Now();
    if (auto* bubble = gameObject()->GetComponentInChildren<ConstructConfirm>()) bubble->CompleteProduct();
  }
  SaveUnit();
}

void Zoo::RefreshTime() {
  if (FriendWorld() || formulaId.empty()) return;
  // Corrects the construction countdown after a clock sync: upgrade 1000 at a synced 970 leaves 30
  // seconds, and a passed finish leaves 0. The period's countdown is not adjusted.
  if (formulaId.front() == kNoAnimal && upgrade != 0) constructTime = std::max(upgrade - Now(), 0);
}

void Zoo::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  if (!needCollect) {
    Unit::Clicked();
    return;
  }
  // With something to collect, a tap on the building counts as a tap on its first bubble.
  for (eng::GameObject* child : gameObject()->children())
    if (Cloud* bubble = child->GetComponent<Cloud>()) {
      bubble->MouseUp();
      return;
    }
}

void Zoo::OpenWindow() {
  App* app = App::instance();
  WindowManager* wm = WindowManager::instance();
  InterfaceManager* im = InterfaceManager::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  // Opens nothing over another window or when the picked unit holds no zoo, and gives the
  // interface back instead.
  if (!wm || !wm->openWindows.empty() || !picked || !picked->GetComponentInChildren<Zoo>()) {
    if (im) im->SwitchInterface(true);
    return;
  }
  const auto freeze = [&] {
    if (app) app->EnableDisableCamera(true, false, false);
    if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
  };
  // The cases go by phase: running period, running construction, not yet built, still short of
  // animals. A full zoo outside its period matches none and opens no window.
  if (cantClick && productTime > 0) {
    buildNow = false;
    freeze();
    if (SpeedWindowExtended* w = wm->speedWindowAnimalTree()) {
      unitWindow = w->gameObject();
      w->gameObject()->SetActive(true);
      const int time = data ? eng::json::getInt(*data, "time") : 0;
      // The period's start is not stored, so it is derived: crafted 8600 and "time" 3600 give
      // 5000.
      w->Initialization(crafted - time, crafted, false);
    }
    return;
  }
  if (constructTime > 0) {
    buildNow = true;
    freeze();
    if (SpeedWindowSimple* w = wm->speedWindow()) {
      unitWindow = w->gameObject();
      w->gameObject()->SetActive(true);
      w->Initialization(startTime, finishTime, false);
    }
    return;
  }
  if (unitLevel < openProductLevel) {
    if (app) app->EnableDisableCamera(true);
    OpenConstructWindow();
    return;
  }
  if (static_cast<int>(formulaId.size()) < habitantsNeeded && !Producing()) {
    if (app) app->EnableDisableCamera(true, false, false);
    if (im) im->SwitchOffInterface();
    if (auto* w = ShowUnitWindow<ZooWindowController>("ZooWindowController")) w->Initialization(formulaId);
  }
}

void Zoo::OnHelp(const OnHelpParameter* param) {
  Unit::OnHelp(param);
  if (Replace* rep = replace(); rep && rep->blockState == IReplace::BlockState::FREE) Clicked();
}

// The window is closed even if no cat is found. A caught cat stays in the scene for a while as it
// leaves, so leaving ones are passed over.
void Zoo::CatHelp(const std::string& catSid) {
  WindowManager* wm = WindowManager::instance();
  if (auto* w = wm ? wm->GetTyped<ZooWindowController>("ZooWindowController") : nullptr; w && w->isShown())
    w->CloseWindow();
  for (ZooCat* cat : eng::FindObjectsOfType<ZooCat>()) {
    if (cat->sid != catSid || cat->leaving()) continue;
    FrameForHelp(cat->gameObject());
    return;
  }
}

// ---- the zoo window's rows ----

eng::Event<const std::string&>& ZooItem::OnFind() { return eng::StaticEvent<struct ZooFindTag, const std::string&>(); }
// The tag type keeps this event apart from OnFind, which has the same signature. Both are static
// and shared by all rows, so listeners must remove their tokens.
eng::Event<const std::string&>& ZooItem::OnAdd() { return eng::StaticEvent<struct ZooAddTag, const std::string&>(); }

void ZooItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("animalSid", animalSid);
  v.Field("matSid", matSid);
  v.Field("button", button);
  v.Field("buttonLabel", buttonLabel);
  v.Field("sprite", sprite);
  v.Field("title", title);
}

void ZooItem::Awake() {
  const json::value* entry = ZooStorage(matSid);
  // SetState builds the picture's name from this, so it has to be filled before the row's state is
  // drawn.
  currentIcoName = entry ? eng::json::getString(*entry, "view") : std::string();
  if (buttonLabel) buttonLabel->setText(window_services::Text(kFindLabel));
  if (title && entry) title->setText(window_services::Text(eng::json::getString(*entry, "title")));
  production_ui::OnButton(button, [this] { Click(); });
}

void ZooItem::SetState(ItemState s) {
  state = s;
  if (button) button->SetActive(s != ItemState::INSTALLED);
  if (buttonLabel && s != ItemState::INSTALLED)
    buttonLabel->setText(window_services::Text(s == ItemState::COLLECTED ? kAddLabel : kFindLabel));
  if (!sprite) return;
  // A missing animal uses the "_empty" variant: view "fox" becomes "fox_empty". If no such sprite
  // exists, the previous picture stays.
  const std::string name = s == ItemState::DISABLED ? currentIcoName + "_empty" : currentIcoName;
  if (const MaterialSpriteManager* sprites = MaterialSpriteManager::instance())
    if (const SpriteAsset* asset = sprites->GetSpriteByName(name)) asset->ApplyTo(*sprite);
  MaterialSpriteManager::MakeSpritePerfect(sprite, 150, 150);
}

void ZooItem::Click() {
  switch (state) {
    case ItemState::COLLECTED: Add(); break;
    case ItemState::DISABLED: Find(); break;
    case ItemState::INSTALLED: break;
  }
}

// Sends the cat's sid, since the search is for a unit in the scene; Add sends the stock item's id.
void ZooItem::Find() { OnFind().Invoke(animalSid); }

void ZooItem::Add() {
  // The listeners run inside this call: the window's AddAnimal passes the id to Zoo::Go, so the
  // zoo can be asked for the result right after.
  OnAdd().Invoke(matSid);
  // The zoo refuses an animal the stock no longer holds: the row and the quest follow only an
  // animal it took.
  const ZooWindowController* window = GetComponentInParent<ZooWindowController>();
  const eng::GameObject* picked = window ? window->pickedUnit.get() : nullptr;
  const Zoo* zoo = picked ? picked->GetComponentInChildren<Zoo>() : nullptr;
  if (!zoo || !zoo->HasAnimal(matSid)) {
    eng::log::warning("ZooItem: the zoo did not take animal " + eng::log::cut(matSid) + "; the row stays as it is");
    const Stock* stock = Stock::instance();
    // After a refusal the row follows the stock again: it offers adding if a piece is there and
    // finding if not.
    SetState(stock && stock->CheckMaterial(ItemNumber(matSid), 1) ? ItemState::COLLECTED : ItemState::DISABLED);
    return;
  }
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("zoo", "storage", animalSid, Zoo::kReportDelay);
  SetState(ItemState::INSTALLED);
}

// ---- the zoo window ----

void ZooWindowController::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("closeButton", closeButton);
}

void ZooWindowController::Awake() {
  items = gameObject()->GetComponentsInChildren<ZooItem>(true);
  production_ui::OnButton(closeButton, [this] { CloseWindow(); });
}

void ZooWindowController::Start() {
  // The events outlive the window and the callbacks capture this, so OnDestroy has to remove both.
  findToken_ = ZooItem::OnFind().Add([this](const std::string& sid) { FindUnit(sid); });
  addToken_ = ZooItem::OnAdd().Add([this](const std::string& id) { AddAnimal(id); });
}

void ZooWindowController::OnDestroy() {
  ZooItem::OnFind().Remove(findToken_);
  ZooItem::OnAdd().Remove(addToken_);
}

ZooItem* ZooWindowController::ItemOf(const std::string& id) const {
  for (ZooItem* item : items)
    if (item->matSid == id) return item;
  return nullptr;
}

// Keeps a copy of the list, which does not follow later additions; each row updates itself in
// ZooItem::Add.
void ZooWindowController::Initialization(const std::vector<std::string>& animals) {
  collectedAnimals = animals;
  App* app = App::instance();
  // Remembered at opening, so finding and adding go to this zoo even if the app's pick changes
  // later.
  pickedUnit = app ? app->pickedUnit : eng::Handle<eng::GameObject>();
  if (titleLabel) {
    Zoo* zoo = pickedUnit ? pickedUnit->GetComponentInChildren<Zoo>() : nullptr;
    titleLabel->setText(zoo ? window_services::Text(zoo->unitName) : std::string());
  }
  const Stock* stock = Stock::instance();
  for (ZooItem* item : items) {
    // Installed is tested before the stock, so an animal already in the zoo is not offered again
    // when another piece is held.
    if (std::find(collectedAnimals.begin(), collectedAnimals.end(), item->matSid) != collectedAnimals.end())
      item->SetState(ZooItem::ItemState::INSTALLED);
    else if (stock && stock->CheckMaterial(ItemNumber(item->matSid), 1))
      item->SetState(ZooItem::ItemState::COLLECTED);
    else
      item->SetState(ZooItem::ItemState::DISABLED);
  }
}

void ZooWindowController::FindUnit(const std::string& sid) {
  if (Zoo* zoo = pickedUnit ? pickedUnit->GetComponentInChildren<Zoo>() : nullptr) zoo->CatHelp(sid);
}

void ZooWindowController::AddAnimal(const std::string& id) {
  // The two zeros are ignored for an animal's id; Go checks the stock and takes the piece itself.
  if (Zoo* zoo = pickedUnit ? pickedUnit->GetComponentInChildren<Zoo>() : nullptr) zoo->Go(0, 0, id);
}

void ZooWindowController::OnShown() {
  OnUpdateItems.Invoke(collectedAnimals);
  window_services::HudOff();
  window_services::PlaySound(kOpenSound);
  AddToOpenWindows();
}

void ZooWindowController::OnHidden() {
  Window::OnHidden();
  // Pairs with AddToOpenWindows in OnShown; Zoo::OpenWindow refuses to open while a window is
  // still listed.
  RemoveFromOpenWindows();
}

}  // namespace sky
