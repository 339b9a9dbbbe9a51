/*
 * Counts how many whole element sets the player holds and puts the total on the HUD. Build takes
 * the sets from the configuration and the starting counts from the stock; after that, additions
 * arrive by event and exchanges through RemoveCollection. Both routes end in UpdateMark, so the
 * displayed total follows them.
 */
#include "progression/collection_manager.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/app.h"
#include "engine/json.h"
#include "engine/singleton.h"
#include "stock/stock.h"
#include "ui/top_panel.h"

namespace sky {
namespace json = boost::json;

bool IsCollectionElement(const json::value& entry) {
  if (!entry.is_object()) return false;
  return eng::json::getString(entry, "type") == "Material" && eng::json::getString(entry, "mtype") == "4" &&
         eng::json::getString(entry, "visible") == "1";
}

void CollectionManager::CollectionHolder::AddMaterial(int sid, int count) {
  for (auto& [element, held] : materialsSidAndCount)
    if (element == sid) held += count;
}

// Five elements held 3, 1, 4, 2 and 5 times make one set, since the scarcest sets the limit; four
// elements give 0 whatever their counts.
int CollectionManager::CollectionHolder::GetCount() const {
  if (materialsSidAndCount.size() < std::size_t(kMinElements)) return 0;
  int least = kMaxSets;
  for (const auto& [element, held] : materialsSidAndCount) least = std::min(least, held);
  return least;
}

void CollectionManager::CollectionHolder::RemoveCollection() {
  for (auto& [element, held] : materialsSidAndCount) --held;
}

CollectionManager* CollectionManager::instance() { return eng::SceneInstance<CollectionManager>::Get(); }

// The pointer leads into allCollections, so it holds until that vector grows or is cleared. Build
// uses it at once and looks it up again for the next element.
CollectionManager::CollectionHolder* CollectionManager::Holder(int collectionId) {
  for (auto& [id, holder] : allCollections)
    if (id == collectionId) return &holder;
  return nullptr;
}

void CollectionManager::Build() {
  // Clearing first lets Build run again without adding the stock's counts on top of the old ones.
  collectionMaterials.clear();
  allCollections.clear();
  const json::value* storage = App::GetJsonData("storage");
  if (const json::object* items = storage ? storage->if_object() : nullptr)
    for (const auto& [key, entry] : *items) {
      if (!IsCollectionElement(entry)) continue;
      auto sid = eng::json::parseInt64(key);
      auto collection = eng::json::parseInt64(eng::json::getString(entry, "collection"));
      if (!sid || !collection) continue;
      collectionMaterials[int(*sid)] = int(*collection);
      CollectionHolder* holder = Holder(int(*collection));
      if (!holder) holder = &allCollections.emplace_back(int(*collection), CollectionHolder{}).second;
      holder->materialsSidAndCount.emplace_back(int(*sid), 0);
    }
  if (Stock* stock = Stock::instance())
    for (const auto& [sid, count] : stock->GetStock(false)) UpdateCollection(sid, count);
  UpdateMark();
}

// COUNT is an increase, not the new total. Stock items that are not collection elements drop out
// at the lookup.
void CollectionManager::UpdateCollection(int sid, int count) {
  auto it = collectionMaterials.find(sid);
  if (it == collectionMaterials.end()) return;
  if (CollectionHolder* holder = Holder(it->second)) holder->AddMaterial(sid, count);
}

void CollectionManager::UpdateMark() {
  collectionCount = 0;
  for (const auto& [id, holder] : allCollections) collectionCount += holder.GetCount();
  if (TopPanel* hud = TopPanel::instance()) hud->CheckCollLabel(collectionCount);
}

void CollectionManager::RemoveCollection(int collectionId) {
  if (CollectionHolder* holder = Holder(collectionId)) holder->RemoveCollection();
  UpdateMark();
}

void CollectionManager::UpdateCollectionEvent(Stock*, const StockAddEventArgs& args) {
  UpdateCollection(args.SID, args.Count);
  UpdateMark();
}

void CollectionManager::Start() {
  Build();
  Listen(true);
}

void CollectionManager::OnEnable() { Listen(true); }
void CollectionManager::OnDisable() { Listen(false); }

void CollectionManager::Listen(bool on) {
  // The old subscription goes first, so calls from both OnEnable and Start leave one handler, and
  // an addition is not counted twice.
  if (Stock* old = listened_.get(); old && token_) old->StockAddEvent.Remove(token_);
  token_ = 0;
  listened_.reset();
  if (!on) return;
  Stock* stock = Stock::instance();
  if (!stock) return;
  listened_ = eng::Handle<Stock>(stock);
  token_ = stock->StockAddEvent.Add([this](Stock* s, const StockAddEventArgs& a) { UpdateCollectionEvent(s, a); });
}

}  // namespace sky
