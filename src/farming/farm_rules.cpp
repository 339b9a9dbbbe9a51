/*
 * Holds rules shared by the units that grow or are fed: reading configuration entries, checking
 * and charging prices, reporting actions, searching for fields and deciding what a tap means. The
 * readers accept a null entry and answer with an empty or fallback value, so a lookup can be
 * passed straight into them. Planting checks the whole price, with a dialog when coins or energy
 * run short, before it takes anything from the stock. No state is kept here; the game's own is
 * reached through its singletons.
 */
#include "farming/farm_rules.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/app.h"
#include "core/locale.h"
#include "core/templates_manager.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "production/material_sample.h"
#include "ui/sprite_renderer.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "ui/interface_manager.h"
#include "ui/window.h"
#include "units/unit.h"
#include "offers/purchase_window.h"
#include "quests/quest_manager.h"
#include "periphery/statistics_collector.h"
#include "progression/achivement_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/hold_window.h"
#include "ui/window_manager.h"

namespace sky::farm {
namespace json = boost::json;

// The result points into the configuration held by App and is not a copy. It is null for an empty
// sid, an unknown one or when there is no storage section.
const json::value* Storage(std::string_view sid) {
  const json::value* storage = App::GetJsonData("storage");
  return storage && !sid.empty() ? eng::json::find(*storage, sid) : nullptr;
}

// Keeps the order of the configuration's object, which LastPair depends on: {"5": 1, "7": 2} gives
// (5, 1) and then (7, 2). A value that is no object gives an empty list, and a key that is no
// number is logged and skipped while the others stay.
Pairs PairsOf(const json::value* entry, std::string_view key) {
  Pairs out;
  const json::value* list = entry ? eng::json::find(*entry, key) : nullptr;
  const json::object* o = list ? list->if_object() : nullptr;
  if (!o) return out;
  for (const auto& [k, v] : *o) {
    auto id = eng::json::parseInt64(std::string_view(k.data(), k.size()));
    if (!id) {
      eng::log::error("Farming: the item id \"" + eng::log::cut(k) + "\" under \"" + std::string(key) +
                      "\" is no number");
      continue;
    }
    out.emplace_back(static_cast<int>(*id), eng::json::asInt(v));
  }
  return out;
}

// An empty list gives item 0, which Animal::Feed takes to mean that there is no feed.
std::pair<int, int> LastPair(const Pairs& pairs) { return pairs.empty() ? std::pair<int, int>{0, 0} : pairs.back(); }

std::map<int, int> ToMap(const Pairs& pairs) {
  std::map<int, int> out;
  // Amounts of a repeated id are added up: (3, 1) and (3, 2) become 5 minus 2, that is 3, of item
  // 3.
  for (auto& [id, n] : pairs) out[id] += n;
  return out;
}

int IntOf(const json::value* entry, std::string_view key, int fallback) {
  const json::value* v = entry ? eng::json::find(*entry, key) : nullptr;
  return v ? eng::json::asInt(*v, fallback) : fallback;
}

std::string TextOf(const json::value* entry, std::string_view key) {
  const json::value* v = entry ? eng::json::find(*entry, key) : nullptr;
  return v ? eng::json::asString(*v) : std::string();
}

std::string Lower(std::string s) {
  // The character is taken as unsigned because tolower is undefined for negative values, which
  // bytes above 127 can be in a plain char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Finds the shortage to report. Lack of coins or energy returns at once, whichever the price names
// first, while the first other item is only remembered. A price short of item 9 and then of coins
// therefore reports coins. An empty price is covered.
PriceCheck CheckPrice(const Pairs& price, const Stock& stock) {
  PriceCheck other;
  for (auto& [id, n] : price) {
    if (stock.GetMaterialCount(id) >= n) continue;
    if (id == kCoins) return {Shortage::Coins, id};
    if (id == kEnergy) return {Shortage::Energy, id};
    if (other.shortage == Shortage::None) other = {Shortage::Other, id};
  }
  return other;
}

void OpenShortageDialog(bool coins, eng::Component* owner) {
  // Captures nothing, so it can run after this function has returned.
  auto freeze = [] {
    if (App* app = App::instance()) app->EnableDisableCamera(true);
  };
  if (owner) owner->Invoke("freezeCamera", 0.1, freeze);
  WindowManager* wm = WindowManager::instance();
  HoldWindow* hold = wm ? wm->holdWindow() : nullptr;
  if (!hold) {
    eng::log::error(std::string("Farming: no hold window for the shortage of ") + (coins ? "coins" : "energy"));
    return;
  }
  hold->gameObject()->SetActive(true);
  hold->Initialization(Locale::e_("flash:1382952380330"), Locale::e_(coins ? "flash:1382952379746" : "flash:1406535249022"),
                       {ButtonHoldWindow(Locale::e_("flash:1382952380298"), SimpleArgs::button::OK)}, "", "");
  // Whatever closes the dialog, the purchase follows once.
  auto token = std::make_shared<eng::EventToken>(0);
  *token = HoldWindow::CloseSimpleEvent().Add([token, coins, freeze](eng::GameObject*, const SimpleArgs&) {
    // The listener removes itself first, so that closing a later dialog does not open the purchase
    // again. The token is shared because its value exists only once Add has returned, after this
    // function object was made.
    HoldWindow::CloseSimpleEvent().Remove(*token);
    if (coins)
      BankWindowSpecial::instance()->OpenBank("Coins");
    else
      PurchaseWindow::instance()->Initialization("Energy", Locale::e_("storage:2:title"), "");
    // Run on App and not on the owner, which may be gone by the time the dialog closes.
    if (App* app = App::instance()) app->Invoke("freezeCamera", 0.1, freeze);
  });
}

// Only checks and takes nothing. A lack of coins or energy opens the dialog, a lack of another
// item leaves just a log line, and without a stock the answer is false.
bool PriceCovered(const Pairs& price, eng::Component* owner, const std::string& who) {
  Stock* stock = Stock::instance();
  if (!stock) return false;
  const PriceCheck check = CheckPrice(price, *stock);
  switch (check.shortage) {
    case Shortage::None:
      return true;
    case Shortage::Coins:
    case Shortage::Energy:
      OpenShortageDialog(check.shortage == Shortage::Coins, owner);
      return false;
    case Shortage::Other:
      eng::log::info(who + ": too little of item " + std::to_string(check.item) + " for the price; nothing taken");
      return false;
  }
  return false;
}

const json::value* GrowingEntry(Unit& unit, const std::string& seed) {
  if (const json::value* entry = Storage(seed)) return entry;
  eng::log::error("Unit " + eng::log::cut(unit.sid) + ": \"" + eng::log::cut(seed) +
                  "\" is not in the configuration; it grows nothing");
  // A seed the configuration does not know resets the unit to the unsown state "0", and saving it
  // keeps the same seed from coming back at the next load. The caller gets null and must grow
  // nothing.
  if (unit.formulaId.empty()) unit.formulaId.push_back("0");
  unit.formulaId[0] = "0";
  unit.crafted = 0;
  unit.SaveUnit();
  return nullptr;
}

// Charges the seed's price and returns the finish time: planted at 1000 with a duration of 300, it
// is 1300. No value means that nothing was taken. The seed and the time are not written to the
// unit here, so the caller has to store them.
std::optional<int> PayToPlant(Unit& unit, const std::string& seed) {
  const json::value* entry = Storage(seed);
  if (!entry) {
    eng::log::error("Unit " + eng::log::cut(unit.sid) + ": no seed \"" + eng::log::cut(seed) + "\" to plant");
    return std::nullopt;
  }
  const Pairs price = PairsOf(entry, "price");
  if (!PriceCovered(price, &unit, "Unit " + unit.sid)) return std::nullopt;
  // The stock needs no null check, since PriceCovered returns true only when there is one.
  Stock::instance()->TakeAll(ToMap(price));
  for (auto& [id, n] : price)
    if (id == kCoins)
      StatisticsCollector::instance()->AddToStat(StatisticType::Action, n, {"Field", "crafting", "3"}, 1, true);
  const int crafted = Unit::Now() + IntOf(entry, "duration");
  Replace::GenerateParticle(1, unit.gameObject(), {0, 0, 0}, 5, {0, 0, 0});
  ReportLater(unit.type, "crafting", seed);
  AchivementManager::instance()->CheckAction(unit.type.c_str(), "crafting", 0, 1);
  return crafted;
}

void ReportCounted(const std::string& controller, const std::string& event, const std::string& id, int count) {
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(controller, event, id, count);
}

void ReportLater(const std::string& controller, const std::string& event, const std::string& id) {
  if (QuestManager* q = QuestManager::instance()) q->CheckAction(controller, event, id, 0.5);
}

// Lists the unit states in an order that depends on the wish: collecting starts with COLLECTED,
// boosting with BUSY and crafting with FREE. Only crafting attaches the hold window, to its BUSY
// entry, and only collecting leaves out UNFINISHED.
std::vector<App::findUnitArg> FieldSearch(FieldWish wish) {
  using F = App::findUnitEnum;
  App* app = App::instance();
  auto holdWindow = [app](const std::string& s) {
    if (app) app->CreateHoldWindow(s);
  };
  switch (wish) {
    case FieldWish::Collect:
      return {{F::COLLECTED, {}, {}}, {F::BUSY, {}, {}}, {F::FREE, {}, {}}, {F::BLOCKED, {}, {}}};
    case FieldWish::Boost:
      return {{F::BUSY, {}, {}}, {F::FREE, {}, {}}, {F::COLLECTED, {}, {}}, {F::UNFINISHED, {}, {}}, {F::BLOCKED, {}, {}}};
    case FieldWish::Craft:
      break;
  }
  return {{F::FREE, {}, {}}, {F::COLLECTED, {}, {}}, {F::BUSY, {}, holdWindow}, {F::UNFINISHED, {}, {}},
          {F::BLOCKED, {}, {}}};
}

IUnit* FindFieldLike(const std::vector<std::string>& sids, bool collect) {
  App* app = App::instance();
  if (!app) return nullptr;
  eng::log::debug("Need " + std::string(collect ? "True" : "False"));
  return app->ChooseUnitBySids(sids, FieldSearch(collect ? FieldWish::Collect : FieldWish::Craft), "");
}

namespace {
eng::GameObject* bareMaterialBubble(eng::GameObject* parent) {
  auto* go = eng::GameObject::Create("MaterialSample", parent);
  go->setLayer(eng::LayerMask::NameToLayer("Unit"));
  auto* look = go->AddComponent<SpriteRenderer>();
  look->bounds = {-0.25f, -0.25f, 0.5f, 0.5f};
  look->order = 1;
  eng::GameObject* back = eng::GameObject::Create("Background", go);
  back->AddComponent<SpriteRenderer>()->bounds = {-0.35f, -0.35f, 0.7f, 0.7f};
  go->AddComponent<eng::SphereCollider>()->radius = 0.35f;
  auto* ms = go->AddComponent<MaterialSample>();
  ms->background = back;
  return go;
}
}  // namespace

// Falls back to the bare bubble both when no template is named and when creating from it gives
// null.
eng::GameObject* MaterialBubble(eng::GameObject* parent) {
  TemplatesManager* tm = TemplatesManager::instance();
  eng::GameObject* go = tm && !tm->materialSample.empty() ? TemplatesManager::Create(tm->materialSample, parent) : nullptr;
  return go ? go : bareMaterialBubble(parent);
}

bool FriendWorld() {
  App* app = App::instance();
  // Without an App the island counts as the player's own.
  return app && app->isFriendWorld;
}

// The same rule as the click routing: an island without the tutorial's object plays as after it.
bool TutorialRuns() { return !CameraControl::TutorialFinished(); }

// Decides what a tap does, and the order of the tests matters. An open window or a tap on
// something else turns the interface back on and ends there. A producing unit gives SpeedUp before
// its block state is looked at, so only an idle unit has to be FREE. waitDoubleClick then tells
// the second tap from the first.
FedTap ClassifyTap(Unit& unit, bool pickedIsKind, bool waitDoubleClick) {
  WindowManager* wm = WindowManager::instance();
  if ((wm && !wm->openWindows.empty()) || !pickedIsKind) {
    if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
    return FedTap::Ignored;
  }
  if (unit.cantClick) return FedTap::SpeedUp;
  Replace* rep = unit.replace();
  if (!rep || rep->blockState != IReplace::BlockState::FREE) return FedTap::Ignored;
  return waitDoubleClick ? FedTap::Second : FedTap::First;
}

void OpenSpeedWindowAnimalTree(Unit& unit, int start, int finish) {
  if (App* app = App::instance()) app->EnableDisableCamera(true, false, false);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({"coins", "exp", "furry"});
  if (Window* w = unit.ShowUnitWindow("SpeedWindowAnimTree"))
    w->Initialization(static_cast<std::int64_t>(start), static_cast<std::int64_t>(finish));
}

bool NothingSown(const std::vector<std::string>& formulaId) {
  // The list is tested before its first element is read. An empty text counts as unsown just like
  // "0", since units push one as a placeholder before their state is known.
  return formulaId.empty() || formulaId[0].empty() || formulaId[0] == "0";
}

}  // namespace sky::farm
