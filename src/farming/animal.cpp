/*
 * Runs an animal's production cycle on two flags: cantClick while it produces, needCollect while
 * the product waits, and neither while it is hungry. Feeding pays from the stock and enters Go
 * with state "1", whose Check routine counts the seconds down and ends in Product. Gathering goes
 * through the feed bubble into Collect, which makes the animal hungry again. Go, Collect and
 * EndCycle save the unit, and Start replays the loaded finish time and state through Go.
 */
#include "farming/animal.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/random.h"
#include "core/templates_manager.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/scene.h"
#include "events/event_system_manager.h"
#include "farming/farm_rules.h"
#include "farming/feed_sample.h"
#include "input/camera_control.h"
#include "input/hand.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "progression/achivement_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "workers/walk.h"

namespace sky {
namespace json = boost::json;

namespace {
bool animalPushRegistered = false;
bool animalPushHooked = false;

// A bubble made when the scene has no template for it: a picture, a background and a collider.
eng::GameObject* bareFeedBubble(eng::GameObject* parent) {
  auto* go = eng::GameObject::Create("FeedSample", parent);
  go->setLayer(eng::LayerMask::NameToLayer("Unit"));
  // The bubble's own sprites keep their sorting (its object is tagged as the animal's bubble, its
  // background as a bubble): over the units, the picture over the background.
  auto* look = go->AddComponent<SpriteRenderer>();
  look->bounds = {-0.25f, -0.25f, 0.5f, 0.5f};
  look->sortingLayerName = "ObjectsTop";
  look->order = 1;
  eng::GameObject* back = eng::GameObject::Create("Background", go);
  back->setTag("Cloud");
  auto* b = back->AddComponent<SpriteRenderer>();
  b->sprite = "feed";
  b->sortingLayerName = "ObjectsTop";
  b->bounds = {-0.35f, -0.35f, 0.7f, 0.7f};
  // Half of the background's width of 0.7, so the touch area reaches the background's edges.
  go->AddComponent<eng::SphereCollider>()->radius = 0.35f;
  auto* fs = go->AddComponent<FeedSample>();
  fs->background = back;
  return go;
}
}  // namespace

bool Animal::AddToPushManagerTrigger() const { return animalPushRegistered; }
void Animal::SetAddToPushManagerTrigger(bool v) {
  animalPushRegistered = v;
  // The flag is static and outlives a scene, so the engine gets a reset for it; the second flag
  // keeps that to one registration however often the trigger is set.
  if (!animalPushHooked) {
    animalPushHooked = true;
    eng::Engine::RegisterStaticReset([] { animalPushRegistered = false; });
  }
}
void Animal::AddToPushManager() { UnitPushManager::instance()->AddUnit(gameObject()); }
void Animal::DeleteFromManager() { UnitPushManager::instance()->DeleteUnit(gameObject()); }

void Animal::AllAnimalsCompleteProduct() {
  PushManager::AddPush("AllAnimalsCompleteProduct",
                       {Locale::e_("flash:1455530703398"), Locale::e_("flash:1455533314347"), 0, kFarmPushComparer, "Animal"});
}

Walk* Animal::walker() const { return GetComponent<Walk>(); }

void Animal::Start() {
  // A repeated Start would replay the loaded state through Go and throw away the progress made
  // since.
  if (started_) return;
  started_ = true;
  if (!AddToPushManagerTrigger()) {
    AllAnimalsCompleteProduct();
    SetAddToPushManagerTrigger(true);
  }
  // The shop branch below writes formulaId[0], so one element must exist before it.
  formulaId.push_back("");
  const json::value* entry = StorageEntry();
  Replace* rep = replace();
  if (entry) {
    unitName = farm::TextOf(entry, "title");
    type = farm::Lower(farm::TextOf(entry, "type"));
  }
  if (rep && rep->fromShop) {
    capacity = farm::IntOf(entry, "count");
    formulaId[0] = "0";
  } else {
    crafted = initializationData.crafted;
    if (initializationData.formulaId) formulaId = *initializationData.formulaId;
    if (formulaId.empty()) formulaId.push_back("");
    capacity = initializationData.capacity;
    // On a friend's island Go is skipped, so Start begins no countdown there, makes no bubble and
    // saves nothing.
    if (!farm::FriendWorld()) Go(0, crafted, formulaId[0]);
  }
  if (Walk* w = walker(); w && rep) w->walkCenter = rep->positionInGrid;
  if (!animator) animator = GetComponent<eng::Animator>();
  ListenForTimeSync();
}

void Animal::ReadOuts() {
  const auto [out, n] = farm::LastPair(farm::PairsOf(StorageEntry(), "outs"));
  productSid = std::to_string(out);
  formulaOutCount = n;
}

// Enters a state of the cycle: "1" is producing, anything else hungry. crafted_ is the time the
// product is finished, not the time of feeding. Feed calls this for a new production and Start to
// resume a loaded one.
void Animal::Go(int upgrade_, int crafted_, const std::string& state) {
  upgrade = upgrade_;
  crafted = crafted_;
  if (formulaId.empty()) formulaId.push_back("");
  formulaId[0] = state;
  finishTime = crafted;
  // Must come before MarkNeedFeed, which copies the product's id and count into a new bubble.
  ReadOuts();
  startTime = finishTime - farm::IntOf(StorageEntry(), "duration");
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Product")) a->SetTrigger("Product");
  // With crafted 1000 and a duration of 60 the start is 940, and at time 970 there are 30 seconds
  // left. A finish already past gives zero or less, and Check then goes to Product without
  // waiting.
  productTime = crafted - Now();
  if (state == "1") {
    cantClick = true;
    Replace::GenerateParticle(7, gameObject(), {0, 0, 0}, -5, {0, 0, 0});
    MarkNeedFeed(true);
  } else {
    MarkNeedFeed(false);
  }
  ShowLook(state == "1" ? 1 : 0);
  if (Walk* w = walker()) w->walkStoped = false;
  // A countdown still running would lower productTime alongside the new one, and the product would
  // come early.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  SaveUnit();
}

// Counts productTime down by one each second and then ends the production. It works on the member,
// not on a local copy, because RefreshTime may correct the value during a wait.
eng::Routine Animal::Check() {
  if (formulaId.empty() || formulaId[0] != "1") co_return;
  AddToPushManager();
  // One stroll routine per animal: a new production restarts it rather than adding another.
  StopCoroutine("StartWalk");
  StartCoroutine(StartWalk(), "StartWalk");
  while (productTime >= 1) {
    co_await eng::Wait(1);
    --productTime;
  }
  Product(0, 0);
}

// Has no end of its own: Product stops it by its name. The pause is drawn anew each round, and a
// round is skipped while walking is stopped or the animal is still being placed from the shop.
eng::Routine Animal::StartWalk() {
  for (;;) {
    co_await eng::Wait(std::uniform_real_distribution<double>(10, 15)(Rng()));
    Replace* rep = replace();
    Walk* w = walker();
    if (w && !w->walkStoped && !(rep && rep->fromShop)) w->StartWalk();
  }
}

// Ends the production for both Check and EndCycle; the arguments are not used. It undoes what
// Check set up, the push entry and the strolls, before the flags turn to ready.
void Animal::Product(int, int) {
  DeleteFromManager();
  if (Walk* w = walker()) w->StopWalk();
  StopCoroutine("StartWalk");
  if (FeedSample* bubble = activeFeedSample.get()) bubble->Initialization(startTime, finishTime);
  cantClick = false;
  needCollect = true;
  ShowLook(2);
}

void Animal::ShowLook(int look) {
  if (!animator) animator = GetComponent<eng::Animator>();
  if (eng::Animator* a = animator.get(); a && a->HasParameter("State")) a->SetInteger("State", look);
}

// Makes the bubble only when there is none, so the one shown to a hungry animal stays through
// feeding and production until Collect lets go of it. With product true the bubble also gets the
// start and finish times.
void Animal::MarkNeedFeed(bool product) {
  if (!activeFeedSample) {
    TemplatesManager* tm = TemplatesManager::instance();
    eng::GameObject* go = tm && !tm->feedSample.empty() ? TemplatesManager::Create(tm->feedSample, gameObject()) : nullptr;
    if (!go) go = bareFeedBubble(gameObject());
    FeedSample* bubble = go->GetComponentInChildren<FeedSample>(true);
    if (!bubble) {
      eng::log::error("Animal " + sid + ": the feed bubble template has no FeedSample");
      eng::Destroy(go);
      return;
    }
    activeFeedSample = bubble;
    go->setTag("AnimalCloud");
    if (eng::GameObject* bg = bubble->background.get())
      if (auto* s = bg->GetComponent<SpriteRenderer>(); s && !bubble->stage.empty()) s->sprite = bubble->stage[0];
    go->setLocalEulerAngles({0, 0, 0});
    const eng::Vec3 sc = go->localScale();
    const float sign = gameObject()->localScale().x < 0 ? -1.f : 1.f;
    // An animal facing the other way has a negative x scale, which its child bubble inherits.
    // Giving the bubble the same sign cancels this: -1 times -1 shows the picture unmirrored.
    go->setLocalScale({std::fabs(sc.x) * sign, sc.y, sc.z});
    bubble->count = formulaOutCount;
    bubble->sid = eng::json::parseInt64(productSid).value_or(0);
    // The picture is that of the feed the animal needs, while the count and sid set above are the
    // product's.
    const int feed = farm::LastPair(farm::PairsOf(StorageEntry(), "require")).first;
    if (auto* s = go->GetComponent<SpriteRenderer>()) {
      MaterialSpriteManager* m = MaterialSpriteManager::instance();
      const SpriteAsset* a = m ? m->GetSprite(feed) : nullptr;
      s->sprite = a ? a->WorldName() : std::to_string(feed);
    }
    SortBubble(go);
    go->setLocalPosition(Cloud::getTopOfSprite(gameObject(), go, Cloud::CloudPos::BOTTOMCENTER));
  }
  if (product)
    if (FeedSample* bubble = activeFeedSample.get()) bubble->Initialization(startTime, finishTime);
}

// A hungry animal ignores "Gather" and a ready one ignores "Feed"; any other text does the step
// that is due. A request for one step therefore cannot trigger the other.
void Animal::Action(const std::string& what) {
  if (producing()) return;
  if (ready()) {
    if (what != "Feed") Gather();
    return;
  }
  if (what != "Gather") Feed();
}

void Animal::Feed() {
  const auto [feed, n] = farm::LastPair(farm::PairsOf(StorageEntry(), "require"));
  Stock* stock = Stock::instance();
  if (!stock || feed == 0 || !stock->CheckMaterial(feed, n)) return;  // the hand opens the purchase itself
  stock->Take(feed, n);
  // An absolute time on the clock of Now(): fed at 1000 with a duration of 60, the animal stores
  // 1060. Time spent away from the game thus counts when Start resumes the production.
  crafted = Now() + farm::IntOf(StorageEntry(), "duration");
  Replace::GenerateParticle(1, gameObject(), {0, 0, 0}, 5, {0, 0, 0});
  Treasures::GenerateFallingObjects(farm::ToMap(farm::PairsOf(StorageEntry(), "require")), gameObject());
  Go(0, crafted, "1");
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "feed", sid, 0.5);
  AchivementManager::instance()->CheckAction(type.c_str(), "feed", eng::json::parseInt64(sid).value_or(0), 1);
}

void Animal::Gather() {
  // Lowered before the collection, because Collect saves the unit and reads capacity to choose
  // between a new hungry bubble and a disabled collider. An animal with 1 left drops to 0 here and
  // leaves below.
  --capacity;
  FeedSample* bubble = activeFeedSample.get();
  if (bubble) {
    bubble->Collect();  // pays, reports and calls Collect
  } else {
    Collect(false);
  }
  if (capacity >= 1) return;
  if (UserController* uc = UserController::instance()) uc->DestroyUnit(gameObject());
  // An animal placed under a Replace object goes together with that parent, which would otherwise
  // stay behind empty. The object lasts two more seconds, with its own collider already disabled
  // by Collect.
  eng::GameObject* root = gameObject()->parent() && gameObject()->parent()->GetComponent<Replace>() ? gameObject()->parent()
                                                                                                      : gameObject();
  eng::Destroy(root, 2.0);
}

void Animal::Collect(bool) {
  // Cleared first because MarkNeedFeed makes a new bubble only when this handle is empty.
  activeFeedSample = {};
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(type, "storage", sid, 0.5);
  needCollect = false;
  if (formulaId.empty()) formulaId.push_back("0");
  formulaId[0] = "0";
  crafted = 0;
  ShowLook(0);
  SaveUnit();
  CollectTreasure();
  EventSystemManager::instance()->CheckAction(this, GetTimePowerForEvent(), "");
  if (capacity < 1) {
    if (auto* c = GetComponent<eng::Collider>()) c->SetEnabled(false);
  } else {
    MarkNeedFeed(false);
  }
}

void Animal::CollectTreasure() {
  std::string treasure = farm::TextOf(StorageEntry(), "treasure");
  // The configured text may carry its own quotation marks; a value of nothing but quotes becomes
  // empty and counts as no treasure.
  treasure.erase(std::remove(treasure.begin(), treasure.end(), '"'), treasure.end());
  if (treasure.empty()) return;
  Treasures* t = Treasures::instance();
  if (!t) return;
  const std::map<int, int> loot = t->Generate(treasure, false).value_or(std::map<int, int>{});
  Stock::instance()->AddAll(loot);
  t->InstantiateBonus(loot, gameObject()->position(), true);
}

int Animal::GetTimePowerForEvent() const {
  const farm::Pairs price = farm::PairsOf(StorageEntry(), "price");
  return price.empty() || price.front().second == 0 ? 1 : price.front().second;
}

bool Animal::CheckEnough() const {
  Stock* stock = Stock::instance();
  return stock && stock->CheckMaterial(farm::ToMap(farm::PairsOf(StorageEntry(), "require")));
}

void Animal::Clicked() {
  if (farm::FriendWorld()) {
    GuestClicked();
    return;
  }
  if (producing()) {
    Unit::Clicked();
    return;
  }
  OpenWindow();
}

void Animal::FeedByDoubleClick() {
  if (!CheckEnough()) {
    if (App* app = App::instance()) app->EnableDisableCamera(true);
    PurchaseWindow::instance()->Initialization("Feed", Locale::e_("flash:1396606700679"), sid);
    return;
  }
  Action("Feed");
  // Ends the wait begun by the first tap, so that it does not act after this second tap has fed
  // the animal.
  StopCoroutine("WaitToClick");
  waitDoubleClick = false;
}

// Moves the scene's one Hand to this animal and sets it up for feeding or collecting; null when
// the scene has no Hand.
Hand* Animal::CreateHand() {
  Hand* hand = Hand::instance();
  if (!hand) {
    eng::log::error("Animal: no Hand in the scene");
    return nullptr;
  }
  hand->calledUnit = gameObject();
  eng::GameObject* go = hand->gameObject();
  go->SetParent(gameObject()->parent(), false);
  go->setLocalEulerAngles({0, 0, 0});
  const eng::Vec3 top = Cloud::getTopOfSprite(gameObject(), go, Cloud::CloudPos::BOTTOMRIGHT);
  const eng::Vec3 local = gameObject()->localPosition();
  // The hand is now the animal's sibling, so the offset is added to the animal's own position. An
  // animal at (2, 1, 0) with an offset of (0.5, 0.6) puts the hand at (2.5, 1.6, -0.2).
  go->setLocalPosition({local.x + top.x, local.y + top.y, local.z - top.y / 3});
  hand->Initialization(sid, needCollect);
  return hand;
}

void Animal::RaiseHand() { CreateHand(); }

bool Animal::IsOfKind(eng::GameObject* picked) const { return picked->GetComponentInChildren<Animal>(); }

void Animal::handleMouseDown() {
  if (Hand* hand = CreateHand()) hand->MouseDown();
}

void Animal::EndCycle() {
  productTime = 0;
  Product(0, 0);
  // Check would otherwise wake from its wait and call Product a second time.
  StopCoroutine("Check");
  // formulaId[0] is still "1", so the saved finish must not lie in the future: a later Start then
  // finds no time left and goes straight to the product.
  crafted = Now();
  if (FeedSample* bubble = activeFeedSample.get()) bubble->CompleteProduct();
  SaveUnit();
}

void Animal::RefreshTime() {
  // Takes the remaining time from the clock again, since Check's one-second waits drift away from
  // it.
  if (!farm::FriendWorld()) productTime = crafted - Now();
}

void Animal::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("materialProduct", materialProduct);
  v.Field("offsetZ", offsetZ);
}

}  // namespace sky
