// Visiting friends in the shipped game, through the pointer stream: the built-in friend's island
// is visited (started in code: nothing in the HUD leads there yet), the bonus over the friend's well
// is tapped and spends one of the day's free guest actions, and the home button brings the player home
// with the friend's record kept. Against the local server: an operator gift in the read-back is
// granted once, its window opens when no window is open, and its take flies the icons.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/gfx/textures.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "social/friend_data.h"
#include "social/gift_windows.h"
#include "social/social_networking.h"
#include "stock/bonus_item.h"
#include "stock/bonus_item_resource.h"
#include "stock/stock.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "production/instantaneous.h"
#include "units/unit_pool.h"

namespace sky::test {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

class FriendVisitInPlay : public PlaythroughTest {
 protected:
  FriendVisitInPlay() {
    keepShots_ = true;
    dataDir_ = fs::temp_directory_path() / ("sky_friend_visit_" + std::to_string(::getpid()));
    fs::create_directories(dataDir_);
    serverArgs_ = {"--data", dataDir_.string()};
  }
  ~FriendVisitInPlay() override {
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
  static void Picture(const std::string& name) {
    const fs::path file = fs::path(SKY_BINARY_DIR) / "friend_visit_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static bool On(const std::string& scene) {
    return eng::SceneManager::ActiveSceneName() == scene && UserController::instance() &&
           !UnitPool::Instance()->Units().empty();
  }
  static int FreeActions() { return Stock::instance() ? Stock::instance()->freeGuestFantasy : -1; }
  static int FreeActionMarksShown() {
    int shown = 0;
    for (eng::GameObject* mark : TopPanel::instance()->freeGusetsActions) shown += mark && mark->activeSelf();
    return shown;
  }
  static json::value StoredFriends() {
    return eng::json::parse(eng::Prefs::GetString("Friends", "{}")).value_or(json::object());
  }
  void Script(const std::string& text) { std::ofstream(dataDir_ / "admin_gifts.json") << text; }
  fs::path dataDir_;
};

TEST_F(FriendVisitInPlay, TheBuiltInFriendsWellBonusSpendsAFreeActionAndTheHomeButtonBringsThePlayerBack) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  UserController::instance()->tutorialPhase = -1;
  SocialNetworking::NamedArgs visit{{"friendId", std::string(SocialNetworking::kBuiltInFriend)}};
  SocialNetworking::instance()->LoadFriendDataWebRequest(visit);
  ASSERT_TRUE(RunUntil([] { return On(SocialNetworking::kBuiltInFriendScene); }, 20)) << "the friend's island loads";
  RunSeconds(2);  // the friends manager reads its table half a second in
  ASSERT_TRUE(App::instance()->isFriendWorld);
  EXPECT_EQ(FriendData::instance()->friendId, "1");
  EXPECT_EQ(UserController::instance()->friendUId, "1");
  EXPECT_EQ(FreeActions(), 5) << "a friend met today for the first time gets the day's free actions";
  EXPECT_EQ(FreeActionMarksShown(), 5);
  Picture("zozuda_island");
  // Every guest bonus shows the picture of its first item, as the world draws it.
  std::size_t bonuses = 0;
  for (BonusItem* bonus : All<BonusItem>()) {
    const SpriteRenderer* look = bonus->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(look);
    const SpriteAsset picture = SpriteAsset::Parse(look->sprite);
    auto& textures = eng::ui::Frame::textures();
    EXPECT_FALSE((picture.atlas.empty() ? textures.pictureSprite(picture.name) : textures.sprite(picture.atlas, picture.name))
                     .isPlaceholder())
        << "the bonus over " << bonus->gameObject()->parent()->name() << " shows \"" << look->sprite << "\"";
    ++bonuses;
  }
  EXPECT_GT(bonuses, 0u);

  // The friend's well holds a guest bonus; its bubble is tapped as a player taps it.
  InstantaneousUnit* well = nullptr;
  for (InstantaneousUnit* u : All<InstantaneousUnit>())
    if (!well && u->needCollect) well = u;
  ASSERT_TRUE(well) << "the friend's island has a well with a bonus";
  BonusItem* bubble = well->gameObject()->GetComponentInChildren<BonusItem>(true);
  ASSERT_TRUE(bubble);
  BringIntoView(well);
  Tap(ScreenOfPicture(bubble->gameObject()));
  ASSERT_TRUE(RunUntil([] { return FreeActions() == 4; }, 10)) << "the bonus spends one free action";
  EXPECT_EQ(FreeActionMarksShown(), 4) << "and the top panel shows one less";
  EXPECT_FALSE(well->needCollect);
  RunSeconds(1);
  Picture("zozuda_bonus_taken");

  // Home by the HUD's home button; the periodic save on the friend's island pushed nothing.
  const std::size_t pushes = server.requestsReceived("sync", "push");
  TopPanel* top = TopPanel::instance();
  ASSERT_TRUE(top && top->homeButton && top->homeButton->activeInHierarchy()) << "the home button shows on a friend's island";
  Tap(ScreenOfWidget(top->homeButton));
  EXPECT_FALSE(FriendData::instance()->isFriendIsland()) << "the friend is forgotten as the travel starts";
  ASSERT_TRUE(RunUntil([] { return On("81"); }, 20)) << "the player arrives home, not " << eng::SceneManager::ActiveSceneName() << " (last land " << eng::Prefs::GetString("LastSceneName") << ")";
  RunSeconds(1);
  EXPECT_FALSE(App::instance()->isFriendWorld);
  EXPECT_EQ(FriendData::instance()->friendUId, "1") << "the friend's server id stays";
  EXPECT_EQ(server.requestsReceived("sync", "push"), pushes + 1) << "only home pushes the profile again";
  const json::value friends = StoredFriends();
  const json::value* record = eng::json::find(friends, "1");
  ASSERT_TRUE(record) << eng::json::serialize(friends);
  EXPECT_EQ(eng::json::asInt(record->at("freeGifts")), 4) << "the record keeps the actions left";
}

TEST_F(FriendVisitInPlay, AnOperatorGiftOpensItsWindowOnceAndItsTakeFliesTheIcons) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  UserController* uc = UserController::instance();
  uc->tutorialPhase = -1;
  RunSeconds(2);
  WindowManager::instance()->CloseAllWindows();
  SocialNetworking* sn = SocialNetworking::instance();
  Script(R"({")" + sn->uId + R"(": [{"3": "500"}, {"5": 10, "13": "2"}, {"10": 4}]})");
  const int coins = Held(3), gems = Held(5), nectar = Held(13), wheat = Held(10);
  sn->LoadUserSaveFromServerWebRequest();
  AdminGiftWindow* window = AdminGiftWindow::instance();
  ASSERT_TRUE(window);
  ASSERT_TRUE(RunUntil([&] { return window->isShown(); }, 10)) << "the gift's window opens once no window is open";
  EXPECT_EQ(Held(3), coins + 500);
  EXPECT_EQ(Held(5), gems + 10);
  EXPECT_EQ(Held(13), nectar + 2);
  EXPECT_EQ(Held(10), wheat + 4) << "granted before the window shows";
  EXPECT_EQ(window->objectsToClear.size(), 4u) << "one cell an item";
  RunSeconds(0.8);
  Picture("admin_gift_window");
  Tap(ScreenOfWidget(window->takeButton));
  RunFrames(3);
  EXPECT_FALSE(window->isShown());
  EXPECT_FALSE(All<BonusItemResource>().empty()) << "the icons fly";
  RunSeconds(5);
  EXPECT_EQ(Held(3), coins + 500) << "the take adds nothing more";

  sn->LoadUserSaveFromServerWebRequest();
  RunSeconds(3);
  EXPECT_FALSE(eng::json::path(uc->serverUserJsonFile(), {"user", "adminGift"})) << "the next read-back has no gift";
  EXPECT_FALSE(window->isShown());
  EXPECT_EQ(Held(5), gems + 10);
}

}  // namespace
}  // namespace sky::test
