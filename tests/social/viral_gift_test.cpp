// The viral gift flow from its template: the grab window with the energy friends sent and the
// friends who sent it, the take through the local server (energy only for a take the server
// answered), then the send window: its two tabs, the choice of friends, the send as an app request
// or an invitation (or the no-internet window, or the login notice) and the day count it moves on.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/lang.h"
#include "core/locale.h"
#include "core/network_manager.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/platform/social.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "periphery/login_notice_window.h"
#include "save/user_controller.h"
#include "social/facebook_friends_data.h"
#include "social/gift_manager.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/viral_friends_gift.h"
#include "social_fixture.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/no_internet_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Tests both sides of each limit: up to 90 is one picture, 91 to 210 the next, 211 and above the
// last. At 30 energy a gift that means up to 3 gifts, 4 to 7, and 8 or more; 91 and 211 cannot
// come from whole gifts and are there to pin the limits.
TEST(ViralGiftPicture, TheEnergyPicksTheFlasks) {
  const std::pair<int, const char*> cases[] = {
      {30, "nectar_1"}, {90, "nectar_1"}, {91, "nectar_3"}, {120, "nectar_3"}, {210, "nectar_3"},
      {211, "nectar_4"}, {240, "nectar_4"}};
  for (const auto& [energy, picture] : cases)
    EXPECT_STREQ(ViralFriendsGiftGrabWindow::GiftPicture(energy), picture) << energy;
}

// A test plants its friends with PlayingFriends and its gifts with HoldGifts, then calls Open, and
// the controller decides which of the two windows appears. The chosen friends are kept in the
// controller as two lists, social ids and user ids, while the windows hold the cells and marks.
// Outcomes are read from the stock, the stored keys, the app requests and the requests the local
// server received. Tests with several rows call TearDown and SetUp themselves to start each row
// afresh.
class Viral : public SocialTest {
 protected:
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override {
    SocialTest::AddToScene(camera, island);
    AddFriendPictures();
    gm = eng::GameObject::Create("GiftManager")->AddComponent<GiftManager>();
    eng::GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
  }
  void SetUp() override {
    SocialTest::SetUp();
    // Both keys are removed before the island loads, so the count of sends starts at 0 and no day
    // is recorded as used by an earlier test.
    eng::Prefs::DeleteKey(GiftManager::kOpenNumberKey);
    eng::Prefs::DeleteKey(GiftManager::kViralGiftMidnightKey);
    LoadIsland();
    // Lets the friends manager get past its delayed start, so that it does not run in the middle
    // of a test that has set its own friends.
    RunSeconds(SocialFriendsManager::kInitializationDelay + 0.1);
    uc->tutorialPhase = -1;
    Network().SetLoggedIn(true, {"public_profile", FacebookFriendsData::kPublishPermission});
    controller = wm->viralFriendsGift();
    ASSERT_NE(controller, nullptr);
  }
  void TearDown() override {
    // These events are static and outlive the scene. Handlers left in them would point at a
    // controller that the next SetUp has replaced.
    GiftManager::OnSend().Clear();
    GiftManager::OnGrab().Clear();
    ViralFriendsGiftItem::OnClick().Clear();
    SocialTest::TearDown();
  }
  // COUNT gifts, from "p1" ... and then from "stranger".
  void HoldGifts(int count, bool stranger = false) {
    // Builds the server's copy in memory, with no request: gifts "g1", "g2" and so on under
    // "gifts". A stranger takes the place of the last sender, so three gifts with a stranger come
    // from p1, p2 and "stranger".
    json::object all;
    for (int i = 1; i <= count; ++i) {
      json::object gift;
      gift["from"] = (stranger && i == count) ? std::string("stranger") : "p" + std::to_string(i);
      // The times lie shortly before the server's time and differ by a second each.
      gift["time"] = kServerTime - 1000 + i;
      all["g" + std::to_string(i)] = std::move(gift);
    }
    // The limit sits among the gifts as a plain number. It must not be counted as one: three gifts
    // give 90 energy, not 120.
    all["limit"] = 50;
    json::object copy;
    copy["gifts"] = std::move(all);
    // Replaces the whole copy, so whatever else it held is gone.
    uc->serverUserJsonFile() = std::move(copy);
  }
  ViralFriendsGiftWindow* Send() { return controller->SendWindow(); }
  ViralFriendsGiftGrabWindow* GrabW() { return controller->GrabWindow(); }
  bool SendShown() { return Send() && Send()->isShown(); }
  bool GrabShown() { return GrabW() && GrabW()->isShown(); }
  // A window without a grid counts as having no cells.
  std::size_t GrabCells() { return GrabW()->grid ? GrabW()->grid->childCount() : 0; }
  // Returns the cells in the grid's own order, which the tests rely on when they pick by index:
  // with PlayingFriends, cell 1 is the friend "soc2". Children without the item component are
  // passed over.
  std::vector<ViralFriendsGiftItem*> Cells(eng::GameObject* grid) {
    std::vector<ViralFriendsGiftItem*> out;
    for (eng::GameObject* cell : grid->children())
      if (auto* item = cell->GetComponent<ViralFriendsGiftItem>()) out.push_back(item);
    return out;
  }
  void Open(bool invite = false) {
    // The mode has to be set before the opening, as InitializationGrab may go straight on to the
    // send window, which looks different for an invitation.
    controller->setSendInvite(invite);
    controller->InitializationGrab();
    RunSeconds(Window::kPopInSeconds + 0.1);  // the windows scale up from nothing
  }
  std::string SendPicture() { return Send()->mailOrEnergy->spriteName(); }
  std::string SendLook() { return Send()->sendButton->GetComponent<eng::ui::Sprite>()->spriteName(); }
  // Points the connectivity check at a local port nothing listens on, so it fails quickly. The
  // other settings are written back as they were, and the test's own server keeps running.
  void Offline() {
    GameSettings s = GameSettings::Get();
    s.publicPageUrl = "http://127.0.0.1:9/";
    GameSettings::Set(s);
  }
  bool NoInternetShown() { return wm->noInternetWindow() && wm->noInternetWindow()->isShown(); }
  bool LoginNoticeShown() { return wm->loginNoticeWindow() && wm->loginNoticeWindow()->isShown(); }

  GiftManager* gm = nullptr;
  ViralFriendsGift* controller = nullptr;
};

// ---- the grab window

TEST_F(Viral, TheGrabWindowShowsThirtyEnergyAGiftAndACellPerSenderWhoIsAFriend) {
  struct Case {
    const char* what;
    int gifts;
    bool stranger;
    int energy;
    const char* picture;
    std::size_t cells;
  };
  const Case cases[] = {
      {"3 gifts", 3, false, 90, "nectar_1", 3},
      {"4 gifts", 4, false, 120, "nectar_3", 4},
      {"8 gifts", 8, false, 240, "nectar_4", 8},
      {"a sender who is no friend counts but has no cell", 3, true, 90, "nectar_1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once, so each row tears down first and then sets up
    // again; the framework's final TearDown closes the last pair.
    TearDown();
    SetUp();
    // Eight friends, p1 to p8, cover the largest row. "stranger" is not among them.
    PlayingFriends(8);
    HoldGifts(c.gifts, c.stranger);
    Open();
    ASSERT_TRUE(GrabShown());
    EXPECT_FALSE(SendShown());
    EXPECT_EQ(GrabW()->fantasyCount, c.energy);
    EXPECT_EQ(GrabW()->countLabel->text(), std::to_string(c.energy));
    EXPECT_EQ(GrabW()->giftSprite->spriteName(), c.picture);
    // In the last row the stranger's gift adds its 30 energy, 3 x 30 = 90, while the grid shows
    // two cells.
    EXPECT_EQ(GrabCells(), c.cells);
    EXPECT_EQ(GrabW()->titleLabel->text(), Locale::e_(ViralFriendsGiftGrabWindow::kTitleKey));
  }
}

TEST_F(Viral, WithoutGiftsTheSendWindowOpensAtOnceAndWithoutSocialFriendsNothingOpens) {
  // No friends have been planted yet, so neither window has a reason to open.
  Open();
  EXPECT_FALSE(GrabShown());
  EXPECT_FALSE(SendShown()) << "only the built-in friend";
  PlayingFriends(2);
  Open();
  EXPECT_FALSE(GrabShown());
  EXPECT_TRUE(SendShown());
}

TEST_F(Viral, AMalformedGiftOpensNothing) {
  PlayingFriends(2);
  // Unlike the copy HoldGifts builds, this one has no limit beside the gift. The result also
  // differs from having no gifts at all, where the send window would open.
  uc->serverUserJsonFile() = json::parse(R"({"gifts": {"a": {"from": "p1", "time": 1}}})");
  Open();
  EXPECT_FALSE(GrabShown());
  EXPECT_FALSE(SendShown());
}

TEST_F(Viral, EnergyIsGrantedOnlyForATakeTheServerAnswered) {
  struct Case {
    const char* answer;
    int granted;
  };
  for (const Case& c : {Case{R"({"data": {"taken": 3}})", 90}, Case{"ERROR", 0}, Case{"<html>busy</html>", 0}}) {
    SCOPED_TRACE(c.answer);
    TearDown();
    SetUp();
    PlayingFriends(3);
    HoldGifts(3);
    Open();
    // Material 2 is the energy in the stock.
    const int before = stock->GetMaterialCount(2);
    // The answer is handed straight to the controller, which allows replies the local server would
    // not give. An error word and a page of HTML both count as no take, and the held gifts alone
    // grant nothing.
    controller->CollectGift(c.answer);
    RunFrames(2);
    EXPECT_EQ(stock->GetMaterialCount(2) - before, c.granted);
    EXPECT_TRUE(SendShown()) << "the send window opens either way";
  }
}

TEST_F(Viral, ALaterTakeFromTheGiftWindowGrantsNothingMore) {
  PlayingFriends(3);
  HoldGifts(3);
  Open();
  const int before = stock->GetMaterialCount(2);
  // Starts a take, so that the controller is waiting for an answer when the event is raised by
  // hand on the next line.
  controller->Grab();
  GiftManager::OnGrab().Invoke(R"({"data": {"taken": 3}})");
  RunFrames(2);
  EXPECT_EQ(stock->GetMaterialCount(2) - before, 90);
  // Closed so that the last check can tell whether the second answer opens it again.
  Send()->CloseWindow();
  // The event is shared with another window. The controller must have stopped listening after its
  // own answer, or the energy would be granted twice, 180 in place of 90, and the send window
  // would come back.
  GiftManager::OnGrab().Invoke(R"({"data": {"taken": 0}})");  // the gift window's get page
  RunFrames(2);
  EXPECT_EQ(stock->GetMaterialCount(2) - before, 90);
  EXPECT_FALSE(SendShown());
}

TEST_F(Viral, ClosingTheGrabWindowWithoutTakingChangesNothing) {
  PlayingFriends(3);
  HoldGifts(3);
  Open();
  const int energy = stock->GetMaterialCount(2);
  TapWidget(GrabW()->closeButton);
  EXPECT_FALSE(GrabShown());
  EXPECT_FALSE(SendShown());
  EXPECT_EQ(stock->GetMaterialCount(2), energy);
  // Closing does not use up the day, and no grab request reaches the server, so the gifts remain
  // to be taken.
  EXPECT_FALSE(eng::Prefs::HasKey(GiftManager::kViralGiftMidnightKey));
  EXPECT_EQ(Received("gift", "grab"), 0u);
}

// ---- the send window

TEST_F(Viral, BothTabsListThePlayingFriendsAllChosen) {
  PlayingFriends(5);
  Open();
  ASSERT_TRUE(SendShown());
  EXPECT_EQ(Cells(Send()->allFriendsGrid).size(), 5u);
  EXPECT_EQ(Cells(Send()->appFriendsGrid).size(), 5u);
  for (ViralFriendsGiftItem* item : Cells(Send()->allFriendsGrid)) EXPECT_TRUE(item->Marked());
  // The two id lists run in the same order as the cells. The app request is addressed by social id
  // and the server gift by user id.
  EXPECT_EQ(controller->selectFriendsSocialID, (std::vector<std::string>{"soc1", "soc2", "soc3", "soc4", "soc5"}));
  EXPECT_EQ(controller->selectFriendsUserID, (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5"}));
  EXPECT_TRUE(Send()->appFriendsButton->activeSelf());
  EXPECT_EQ(SendPicture(), ViralFriendsGiftWindow::kGiftPicture);
  EXPECT_EQ(Send()->titleLabel->text(), Locale::e_(ViralFriendsGiftWindow::kGiftTitleKey));
  EXPECT_EQ(Send()->allFriendsTab->spriteName(), "TabActive");
  EXPECT_EQ(Send()->appFriendsTab->spriteName(), "Tab");

  // The other tab chooses all of its friends again.
  TapWidget(Cells(Send()->allFriendsGrid)[0]->gameObject());
  TapWidget(Send()->appFriendsButton);
  EXPECT_EQ(controller->friendsSwitch, ViralFriendsGift::FriendsSwitch::APP_FRIENDS);
  EXPECT_EQ(controller->selectFriendsSocialID.size(), 5u);
  EXPECT_EQ(Send()->appFriendsTab->spriteName(), "TabActive");
  EXPECT_TRUE(Send()->appFriendsScroll->gameObject()->activeSelf());
  EXPECT_FALSE(Send()->allFriendsScroll->gameObject()->activeSelf());
  TapWidget(Send()->allFriendsButton);
  EXPECT_EQ(controller->friendsSwitch, ViralFriendsGift::FriendsSwitch::ALL_FRIENDS);
  EXPECT_TRUE(Send()->allFriendsScroll->gameObject()->activeSelf());
}

TEST_F(Viral, UnchoosingOneOfFiveDropsTheChooseAllMarkAndUnchoosingAllGreysTheSendButton) {
  PlayingFriends(5);
  Open();
  const auto cells = Cells(Send()->allFriendsGrid);
  TapWidget(cells[1]->gameObject());
  EXPECT_FALSE(cells[1]->Marked());
  EXPECT_FALSE(Send()->selectAll);
  EXPECT_FALSE(Send()->selectAllMark->activeSelf());
  // Four chosen friends are still enough to send; the button greys at none.
  EXPECT_TRUE(Send()->SendEnabled());
  EXPECT_EQ(SendLook(), "YellowBttnSliced");
  EXPECT_EQ(controller->selectFriendsSocialID, (std::vector<std::string>{"soc1", "soc3", "soc4", "soc5"}));
  EXPECT_EQ(controller->selectFriendsUserID, (std::vector<std::string>{"p1", "p3", "p4", "p5"}));
  // Index 1 is left out because it is already unchosen, and another tap would choose it again.
  for (std::size_t i : {0u, 2u, 3u, 4u}) TapWidget(cells[i]->gameObject());
  EXPECT_TRUE(controller->selectFriendsSocialID.empty());
  EXPECT_FALSE(Send()->SendEnabled());
  EXPECT_EQ(SendLook(), "GreyBttnSliced");
  // The button keeps its own name for the normal picture besides the sprite's, and both have to
  // turn grey together.
  EXPECT_EQ(Send()->sendButton->GetComponent<eng::ui::Button>()->normalSprite, "GreyBttnSliced");
  // Each send moves this number on, so finding it unchanged after the tap shows that no send ran,
  // not just that the window stayed open.
  const std::size_t openNumber = eng::Prefs::GetInt(GiftManager::kOpenNumberKey, 0);
  TapWidget(Send()->sendButton);
  EXPECT_TRUE(SendShown()) << "the grey button cannot be tapped";
  EXPECT_EQ(std::size_t(eng::Prefs::GetInt(GiftManager::kOpenNumberKey, 0)), openNumber);
  // Choosing one again and the choose-all box.
  TapWidget(cells[2]->gameObject());
  EXPECT_TRUE(Send()->SendEnabled());
  // With one of five chosen, the box chooses everybody; tapped again with everybody chosen, it
  // clears the whole choice.
  TapWidget(Send()->selectAllButton);
  EXPECT_TRUE(Send()->selectAll);
  EXPECT_EQ(controller->selectFriendsSocialID.size(), 5u);
  for (ViralFriendsGiftItem* item : cells) EXPECT_TRUE(item->Marked());
  TapWidget(Send()->selectAllButton);
  EXPECT_TRUE(controller->selectFriendsSocialID.empty());
  EXPECT_FALSE(Send()->SendEnabled());
}

TEST_F(Viral, InvitationModeHidesTheAppFriendsTabAndShowsTheLetter) {
  PlayingFriends(2);
  Open(true);
  ASSERT_TRUE(SendShown());
  EXPECT_FALSE(Send()->appFriendsButton->activeSelf());
  EXPECT_EQ(SendPicture(), ViralFriendsGiftWindow::kInvitePicture);
  EXPECT_EQ(Send()->titleLabel->text(), Locale::e_(ViralFriendsGiftWindow::kInviteTitleKey));
  // The letter is fitted into the picture's frame, so neither side may exceed it.
  EXPECT_LE(Send()->mailOrEnergy->width(), ViralFriendsGiftWindow::kPictureWidth);
  EXPECT_LE(Send()->mailOrEnergy->height(), ViralFriendsGiftWindow::kPictureHeight);
}

TEST_F(Viral, ASendGoesOutAsAServerGiftAndAnAppRequestOrAnInvitation) {
  struct Case {
    const char* what;
    bool invite, socialKeys;
    std::size_t serverGifts;
    std::vector<std::string> to;
  };
  const Case cases[] = {
      {"gifts to friends known by user id", false, false, 1, {"soc1", "soc2", "soc3"}},
      {"gifts to friends keyed by social id: the app request alone", false, true, 0, {"soc1", "soc2", "soc3"}},
      {"an invitation", true, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // With the second argument set, friends are keyed by social id and have no user id to offer.
    // The server gift has nobody to go to then, and the app request carries the gift alone.
    PlayingFriends(3, c.socialKeys);
    Open(c.invite);
    if (!c.socialKeys && !c.invite)
      EXPECT_EQ(controller->selectFriendsUserID, (std::vector<std::string>{"p1", "p2", "p3"}));
    if (c.socialKeys) EXPECT_TRUE(controller->selectFriendsUserID.empty());
    const std::size_t requests = Network().AppRequests().size();
    TapWidget(Send()->sendButton);
    EXPECT_FALSE(SendShown());
    // The request goes out after the checks have answered, hence the wait for exactly one more
    // than before.
    ASSERT_TRUE(RunUntil([&] { return Network().AppRequests().size() == requests + 1; }));
    // Lets outstanding requests reach the server before they are counted, which matters most for
    // the rows that expect none.
    Settle();
    EXPECT_EQ(Received("gift", "broadcast"), c.serverGifts);
    const auto& sent = Network().AppRequests().back();
    // An invitation names no recipients even though friends are chosen in the window.
    EXPECT_EQ(sent.to, c.to);
    EXPECT_EQ(sent.maxRecipients, std::optional<int>(30));
    EXPECT_EQ(sent.title, Locale::e_(c.invite ? ViralFriendsGift::kInviteTitleKey : ViralFriendsGift::kGiftTitleKey));
    EXPECT_EQ(sent.message,
              Locale::e_(c.invite ? ViralFriendsGift::kInviteMessageKey : ViralFriendsGift::kGiftMessageKey));
    EXPECT_EQ(eng::Prefs::GetInt(GiftManager::kOpenNumberKey, 0), 1);
    // The key holds the next midnight in whole days of 86400 seconds. A server time of 100000
    // would give 100000 - 13600 + 86400 = 172800. A time exactly at midnight gives the following
    // one.
    EXPECT_EQ(eng::Prefs::GetInt(GiftManager::kViralGiftMidnightKey, 0), kServerTime - kServerTime % 86400 + 86400);
  }
}

TEST_F(Viral, AnInvitationWithNobodyChosenDoesNothing) {
  PlayingFriends(2);
  Open(true);
  // Everybody is chosen on opening, so one tap on the box leaves nobody.
  TapWidget(Send()->selectAllButton);
  // Called directly because the grey button ignores taps; Send has to refuse an empty choice by
  // itself.
  controller->Send();
  EXPECT_TRUE(SendShown());
  EXPECT_EQ(eng::Prefs::GetInt(GiftManager::kOpenNumberKey, 0), 0);
}

TEST_F(Viral, EachSendMovesTheOpeningOnInACycleOfThree) {
  PlayingFriends(1, true);
  // After 3 the number goes back to 1, so 0 stands for a player who has not sent yet and does not
  // come round again.
  for (const auto& [before, after] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 1}}) {
    SCOPED_TRACE(before);
    eng::Prefs::SetInt(GiftManager::kOpenNumberKey, before);
    Open();
    ASSERT_TRUE(SendShown());
    controller->Send();
    EXPECT_EQ(eng::Prefs::GetInt(GiftManager::kOpenNumberKey, 0), after);
  }
}

TEST_F(Viral, OfflineTheNoInternetWindowOpensAndLoggedOutTheLoginNotice) {
  PlayingFriends(2);
  Open();
  // The connection is cut once the window is open, so the failure meets the send and not the
  // opening.
  Offline();
  TapWidget(Send()->sendButton);
  ASSERT_TRUE(RunUntil([&] { return NoInternetShown(); }, 20));
  EXPECT_TRUE(Network().AppRequests().empty());
  EXPECT_FALSE(SendShown());
  // The number moves on as the send starts, before the check has an answer, so a failed send still
  // uses up its turn.
  EXPECT_EQ(eng::Prefs::GetInt(GiftManager::kOpenNumberKey, 0), 1) << "the send counts already";
  wm->noInternetWindow()->gameObject()->SetActive(false);

  TearDown();
  SetUp();
  PlayingFriends(2);
  Open();
  // Logging out after the opening leaves the choice of friends in place and lets the send run into
  // the login check.
  Network().SetLoggedIn(false);
  TapWidget(Send()->sendButton);
  ASSERT_TRUE(RunUntil([&] { return LoginNoticeShown(); }));
  EXPECT_TRUE(Network().AppRequests().empty());
  Settle();
  EXPECT_EQ(Received("gift", "broadcast"), 1u) << "the server gift went out before the checks";
}

// ---- through the local server and the pointer stream

TEST_F(Viral, FriendsGiftsAreTakenThroughTheServerAndTheSendWindowFollows) {
  // A player without a user id goes by the device id, so the gifts must be addressed to the same
  // one for the read-back to find them.
  const std::string me = uc->userID.empty() ? eng::Device::UniqueId() : uc->userID;
  ASSERT_NO_FATAL_FAILURE(PushFrom(me, "soc-me", 3, "Me"));
  ASSERT_NO_FATAL_FAILURE(PushFrom("device-a", "soc1", 5, "Anna"));
  // Sends one request and keeps the game running until it is answered. A reply that cannot be
  // parsed becomes a null value, and the path lookup below then fails the assertion.
  const auto ask = [&](RequestFields fields) {
    auto res = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
    EXPECT_TRUE(RunUntil([&] { return res->finish(); }));
    auto v = eng::json::parse(res->resultString());
    return v ? *v : json::value();
  };
  // Three friends each send a gift; the read-back after the next push holds them.
  for (const char* from : {"device-a", "device-b", "device-c"})
    ask({{"ctr", "gift"}, {"act", "broadcast"}, {"uID", from}, {"wID", "81"}, {"friends", "[\"" + me + "\"]"},
         {"sID", "2"}, {"msg", "Gift"}, {"type", "FREE"}});
  const json::value reply = ask({{"ctr", "sync"}, {"act", "pop"}, {"uID", me}});
  const json::value* copy = eng::json::path(reply, {"data", "json"});
  ASSERT_NE(copy, nullptr);
  // The game's own read-back of the start may still be on its way: its answer lands before the
  // copy and the friends set here, not over them.
  ASSERT_TRUE(RunUntil([] { return WebRequestPost::InFlight() == 0; }));
  RunSeconds(1);  // its waiting routine looks at the finished answer a little later
  uc->serverUserJsonFile() = *copy;
  FriendTable t;
  // Anna is keyed by her social id and the other two by user id. The app request reaches all
  // three, while the server gift covers the two.
  t.Set("soc1", FacebookFriendData("Anna", "soc1", 5, "", "device-a"));
  t.Set("device-b", FacebookFriendData("Boris", "soc2", 6, "", "device-b"));
  t.Set("device-c", FacebookFriendData("Clara", "soc3", 7, "", "device-c"));
  static_cast<FacebookFriendsData&>(*friends->social).playingFriends = t;

  // An earlier send with its midnight 100 seconds in the past makes a new day, so the flow may
  // open by itself.
  eng::Prefs::SetInt(GiftManager::kOpenNumberKey, 1);
  eng::Prefs::SetInt(GiftManager::kViralGiftMidnightKey, int(kServerTime - 100));
  // This starts the delay. One second before its end nothing may be open, and half a second after
  // it the grab window must be.
  friends->AllFriendsLoaded();
  RunSeconds(GiftManager::kViralDelay - 1);
  EXPECT_FALSE(GrabShown());
  RunSeconds(1.5);
  ASSERT_TRUE(GrabShown()) << "about 15 s after the friends are known";
  RunSeconds(Window::kPopInSeconds + 0.1);
  EXPECT_EQ(GrabW()->fantasyCount, 90);
  EXPECT_EQ(GrabCells(), 3u);
  const int energy = stock->GetMaterialCount(2);
  TapWidget(GrabW()->takeButton);
  EXPECT_FALSE(GrabShown());
  // The take goes to the local server, and the send window follows its answer, so the test has to
  // wait here.
  ASSERT_TRUE(RunUntil([&] { return SendShown(); }));
  EXPECT_EQ(stock->GetMaterialCount(2) - energy, 90);
  RunSeconds(Window::kPopInSeconds + 0.1);
  const std::size_t requests = Network().AppRequests().size();
  TapWidget(Send()->sendButton);
  ASSERT_TRUE(RunUntil([&] { return Network().AppRequests().size() == requests + 1; }));
  EXPECT_EQ(Network().AppRequests().back().to, (std::vector<std::string>{"soc1", "soc2", "soc3"}));
  EXPECT_EQ(eng::Prefs::GetInt(GiftManager::kOpenNumberKey, 0), 2);
  Settle();
  // Three broadcasts come from the friends above and one from this send: a single request carries
  // both recipients, hence 4 and not 5.
  EXPECT_EQ(Received("gift", "broadcast"), 4u) << "a server gift to the two known by user id";
}

// ---- pictures

class ViralLooks : public Viral {
 protected:
  // The English table is set after the scene is up and before a window opens, so its texts are in
  // English. If the resource cannot be loaded, the table is empty.
  void SetUp() override {
    Viral::SetUp();
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  }
};

TEST_F(ViralLooks, TheGrabWindowWithThreeGifts) {
  PlayingFriends(3);
  HoldGifts(3);
  Open();
  RunSeconds(1.5);
  ExpectFrameMatchesGolden("viral_gift_grab_window", 720, 1280);
}

TEST_F(ViralLooks, TheSendWindowInInvitationMode) {
  PlayingFriends(5);
  Open(true);
  // One unchosen friend puts both kinds of cell and the cleared choose-all box into the picture.
  TapWidget(Cells(Send()->allFriendsGrid)[1]->gameObject());
  RunSeconds(1.5);
  ExpectFrameMatchesGolden("viral_gift_send_window_invite", 720, 1280);
}

}  // namespace
}  // namespace sky::test
