#pragma once
// Stand-in for the item help until the help lands; that issue completes this class. It remembers
// the items it was asked to lead the player to; its comparison of map resources, the shop link and
// the punches are the whole ones.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/math.h"
#include "engine/singleton.h"

namespace eng {
class GameObject;
}

namespace sky {

class IUnit;
class ShopWindow;

// A value of a flat key/value list (the hint pointers' settings): a text, a number (ints and
// enumerations too) or a vector.
using HashValue = std::variant<std::string, double, eng::Vec2, eng::Vec3>;
using HashList = std::vector<HashValue>;
using HashTable = std::map<std::string, HashValue, std::less<>>;

class Helper {
 public:
  // The table of a flat list of alternating keys (texts) and values, pairs added in order (a later
  // key replaces an earlier one). None, with a log line, for an odd length; a pair whose key is no
  // text is left out with a log line.
  static std::optional<HashTable> Hash(const HashList& list);
  // The sides of a rectangle: what IsRectangleOut reports.
  enum Corners { Top = 1, Left = 2, Bottom = 4, Right = 8 };
  // The sides where TARGET sticks out of BASE (two screen rectangles, y growing downward); an edge
  // lying on the base's edge is inside.
  static int IsRectangleOut(eng::Rect base, eng::Rect target);
  static Helper* Instance() { return &eng::Lazy<Helper>::Get(); }
  // Leads the player to where item SID comes from. Throws std::runtime_error(failHelp) while
  // failHelp is set, so callers can be shown a help that fails.
  // Of the search itself only the trading post's steps are built: the event currencies lead to it.
  static void ItemDoubleHelp(const std::string& sid);
  // The placement id under which the item search finds the island's trading post, and the two
  // event currencies it pays.
  static constexpr int kTradeBoardPlacement = 855;
  static constexpr int kTradeEventCurrency = 2514;
  static constexpr int kSecondTradeEventCurrency = 2889;
  // Closes every window; the trading post under kTradeBoardPlacement, when there is one, becomes the
  // picked unit and shows the orders paying EVENTMATERIALSID. False when the island has none.
  static bool TradeBoardHelp(int eventMaterialSid);
  // Moves the camera to zone SID of the current island.
  static void ZoneHelp(const std::string& sid) { Instance()->zoneHelps.push_back(sid); }
  // Leads SHOP (may be null) to item SID: its market's tab, the item on top and glowing. False, with
  // nothing selected, when SID is no number or its entry names no market.
  static bool GoToShop(ShopWindow* shop, const std::string& sid);
  // A punch of each object's scale, or of its position, by DX along x over 0.8 seconds.
  static void TweenPunchScale(const std::vector<eng::GameObject*>& objects, float dx);
  static void TweenPunchPosition(const std::vector<eng::GameObject*>& objects, float dx);
  // -1 when FIRST stands nearer the cell under the screen's centre, 1 when SECOND does, else 0
  // (also when either has no placement).
  static int CompareResourceHelp(IUnit* first, IUnit* second);

  std::vector<std::string> itemHelps;
  std::vector<std::string> zoneHelps;
  std::vector<std::string> shopHelps;
  std::string failHelp;
};

}  // namespace sky
