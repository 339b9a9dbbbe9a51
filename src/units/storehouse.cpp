/*
 * Runs a building that grows level by level and turns its level into capacity and stock limits.
 * Start restores the saved level, starts the construction cycle or a friend bonus, and only then
 * derives the capacity. Timing and building steps pass straight to the cycle member, while Collect
 * comes back from it to refresh the animation and the limits. A click goes to the friend bonus,
 * the stock, the confirm bubble or the common click event, depending on the world, the sid and
 * needCollect.
 */
#include "units/storehouse.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>

#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/stock.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/storehouse_window.h"
#include "workers/worker_unit.h"
#include "production/speed_window.h"

namespace sky {
namespace json = boost::json;

namespace {
// "c" of the level keyed KEY (1-based) in "req".
int levelCapacity(const json::value* devel, int level) {
  const json::value* req = devel ? eng::json::find(*devel, "req") : nullptr;
  // The lookup index is one less than the level, so level 3 asks for index 2. A missing "req" or
  // entry gives capacity 0.
  const json::value* entry = LevelEntry(req, level - 1);
  return entry ? eng::json::getInt(*entry, "c") : 0;
}
}  // namespace

void Storehouse::SetLevelAnimation(int level) {
  // An animator without a "Level" parameter is left alone.
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", level);
}

void Storehouse::Start() {
  // A second run would take energy from the stock again and subscribe to the time sync twice.
  if (started_) return;
  started_ = true;
  formulaId.push_back("");
  helpFromQuest = false;
  attachedFurry.clear();
  openProductLevel = 1;
  if (!animator) animator = GetComponent<eng::Animator>();
  SetLevelAnimation(1);
  const json::value* devel = Devel();
  const json::value* obj = devel ? eng::json::find(*devel, "obj") : nullptr;
  // The last key of "obj" is taken as the top level: keys "1", "2", "3" give 3. The object keeps
  // its insertion order, so the levels must be listed in ascending order.
  if (obj && obj->is_object() && !obj->as_object().empty())
    maxLevel = eng::json::asInt(json::value((obj->as_object().end() - 1)->key()));
  Replace* rep = replace();
  if (!(rep && rep->fromShop)) {
    unitLevel = initializationData.level;
    if (unitLevel < 0 || unitLevel > maxLevel) {
      eng::log::error("Storehouse " + sid + ": saved level " + std::to_string(unitLevel) +
                      " has no configuration; it becomes " + std::to_string(std::clamp(unitLevel, 0, maxLevel)));
      // With maxLevel 5, a saved 7 becomes 5 and a saved -1 becomes 0.
      unitLevel = std::clamp(unitLevel, 0, maxLevel);
    }
    upgrade = initializationData.upgrade;
    if (FriendWorld() && unitLevel > 0)
      CreateFriendBonus();
    else
      Go(upgrade, 0, "0");
  }
  ReadNameAndType();
  // This must follow the level restore and precede the energy share below, which is bounded by
  // capacity.
  RefreshCapacity(false);
  if (sid == STOREHOUSE)
    if (Stock* stock = Stock::instance()) {
      stock->fantasyStorehouses.emplace_back(this);
      // The stock's energy is a pool shared out as stores start: with 120 in it, a store of
      // capacity 50 takes 50 and leaves 70 for the next.
      fantasyInStorehouse = std::min(stock->fantasyForStorehouse, capacity);
      stock->fantasyForStorehouse -= fantasyInStorehouse;
    }
  // The callback captures this, so the token is kept for OnDestroy to remove it.
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void Storehouse::RefreshCapacity(bool afterUpgrade) {
  const json::value* devel = Devel();
  capacity = unitLevel >= 1 ? levelCapacity(devel, unitLevel) : 0;
  Stock* stock = Stock::instance();
  if (sid == STOREHOUSE && stock) stock->setEfirLimit(999999);
  if (sid == SILO && unitLevel >= 1 && stock) {
    // The limit is a running sum. At load a level 3 silo adds the "c" of levels 3, 2 and 1; after
    // an upgrade just the new level's is added, since the lower ones are already in.
    stock->limit += levelCapacity(devel, unitLevel);
    if (!afterUpgrade)
      for (int level = unitLevel - 1; level >= 1; --level) stock->limit += levelCapacity(devel, level);
  }
  RefreshTopPanel();
}

void Storehouse::Go(int upgrade_, int crafted_, const std::string& fId) { cycle.Go(upgrade_, crafted_, fId); }

void Storehouse::RefreshTime() { cycle.RefreshTime(); }

void Storehouse::Construct() { cycle.Construct(); }

void Storehouse::EndCycle() { cycle.EndCycle(); }

void Storehouse::Collect(bool isConstruct) {
  // The cycle goes first, so a level it changes is the one the animation and the capacity are then
  // read from.
  cycle.Collect(isConstruct);
  SetLevelAnimation(unitLevel);
  RefreshCapacity(true);
}

void Storehouse::Clicked() {
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  if (sid == SILO) {
    if (Stock* stock = Stock::instance()) stock->OpenStock();
    return;
  }
  if (!needCollect) {
    Unit::Clicked();
    return;
  }
  if (ConstructConfirm* cc = gameObject()->GetComponentInChildren<ConstructConfirm>(true)) cc->MouseUp();
}

void Storehouse::OpenWindow() {
  App* app = App::instance();
  WindowManager* wm = WindowManager::instance();
  InterfaceManager* im = InterfaceManager::instance();
  if (!wm) return;
  // cantClick is tested before the level, so a running construction shows its timer even on a
  // storehouse still at level 0.
  if (cantClick) {
    if (app) app->EnableDisableCamera(true);
    if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
    if (Window* w = ShowUnitWindow("SpeedWindow")) {
      w->Initialization(static_cast<std::int64_t>(startTime()), static_cast<std::int64_t>(finishTime()));
    }
    return;
  }
  if (unitLevel < 1) {
    if (app) app->EnableDisableCamera(true);
    OpenConstructWindow();
    return;
  }
  if (sid == STOREHOUSE) {
    if (app) app->EnableDisableCamera(true);
    if (im) im->SwitchOffInterface({"coins", "exp", "furry"});
    if (auto* w = ShowUnitWindow<StorehouseWindow>("StorehouseWindow")) {
      w->Initialization(boost::json::value(), helpFromQuest);
    }
    // The quest request is used up by one opening; the next one does not shine.
    helpFromQuest = false;
  }
}

// Follows the branch order of OpenWindow, but gives null below level 1, where the construction
// window would open.
Window* Storehouse::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return nullptr;
  if (cantClick) return wm->speedWindow();
  if (sid == STOREHOUSE && unitLevel > 0) return wm->GetWindow("StorehouseWindow");
  return nullptr;
}

void Storehouse::OpenUpgrade() {
  WindowManager* wm = WindowManager::instance();
  if (!wm || !wm->openWindows.empty()) return;
  if (needCollect) {
    Clicked();
    if (App* app = App::instance()) app->EnableDisableCamera(false);
    return;
  }
  if (cantClick) {
    OpenWindow();
    return;
  }
  MoveToUnit();
  OpenConstructWindow();
}

void Storehouse::OnHelp(const OnHelpParameter* param) {
  if (needCollect)
    if (ConstructConfirm* cc = gameObject()->GetComponentInChildren<ConstructConfirm>(true)) cc->MouseUp();
  Unit::OnHelp(param);
  // Set before the click, so a window the click opens already sees it.
  helpFromQuest = true;
  Clicked();
}

void Storehouse::AfterPurchase() {
  if (unitLevel < 1) CreateNotification(type, "", false);
  Unit::AfterPurchase();
}

void Storehouse::OnDestroy() {
  // Matches the handle by object, so a building that never joined the list removes nothing.
  if (Stock* stock = Stock::instance())
    std::erase_if(stock->fantasyStorehouses, [this](const eng::Handle<Storehouse>& h) { return h.get() == this; });
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  Unit::OnDestroy();
}

}  // namespace sky
