// The feature help window takes its pages from the feature that asks for it: the invitation ladder's
// lists, the contest's lists, or the "help" entries of the picked building of the right kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/farm_contest_manager.h"
#include "kick_buildings/bfloors.h"
#include "kick_buildings/single_floors.h"
#include "social/freebie_manager.h"
#include "social/rush.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"
#include "windows_fixture.h"

namespace sky::test {
namespace {

class FeatureHelp : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    eng::Resources::AddText("dataJSON/game", R"({"storage": {"900": {"help": {
        "1": {"BSView": "rushPic1", "text": "rush:1"}, "2": {"BSView": "rushPic2", "text": "rush:2"},
        "3": {"BSView": "rushPic3", "text": "rush:3"}}},
      "901": {"type": "BFloors", "help": {"1": {"bsview": "floorsPic1", "description": "floors:1"},
        "2": {"bsview": "floorsPic2", "description": "floors:2"}, "3": {"bsview": "floorsPic3", "description": "floors:3"}}},
      "902": {"type": "SingleFloors", "help": {"1": {"BSView": "basketPic1", "text": "basket:1"},
        "2": {"BSView": "basketPic2", "text": "basket:2"}, "3": {"BSView": "basketPic3", "text": "basket:3"}}}}})");
    App::ResetGameJson();
    App::SerializeJSON();
    window = wm->territoryHelpWindow();
    ASSERT_NE(window, nullptr);
    window->gameObject()->SetActive(true);
  }
  void TearDown() override {
    App::ResetGameJson();
    WindowsTest::TearDown();
  }
  // The three texts and the first picture the window shows now.
  std::vector<std::string> Shown() const {
    return {window->firstLabel->text(), window->secondLabel->text(), window->thirdLabel->text(),
            window->firstSprite->spriteName()};
  }
  template <class Kind>
  void Pick(const std::string& sid) {
    auto* go = eng::GameObject::Create(sid + "(Clone)");
    go->AddComponent<Kind>()->sid = sid;
    App::instance()->pickedUnit = go;
  }
  TerritoryHelpWindow* window = nullptr;
};

using V = std::vector<std::string>;

TEST_F(FeatureHelp, TheLadderAndTheContestGiveTheirThreePages) {
  FreebieManager* ladder = eng::GameObject::Create("FreebieManager")->AddComponent<FreebieManager>();
  ladder->freebieData.helpBSView = {"free1", "free2", "free3"};
  ladder->freebieData.helpText = {"f:1", "f:2", "f:3"};
  window->Init("FreebieHelp");
  EXPECT_EQ(Shown(), (V{"f:1", "f:2", "f:3", "free1"}));
  FarmContestManager::instance()->dataAsset.emplace().help = {{1, "c1", "c:1"}, {2, "c2", "c:2"}, {3, "c3", "c:3"}};
  window->Init("farmContestHelp");
  EXPECT_EQ(Shown(), (V{"c:1", "c:2", "c:3", "free1"})) << "the contest's pictures are textures";
}

TEST_F(FeatureHelp, APickedBuildingOfTheKindGivesItsHelpEntries) {
  Pick<Rush>("900");
  window->Init("Rush");
  EXPECT_EQ(Shown(), (V{"rush:1", "rush:2", "rush:3", "rushPic1"}));
}

TEST_F(FeatureHelp, TheFloorsTowerGivesItsPagesThroughItsOwnGetters) {
  Pick<BFloors>("901");
  window->Init("BFloorsHelp");
  EXPECT_EQ(Shown(), (V{"floors:1", "floors:2", "floors:3", "floorsPic1"}));
  EXPECT_EQ(window->secondSprite->spriteName(), "floorsPic2");
  EXPECT_EQ(window->thirdSprite->spriteName(), "floorsPic3");
}

TEST_F(FeatureHelp, TheBasketGivesItsPagesThroughItsOwnGetters) {
  Pick<SingleFloors>("902");
  window->Init("singleFloorsHelp");
  EXPECT_EQ(Shown(), (V{"basket:1", "basket:2", "basket:3", "basketPic1"}));
  EXPECT_EQ(window->thirdSprite->spriteName(), "basketPic3");
}

// What the card shows before any help filled it: the home island's help of its freezers, titled and
// with its OK (a freezer's tap asks for the scene's help, which the home island has none of).
TEST_F(FeatureHelp, WithoutTheFeaturesDataTheCardKeepsTheHomeIslandsHelp) {
  const V home{"freezers:help:1", "freezers:help:2", "freezers:help:3", "freezer_2391"};
  EXPECT_EQ(Shown(), home);
  EXPECT_EQ(window->title->text(), "Help");
  EXPECT_EQ(window->okButton->text(), "flash:1382952380298");
  window->Init("");  // a scene without a help of its own
  window->Init("FreebieHelp");  // the ladder holds no pages yet
  window->Init("farmContestHelp");
  Pick<BFloors>("900");
  window->Init("Rush");  // the picked building is of another kind
  window->Init("singleFloorsHelp");
  EXPECT_EQ(Shown(), home);
}

}  // namespace
}  // namespace sky::test
