// The event island's decorations: the wanted set by the event's dates and level, the saved set kept
// when it is the wanted one, the swap back after the event held while a window is open, the quest
// reports of each placement, and a cell outside the island's grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "events/event_island.h"
#include "events/event_island_data.h"
#include "events/event_island_manager.h"
#include "events/event_message_window.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "support/bundle_pictures.h"
#include "support/golden.h"
#include "engine/camera.h"
#include "support/island_fixture.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "units/unit_pool.h"
#include "world/home_island.h"

namespace sky {
void RegisterEventComponents();
void RegisterUnitComponents();
}  // namespace sky

namespace sky::test {
namespace {

// 2876 to 2878 make up the event set and 2879 to 2881 the default one; 2837 is the territory that
// the announcement names.
constexpr const char* kIslandConfig = R"({"storage": {
  "2876": {"type": "Decor", "title": "Fir"}, "2877": {"type": "Decor", "title": "Gifts"},
  "2878": {"type": "Decor", "title": "Snowman"}, "2879": {"type": "Decor", "title": "Bush"},
  "2880": {"type": "Decor", "title": "Stones"}, "2881": {"type": "Decor", "title": "Bench"},
  "2837": {"type": "Territory", "title": "Event island"}},
  "levels": [{"experience": 0}, {"experience": 10}, {"experience": 20}], "crafting": {}, "ach": {}})";

constexpr std::int64_t kIslandStart = 1'800'000'000;
constexpr std::int64_t kIslandEnd = kIslandStart + 50'000;

// Both sets are in ascending order because they are compared directly with the sorted lists from
// Placed and SavedSids.
const std::vector<std::string> kEventSet = {"2876", "2877", "2878"};
const std::vector<std::string> kDefaultSet = {"2879", "2880", "2881"};

// EVENTCELLS is the inside of the JSON array, without its brackets. By default both sets use the
// same three cells, (1, 1), (3, 2) and (2, 3), so a swap puts new decorations where the old ones
// stood.
std::string IslandAsset(std::int64_t start = kIslandStart, std::int64_t end = kIslandEnd,
                        const std::string& eventCells = R"({"sid": 2876, "x": 1, "z": 1}, {"sid": 2877, "x": 3, "z": 2},
                                                           {"sid": 2878, "x": 2, "z": 3})") {
  return R"({"sidsToPlace": [)" + eventCells + R"(], "startEventTime": )" + std::to_string(start) +
         R"(, "endEventTime": )" + std::to_string(end) + R"(, "level": 2, "defaultSids": [
      {"sid": 2879, "x": 1, "z": 1}, {"sid": 2880, "x": 3, "z": 2}, {"sid": 2881, "x": 2, "z": 3}]})";
}

// Adds the event island, its manager and a window registry to the shared island scene. A case
// changes the asset if it needs to, calls Load, and then compares what stands (Placed, Ids) with
// what the save holds (SavedSids).
class EventIslandTest : public IslandTest {
 protected:
  EventIslandTest() : IslandTest(kIslandConfig) {}

  void SetUp() override {
    IslandTest::SetUp();
    RegisterUnitComponents();
    RegisterEventComponents();
    RegisterWindowComponents();
  }

  void AddToScene(eng::GameObject*, eng::GameObject*) override {
    AddBundleTemplates(TemplatesManager::instance());
    eng::GameObject::Create("EventIslandManager")->AddComponent<EventIslandManager>();
    BuildEventIsland();
    auto* root = eng::ui::Root::Create();
    auto* windows = eng::GameObject::Create("WindowManager");
    // The registry gets its root and window list while its object is off, and is switched on only
    // when both are set.
    windows->SetActive(false);
    auto* registry = windows->AddComponent<WindowManager>();
    registry->rootToParent = root->gameObject();
    registry->windowsPrefabs = {"SimpleWindow", "EventMessageWindow", "TerritoryHelpWindow"};
    windows->SetActive(true);
  }

  // The scene at NOW for a player of LEVEL, the event island holding SAVED (item ids, cell i of
  // the default set's cells), until the watch's first look.
  void Load(std::int64_t now, int level, const std::vector<std::string>& saved) {
    // The asset is handed over here, so a case that changes it must do so before calling Load.
    eng::Resources::AddText(EventIslandDataAsset::kAssetPath, asset);
    boost::json::object units;
    // Five cells, so SAVED may name at most five items. The first three are the cells the default
    // set uses; the last two are spare corners for extra units.
    const int cells[][2] = {{1, 1}, {3, 2}, {2, 3}, {0, 4}, {4, 0}};
    // Unit ids count from 1 in the order of SAVED, so three saved units have the ids 1, 2 and 3.
    // Cases tell a kept unit from a newly placed one by these numbers.
    for (std::size_t i = 0; i < saved.size(); ++i)
      units[std::to_string(i + 1)] = {{"sid", saved[i]}, {"id", int(i + 1)}, {"x", cells[i][0]}, {"z", cells[i][1]},
                                      {"rotation", 1}, {"level", 1}, {"upgrade", 0}, {"crafted", 0},
                                      {"formulaId", boost::json::array{"0"}}, {"capacity", 0},
                                      {"islandName", EventIsland::kObjectName}};
    boost::json::object world{{"isTreasureIsland", 0}, {"zones", {{"1", "Island1"}}}, {"islandStock", boost::json::object{}},
                              {"units", units}};
    // The stored world and the clock are both set before the load, which restores the units from
    // the one and compares dates with the other.
    storedWorld = eng::json::serialize(boost::json::object{{"81", world}});
    UnixTime::instance()->serverTime = now;
    LoadIsland();
    // Set before the units are reported as loaded and time runs on, so the watch decides with the
    // case's level.
    uc->userLevel = level;
    // Every saved unit of the scene is restored (an island without saved units reports none).
    UnitPool::OnAllUnitsLoad().Invoke();
    RunSeconds(0.2);
  }

  EventIsland* Island() const { return eng::FindObjectOfType<EventIsland>(true); }
  EventIslandManager* Manager() const { return EventIslandManager::instance(); }

  // Sorted, so cases compare which items stand and not the order they were placed in. Doubles are
  // kept and show up as a difference.
  std::vector<std::string> Placed() const {
    std::vector<std::string> out;
    for (const auto& u : Island()->placedUnits)
      if (u) out.push_back(u->sid);
    std::sort(out.begin(), out.end());
    return out;
  }
  // The ids of the units, not of the items: the same decoration taken away and placed again gets
  // another number here while Placed stays the same.
  std::vector<int> Ids() const {
    std::vector<int> out;
    for (const auto& u : Island()->placedUnits)
      if (u && u->replace()) out.push_back(u->replace()->id);
    std::sort(out.begin(), out.end());
    return out;
  }
  // The saved units of the event island, by item id.
  std::vector<std::string> SavedSids() const {
    // Read from the player state's unit records rather than from the scene, and limited to the
    // event island, since units of other islands share the same map.
    std::vector<std::string> out;
    for (const auto& [key, record] : uc->unitData)
      if (record.islandName && *record.islandName == EventIsland::kObjectName) out.push_back(record.SidKey());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string asset = IslandAsset();
};

TEST_F(EventIslandTest, PutsTheWantedSetInPlaceAndLeavesAMatchingOneAlone) {
  const struct Case {
    const char* name;
    // The event set is wanted strictly between the dates: the cases at kIslandStart and at
    // kIslandEnd both expect the default set.
    std::int64_t now;
    int level;
    std::vector<std::string> saved;
    std::vector<std::string> wanted;
    // True where the saved items already are the wanted ones in whatever order. One too many, or
    // one twice with another missing, counts as a different set and is placed anew.
    bool untouched;
  } cases[] = {
      {"the default set outside the dates", kIslandStart - 100, 2, kDefaultSet, kDefaultSet, true},
      {"the event set inside the dates", kIslandStart + 100, 2, kEventSet, kEventSet, true},
      {"the event set in another order", kIslandStart + 100, 2, {"2878", "2876", "2877"}, kEventSet, true},
      {"the event set and one more", kIslandStart + 100, 2, {"2876", "2877", "2878", "2879"}, kEventSet, false},
      {"the default set when the event starts", kIslandStart + 100, 2, kDefaultSet, kEventSet, false},
      {"at the event's start", kIslandStart, 2, kEventSet, kDefaultSet, false},
      {"at the event's end", kIslandEnd, 2, kEventSet, kDefaultSet, false},
      {"below the event's level", kIslandStart + 100, 1, kEventSet, kDefaultSet, false},
      {"nothing saved", kIslandStart - 100, 2, {}, kDefaultSet, false},
      {"one of a set saved twice", kIslandStart - 100, 2, {"2879", "2879", "2881"}, kDefaultSet, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.now, c.level, c.saved);
    std::vector<std::string> wanted = c.wanted;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(Placed(), wanted);
    // A swap has to change the records as well as the scene, or the next load would restore the
    // old set.
    EXPECT_EQ(SavedSids(), wanted) << "the save holds what stands";
    EXPECT_EQ(Manager()->nowEvent, wanted == std::vector<std::string>(kEventSet.begin(), kEventSet.end()));
    // Kept units still have the ids 1 to 3 that Load gave them. After a swap each id must lie
    // above the number of saved units: with four saved, 5 or more.
    if (c.untouched) EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3})) << "no unit was placed anew";
    else
      for (int id : Ids()) EXPECT_GT(id, int(c.saved.size())) << "a new unit id";
    // Rebuilds the whole fixture between cases, so that units and saves do not leak from one to
    // the next. The SetUp after the last case is matched by the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(EventIslandTest, TheEventDecorationsAsThePlayerSeesThem) {
  // Nothing is saved, so all three decorations in the picture have been placed by the event
  // itself.
  Load(kIslandStart + 100, 2, {});
  ASSERT_EQ(Placed(), kEventSet);
  // The camera over the event island's middle, near enough to tell the decorations apart.
  const eng::Vec3 at = Island()->gameObject()->position();
  const eng::Vec2 middle = Island::ConvertToWorldDimention({2.5f, 2.5f});
  // The converted cell is an offset from the island, so the island's own position is added to get
  // a point in the world.
  cam->gameObject()->setPosition({at.x + middle.x, at.y + middle.y, -10});
  cam->orthographicSize = 1.6f;
  RunFrames(2);
  ExpectFrameMatchesGolden("event_island_event_decorations", 720, 1280);
}

TEST_F(EventIslandTest, TheEventSetComesWithinASecondOfTheLevel) {
  Load(kIslandStart + 100, 1, kDefaultSet);
  EXPECT_EQ(Placed(), kDefaultSet);
  // Several looks of the watch pass here. The unchanged ids show that it leaves a matching set
  // alone each time, instead of placing it again.
  RunSeconds(3);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3})) << "the default set stays while the level is not reached";
  uc->userLevel = 2;
  // Just over a second, so that one look of the watch falls into it wherever in its second the
  // level changed.
  RunSeconds(1.05);
  EXPECT_EQ(Placed(), kEventSet);
  EXPECT_TRUE(Manager()->nowEvent);
}

TEST_F(EventIslandTest, TheEventSetAppearsOnceTheEventStarts) {
  // The clock starts two seconds early. The start second itself is still outside, so the set is
  // due at the third second, which the 3.1 seconds below include.
  Load(kIslandStart - 2, 2, kDefaultSet);
  EXPECT_EQ(Placed(), kDefaultSet);
  RunSeconds(3.1);
  EXPECT_EQ(Placed(), kEventSet);
}

TEST_F(EventIslandTest, TheDefaultSetReturnsAfterTheEventOnlyOnceNoWindowIsOpen) {
  // Three seconds before the end: the eight seconds below carry the clock well past it with the
  // window open all the while.
  Load(kIslandEnd - 3, 2, kEventSet);
  ASSERT_EQ(Placed(), kEventSet);
  SimpleWindow* w = WindowManager::instance()->simpleWindow();
  ASSERT_TRUE(w);
  w->gameObject()->SetActive(true);
  w->Initialization("t", "m", "", false, "");
  // The swap waits for this list to be empty, so the case first makes sure the window is in it.
  ASSERT_FALSE(WindowManager::instance()->openWindows.empty());
  RunSeconds(8);
  EXPECT_EQ(Placed(), kEventSet) << "held while the window is open";
  w->CloseWindow();
  // Two frames are far less than a second, so the waiting swap must follow the closing at once and
  // not wait for another look.
  RunFrames(2);
  EXPECT_EQ(Placed(), kDefaultSet);
  EXPECT_FALSE(Manager()->nowEvent);
}

// The whole lists are compared, so each decoration must report exactly one "buy" and one
// "instance", and the default set taken away must report neither.
TEST_F(EventIslandTest, EveryPlacedDecorationReportsItsPlacingToTheQuests) {
  Load(kIslandStart + 100, 2, kDefaultSet);
  RunSeconds(1);  // the reports go out half a second late
  std::vector<std::string> buys, instances;
  for (const auto& r : QuestManager::instance()->reported) {
    if (r.event == "buy") buys.push_back(r.fId);
    if (r.event == "instance") instances.push_back(r.fId);
  }
  std::sort(buys.begin(), buys.end());
  std::sort(instances.begin(), instances.end());
  EXPECT_EQ(buys, kEventSet);
  EXPECT_EQ(instances, kEventSet);
}

TEST_F(EventIslandTest, TheAnnouncementTellsOfTheEventIslandOnlyOverNoOtherWindow) {
  Load(kIslandStart + 100, 2, kEventSet);
  SimpleWindow* other = WindowManager::instance()->simpleWindow();
  other->gameObject()->SetActive(true);
  other->Initialization("t", "m", "", false, "");
  Manager()->OpenEventMessageWindow();
  // The window may not have been created yet, so a null pointer also counts as not shown. It is
  // fetched again after the second call for the same reason.
  EventMessageWindow* message = EventMessageWindow::instance();
  EXPECT_FALSE(message && message->isShown()) << "not over another window";
  other->CloseWindow();
  RunFrames(1);
  Manager()->OpenEventMessageWindow();
  message = EventMessageWindow::instance();
  ASSERT_TRUE(message && message->isShown());
  EXPECT_EQ(message->sid, "2837");
  EXPECT_TRUE(message->clickMethod) << "its button leads to the event island";
}

TEST_F(EventIslandTest, ADecorationOutsideTheGridIsNotPlaced) {
  // One cell lies past the last column (x 5) and one before the first row (z -1). Only 2876 at (1,
  // 1) can stand.
  asset = IslandAsset(kIslandStart, kIslandEnd, R"({"sid": 2876, "x": 1, "z": 1}, {"sid": 2877, "x": 5, "z": 0},
                                                  {"sid": 2878, "x": 2, "z": -1})");
  Load(kIslandStart + 100, 2, {});
  EXPECT_EQ(Placed(), (std::vector<std::string>{"2876"}));
  // What could not be placed must not be saved either, or the record would name a decoration that
  // does not stand.
  EXPECT_EQ(SavedSids(), (std::vector<std::string>{"2876"}));
  EXPECT_TRUE(Logged("Wrong position"));
}

TEST_F(EventIslandTest, ADecorationStandsOnItsCellInTheIslandsDrawingOrder) {
  Load(kIslandStart - 100, 2, {});
  // Checks for each decoration that position, grid and drawing order all follow from the same
  // cell.
  for (const auto& unit : Island()->placedUnits) {
    ASSERT_TRUE(unit);
    SCOPED_TRACE(unit->sid);
    const eng::Vec2 cell = unit->replace()->positionInGrid;
    // The unit sits inside a parent object, and it is this parent that hangs under the island,
    // carries the position and is entered in the grid.
    eng::GameObject* root = unit->gameObject()->parent();
    ASSERT_EQ(root->parent(), Island()->gameObject());
    const eng::Vec2 local = Island::ConvertToWorldDimention(cell);
    EXPECT_FLOAT_EQ(root->localPosition().x, local.x);
    EXPECT_FLOAT_EQ(root->localPosition().y, local.y);
    // The cell is blocked and lists the decoration exactly once; an entry made twice would leave
    // one behind when the decoration is removed once.
    const auto* node = Island()->Node(int(cell.x), int(cell.y));
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->isWall);
    EXPECT_EQ(std::count_if(node->obj.begin(), node->obj.end(), [root](const auto& h) { return h.get() == root; }), 1);
    EXPECT_EQ(unit->lengthXwidth(), (eng::Vec2{1, 1}));
    const auto* picture = unit->gameObject()->GetComponentInChildren<SpriteRenderer>(true);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->sortingLayerName, "Island2");
    // The depth is computed from the cell and the 1 by 1 size, so neighbouring decorations overlap
    // in the order of their cells.
    EXPECT_EQ(picture->order, Replace::CalculateUnitDepth(cell, {1, 1}));
  }
}

}  // namespace
}  // namespace sky::test
