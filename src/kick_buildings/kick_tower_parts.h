#pragma once
// What the two kick towers (the floors tower and the material tower) share: where they read what the
// game server counted for them (the unit's entry of the own profile as last read back,
// "worlds".<scene>."units".<placement id>, or on a friend's island the same entry of the friend's
// profile), and the bubble that pays a grown level.
#include <boost/json/fwd.hpp>

#include <map>
#include <optional>
#include <string_view>

namespace sky {

class BonusItem;
class Unit;

// UNIT's entry of the own profile, or null.
boost::json::value* OwnServerEntry(const Unit& unit);
// The server's "kicks" of UNIT (the friend's profile on a friend's island); none without an entry or
// a count. A count that is not one is logged under WHAT and read as 0.
std::optional<int> ServerKickCount(const Unit& unit, std::string_view what);
// Empties the "guests" of UNIT's own profile entry: the friends listed kicked the level just grown.
void ClearServerGuests(const Unit& unit);
// The bonus bubble over UNIT holding ROLL: at the sprite's height (doubled below one unit), drawn three
// orders above the unit's sprite. Null when the bubble has no BonusItem.
BonusItem* PutLevelBubble(Unit& unit, const std::map<int, int>& roll);

}  // namespace sky
