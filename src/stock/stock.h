#pragma once
// Stand-in for the stock until the stock and rewards land; their issue replaces this file. It keeps
// the item counts that the saved state loads and writes: the global counts, the current treasure
// island's own counts, the shop counts and the ship's hold.
#include <boost/json/fwd.hpp>

#include <map>

#include "engine/event.h"
#include "engine/object.h"

namespace sky {

class Stock : public eng::Component {
 public:
  static constexpr int FANTASY = 2;  // energy
  static constexpr int COINS = 3;
  static constexpr int EXP = 4;
  static constexpr int GEMS = 5;

  static Stock* instance();

  // Fills the counts from an object of item id to count. Items 2 to 5 are always kept, any other
  // only with a count above 0 and an entry in the configuration's "storage". Counts go to the
  // island's counts while the player state says the island is a treasure island, else to the
  // global ones. Throws std::runtime_error when DATA is not such an object or a key or count is
  // not an integer; counts read before the bad entry stay.
  void LoadStock(const boost::json::value& data);
  // Replace the shop counts and the ship's hold (which also adds to the ship's load). Throw as above.
  void LoadShop(const boost::json::value& data);
  void LoadShip(const boost::json::value& data);

  // The count in use: on a treasure island its own counts except the currencies (2 to 5).
  int GetMaterialCount(int sid) const;
  // Sets the count in use; a negative value is stored as 0.
  void SetStockValue(int sid, int value);
  // Whether the stock holds at least COUNT of item SID.
  bool CheckMaterial(int sid, int count) const { return GetMaterialCount(sid) >= count; }
  // Takes COUNT of item SID (never below 0).
  void Take(int sid, int count) { SetStockValue(sid, GetMaterialCount(sid) - count); }
  // Adds COUNT of SID to the count in use (ISNEW: goods just made or collected).
  void Add(int sid, int count, bool isNew = false);
  // Adds every entry, then raises OnUpdate once.
  void AddAll(const std::map<int, int>& items);
  // A copy of the global counts (0) or of the island's counts (1).
  std::map<int, int> GetStockByWorldState(int isTreasureIsland) const;

  // Raised after every change of a count (the top panel rolls its counters on it).
  static eng::Event<>& OnUpdate();

  std::map<int, int> shopData;
  std::map<int, int> shipSidAndCount;
  int shipLoad = 0;
  // The stock's capacity and filled amount, and the free guest actions left today on a friend's island.
  int limit = 0;
  int value = 0;
  int freeGuestFantasy = 0;

 private:
  static bool IsCurrency(int sid) { return sid >= FANTASY && sid <= GEMS; }
  bool OnTreasureIsland() const;

  std::map<int, int> globalCounts_;
  std::map<int, int> islandCounts_;
};

}  // namespace sky
