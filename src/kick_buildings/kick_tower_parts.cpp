/*
 * Reads the server's record of a kick tower, pays grown levels and carries purchases of missing
 * kicks to their outcome. OpenBoost writes a purchase to ExchangeJournal, BoostAnswered closes it
 * on a clear answer or leaves it when none came, and SettleBoost decides what is left from the
 * server's kick count. The three find the same entry by the building's type, scene and placement
 * id, so these must not change in between. Both paying paths close the entry first and then go
 * through ApplyBoughtKicks.
 */
#include "kick_buildings/kick_tower_parts.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "trade/exchange_journal.h"
#include "trade/server_messages.h"
#include "periphery/statistics_collector.h"
#include "stock/stock.h"
#include "stock/bonus_item.h"
#include "ui/cloud.h"
#include "social/social_networking.h"
#include "ui/simple_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/sprite_renderer.h"
#include "units/building.h"
#include "units/unit.h"

namespace sky {

namespace json = boost::json;

namespace {

const json::value* UnitsEntryOf(const json::value& worlds, int id) {
  return eng::json::path(worlds, {eng::SceneManager::ActiveSceneName(), "units", std::to_string(id)});
}

}  // namespace

// The lookups give const pointers; the cast lets ClearServerGuests edit the profile entry in
// place. The result is null without a UserController, a placement, a "worlds" table or an entry
// for the id.
json::value* OwnServerEntry(const Unit& unit) {
  UserController* uc = UserController::instance();
  const Replace* rep = unit.replace();
  if (!uc || !rep) return nullptr;
  const json::value* worlds = eng::json::find(uc->serverUserJsonFile(), "worlds");
  return worlds ? const_cast<json::value*>(UnitsEntryOf(*worlds, rep->id)) : nullptr;
}

std::optional<int> ServerKickCount(const Unit& unit, std::string_view what) {
  UserController* uc = UserController::instance();
  const Replace* rep = unit.replace();
  if (!uc || !rep) return std::nullopt;
  const json::value* entry = nullptr;
  if (Unit::FriendWorld()) {
    if (const json::value* worlds = eng::json::path(uc->friendJsonFile(), {"data", "json", "worlds"}))
      entry = UnitsEntryOf(*worlds, rep->id);
  } else {
    entry = OwnServerEntry(unit);
  }
  const json::value* kicks = entry ? eng::json::find(*entry, "kicks") : nullptr;
  if (!kicks) return std::nullopt;
  std::optional<std::int64_t> n = server_messages::Amount(kicks);
  if (!n) eng::log::warning(std::string(what) + ": the server's kick count is not a count; 0 is taken");
  // Capped before the cast, so a count of 3000000000 is read as 2147483647 and does not wrap.
  return static_cast<int>(std::min<std::int64_t>(n.value_or(0), INT32_MAX));
}

void ClearServerGuests(const Unit& unit) {
  if (json::value* own = OwnServerEntry(unit))
    if (json::object* o = own->if_object())
      if (json::value* guests = o->if_contains("guests"); guests && guests->is_object()) guests->as_object().clear();
}

BonusItem* PutLevelBubble(Unit& unit, const std::map<int, int>& roll) {
  eng::GameObject* bubble = CreateBonusBubble(&unit);
  float h = unit.spriteHeight();
  if (h < 1) h *= 2;
  bubble->setLocalPosition({0, h, 0});
  bubble->setLocalEulerAngles({0, 0, 0});
  if (const SpriteRenderer* own = unit.sprite())
    for (SpriteRenderer* r : bubble->GetComponentsInChildren<SpriteRenderer>(true)) {
      if (Cloud::CheckCloud(r)) continue;
      r->sortingLayerName = own->sortingLayerName;
      // The bubble's own orders stay as offsets, so its parts keep their stacking: over a unit at
      // order 10, parts at 0 and 1 go to 13 and 14. Cloud renderers are skipped above and keep
      // their layer and order.
      r->order = own->order + r->order + 3;
    }
  BonusItem* bonus = bubble->GetComponentInChildren<BonusItem>(true);
  if (bonus) bonus->sidAndCount = roll;
  return bonus;
}

// All six fields are added even when the unit, its placement or the user is missing, so the
// sequence never shifts; only the values become empty.
RequestFields TowerMessage(const Unit* unit, const char* act) {
  const UserController* uc = UserController::instance();
  const Replace* rep = unit ? unit->replace() : nullptr;
  RequestFields f;
  f.Add("ctr", unit ? unit->type : std::string());
  f.Add("act", act);
  f.Add("uID", uc ? uc->userID : std::string());
  f.Add("id", rep ? std::to_string(rep->id) : std::string());
  f.Add("wID", eng::SceneManager::ActiveSceneName());
  f.Add("sID", unit ? unit->sid : std::string());
  return f;
}

bool GrowWhenAccepted(Unit* tower, const std::string& reply, std::string_view what, const std::function<void()>& pay) {
  const bool accepted = server_messages::Accepted(reply, what).has_value();
  if (accepted && !tower) eng::log::warning(std::string(what) + ": the tower is gone; the grown level is not paid");
  if (accepted && tower) {
    tower->SaveUnit();
    pay();
    // Pushed after the level rose, so the server's record names the level now collecting.
    PushTowerRecord(*tower);
  }
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
  return accepted && tower;
}

std::string ExchangeKey(const Unit& unit) {
  const Replace* rep = unit.replace();
  return eng::SceneManager::ActiveSceneName() + "/" + std::to_string(rep ? rep->id : 0);
}

namespace {
std::string BoostKind(const Unit& building) { return building.type + "/boost"; }
}  // namespace

// The count is set to NEED, not raised by it, but the price is taken at each call. Callers
// therefore close the journal entry first, so that one purchase is paid once.
void ApplyBoughtKicks(Unit& building, int need, int price) {
  building.capacity = need;
  building.SaveUnit();
  if (Stock* stock = Stock::instance()) stock->Take(Stock::GEMS, price);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Action, price, {building.type, "kick", "5"}, 1, true);
}

void OpenBoost(const Unit& building, int need, int price) {
  ExchangeJournal::Open(BoostKind(building), ExchangeKey(building), {{"need", need}, {"price", price}});
}

bool BoostAnswered(Unit* building, const std::string& reply, std::string_view what) {
  const ReplyOutcome outcome = OutcomeOf(reply);
  if (outcome != ReplyOutcome::Accepted) server_messages::Accepted(reply, what);  // the log line
  // The journal key is built from the building, so without one the entry cannot be looked up and
  // stays open.
  if (!building) {
    eng::log::warning(std::string(what) + ": the building is gone; the bought kicks are not applied");
    return false;
  }
  const std::string kind = BoostKind(*building), key = ExchangeKey(*building);
  // Copied out before Close, because need and price are read from it afterwards.
  std::optional<ExchangeJournal::Entry> entry = ExchangeJournal::Find(kind, key);
  // Returns ahead of Close, so that the entry is still there for SettleBoost.
  if (outcome == ReplyOutcome::Unknown) {
    eng::log::info(std::string(what) + ": no answer; the next read-back tells whether the kicks were bought");
    return false;
  }
  ExchangeJournal::Close(kind, key);
  // An accepted reply without an entry changes nothing: need and price are known only from the
  // entry, and SettleBoost may have closed it at an earlier read-back.
  if (outcome == ReplyOutcome::Refused || !entry) return false;
  ApplyBoughtKicks(*building, eng::json::getInt(entry->data, "need"), eng::json::getInt(entry->data, "price"));
  ExchangeJournal::KeepApplied();
  return true;
}

void SettleBoost(Unit& building) {
  const std::string kind = BoostKind(building), key = ExchangeKey(building);
  std::optional<ExchangeJournal::Entry> entry = ExchangeJournal::Find(kind, key);
  if (!entry) return;
  // Closed before the decision, so an entry is judged at one read-back only, whichever way it
  // goes.
  ExchangeJournal::Close(kind, key);
  const int need = eng::json::getInt(entry->data, "need");
  const int counted = ServerKickCount(building, kind).value_or(0);
  // With a need of 10, a server count of 10 and a capacity of 6 the purchase is paid. A server
  // count of 7, or no count at all (taken as 0), forgets it. So does a capacity already at 10,
  // since the kicks are there and no gems should be taken for them.
  if (counted < need || building.capacity >= need) {
    eng::log::info(kind + " " + key + ": the server shows " + std::to_string(counted) + " of " + std::to_string(need) +
                   " kicks; the purchase whose answer never came is forgotten");
    return;
  }
  eng::log::info(kind + " " + key + ": the server counted the purchase whose answer never came; it is paid now");
  ApplyBoughtKicks(building, need, eng::json::getInt(entry->data, "price"));
  ExchangeJournal::KeepApplied();
}

// Whatever SETTLE captures has to live until the returned token is given to StopReadBacks.
std::uint64_t OnEachReadBack(std::function<void()> settle) { return SocialNetworking::OnReadBack().Add(std::move(settle)); }

// A token of 0 means nothing is registered; resetting it makes a second call harmless.
void StopReadBacks(std::uint64_t& token) {
  if (token) SocialNetworking::OnReadBack().Remove(token);
  token = 0;
}

void PushTowerRecord(const Unit& tower) {
  SocialNetworking* sn = SocialNetworking::instance();
  const Replace* rep = tower.replace();
  if (sn && rep) sn->SyncUnit(std::to_string(rep->id));
}

bool TapAsGuestOrOnLevel(Unit& tower) {
  if (Unit::FriendWorld()) {
    tower.GuestClicked();
    return true;
  }
  // A waiting level takes the tap even when no ConstructConfirm is found among the children, so
  // the tower's own tap action does not run before the level is collected.
  if (!tower.needCollect) return false;
  if (ConstructConfirm* cc = tower.gameObject()->GetComponentInChildren<ConstructConfirm>(true)) cc->MouseUp();
  return true;
}

void ShowOwnGoodsTip() {
  window_services::SwitchCamera(true);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* w = wm ? wm->simpleWindow() : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  w->Initialization(window_services::Text("flash:1404809873565"), window_services::Text("flash:1478092945271"),
                    "tip_fur", false, "");
}

}  // namespace sky
