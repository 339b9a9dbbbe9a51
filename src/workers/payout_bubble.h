#pragma once
// What the kinds that pay from a bubble over themselves share (the golden decorations, the pets):
// the values of their "storage" entry, the bubble hanging under them, and putting one up.
#include <boost/json/fwd.hpp>

#include <map>
#include <string>

namespace sky {

class BonusItem;
class Unit;

namespace payout {

// A whole number kept as text in ENTRY, 0 when missing, null or not a number.
int EntryInt(const boost::json::value* entry, const char* key);
// The text of KEY in ENTRY, "" when missing or null.
std::string EntryText(const boost::json::value* entry, const char* key);
// The bonus bubble already hanging under UNIT, or null.
BonusItem* HangingBubble(const Unit& unit);
// A bonus bubble holding ROLL under UNIT: its sprites ORDER above the unit's on its layer, showing
// PICTURE (a good's id), at the top of the unit's sprites.
void PutUp(Unit& unit, const std::map<int, int>& roll, int order, const std::string& picture);

}  // namespace payout
}  // namespace sky
