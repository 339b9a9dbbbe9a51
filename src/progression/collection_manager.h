#pragma once
// The collections: sets of hidden items ("mtype" "4") that the player finds as loot. The manager
// keeps, per collection, how many of each element are held, and shows on the HUD how many whole
// sets could be exchanged. It follows the stock's additions by itself; exchanges report through
// RemoveCollection.
#include <boost/json/fwd.hpp>

#include <map>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class Stock;
struct StockAddEventArgs;

class CollectionManager : public eng::Component {
  SKY_COMPONENT(CollectionManager)

 public:
  // Sets of fewer elements never count on the HUD; the count of one collection stops here.
  static constexpr int kMinElements = 5;
  static constexpr int kMaxSets = 999;

  class CollectionHolder {
   public:
    // Element id -> count held, in the elements' order of the configuration.
    std::vector<std::pair<int, int>> materialsSidAndCount;

    void AddMaterial(int sid, int count);
    // Whole sets held: 0 for fewer than kMinElements elements, else the smallest count (at most
    // kMaxSets).
    int GetCount() const;
    // One of each element is gone (a count may go below 0).
    void RemoveCollection();
  };

  // The scene's manager, found on first use.
  static CollectionManager* instance();

  std::map<int, int> collectionMaterials;  // element id -> collection id
  // Collection id -> holder, in the order of the collections' first elements.
  std::vector<std::pair<int, CollectionHolder>> allCollections;
  int collectionCount = 0;

  void UpdateCollection(int sid, int count);
  void UpdateMark();
  void RemoveCollection(int collectionId);
  void UpdateCollectionEvent(Stock* sender, const StockAddEventArgs& args);
  CollectionHolder* Holder(int collectionId);
  // Reads the collections of the configuration and the stock's counts (the first frame does it).
  void Build();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Listen(bool on);
  eng::EventToken token_ = 0;
  eng::Handle<Stock> listened_;
};

// Whether a "storage" entry is a collection element: "type" "Material", "mtype" "4", "visible" "1".
bool IsCollectionElement(const boost::json::value& entry);

}  // namespace sky
