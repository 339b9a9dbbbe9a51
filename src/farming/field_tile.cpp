/*
 * Takes a field through its cycle of planting, growing, ripening and collecting. Action sorts what
 * the hand brings: a seed goes through Plant to Go, which works out the times from the
 * configuration and starts Check; Check counts productTime down and ends in Product, after which
 * Collect pays out and empties the field. Manure cuts the wait short through EndCycle.
 * formulaId[0] holds the crop and crafted its end time, and both are set before each SaveUnit,
 * since Start rebuilds the field from them. In a friend's world only the crop's look is shown.
 */
#include "farming/field_tile.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/locale.h"
#include "core/unix_time.h"
#include "quests/on_help_parameter.h"
#include "quests/unit_window_help.h"
#include "engine/anim/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "events/event_system_manager.h"
#include "farming/farm_rules.h"
#include "input/camera_control.h"
#include "input/confirm_replace_panel.h"
#include "input/hand.h"
#include "input/replace.h"
#include "periphery/statistics_collector.h"
#include "production/speed_window.h"
#include "progression/achivement_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "tutorial/tutorial_manager.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

namespace {
bool fieldPushRegistered = false;
bool fieldPushHooked = false;
using farm::ReportCounted;
using farm::ReportLater;
}  // namespace

eng::Event<FieldTile*>& FieldTile::FieldProductionStartEvent() {
  static eng::Event<FieldTile*> e;
  static bool hooked = false;
  if (!hooked) {
    // hooked is not cleared by the reset, so the reset is registered once while the listeners are
    // dropped at every one.
    hooked = true;
    eng::Engine::RegisterStaticReset([] { e.Clear(); });
  }
  return e;
}

bool FieldTile::AddToPushManagerTrigger() const { return fieldPushRegistered; }
void FieldTile::SetAddToPushManagerTrigger(bool v) {
  fieldPushRegistered = v;
  if (!fieldPushHooked) {
    fieldPushHooked = true;
    eng::Engine::RegisterStaticReset([] { fieldPushRegistered = false; });
  }
}
void FieldTile::AddToPushManager() { UnitPushManager::instance()->AddUnit(gameObject()); }
void FieldTile::DeleteFromManager() { UnitPushManager::instance()->DeleteUnit(gameObject()); }

void FieldTile::SetSid(int value) {
  // An animator without the parameter is left alone, so templates may omit it.
  if (eng::Animator* a = animator.get(); a && a->HasParameter("SID")) a->SetInteger("SID", value);
}

void FieldTile::Trigger(const char* name) {
  if (eng::Animator* a = animator.get(); a && a->HasParameter(name)) a->SetTrigger(name);
}

void FieldTile::Start() {
  if (started_) return;
  started_ = true;
  // The flag is shared by all fields, so the first one to start adds the harvest push and the
  // others skip it.
  if (!AddToPushManagerTrigger()) {
    PushManager::AddPush("HarvestComplete",
                         {Locale::e_("flash:1455530173483"), Locale::e_("flash:1455533228961"), 0, kFarmPushComparer, "FieldTile"});
    SetAddToPushManagerTrigger(true);
  }
  if (!particles) particles = GetComponentInChildren<eng::ParticleEmitter>(true);
  if (eng::ParticleEmitter* p = particles.get()) p->emission = false;
  grownAnimation = false;
  if (!animator) animator = GetComponent<eng::Animator>();
  // Gives formulaId a first element, because other methods read formulaId[0].
  formulaId.push_back("");
  const json::value* entry = StorageEntry();
  Replace* rep = replace();
  const bool fromShop = rep && rep->fromShop;
  if (entry) {
    unitName = farm::TextOf(entry, "title");
    type = farm::Lower(farm::TextOf(entry, "type"));
  }
  // A field just bought in the shop has no saved crop to restore and may still offer a duplicate.
  if (!fromShop) {
    crafted = initializationData.crafted;
    if (initializationData.formulaId) formulaId = *initializationData.formulaId;
    if (formulaId.empty()) formulaId.push_back("");
    if (farm::FriendWorld())
      FriendWorldView(formulaId[0]);
    else
      Go(0, crafted, formulaId[0]);
    // A restored field never offers a duplicate.
    if (rep) rep->duplicatedDecor = true;
  }
  // The template's size is noted before the hand listeners are added, since they shrink the
  // collider while a hand exists and put these values back when it goes.
  if (auto* coll = GetComponent<eng::CapsuleCollider>()) {
    collHeight = coll->height;
    collRadius = coll->radius;
  }
  handCreateToken_ = Hand::onHandCreate().Add([this](eng::GameObject*) {
    if (auto* coll = GetComponent<eng::CapsuleCollider>()) {
      coll->radius = 0.18f;
      coll->height = 0.78f;
    }
  });
  handDestroyToken_ = Hand::onHandDestroy().Add([this](eng::GameObject*) {
    if (auto* coll = GetComponent<eng::CapsuleCollider>()) {
      coll->radius = collRadius;
      coll->height = collHeight;
    }
  });
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void FieldTile::FriendWorldView(const std::string& seed) {
  if (seed.empty() || seed == "0") return;
  const farm::Pairs outs = farm::PairsOf(farm::Storage(seed), "outs");
  outSid = farm::LastPair(outs).first;
  Trigger("Product");
  // SID is set between the two triggers, so the animator has the crop's number before it is told
  // to show it grown.
  SetSid(outSid);
  Trigger("Grown");
}

void FieldTile::Go(int upgrade_, int crafted_, const std::string& seed) {
  // Comes before the early returns, so an empty field or an unknown seed leaves the animator
  // without a crop.
  SetSid(0);
  upgrade = upgrade_;
  crafted = crafted_;
  if (formulaId.empty()) formulaId.push_back("");
  formulaId[0] = seed;
  if (empty()) return;
  const json::value* entry = farm::GrowingEntry(*this, seed);
  if (!entry) return;
  finishTime = crafted;
  // May be zero or negative for a crop that ripened while the game was closed; Check then skips
  // its loop and goes straight to Product.
  productTime = crafted - Now();
  outSidAndCount = farm::PairsOf(entry, "outs");
  outSid = outSidAndCount.empty() ? 0 : outSidAndCount.front().first;
  fId = std::to_string(outSid);
  const int duration = farm::IntOf(entry, "duration");
  // The look changes once less than two thirds of the time is left. A duration of 90 gives 60, so
  // the change comes when productTime reaches 59, and a restored crop with 40 left changes on the
  // first pass.
  plantTime = (2 * duration) / 3;
  startTime = finishTime - duration;
  cantClick = true;
  needCollect = false;
  Trigger("Product");
  // Check reads productTime, plantTime and outSid, so they are all set by now.
  StartCoroutine(Check(), "Check");
  SaveUnit();
  FieldProductionStartEvent().Invoke(this);
}

void FieldTile::ApplyGrowthStage() {
  // grownAnimation lets the change happen once per crop; Product clears it for the next one.
  if (!grownAnimation && productTime < plantTime) {
    SetSid(outSid);
    grownAnimation = true;
  }
}

eng::Routine FieldTile::Check() {
  AddToPushManager();
  while (productTime >= 1) {
    ApplyGrowthStage();
    co_await eng::Wait(1);
    --productTime;
  }
  Product(0, 0);
}

void FieldTile::Product(int, int) {
  DeleteFromManager();
  // A crop restored after its end has not been through the loop in Check, so its SID is set here
  // before the Grown trigger.
  ApplyGrowthStage();
  Trigger("Grown");
  grownAnimation = false;
  eng::Tweens::PunchScale(gameObject(), {0, -0.2f, 0}, 1).ease(eng::Ease::OutElastic);
  if (eng::ParticleEmitter* p = particles.get()) p->emission = true;
  cantClick = false;
  needCollect = true;
}

void FieldTile::EndCycle() {
  // Zero puts the crop past the plantTime mark, so Product can switch its look even when the boost
  // comes in the first third.
  productTime = 0;
  // Left running, Check would wake from its wait, lower productTime to -1 and run Product a second
  // time.
  StopCoroutine("Check");
  Product(0, 0);
  // Saving the present time as the end makes a reload find the crop ripe instead of growing again.
  crafted = Now();
  SaveUnit();
}

void FieldTile::RefreshTime() {
  if (farm::FriendWorld()) return;
  // Check counts on from this value, so a corrected server clock moves the ripening without a
  // restart of the routine.
  productTime = crafted - Now();
}

void FieldTile::Action(const std::string& what) {
  if (what == manureId) {
    // Manure is spent on a growing crop only; on a ripe or empty field it is neither taken nor
    // offered for sale.
    if (ripe() || empty()) return;
    Stock* stock = Stock::instance();
    if (!stock || !stock->CheckMaterial(farm::kManure, 1)) {
      if (App* app = App::instance()) app->CreatePurchaseManureWindow();
      return;
    }
    EndCycle();
    stock->Take(farm::kManure, 1);
    ReportLater(type, "boost", std::to_string(farm::kManure));
    return;
  }
  // From here WHAT is a seed or "Gather". A growing field takes neither, a ripe one only "Gather"
  // and an empty one only a seed, so a hand drawn across many fields acts just where it fits.
  if (growing()) return;
  if (ripe()) {
    if (what != "Gather") return;
    Collect(false);
    if (farm::TutorialRuns())
      if (TutorialManager* tm = TutorialManager::instance()) --tm->notGathered;
    return;
  }
  if (what == "Gather") return;
  Plant(what);
}

void FieldTile::Plant(const std::string& seed) {
  // The price is already taken when a time comes back; with nothing returned the field stays as it
  // was.
  if (const std::optional<int> ripe = farm::PayToPlant(*this, seed)) Go(0, *ripe, seed);
}

void FieldTile::Collect(bool isConstruct) {
  Stock* stock = Stock::instance();
  // With isConstruct set the crop is not paid out, yet the treasure is still rolled and the field
  // still emptied.
  if (!isConstruct && stock) {
    for (auto& [item, count] : outSidAndCount) {
      stock->Add(item, count, false);
      ReportCounted(type, "storage", std::to_string(item), count);
      ReportCounted(type, "harvest", std::to_string(item), count);
      // finishTime keeps the planned end even after EndCycle, so the difference is the full
      // configured duration for a boosted crop too.
      EventSystemManager::instance()->CheckAction(this, finishTime - startTime, "");
    }
    if (eng::ParticleEmitter* p = particles.get()) p->emission = false;
    if (Treasures* t = Treasures::instance()) t->InstantiateBonus(farm::ToMap(outSidAndCount), gameObject()->position(), true);
  }
  std::string treasure = formulaId.empty() ? "" : farm::TextOf(farm::Storage(formulaId[0]), "treasure");
  // Quotes around the name are stripped, so a value written with them still names its treasure.
  treasure.erase(std::remove(treasure.begin(), treasure.end(), '"'), treasure.end());
  if (!treasure.empty() && stock)
    if (Treasures* t = Treasures::instance()) {
      const std::map<int, int> loot = t->Generate(treasure, false).value_or(std::map<int, int>{});
      stock->AddAll(loot);
      t->InstantiateBonus(loot, gameObject()->position(), true);
    }
  Trigger("Collect");
  ReportLater(type, "storage", sid);
  needCollect = false;
  if (formulaId.empty()) formulaId.push_back("0");
  // Comes after the treasure lookup, which still needs the seed, and before SaveUnit, so the field
  // is saved as empty.
  formulaId[0] = "0";
  crafted = 0;
  SaveUnit();
  Replace::GenerateParticle(10, gameObject(), {0, 0, 0}, 5, {0, 0, 0});
}

void FieldTile::Clicked() {
  if (farm::FriendWorld()) {
    GuestClicked();
    return;
  }
  // Tested before the tutorial check, so a ripe field can still be harvested during the tutorial
  // while taps on other fields are dropped.
  if (ripe()) {
    CreateHand(fId);
    return;
  }
  if (farm::TutorialRuns()) return;  // the tutorial leads the player to its own fields
  Unit::Clicked();
}

void FieldTile::OpenWindow() {
  App* app = App::instance();
  WindowManager* wm = WindowManager::instance();
  InterfaceManager* im = InterfaceManager::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  // Another open window, or a pick that holds no field, refuses the tap; the interface is switched
  // back on so that the player is not left without it.
  if (!wm || !wm->openWindows.empty() || !picked || !picked->GetComponentInChildren<FieldTile>()) {
    if (im) im->SwitchInterface(true);
    return;
  }
  // A field that ripened during the camera's glide has no window: the camera and the HUD stay.
  Window* w = growing() ? wm->speedWindow() : empty() ? wm->GetWindow("ProductFieldWindow") : nullptr;
  if (!w) {
    if (im) im->SwitchInterface(true);
    return;
  }
  if (app) app->EnableDisableCamera(true, false, false);
  if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
  unitWindow = w->gameObject();
  w->gameObject()->SetActive(true);
  // The speed-up window needs the crop's start and end, while the planting window takes no times.
  if (growing())
    w->Initialization(static_cast<std::int64_t>(startTime), static_cast<std::int64_t>(finishTime));
  else
    w->Initialization();
}

Window* FieldTile::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm && growing() ? wm->speedWindowAnimalTree() : nullptr;
}

void FieldTile::CreateHand(const std::string& item) {
  Hand* hand = Hand::instance();
  if (!hand) {
    eng::log::error("FieldTile: no Hand in the scene");
    return;
  }
  hand->calledUnit = gameObject();
  const SpriteRenderer* look = sprite();
  // Without a sprite both sizes are 0.9, which is also the least the offset uses: the hand then
  // stands 0.5 to the left and 1.25 up. A field 1.4 wide and 1.2 high gives 1.0 and 1.55.
  const float w = look ? look->bounds.width : 0.9f, h = look ? look->bounds.height : 0.9f;
  eng::GameObject* go = hand->gameObject();
  // Up and to the left of the field, under the field's parent.
  const eng::Vec3 offset{-(std::max(w, 0.9f) - 0.4f), std::max(h, 0.9f) + 0.35f, 0};
  go->SetParent(gameObject()->parent(), false);
  go->setLocalEulerAngles({0, 0, 0});
  // Set after the change of parent, so the offset counts from the field's world position.
  go->setPosition(gameObject()->position() + offset);
  if (ripe()) {
    hand->Initialization(item, true);
  } else {
    hand->Initialization(item, false);
    // A seed hand is pressed at once, so the drag goes on from the choice of seed; the manure and
    // gathering hands wait for the player's own press.
    if (item != manureId) hand->MouseDown();
  }
}

void FieldTile::CreateManureHand() {
  WindowManager* wm = WindowManager::instance();
  CreateManureHand(wm ? dynamic_cast<SpeedWindow*>(wm->speedWindow()) : nullptr);
}

void FieldTile::CreateManureHand(SpeedWindow* window) {
  if (!window) {
    CreateHand(manureId);
    return;
  }
  speedWindow_ = window;
  // The manure hand is raised only after the window has closed.
  speedToken_ = window->OnSpeedWindowClose.Add([this] { onSpeedWindowClose(); });
}

void FieldTile::onSpeedWindowClose() {
  // The window serves other fields as well, so a subscription left in place would raise this
  // field's hand at their closings too.
  if (SpeedWindow* w = speedWindow_.get()) w->OnSpeedWindowClose.Remove(speedToken_);
  speedWindow_ = {};
  speedToken_ = 0;
  CreateHand(manureId);
}

void FieldTile::SetCapsuleColliderRadiusAndHeight(float radius, float height) {
  // Changes what the collider goes back to when a hand is destroyed, not the collider itself.
  collRadius = radius;
  collHeight = height;
}

void FieldTile::OnHelp(const OnHelpParameter* param) {
  FrameForHelp(gameObject());
  // The wait starts before the tap, which opens the planting window at once.
  if (!ripe() && !growing())
    UnitWindowHelp::WindowHelpSub(param ? param->jsonData : boost::json::value(),
                                  UnitWindowHelp::WindowType::ProductionFieldWindow);
  if (param) {
    // The tap opens the window or raises the hand; the help's wish may take one or two more.
    const App::ActionEnum wish = param->HelpParam ? param->HelpParam->ActionType : App::ActionEnum::Null;
    // A growing field with Collect unset gets one tap for a Boost wish and two for a Collect wish;
    // with Collect set, or on a field that is not growing, these become two and three.
    if (param->Collect || !growing()) Clicked();
    if (wish == App::ActionEnum::Boost || wish == App::ActionEnum::Collect) Clicked();
    if (wish == App::ActionEnum::Collect) Clicked();
  }
}

IUnit* FieldTile::FindUnit(const std::vector<std::string>& sids, bool collect, const std::string&) {
  return farm::FindFieldLike(sids, collect);
}

IUnit* FieldTile::NewFindUnit(const std::vector<std::string>& sids, bool, const std::string&,
                              const OnHelpParameterNew* helpParam) {
  App* app = App::instance();
  if (!app) return nullptr;
  const App::ActionEnum wish = helpParam ? helpParam->ActionType : App::ActionEnum::Null;
  // Stays in force for a null helpParam and for every wish other than Collect and Boost.
  farm::FieldWish order = farm::FieldWish::Craft;
  if (wish == App::ActionEnum::Collect) {
    order = farm::FieldWish::Collect;
  } else if (wish == App::ActionEnum::Boost) {
    eng::log::debug("CreateBoostArgs");
    order = farm::FieldWish::Boost;
  }
  return app->ChooseUnitBySids(sids, farm::FieldSearch(order), "");
}

void FieldTile::CheckForDuplicate() {
  Replace* rep = replace();
  if (!Replace::confirmPanel) {
    eng::log::error("error_missing_replacePanel");
    return;
  }
  InterfaceManager* im = InterfaceManager::instance();
  if (!rep || rep->duplicatedDecor) {
    if (im) im->SwitchOnInterface();
    return;
  }
  // The copy is offered one field length further along x: at x 4 with a length of 2 it goes to 6.
  // On a false result duplicatedDecor is set, so a later call ends at the test above.
  if (!Replace::confirmPanel->DuplicateUnitSid(rep, {rep->positionInGrid.x + gridLength.x, rep->positionInGrid.y}, sid)) {
    if (im) im->SwitchOnInterface();
    rep->isStart = true;
    rep->duplicatedDecor = true;
  }
}

void FieldTile::OnDestroy() {
  Unit::OnDestroy();
  // The listeners hold this field's pointer, so they must go with it.
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  Hand::onHandCreate().Remove(handCreateToken_);
  Hand::onHandDestroy().Remove(handDestroyToken_);
}

void FieldTile::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("manureId", manureId);
  v.Field("AnimatedSid", AnimatedSid);
}

}  // namespace sky
