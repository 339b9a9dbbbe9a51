/*
 * Decides which items the build shop lists under which market code, and what one row shows for an
 * item, from the "storage" JSON and a ShopPlayer. FillShopGroups filters and sorts the entries
 * into groups, while EvaluateShopItem judges one id at a time. It looks at the scene's own shop
 * list first, then at the per-count lists under "instance", and falls back to PlainRule where
 * those give no answer. The helpers change one ShopItemView in place, so their order matters:
 * canBuy and hidePrice have to be settled before PriceDisplay reads them.
 */
#include "shop/shop_rules.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "engine/json.h"

namespace sky {

namespace json = boost::json;

namespace {

struct MarketTab {
  const char* market;
  int tab;
};
// The tab numbers run from 0 without a gap, because ShopWindow builds its tabs from MarketOfTab(0)
// to MarketOfTab(6) and later uses the result of DecodeMarket as an index into them. A new market
// needs a tab there too.
constexpr MarketTab kMarkets[] = {{"14", 0}, {"4", 1}, {"15", 2}, {"5", 3}, {"3", 4}, {"7", 5}, {"13", 6}};

eng::Color Rgb(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

std::string valueText(const json::value* v) { return v ? eng::json::asString(*v) : std::string(); }
int Int(const json::value& entry, std::string_view key) {
  const json::value* v = eng::json::find(entry, key);
  return v ? eng::json::asInt(*v) : 0;
}

// Entry POSITION of an array (or of an object in member order); null past its end.
const json::value* At(const json::value* list, std::size_t position) {
  if (!list) return nullptr;
  if (const json::array* a = list->if_array()) return position < a->size() ? &(*a)[position] : nullptr;
  if (const json::object* o = list->if_object()) {
    if (position >= o->size()) return nullptr;
    return &(o->begin() + static_cast<std::ptrdiff_t>(position))->value();
  }
  return nullptr;
}

std::size_t Size(const json::value* list) {
  if (!list) return 0;
  if (const json::array* a = list->if_array()) return a->size();
  if (const json::object* o = list->if_object()) return o->size();
  return 0;
}

void SoldOutLook(ShopItemView& v) {
  v.priceColor = Rgb(254, 249, 231);
  v.priceOutline = Rgb(124, 93, 46);
}

// Overwrites the price text and colours, so it has to run after anything else that sets them. It
// leaves countText alone; the callers fill that in.
void LimitReached(ShopItemView& v) {
  v.canBuy = false;
  v.limitReached = true;
  v.priceText = kLimitText;
  v.priceIcon = false;
  v.dimmed = true;
  SoldOutLook(v);
}

// Reads canBuy for the dimming and hidePrice for the text, so both must be final before the call.
// Being short of the price turns the text red but does not clear canBuy.
void PriceDisplay(const json::value* price, int sid, const ShopPlayer& player, ShopItemView& v) {
  v.dimmed = !v.canBuy;
  v.priceIcon = true;
  if (const json::object* o = price ? price->if_object() : nullptr) {
    // A price is an object of item id to amount. With several members the last one decides the
    // text, priceWhat and priceCount, while a colour set by an earlier member stays unless a later
    // one replaces it.
    for (const auto& [key, amountValue] : *o) {
      const int what = eng::json::asInt(json::value(key));
      const int amount = eng::json::asInt(amountValue);
      switch (what) {
        case 2: v.priceColor = Rgb(255, 219, 101), v.priceOutline = Rgb(80, 53, 0); break;
        case 3: v.priceColor = Rgb(253, 218, 18), v.priceOutline = Rgb(125, 83, 0); break;
        case 5: v.priceColor = Rgb(251, 177, 194), v.priceOutline = Rgb(136, 45, 82); break;
        case 2889: v.priceColor = Rgb(255, 255, 255), v.priceOutline = Rgb(98, 58, 0); break;
        default: break;
      }
      // A hidden price still takes its colours from the switch, but priceWhat and priceCount keep
      // the values they had.
      if (v.hidePrice) {
        v.priceText.clear();
        v.priceIcon = false;
        continue;
      }
      const int have = player.stockCount ? player.stockCount(what) : 0;
      v.priceText = std::to_string(amount);
      if (what == 2889) v.priceText = "[c]" + std::to_string(have) + "/[/c]" + std::to_string(amount);
      v.priceWhat = what;
      v.priceCount = amount;
      v.priceShort = have < amount;
      if (v.priceShort) v.priceColor = Rgb(238, 116, 98), v.priceOutline = Rgb(98, 58, 0);
    }
  }
  // Comes after dimmed was worked out, so these three rows refuse the take-out without being
  // dimmed for it. ShopItemBuyUI lists the same ids among those that keep a buy button.
  if (sid == 589 || sid == 590 || sid == 591) v.canBuy = false;
}

// HAS tells a recorded count of 0 from no record at all; both return 0, but the rules below treat
// them differently.
int Owned(const ShopPlayer& player, const std::string& sid, bool* has = nullptr) {
  auto it = player.unitsCount.find(sid);
  if (has) *has = it != player.unitsCount.end();
  return it == player.unitsCount.end() ? 0 : it->second;
}

// The count rule of the floors family.
void CheckBuyed(const json::value& entry, const std::string& sid, const ShopPlayer& player, ShopItemView& v) {
  const int allowed = Int(entry, "countonmap");
  const json::value* lv = eng::json::find(entry, "level");
  // An empty "level" counts as missing, so the level under "open" is used then as well.
  if (!lv || valueText(lv).empty()) lv = eng::json::path(entry, {"open", "level"});
  const int level = lv ? eng::json::asInt(*lv) : 0;
  v.level = level;
  v.showLevel = player.level < level;
  v.canBuy = !v.showLevel;
  bool has = false;
  const int n = Owned(player, sid, &has);
  if (has) {
    v.canBuy = n < allowed;
    if (n >= allowed) {
      v.hidePrice = true;
      LimitReached(v);
    }
  }
  v.countText = std::to_string(has ? n : 0) + "/" + std::to_string(allowed);
}

// The rule for items without usable per-count lists. The checks run from the strongest reason to
// refuse to the plain price, and several of them return early with the view complete.
void PlainRule(const json::value& entry, int sid, const std::string& sidText, const ShopPlayer& player,
               ShopItemView& v) {
  const std::string type = valueText(eng::json::find(entry, "type"));
  const std::string level = valueText(eng::json::find(entry, "level"));
  v.showOpen = false;
  v.showLevel = false;
  if (!level.empty() && player.level < eng::json::asInt(json::value(level))) {
    v.showLevel = true;
    v.level = eng::json::asInt(json::value(level));
    v.hidePrice = true;
    v.canBuy = false;
  }
  if (type == "Character" && player.heroOwned && player.heroOwned(sid)) {
    v.canBuy = false;
    v.limitReached = true;
    v.priceText = kLimitText;
    SoldOutLook(v);
    v.countText.clear();
    v.dimmed = true;
    v.priceIcon = false;
    return;
  }
  const bool floors = type == "BFloors" || type == "Mfloors" || type == "Single" || type == "Singlefloors" || sid == 416;
  if (floors) {
    CheckBuyed(entry, sidText, player, v);
    // hidePrice may come from the level check above or from CheckBuyed reaching the limit; in both
    // cases the row ends without price text or icon but keeps its count.
    if (v.hidePrice) {
      v.priceText.clear();
      v.priceIcon = false;
      return;
    }
  }
  const json::value* instance = eng::json::find(entry, "instance");
  // Level and cost are taken at the number already owned. With three costs and nothing recorded,
  // the first level and first cost apply and the text is "0/3".
  if (type == "Tributehouse") {
    const json::value* cost = instance ? eng::json::find(*instance, "cost") : nullptr;
    const json::value* levels = instance ? eng::json::find(*instance, "level") : nullptr;
    const int count = static_cast<int>(Size(cost));
    bool has = false;
    const int n = Owned(player, sidText, &has);
    const int i = has ? n : 0;
    const json::value* lvl = At(levels, static_cast<std::size_t>(i));
    v.level = lvl ? eng::json::asInt(*lvl) : 0;
    v.showLevel = player.level < v.level;
    v.canBuy = has ? n < count : !v.showLevel;
    v.countText = std::to_string(i) + "/" + std::to_string(count);
    // The costs by position, or keyed by the count already owned.
    const json::value* price = cost && cost->is_array() ? At(cost, static_cast<std::size_t>(i))
                               : cost ? eng::json::find(*cost, std::to_string(i)) : nullptr;
    v.hidePrice = v.showLevel;
    if (has && n >= count) {
      LimitReached(v);
      v.canBuy = false;
      v.dimmed = true;
      return;
    }
    PriceDisplay(price, sid, player, v);
    return;
  }
  const json::value* price = eng::json::find(entry, "price");
  // Without a price of its own, an entry takes the first cost of its instance.
  if (!price && instance) price = At(eng::json::find(*instance, "cost"), 0);
  v.countText.clear();
  // Singlefloors passes the count rule above but is absent here, so a row of that type that gets
  // this far shows no count.
  if (type == "BFloors" || type == "Mfloors" || type == "Single" || sid == 416) {
    const int allowed = Int(entry, "countonmap");
    v.countText = std::to_string(Owned(player, sidText)) + "/" + std::to_string(allowed);
  }
  PriceDisplay(price, sid, player, v);
}

}  // namespace

int DecodeMarket(std::string_view market) {
  for (const MarketTab& m : kMarkets)
    if (market == m.market) return m.tab;
  return kNoTab;
}

std::string MarketOfTab(int tab) {
  for (const MarketTab& m : kMarkets)
    if (m.tab == tab) return m.market;
  return {};
}

// Anything but an object gives empty groups. An empty HAS_TEMPLATE function lets all items
// through. Since allItems is filled before the sort, it keeps document order across markets.
ShopGroups FillShopGroups(const json::value& storage, const std::string& scene,
                          const std::function<bool(const std::string&)>& hasTemplate) {
  ShopGroups out;
  const json::object* items = storage.if_object();
  if (!items) return out;
  const json::value* sceneShop = eng::json::path(storage, {scene, "shop"});
  std::map<std::string, std::vector<std::pair<int, int>>> keyed;  // market -> (sort key, id), document order
  for (const auto& [key, entry] : *items) {
    const std::string sid(key);
    const std::string type = valueText(eng::json::find(entry, "type"));
    if (sid == "789" && scene != "81") continue;
    if (type == "Collection" || type == "Singlefloors") continue;
    if (valueText(eng::json::find(entry, "visible")) == "0") continue;
    const json::value* marketValue = eng::json::find(entry, "market");
    if (!marketValue) continue;
    if (hasTemplate && !hasTemplate(sid)) continue;
    const std::string market = valueText(marketValue);
    // The scene's list does not remove an item here: a "0" only pushes it back, so order 12
    // becomes 5012 and sorts behind entries with smaller keys. EvaluateShopItem later marks such a
    // row as not sold.
    int order = Int(entry, "order");
    if (const json::value* listed = sceneShop ? eng::json::path(*sceneShop, {market, sid}) : nullptr)
      if (valueText(listed) == "0") order += 5000;
    if (DecodeMarket(market) == kNoTab) continue;
    keyed[market].emplace_back(order, eng::json::asInt(json::value(sid)));
    out.allItems.push_back(eng::json::asInt(json::value(sid)));
  }
  for (auto& [market, list] : keyed) {
    // The stable sort keeps items with equal order in document order.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int>& ids = out.groups[market];
    for (const auto& p : list) ids.push_back(p.second);
  }
  return out;
}

// Works for an unknown id too: the empty entry then goes through the same rules, ending in
// PlainRule.
ShopItemView EvaluateShopItem(const json::value& storage, int sid, int group, const ShopPlayer& player) {
  ShopItemView v;
  const std::string sidText = std::to_string(sid);
  const json::value* entryPtr = eng::json::find(storage, sidText);
  static const json::value kEmpty = json::object();
  const json::value& entry = entryPtr ? *entryPtr : kEmpty;

  if (const json::value* shop = eng::json::path(storage, {player.scene, "shop"})) {
    // The scene's list binds only when it has a member for this group; without one, nothing is
    // held back here.
    if (const json::value* list = eng::json::find(*shop, std::to_string(group))) {
      const json::value* listed = eng::json::find(*list, sidText);
      if (!listed || valueText(listed) == "0") {
        v.notSold = true;
        v.canBuy = false;
        v.priceIcon = false;
        v.dimmed = true;
        SoldOutLook(v);
        return v;
      }
    }
  }

  const json::value* instance = eng::json::find(entry, "instance");
  const json::value* cost = instance ? eng::json::find(*instance, "cost") : nullptr;
  // Id 160 takes the plain rule even when its instance has costs.
  if (sid == 160 || !cost) {
    PlainRule(entry, sid, sidText, player, v);
    return v;
  }
  const json::value* levels = eng::json::find(*instance, "level");
  const json::value* opens = eng::json::find(*instance, "p");
  const int count = static_cast<int>(Size(cost));
  bool has = false;
  const int n = Owned(player, sidText, &has);
  // The number owned is the index of the next purchase. With three costs and 1 owned, the second
  // level, opening price and cost apply and the text reads "1/3".
  const std::size_t i = has ? static_cast<std::size_t>(std::max(n, 0)) : 0;
  const json::value* lvl = At(levels, i);
  const json::value* p = At(opens, i);
  const json::value* price = At(cost, i);
  // Running past the lists means the limit for an owner: 3 owned of 3 costs finds no fourth entry.
  // With nothing recorded it means the lists are incomplete, and the plain rule takes over.
  if (!lvl || !p || !price) {
    if (!has) {
      PlainRule(entry, sid, sidText, player, v);
      return v;
    }
    v.countText = std::to_string(n) + "/" + std::to_string(count);
    LimitReached(v);
    return v;
  }
  v.level = eng::json::asInt(*lvl);
  auto opened = player.shopData.find(sid);
  // An early opening holds while its stored level is not below the player's. With 8 stored and the
  // item asking for 8, a player at level 5 is let through.
  const bool openedEarly = opened != player.shopData.end() && opened->second >= player.level;
  if (player.level < v.level && !openedEarly) {
    v.canBuy = false;
    v.openPrice = eng::json::asInt(*p);
    v.showOpen = true;
    v.showLevel = true;
  }
  v.countText = std::to_string(has ? n : 0) + "/" + std::to_string(count);
  PriceDisplay(price, sid, player, v);
  return v;
}

}  // namespace sky
