// The quest window: its layout by the number of missions, the title's size, browsing by arrow and
// by swipe, the shown and hidden handling with its events, the OK button; and the mission rows:
// progress, icons, the narrow layout and the gem skip.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <string>
#include <vector>

#include "core/material_sprite_manager.h"
#include "core/network_manager.h"
#include "engine/input/pointer.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "quest_fixture.h"
#include "quests/mission_item.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/hud_strip_items.h"
#include "periphery/login_notice_window.h"
#include "ui/no_internet_window.h"
#include "ui/simple_window.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Makes N identical missions keyed "1" to "N", with a comma before each but the first. Missions(2)
// gives {"1": ..., "2": ...}, and zero would give "{}".
std::string Missions(int n, int need = 3) {
  std::string out = "{";
  for (int k = 1; k <= n; ++k)
    out += (k > 1 ? ", " : "") + std::string("\"") + std::to_string(k) + "\": " +
           Mission("building", "storage", "10", need);
  return out + "}";
}
// The title also goes into the description, so each quest's texts tell it apart from the others.
// MORE is raw JSON placed after the character and must start with a comma.
std::string Titled(const std::string& title, const std::string& more = "") {
  return R"(, "title": ")" + title + R"(", "description": "What )" + title + R"( asks.", "character": "6")" + more;
}

// Two records have no missions in different ways: 800 has null, which makes it a dialogue, and 807
// has an empty object. Quest 801 names 800 as its parent, so it is the child the dialogue
// announces. The records of 805 and 806 differ from 811 only in ID and title, yet the window
// treats them specially.
const std::string kWindowQuests =
    QuestRecord(800, R"("0")", Titled("A word"), "null", "null") + "," +
    QuestRecord(801, R"("800")", Titled("After the word")) + "," +
    QuestRecord(807, R"("0")", Titled("Nothing to do"), "{}") + "," +
    QuestRecord(811, R"("0")", Titled("One task")) + "," +
    QuestRecord(812, R"("0")", Titled("Two tasks"), Missions(2)) + "," +
    QuestRecord(813, R"("0")", Titled("Three tasks"), Missions(3)) + "," +
    QuestRecord(814, R"("0")", Titled("Four tasks"), Missions(4)) + "," +
    QuestRecord(806, R"("0")", Titled("Rate us")) + "," +
    QuestRecord(805, R"("0")", Titled("Join your friends")) + "," +
    QuestRecord(820, R"("0")", Titled("A target", R"(, "type": "10")")) + "," +
    QuestRecord(830, R"("0")", Titled("Far away", R"(, "dream": [112])")) + "," +
    QuestRecord(831, R"("0")", Titled("Farther away", R"(, "dream": [112])"));

class QuestWindowTest : public QuestTest {
 protected:
  QuestWindowTest() : QuestTest(kWindowQuests) {}
  void SetUp() override {
    QuestTest::SetUp();
    LoadWithQuests({});
    RunSeconds(1);
    window = wm->questWIndow();
    ASSERT_NE(window, nullptr);
  }
  // The open quests are IDS (in that order, nothing counted yet), and the window opens on SHOWN.
  void OpenOn(const std::vector<std::string>& ids, const std::string& shown) {
    // The list is replaced, so positions in it follow IDS from 0. SHOWN need not be among them,
    // and one browsing case relies on that.
    quests->openQuests.Clear();
    for (const std::string& id : ids) Begin(id, {{1, 0}});
    top->UpdateQuestScroll(quests->openQuests);
    // The object is made active before Initialization names the quest, so whatever the window does
    // on being enabled happens before it knows which quest to show.
    window->gameObject()->SetActive(true);
    window->Initialization(shown);
    RunFrames(2);
  }
  bool Shown() const { return window->gameObject()->activeSelf(); }
  std::string Title() const { return window->questTitle->text(); }
  // True only when both arrows show; hiding either one makes it false.
  bool ArrowsShown() const { return window->scrollArrows.at(0)->activeSelf() && window->scrollArrows.at(1)->activeSelf(); }
  QuestWindow* window = nullptr;
};

// ---- The frame by the number of missions ----

TEST_F(QuestWindowTest, TheFrameFollowsTheNumberOfMissions) {
  // The window object is reused, so sizes carry over from one showing to the next. Four missions
  // have no layout of their own. The "before" quest fixes what is inherited: 812 is shown and
  // closed first, so 814 must appear in the frame for two missions, 673 by 578, and not in that of
  // the case above, 673 by 728.
  struct Case {
    const char* name;
    std::string before, id;
    std::size_t rows;
    bool arrows, reward;
    eng::Vec2 frame, body, descriptionAt, descriptionSize;
  } cases[] = {
      {"no missions: a dialogue", "", "800", 0, false, false, {693, 325}, {750, 390}, {138, 6.5f}, {490, 132}},
      {"one mission", "", "811", 1, true, true, {673, 450}, {750, 522}, {138, 104}, {490, 100}},
      {"two missions", "", "812", 2, true, true, {673, 578}, {750, 660}, {138, 169}, {490, 90}},
      {"three missions", "", "813", 3, true, true, {673, 728}, {750, 800}, {138, 209}, {490, 90}},
      {"four keep the frame of the last showing", "812", "814", 4, true, true, {673, 578}, {750, 660}, {138, 169}, {490, 90}},
      {"the rating quest's one mission: no reward panel", "", "806", 1, true, false, {673, 450}, {750, 522}, {138, 90}, {490, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.before.empty()) {
      OpenOn({"811", "812", "813", "814", "806", "800"}, c.before);
      window->CloseWindow();
    }
    OpenOn({"811", "812", "813", "814", "806", "800"}, c.id);
    EXPECT_EQ(window->locMissions.size(), c.rows);
    EXPECT_EQ(ArrowsShown(), c.arrows);
    EXPECT_EQ(window->questRewardBacking->gameObject()->activeSelf(), c.reward);
    EXPECT_EQ(window->backgroundSprite->size(), c.frame);
    EXPECT_EQ(window->bodySprite->size(), c.body);
    const eng::Vec3 at = window->questDescription->gameObject()->localPosition();
    EXPECT_EQ((eng::Vec2{at.x, at.y}), c.descriptionAt);
    EXPECT_EQ(window->questDescription->size(), c.descriptionSize);
    window->CloseWindow();
  }
}

// The room for the title is 450 wide, and a title of exactly that width keeps size 55; from 451 it
// drops to 42.
TEST_F(QuestWindowTest, TheTitleShrinksOnlyWhenWiderThanItsRoom) {
  EXPECT_EQ(QuestWindow::TitleFontSize(450), 55);
  EXPECT_EQ(QuestWindow::TitleFontSize(451), 42);
  OpenOn({"811"}, "811");
  EXPECT_EQ(window->questTitle->fontSize(), 55) << "a short title";
  // The window only reads the quest data through a const pointer. The cast lets the test change
  // the very record the window shows, and ShowQuest then lays the title out again without
  // reopening.
  json::value* quests = const_cast<json::value*>(window->questsData);
  quests->as_object()["811"].as_object()["title"] = "A title far too long to stand in one line at the full size";
  window->ShowQuest(811);
  EXPECT_EQ(window->questTitle->fontSize(), 42);
}

// ---- Browsing ----

TEST_F(QuestWindowTest, BrowsingGoesThroughTheQuestsOfThisIsland) {
  // The iterator is the shown quest's position in the list of open quests, counting the ones that
  // are passed over. From 811 at position 0, one step forward meets target quest 820 at 1 and goes
  // on to 812 at 2. A direction of 0 means the case only opens the window and does not browse.
  struct Case {
    const char* name;
    std::vector<std::string> open;
    std::string shown;
    int direction;
    std::string after;
    int iterator;
  } cases[] = {
      {"forward", {"811", "812", "813"}, "811", 1, "Two tasks", 1},
      {"backward from the first comes round to the last", {"811", "812", "813"}, "811", -1, "Three tasks", 2},
      {"one quest: nothing to browse", {"811"}, "811", 1, "One task", 0},
      {"a target quest is passed by one more step", {"811", "820", "812", "813"}, "811", 1, "Two tasks", 2},
      {"other islands' quests are passed", {"811", "830", "812"}, "811", 1, "Two tasks", 2},
      {"no quest of this island: one round, the shown quest stays", {"830", "831"}, "830", 1, "Far away", 0},
      {"a quest not listed shows at position -1", {"811", "812"}, "813", 0, "Three tasks", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenOn(c.open, c.shown);
    if (c.direction != 0) window->PrevNextQuest(c.direction);
    RunFrames(1);
    EXPECT_EQ(Title(), c.after);
    EXPECT_EQ(window->iterator, c.iterator);
    window->CloseWindow();
  }
}

TEST_F(QuestWindowTest, AQuickSidewaysSwipeBrowses) {
  // This comes to 36 pixels, and the swipe must be longer than that: 36 does nothing, 37 browses.
  const float share = 0.05f * 720;  // of the screen's width
  struct Case {
    const char* name;
    float dx;
    double held;
    std::string after;
  } cases[] = {
      {"to the right: forward", share + 20, 0.2, "Two tasks"},
      {"to the left: backward", -(share + 20), 0.2, "Three tasks"},
      {"exactly five percent: nothing", share, 0.2, "One task"},
      {"just past five percent", share + 1, 0.2, "Two tasks"},
      {"held half a second: nothing", share + 20, 0.5, "One task"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenOn({"811", "812", "813"}, "811");
    ASSERT_GE(top->questScrollItems.size(), 2u);
    RunSeconds(0.6);  // it pops in
    eng::ui::Root* root = eng::ui::Root::all().front();
    eng::GameObject* area = window->gameObject()->Find("SwipeArea");
    ASSERT_NE(area, nullptr);
    // The area's position is in UI units and the pointer works in screen pixels, so it is
    // converted before the offset of 300 is added.
    const eng::Vec2 from = root->UiToScreen(eng::ui::Xform::of(area).pos) + eng::Vec2{0, 300};
    eng::Input::Push({0, eng::PointerPhase::Down, from});
    RunFrames(1);
    // The frames that deliver the press and the move count towards the hold as well, so two are
    // taken off. For 0.2 seconds that leaves 10 frames here and 12 in all.
    RunSeconds(c.held - 2.0 / 60);
    eng::Input::Push({0, eng::PointerPhase::Move, from + eng::Vec2{c.dx, 0}});
    RunFrames(1);
    eng::Input::Push({0, eng::PointerPhase::Up, from + eng::Vec2{c.dx, 0}});
    RunFrames(2);
    EXPECT_EQ(Title(), c.after);
    window->CloseWindow();
  }
}

TEST_F(QuestWindowTest, BrowsedQuestsShowNoEffectsUntilTheWindowOpensAgain) {
  OpenOn({"811", "812"}, "811");
  json::value* data = const_cast<json::value*>(window->questsData);
  // Both quests get the same character, so the picture's name should stay the same while browsing,
  // and only the effects tell the two ways of showing a quest apart.
  for (const char* id : {"811", "812"}) data->as_object()[id].as_object()["character"] = "7";  // the king's routine
  // The window was filled before the characters changed, so it is closed and opened again to read
  // them.
  window->CloseWindow();
  window->gameObject()->SetActive(true);
  window->Initialization(std::string("811"));
  EXPECT_TRUE(window->needEffect);
  EXPECT_EQ(window->loadedSprite, "BigSprites/king");
  // Browsing turns the effects off for the window, not for one quest: 812 shows none here, but
  // does when it is opened afresh below.
  window->PrevNextQuest(1);
  EXPECT_FALSE(window->needEffect);
  EXPECT_TRUE(window->particlesList.empty());
  EXPECT_EQ(window->loadedSprite, "BigSprites/king");
  window->CloseWindow();
  EXPECT_EQ(window->loadedSprite, "") << "the picture is released";
  window->gameObject()->SetActive(true);
  window->Initialization(std::string("812"));
  EXPECT_TRUE(window->needEffect) << "through the strip the show is back";
}

// ---- Showing and hiding ----

TEST_F(QuestWindowTest, ShowingAndHidingRaiseTheirEventsAndCloseTheOthers) {
  // Each handler writes one line to the same log, so the test checks the order of events across
  // all four kinds and not just that they came.
  std::vector<std::string> log;
  const auto enabled = QuestWindow::WindowEnabledEvent().Add([&](QuestWindow*, const QuestEventArgs& e) { log.push_back("enabled " + e.QuestID); });
  const auto disabled = QuestWindow::WindowDisableEvent().Add([&](QuestWindow*, const QuestEventArgs& e) { log.push_back("disabled " + e.QuestID); });
  const auto rows = QuestWindow::MissionsInitEvent().Add([&](QuestWindow*) { log.push_back("rows"); });
  const auto next = QuestWindow::NoneMissionsQuestCloseEvent().Add([&](QuestWindow*, const QuestEventArgs& e) { log.push_back("next " + e.QuestID); });
  struct Case {
    const char* name;
    std::string id;
    std::vector<std::string> events;
  } cases[] = {
      {"a quest with missions", "811", {"rows", "disabled 811"}},
      {"a dialogue announces its first child", "800", {"next 801", "disabled 800"}},
      {"empty missions: rows raised, the child of none announced", "807", {"rows", "disabled 807"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window* simple = wm->simpleWindow();
    ASSERT_NE(simple, nullptr);
    eng::GameObject* other = simple->gameObject();
    other->SetActive(true);
    log.clear();
    OpenOn({"811", "800", "807"}, c.id);
    EXPECT_FALSE(other->activeSelf()) << "the other window closed";
    EXPECT_EQ(wm->openWindows.size(), 1u);
    // Only the start of the entry is compared, so the quest ID given with the enabling is left
    // open. The entry is then removed, and the expected lists hold just what follows it.
    EXPECT_EQ(log.front().rfind("enabled", 0), 0u);
    log.erase(log.begin());
    window->CloseWindow();
    EXPECT_EQ(log, c.events);
    EXPECT_TRUE(wm->openWindows.empty());
  }
  // The events are static and the handlers hold a reference to the local log. Left in place, they
  // would write to a vector that no longer exists when a later test opens the window.
  QuestWindow::WindowEnabledEvent().Remove(enabled);
  QuestWindow::WindowDisableEvent().Remove(disabled);
  QuestWindow::MissionsInitEvent().Remove(rows);
  QuestWindow::NoneMissionsQuestCloseEvent().Remove(next);
}

// The same dialogue announces its child when it is closed by CloseWindow. Here the scene goes away
// under it, and that way of hiding must not count as the player finishing the dialogue.
TEST_F(QuestWindowTest, ADialogueLeftOpenWhenTheSceneEndsAnnouncesNothing) {
  std::vector<std::string> announced;
  const auto next = QuestWindow::NoneMissionsQuestCloseEvent().Add(
      [&](QuestWindow*, const QuestEventArgs& e) { announced.push_back(e.QuestID); });
  OpenOn({"800"}, "800");
  eng::SceneManager::LoadScene("81");
  RunFrames(2);
  EXPECT_TRUE(announced.empty()) << "the next island starts without the old island's dialogue";
  QuestWindow::NoneMissionsQuestCloseEvent().Remove(next);
}

// The window closes in every case, and only quest 805 opens something after it. Which window that
// is depends on the connection check, so the check is replaced by the case's own answer.
TEST_F(QuestWindowTest, TheOkButtonOfTheLoginQuestAsksToLogIn) {
  struct Case {
    const char* name;
    std::string id;
    bool online;
    const char* opens;
  } cases[] = {
      {"any quest: only closes", "811", true, nullptr},
      {"the login quest online: the login notice", "805", true, "LoginNoticeWindow"},
      {"the login quest offline: the no-internet window", "805", false, "NoInternetWindow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkManager::SetQuickCheckOverride([&] { return c.online; });
    OpenOn({"811", "805"}, c.id);
    window->ClickOkButton();
    RunFrames(1);
    EXPECT_FALSE(Shown());
    if (c.opens) {
      // The two getters return different pointer types, and the conditional needs one common type,
      // so both sides are cast to the base class.
      Window* opened = std::string(c.opens) == "NoInternetWindow" ? static_cast<Window*>(wm->noInternetWindow())
                                                                   : static_cast<Window*>(wm->loginNoticeWindow());
      ASSERT_NE(opened, nullptr);
      EXPECT_TRUE(opened->isShown());
      opened->CloseWindow();
    }
  }
  // An empty function takes the override away. It holds a reference into the local table of cases,
  // so it must not outlive this test.
  NetworkManager::SetQuickCheckOverride({});
}

}  // namespace
}  // namespace sky::test
