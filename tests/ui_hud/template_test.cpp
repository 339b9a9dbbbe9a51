// The HUD comes from its template file: every object the code looks up by name is there, the
// friend's-world widgets are wired, and a friend's world shows them.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <string>
#include <vector>

#include "support/golden.h"

#include "core/app.h"
#include "core/lang.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "hud_fixture.h"
#include "save/user_controller.h"
#include "social/friend_data.h"
#include "social/friend_territory_scroll_item.h"
#include "ui/button_manager.h"
#include "ui/top_panel.h"

namespace sky::test {
namespace {

class HudTemplate : public HudTest {};

TEST_F(HudTemplate, HoldsEveryObjectTheCodeLooksUpByName) {
  LoadIsland();
  // The buttons the click routing tells apart by their names, each with its routing.
  for (const char* name : {"FurryBar", "HoneyBar", "Coins", "Gems", "ButtonShowWindow", "MapButton",
                           "ButtonOpenStockUpgrade", "ButtonOpenAchivementsWindow", "ButtonOpenCollectionWindow",
                           "SettingsButton", "SwitchFriendPanel", "SearchMaterialsButton"}) {
    eng::GameObject* go = eng::FindObject(name);
    ASSERT_NE(go, nullptr) << name;
    EXPECT_NE(go->GetComponent<ButtonManager>(), nullptr) << name;
  }
  // The material search help finds its button by name in the whole scene.
  EXPECT_EQ(eng::FindObject("SearchMaterialsButton")->parent(), top->gameObject());
  // The home button's glow is its first child; the treasure island shows its "BoomButton".
  ASSERT_NE(top->homeButton, nullptr);
  EXPECT_EQ(top->homeButton->children().front()->name(), "Glow");
  EXPECT_NE(top->homeButton->Find("BoomButton"), nullptr);
  EXPECT_EQ(top->homeButtonLabel->gameObject()->parent(), top->homeButton);
  // The friend's-world widgets.
  EXPECT_NE(top->friendPhoto, nullptr);
  EXPECT_NE(top->friendNameLabel, nullptr);
  EXPECT_NE(top->friendLevelLabel, nullptr);
  EXPECT_NE(top->guestActionsLabel, nullptr);
  ASSERT_NE(top->friendTerritoriesPanel, nullptr);
  EXPECT_FALSE(top->friendTerritoriesPanel->activeSelf()) << "hidden at home";
  std::vector<std::string> ids;
  for (FriendTerritoryScrollItem* item : top->frTerritoryScrollItem) {
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->gameObject()->parent(), top->friendTerritoriesPanel);
    ids.push_back(item->territoryId);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"81", "112", "1310"}));
  ASSERT_EQ(top->activateElements.size(), 2u);
  EXPECT_EQ(top->activateElements[0], top->friendPhoto->gameObject()->parent());
  EXPECT_FALSE(top->activateElements[0]->activeSelf()) << "hidden at home";
  EXPECT_EQ(top->activateElements[1], top->homeButton) << "a visitor goes home by it";
  ASSERT_EQ(top->freeGusetsActions.size(), 5u) << "the day's free guest actions";
  for (eng::GameObject* mark : top->freeGusetsActions) EXPECT_EQ(mark->parent(), top->activateElements[0]);
}

class FriendsWorldHud : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    Lang::SetTable({{"flash:1396867993836", "%s's island"}}, "en");
    buildScene = [this] {
      FriendData::instance()->friendId = "55";
      eng::GameObject::Create("App")->AddComponent<App>();
      user->friendJsonFile() = boost::json::parse(
          R"({"data": {"json": {"user": {"aka": "Ann", "level": 7, "uID": "55"}, "worlds": {"81": {}, "1310": {}}}}})");
    };
  }
  void TearDown() override {
    FriendData::instance()->friendId.clear();
    HudTest::TearDown();
  }
};

TEST_F(FriendsWorldHud, ShowsTheFriendAndTheTerritoriesTheFriendOpened) {
  LoadIsland();
  RunSeconds(0.5);
  EXPECT_TRUE(top->activateElements[0]->activeInHierarchy());
  EXPECT_TRUE(top->friendTerritoriesPanel->activeInHierarchy());
  EXPECT_NE(top->friendNameLabel->text().find("Ann"), std::string::npos) << top->friendNameLabel->text();
  EXPECT_EQ(top->friendLevelLabel->text(), "7");
  std::vector<bool> open;
  for (FriendTerritoryScrollItem* item : top->frTerritoryScrollItem) open.push_back(item->isOpen);
  EXPECT_EQ(open, (std::vector<bool>{true, false, true}));
  sky::test::ExpectFrameMatchesGolden("hud_friend_world", 720, 1280);
}

}  // namespace
}  // namespace sky::test
