#pragma once
// Rules the growing units share: reading item pairs from the configuration, testing a price
// against the stock, and the hold dialog that opens when coins or energy are short.
#include <boost/json/fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app.h"
#include "stock/item_ids.h"

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace sky {

class IUnit;
class Stock;
class Unit;

namespace farm {

using items::kCoins;
using items::kEnergy;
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

// What a field or a mega field does when a seed is handed to it: tests SEED's whole price (the
// dialogs of a shortage), takes it, counts the coins, plays the planting effect and reports the
// planting. The ripeness time, or nothing when the price could not be paid or the seed is unknown.
std::optional<int> PayToPlant(Unit& unit, const std::string& seed);

// The configuration entry of what UNIT starts to grow; a seed the configuration no longer knows
// cannot grow, so the unit comes back idle (seed "0", no ripeness time, saved) and null is given.
const boost::json::value* GrowingEntry(Unit& unit, const std::string& seed);

// Quest reports of a growing unit: the counted form and the delayed form, one action 0.5 s later.
void ReportCounted(const std::string& controller, const std::string& event, const std::string& id, int count);
void ReportLater(const std::string& controller, const std::string& event, const std::string& id);

// The help's choice among fields and mega fields of SIDS: ripe ones first when NEEDCOLLECT, else
// free ones first (a busy one offers its speed-up through the hold dialog).
IUnit* FindFieldLike(const std::vector<std::string>& sids, bool needCollect);
// The order of states in which the help looks for a field, by what it wants done there: a collect
// takes a ripe field first, a boost a growing one, a planting a free one (a busy one offers its
// speed-up through the hold dialog).
enum class FieldWish { Collect, Boost, Craft };
std::vector<App::findUnitArg> FieldSearch(FieldWish wish);

// The material bubble over PARENT from the scene's template (a bare one when it has none).
eng::GameObject* MaterialBubble(eng::GameObject* parent);


bool FriendWorld();
bool TutorialRuns();

// What a tap on an animal or a tree comes to: ignored (a window is open, another kind is picked,
// the unit is blocked), the speed-up window while it produces, a second tap within 0.2 s, or a first
// tap that raises the hand. PICKEDISKIND: the picked unit is of the tapped unit's kind.
enum class FedTap { Ignored, SpeedUp, Second, First };
FedTap ClassifyTap(Unit& unit, bool pickedIsKind, bool waitDoubleClick);
// The animals' and trees' speed-up window over UNIT, from START to FINISH.
void OpenSpeedWindowAnimalTree(Unit& unit, int start, int finish);
// Whether a crop's recipe list FORMULAID holds nothing sown: none, "" or "0" first.
bool NothingSown(const std::vector<std::string>& formulaId);

}  // namespace farm
}  // namespace sky
