// Gifts between friends in the shipped game, through the pointer stream: the give page (which
// nothing in the game starts: its routine is started here) opens with every friend chosen, a tap on one friend's cell leaves that friend
// out, the give button sends the gift to the others (the local server keeps it for them); the
// player holds a gift a friend sent, so the get page opens five seconds later, and its take button
// takes it from the server.
#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <filesystem>
#include <string>

#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/scene.h"
#include "engine/ui/frame.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "social/facebook_friends_data.h"
#include "social/friends_panel.h"
#include "social/gift_manager.h"
#include "social/gift_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;

class GiftWindowInPlay : public PlaythroughTest {
 protected:
  GiftWindowInPlay() { keepShots_ = true; }
  static void Picture(const std::string& name) {
    const fs::path file = fs::path(SKY_BINARY_DIR) / "gift_window_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  // A request of the test's own, as another device would send it; the answer's text.
  static std::string Ask(const RequestFields& fields) {
    auto res = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
    EXPECT_TRUE(RunUntil([&] { return res->finish(); }, 20));
    return res->resultString();
  }
  // A friend's device whose copy the server holds, linked to social id FK.
  static void FriendDevice(const std::string& uid, const std::string& fk) {
    json::object user{{"uID", uid}, {"fk", fk}, {"level", 9}};
    Ask({{"ctr", "sync"}, {"act", "push"}, {"uID", uid}, {"data", json::serialize(json::object{{"user", user}})}});
  }
  // The gifts the server holds for UID, "limit" left out.
  static std::vector<std::string> HeldFrom(const std::string& uid) {
    auto reply = eng::json::parse(Ask({{"ctr", "sync"}, {"act", "pop"}, {"uID", uid}}));
    const json::value* gifts = reply ? eng::json::path(*reply, {"data", "json", "gifts"}) : nullptr;
    std::vector<std::string> out;
    if (gifts && gifts->is_object())
      for (const auto& [key, gift] : gifts->as_object())
        if (key != "limit") out.push_back(eng::json::getString(gift, "from"));
    return out;
  }
  static GiftWindow* Window() {
    WindowManager* wm = WindowManager::instance();
    return wm ? wm->giftWindow() : nullptr;
  }
  static bool WindowShown() { return Window() && Window()->isShown(); }
  static FriendItem* CellOf(const std::string& id) {
    for (FriendItem* cell : eng::FindObjectsOfType<FriendItem>())
      if (!cell->isFree && cell->userId == id && cell->gameObject()->activeInHierarchy()) return cell;
    return nullptr;
  }
};

TEST_F(GiftWindowInPlay, TheGivePageGivesToTheChosenAndTheGetPageTakesAFriendsGift) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  UserController::instance()->tutorialPhase = -1;
  RunSeconds(2);
  WindowManager::instance()->CloseAllWindows();
  const std::string me = eng::Device::UniqueId();
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("sync", "pop") >= 1; }, 20)) << "the first read-back";

  // Two friends who play; the first has sent the player a gift, which the next read-back brings.
  FriendDevice("device-anna", "fk-anna");
  FriendDevice("device-boris", "fk-boris");
  FriendTable playing;
  playing.Set("fk-anna", FacebookFriendData("Anna", "fk-anna", 9, "", "device-anna"));
  playing.Set("fk-boris", FacebookFriendData("Boris", "fk-boris", 9, "", "device-boris"));
  static_cast<FacebookFriendsData&>(*SocialFriendsManager::instance()->social).playingFriends = playing;
  eng::Platform::LocalSocial()->SetLoggedIn(true, {"public_profile", FacebookFriendsData::kPublishPermission});
  Ask({{"ctr", "gift"}, {"act", "broadcast"}, {"uID", "device-anna"}, {"wID", "81"}, {"friends", json::serialize(json::array{json::value(me)})},
       {"sID", "2"}, {"msg", "Gift"}, {"type", "FREE"}});
  EXPECT_EQ(HeldFrom(me), std::vector<std::string>{"fk-anna"});
  const std::size_t pops = server.requestsReceived("sync", "pop");
  SocialNetworking::instance()->SyncUserData();
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("sync", "pop") > pops; }, 20));
  RunSeconds(0.5);

  // Nothing in the game starts the give page: its routine is started here, as a caller would.
  GiftManager* gifts = GiftManager::instance();
  ASSERT_TRUE(gifts);
  gifts->LoadGifts();
  gifts->StartCoroutine(gifts->WaitToOpen(), "WaitToOpen");
  RunSeconds(GiftManager::kGivePageDelay - 1);
  EXPECT_FALSE(WindowShown()) << "the give page waits five seconds";
  ASSERT_TRUE(RunUntil(WindowShown, 3)) << "then it opens";
  RunSeconds(1);
  EXPECT_EQ(Window()->friendsIds, (std::vector<std::string>{"1", "fk-anna", "fk-boris"}));
  FriendItem* boris = CellOf("fk-boris");
  ASSERT_TRUE(boris);
  Tap(ScreenOfWidget(boris->gameObject()));
  EXPECT_FALSE(boris->mark->activeSelf()) << "the tap leaves Boris out";
  Picture("give_page");

  const std::size_t sends = server.requestsReceived("gift", "broadcast");
  Tap(ScreenOfWidget(Window()->sendButton));
  EXPECT_FALSE(WindowShown()) << "the give closes the window";
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("gift", "broadcast") > sends; }, 10));
  RunSeconds(0.5);
  EXPECT_EQ(HeldFrom("device-anna"), std::vector<std::string>{me}) << "Anna gets the gift";
  EXPECT_TRUE(HeldFrom("device-boris").empty()) << "Boris was left out";

  RunSeconds(GiftManager::kGetPageDelay - 1.5);
  EXPECT_FALSE(WindowShown());
  ASSERT_TRUE(RunUntil(WindowShown, 2)) << "the get page opens five seconds after the give";
  RunSeconds(1);
  FriendItem* anna = CellOf("fk-anna");
  ASSERT_TRUE(anna) << "the sender's cell";
  EXPECT_TRUE(Window()->grabButton->activeInHierarchy());
  Picture("get_page");
  const std::size_t grabs = server.requestsReceived("gift", "grab");
  Tap(ScreenOfWidget(Window()->grabButton));
  EXPECT_FALSE(WindowShown()) << "the take closes the window";
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("gift", "grab") > grabs; }, 10));
  RunSeconds(0.5);
  EXPECT_TRUE(HeldFrom(me).empty()) << "the server gave the gift away";
}

}  // namespace
}  // namespace sky::test
