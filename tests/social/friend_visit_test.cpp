// Visits to friends' islands and their answer step, the player search, the operator gift with its
// window, the social-network gift window and the goods-placed notice, on an island scene talking
// to the local game server.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/app.h"
#include "core/lang.h"
#include "engine/resources.h"
#include "support/golden.h"
#include "support/reply_pending.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "offers/sales_manager.h"
#include "save/user_controller.h"
#include "social/friend_data.h"
#include "social/gift_windows.h"
#include "social/invites_window.h"
#include "social/social_fixture.h"
#include "social/social_networking.h"
#include "stock/bonus_item_resource.h"
#include "stock/stock.h"
#include "ui/hold_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "world/island.h"
#include "world/travel_load_window.h"
#include "stock/treasures.h"

namespace sky::test {
namespace {

namespace json = boost::json;
using Args = SocialNetworking::NamedArgs;

// The types steer the tests: 3 (Coins) and 5 (Gems) are treated as currencies, 10 and 13
// (Material) as goods, and 139 supplies the picture of the goods-placed notice. The id 777 is left
// out on purpose, since one test needs an item the configuration doesn't know.
constexpr std::string_view kGiftConfig = R"({
  "storage": {"2": {"type": "Energy"}, "3": {"type": "Coins", "title": "storage:3:title", "preview": "coins"},
              "4": {"type": "Exp"}, "5": {"type": "Gems", "title": "storage:5:title", "preview": "gems"},
              "10": {"type": "Material", "title": "storage:10:title", "preview": "wheat"},
              "13": {"type": "Material", "title": "storage:13:title", "preview": "nectar"},
              "100": {"type": "Decor"}, "139": {"type": "Storehouse", "preview": "silo"}},
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 10}, {"experience": 30}]
})";

// Starts on the home island "81" with the tutorial over and the server connected. Visits go
// through sn and end in the FriendData singleton, while operator gifts are fed straight to the
// read-back handler, so a gift test needs no save on the server.
class FriendVisit : public SocialTest {
 protected:
  FriendVisit() : SocialTest(kGiftConfig) {}
  void SetUp() override {
    SocialTest::SetUp();
    RegisterWorldComponents();  // the travel's loading window
    // Stand-ins for the friends' islands: a scene that only needs to load.
    for (const char* scene : {"ZozudaIsland", "112"})
      eng::SceneManager::Register(scene, [](eng::Scene&) {});
    LoadIsland();
    // A phase of -1 stands for a finished tutorial. Gift tests set 3 to hold the gift back and
    // return to -1 to release it.
    uc->tutorialPhase = -1;
    // The connection must be up and the start's traffic settled before a test begins, because
    // several tests compare the number of requests received before and after a step.
    ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection(); }));
    Settle();
  }
  void TearDown() override {
    // FriendData is reached through a static instance, so a friend left in it could make the next
    // test look like a visit in progress. It is cleared while the base fixture still stands.
    FriendData::instance()->ClearFriendData();
    FriendData::instance()->friendUId.clear();
    SocialTest::TearDown();
  }
  // A null argument leaves its key out altogether instead of sending an empty value.
  // Visit("fb-ann") therefore carries no "worldId", which is what the case without an island
  // relies on.
  static Args Visit(const char* key, const char* world = nullptr, const char* uid = nullptr) {
    Args h{{"friendId", std::string(key)}};
    if (world) h["worldId"] = std::string(world);
    if (uid) h["friendUId"] = std::string(uid);
    return h;
  }
  // The window may not have been made yet; that counts as not waiting.
  bool Waiting() const {
    WaitToLoadWindow* wait = WaitToLoadWindow::instance();
    return wait && wait->IsWaiting();
  }
  bool Travelling() const { return app->needChangeWorld || (TravelLoadWindow::Get() && TravelLoadWindow::Get()->isShown()); }
  // A read-back whose "user" member is USER (the text of a JSON value, or "" for none).
  void ReadBack(const std::string& user) {
    // USER is pasted in as it is, so it must be valid JSON: {} becomes
    // {"data":{"json":{"user":{}}}}. The handler is called directly, without a trip to the server.
    sn->ReadBackAnswer(user.empty() ? R"({"data":{"json":{}}})" : R"({"data":{"json":{"user":)" + user + "}}}");
  }
  AdminGiftWindow* Gift() { return AdminGiftWindow::instance(); }
};

// ---- the visit ----

TEST_F(FriendVisit, TheBuiltInFriendIsNotAskedForAndTravelsToItsIslandWithItsBuiltInSave) {
  const std::size_t pops = Received("sync", "pop");
  // Everything up to the loading window is checked before any frame runs, so for the built-in
  // friend the whole preparation must happen inside this call.
  sn->LoadFriendDataWebRequest(Visit("1"));
  FriendData* fd = FriendData::instance();
  EXPECT_FALSE(Waiting()) << "the wait window closes at once";
  EXPECT_EQ(fd->friendId, "1");
  // The visit named no friendUId, so the friend's own key takes its place.
  EXPECT_EQ(fd->friendUId, "1");
  EXPECT_EQ(fd->userId, sn->uId);
  EXPECT_TRUE(eng::json::path(fd->GetFriendData(), {"data", "json", "worlds", "ZozudaIsland", "units"}));
  EXPECT_EQ(uc->friendID, "1");
  TravelLoadWindow* loading = TravelLoadWindow::Get();
  ASSERT_TRUE(loading && loading->isShown()) << "the loading window shows";
  // The request count is read again only after the traffic has settled, or a request still on its
  // way would be missed.
  Settle();
  EXPECT_EQ(Received("sync", "pop"), pops) << "no request";
  RunSeconds(2);
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "ZozudaIsland");
}

TEST_F(FriendVisit, AFriendsSaveComesFromTheServerByTheFriendKeyAndIsKeptForTheVisit) {
  // Puts a save on the server under the friend key "fb-ann". Its level of 14 is read back below to
  // show that the visit got this very save.
  PushFrom("ann-phone", "fb-ann", 14, "Ann");
  sn->LoadFriendDataWebRequest(Visit("fb-ann", "112", "ann-phone"));
  // The reply can arrive before this line is reached, and it closes the wait window. The window is
  // therefore checked only while the reply is still pending.
  if (testsupport::LastReplyPending()) {
    EXPECT_TRUE(Waiting());
  }
  EXPECT_EQ(*sn->request.Find("uID"), "fb-ann");
  EXPECT_EQ(*sn->request.Find("fk"), "fb-ann") << "both carry the friend key";
  ASSERT_TRUE(RunUntil([&] { return FriendData::instance()->isFriendIsland(); }));
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(FriendData::instance()->friendUId, "ann-phone");
  EXPECT_EQ(eng::json::path(FriendData::instance()->GetFriendData(), {"data", "json", "user", "level"})->as_int64(), 14);
  // The device id given with the visit must also reach the user controller, not just FriendData.
  EXPECT_EQ(uc->friendUId, "ann-phone");
}

TEST_F(FriendVisit, TheFriendAlreadyLoadedTravelsWithTheSaveLoadedBefore) {
  FriendData* fd = FriendData::instance();
  // The loaded save says "before" and the server's says "after", so the name found at the end
  // tells which one the visit used. The friend counts as loaded because uc->friendID is set to the
  // same key.
  fd->SetFriendData("fb-bob", sn->uId, R"({"data":{"json":{"user":{"aka":"before"}}}})", {}, "bob-phone");
  uc->friendID = "fb-bob";
  PushFrom("bob-phone", "fb-bob", 3, "after");
  sn->LoadFriendDataWebRequest(Visit("fb-bob", "112"));
  ASSERT_TRUE(RunUntil([&] { return TravelLoadWindow::Get() && TravelLoadWindow::Get()->isShown(); }));
  EXPECT_EQ(eng::json::path(fd->GetFriendData(), {"data", "json", "user", "aka"})->as_string(), "before");
  // The visit passes no friendUId, and the one kept from the earlier load must survive that.
  EXPECT_EQ(fd->friendUId, "bob-phone");
}

TEST_F(FriendVisit, AVisitWithNothingToTravelToClosesTheWaitAndStaysHome) {
  struct Case {
    const char* what;
    Args h;
  };
  // Each case lacks one thing a visit needs: a save on the server, a friend key, an island id, or
  // a registered scene for the island.
  const Case cases[] = {
      {"an unknown friend (the server's error)", Visit("fb-nobody", "112")},
      {"no friend key", Args{{"worldId", std::string("112")}}},
      {"no island", Visit("fb-ann")},
      {"an island the game does not have", Visit("fb-ann", "9999")},
  };
  // Ann's save exists, so the last two cases can fail only because of the island and not because
  // of the friend.
  PushFrom("ann-phone", "fb-ann", 14, "Ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sn->LoadFriendDataWebRequest(c.h);
    ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
    // The wait window closing isn't the end of the matter: a journey started late would show up
    // only after the remaining traffic has settled.
    Settle();
    EXPECT_FALSE(FriendData::instance()->isFriendIsland());
    EXPECT_FALSE(TravelLoadWindow::Get() && TravelLoadWindow::Get()->isShown());
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "81");
  }
}

// ---- the search ----

TEST_F(FriendVisit, TheSearchHandsItsAnswerToTheInvitesWindow) {
  PushFrom("cid-phone", "fb-cid", 8);
  InvitesWindow* invites = wm->invitesWindow();
  ASSERT_TRUE(invites);
  sn->SearchWebRequest("fb-cid");
  // The comparison covers the order of the keys as well. Here "uID" is the player's own id,
  // whereas in a friend visit it carries the friend's key.
  EXPECT_EQ(RequestKeys(), (std::vector<std::string>{"ctr", "act", "uID", "fID"}));
  EXPECT_EQ(*sn->request.Find("uID"), uc->userID);
  ASSERT_TRUE(RunUntil([&] { return invites->searchPersonId == "fb-cid"; })) << "the window shows the found player";
  EXPECT_EQ(sn->searchedData.socKey, "fb-cid");
  EXPECT_EQ(sn->searchedData.level, 8);
}

// ---- the operator gift ----

TEST_F(FriendVisit, AnOperatorGiftIsGrantedOnceTheTutorialIsOverThenShownWhenNoWindowIsOpen) {
  uc->tutorialPhase = 3;
  const int coins = stock->GetMaterialCount(3), gems = stock->GetMaterialCount(5);
  // Amounts may come as text or as numbers, and the entries of the array are merged into one map
  // from item to amount: {3: 500, 5: 10}.
  ReadBack(R"({"adminGift":[{"3":"500"},{"5":10}]})");
  EXPECT_EQ(sn->sidAndcountGift, (std::map<int, int>{{3, 500}, {5, 10}}));
  RunSeconds(2.5);
  EXPECT_EQ(stock->GetMaterialCount(3), coins) << "nothing while the tutorial runs";
  // A window stays open a while: the gift waits for it.
  Window* other = wm->GetWindow("InvitesWindow");
  ASSERT_TRUE(other);
  // The other window is both shown and entered in the manager's list, so that it counts as open
  // when the gift looks for a free moment.
  other->gameObject()->SetActive(true);
  wm->AddWindow(other);
  uc->tutorialPhase = -1;
  // The goods are paid out while the other window is still open; it is just the showing of the
  // gift window that has to wait. The two are checked apart for that reason.
  RunSeconds(1.2);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 500);
  EXPECT_EQ(stock->GetMaterialCount(5), gems + 10);
  RunSeconds(1);
  EXPECT_FALSE(Gift()->isShown()) << "not over another window";
  other->CloseWindow();
  // Once nothing else is open, the gift window has about half a second to appear.
  RunSeconds(0.6);
  ASSERT_TRUE(Gift()->isShown());
  EXPECT_EQ(Gift()->gifts, (std::map<int, int>{{3, 500}, {5, 10}}));
}

TEST_F(FriendVisit, EachReadBacksGiftIsPaidOnceThoughLaterReadBacksComeWhileItWaits) {
  struct Case {
    const char* what;
    std::vector<const char*> readBacks;  // in order, while the tutorial runs
    int coins, gems;                     // paid once it is over
  };
  // Gifts add up over the read-backs and are not compared with each other. Two read-backs with ten
  // gems each pay 20, and a later one without a gift must not wipe out the 500 coins still
  // waiting.
  const Case cases[] = {
      {"a later read-back without a gift", {R"({"adminGift":[{"3":"500"}]})", R"({})"}, 500, 0},
      {"a later read-back with another gift", {R"({"adminGift":[{"3":"500"}]})", R"({"adminGift":[{"5":10}]})"}, 500, 10},
      {"the same gift carried again", {R"({"adminGift":[{"5":10}]})", R"({"adminGift":[{"5":10}]})"}, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uc->tutorialPhase = 3;
    // The amounts are read anew in each round, because what earlier rounds paid stays in the
    // stock.
    const int coins = stock->GetMaterialCount(3), gems = stock->GetMaterialCount(5);
    for (const char* user : c.readBacks) {
      ReadBack(user);
      // More than a second passes between read-backs, so each gift is already waiting when the
      // next answer arrives.
      RunSeconds(1.1);
    }
    EXPECT_EQ(stock->GetMaterialCount(3), coins) << "nothing while the tutorial runs";
    uc->tutorialPhase = -1;
    RunSeconds(1.2);
    EXPECT_EQ(stock->GetMaterialCount(3), coins + c.coins);
    EXPECT_EQ(stock->GetMaterialCount(5), gems + c.gems);
    RunSeconds(2);
    // A round may bring more than one gift window. The first is closed, a second gets time to come
    // up and is closed too, so the next round starts with none on screen.
    Gift()->CloseWindow();
    RunSeconds(1);
    if (Gift()->isShown()) Gift()->CloseWindow();
    RunSeconds(1);
  }
}

TEST_F(FriendVisit, AReadBackWithoutAGiftGrantsNothing) {
  const int coins = stock->GetMaterialCount(3);
  // In turn: no user at all, a user without a gift, a null gift, an empty list, and a gift of the
  // wrong type. Each must leave the pending map empty.
  for (const char* user : {"", R"({})", R"({"adminGift":null})", R"({"adminGift":[]})", R"({"adminGift":"x"})"}) {
    SCOPED_TRACE(user);
    ReadBack(user);
    EXPECT_TRUE(sn->sidAndcountGift.empty());
  }
  // An answer that isn't JSON must be passed over in the same way.
  sn->ReadBackAnswer("ERROR");
  RunSeconds(2);
  EXPECT_EQ(stock->GetMaterialCount(3), coins);
  EXPECT_FALSE(Gift()->isShown());
}

TEST_F(FriendVisit, AnItemGivenTwiceAddsUpAndEntriesThatAreNoGoodsAreSkipped) {
  // Item 3 comes as the text "5" and the number 7, which makes 12. The other entries are dropped
  // one by one, for an id that is no number, a negative amount and an amount that is no number,
  // without losing the good entry beside them.
  ReadBack(R"({"adminGift":[{"3":"5","x":"1","13":"-2","10":"lots"},{"3":7}]})");
  EXPECT_EQ(sn->sidAndcountGift, (std::map<int, int>{{3, 12}}));
}

TEST_F(FriendVisit, OnATreasureIslandAGiftedGoodGoesIntoTheGlobalStockAndACurrencyIntoTheIslands) {
  uc->isTreasureIsland = 1;
  const int coins = stock->GetMaterialCount(3);
  // On a treasure island the item's type decides where it goes: 3 is Coins and takes the usual
  // way, while 10 is Material and must not appear in the island's own stock.
  ReadBack(R"({"adminGift":[{"3":"5","10":"4"}]})");
  RunSeconds(1);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 5) << "a currency as any addition";
  EXPECT_EQ(stock->sidAndCount.globalStock[10], 4) << "a good into the global stock";
  EXPECT_EQ(stock->sidAndCount.islandStock.count(10), 0u);
}

// ---- the gift windows ----

TEST_F(FriendVisit, TheGiftWindowListsACellAnItemAndScrollsFromTheFourth) {
  // Three and four items lie on either side of the point where scrolling switches on.
  for (const auto& gift : {std::map<int, int>{{3, 1}, {5, 2}, {10, 3}}, std::map<int, int>{{3, 1}, {5, 2}, {10, 3}, {13, 4}}}) {
    SCOPED_TRACE(gift.size());
    AdminGiftWindow* w = Gift();
    w->gameObject()->SetActive(true);
    w->Initialize(gift);
    RunFrames(3);
    EXPECT_EQ(w->objectsToClear.size(), gift.size());
    EXPECT_EQ(w->scrollView->enabled(), gift.size() > 3);
    // No frame runs before the check, so the cells must be dropped from the list during the close
    // itself.
    w->CloseWindow();
    EXPECT_TRUE(w->objectsToClear.empty()) << "the cells go with the hiding";
  }
  // An item the configuration does not know shows its id.
  AdminGiftWindow* w = Gift();
  w->gameObject()->SetActive(true);
  w->Initialize({{777, 2}});
  ASSERT_EQ(w->objectsToClear.size(), 1u);
  EXPECT_EQ(w->objectsToClear[0]->child(0)->GetComponentInChildren<eng::ui::Label>()->text(), "777");
  w->CloseWindow();
}

TEST_F(FriendVisit, OpeningTheGiftWindowClosesTheOpenWindows) {
  Window* other = wm->GetWindow("InvitesWindow");
  other->gameObject()->SetActive(true);
  wm->AddWindow(other);
  // Making the gift window active is enough to close the others; Initialize isn't called here. The
  // one window left in the list is the gift window itself.
  Gift()->gameObject()->SetActive(true);
  EXPECT_FALSE(other->isShown());
  EXPECT_EQ(wm->openWindows.size(), 1u);
  Gift()->CloseWindow();
}

TEST_F(FriendVisit, TakingTheGiftDropsTheIconsAtOnceOrAfterTheNoticeOnATreasureIsland) {
  struct Case {
    const char* what;
    int treasure;
    std::map<int, int> gift;
    bool notice;
  };
  // The notice needs both conditions: a treasure island and at least one item that isn't a
  // currency. Item 10 brings it up there, while coins and gems alone do not.
  for (const Case& c : {Case{"home island", 0, {{3, 5}, {10, 2}}, false},
                        Case{"treasure island, a good", 1, {{3, 5}, {10, 2}}, true},
                        Case{"treasure island, currencies", 1, {{3, 5}, {5, 1}}, false}}) {
    SCOPED_TRACE(c.what);
    uc->isTreasureIsland = c.treasure;
    AdminGiftWindow* w = Gift();
    w->gameObject()->SetActive(true);
    w->Initialize(c.gift);
    EXPECT_EQ(w->CheckWarningWindow(), c.notice);
    w->GetBonus();
    EXPECT_FALSE(w->isShown());
    RunFrames(2);
    HoldWindow* hold = wm->holdWindow();
    EXPECT_EQ(hold->isShown(), c.notice);
    // Icons and notice exclude each other at this point. When the notice is due, the icons must
    // hold back until it has been answered.
    EXPECT_EQ(eng::FindObjectsOfType<BonusItemResource>().empty(), c.notice);
    if (c.notice) {
      hold->OKClick();
      RunFrames(2);
      EXPECT_FALSE(eng::FindObjectsOfType<BonusItemResource>().empty()) << "the icons follow the notice";
    }
    RunSeconds(15);  // the icons fly off
    // Fatal, because the search covers the entire scene and icons left over from this round would
    // be counted in the next.
    ASSERT_TRUE(eng::FindObjectsOfType<BonusItemResource>().empty());
  }
}

TEST_F(FriendVisit, TheSocialNetworkGiftWindowMarksTheStepsReachedAndDropsItsIconsOnAnyClose) {
  struct Case {
    int level;
    bool ten, twenty;
  };
  // Level 9 is just short of the first step, 10 reaches it exactly, and 20 reaches both. The
  // registration step is marked as done in each case.
  for (const Case& c : {Case{9, false, false}, Case{10, true, false}, Case{20, true, true}}) {
    SCOPED_TRACE(c.level);
    uc->userLevel = c.level;
    auto* w = wm->GetTyped<FBGiftWindow>(FBGiftWindow::kTemplateName);
    ASSERT_TRUE(w);
    w->gameObject()->SetActive(true);
    w->Initialize({{3, 5}});
    EXPECT_EQ(w->registrationSprite->spriteName(), FBGiftWindow::kDoneSprite);
    EXPECT_FALSE(w->registrationCount->gameObject()->activeSelf());
    EXPECT_EQ(w->level10Sprite->spriteName() == FBGiftWindow::kDoneSprite, c.ten);
    EXPECT_EQ(w->level20Sprite->spriteName() == FBGiftWindow::kDoneSprite, c.twenty);
    EXPECT_EQ(w->level20Count2->gameObject()->activeSelf(), !c.twenty);
    w->CloseWindow();
    RunFrames(2);
    RunSeconds(1);
    // The expected number is that of a single drop for five of item 3. If closing gave out the
    // gift twice, the count would be higher.
    EXPECT_EQ(eng::FindObjectsOfType<BonusItemResource>().size(), std::size_t(Treasures::IconCount(3, 5)))
        << "the close button takes the gift too, once";
    RunSeconds(15);
    ASSERT_TRUE(eng::FindObjectsOfType<BonusItemResource>().empty());
    // The next showing starts from the template's look.
    eng::DestroyImmediate(w->gameObject());
  }
}

// ---- the goods-placed notice ----

TEST_F(FriendVisit, TheGoodsPlacedNoticeRunsItsLatestContinuationOnceWhicheverButtonClosesIt) {
  ActionsStock& notice = SalesManager::instance()->actionStock;
  HoldWindow* hold = wm->holdWindow();
  int first = 0, second = 0;
  // The notice must also work with no continuation to run.
  notice.CreateHoldWindow(nullptr);
  EXPECT_TRUE(hold->isShown());
  EXPECT_EQ(hold->sid, "139") << "the stock's picture";
  hold->OKClick();
  EXPECT_FALSE(notice.IsShowing());

  notice.CreateHoldWindow([&] { ++first; });
  hold->CloseWindow();  // the close button
  EXPECT_EQ(first, 1);
  EXPECT_FALSE(notice.IsShowing());

  // The second call comes while the first notice is still showing and takes over its place, so the
  // first continuation is dropped and its counter stays at 1 from the earlier part.
  notice.CreateHoldWindow([&] { ++first; });
  notice.CreateHoldWindow([&] { ++second; });
  hold->OKClick();
  // The second tap finds the continuation already used up and must not run it again.
  hold->OKClick();
  EXPECT_EQ(first, 1) << "the earlier one never runs";
  EXPECT_EQ(second, 1);
}

// ---- the pictures ----

class GiftPictures : public FriendVisit {
 protected:
  // The texts are loaded after the base setup and before any window is filled, so the pictures
  // show English wording instead of bare keys. TearDown clears the table because Lang holds it for
  // the whole program.
  void SetUp() override {
    FriendVisit::SetUp();
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  }
  void TearDown() override {
    Lang::Clear();
    FriendVisit::TearDown();
  }
};

TEST_F(GiftPictures, TheOperatorGiftOfFourItems) {
  AdminGiftWindow* w = Gift();
  w->gameObject()->SetActive(true);
  // Four items are one more than fit without scrolling, so the picture shows the list in its
  // scrolling form.
  w->Initialize({{3, 500}, {5, 10}, {10, 4}, {13, 2}});
  RunSeconds(0.7);
  ExpectFrameMatchesGolden("social_admin_gift_four", 720, 1280);
}

TEST_F(GiftPictures, TheGoodsPlacedNotice) {
  SalesManager::instance()->actionStock.CreateHoldWindow(nullptr);
  RunSeconds(0.7);
  ExpectFrameMatchesGolden("offers_goods_placed_notice", 720, 1280);
}

TEST_F(GiftPictures, TheSocialNetworkGiftAtLevelTwenty) {
  // The level is set before the window is filled, since Initialize decides from it which steps are
  // marked as done.
  uc->userLevel = 20;
  auto* w = wm->GetTyped<FBGiftWindow>(FBGiftWindow::kTemplateName);
  ASSERT_TRUE(w);
  w->gameObject()->SetActive(true);
  w->Initialize({{3, 100}});
  RunSeconds(0.7);
  ExpectFrameMatchesGolden("social_fb_gift_level_20", 720, 1280);
}

}  // namespace
}  // namespace sky::test
