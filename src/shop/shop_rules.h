#pragma once
// The rules of the build shop that need no widgets: the tab of a market code, the groups filled from
// "storage", and what one shop row shows (price, counts, locks). The window and its rows apply them.
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace sky {

inline constexpr int kNoTab = 2147483647;
// The tab index of a market code; kNoTab for a code no tab has.
int DecodeMarket(std::string_view market);
// The market code of a tab, "" past the seven tabs.
std::string MarketOfTab(int tab);

// The shop's groups, market code -> item ids in display order, and every listed id in filling order.
struct ShopGroups {
  std::map<std::string, std::vector<int>> groups;
  std::vector<int> allItems;
};
// Fills the groups from STORAGE for scene SCENE; HAS_TEMPLATE tells whether the bundles hold the
// item's template.
ShopGroups FillShopGroups(const boost::json::value& storage, const std::string& scene,
                          const std::function<bool(const std::string&)>& hasTemplate);

// What a row reads of the player.
struct ShopPlayer {
  int level = 0;
  std::string scene;  // the loaded scene, for its own "shop" list
  std::map<std::string, int, std::less<>> unitsCount;
  std::map<int, int> shopData;  // early openings: item id -> level
  std::function<bool(int sid)> heroOwned;
  std::function<int(int sid)> stockCount;
};

inline constexpr const char* kLimitText = "flash:1396612413334";
inline constexpr const char* kLevelText = "flash:1382952380085";

// What one row shows for an item.
struct ShopItemView {
  bool canBuy = true;
  bool hidePrice = false;
  bool notSold = false;      // the find button instead of a price
  bool showOpen = false;     // the open-early button
  bool showLevel = false;
  bool dimmed = false;       // the picture at alpha 140
  bool priceIcon = true;     // the price item's icon shown
  bool limitReached = false; // the price text is the limit text
  bool priceShort = false;   // the stock holds less than the price (red text)
  int level = 0;             // the level the lock asks for
  int openPrice = 0;
  int priceWhat = 0;
  int priceCount = 0;
  std::string priceText;
  std::string countText;
  eng::Color priceColor{1, 1, 1, 1};
  eng::Color priceOutline{0, 0, 0, 1};
};

ShopItemView EvaluateShopItem(const boost::json::value& storage, int sid, int group, const ShopPlayer& player);

}  // namespace sky
