/*
 * Turns the game configuration into the trade order pools and stores and reloads them as a JSON
 * asset. UpdateData imports strictly: a missing or malformed required member throws with the pool
 * and order named. ToJson and ToText write the result, and FromJson reads it back leniently,
 * skipping entries that are not objects. Load wraps FromJson with a cache shared by all callers
 * and answers problems with a logged error and an empty asset.
 */
#include "trade/trade_data.h"

#include <boost/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "stock/item_ids.h"

namespace sky {
namespace json = boost::json;

namespace {

// A whole number written as a JSON number or as its decimal text; nothing for anything else.
std::optional<int> WholeNumber(const json::value& v) {
  // The value is gathered in 64 bits, so the one range test at the end can catch whatever does not
  // fit an int.
  std::int64_t n = 0;
  if (v.is_int64()) {
    n = v.get_int64();
  } else if (v.is_uint64()) {
    // Tested before the cast, since a huge unsigned value could turn negative in a signed type and
    // slip past the final test.
    if (v.get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    n = static_cast<std::int64_t>(v.get_uint64());
  } else if (v.is_double()) {
    const double d = v.get_double();
    // 3.0 passes as 3 and 3.5 is refused. NaN fails the first comparison and infinity the second,
    // so the cast below sees only values it can hold.
    if (std::trunc(d) != d || std::fabs(d) > std::numeric_limits<int>::max()) return std::nullopt;
    n = static_cast<std::int64_t>(d);
  } else if (v.is_string()) {
    std::string_view s = v.get_string();
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so the plus is dropped first: " +12 " gives 12.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The end test refuses trailing characters, so "12a" is no number even though from_chars reads
    // 12 from it.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(n);
}

// Lets object keys, which are always text in JSON, follow the same rules as values.
std::optional<int> WholeNumber(std::string_view text) { return WholeNumber(json::value(json::string_view(text))); }

[[noreturn]] void Fail(std::string_view pool, const std::string& what) {
  throw std::runtime_error("pool \"" + std::string(pool) + "\": " + what);
}

// Member KEY of the pool's (or order's) object read as a whole number; the import fails without it.
int Required(const json::object& o, std::string_view key, std::string_view pool, const std::string& where = "") {
  const json::value* v = o.if_contains(key);
  if (!v) Fail(pool, where + "has no \"" + std::string(key) + "\"");
  const auto n = WholeNumber(*v);
  if (!n) Fail(pool, where + "\"" + std::string(key) + "\" is not a whole number: " + eng::json::serialize(*v));
  return *n;
}

struct Pair {
  int sid = 0, count = 0;
};

// The last member of a {item id: count} object; nothing when a name or a count is no whole number.
std::optional<Pair> LastPair(const json::value& pairs) {
  const json::object* o = pairs.if_object();
  if (!o) return std::nullopt;
  // An empty object leaves this pair as it is, so the result is {0, 0} and not nothing.
  Pair out;
  // Later members replace earlier ones: {"12": 3, "15": 2} gives item 15, count 2. One unreadable
  // member voids the whole object, even if it is not the last.
  for (const auto& [name, count] : *o) {
    const auto sid = WholeNumber(std::string_view(name));
    const auto n = WholeNumber(count);
    if (!sid || !n) return std::nullopt;
    out = {*sid, *n};
  }
  return out;
}

// OrdersFrom reads these same member names; a name changed on one side only would not survive a
// save and reload.
json::object OrderJson(const TradeDataOrder& o) {
  return {{"ID", o.ID},
          {"needMaterialSid", o.needMaterialSid},
          {"needMaterialCount", o.needMaterialCount},
          {"firstRewardSid", o.firstRewardSid},
          {"firstRewardCount", o.firstRewardCount},
          {"secondRewardSid", o.secondRewardSid},
          {"secondRewardCount", o.secondRewardCount}};
}

// A missing list or one that is no array gives no orders instead of an error, unlike the import.
std::vector<TradeDataOrder> OrdersFrom(const json::value* list) {
  std::vector<TradeDataOrder> out;
  const json::array* a = list ? list->if_array() : nullptr;
  if (!a) return out;
  for (const json::value& o : *a) {
    if (!o.is_object()) continue;
    auto get = [&](const char* k) { return eng::json::getInt(o, k); };
    out.emplace_back(get("ID"), get("needMaterialSid"), get("needMaterialCount"), get("firstRewardSid"),
                     get("firstRewardCount"), get("secondRewardSid"), get("secondRewardCount"));
  }
  return out;
}

}  // namespace

void TradeDataAsset::UpdateData(const json::value& config) {
  // GetTradePools only appends, so without this a second import would add its pools to the old
  // ones.
  poolList.clear();
  GetTradePools(config);
}

void TradeDataAsset::GetTradePools(const json::value& config) {
  eventOrdersStartLevel = 0;
  eventRewardSid = 0;
  const json::value* tradesValue = eng::json::find(config, "trades");
  const json::object* trades = tradesValue ? tradesValue->if_object() : nullptr;
  if (!trades) throw std::runtime_error("the configuration has no \"trades\" object");
  const json::value* storage = eng::json::find(config, "storage");

  // The event: the last pool that names a currency sets it, the last that names both sets the asset.
  int eventCurrency = 0;
  // This needs its own pass: a later pool can still change the currency, and the orders of every
  // pool are sorted by the final one. If one pool names currency 40 with level 5 and the next
  // names 41 without a level, orders are sorted by 41 while the asset keeps 40 and 5.
  for (const auto& [name, value] : *trades) {
    const json::object* p = value.if_object();
    const json::value* currency = p ? p->if_contains("eCurrID") : nullptr;
    const auto e = currency ? WholeNumber(*currency) : std::nullopt;
    if (!e) continue;
    eventCurrency = *e;
    const json::value* level = p->if_contains("lNumOrd");
    const auto l = level ? WholeNumber(*level) : std::nullopt;
    if (!l) continue;
    eventOrdersStartLevel = *l;
    eventRewardSid = eventCurrency;
  }

  for (const auto& [name, value] : *trades) {
    const std::string_view pool = name;
    const json::object* p = value.if_object();
    if (!p) Fail(pool, "is not an object");
    TradeDataPoolItem item;
    item.startLevel = Required(*p, "sLvl", pool);
    item.endLevel = Required(*p, "eLvl", pool);
    const json::value* orders = p->if_contains("orders");
    if (!orders) Fail(pool, "has no \"orders\"");
    if (!orders->is_object()) Fail(pool, "\"orders\" is not an object");
    for (const auto& [key, orderValue] : orders->get_object()) {
      const std::string where = "order \"" + std::string(key) + "\" ";
      const json::object* o = orderValue.if_object();
      if (!o) Fail(pool, where + "is not an object");
      const int id = Required(*o, "ID", pool, where);
      const json::value* rew = o->if_contains("rew");
      if (!rew) Fail(pool, where + "has no \"rew\"");
      // Despite its key, "rew" holds the material the player hands over; "cost" below is the coins
      // paid for it.
      const auto need = LastPair(*rew);
      if (!need) Fail(pool, where + "\"rew\" is not {item id: count}: " + eng::json::serialize(*rew));
      const int cost = Required(*o, "cost", pool, where);
      std::optional<Pair> second;
      // An "aRew" that cannot be read is treated like an absent one, and the order pays
      // experience.
      if (const json::value* aRew = o->if_contains("aRew")) second = LastPair(*aRew);
      if (!second) {
        // The partner pays experience, as much as the material is worth.
        const json::value* exp = storage ? eng::json::path(*storage, {std::to_string(need->sid), "experience"}) : nullptr;
        const auto n = exp ? WholeNumber(*exp) : std::nullopt;
        // The material's experience is taken as it stands, not multiplied by the count: 5 pieces
        // of a material with experience 8 pay 8.
        if (!n) Fail(pool, where + "pays experience, but material " + std::to_string(need->sid) + " has no \"experience\"");
        second = Pair{items::kExp, *n};
      }
      // The first reward is coins in every imported order, so the second one alone decides the
      // list: with event currency 40, an order paying item 40 goes to eventOrders, others to
      // orders.
      const TradeDataOrder order(id, need->sid, need->count, items::kCoins, cost, second->sid, second->count);
      (second->sid == eventCurrency ? item.eventOrders : item.orders).push_back(order);
    }
    poolList.push_back(std::move(item));
  }
}

json::value TradeDataAsset::ToJson() const {
  json::array pools;
  for (const TradeDataPoolItem& p : poolList) {
    json::array orders, events;
    for (const TradeDataOrder& o : p.orders) orders.push_back(OrderJson(o));
    for (const TradeDataOrder& o : p.eventOrders) events.push_back(OrderJson(o));
    pools.push_back(json::object{{"startLevel", p.startLevel},
                                 {"endLevel", p.endLevel},
                                 {"orders", std::move(orders)},
                                 {"eventOrders", std::move(events)}});
  }
  return json::object{{"eventOrdersStartLevel", eventOrdersStartLevel},
                      {"eventRewardSid", eventRewardSid},
                      {"poolList", std::move(pools)}};
}

// Writes the same members as ToJson, but lays the text out by hand with each order on a line of
// its own. The names here must match those FromJson reads.
std::string TradeDataAsset::ToText() const {
  std::string out = "{\"eventOrdersStartLevel\": " + std::to_string(eventOrdersStartLevel) +
                    ", \"eventRewardSid\": " + std::to_string(eventRewardSid) + ",\n \"poolList\": [";
  auto orders = [&](const std::vector<TradeDataOrder>& list) {
    std::string s = "[";
    // The comma goes before each entry but the first, so an empty list ends up as "[]".
    for (std::size_t i = 0; i < list.size(); ++i)
      s += (i ? ",\n    " : "\n    ") + eng::json::serialize(OrderJson(list[i]));
    return s + "]";
  };
  for (std::size_t i = 0; i < poolList.size(); ++i) {
    const TradeDataPoolItem& p = poolList[i];
    out += std::string(i ? ",\n  " : "\n  ") + "{\"startLevel\": " + std::to_string(p.startLevel) +
           ", \"endLevel\": " + std::to_string(p.endLevel) + ",\n   \"orders\": " + orders(p.orders) +
           ",\n   \"eventOrders\": " + orders(p.eventOrders) + "}";
  }
  return out + "]}\n";
}

TradeDataAsset TradeDataAsset::FromJson(const json::value& v) {
  TradeDataAsset out;
  const json::value* pools = eng::json::find(v, "poolList");
  // Checked before anything is copied, so an asset without pools also keeps the default event
  // fields.
  if (!pools || !pools->is_array()) {
    eng::log::error("TradeManager: the trade asset has no \"poolList\"; no orders");
    return out;
  }
  out.eventOrdersStartLevel = eng::json::getInt(v, "eventOrdersStartLevel");
  out.eventRewardSid = eng::json::getInt(v, "eventRewardSid");
  for (const json::value& p : pools->get_array()) {
    if (!p.is_object()) continue;
    TradeDataPoolItem item;
    item.startLevel = eng::json::getInt(p, "startLevel");
    item.endLevel = eng::json::getInt(p, "endLevel");
    item.orders = OrdersFrom(eng::json::find(p, "orders"));
    item.eventOrders = OrdersFrom(eng::json::find(p, "eventOrders"));
    out.poolList.push_back(std::move(item));
  }
  return out;
}

TradeDataAsset TradeDataAsset::Load() {
  if (!eng::Resources::Exists(kAssetPath)) {
    eng::log::error(std::string("TradeManager: no data asset ") + kAssetPath + "; no orders");
    return {};
  }
  // Every island start loads the board: the asset is read again (an update may bring a new one),
  // but parsed only when its text changed, since a large asset's parse is most of the load.
  static std::mutex mutex;
  static std::string lastText;
  static TradeDataAsset lastAsset;
  std::optional<std::string> text = eng::Resources::LoadText(kAssetPath);
  // The text is read before locking, so callers wait for each other only over the cached pair and
  // the parse.
  std::lock_guard lock(mutex);
  // An empty lastText means nothing is cached yet; without that test an empty file would match it
  // and skip the error below. The caller gets a copy, so changing it leaves the cache alone.
  if (text && *text == lastText && !lastText.empty()) return lastAsset;
  const auto doc = text ? eng::json::parseOrLog(*text, std::string("resource ") + kAssetPath) : std::nullopt;
  // A failed parse leaves the cache untouched, so the earlier text, if it returns, is still served
  // without parsing.
  if (!doc) {
    eng::log::error(std::string("TradeManager: the data asset ") + kAssetPath + " is no JSON; no orders");
    return {};
  }
  lastAsset = FromJson(*doc);
  // Stored after the asset: if FromJson threw, the new text would otherwise be paired with the old
  // asset and served on the next call.
  lastText = std::move(*text);
  return lastAsset;
}

}  // namespace sky
