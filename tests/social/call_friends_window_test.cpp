// The call-friends window from its template: its pages of eight playing friends with a social key,
// the last page filled with empty cells, the page buttons and arrows, the page a strip position
// names, and the requests of a cell's button and of the window's button (or the no-internet window
// and the login notice instead).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lang.h"
#include "core/locale.h"
#include "core/network_manager.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "social/call_friends_window.h"
#include "social/facebook_friends_data.h"
#include "social/social_friends_manager.h"
#include "social/universal_friend_manager.h"
#include "social_fixture.h"
#include "support/golden.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// A logged-in player with the publish permission is the starting state here. Tests then swap in
// their own table of playing friends with PlayingFriends and show the window with Open, in that
// order, so that Initialization reads the new table.
class CallFriends : public SocialTest {
 protected:
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override {
    SocialTest::AddToScene(camera, island);
    AddFriendPictures();
  }
  void SetUp() override {
    SocialTest::SetUp();
    LoadIsland();
    // The extra tenth of a second puts the clock past the manager's start delay rather than
    // exactly on it, before a test replaces the friends table.
    RunSeconds(SocialFriendsManager::kInitializationDelay + 0.1);
    Network().SetLoggedIn(true, {"public_profile", FacebookFriendsData::kPublishPermission});
  }
  // COUNT playing friends "p1" ... with social keys, plus the extra entries of EXTRA.
  void PlayingFriends(int count, const std::vector<std::pair<std::string, FacebookFriendData>>& extra = {}) {
    // The index feeds each field, so a failed check tells which friend it met: i = 2 gives the key
    // "p2", the name "Friend 2", the social key "soc2", level 2, no photo and "uid2".
    FriendTable t;
    for (int i = 1; i <= count; ++i) {
      const std::string n = std::to_string(i);
      t.Set("p" + n, FacebookFriendData("Friend " + n, "soc" + n, i, "", "uid" + n));
    }
    for (const auto& [key, data] : extra) t.Set(key, data);
    // The table is replaced whole, so a test that loops over cases carries no friends from one
    // round to the next. The cast is unchecked and relies on the manager's network being the
    // Facebook one.
    static_cast<FacebookFriendsData&>(*friends->social).playingFriends = t;
  }
  // Fatal assertions need a function returning void, so a missing window is recorded with EXPECT
  // and handed back as null. Callers must assert on the result before using it.
  CallFriendsWindow* Open(const std::string& description = "Help me build") {
    CallFriendsWindow* w = wm->callFriendsWindow();
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    // The window's object is made active before it gets its texts, and two frames pass before a
    // test looks at the pages.
    w->gameObject()->SetActive(true);
    w->Initialization(description, "Title", "Message");
    RunFrames(2);
    return w;
  }
  // Counts the cells that hold a friend, page by page from the first. Nine friends give {8, 1};
  // the seven empty cells of the second page don't count.
  static std::vector<int> FilledPerPage(const CallFriendsWindow* w) {
    std::vector<int> out;
    for (eng::GameObject* page : w->containersTransform) {
      int filled = 0;
      for (eng::GameObject* cell : page->children())
        if (auto* item = cell->GetComponent<CallFriendItem>(); item && !item->isFree) ++filled;
      out.push_back(filled);
    }
    return out;
  }
  static std::vector<std::string> PageButtons(const CallFriendsWindow* w) {
    std::vector<std::string> out;
    for (eng::GameObject* b : w->allButtons) out.push_back(b->name());
    return out;
  }
  // A button without a sprite yields "", so a comparison with a sprite name fails cleanly instead
  // of following a null pointer.
  static std::string Look(const eng::GameObject* button) {
    auto* s = button->GetComponent<eng::ui::Sprite>();
    return s ? s->spriteName() : "";
  }
};

TEST_F(CallFriends, PagesOfEightWithTheLastFilledUpWithEmptyCells) {
  // The length of filled is also the expected number of pages and of page buttons.
  struct Case {
    int friends;
    std::vector<int> filled;
    std::size_t empty;
  };
  // No friends still make one page of eight empty cells. Nine need a second page with 2 * 8 - 9 =
  // 7 empty cells, while 16 fill two pages exactly and must not start a third.
  for (const Case& c : {Case{0, {0}, 8}, Case{8, {8}, 0}, Case{9, {8, 1}, 7}, Case{16, {8, 8}, 0}}) {
    SCOPED_TRACE(c.friends);
    PlayingFriends(c.friends);
    CallFriendsWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->containersCount, static_cast<int>(c.filled.size()));
    EXPECT_EQ(FilledPerPage(w), c.filled);
    EXPECT_EQ(w->emptyFriends.size(), c.empty);
    EXPECT_EQ(w->friendsIds.size(), static_cast<std::size_t>(c.friends));
    std::vector<std::string> buttons;
    // Buttons are named from 1 but indexed from 0, so the active one at index 0 is the button
    // named "1".
    for (std::size_t p = 1; p <= c.filled.size(); ++p) buttons.push_back(std::to_string(p));
    EXPECT_EQ(PageButtons(w), buttons);
    EXPECT_EQ(Look(w->allButtons[0]), "PageBttnActive");
    for (std::size_t p = 1; p < w->allButtons.size(); ++p) EXPECT_EQ(Look(w->allButtons[p]), "PageBttn");
    EXPECT_EQ(w->descriptionLabel->text(), "Help me build");
    w->CloseWindow();
    RunFrames(2);
    EXPECT_TRUE(w->allButtons.empty()) << "a hiding drops the pages";
  }
}

TEST_F(CallFriends, TheBuiltInFriendAndFriendsWithoutASocialKeyAreLeftOut) {
  // Both extras have a level above the two ordinary friends, yet neither may appear. The second
  // sits under the table key "one" and carries the social key "1", so it is not the table key that
  // marks it as built in.
  PlayingFriends(2, {{"k", FacebookFriendData("Keyless", "", 5, "", "uidk")},
                     {"one", FacebookFriendData("Built in", "1", 5, "", "uid1")}});
  CallFriendsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // The window's list holds the table keys, whereas a cell's socialId, checked below, holds the
  // social key that requests are sent to.
  EXPECT_EQ(w->friendsIds, (std::vector<std::string>{"p1", "p2"}));
  const CallFriendItem* first = w->containersTransform[0]->children()[0]->GetComponent<CallFriendItem>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->nameLabel->text(), "Friend 1");
  EXPECT_EQ(first->socialId, "soc1");
  EXPECT_EQ(first->buttonLabel->text(), Locale::e_(CallFriendItem::kButtonKey));
}

TEST_F(CallFriends, AStripPositionNamesItsPageAndThePastTheEndOneTheLast) {
  PlayingFriends(20);  // three pages
  CallFriendsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  struct Case {
    float x;
    int page;
    bool prev, next;
  };
  // Twenty friends fill pages 0 to 2 as 8, 8 and 4. The positions -1119 and -1150 lie on either
  // side of the change from page 1 to page 2; -5000 and 300 lie beyond the ends and must give the
  // last and the first page. The order jumps back and forth, so the highlight has to move both
  // ways.
  for (const Case c : {Case{-1150, 2, true, false}, Case{-1119, 1, true, true}, Case{0, 0, false, true},
                       Case{-5000, 2, true, false}, Case{300, 0, false, true}}) {
    SCOPED_TRACE(c.x);
    w->UpdatePageNumber(c.x);
    EXPECT_EQ(w->openPage, c.page);
    EXPECT_EQ(w->currentPageButton, w->allButtons[static_cast<std::size_t>(c.page)]);
    EXPECT_EQ(Look(w->currentPageButton), "PageBttnActive");
    EXPECT_EQ(w->prevButton->activeSelf(), c.prev);
    EXPECT_EQ(w->nextButton->activeSelf(), c.next);
  }
}

TEST_F(CallFriends, TheArrowsStepThePagesAndStayHiddenWithOnePage) {
  PlayingFriends(9);
  CallFriendsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->prevButton->activeSelf());
  EXPECT_TRUE(w->nextButton->activeSelf());
  // No frame runs between a step and its checks, so the page number and the arrows must change
  // within the call itself, not when the strip has finished moving.
  w->ScrollNextStep();
  EXPECT_EQ(w->openPage, 1);
  EXPECT_TRUE(w->prevButton->activeSelf());
  EXPECT_FALSE(w->nextButton->activeSelf());
  w->ScrollNextStep();
  EXPECT_EQ(w->openPage, 1) << "no page after the last";
  w->ScrollPrevStep();
  EXPECT_EQ(w->openPage, 0);
  EXPECT_FALSE(w->prevButton->activeSelf());
  EXPECT_TRUE(w->nextButton->activeSelf());
  w->CloseWindow();
  RunFrames(2);

  PlayingFriends(3);
  w = Open();
  ASSERT_NE(w, nullptr);
  // With one page both steps must leave the arrows hidden, whichever way they go. The list of
  // member pointers needs the two methods to have the same signature.
  for (auto step : {&CallFriendsWindow::ScrollNextStep, &CallFriendsWindow::ScrollPrevStep}) {
    (w->*step)();
    EXPECT_FALSE(w->prevButton->activeSelf());
    EXPECT_FALSE(w->nextButton->activeSelf());
  }
  // A position that would lie further along a longer strip still names page 0 when there is one
  // page.
  w->UpdatePageNumber(-600);
  EXPECT_EQ(w->openPage, 0);
  EXPECT_FALSE(w->prevButton->activeSelf());
  EXPECT_FALSE(w->nextButton->activeSelf());
}

TEST_F(CallFriends, ACellAsksItsFriendAndTheWindowAsksUpToThirty) {
  PlayingFriends(2);
  CallFriendsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // The second cell belongs to "p2", hence the recipient "soc2" expected below.
  auto* cell = w->containersTransform[0]->children()[1]->GetComponent<CallFriendItem>();
  ASSERT_NE(cell, nullptr);
  struct Case {
    const char* what;
    bool online, loggedIn, all;
    const char* window;  // what opens instead, "" none
    bool sent;
  };
  const Case cases[] = {
      {"a cell", true, true, false, "", true},
      {"the window", true, true, true, "", true},
      {"a cell offline", false, true, false, "NoInternetWindow", false},
      {"the window logged out", true, false, true, "LoginNoticeWindow", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag is captured by value because the override stays installed after this round, until
    // the next call replaces it.
    NetworkManager::SetQuickCheckOverride([online = c.online] { return online; });
    Network().SetLoggedIn(c.loggedIn, {"public_profile", FacebookFriendsData::kPublishPermission});
    // Requests pile up over the rounds, so each round compares the count with the one taken just
    // before its tap.
    const std::size_t before = Network().AppRequests().size();
    if (c.all)
      w->CallAllFriends();
    else
      cell->CallFriend();
    RunFrames(2);
    // This has to be fatal: the checks below take the last request, which would not be this
    // round's if none had been sent.
    ASSERT_EQ(Network().AppRequests().size() - before, c.sent ? 1u : 0u);
    if (*c.window) {
      EXPECT_TRUE(wm->GetWindow(c.window)->gameObject()->activeSelf());
      wm->GetWindow(c.window)->CloseWindow();
      RunFrames(2);
    }
    // A blocked round added nothing, so the last request in the list would still be that of an
    // earlier round.
    if (!c.sent) continue;
    const eng::platform::AppRequestParams& r = Network().AppRequests().back();
    EXPECT_EQ(r.message, "Message");
    EXPECT_EQ(r.title, "Title");
    EXPECT_EQ(r.data, "");
    EXPECT_TRUE(r.excludeIds.empty());
    // The window's button names nobody and leaves the choice to a filter with a cap of 30, while a
    // cell's button names its one friend and uses no filter.
    if (c.all) {
      EXPECT_TRUE(r.to.empty());
      EXPECT_EQ(r.filters, std::vector<std::string>{"app_users"});
      EXPECT_EQ(r.maxRecipients, 30);
    } else {
      EXPECT_EQ(r.to, std::vector<std::string>{"soc2"});
      EXPECT_TRUE(r.filters.empty());
      EXPECT_EQ(r.maxRecipients, 1);
    }
    EXPECT_TRUE(w->isShown()) << "the window stays open";
  }
  // The override is set through a static call and isn't tied to this fixture, so the online answer
  // is put back for the tests that follow.
  NetworkManager::SetQuickCheckOverride([] { return true; });
}

TEST_F(CallFriends, TheSecondPageOfNineFriendsLooksRight) {
  Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  PlayingFriends(9);
  CallFriendsWindow* w = Open("Ask your friends to help you finish the tower.");
  ASSERT_NE(w, nullptr);
  // Nine friends leave one filled cell on the second page. The strip gets 1.5 seconds to come to
  // rest, as a picture taken while it moves would not match.
  w->ScrollNextStep();
  RunSeconds(1.5);
  ExpectFrameMatchesGolden("call_friends_window_page_two", 720, 1280);
}

}  // namespace
}  // namespace sky::test
