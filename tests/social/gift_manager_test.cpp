// Free gifts between friends: the received gifts read from the server's copy, the send and take
// requests with their answers passed on whole, the gift window's give and get pages from their
// template (pages of eight, page buttons, arrows, a cell's tap), the get page after a send, and the
// once-a-scene opening of the viral flow with its waits and its day count. The local server keeps
// the gifts: a gift sent from one player shows in the other's read-back until taken.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/locale.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/sprite.h"
#include "save/user_controller.h"
#include "social/facebook_friends_data.h"
#include "social/friends_panel.h"
#include "social/gift_manager.h"
#include "social/gift_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "social/viral_friends_gift.h"
#include "stock/stock.h"
#include "social_fixture.h"
#include "support/golden.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// The parse throws on malformed text, so a slip in a test's own literal fails that test at once
// and never reaches ReadGifts as a case.
json::value GiftCopy(std::string_view text) { return json::parse(text); }

// Rows come out in the table's own iteration order, so comparing them checks the order of the
// senders as well as their times.
std::vector<std::pair<std::string, std::int64_t>> GiftRows(const GiftTable& t) {
  std::vector<std::pair<std::string, std::int64_t>> out;
  for (const auto& [sender, time] : t) out.emplace_back(sender, time);
  return out;
}

using GiftRowList = std::vector<std::pair<std::string, std::int64_t>>;

// Covers the loads that succeed. A copy with no "gifts" member counts as success with an empty
// table, while a "gifts" object has to carry its "limit", which sits beside the gifts and is never
// taken for a sender.
TEST(GiftLoad, GiftsAreReadInOrderUpToTheLimitAndASenderKeepsItsLatestTime) {
  struct Case {
    const char* what;
    const char* copy;
    GiftRowList gifts;
  };
  // The limit counts gifts in document order: with limit 2, s1 and s2 are read and s3 is dropped,
  // and limit 0 reads none. For a repeated sender the larger time stays, so 100 then 90 gives 100.
  // Numbers may also arrive as text, "200" reading as 200.
  const Case cases[] = {
      {"no gifts at all", R"({"user": {}})", {}},
      {"only the limit", R"({"gifts": {"limit": 50}})", {}},
      {"limit 0", R"({"gifts": {"a": {"from": "s1", "time": 100}, "limit": 0}})", {}},
      {"two of one sender: 100 then 90", R"({"gifts": {"a": {"from": "s1", "time": 100},
        "b": {"from": "s1", "time": 90}, "limit": 50}})", {{"s1", 100}}},
      {"the limit cuts", R"({"gifts": {"a": {"from": "s1", "time": 1}, "b": {"from": "s2", "time": 2},
        "c": {"from": "s3", "time": 3}, "limit": 2}})", {{"s1", 1}, {"s2", 2}}},
      {"times as text, in document order", R"({"gifts": {"z": {"from": "s2", "time": "200"},
        "a": {"from": "s1", "time": 300}, "limit": "50"}})", {{"s2", 200}, {"s1", 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh table for each case, because ReadGifts merges into what the table already holds.
    GiftTable gifts;
    std::string error;
    EXPECT_TRUE(ReadGifts(GiftCopy(c.copy), gifts, &error)) << error;
    EXPECT_EQ(GiftRows(gifts), c.gifts);
  }
}

// One table goes through three loads. In the second, s1 comes with 90 and keeps 100, s2 is absent
// and stays, and s3 is added at the end. In the third, s2 rises from 50 to 60 and keeps its second
// place.
TEST(GiftLoad, ALaterLoadOnlyRaisesATimeAndNeverRemovesASender) {
  GiftTable gifts;
  ASSERT_TRUE(ReadGifts(GiftCopy(R"({"gifts": {"a": {"from": "s1", "time": 100},
    "b": {"from": "s2", "time": 50}, "limit": 50}})"), gifts));
  ASSERT_TRUE(ReadGifts(GiftCopy(R"({"gifts": {"a": {"from": "s1", "time": 90},
    "b": {"from": "s3", "time": 70}, "limit": 50}})"), gifts));
  EXPECT_EQ(GiftRows(gifts), (GiftRowList{{"s1", 100}, {"s2", 50}, {"s3", 70}}));
  ASSERT_TRUE(ReadGifts(GiftCopy(R"({"gifts": {"a": {"from": "s2", "time": 60}, "limit": 50}})"), gifts));
  EXPECT_EQ(GiftRows(gifts), (GiftRowList{{"s1", 100}, {"s2", 60}, {"s3", 70}}));
}

// Covers the loads that fail. The table is not rolled back: what was read before the bad gift
// remains, so a caller that gets false may still hold new senders.
TEST(GiftLoad, AMalformedGiftStopsTheLoadAndKeepsTheSendersReadBeforeIt) {
  struct Case {
    const char* what;
    const char* copy;
    GiftRowList kept;
  };
  // Without a limit nothing is kept although both gifts are well formed, so the limit is needed
  // before the first gift is stored. In the cases that keep s1, the faulty gift is the second one.
  const Case cases[] = {
      {"no limit", R"({"gifts": {"a": {"from": "s1", "time": 1}, "b": {"from": "s2", "time": 2}}})", {}},
      {"no from", R"({"gifts": {"a": {"from": "s1", "time": 1}, "b": {"time": 2}, "limit": 50}})", {{"s1", 1}}},
      {"a time with a fraction", R"({"gifts": {"a": {"from": "s1", "time": 1}, "b": {"from": "s2", "time": 2.5},
        "limit": 50}})", {{"s1", 1}}},
      {"a time that is no number", R"({"gifts": {"a": {"from": "s1", "time": "soon"}, "limit": 50}})", {}},
      {"gifts that are no object", R"({"gifts": [1, 2]})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GiftTable gifts;
    std::string error;
    EXPECT_FALSE(ReadGifts(GiftCopy(c.copy), gifts, &error));
    // A failing load has to say why; an empty message with a false result would break the callers
    // that print it.
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(GiftRows(gifts), c.kept);
  }
}

// Scene with a GiftManager, a loaded island and a logged-in player, plus helpers that open the
// gift window and read its cells.
class Gifts : public SocialTest {
 protected:
  // The base class fills the scene first, and the manager is added last. The fixture keeps only a
  // plain pointer to the component and never deletes it.
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override {
    SocialTest::AddToScene(camera, island);
    AddFriendPictures();
    gm = eng::GameObject::Create("GiftManager")->AddComponent<GiftManager>();
  }
  // Both stored keys are removed before the island loads, so an opening number or midnight left by
  // another test can't decide what happens here. The run then goes just past the friends manager's
  // initialization delay, and phase -1 stands for no tutorial running.
  void SetUp() override {
    SocialTest::SetUp();
    eng::Prefs::DeleteKey(GiftManager::kOpenNumberKey);
    eng::Prefs::DeleteKey(GiftManager::kViralGiftMidnightKey);
    LoadIsland();
    RunSeconds(SocialFriendsManager::kInitializationDelay + 0.1);
    uc->tutorialPhase = -1;
    Network().SetLoggedIn(true, {"public_profile", FacebookFriendsData::kPublishPermission});
  }
  // The two events are static and outlive a test, while the handlers added to them capture that
  // test's local vectors by reference. Left in place, they would write to dead objects at the next
  // answer.
  void TearDown() override {
    GiftManager::OnSend().Clear();
    GiftManager::OnGrab().Clear();
    SocialTest::TearDown();
  }
  // Replaces the server's copy and loads it. The load merges, so a second call adds to the gifts
  // already held and can't be used to empty them.
  void HoldGifts(std::string_view gifts) {
    uc->serverUserJsonFile() = json::parse(gifts);
    gm->LoadGifts();
  }
  // Activates the window's object, fills the give page and runs two frames before handing the
  // window over. A missing window is reported with EXPECT, since ASSERT can't be used in a
  // function that returns a value, so callers must check for null.
  GiftWindow* OpenGive() {
    GiftWindow* w = wm->giftWindow();
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    w->gameObject()->SetActive(true);
    w->InitializationGive();
    RunFrames(2);
    return w;
  }
  // Children without a FriendItem are skipped, and a page that doesn't exist throws through at()
  // instead of reading out of range.
  static std::vector<FriendItem*> Cells(const GiftWindow* w, std::size_t page) {
    std::vector<FriendItem*> out;
    for (eng::GameObject* cell : w->containersTransform.at(page)->children())
      if (auto* item = cell->GetComponent<FriendItem>()) out.push_back(item);
    return out;
  }
  // Counts the cells in use on each page, isFree marking an empty one. Nine friends give {8, 1},
  // so the length of the result is also the number of pages.
  static std::vector<int> FilledPerPage(const GiftWindow* w) {
    std::vector<int> out;
    for (std::size_t p = 0; p < w->containersTransform.size(); ++p) {
      int filled = 0;
      for (FriendItem* item : Cells(w, p)) filled += item->isFree ? 0 : 1;
      out.push_back(filled);
    }
    return out;
  }
  // Fields stay in the order they were put in the request, as "key=value", so a test can pin the
  // order too.
  static std::vector<std::string> RequestValues(const GiftManager* g) {
    std::vector<std::string> out;
    for (const auto& [key, value] : g->lastRequest) out.push_back(key + "=" + value);
    return out;
  }
  bool WindowShown() const { return wm->giftWindow() && wm->giftWindow()->isShown(); }

  GiftManager* gm = nullptr;
};

// All three cases run in one scene, so each pass also shows that the window rebuilds its pages
// correctly after being closed.
TEST_F(Gifts, TheGivePageListsEveryFriendChosenInPagesOfEight) {
  struct Case {
    int playing;  // besides the built-in friend
    // Used cells per page; its length is the expected number of pages.
    std::vector<int> filled;
    std::size_t empty;
    bool arrows;
  };
  // The built-in friend adds one to each count. Seven others make 8, exactly one full page with no
  // arrows; eight make 9, so a second page opens with 1 used and 7 empty cells; none leaves 1 used
  // and 7 empty.
  for (const Case& c : {Case{7, {8}, 0, false}, Case{8, {8, 1}, 7, true}, Case{0, {1}, 7, false}}) {
    SCOPED_TRACE(c.playing + 1);
    PlayingFriends(c.playing);
    GiftWindow* w = OpenGive();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(FilledPerPage(w), c.filled);
    EXPECT_EQ(w->emptyFriends.size(), c.empty);
    ASSERT_FALSE(w->friendsIds.empty());
    EXPECT_EQ(w->friendsIds.front(), "1") << "the built-in friend is one of them";
    EXPECT_EQ(w->friendsIds.size(), std::size_t(c.playing + 1)) << "every friend starts chosen";
    // The mark shows on exactly the used cells, which matches everyone starting chosen.
    for (FriendItem* cell : Cells(w, 0)) EXPECT_EQ(cell->mark->activeSelf(), !cell->isFree);
    std::vector<std::string> names;
    for (eng::GameObject* b : w->allButtons) names.push_back(b->name());
    // Page buttons are named from 1, although the pages themselves are indexed from 0.
    const std::vector<std::string> expected =
        c.filled.size() == 1 ? std::vector<std::string>{"1"} : std::vector<std::string>{"1", "2"};
    EXPECT_EQ(names, expected);
    // The window opens on the first page, so button 0 has the current colour and the larger scale,
    // 0.6 against 0.5 for the other.
    const auto* current = w->allButtons[0]->GetComponent<eng::ui::Sprite>();
    EXPECT_EQ(current->color(), GiftWindow::kCurrentPageColor);
    EXPECT_FLOAT_EQ(w->allButtons[0]->localScale().x, 0.6f);
    if (w->allButtons.size() > 1) {
      EXPECT_EQ(w->allButtons[1]->GetComponent<eng::ui::Sprite>()->color(), eng::Color::white());
      EXPECT_FLOAT_EQ(w->allButtons[1]->localScale().x, 0.5f);
    }
    EXPECT_EQ(w->nextButton->activeSelf(), c.arrows);
    EXPECT_FALSE(w->prevButton->activeSelf());
    EXPECT_TRUE(w->sendButton->activeSelf());
    EXPECT_FALSE(w->grabButton->activeSelf());
    EXPECT_EQ(w->titleLabel->text(), Locale::e_(GiftWindow::kGiveTitleKey));
    // Closed before the next case, with two frames for the hiding to take effect; otherwise the
    // next pass would start with this one's ids and buttons.
    w->CloseWindow();
    RunFrames(2);
    EXPECT_TRUE(w->friendsIds.empty() && w->allButtons.empty()) << "a hiding drops the pages and the choice";
  }
}

// The choice starts as 1, p1, p2. Tapping the second cell removes p1; tapping it again appends p1
// at the end, so friendsIds follows the order of choosing, not the order of the cells.
TEST_F(Gifts, ACellsTapUnchoosesItsFriendAndTheNextChoosesItAgain) {
  PlayingFriends(2);
  GiftWindow* w = OpenGive();
  ASSERT_NE(w, nullptr);
  FriendItem* second = Cells(w, 0).at(1);
  second->OnClick();
  EXPECT_FALSE(second->mark->activeSelf());
  EXPECT_EQ(w->friendsIds, (std::vector<std::string>{"1", "p2"}));
  second->OnClick();
  EXPECT_TRUE(second->mark->activeSelf());
  EXPECT_EQ(w->friendsIds, (std::vector<std::string>{"1", "p2", "p1"}));
}

// Both senders are given a cell in gift order. The stranger can't be matched to a known friend, so
// the second cell stays free instead of the list closing up.
TEST_F(Gifts, TheGetPageListsTheSendersAndASenderWhoIsNoFriendTakesAnEmptyCell) {
  PlayingFriends(2);
  HoldGifts(R"({"gifts": {"a": {"from": "p2", "time": 100}, "b": {"from": "stranger", "time": 120},
    "limit": 50}})");
  GiftWindow* w = wm->giftWindow();
  ASSERT_NE(w, nullptr);
  w->gameObject()->SetActive(true);
  w->InitializationGet();
  RunFrames(2);
  const std::vector<FriendItem*> cells = Cells(w, 0);
  // An ASSERT, because the lines below index the cells directly.
  ASSERT_EQ(cells.size(), 8u);
  EXPECT_FALSE(cells[0]->isFree);
  EXPECT_EQ(cells[0]->userId, "p2");
  EXPECT_TRUE(cells[1]->isFree) << "the stranger's cell shows empty";
  EXPECT_TRUE(w->friendsIds.empty()) << "the get page chooses nobody";
  EXPECT_FALSE(w->sendButton->activeSelf());
  EXPECT_TRUE(w->grabButton->activeSelf());
  EXPECT_EQ(w->titleLabel->text(), Locale::e_(GiftWindow::kGetTitleKey));
  EXPECT_EQ(w->buttonLabel->text(), Locale::e_(GiftWindow::kGetButtonKey));
}

// Pages lie 600 apart to the left: x = -600 is page 1 and -1200 page 2. The 21 friends fill 8 + 8
// + 5 cells, so page 2 is the last, and -5000 is held to it. The previous arrow is off on page 0
// and the next arrow on page 2.
TEST_F(Gifts, ARowPositionNamesItsPageAndOnePastTheEndTheLast) {
  PlayingFriends(20);  // 21 friends: three pages
  GiftWindow* w = OpenGive();
  ASSERT_NE(w, nullptr);
  struct Case {
    float x;
    int page;
    bool prev, next;
  };
  for (const Case c : {Case{-1200, 2, true, false}, Case{-600, 1, true, true}, Case{0, 0, false, true},
                       Case{-5000, 2, true, false}}) {
    SCOPED_TRACE(c.x);
    w->UpdatePageNumber(c.x);
    EXPECT_EQ(w->openPage, c.page);
    EXPECT_EQ(w->currentPageButton, w->allButtons[std::size_t(c.page)]);
    EXPECT_FLOAT_EQ(w->currentPageButton->localScale().x, 0.6f);
    EXPECT_EQ(w->prevButton->activeSelf(), c.prev);
    EXPECT_EQ(w->nextButton->activeSelf(), c.next);
  }
}

// Checks each request as soon as it is made, through lastRequest, and then waits for its answer to
// reach the static events.
TEST_F(Gifts, TheRequestsCarryTheirFieldsInOrderAndTheAnswersArePassedOnWhole) {
  std::vector<std::string> sent, grabbed;
  GiftManager::OnSend().Add([&](const std::string& a) { sent.push_back(a); });
  GiftManager::OnGrab().Add([&](const std::string& a) { grabbed.push_back(a); });
  uc->userID = "me";
  gm->GrabGifts();
  EXPECT_EQ(RequestValues(gm), (std::vector<std::string>{"ctr=gift", "act=grab", "uID=me", "time=0"}))
      << "no gifts: time 0";
  ASSERT_TRUE(RunUntil([&] { return grabbed.size() == 1; }));
  HoldGifts(R"({"gifts": {"a": {"from": "p1", "time": 1700000100}, "b": {"from": "p2", "time": 1700000200},
    "limit": 50}})");
  // The latest time among all the senders, here p2's; it becomes the "time" field of the next
  // take.
  EXPECT_EQ(gm->GetLastGiftTime(), 1700000200);
  gm->SendGifts({"1", "p2"});
  EXPECT_EQ(RequestValues(gm), (std::vector<std::string>{"ctr=gift", "act=broadcast", "uID=me",
                                                         "wID=" + eng::SceneManager::ActiveSceneName(),
                                                         R"(friends=["1","p2"])", "sID=2", "msg=Gift", "type=FREE"}));
  ASSERT_TRUE(RunUntil([&] { return sent.size() == 1; }));
  EXPECT_TRUE(eng::json::parse(sent[0]).has_value()) << sent[0];
  gm->GrabGifts();
  EXPECT_EQ(gm->lastRequest.back().second, "1700000200");
  // With the server stopped the request fails, and the text "ERROR" arrives through the same
  // OnSend event, so a handler has to tell it from a JSON reply.
  server.stop();
  gm->SendGifts({});
  ASSERT_TRUE(RunUntil([&] { return sent.size() == 2; }));
  EXPECT_EQ(sent[1], "ERROR") << "a failure is passed on like any answer";
}

TEST_F(Gifts, AGiveSendsToTheChosenThenTheGetPageOpensFiveSecondsLaterOnlyWithGifts) {
  PlayingFriends(2);
  // The pass without gifts has to come first: held gifts are merged and never removed by a load,
  // so they couldn't be cleared for a later pass.
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "gifts held" : "no gifts");
    if (held) HoldGifts(R"({"gifts": {"a": {"from": "p1", "time": 1699999000}, "limit": 50}})");
    GiftWindow* w = OpenGive();
    ASSERT_NE(w, nullptr);
    const std::size_t before = Received("gift", "broadcast");
    w->SendGifts();
    EXPECT_FALSE(WindowShown()) << "the give closes the window";
    ASSERT_TRUE(RunUntil([&] { return Received("gift", "broadcast") == before + 1; }));
    // Looks half a second before the delay ends and half a second after, which pins both that the
    // page waits and that it then opens.
    RunSeconds(GiftManager::kGetPageDelay - 0.5);
    EXPECT_FALSE(WindowShown());
    RunSeconds(1);
    EXPECT_EQ(WindowShown(), held);
    // Without gifts no get page opened, so there is nothing to take.
    if (!held) continue;
    EXPECT_TRUE(w->grabButton->activeSelf());
    const std::size_t grabs = Received("gift", "grab");
    w->GrabGifts();
    EXPECT_FALSE(WindowShown()) << "the take closes the window";
    ASSERT_TRUE(RunUntil([&] { return Received("gift", "grab") == grabs + 1; }));
  }
}

// timeGet is the earliest moment the page may open again. Ten seconds ahead of the server's time
// keeps it shut even after the full delay; ten seconds behind lets the same call open it.
TEST_F(Gifts, TheGetPageWaitsForTheTimeItWasLastTaken) {
  HoldGifts(R"({"gifts": {"a": {"from": "p1", "time": 1699999000}, "limit": 50}})");
  gm->loadedGiftTimes.timeGet = kServerTime + 10;
  gm->Grab();
  RunSeconds(GiftManager::kGetPageDelay + 1);
  EXPECT_FALSE(WindowShown());
  gm->loadedGiftTimes.timeGet = kServerTime - 10;
  gm->Grab();
  RunSeconds(GiftManager::kGetPageDelay + 1);
  EXPECT_TRUE(WindowShown());
}

TEST_F(Gifts, TheGivePageRoutineOpensItFiveSecondsLater) {
  PlayingFriends(1);
  gm->StartCoroutine(gm->WaitToOpen(), "WaitToOpen");
  RunSeconds(GiftManager::kGivePageDelay - 0.5);
  EXPECT_FALSE(WindowShown());
  RunSeconds(1);
  ASSERT_TRUE(WindowShown());
  // Everyone being chosen also proves it is the give page, as the get page chooses nobody.
  EXPECT_EQ(wm->giftWindow()->friendsIds, (std::vector<std::string>{"1", "p1"}));
}

// An empty optional means the copy was malformed, while an empty table means a sound copy with no
// gifts. The malformed copy still adds p2, read before the gift that lacks "from".
TEST_F(Gifts, LoadGiftsGivesNoneForAMalformedCopyAndKeepsWhatWasRead) {
  HoldGifts(R"({"gifts": {"a": {"from": "p1", "time": 100}, "limit": 50}})");
  uc->serverUserJsonFile() = json::parse(R"({"gifts": {"a": {"from": "p2", "time": 5}, "b": {"time": 6}, "limit": 50}})");
  EXPECT_FALSE(gm->LoadGifts().has_value()) << "the caller's step does not go on";
  EXPECT_EQ(GiftRows(gm->gifts), (GiftRowList{{"p1", 100}, {"p2", 5}}));
  uc->serverUserJsonFile() = json::parse(R"({"user": {}})");
  const std::optional<GiftTable> none = gm->LoadGifts();
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty()) << "a copy without gifts gives an empty table";
  // The result describes the copy just read, not the held table, which is why one is empty while
  // the other has 2 senders.
  EXPECT_EQ(gm->gifts.Count(), 2u) << "and leaves the held ones";
}

TEST_F(Gifts, CollectedGiftsGoIntoTheStockAndTheGetPageWaitsForTheNextMidnight) {
  Stock* stock = Stock::instance();
  ASSERT_NE(stock, nullptr);
  const int coins = stock->GetMaterialCount(3);
  gm->CollectGifts({{3, 50}});
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 50);
  // The first UTC midnight after the server's time. For 1700000000 the remainder is 80000, so the
  // day began at 1699920000 and the result is 1700006400. A time exactly on midnight gives the
  // midnight a day later.
  EXPECT_EQ(gm->loadedGiftTimes.timeGet, kServerTime - kServerTime % 86400 + 86400);
}

// ---- the viral flow's opening ----

class ViralOpening : public Gifts {
 protected:
  ViralFriendsGift* Viral() { return wm->viralFriendsGift(); }
  // Gives -1 while there is no viral window. Callers expecting no opening raise that to 0 with
  // std::max, so a window that was never made counts as not opened.
  int Openings() {
    ViralFriendsGift* v = Viral();
    return v ? v->openings : -1;
  }
  // Fires the event by hand, standing in for the end of the read of the friends who play.
  void Raise() { sn->finishedReadAppFriend.Invoke(sn); }
};

// The first arming only stores number 1 and the next midnight. After that the window opens once
// the stored midnight has passed: number 2 opens it plainly, number 3 with the invitation. An
// opening leaves the number as it was.
TEST_F(ViralOpening, TheFirstArmingStoresTheNextMidnightAndOpensNothingALaterDayOpens) {
  struct Case {
    const char* what;
    int openNumber;        // -1: never armed
    std::int64_t midnight; // stored "viralGiftMidnight"
    int opened;
    bool invite;
    int openNumberAfter;
  };
  const std::int64_t next = kServerTime - kServerTime % 86400 + 86400;
  const Case cases[] = {
      {"the first arming", -1, 0, 0, false, 1},
      {"before the stored midnight", 2, next, 0, false, 2},
      {"a later day, the second opening", 2, kServerTime - 100, 1, false, 2},
      {"a later day, the third opening invites", 3, kServerTime - 100, 1, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases share one set of stored values, so the number is deleted first; a case with -1 then
    // really starts without one.
    eng::Prefs::DeleteKey(GiftManager::kOpenNumberKey);
    eng::Prefs::SetInt(GiftManager::kViralGiftMidnightKey, int(c.midnight));
    if (c.openNumber >= 0) eng::Prefs::SetInt(GiftManager::kOpenNumberKey, c.openNumber);
    // The opening count runs on through the cases, so each compares the difference rather than the
    // total.
    const int before = std::max(Openings(), 0);
    gm->StartCoroutine(gm->TryOpenViralWindow(), "TryOpenViralWindow");
    RunSeconds(GiftManager::kViralDelay + 0.5);
    EXPECT_EQ(std::max(Openings(), 0) - before, c.opened);
    // Asked only after an opening, since Viral() may still be null before the first.
    if (c.opened) EXPECT_EQ(Viral()->sendInvite(), c.invite);
    EXPECT_EQ(eng::Prefs::GetInt(GiftManager::kOpenNumberKey, 0), c.openNumberAfter);
    if (c.openNumber < 0) EXPECT_EQ(eng::Prefs::GetInt(GiftManager::kViralGiftMidnightKey, 0), next);
  }
}

// The coroutine itself can open the window repeatedly in one scene, as two of the cases above do.
// The limit of one lies on the path from this event, so the test raises the event twice instead of
// starting the coroutine.
TEST_F(ViralOpening, ItIsTriedOnceASceneWhenTheFriendsWhoPlayAreKnown) {
  eng::Prefs::SetInt(GiftManager::kOpenNumberKey, 1);
  eng::Prefs::SetInt(GiftManager::kViralGiftMidnightKey, int(kServerTime - 100));
  friends->AllFriendsLoaded();
  Raise();
  RunSeconds(GiftManager::kViralDelay + 1);
  EXPECT_EQ(Openings(), 1) << "the friends' answer raises it, once";
  Raise();
  RunSeconds(GiftManager::kViralDelay + 1);
  EXPECT_EQ(Openings(), 1);
}

// One coroutine is held back first by the tutorial and then by an open window, and opens once both
// are gone. Two more are then started under conditions that end them for good.
TEST_F(ViralOpening, ItWaitsOutTheTutorialAndOpenWindowsAndEndsLoggedOutOrOnAFriendsIsland) {
  eng::Prefs::SetInt(GiftManager::kOpenNumberKey, 1);
  eng::Prefs::SetInt(GiftManager::kViralGiftMidnightKey, int(kServerTime - 100));
  uc->tutorialPhase = 4;
  gm->StartCoroutine(gm->TryOpenViralWindow(), "TryOpenViralWindow");
  RunSeconds(60);
  EXPECT_EQ(std::max(Openings(), 0), 0) << "the tutorial runs";
  uc->tutorialPhase = -1;
  // The end of the tutorial is seen at the next 5 s step, then 15 s go by.
  GiftWindow* w = OpenGive();
  // One tutorial step plus the whole delay plus a second, so by now only the open window can be
  // holding it back.
  RunSeconds(GiftManager::kTutorialStep + GiftManager::kViralDelay + 1);
  EXPECT_EQ(std::max(Openings(), 0), 0) << "a window is open";
  w->CloseWindow();
  RunSeconds(GiftManager::kWindowStep + 0.1);
  EXPECT_EQ(Openings(), 1);

  struct Case {
    const char* what;
    bool loggedIn, friendWorld;
  };
  // The second case is logged in, so the friend's island alone has to stop the opening. In both
  // the count stays at the 1 reached above.
  for (const Case& c : {Case{"logged out", false, false}, Case{"on a friend's island", true, true}}) {
    SCOPED_TRACE(c.what);
    Network().SetLoggedIn(c.loggedIn, {"public_profile"});
    App::instance()->isFriendWorld = c.friendWorld;
    gm->StartCoroutine(gm->TryOpenViralWindow(), "TryOpenViralWindow");
    RunSeconds(GiftManager::kViralDelay + 1);
    EXPECT_EQ(Openings(), 1);
    // App is a shared instance, so the flag is put back before anything else runs with it.
    App::instance()->isFriendWorld = false;
  }
}

// ---- the local server keeps the gifts ----

TEST_F(Gifts, AGiftSentFromOnePlayerShowsInTheOthersReadBackUntilTaken) {
  ASSERT_NO_FATAL_FAILURE(PushFrom("device-a", "fk-a", 5, "Anna"));
  ASSERT_NO_FATAL_FAILURE(PushFrom("device-b", "fk-b", 7, "Boris"));
  // Posts the fields and runs the scene until the request finishes. A reply that doesn't parse is
  // reported and comes back as a JSON null, so the test carries on to its own checks.
  const auto ask = [&](RequestFields fields) {
    auto res = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
    EXPECT_TRUE(RunUntil([&] { return res->finish(); }));
    auto v = eng::json::parse(res->resultString());
    EXPECT_TRUE(v) << res->resultString();
    return v ? *v : json::value();
  };
  // The player's copy sits under data.json in the reply. It is returned by value because the
  // pointer leads into the local reply, which ends with the lambda.
  const auto readBack = [&](const char* uid) {
    json::value reply = ask({{"ctr", "sync"}, {"act", "pop"}, {"uID", uid}});
    const json::value* copy = eng::json::path(reply, {"data", "json"});
    return copy ? *copy : json::value();
  };
  // To B by social id, to nobody the server knows, and to the built-in friend.
  ask({{"ctr", "gift"}, {"act", "broadcast"}, {"uID", "device-a"}, {"wID", "81"},
       {"friends", R"(["fk-b","nobody","1"])"}, {"sID", "2"}, {"msg", "Gift"}, {"type", "FREE"}});
  json::value copy = readBack("device-b");
  GiftTable gifts;
  std::string error;
  ASSERT_TRUE(ReadGifts(copy, gifts, &error)) << error << " " << json::serialize(copy);
  ASSERT_EQ(gifts.Count(), 1u);
  // The request named the sender as device-a, but the gift is stored under its social id fk-a. The
  // pointer stays good for the takes below because this table isn't changed again.
  const std::int64_t* time = gifts.Find("fk-a");
  ASSERT_NE(time, nullptr) << "the sender by its social id: " << json::serialize(copy);
  const json::object& stored = eng::json::find(copy, "gifts")->as_object();
  EXPECT_EQ((stored.end() - 1)->key(), "limit");
  const json::value sender = readBack("device-a");
  EXPECT_EQ(eng::json::find(sender, "gifts"), nullptr) << "the sender holds none";

  // By user id: B holds two; a take up to a time before them takes none, up to their time both.
  ask({{"ctr", "gift"}, {"act", "broadcast"}, {"uID", "device-a"}, {"wID", "81"}, {"friends", R"(["device-b"])"},
       {"sID", "2"}, {"msg", "Gift"}, {"type", "FREE"}});
  // Counts the members of "gifts", the limit included, so two gifts give 3 and none gives 1.
  const auto held = [&] {
    const json::value user = readBack("device-b");
    return eng::json::find(user, "gifts")->as_object().size();
  };
  EXPECT_EQ(held(), 3u) << "two gifts and the limit";
  // A take clears gifts up to the given time. One second before the first gift removes nothing;
  // five seconds after it covers the second gift too, sent moments later.
  ask({{"ctr", "gift"}, {"act", "grab"}, {"uID", "device-b"}, {"time", std::to_string(*time - 1)}});
  EXPECT_EQ(held(), 3u);
  ask({{"ctr", "gift"}, {"act", "grab"}, {"uID", "device-b"}, {"time", std::to_string(*time + 5)}});
  EXPECT_EQ(held(), 1u) << "only the limit is left";
  GiftTable none;
  ASSERT_TRUE(ReadGifts(readBack("device-b"), none));
  EXPECT_TRUE(none.empty());
}

TEST_F(Gifts, TheGivePageWithNineFriendsLooksRight) {
  // The English table is set before the window opens, so its labels are looked up in it. A missing
  // file falls back to an empty table.
  Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  // The built-in friend's name was looked up before this test's language table was set.
  if (FacebookFriendData* zozuda = friends->defaultNeighbors.Find(SocialFriendsManager::kDefaultFriendKey))
    zozuda->aka = Locale::e_(SocialFriendsManager::kDefaultFriendNameKey);
  // Eight and the built-in friend make nine, so the picture shows a full first page, two page
  // buttons and the next arrow.
  PlayingFriends(8);
  GiftWindow* w = OpenGive();
  ASSERT_NE(w, nullptr);
  Cells(w, 0).at(2)->OnClick();  // one friend left out
  RunSeconds(1.5);
  ExpectFrameMatchesGolden("gift_window_give_page", 720, 1280);
}

}  // namespace
}  // namespace sky::test
