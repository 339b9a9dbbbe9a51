#pragma once
// An island scene with the window registry, the HUD, the collections manager and the achievements,
// over a configuration of five visible collections (800 holds five elements and a three-entry
// reward, 810 only four elements, 2101 is last and rewards water), one hidden collection (820), an
// achievement that counts exchanges of collection 800 (2) and four that nothing reports (11 to 14).
#include <string>
#include <vector>

#include "level_up_fixture.h"

namespace sky {
class CollectionItem;
class CollectionManager;
class CollectionWindow;
class AchivementWindow;
}  // namespace sky

namespace sky::test {

// The elements of a collection: its id plus 1, 2, ...
std::vector<int> ElementsOf(int collection);

std::string CollectionsConfig();

class CollectionsTest : public LevelUpTest {
 protected:
  CollectionsTest() : LevelUpTest(CollectionsConfig()) {}
  void SetUp() override;
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override;

  // Adds COUNTS[i] of the i-th element of COLLECTION to the stock.
  void Hold(int collection, const std::vector<int>& counts);
  std::vector<int> Held(int collection) const;
  // Opens the collections window the way the HUD button does and lets it settle.
  CollectionWindow* OpenCollections();
  CollectionItem* EntryOf(int collection) const;

  CollectionManager* manager = nullptr;
  CollectionWindow* window = nullptr;
};

}  // namespace sky::test
