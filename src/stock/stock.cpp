#include "stock/stock.h"

#include <algorithm>

#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/app.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/singleton.h"
#include "save/user_controller.h"

namespace sky {
namespace json = boost::json;

namespace {

int strictInt(const json::value& v, const std::string& what) {
  std::optional<std::int64_t> i;
  if (v.is_int64())
    i = v.get_int64();
  else if (v.is_uint64() && v.get_uint64() <= static_cast<std::uint64_t>(INT32_MAX))
    i = static_cast<std::int64_t>(v.get_uint64());
  else if (v.is_string())
    i = eng::json::parseInt64(v.get_string());
  if (i && *i >= INT32_MIN && *i <= INT32_MAX) return static_cast<int>(*i);
  throw std::runtime_error(what + " is not an integer");
}

int keyInt(std::string_view key) {
  auto i = eng::json::parseInt64(key);
  if (!i || *i < INT32_MIN || *i > INT32_MAX) throw std::runtime_error("item id \"" + std::string(key) + "\" is not an integer");
  return static_cast<int>(*i);
}

const json::object& needObject(const json::value& data, const char* what) {
  const json::object* o = data.if_object();
  if (!o) throw std::runtime_error(std::string(what) + " is not an object");
  return *o;
}

bool inStorage(int sid) {
  const json::value* storage = App::GetJsonData("storage");
  return storage && storage->is_object() && storage->get_object().contains(std::to_string(sid));
}

}  // namespace

eng::Event<>& Stock::OnUpdate() {
  static eng::Event<> e;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] { e.Clear(); });
  }
  return e;
}

Stock* Stock::instance() { return eng::SceneInstance<Stock>::GetOrCreate("Stock"); }

bool Stock::OnTreasureIsland() const {
  const UserController* uc = UserController::instance();
  return uc && uc->isTreasureIsland == 1;
}

void Stock::LoadStock(const json::value& data) {
  const json::object& o = needObject(data, "the stock");
  auto& counts = OnTreasureIsland() ? islandCounts_ : globalCounts_;
  for (const auto& [key, value] : o) {
    const int sid = keyInt(key);
    const int count = strictInt(value, "the count of item " + std::string(key));
    if (IsCurrency(sid) || (count > 0 && inStorage(sid))) counts[sid] = count;
  }
  OnUpdate()();
}

void Stock::LoadShop(const json::value& data) {
  std::map<int, int> next;
  for (const auto& [key, value] : needObject(data, "the shop counts"))
    next[keyInt(key)] = strictInt(value, "the shop count of item " + std::string(key));
  shopData = std::move(next);
}

void Stock::LoadShip(const json::value& data) {
  std::map<int, int> next;
  for (const auto& [key, value] : needObject(data, "the ship's hold"))
    next[keyInt(key)] = strictInt(value, "the hold count of item " + std::string(key));
  shipSidAndCount = std::move(next);
  for (const auto& [sid, count] : shipSidAndCount) shipLoad += count;
}

int Stock::GetMaterialCount(int sid) const {
  const auto& counts = (OnTreasureIsland() && !IsCurrency(sid)) ? islandCounts_ : globalCounts_;
  auto it = counts.find(sid);
  return it == counts.end() ? 0 : it->second;
}

void Stock::SetStockValue(int sid, int value) {
  auto& counts = (OnTreasureIsland() && !IsCurrency(sid)) ? islandCounts_ : globalCounts_;
  counts[sid] = value < 0 ? 0 : value;
  OnUpdate()();
}

void Stock::Add(int sid, int count, bool) { SetStockValue(sid, GetMaterialCount(sid) + count); }

void Stock::AddAll(const std::map<int, int>& items) {
  for (const auto& [sid, count] : items) {
    auto& counts = (OnTreasureIsland() && !IsCurrency(sid)) ? islandCounts_ : globalCounts_;
    counts[sid] = std::max(0, GetMaterialCount(sid) + count);
  }
  OnUpdate()();
}

std::map<int, int> Stock::GetStockByWorldState(int isTreasureIsland) const {
  return isTreasureIsland == 1 ? islandCounts_ : globalCounts_;
}

}  // namespace sky
