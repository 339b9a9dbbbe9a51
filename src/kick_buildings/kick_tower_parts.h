#pragma once
// What the two kick towers (the floors tower and the material tower) share: where they read what the
// game server counted for them (the unit's entry of the own profile as last read back,
// "worlds".<scene>."units".<placement id>, or on a friend's island the same entry of the friend's
// profile), and the bubble that pays a grown level.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

class BonusItem;
class RequestFields;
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
// The owner's "boost" or "grow" (ACT) of the tower UNIT (null: empty values), in the order the server
// signs: "ctr", "act", "uID", "id", "wID", "sID".
RequestFields TowerMessage(const Unit* unit, const char* act);
// A tower's "grow" answered with REPLY: only when the server accepted it (logged under WHAT otherwise)
// the record is stored, PAY pays the level and the record is pushed. The wait window closes either
// way. Returns whether the level was paid.
bool GrowWhenAccepted(Unit* tower, const std::string& reply, std::string_view what, const std::function<void()>& pay);
// TOWER's record pushed to the game server under its placement id; nothing without a placement.
void PushTowerRecord(const Unit& tower);
// The taps a tower answers before its own: on a friend's island the guest's tap, and while a grown
// level waits the press on its bubble. Whether the tap was taken.
bool TapAsGuestOrOnLevel(Unit& tower);
// The towers' tip on kicking with one's own goods: the camera off, the simple window with
// "flash:1404809873565" / "flash:1478092945271" and the picture "tip_fur".
void ShowOwnGoodsTip();

// ---- The owner's exchanges whose answer may never come ----
// The building's key in the journal of exchanges awaiting their outcome: "<scene>/<placement id>".
std::string ExchangeKey(const Unit& unit);
// The owner's purchase of the missing kicks of the level that collects them (the floors tower, the
// material tower, the fair): the count becomes NEED, PRICE gems are taken, the day's statistics
// count it, the record is stored.
void ApplyBoughtKicks(Unit& building, int need, int price);
// Written down before the "boost" goes out.
void OpenBoost(const Unit& building, int need, int price);
// The boost's answer: accepted, it is applied (true); refused, it is forgotten; with no answer it
// waits for the next read-back. WHAT names it in the log.
bool BoostAnswered(Unit* building, const std::string& reply, std::string_view what);
// At a read-back: a purchase of BUILDING whose answer never came is applied when the server's count
// reached its need (the server counted it), else forgotten.
void SettleBoost(Unit& building);
// Runs SETTLE at every read-back of the own profile until the token is removed.
std::uint64_t OnEachReadBack(std::function<void()> settle);
void StopReadBacks(std::uint64_t& token);

}  // namespace sky
