#pragma once
// Rules the growing units share: reading item pairs from the configuration, testing a price
// against the stock, and the hold dialog that opens when coins or energy are short.
#include <boost/json/fwd.hpp>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {
class Component;
}

namespace sky {

class Stock;

namespace farm {

constexpr int kEnergy = 2;
constexpr int kCoins = 3;
constexpr int kManure = 2017;

using Pairs = std::vector<std::pair<int, int>>;

// The "storage" entry of SID, or null.
const boost::json::value* Storage(std::string_view sid);
// The pairs {item id: count} under KEY of ENTRY in document order (counts may be text).
Pairs PairsOf(const boost::json::value* entry, std::string_view key);
// The last pair, or {0, 0}.
std::pair<int, int> LastPair(const Pairs& pairs);
std::map<int, int> ToMap(const Pairs& pairs);
// A number under KEY of ENTRY (numbers may be text); FALLBACK when missing.
int IntOf(const boost::json::value* entry, std::string_view key, int fallback = 0);
std::string TextOf(const boost::json::value* entry, std::string_view key);
std::string Lower(std::string s);

enum class Shortage { None, Coins, Energy, Other };
struct PriceCheck {
  Shortage shortage = Shortage::None;
  int item = 0;  // the short item
};
// Walks PRICE in order: the first of coins or energy the stock cannot cover decides the dialog;
// when both are covered but another item is short, the price is still refused.
PriceCheck CheckPrice(const Pairs& price, const Stock& stock);

// The hold dialog of a coin or energy shortage; when it closes the bank (coins) or the energy
// purchase window opens. OWNER runs the camera freeze 0.1 s later.
void OpenShortageDialog(bool coins, eng::Component* owner);
// CheckPrice, then the dialog (or a log line naming WHO for another short item). True when
// the price can be paid.
bool PriceCovered(const Pairs& price, eng::Component* owner, const std::string& who);

bool FriendWorld();
bool TutorialRuns();

}  // namespace farm
}  // namespace sky
