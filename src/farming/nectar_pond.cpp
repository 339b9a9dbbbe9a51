/*
 * Takes a pond through construction, planting and collecting. Two absolute end times carry the
 * state, upgrade for a construction and crafted for a plant, while constructTime and productTime
 * are the seconds left. Start restores the saved values, Go works out the times and makes the
 * bubble, and the Check routine counts down until Construct or Product marks the pond ready.
 * Collect then returns it to the idle state. While cantClick is set the pond is busy, and while
 * needCollect is set a tap goes to its bubble.
 */
#include "farming/nectar_pond.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "farming/farm_rules.h"
#include "quests/on_help_parameter.h"
#include "quests/unit_window_help.h"
#include "input/replace.h"
#include "production/material_sample.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "workers/worker_unit.h"
#include "ui/cloud.h"
#include "production/speed_window.h"

namespace sky {
namespace json = boost::json;

namespace {
// Shared by all ponds, so the first one to start adds the push text for the rest.
bool pondPushRegistered = false;
bool pondPushHooked = false;
constexpr int kNoPlant = -99999;
}  // namespace

bool NectarPond::AddToPushManagerTrigger() const { return pondPushRegistered; }
void NectarPond::SetAddToPushManagerTrigger(bool v) {
  pondPushRegistered = v;
  // The reset hook is registered once per run and clears only the registration flag, letting the
  // next pond to start add its push text again.
  if (!pondPushHooked) {
    pondPushHooked = true;
    eng::Engine::RegisterStaticReset([] { pondPushRegistered = false; });
  }
}
void NectarPond::AddToPushManager() { UnitPushManager::instance()->AddUnit(gameObject()); }
void NectarPond::DeleteFromManager() { UnitPushManager::instance()->DeleteUnit(gameObject()); }

void NectarPond::PontComplete() {
  PushManager::AddPush("PontComplete", {Locale::e_("flash:1455530622878"), Locale::e_("flash:1455533279798"), 0, kFarmPushComparer, "Field"});
}

// Animators without the parameter are left alone, since ponds need not share one set of
// parameters.
void NectarPond::SetInt(const char* name, int value) {
  if (eng::Animator* a = animator.get(); a && a->HasParameter(name)) a->SetInteger(name, value);
}

// The plant lake shows the planted item, other ponds their product.
void NectarPond::ShowPlant(int product) {
  SetInt("SID", isPlantLake ? std::atoi(formulaId.empty() ? "0" : formulaId[0].c_str()) : product);
}

// Nine tenths of the picture's height: a pond 2 units high gets its bubble at 1.8. Without a
// picture the height counts as 1.
float NectarPond::BubbleHeight() const {
  const SpriteRenderer* own = sprite();
  return own ? own->bounds.height * 0.9f : 0.9f;
}

void NectarPond::Start() {
  // A second call would subscribe to the events twice and add another formulaId entry.
  if (started_) return;
  started_ = true;
  if (!AddToPushManagerTrigger()) {
    PontComplete();
    SetAddToPushManagerTrigger(true);
  }
  // Collect writes formulaId[0] without a test, so the slot has to exist from the start.
  formulaId.push_back("");
  attachedFurry.clear();
  if (!animator) animator = GetComponent<eng::Animator>();
  const json::value* devel = Devel();
  openProductLevel = 1;
  // The first key under "open" is the level at which planting begins: {"3": ...} gives 3. A
  // missing, empty or unreadable entry leaves 1.
  if (const json::value* open = devel ? eng::json::find(*devel, "open") : nullptr)
    if (const json::object* o = open->if_object(); o && !o->empty())
      openProductLevel = static_cast<int>(eng::json::parseInt64(std::string_view(o->begin()->key())).value_or(1));
  Replace* rep = replace();
  // A pond fresh from the shop has no saved state to take over, so it keeps its current values and
  // waits for no load event.
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    crafted = initializationData.crafted;
    if (initializationData.formulaId) formulaId = *initializationData.formulaId;
    if (farm::FriendWorld()) {
      if (unitLevel >= 1) CreateFriendBonus();
    } else {
      if (formulaId.empty()) formulaId.push_back("");
      // In the player's own world the saved run resumes only after all units are loaded, because
      // Go may ask UserController for workers.
      loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { StartWorkOnAllUnitsLoad(); });
    }
  }
  const json::value* entry = StorageEntry();
  unitName = farm::TextOf(entry, "title");
  type = farm::Lower(farm::TextOf(entry, "type"));
  // Takes the last key, so the levels must stand in rising order in the configuration: keys 1, 2,
  // 3 give 3.
  if (const json::value* obj = devel ? eng::json::find(*devel, "obj") : nullptr)
    if (const json::object* o = obj->if_object(); o && !o->empty())
      maxLevel = static_cast<int>(eng::json::parseInt64(std::string_view((o->end() - 1)->key())).value_or(0));
  SetInt("Level", unitLevel);
  if (productTime > 0) ShowPlant(farm::LastPair(farm::PairsOf(farm::Storage(formulaId[0]), "outs")).first);
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

// Both handlers capture this, so leaving them subscribed would call into a destroyed pond.
void NectarPond::OnDestroy() {
  Unit::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
}

void NectarPond::StartWorkOnAllUnitsLoad() {
  // Unsubscribes first, so a later load event does not restart the pond.
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  Go(upgrade, crafted, formulaId.empty() ? "0" : formulaId[0]);
}

// Both times are absolute moments. The fields are stored before anything else because Check and
// SaveUnit work from them, not from the arguments.
void NectarPond::Go(int upgrade_, int crafted_, const std::string& fId) {
  upgrade = upgrade_;
  crafted = crafted_;
  if (formulaId.empty()) formulaId.push_back("");
  formulaId[0] = fId;
  const json::value* devel = Devel();
  if (idleCrop()) {
    // A construction.
    formulaId[0] = "0";
    finishTime = upgrade;
    // An end time of 5000 at 4400 leaves 600 seconds. Once it has passed, the time left becomes 0
    // and Check goes straight to Construct without taking workers.
    int left = upgrade - Now();
    if (left >= 1) {
      cantClick = true;
      const json::value* obj = devel ? LevelEntry(eng::json::find(*devel, "obj"), unitLevel) : nullptr;
      const int workers = farm::IntOf(obj, "164");
      UserController* uc = UserController::instance();
      Replace* rep = replace();
      if (uc && workers > 0) {
        eng::Vec2 cell = rep ? rep->positionInGrid : eng::Vec2{};
        // The search for workers starts one pond length along x from the pond's own cell.
        cell.x += gridLength.x;
        for (WorkerUnit* w : uc->GetFurries(workers, cell, rep ? rep->unitIsland.get() : nullptr, this))
          attachedFurry.emplace_back(w);
      }
      if (TopPanel* panel = TopPanel::instance()) panel->Refresh();
    } else {
      left = 0;
    }
    if (const json::value* req = devel ? LevelEntry(eng::json::find(*devel, "req"), unitLevel) : nullptr)
      if (eng::json::find(*req, "t")) startTime = upgrade - farm::IntOf(req, "t");
    constructTime = left;
    // Zero means no construction at all. An end time already past still gets a bubble, since the
    // finished building waits to be collected.
    if (upgrade != 0) CreateConstructBubble(this, BubbleHeight(), startTime, finishTime);
  } else {
    const json::value* plant = farm::GrowingEntry(*this, fId);
    if (!plant) {
      StopCoroutine("Check");
      StartCoroutine(Check(), "Check");
      return;
    }
    finishTime = crafted;
    // A plant that ripened while the game was closed gives 0, not a negative number, and Check
    // then finishes it without waiting.
    const int left = std::max(crafted - Now(), 0);
    // Only the last output is shown and counted here.
    const auto product = farm::LastPair(farm::PairsOf(plant, "outs"));
    productSid = std::to_string(product.first);
    formulaOutCount = product.second;
    // Ripe at 2000 with a duration of 600 gives a start of 1400.
    startTime = finishTime - farm::IntOf(plant, "duration");
    cantClick = true;
    ShowPlant(product.first);
    productTime = left;
    eng::GameObject* go = farm::MaterialBubble(gameObject());
    go->setLocalPosition({0, BubbleHeight(), 0});
    go->setLocalEulerAngles({0, 0, 0});
    if (MaterialSample* bubble = go->GetComponentInChildren<MaterialSample>(true)) {
      bubble->count = formulaOutCount;
      bubble->sid = product.first;
      if (auto* s = go->GetComponent<SpriteRenderer>()) {
        MaterialSpriteManager* m = MaterialSpriteManager::instance();
        const SpriteAsset* a = m ? m->GetSprite(productSid) : nullptr;
        s->sprite = a ? a->WorldName() : productSid;
      }
      // The product's picture draws over the pond a little higher than a construction bubble.
      const SpriteRenderer* own = sprite();
      for (SpriteRenderer* r : go->GetComponentsInChildren<SpriteRenderer>(true))
        if (own && !Cloud::CheckCloud(r)) {
          r->sortingLayerName = own->sortingLayerName;
          // Keeps the order of the bubble's parts among themselves: over a pond at 10, a part at 3
          // lands at 18. Cloud parts are skipped.
          r->order = own->order + r->order + 5;
        }
      bubble->Initialization(startTime, finishTime);
    }
  }
  // A countdown still running from an earlier call would take a second second off the same
  // counter, so it is stopped first.
  StopCoroutine("Check");
  StartCoroutine(Check(), "Check");
  SaveUnit();
}

// The order of the tests matters. A nonzero upgrade means a construction even with no seconds
// left, as after a load, so it has to reach Construct before the crop is looked at.
eng::Routine NectarPond::Check() {
  AddToPushManager();
  if (constructTime > 0 || upgrade != 0) {
    if (upgrade == 0) {
      constructTime = 0;
      co_return;
    }
    HideNotification();
    // The counter is read anew each round, so a value corrected by RefreshTime takes effect within
    // a second.
    while (constructTime > 0) {
      co_await eng::Wait(1);
      --constructTime;
    }
    Construct();
    co_return;
  }
  if (idleCrop()) {
    CreateNotification(unitLevel >= 1 ? "lily" : type, "", false);
    co_return;
  }
  HideNotification();
  while (productTime > 0) {
    co_await eng::Wait(1);
    --productTime;
  }
  Product(std::atoi(productSid.c_str()), formulaOutCount);
}

// The workers are freed before the panel refreshes, so it does not count them as busy. upgrade
// stays nonzero until Collect, which brings a reloaded pond back here.
void NectarPond::Construct() {
  FreeFurry();
  attachedFurry.clear();
  if (TopPanel* panel = TopPanel::instance()) panel->Refresh();
  cantClick = false;
  needCollect = true;
  SaveUnit();
}

// Nothing is saved here: the saved crafted has passed by then and leads back to this point after a
// load. Leaving the push manager undoes the entry Check made.
void NectarPond::Product(int product, int) {
  DeleteFromManager();
  needCollect = true;
  ShowPlant(product);
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Ready")) a->SetTrigger("Ready");
  cantClick = false;
}

void NectarPond::EndCycle() {
  // Check must stop first, or it would finish the same run a second time.
  StopCoroutine("Check");
  if (constructTime < 1) {
    productTime = 0;
    Product(std::atoi(productSid.c_str()), formulaOutCount);
    // Moving the end to the present keeps the pond ripe when it is loaded again.
    crafted = Now();
    if (auto* bubble = gameObject()->GetComponentInChildren<MaterialSample>()) bubble->CompleteProduct();
  } else {
    constructTime = 0;
    Construct();
    upgrade = Now();
    if (auto* bubble = gameObject()->GetComponentInChildren<ConstructConfirm>()) bubble->CompleteProduct();
  }
  // Construct has already saved, but with the old end time; this save stores the shortened one.
  SaveUnit();
}

void NectarPond::Collect(bool isConstruct) {
  if (farm::FriendWorld()) return;
  if (isConstruct) {
    farm::ReportLater(type, "reward", sid);
    if (unitLevel < 1) CreateNotification(type, "", false);
    if (Replace* rep = replace()) rep->GenerateConstructParticle();
  }
  CreateNotification("lily", "", false);
  needCollect = false;
  cantClick = false;
  // Item 0 with both end times at zero is the idle state: Go would then make no bubble and Check
  // start no countdown.
  formulaId[0] = "0";
  upgrade = 0;
  crafted = 0;
  SetInt("SID", kNoPlant);
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Collect")) a->SetTrigger("Collect");
  SaveUnit();
}

// Recomputes the seconds left from the absolute end times, removing drift from the one-second
// waits: ripe at 2000 and now 1990 gives 10. A negative result simply ends the countdown.
void NectarPond::RefreshTime() {
  if (farm::FriendWorld()) return;
  if (idleCrop())
    constructTime = upgrade - Now();
  else
    productTime = crafted - Now();
}

// A construction bubble is preferred to a product bubble. Null when the pond has neither, so
// callers test it.
Cloud* NectarPond::ReadyBubble() const {
  if (auto* c = gameObject()->GetComponentInChildren<ConstructConfirm>()) return c;
  if (auto* m = gameObject()->GetComponentInChildren<MaterialSample>()) return m;
  return nullptr;
}

void NectarPond::Clicked() {
  if (farm::FriendWorld()) {
    GuestClicked();
    return;
  }
  // A ready pond passes the tap to its bubble and opens no window.
  if (needCollect) {
    if (Cloud* bubble = ReadyBubble()) bubble->MouseUp();
    return;
  }
  Unit::Clicked();
}

void NectarPond::OpenWindow() {
  App* app = App::instance();
  WindowManager* wm = WindowManager::instance();
  InterfaceManager* im = InterfaceManager::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  // With another window open, or with something other than a pond picked, only the interface is
  // switched back on.
  if (!wm || !wm->openWindows.empty() || !picked || !picked->GetComponentInChildren<NectarPond>()) {
    if (im) im->SwitchInterface(true);
    return;
  }
  Window* w = nullptr;
  if (!cantClick && unitLevel < 1) {
    if (app) app->EnableDisableCamera(true);
    OpenConstructWindow();
    return;
  }
  if (app) app->EnableDisableCamera(true, false, false);
  if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
  // The unbuilt idle pond has been dealt with above, so an idle pond here is built and can be
  // planted. A busy one gets a speed window, chosen by whether it is still being built, with the
  // start and end that Go worked out.
  if (!cantClick) {
    if ((w = ShowUnitWindow("ProductFieldWindow"))) {
      w->Initialization();
    }
    return;
  }
  if ((w = ShowUnitWindow(unitLevel < 1 ? "SpeedWindow" : "SpeedWindowAnimTree"))) {
    w->Initialization(static_cast<std::int64_t>(startTime), static_cast<std::int64_t>(finishTime));
  }
  fromHelp = false;
}

Window* NectarPond::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return nullptr;
  if (cantClick) return wm->speedWindowAnimalTree();
  return unitLevel < 1 ? nullptr : wm->GetWindow("ProductFieldWindow");
}

void NectarPond::OnHelp(const OnHelpParameter* param) {
  if (needCollect)
    if (Cloud* bubble = ReadyBubble()) bubble->MouseUp();
  fromHelp = true;
  Unit::OnHelp(param);
  UnitWindowHelp::WindowHelpSub(param ? param->jsonData : boost::json::value(),
                                UnitWindowHelp::WindowType::ProductionFieldWindow);
  // Comes last, so it acts on the state left after the bubble was tapped.
  Clicked();
}

void NectarPond::AfterPurchase() {
  if (unitLevel < 1) CreateNotification(type, "", false);
  Unit::AfterPurchase();
}

// The first list puts ponds ready to collect in front, the second puts free ones there. Only the
// second admits an unbuilt pond, and only when it is ready to collect. The target id is ignored.
IUnit* NectarPond::FindUnit(const std::vector<std::string>& sids, bool collect, const std::string&) {
  using F = App::findUnitEnum;
  App* app = App::instance();
  if (!app) return nullptr;
  const std::vector<F> built{F::UNIT_LVL_NOT_ZERO};
  std::vector<App::findUnitArg> steps;
  if (collect)
    steps = {{F::COLLECTED, built, {}}, {F::BUSY, built, {}}, {F::FREE, built, {}}, {F::BLOCKED, built, {}}};
  else
    steps = {{F::FREE, built, {}},        {F::COLLECTED, built, {}},  {F::COLLECTED, {F::UNIT_LVL_ZERO}, {}},
             {F::BUSY, built, {}},        {F::UNFINISHED, built, {}}, {F::BLOCKED, built, {}}};
  return app->ChooseUnitBySids(sids, steps, "");
}

void NectarPond::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("isPlantLake", isPlantLake);
  v.Field("productTime", productTime);
}

}  // namespace sky
