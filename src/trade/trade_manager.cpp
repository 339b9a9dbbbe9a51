/*
 * Keeps the board of orders and refills it from the level pools of the trade asset. An order is
 * saved as its id and opening time alone, so LoadTrades reads the asset first and rebuilds the
 * rest from the definition. New orders pass through CreateOrder, which recounts the event orders,
 * lets GetOrder draw a candidate and adds it to the TradeBoard. A draw can come back empty; the
 * board then stays short, and callers see that from Count. lastKey names the order added last,
 * which is how a card finds its replacement.
 */
#include "trade/trade_manager.h"

#include <boost/json.hpp>

#include <algorithm>
#include <charconv>
#include <random>
#include <string>

#include "core/random.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "save/user_controller.h"

namespace sky {
namespace json = boost::json;

namespace {

// The whole number of a saved member's name or value; nothing for anything else.
std::optional<int> SavedInt(std::string_view text) {
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must take up the whole text: "12" reads as 12, while "12a" stops at the letter and
  // "3000000000" overflows int, so both give nothing.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

std::optional<int> SavedInt(const json::value& v) {
  if (v.is_int64()) {
    const std::int64_t n = v.get_int64();
    // The range is checked before the cast, so a saved 3000000000 gives nothing instead of
    // wrapping to a negative number.
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int>(n);
  }
  if (v.is_uint64()) return v.get_uint64() <= INT32_MAX ? std::optional<int>(static_cast<int>(v.get_uint64())) : std::nullopt;
  if (v.is_string()) return SavedInt(std::string_view(v.get_string()));
  return std::nullopt;
}

}  // namespace

// ---- TradeBoard ----

const TradeItemData* TradeBoard::Find(int id) const {
  auto it = index_.find(id);
  // The pointer leads into places_: an Add may move the storage and a Remove empties the place, so
  // don't keep it across either.
  return it == index_.end() ? nullptr : &*places_[it->second];
}

bool TradeBoard::Add(const TradeItemData& item) {
  if (index_.contains(item.id)) return false;
  std::size_t place = places_.size();
  if (!freed_.empty()) {
    // With orders A, B, C in places 0, 1, 2, removing B and adding D puts D in place 1: the board
    // reads A, D, C.
    place = freed_.back();
    freed_.pop_back();
    places_[place] = item;
  } else {
    places_.emplace_back(item);
  }
  index_[item.id] = place;
  return true;
}

bool TradeBoard::Remove(int id) {
  auto it = index_.find(id);
  if (it == index_.end()) return false;
  // The place is emptied, not erased, because index_ holds the positions of the orders behind it.
  places_[it->second].reset();
  freed_.push_back(it->second);
  index_.erase(it);
  return true;
}

void TradeBoard::SetOpenTime(int id, int openTime) {
  if (auto it = index_.find(id); it != index_.end()) places_[it->second]->openTime = openTime;
}

std::vector<TradeItemData> TradeBoard::Orders() const {
  std::vector<TradeItemData> out;
  out.reserve(index_.size());
  for (const auto& p : places_)
    if (p) out.push_back(*p);
  return out;
}

// ---- TradeManager ----

TradeManager* TradeManager::instance() { return eng::SceneInstance<TradeManager>::Get(); }

int TradeManager::PlayerLevel() {
  const UserController* uc = UserController::instance();
  return uc ? uc->userLevel : 0;
}

int TradeManager::Now() { return static_cast<int>(UnixTime::CurrentTime()); }

void TradeManager::Start() {
  isActiveBonusEventValute = tradeDataAsset.eventRewardSid != 0;
  const UserController* uc = UserController::instance();
  // The tutorial fills the board when it ends.
  if (uc && uc->tutorialPhase == 1) return;
  if (isActiveBonusEventValute) {
    if (PlayerLevel() < tradeDataAsset.eventOrdersStartLevel)
      Subscribe();
    else
      CheckForEventOrders();
  }
  // Comes after the event swap, so that it fills just the places still free: 7 orders on the board
  // mean 2 draws, and a full board none.
  CreateOrder(MAX_ORDERS - Count(), PlayerLevel(), 0);
}

void TradeManager::OnDestroy() { Unsubscribe(); }

void TradeManager::Subscribe() {
  if (levelToken_) return;
  levelToken_ = UserController::OnLevelGet().Add([this] { CheckForEventOrders(); });
}

void TradeManager::Unsubscribe() {
  if (levelToken_) UserController::OnLevelGet().Remove(levelToken_);
  levelToken_ = 0;
}

void TradeManager::LoadTradeData() { tradeDataAsset = TradeDataAsset::Load(); }

void TradeManager::LoadTrades() {
  UserController* uc = UserController::instance();
  const json::value* saved = nullptr;
  if (uc)
    if (const json::object* user = uc->userJsonFile().if_object()) saved = user->if_contains("trades2");
  LoadTrades(saved);
}

void TradeManager::LoadTrades(const json::value* saved) {
  if (!activeOrders) activeOrders.emplace();
  LoadTradeData();
  const json::object* members = saved ? saved->if_object() : nullptr;
  if (!members) {
    eng::log::warning("TradeManager: the save holds no order board (\"trades2\"); the board starts empty");
    return;
  }
  for (const auto& [name, value] : *members) {
    SetEventOrdersCount();
    const auto id = SavedInt(std::string_view(name));
    if (!id) {
      eng::log::warning("TradeManager: saved order \"" + std::string(name) + "\" is no order id; the rest of the board is not loaded");
      return;
    }
    const TradeDataOrder* definition = GetTradeOrderByID(*id);
    if (!definition) continue;  // an order the pools no longer have
    const auto openTime = SavedInt(value);
    if (!openTime) {
      eng::log::warning("TradeManager: saved order " + std::to_string(*id) + " has no opening time (" +
                        eng::json::serialize(value) + "); the rest of the board is not loaded");
      return;
    }
    if (!activeOrders->Add(TradeItemData(*definition, *openTime))) {
      eng::log::warning("TradeManager: order " + std::to_string(*id) + " is saved twice; the rest of the board is not loaded");
      return;
    }
    lastKey = *id;
  }
}

json::value TradeManager::GetSaveData() const {
  json::object out;
  for (const TradeItemData& o : Orders()) out[std::to_string(o.id)] = o.openTime;
  return out;
}

void TradeManager::SetEventOrdersCount() {
  if (!activeOrders) return;
  int n = 0;
  activeOrders->ForEach([&](const TradeItemData& o) { n += IsEventOrder(o); });
  activeEventOrdersCount = std::min(n, EVENT_ORDERS);
}

bool TradeManager::CheckSid(int sid) const {
  bool free = true;
  if (activeOrders) activeOrders->ForEach([&](const TradeItemData& o) { free = free && o.itemSid != sid; });
  return free;
}

std::optional<TradeDataOrder> TradeManager::GetOrder() {
  const int level = PlayerLevel();
  // Below the cap of three event orders an active event makes the draw read eventOrders alone.
  // With none of them free the draw returns nothing; ordinary orders are not tried instead.
  const bool eventOnly = level >= tradeDataAsset.eventOrdersStartLevel && isActiveBonusEventValute &&
                         activeEventOrdersCount < EVENT_ORDERS;
  // What the board holds, read once for the whole walk (CheckSid's rule).
  std::vector<int> ids, wanted;
  if (activeOrders)
    activeOrders->ForEach([&](const TradeItemData& o) {
      ids.push_back(o.id);
      wanted.push_back(o.itemSid);
    });
  auto has = [](const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); };
  std::vector<const TradeDataOrder*> candidates;
  for (const TradeDataPoolItem& pool : tradeDataAsset.poolList) {
    if (!pool.Serves(level)) continue;
    for (const TradeDataOrder& o : eventOnly ? pool.eventOrders : pool.orders)
      if (!has(ids, o.ID) && !has(wanted, o.needMaterialSid)) candidates.push_back(&o);
  }
  if (candidates.empty()) return std::nullopt;
  const int n = static_cast<int>(candidates.size());
  int i = random ? random(n) : std::uniform_int_distribution<int>(0, n - 1)(Rng());
  // A draw function put in from outside may return any number; the clamp keeps the index inside
  // the list.
  i = std::clamp(i, 0, n - 1);
  return *candidates[i];
}

void TradeManager::CreateOrder(int orderCount, int /*userLevel*/, int addTime) {
  if (!activeOrders) activeOrders.emplace();
  for (int i = 0; i < orderCount; ++i) {
    // Counted anew for each draw: once a draw adds the third event order, the next one turns to
    // the ordinary orders.
    SetEventOrdersCount();
    const auto order = GetOrder();
    // lastKey keeps its old value here, so after a failed draw it doesn't name a new order.
    if (!order) continue;
    activeOrders->Add(TradeItemData(*order, Now() + addTime));
    lastKey = order->ID;
  }
}

void TradeManager::RemoveOrder(int ID) {
  const TradeItemData* order = activeOrders ? activeOrders->Find(ID) : nullptr;
  if (!order) return;
  eng::log::info(std::to_string(order->openTime) + " activeEventCount " + std::to_string(activeEventOrdersCount) +
                 " seconRewardSid " + std::to_string(order->secondRewardSid));
  // Done last, since order points into the place that this empties.
  activeOrders->Remove(ID);
}

void TradeManager::SetOpenTime(int ID, int openTime) {
  if (activeOrders) activeOrders->SetOpenTime(ID, openTime);
}

void TradeManager::CheckForEventOrders() {
  if (!isActiveBonusEventValute || PlayerLevel() < tradeDataAsset.eventOrdersStartLevel) return;
  std::vector<int> picked;
  const std::vector<TradeItemData> board = Orders();
  // Each pass takes the first ordinary order not yet picked. With one event order counted, two
  // passes pick the first two ordinary orders in board order; fewer are picked when the board runs
  // out of them.
  for (int pass = 0; pass < EVENT_ORDERS - activeEventOrdersCount; ++pass)
    for (const TradeItemData& o : board)
      if (!IsEventOrder(o) && std::find(picked.begin(), picked.end(), o.id) == picked.end()) {
        picked.push_back(o.id);
        break;
      }
  // All picked orders leave before the draw, which frees their materials for the new orders as
  // well as their places.
  for (int id : picked) RemoveOrder(id);
  Unsubscribe();
  CreateOrder(static_cast<int>(picked.size()), PlayerLevel(), 0);
}

// Searches the pools of all levels, so a saved order is still found after the player has outgrown
// its pool. The first match wins, and the pointer holds until the asset is loaded again.
const TradeDataOrder* TradeManager::GetTradeOrderByID(int ID) const {
  for (const TradeDataPoolItem& pool : tradeDataAsset.poolList) {
    for (const TradeDataOrder& o : pool.orders)
      if (o.ID == ID) return &o;
    for (const TradeDataOrder& o : pool.eventOrders)
      if (o.ID == ID) return &o;
  }
  return nullptr;
}

std::vector<TradeItemData> TradeManager::Orders() const { return activeOrders ? activeOrders->Orders() : std::vector<TradeItemData>{}; }

const TradeItemData* TradeManager::Order(int id) const { return activeOrders ? activeOrders->Find(id) : nullptr; }

}  // namespace sky
