/*
 * Runs a pet from its window to its reward, and the toys and foods it uses up. A button click
 * leads to Use, which picks an item from the shared registry, adds its joy and starts a routine
 * that moves the pet to the item, waits and sends it back. The item loses a use when the routine
 * reaches PlayOrEat, and removes itself through timed calls once none are left. At full joy
 * Product hangs a bubble, and Collect sets the joy back to zero. Items enter the registry at the
 * end of their Start, so a search sees them with their data read.
 */
#include "workers/pet.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cstdlib>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "events/event_system_manager.h"
#include "input/replace.h"
#include "progression/helper.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "units/building.h"
#include "workers/payout_bubble.h"
#include "workers/pet_windows.h"
#include "workers/walk.h"
#include "world/island.h"

namespace sky {
namespace json = boost::json;

namespace {

constexpr const char* kToyFoodType = "Pettoyfood";
constexpr const char* kFoodText = "flash:1477572487566";
constexpr const char* kToyText = "flash:1477572696141";
constexpr int kVanishParticle = 7;

const json::value* present(const json::value* entry, const char* key) {
  const json::value* v = entry ? eng::json::find(*entry, key) : nullptr;
  return v && !v->is_null() ? v : nullptr;
}
using payout::EntryInt;
using payout::EntryText;
using payout::HangingBubble;

}  // namespace

// ---- Pet ----

std::vector<eng::Handle<PetToyFood>>& Pet::toysAndFoodsOnMap() {
  static std::vector<eng::Handle<PetToyFood>>* list = [] {
    auto* made = new std::vector<eng::Handle<PetToyFood>>();
    eng::Engine::RegisterStaticReset([made] { made->clear(); });
    return made;
  }();
  return *list;
}

void Pet::RegisterToyFoodOnMap(PetToyFood* item) {
  if (item) toysAndFoodsOnMap().emplace_back(item);
}

void Pet::UnRegisterToyFoodOnMap(PetToyFood* item) {
  auto& list = toysAndFoodsOnMap();
  // Gone items go too: the registry holds handles, so nothing it hands out has been destroyed.
  list.erase(std::remove_if(list.begin(), list.end(), [item](const eng::Handle<PetToyFood>& h) { return !h || h.get() == item; }),
             list.end());
}

void Pet::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("a_defaultTime", a_defaultTime);
  v.Field("playAnimationTime", playAnimationTime);
}

void Pet::Start() {
  if (started_) return;
  started_ = true;
  maxCapacity = 100;
  data = StorageEntry();
  ReadNameAndType();
  myFoods.clear();
  myToys.clear();
  animator = GetComponent<eng::Animator>();
  thisWalk = GetComponent<Walk>();
  thisReplase = replace();
  spriteRender = sprite();
  collider = GetComponent<eng::Collider>();
  isBusy = false;
  formulaId.push_back("");
  if (present(data, "shake"))
    a_coolTreasure = EntryText(data, "shake");
  else
    eng::log::error("Check shake in Json");
  treasure = EntryText(data, "treausre");
  if (present(data, "start"))
    a_startJoy = EntryInt(data, "start");
  else
    eng::log::error("Check start in Json");
  const Replace* rep = thisReplase.get();
  // A pet fresh from the shop gets the start joy; a loaded one gets its saved joy, with a negative
  // value raised to 0. fromShop must still be set here, and AfterPurchase clears it later.
  capacity = rep && rep->fromShop ? a_startJoy : std::max(0, initializationData.capacity);
  FillMyPettoyfoods();
  // Needs the treasure and capacity read above: a pet saved at 100 gets its bubble back here with
  // a fresh roll, as the rolled items are not kept in a field of the pet.
  CheckJoyCapacity();
  if (Walk* walk = thisWalk.get()) {
    if (rep) walk->walkCenter = rep->positionInGrid;
    StartCoroutine(StrollEvery10To15Seconds(this), "StartWalk");
  }
}

void Pet::FillMyPettoyfoods() {
  const json::value* storage = App::GetJsonData("storage");
  const json::object* all = storage ? storage->if_object() : nullptr;
  if (!all) return;
  for (const auto& [key, entry] : *all) {
    if (EntryText(&entry, "type") != kToyFoodType) continue;
    const json::value* pets = present(&entry, "pets");
    if (!pets || !pets->is_array()) continue;
    for (const json::value& p : pets->as_array()) {
      if (eng::json::asString(p) != sid) continue;
      if (EntryText(&entry, "visible") != "1" || EntryText(&entry, "enabled") != "1") continue;
      const std::string m = EntryText(&entry, "mtype");
      // An mtype other than "0" or "1" puts the item in neither list. The order of the lists
      // matters: the window shows the front entry, and GoToStockOrShop tries the entries from the
      // front.
      if (m == "0") myToys.emplace_back(key);
      if (m == "1") myFoods.emplace_back(key);
    }
  }
}

void Pet::CheckJoyCapacity() {
  if (capacity >= maxCapacity) Product();
  SaveUnit();
}

void Pet::SetJoy(int joy) {
  // Joy over 100 is lost: 95 plus 10 gives 100, which makes CheckJoyCapacity put up the bubble.
  capacity = std::min(capacity + joy, 100);
  upgrade = Now();
  CheckJoyCapacity();
  SaveUnit();
}

void Pet::Product() {
  // Set before the check for a hanging bubble, so that Clicked passes the tap on to a bubble that
  // was already there.
  needCollect = true;
  if (HangingBubble(*this)) return;
  Treasures* t = Treasures::instance();
  const std::map<int, int> roll = t ? t->Generate(treasure, false).value_or(std::map<int, int>{}) : std::map<int, int>{};
  if (roll.empty()) eng::log::error("Pet " + sid + ": the treasure \"" + treasure + "\" rolled nothing");
  // The last item's picture, or that of the collection it belongs to.
  std::string shown = roll.empty() ? sid : std::to_string(roll.rbegin()->first);
  // The map is sorted by id, so the last item is the one with the highest id: from a roll of 12
  // and 40 it is 40. If the entry of 40 names collection 7, picture 7 is shown. An empty roll
  // still gives a bubble, with the pet's own picture.
  const json::value* storage = App::GetJsonData("storage");
  if (const std::string collection = EntryText(storage ? eng::json::find(*storage, shown) : nullptr, "collection");
      !collection.empty())
    shown = collection;
  payout::PutUp(*this, roll, 3, shown);
}

void Pet::Collect(bool) {
  needCollect = false;
  capacity = 0;
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("pet", "reward", sid, 0.5);
  if (formulaId.empty()) formulaId.push_back("");
  formulaId[0] = "1";
  if (EventSystemManager* events = EventSystemManager::instance()) events->CheckAction(this, 0, "");
  crafted = Now() + a_defaultTime;
  Unit::Go(0, crafted, "0");
  SaveUnit();
}

void Pet::AfterPurchase() {
  if (Replace* rep = thisReplase.get()) rep->fromShop = false;
  SaveUnit();
}

void Pet::Clicked() {
  if (FriendWorld()) return;
  if (needCollect)
    if (BonusItem* bubble = HangingBubble(*this)) {
      bubble->MouseUp();
      return;
    }
  if (isBusy) return;
  Unit::Clicked();
}

void Pet::OpenWindow() {
  PetWindow* w = ShowUnitWindow<PetWindow>(PetWindow::kTemplateName);
  if (!w) return;
  // The window keeps these callbacks, and the handle makes them do nothing if the pet is destroyed
  // while the window is open; a raw pointer would dangle.
  eng::Handle<Pet> self(this);
  w->Init(capacity, static_cast<int>(eng::json::parseInt64(sid).value_or(0)), myToys.empty() ? "" : myToys.front(),
          myFoods.empty() ? "" : myFoods.front(),
          [self] {
            if (self) self->OnPlayButtonClick();
          },
          [self] {
            if (self) self->OnFeedButtonClick();
          });
}

void Pet::OnHelp(const OnHelpParameter*) {
  FrameForHelp(gameObject());
  Clicked();
}

PetToyFood* Pet::Search(const std::vector<std::string>& sids) const {
  PetToyFood* chosen = nullptr;
  // The first pass takes bought items alone, the second takes either kind. The break below ends
  // the loop over the ids, not the one over the registry, so a later match replaces an earlier
  // one: with bought A, crafted B and bought C the result is C; with B alone it is B, found in the
  // second pass.
  for (bool boughtOnly : {true, false}) {
    for (const eng::Handle<PetToyFood>& h : toysAndFoodsOnMap()) {
      PetToyFood* item = h.get();
      if (!item) continue;
      for (const std::string& s : sids)
        if (item->sid == s && item->capacity >= 1 &&
            (!boughtOnly || item->buyedOrCrafted == PetToyFood::BuyedOrCrafted::BUYED)) {
          chosen = item;
          break;
        }
    }
    if (chosen) break;
  }
  return chosen;
}

void Pet::SearchFood() { Use(true); }
void Pet::SearchToy() { Use(false); }

void Pet::Use(bool food) {
  const std::vector<std::string>& sids = food ? myFoods : myToys;
  PetToyFood* item = Search(sids);
  if (!item) {
    GoToStockOrShop(sids);
    return;
  }
  // BeginUse reads this field, so it has to be set before the routine starts. The joy counts from
  // here, ahead of the animation, while the item's use is taken later in PlayOrEat.
  searchedToyOrFood = item;
  SetJoy(item->joyCount);
  const char* routine = food ? "GoToEatFood" : "GoToPlayToy";
  StopCoroutine(routine);
  StartCoroutine(food ? GoToEatFood() : GoToPlayToy(), routine);
  SaveUnit();
}

void Pet::GoToStockOrShop(const std::vector<std::string>& tarSids) {
  Stock* stock = Stock::instance();
  // An id that is not a number becomes 0. Without a Stock, or with none of the ids held, the first
  // id goes to the item search; an empty list does nothing.
  for (const std::string& s : tarSids) {
    const int item = static_cast<int>(eng::json::parseInt64(s).value_or(0));
    if (stock && stock->CheckMaterial(item, 1)) {
      stock->OpenStock();
      stock->OnHelp({item});
      return;
    }
  }
  if (!tarSids.empty()) Helper::ItemDoubleHelp(tarSids.front());
}

void Pet::SetCollider(bool on) {
  if (eng::Collider* c = collider.get()) c->SetEnabled(on);
}

void Pet::Trigger(const char* name) {
  if (eng::Animator* a = animator.get()) a->SetTrigger(name);
}

eng::Vec2 Pet::StepToItem(PetToyFood& item) {
  if (Walk* w = thisWalk.get()) w->StopWalk();
  SetCollider(false);
  Replace* rep = thisReplase.get();
  // Copied before the move, because WalkBack needs the cell the pet came from. Without a Replace
  // it is {0, 0}.
  const eng::Vec2 home = rep ? rep->positionInGrid : eng::Vec2{};
  if (rep) rep->SetToPosition(CellToUse(item), item.GetIslandToGo());
  return home;
}

eng::Vec2 Pet::CellToUse(const PetToyFood& item) {
  const eng::Vec2 below = item.GetPositionToGo();
  Island* island = item.GetIslandToGo();
  const auto free = [island](int x, int y) {
    const Island::GridNode* n = island ? island->Node(x, y) : nullptr;
    return n && !n->isWall && island->IsThisGridIsOpen(x, y);
  };
  if (!island || free(int(below.x), int(below.y))) return below;
  // The cell below is built on or outside the land: the pet would stand inside a building, hidden
  // and walled in. The nearest free cell around the item serves instead.
  const eng::Vec2 at{below.x, below.y + 1};
  // Searches square rings 1 to 3 cells out, testing just the edge of a ring because its inside was
  // covered before. For an item at (10, 10) the cell below is (10, 9), and ring 1 starts with (9,
  // 9), (10, 9), (11, 9), then (9, 10). The first free cell wins; with none in the three rings the
  // pet goes below the item after all.
  for (int r = 1; r <= 3; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if ((std::abs(dx) == r || std::abs(dy) == r) && free(int(at.x) + dx, int(at.y) + dy))
          return {at.x + float(dx), at.y + float(dy)};
  return below;
}

void Pet::WalkBack(eng::Vec2 cell) {
  if (Walk* w = thisWalk.get()) {
    w->StartWalk();
    w->WalkTo(cell);
  }
  SetCollider(true);
}

eng::Handle<PetToyFood> Pet::BeginUse(const char* event) {
  isBusy = true;
  // The use is reported to the quests before the item is checked, so the report goes out even when
  // the item has gone, in which case the pet is released at once.
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("pettoyfood", event, sid, 0.5);
  eng::Handle<PetToyFood> item = searchedToyOrFood;
  if (!item) isBusy = false;
  return item;
}

eng::Routine Pet::GoToEatFood() {
  eng::Handle<PetToyFood> item = BeginUse("feed");
  if (!item) co_return;
  const eng::Vec2 home = StepToItem(*item);
  item->PlayOrEat();
  Trigger("Eat");
  co_await eng::Wait(kUseSeconds);
  Trigger("StopEat");
  // The item may be destroyed during the wait, so the handle is tested again. The pet goes home
  // either way.
  if (item) item->EndPlayOrEat();
  WalkBack(home);
  searchedToyOrFood = {};
  isBusy = false;
}

eng::Routine Pet::GoToPlayToy() {
  eng::Handle<PetToyFood> item = BeginUse("play");
  if (!item) co_return;
  const double seconds = playAnimationTime > 0 ? playAnimationTime : kUseSeconds;
  if (item->buyedOrCrafted == PetToyFood::BuyedOrCrafted::CRAFTED) {
    const eng::Vec2 home = StepToItem(*item);
    item->PlayOrEat();
    Trigger("Play");
    co_await eng::Wait(seconds);
    Trigger("StopPlay");
    if (item) item->EndPlayOrEat();
    WalkBack(home);
  } else {
    // A bought toy plays its own animation with the pet in it: the pet's own picture hides.
    if (SpriteRenderer* r = spriteRender.get()) r->SetEnabled(false);
    const eng::Vec2 home = StepToItem(*item);
    item->PlayOrEat();
    co_await eng::Wait(seconds);
    if (item) item->EndPlayOrEat();
    SetCollider(true);
    // The picture returns after the item has been told to stop its play and before the walk home,
    // which has to be visible.
    if (SpriteRenderer* r = spriteRender.get()) r->SetEnabled(true);
    WalkBack(home);
  }
  searchedToyOrFood = {};
  isBusy = false;
}

// ---- PetToyFood ----

void PetToyFood::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  int obtained = static_cast<int>(buyedOrCrafted);
  v.Field("buyedOrCrafted", obtained);
  // The enum passes through the visitor as an int, and a value other than 1 becomes BUYED.
  buyedOrCrafted = obtained == 1 ? BuyedOrCrafted::CRAFTED : BuyedOrCrafted::BUYED;
}

void PetToyFood::Start() {
  if (started_) return;
  started_ = true;
  animator = GetComponent<eng::Animator>();
  thisReplase = replace();
  isBusy = false;
  myPets.clear();
  data = StorageEntry();
  ReadNameAndType();
  const Replace* rep = thisReplase.get();
  if (rep && rep->fromShop) {
    if (present(data, "capacity"))
      capacity = EntryInt(data, "capacity");
    else
      eng::log::error("Check capasity in Json");
  } else {
    capacity = initializationData.capacity;
  }
  // Returning from this branch skips RegisterMe, so a spent item is not offered to Search. The
  // parent is destroyed in its place when there is one, and takes the item with it.
  if (capacity < 1) {
    // Spent before the save: it goes with its record.
    if (UserController* uc = UserController::instance()) uc->DestroyUnit(gameObject());
    eng::Destroy(gameObject()->parent() ? gameObject()->parent() : gameObject());
    return;
  }
  if (present(data, "count"))
    joyCount = EntryInt(data, "count");
  else
    eng::log::error("Check count in Json");
  if (const json::value* pets = present(data, "pets"); pets && pets->is_array())
    for (const json::value& p : pets->as_array()) myPets.push_back(eng::json::asString(p));
  else
    eng::log::error("Check pets in Json");
  if (present(data, "mtype"))
    toyFoodType = EntryInt(data, "mtype") == 1 ? ToyFoodType::FOOD : ToyFoodType::TOY;
  else
    eng::log::error("Check mtype in Json");
  // joyCount must be read by now, as Use adds it as soon as Search returns the item.
  RegisterMe();
}

void PetToyFood::OnDestroy() {
  CancelInvoke("NotBusy");
  UnRegisterMe();
  Unit::OnDestroy();
}

void PetToyFood::PlayOrEat() {
  isBusy = true;
  if (Replace* rep = thisReplase.get()) rep->isStatic = true;
  if (toyFoodType == ToyFoodType::TOY)
    if (eng::Animator* a = animator.get()) a->SetTrigger("Play");
  // The use is spent and saved at the start, so it stays spent if the game closes during the
  // animation.
  capacity -= 1;
  SaveUnit();
}

void PetToyFood::EndPlayOrEat() {
  if (toyFoodType == ToyFoodType::TOY)
    if (eng::Animator* a = animator.get()) {
      // A trigger that no transition has consumed stays set, and could start the play again after
      // the stop.
      a->ResetTrigger("Play");
      a->SetTrigger("StopPlay");
    }
  Invoke("NotBusy", kNotBusyAfter, [this] { NotBusy(); });
}

void PetToyFood::NotBusy() {
  isBusy = false;
  if (capacity > 0) {
    if (Replace* rep = thisReplase.get()) rep->isStatic = false;
    return;
  }
  // With no use left the item stays static and its removal begins. Counted from EndPlayOrEat,
  // NotBusy comes after 1 s, DestroyPetToyFood after 2 s, and the object is gone after 2.8 s.
  Invoke("DestroyPetToyFood", kDestroyAfter, [this] { DestroyPetToyFood(); });
}

void PetToyFood::DestroyPetToyFood() {
  Replace::GenerateParticle(kVanishParticle, gameObject(), {0, 0.4f, 0}, 5, {0, 0, 0});
  if (eng::Collider* c = GetComponent<eng::Collider>()) c->SetEnabled(false);
  // The object stands for another 0.8 s, so it leaves the registry now and no pet can pick it
  // meanwhile.
  UnRegisterMe();
  eng::GameObject* holder = gameObject()->parent() ? gameObject()->parent() : gameObject();
  eng::Destroy(holder, kGoneAfter);
  if (UserController* uc = UserController::instance()) uc->DestroyUnit(gameObject());
}

bool PetToyFood::ItsMine(const std::string& petSid) const {
  return std::find(myPets.begin(), myPets.end(), petSid) != myPets.end();
}

eng::Vec2 PetToyFood::GetPositionToGo() const {
  const Replace* rep = thisReplase.get();
  const eng::Vec2 at = rep ? rep->positionInGrid : eng::Vec2{};
  return {at.x, at.y - 1};
}

Island* PetToyFood::GetIslandToGo() const {
  const Replace* rep = thisReplase.get();
  return rep ? rep->unitIsland.get() : nullptr;
}

void PetToyFood::Clicked() {
  if (FriendWorld()) return;
  Unit::Clicked();
}

void PetToyFood::OpenWindow() {
  if (isBusy) return;
  if (App* app = App::instance()) app->EnableDisableCamera(true, false, false);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({"coins", "exp", "furry"});
  PetToyFoodWindow* w = ShowUnitWindow<PetToyFoodWindow>(PetToyFoodWindow::kTemplateName);
  if (!w) return;
  // The title goes in as a text key that Init looks up, the description as finished text. The
  // first pet of the list is shown as the one the item is for.
  w->Init(EntryText(data, "title"), window_services::Text(toyFoodType == ToyFoodType::FOOD ? kFoodText : kToyText),
          capacity, sid, myPets.empty() ? "" : myPets.front());
}

void PetToyFood::AfterPurchase() {
  if (Replace* rep = thisReplase.get()) rep->fromShop = false;
  SaveUnit();
}

}  // namespace sky
