/*
 * Builds the JSON configuration and the scene objects for the collections tests, and supplies
 * helpers that fill the stock and read back manager and window state. CollectionsConfig runs
 * first, from the constructor of the test class, and puts its own storage and ach sections into
 * the level-up configuration. SetUp and AddToScene each run the LevelUpTest version before adding
 * their own part. Hold writes through the stock while Held reads through the manager, so comparing
 * the two shows whether the manager follows the stock. EntryOf depends on the window pointer that
 * OpenCollections stores.
 */
#include "collections_fixture.h"

#include <boost/json.hpp>

#include "core/material_sprite_manager.h"
#include "engine/resources.h"
#include "progression/achivement_manager.h"
#include "progression/collection_manager.h"
#include "progression/collection_window.h"
#include "stock/stock.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky::test {

namespace json = boost::json;

// 810 gives 811 to 814; any other id gives five numbers, so 800 gives 801 to 805. The
// configuration, Hold and the tests share this function, so a changed set size reaches them
// together.
std::vector<int> ElementsOf(int collection) {
  const int n = collection == 810 ? 4 : 5;
  std::vector<int> out;
  for (int i = 1; i <= n; ++i) out.push_back(collection + i);
  return out;
}

std::string CollectionsConfig() {
  json::object storage = json::parse(R"({
    "2": {"type": "Material", "mtype": "3", "title": "Energy", "preview": "energy"},
    "3": {"type": "Material", "mtype": "3", "title": "Coins", "preview": "coins"},
    "4": {"type": "Material", "mtype": "3", "title": "Experience", "preview": "experience"},
    "5": {"type": "Material", "mtype": "3", "title": "Gems", "preview": "gems"},
    "70": {"type": "Material", "mtype": "0", "title": "Plank", "preview": "plank"},
    "71": {"type": "Material", "mtype": "0", "title": "Brick", "preview": "brick"},
    "90": {"type": "Material", "mtype": "0", "title": "Water", "preview": "water"}
  })").as_object();
  struct Set {
    int id;
    const char* visible;
    const char* reward;
  };
  // Key order inside a reward matters: Boost.JSON objects keep insertion order, and the tests
  // expect only the first two entries to be paid. For 800 that means 100 of item 3 and 2 of item
  // 70, but not the 1 of item 5.
  const Set sets[] = {{800, "1", R"({"3": "100", "70": "2", "5": "1"})"},
                      {810, "1", R"({"3": "50", "71": "1"})"},
                      {820, "0", R"({"3": "10"})"},
                      {830, "1", R"({"3": "30", "71": "3"})"},
                      {840, "1", R"({"3": "40", "70": "4"})"},
                      {2101, "1", R"({"3": "60", "90": "1"})"}};
  for (const Set& s : sets) {
    const std::string id = std::to_string(s.id);
    storage[id] = {{"type", "Collection"}, {"title", "Set " + id}, {"visible", s.visible}, {"mtype", "4"},
                   {"reward", json::parse(s.reward)}};
    // The pieces wear the pictures of the shipped shells and jewels.
    static const char* const kPictures[] = {"spiral_shell", "pearl_shell", "star_shell", "conch_shell", "scallop_shell",
                                            "jewel_ring", "jewel_brooch", "jewel_earrings", "jewel_crown"};
    // Restarts for each set, while the id shifts the first picture: 800 uses 80 to 84 modulo 9, so
    // indexes 8, 0, 1, 2, 3. The 9 must match the length of kPictures.
    int picture = 0;
    for (int e : ElementsOf(s.id))
      storage[std::to_string(e)] = {{"type", "Material"}, {"mtype", "4"}, {"visible", "1"},
                                    {"collection", id}, {"title", "Piece " + std::to_string(e)},
                                    {"preview", kPictures[(s.id / 10 + picture++) % 9]}};
  }
  json::object config = json::parse(std::string(kLevelUpConfig)).as_object();
  // Assignment replaces the whole section, so storage or ach entries of kLevelUpConfig are not
  // merged in. Its other sections stay as they were.
  config["storage"] = std::move(storage);
  config["ach"] = json::parse(R"({
    "2": {"missions": [{"need": "1", "target": ["800"], "bonus": {"3": "100", "5": "2"}, "title": "Swapper"},
                       {"need": "3", "target": ["800"], "bonus": {"3": "200"}, "title": "Swapper"},
                       {"need": "9", "target": ["800"], "bonus": {"5": "5"}, "title": "Swapper"}],
          "level": ""},
    "11": {"missions": [{"need": "10", "bonus": {"3": "10"}, "title": "Eleven", "description": "Do eleven"},
                        {"need": "20", "bonus": {"3": "20"}, "title": "Eleven"},
                        {"need": "30", "bonus": {"70": "1"}, "title": "Eleven"}], "level": ""},
    "12": {"missions": [{"need": "10", "bonus": {"3": "10"}, "title": "Twelve"}, {"need": "20", "title": "Twelve"},
                        {"need": "30", "title": "Twelve"}], "level": ""},
    "13": {"missions": [{"need": "10", "bonus": {"3": "10"}, "title": "Thirteen"},
                        {"need": "20", "bonus": {"3": "20"}, "title": "Thirteen"},
                        {"need": "30", "title": "Thirteen last", "description": "The last"}], "level": ""},
    "14": {"missions": [{"need": "10", "bonus": {"3": "10"}, "title": "Fourteen"}, {"need": "20", "title": "Fourteen"},
                        {"need": "30", "title": "Fourteen"}], "level": ""}
  })");
  return json::serialize(config);
}

void CollectionsTest::SetUp() {
  LevelUpTest::SetUp();
  eng::Resources::AddText(AchivementManager::kIndexResource, R"({"stock": {"exchange": [2]}})");
}

void CollectionsTest::AddToScene(eng::GameObject* camera, eng::GameObject* island) {
  LevelUpTest::AddToScene(camera, island);
  auto* spritesGo = eng::GameObject::Create("MaterialSpriteManager");
  // The object stays inactive until materialsSprites is filled, so the list is in place when the
  // component's object becomes active.
  spritesGo->SetActive(false);
  auto* sprites = spritesGo->AddComponent<MaterialSpriteManager>();
  sprites->materialsSprites = {"Materials/*"};
  spritesGo->SetActive(true);
  manager = eng::GameObject::Create("CollectionManager")->AddComponent<CollectionManager>();
}

// Adds to what is already held, so a second call accumulates. The shorter of the two lists ends
// the loop, and counts of zero or less are skipped.
void CollectionsTest::Hold(int collection, const std::vector<int>& counts) {
  const std::vector<int> elements = ElementsOf(collection);
  for (std::size_t i = 0; i < counts.size() && i < elements.size(); ++i)
    if (counts[i] > 0) stock->Add(elements[i], counts[i], false);
}

// Needs the manager made in AddToScene. The result is empty when the manager has no holder for the
// collection.
std::vector<int> CollectionsTest::Held(int collection) const {
  std::vector<int> out;
  const CollectionManager::CollectionHolder* holder = manager->Holder(collection);
  if (holder)
    for (const auto& [element, count] : holder->materialsSidAndCount) out.push_back(count);
  return out;
}

CollectionWindow* CollectionsTest::OpenCollections() {
  window_services::OpenCollectionWindow();
  // Stored only after the open call, because EntryOf searches this pointer and gives null until it
  // is set.
  window = wm->collectionWindow();
  RunFrames(3);
  RunSeconds(1.0);
  return window;
}

CollectionItem* CollectionsTest::EntryOf(int collection) const {
  if (!window) return nullptr;
  for (CollectionItem* item : window->itemsSort)
    if (item->sid == collection) return item;
  return nullptr;
}

}  // namespace sky::test
