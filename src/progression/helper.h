#pragma once
// Small operations several features share (grid cells, widget-grid ordering, tween argument
// tables, punches, rectangle sides) and the item help: the search that leads the player from any
// search button to wherever a missing item comes from.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/event.h"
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

// A list item that a widget grid orders by its key (Helper::SortUIGrid).
class ISortable {
 public:
  virtual ~ISortable() = default;
  int SortOrder = 0;
};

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

  // An island cell is a diamond this wide and high, in world units.
  static constexpr float kCellWidth = 0.44175f;
  static constexpr float kCellHeight = 0.24225f;
  // The grid position under a world point (z ignored), not rounded.
  static eng::Vec2 World2Grid(eng::Vec3 point);
  // The world point of a cell; negative coordinates are mirrored and fractions dropped.
  static eng::Vec3 Grid2World(float gridX, float gridY);
  // Comparisons of two grid items by their ISortable key: -1, 0 or 1, ascending or descending. An
  // item without a key compares equal to every other.
  static int SortUIGrid(const eng::GameObject* first, const eng::GameObject* second);
  static int SortUIGridReverse(const eng::GameObject* first, const eng::GameObject* second);

  // A punch of each object's scale, or of its position, by DX along x over 0.8 seconds; the punch
  // of one object's position swings in its own (local) space.
  static void TweenPunchScale(const std::vector<eng::GameObject*>& objects, float dx);
  static void TweenPunchPosition(eng::GameObject* object, float dx);
  static void TweenPunchPosition(const std::vector<eng::GameObject*>& objects, float dx);

  static Helper* Instance() { return &eng::Lazy<Helper>::Get(); }

  // ---- The item help ----
  // Raised at the end of the shop and collection branches of a search: the item id and whether
  // the search showed something.
  static eng::Event<const std::string&, bool>& DoubleHelpEvent();
  // Leads the player to where item SID comes from: the purchase window or the bank for currencies,
  // a collection page, the nearest unit that produces it, the ship hold, a territory, the shop. An
  // empty text does nothing. Each item is searched at most once within one search, so a producer
  // chain that leads back to an item being searched ends there.
  static void ItemDoubleHelp(const std::string& sid);
  // Freezes the camera; energy and workers open the purchase window, coins and gems the bank.
  static void OpenPurchaseWindow(int sid);
  // The placement id under which the item search finds the island's trading post, and the two
  // event currencies it pays.
  static constexpr int kTradeBoardPlacement = 855;
  static constexpr int kTradeEventCurrency = 2514;
  static constexpr int kSecondTradeEventCurrency = 2889;
  // Closes every window; the trading post under kTradeBoardPlacement, when there is one, becomes the
  // picked unit and shows the orders paying EVENTMATERIALSID. False when the island has none.
  static bool TradeBoardHelp(int eventMaterialSid);
  // Moves the camera to zone SID of the current island; a zone without a "land" is logged and
  // moves nothing.
  static void ZoneHelp(const std::string& sid);
  // Leads to territory SID: through the port's travel map, the port itself while it is being
  // built, or the port in the shop when there is none.
  static void TerritoryHelp(const std::string& sid);
  // Leads to the floors' territory "790" through the port.
  static void MFloorsStarHelp();
  // Leads SHOP (may be null) to item SID: its market's tab, the item on top and glowing. False, with
  // nothing selected, when SID is no number or its entry names no market.
  static bool GoToShop(ShopWindow* shop, const std::string& sid);
  // Whether the current scene's shop lists item SID (group "0" aside).
  static bool IsInShop(const std::string& sid);
  // -1 when FIRST stands nearer the cell under the screen's centre, 1 when SECOND does, else 0
  // (also when either has no placement).
  static int CompareResourceHelp(IUnit* first, IUnit* second);

  // The shop links made, newest last (the dialogs' tests read them).
  std::vector<std::string> shopHelps;

 private:
  static void Search(const std::string& sid, std::vector<std::string>& searching);
  eng::Event<const std::string&, bool> doubleHelpEvent_;
};

}  // namespace sky
