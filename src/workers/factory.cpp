/*
 * Leaves the building timer to a ConstructionCycle and adds the den's own parts around it: the
 * stage sprite, the build sign and the new workers. Start reads the number of levels, and the
 * player's own saved den resumes its construction through Go once all units are loaded.
 * LevelsRemain then decides the look, the sign and the window. OpenWindow and GetWindow test in
 * the same order: cantClick first, then remaining levels, then the finished den.
 */
#include "workers/factory.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "input/replace.h"
#include "production/speed_window.h"
#include "quests/on_help_parameter.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/resource_highlight.h"
#include "workers/factory_window.h"
#include "workers/furry_finger.h"
#include "workers/worker_controller.h"
#include "workers/worker_unit.h"
#include "world/island.h"

namespace sky {

namespace json = boost::json;

namespace {
// The number of levels of a per-level list (an array, or an object keyed by level).
int LevelCount(const json::value* list) {
  // A missing list, or one that is neither array nor object, counts as no levels, so a den without
  // it is treated as finished from level 0.
  if (!list) return 0;
  if (const json::array* a = list->if_array()) return static_cast<int>(a->size());
  if (const json::object* o = list->if_object()) return static_cast<int>(o->size());
  return 0;
}
}  // namespace

void Factory::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("stage", stage);
}

void Factory::Start() {
  // A second call would subscribe the den twice and lose the first tokens.
  if (started_) return;
  started_ = true;
  formulaId.push_back("");
  attachedFurry.clear();
  Replace* rep = replace();
  if (rep && sprite()) rep->oldSortingLayerName = sprite()->sortingLayerName;
  const json::value* devel = Devel();
  openProductLevel = LevelCount(devel ? eng::json::find(*devel, "obj") : nullptr);
  // A den fresh from the shop has no saved state to read. For a saved one, the player's own waits
  // for the load event, while a friend's den gets its bonus only when finished.
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    upgrade = initializationData.upgrade;
    if (!FriendWorld())
      loadToken_ = UserController::InvokedOnAllUnitsLoad().Add([this] { StartWorkOnAllUnitsLoad(); });
    else if (!LevelsRemain())
      CreateFriendBonus();
  }
  // Needs unitLevel and openProductLevel, both settled above.
  SetStageLook();
  ReadNameAndType();
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void Factory::StartWorkOnAllUnitsLoad() {
  // One resume is enough, so the subscription ends with its first call.
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  loadToken_ = 0;
  Go(upgrade, 0, "0");
}

// Both subscriptions capture this den, so neither may outlive it.
void Factory::OnDestroy() {
  Unit::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  UserController::InvokedOnAllUnitsLoad().Remove(loadToken_);
  syncToken_ = loadToken_ = 0;
}

void Factory::SetStageLook() {
  // With three levels, unitLevel 2 still shows stage[0] and 3 shows stage[1]. A missing or empty
  // name leaves the sprite as it is.
  const std::size_t i = LevelsRemain() ? 0 : 1;
  if (SpriteRenderer* look = sprite(); look && i < stage.size() && !stage[i].empty()) look->sprite = stage[i];
}

// The sign's test reads the member upgrade, not the argument, and does so after the cycle has
// handled the call.
void Factory::Go(int upgrade_, int crafted_, const std::string& fId) {
  cycle.Go(upgrade_, crafted_, fId);
  // Nothing under construction: the build sign while levels remain.
  if (!cycle.Running() && upgrade == 0 && LevelsRemain()) CreateNotification(type, "", false);
}

void Factory::Construct() { cycle.Construct(); }

void Factory::EndCycle() {
  cycle.EndCycle();
  cycle.constructTime = 0;
}

// The sign, the sprite and the save come after the cycle's own Collect, so they reflect the state
// it leaves.
void Factory::Collect(bool isConstruct) {
  cycle.Collect(isConstruct);
  if (isConstruct && LevelsRemain()) CreateNotification(type, "", false);
  SetStageLook();
  SaveUnit();
}

void Factory::RefreshTime() { cycle.RefreshTime(); }

// A den from the shop does not pass through the load event, so its first build sign is made here.
void Factory::AfterPurchase() {
  if (LevelsRemain()) CreateNotification(type, "", false);
  Unit::AfterPurchase();
}

void Factory::CreateFurry(int count) {
  TemplatesManager* tm = TemplatesManager::instance();
  Replace* rep = replace();
  Island* island = rep ? rep->unitIsland.get() : nullptr;
  // Checked before the loop, so without a template or an island no worker is made at all.
  if (!tm || !tm->GetUnit(WorkerUnit::SID) || !island || !rep) {
    eng::log::error("Factory " + eng::log::cut(sid) + ": no worker template or island; " + std::to_string(count) +
                    " workers not made");
    return;
  }
  UserController* uc = UserController::instance();
  for (int i = 0; i < count; ++i) {
    // Along the den's front, one cell further left each.
    Unit* worker = WorkerUnit::MakeBeside(island, rep->positionInGrid, gridLength, i);
    // Workers made before a failure stay, already registered with the player.
    if (!worker) return;
    if (uc) uc->BuyUnit(worker->gameObject());
  }
  RefreshTopPanel();
}

void Factory::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  // With something to collect, a tap on the den counts as a tap on its bubble and opens no window.
  if (needCollect) {
    if (ConstructConfirm* cc = gameObject()->GetComponentInChildren<ConstructConfirm>(true)) cc->MouseUp();
    return;
  }
  Unit::Clicked();
}

void Factory::OpenWindow() {
  App* app = App::instance();
  WindowManager* wm = WindowManager::instance();
  InterfaceManager* im = InterfaceManager::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  // Opens only when no other window is open and the picked unit is still a den.
  if (!wm || !wm->openWindows.empty() || !picked || !picked->GetComponentInChildren<Factory>()) return;
  if (cantClick) {
    if (app) app->EnableDisableCamera(true, false, false);
    if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
    if (Window* w = ShowUnitWindow("SpeedWindow")) {
      if (auto* speed = dynamic_cast<SpeedWindow*>(w))
        speed->Initialization(startTime(), finishTime(), false);
      else
        w->Initialization(static_cast<std::int64_t>(startTime()), static_cast<std::int64_t>(finishTime()));
    }
    return;
  }
  if (LevelsRemain()) {
    if (app) app->EnableDisableCamera(true);
    OpenConstructWindow();
    return;
  }
  if (app) app->EnableDisableCamera(true, false, false);
  if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
  if (FactoryWindow* w = ShowUnitWindow<FactoryWindow>("FactoryWindow")) w->Initialization();
}

// Answers null while levels remain, though OpenWindow does open a construct window then.
Window* Factory::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return nullptr;
  if (cantClick) return wm->speedWindow();
  if (LevelsRemain()) return nullptr;
  return wm->factoryWindow();
}

IUnit* Factory::FindUnit(const std::vector<std::string>& sids, bool needCollect_, const std::string& targetSid) {
  using F = App::findUnitEnum;
  App* app = App::instance();
  if (!app) return nullptr;
  std::vector<App::findUnitArg> steps{{F::UNIT_LVL_ZERO, {}, {}}};
  // The step that sends the player to the shop is added only when the caller is not looking for
  // something to collect.
  if (!needCollect_) steps.push_back({F::UNIT_PRODUCT_LVL, {}, [app](const std::string& s) { app->GoToShop(s); }});
  return app->ChooseUnitBySids(sids, steps, targetSid);
}

void Factory::OnHelp(const OnHelpParameter* param) {
  // Without a free worker the help does nothing, not even the click.
  WorkerUnit* free = WorkerController::Instance()->GetFreeFurry();
  if (!free || !param) return;
  eng::log::info("PARAM_IS_NOT_NULL");
  Clicked();
  if (param->QuestID != "106") return;
  // Asking for help again keeps the finger already there instead of adding a second.
  if (!gameObject()->GetComponent<FurryFinger106>()) {
    gameObject()->AddComponent<FurryFinger106>()->Initialize(free, this);
    WorkerController::Instance()->ShowFurry(free);
  }
  const json::value* target = eng::json::find(param->jsonData, "target");
  const json::array* ids = target ? target->if_array() : nullptr;
  if (!ids || ids->empty()) return;
  std::vector<std::string> targets;
  for (const json::value& id : *ids) targets.push_back(eng::json::asString(id));
  if (ResourceHighlight* highlight = ResourceHighlight::Instance()) highlight->Quest106(&targets);
}

}  // namespace sky
