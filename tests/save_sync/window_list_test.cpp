// The listing of the save choice window from a canned "users" object.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "engine/device.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "save/game_sync_window.h"
#include "save/sync_manager.h"
#include "sync_fixture.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Feeds OpenSyncWindow a link answer written in the test, so the filtering, numbering and layout
// of the rows are checked without a server.
class WindowListTest : public SyncTest {
 protected:
  GameSyncWindow* Open(const char* users) {
    // The argument is raw JSON placed inside the answer's envelope, so it has to be a complete
    // value by itself.
    sync->OpenSyncWindow(std::string(R"({"data":{"users":)") + users + "}}");
    return wm->GetTyped<GameSyncWindow>(GameSyncWindow::kTemplate);
  }
  // Row names in list order; a name carries the row's number, which is how the tests see which
  // saves were kept.
  static std::vector<std::string> Names(GameSyncWindow* w) {
    std::vector<std::string> out;
    for (eng::GameObject* go : w->objectsToClear) out.push_back(go->name());
    return out;
  }
};

TEST_F(WindowListTest, BackupsAreHiddenAndNewerVersionsGreyedAndNumberedAbove100) {
  // Lies between devA's 1.1.9 and devNew's 2.0.0, so just the latter is too new. devOld names no
  // version and counts as valid.
  eng::Device::SetAppVersion("1.2.0");
  GameSyncWindow* w = Open(R"({
    "devA": {"level": "4", "3": 1, "4": 2, "5": 3, "aka": "A", "lastvisit": 1459900000, "appVersion": "1.1.9"},
    "devA-backup1": {"level": 9, "3": 1, "4": 2, "5": 3, "aka": "old", "lastvisit": 0},
    "devNew": {"level": 5, "3": 1, "4": 2, "5": 3, "aka": "N", "lastvisit": 0, "appVersion": "2.0.0"},
    "devOld": {"level": 6, "3": 1, "4": 2, "5": 3, "aka": "O", "lastvisit": 0},
    "devBroken": {"level": 6, "aka": "no numbers"}})");
  ASSERT_NE(w, nullptr);
  // The current save is 1 and devA 2, its level given as text being accepted. devNew is third and
  // gets 3 + 100 = 103, and devOld is 4. The backup and the save without numbers use up no number.
  EXPECT_EQ(Names(w), (std::vector<std::string>{"1", "2", "103", "4"}));
  EXPECT_EQ(w->itemsCount, 4);
  auto* greyed = w->objectsToClear[2]->GetComponent<SyncItem>();
  EXPECT_FALSE(greyed->isValidVersion);
  EXPECT_EQ(greyed->buttonBack->spriteName(), "GreyBttn50");
  auto* first = w->objectsToClear[1]->GetComponent<SyncItem>();
  // 1459900000 is 5 April 2016, 23:46:40 UTC, so a zone one hour ahead would already show the 6th.
  // Month and day have no leading zeros.
  EXPECT_EQ(first->timeLabel->text(), "2016/4/5");
  // Four entries: scrolling on, the large background, right arrow only.
  EXPECT_TRUE(w->scrollView->enabled());
  EXPECT_EQ(w->backSprite->width(), 845);
  EXPECT_TRUE(w->rightArrow->activeSelf());
  EXPECT_FALSE(w->leftArrow->activeSelf());
  // A greyed entry cannot be chosen.
  greyed->Choose();
  EXPECT_FALSE(w->choosedItemId.has_value());
  // The version is set on the device, not in the fixture, so it is put back for the tests that
  // follow.
  eng::Device::SetAppVersion("1.0.0");
}

TEST_F(WindowListTest, OneLinkedSaveGivesTwoEntriesNoArrowsSmallBackground) {
  GameSyncWindow* w = Open(R"({"devA": {"level": 4, "3": 1, "4": 2, "5": 3, "aka": "A", "lastvisit": 0}})");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->itemsCount, 2);
  EXPECT_FALSE(w->scrollView->enabled());
  EXPECT_EQ(w->backSprite->width(), 616);
  EXPECT_FALSE(w->rightArrow->activeSelf());
  EXPECT_FALSE(w->leftArrow->activeSelf());
  // A save never visited shows the same text as the current entry's name.
  auto* entry = w->objectsToClear[1]->GetComponent<SyncItem>();
  EXPECT_EQ(entry->timeLabel->text(), "This device");
}

// The limits are those of a signed 64-bit integer. 1e300 and -1e19 lie far outside; devEdge's
// 9223372036854775808.0 is 2^63, one above the maximum. The maximum itself rounds to 2^63 as a
// double, so a plain "not greater than" comparison would let it through.
TEST_F(WindowListTest, ANumberNoIntegerCanHoldMakesItsSaveUnlisted) {
  GameSyncWindow* w = Open(R"({
    "devA": {"level": 4, "3": 1, "4": 2, "5": 3, "aka": "A", "lastvisit": 0},
    "devHuge": {"level": 1e300, "3": 1, "4": 2, "5": 3, "aka": "H", "lastvisit": 0},
    "devLow": {"level": 4, "3": -1e19, "4": 2, "5": 3, "aka": "L", "lastvisit": 0},
    "devEdge": {"level": 4, "3": 1, "4": 9223372036854775808.0, "5": 3, "aka": "E", "lastvisit": 0}})");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Names(w), (std::vector<std::string>{"1", "2"})) << "the current save and devA";
  EXPECT_TRUE(Logged("the linked save devHuge lacks its numbers"));
  EXPECT_TRUE(Logged("the linked save devLow lacks its numbers"));
  EXPECT_TRUE(Logged("the linked save devEdge lacks its numbers"));
}

// The answers fail at different depths: no text, no JSON, no "users", and "users" as an array
// instead of an object.
TEST_F(WindowListTest, UnreadableLinkAnswerOpensNothingAndKeepsTheQuestion) {
  for (const char* answer : {"", "not json", R"({"data":{}})", R"({"data":{"users":[]}})"}) {
    SCOPED_TRACE(answer);
    sync->OpenSyncWindow(answer);
    EXPECT_TRUE(wm->openWindows.empty());
    // The key stays absent instead of becoming 1, so the choice does not count as made.
    EXPECT_FALSE(eng::Prefs::HasKey("needSyncSave"));
  }
}

}  // namespace
}  // namespace sky::test
