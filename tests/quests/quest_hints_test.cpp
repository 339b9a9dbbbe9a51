// The hints young players get around the quests: the hints root's arrow on the quest window's OK
// button and its offer arrows, and the reminder's arrow on the first quest of the HUD's strip.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "engine/scene.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "quest_fixture.h"
#include "support/golden.h"
#include "quests/newbie_quest_reminder.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "save/user_controller.h"
#include "tutorial/arrow_controller.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/quest_arrow_controller.h"
#include "tutorial/tips_controller.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Three quests are needed so that a test can browse from one to the next while the window stays
// open.
const std::string kHintQuests = QuestRecord(901, R"("0")") + "," + QuestRecord(902, R"("0")") + "," +
                                QuestRecord(903, R"("0")");

class QuestHints : public QuestTest {
 protected:
  QuestHints() : QuestTest(kHintQuests) {}
  // The island at LEVEL with the three quests open and on the strip.
  void Load(int level, bool withQuests = true) {
    // The level has to be in the user document before the load, since that is when the document is
    // stored and read. The quests are opened afterwards, because Begin works on the loaded
    // objects.
    user["levels"] = level;
    LoadWithQuests({});
    if (withQuests) {
      for (const char* id : {"901", "902", "903"}) Begin(id, {{1, 0}});
      top->UpdateQuestScroll(quests->openQuests);
    }
    RunFrames(1);
  }
  // The scene's hints root, started by the load step as the island scenes do.
  TipsController* StartRoot() {
    // Call this after Load, since the root depends on the loaded scene. No frame is run here, so a
    // test can still act in the time before the root has finished starting.
    auto* root = eng::GameObject::Create("TipsController")->AddComponent<TipsController>();
    root->Initialize();
    return root;
  }
  QuestWindow* Window() const { return wm->questWIndow(); }
  void ShowQuest(const std::string& id) {
    Window()->gameObject()->SetActive(true);
    Window()->Initialization(id);
    RunFrames(1);
  }
  // Looks only below the button the window currently holds, and gives 0 when there is none.
  std::size_t OkArrows() const {
    eng::GameObject* ok = Window()->okButton.get();
    return ok ? ok->GetComponentsInChildren<UIArrowController>(true).size() : 0;
  }
  // Counts over the whole window, the OK button included. Together with OkArrows it shows arrows
  // left on the buttons of quests browsed earlier.
  std::size_t WindowArrows() const { return Window()->gameObject()->GetComponentsInChildren<UIArrowController>(true).size(); }
  static std::size_t OfferArrows() { return eng::FindObjectsOfType<QuestArrowController>(true).size(); }
  NewbieQuestReminder* Reminder() const { return top->GetComponent<NewbieQuestReminder>(); }
  // The reminder's arrow when it shows (its picture on), or null.
  eng::GameObject* ShownReminderArrow() const {
    const NewbieQuestReminder* r = Reminder();
    const Tip* arrow = r ? r->arrow.get() : nullptr;
    if (!arrow || !arrow->gameObject()->activeInHierarchy()) return nullptr;
    const auto* pic = arrow->GetComponent<eng::ui::Sprite>();
    return pic && pic->enabled() ? arrow->gameObject() : nullptr;
  }
  eng::GameObject* FirstStripItem() const {
    const std::vector<eng::GameObject*> items = top->questsGrid->GetChildList();
    return items.empty() ? nullptr : items.front();
  }
};

// ---- The hints root ----

TEST_F(QuestHints, UpToLevelSevenEachShownQuestPutsAnArrowOnTheOkButtonUntilTheWindowHides) {
  // Levels 7 and 8 are the two sides of the limit. At level 7 the current button has one arrow for
  // each quest while the window's total goes 1, 2, 3; at level 8 both stay at 0.
  struct Case {
    int level;
    std::size_t arrows;  // on the OK button of each quest browsed
    bool listens;
  };
  for (const Case& c : {Case{7, 1, true}, Case{8, 0, false}}) {
    SCOPED_TRACE(c.level);
    Load(c.level);
    TipsController* root = StartRoot();
    // The root finishes its start over two frames; before that it does not count as loaded.
    RunFrames(2);
    EXPECT_TRUE(root->firstGroupLoaded);
    EXPECT_EQ(root->listensToQuestWindow(), c.listens);
    // Each quest shown adds one arrow on its OK button (the help button of its first open mission).
    std::size_t shown = 0;
    for (const char* id : {"901", "902", "903"}) {
      ShowQuest(id);
      shown += c.arrows;
      EXPECT_EQ(OkArrows(), c.arrows) << id;
      EXPECT_EQ(WindowArrows(), shown) << "the arrows stack while the window stays open";
    }
    if (c.arrows) {
      const auto arrows = Window()->okButton->GetComponentsInChildren<ArrowUITip>(true);
      EXPECT_EQ(arrows.front()->direction, ArrowUITip::Top);
      EXPECT_EQ(arrows.front()->GetComponent<eng::ui::Widget>()->depth(), TipsController::kArrowDepth);
    }
    Window()->CloseWindow();
    RunFrames(1);
    EXPECT_EQ(WindowArrows(), 0u) << "hiding the window removes them all";
    // Each case needs a fresh island at another level, so the fixture is taken down and set up by
    // hand. The order matters: ending on SetUp leaves a state that the framework's own TearDown
    // can then take down.
    TearDown();
    SetUp();
  }
}

TEST_F(QuestHints, APlayerWhoPassedLevelSevenStopsTheOkButtonArrowAtTheNextShowing) {
  Load(7);
  TipsController* root = StartRoot();
  RunFrames(2);
  ShowQuest("901");
  EXPECT_EQ(OkArrows(), 1u);
  // The level is changed on the running controller, after the root has already subscribed at level
  // 7. The limit must therefore be tested again at each showing and not just when the root starts.
  uc->userLevel = 8;
  ShowQuest("902");
  // The one arrow counted is the one that quest 901 got before the level changed.
  EXPECT_EQ(WindowArrows(), 1u) << "no new arrow";
  EXPECT_FALSE(root->listensToQuestWindow()) << "and the root no longer listens";
}

TEST_F(QuestHints, OnAFriendsOrTheTreasureIslandTheRootStaysOff) {
  struct Case {
    const char* name;
    bool friendWorld;
    int treasure;
  };
  const Case cases[] = {{"a friend's island", true, 0}, {"the treasure island", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Level 5 would normally get both kinds of arrow, so only the island can be the reason for
    // their absence.
    Load(5);
    // Both flags are set after the load and before the root is created, because the root decides
    // from them whether to switch itself off.
    App::instance()->isFriendWorld = c.friendWorld;
    uc->isTreasureIsland = c.treasure;
    TipsController* root = StartRoot();
    RunFrames(3);
    EXPECT_TRUE(root->switchedOff());
    EXPECT_FALSE(root->firstGroupLoaded);
    EXPECT_EQ(root->saleFactory, nullptr);
    ShowQuest("901");
    EXPECT_EQ(OkArrows(), 0u);
    eng::GameObject* offer = eng::GameObject::Create("Offer", top->gameObject());
    // The event is raised by hand on a plain object, so no real sale has to be configured. With
    // the root off, nothing reacts to it.
    top->SaleItemAddEvent.Invoke(top, TopPanel::SaleEventArg{"2000", offer});
    EXPECT_EQ(OfferArrows(), 0u);
    TearDown();
    SetUp();
  }
}

TEST_F(QuestHints, OffersAddedBeforeTheSecondFrameGetNoArrowThoseAfterDo) {
  // The table is filled before the island loads, so the arrow's label finds its text when it is
  // made.
  Lang::SetTable({{"flash:1382952379743", "New!"}}, "en");
  Load(5);
  StartRoot();
  eng::GameObject* early = eng::GameObject::Create("EarlyOffer", top->gameObject());
  // No frame has run since the root was created, so this offer counts as part of the scene's start
  // and gets no arrow, not even later: the count after the second offer is 1 and not 2.
  top->SaleItemAddEvent.Invoke(top, TopPanel::SaleEventArg{"2000", early});
  EXPECT_EQ(OfferArrows(), 0u) << "while the scene starts";
  RunFrames(2);
  eng::GameObject* later = eng::GameObject::Create("LaterOffer", top->gameObject());
  top->SaleItemAddEvent.Invoke(top, TopPanel::SaleEventArg{"2001", later});
  ASSERT_EQ(OfferArrows(), 1u);
  const ArrowUITip* arrow = later->GetComponentInChildren<ArrowUITip>(true);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->direction, ArrowUITip::Left);
  // The size is a fallback, used because the offer object has no widget to measure.
  EXPECT_EQ(arrow->parentSize, (eng::Vec2{83, 83})) << "an offer item without a widget";
  ASSERT_NE(arrow->TextLabel, nullptr);
  EXPECT_EQ(arrow->TextLabel->text(), "New!");
  // Half a second more than the arrow's 4 s, so that it has certainly gone.
  RunSeconds(4.5);
  EXPECT_EQ(OfferArrows(), 0u) << "shown for 4 s";
}

// ---- The quest reminder ----

TEST_F(QuestHints, TheReminderPointsAtTheFirstQuestTenSecondsAfterTheStartFromLevelThreeToSeven) {
  // The levels sit on both sides of each limit. At level 2 the reminder shows nothing but stays
  // alive, since the player can still reach level 3; at level 8 it is removed and there is nothing
  // left to wait.
  struct Case {
    int level;
    bool arrow;
    bool stays;
  };
  for (const Case& c : {Case{2, false, true}, Case{3, true, true}, Case{7, true, true}, Case{8, false, false}}) {
    SCOPED_TRACE(c.level);
    Load(c.level);
    EXPECT_EQ(Reminder() != nullptr, c.stays) << "above level 7 it removes itself at once";
    // Checking at 9.5 s and again at 10.5 s brackets the ten seconds, so an arrow that came early
    // would fail as well as one that came late.
    RunSeconds(9.5);
    EXPECT_EQ(ShownReminderArrow(), nullptr);
    RunSeconds(1);
    eng::GameObject* arrow = ShownReminderArrow();
    EXPECT_EQ(arrow != nullptr, c.arrow);
    if (arrow) {
      EXPECT_EQ(arrow->parent(), FirstStripItem()) << "on the strip's first quest";
      EXPECT_EQ(arrow->GetComponent<ArrowUITip>()->direction, ArrowUITip::Right);
    }
    // At level 8 the reminder no longer exists, and the checks below would follow a null pointer.
    if (c.stays) {
      // The quest window takes the arrow away; its close starts the wait again.
      ShowQuest("901");
      EXPECT_EQ(Reminder()->arrow.get(), nullptr);
      Window()->CloseWindow();
      // Counted from the close of the window: the time that passed before it was opened must not
      // shorten the new wait.
      RunSeconds(10.5);
      EXPECT_EQ(ShownReminderArrow() != nullptr, c.arrow);
      EXPECT_NE(Reminder(), nullptr) << "level 2 waits again after each close";
    }
    TearDown();
    SetUp();
  }
}

TEST_F(QuestHints, TheReminderWaitsForAQuietScreenAndAQuestOnTheStrip) {
  // Each case blocks the arrow in one way only, so a failure names the condition that was ignored.
  struct Case {
    const char* name;
    bool emptyStrip, windowOpen, placing;
  };
  const Case cases[] = {
      {"an empty strip", true, false, false},
      {"a window open", false, true, false},
      {"a unit being placed", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Level 4 lies inside the reminder's range, and the quests are left out only for the empty
    // strip.
    Load(4, !c.emptyStrip);
    eng::GameObject* window = c.windowOpen ? OpenAWindow() : nullptr;
    App::instance()->replaceMode = c.placing;
    RunSeconds(10.5);
    EXPECT_EQ(ShownReminderArrow(), nullptr);
    // Both blocks are lifted after the ten seconds have passed. The arrow then appears within two
    // frames, which shows that the wait is not started again.
    if (window) CloseTheWindow(window);
    App::instance()->replaceMode = false;
    if (c.emptyStrip) {
      // Quests that come later wait for the next close of the quest window.
      for (const char* id : {"901", "902"}) Begin(id, {{1, 0}});
      top->UpdateQuestScroll(quests->openQuests);
      // The full wait passes with quests on the strip and still no arrow comes, because an empty
      // strip at the end of the wait ends the attempt. Only closing the quest window starts
      // another one.
      RunSeconds(11);
      EXPECT_EQ(ShownReminderArrow(), nullptr);
      ShowQuest("901");
      Window()->CloseWindow();
      RunSeconds(10.5);
    } else {
      RunFrames(2);
    }
    EXPECT_NE(ShownReminderArrow(), nullptr);
    TearDown();
    SetUp();
  }
}

// Two ways of hiding the HUD are tried in turn. After SwitchOffInterface and SwitchOnInterface a
// frame is run before the check, whereas SwitchInterface has to take effect at once, so no frame
// stands between the call and its check.
TEST_F(QuestHints, TheReminderArrowHidesWithTheHudAndComesBackWithIt) {
  Load(3);
  RunSeconds(10.5);
  ASSERT_NE(ShownReminderArrow(), nullptr);
  InterfaceManager* hud = InterfaceManager::instance();
  ASSERT_NE(hud, nullptr);
  hud->SwitchOffInterface();
  RunFrames(1);
  EXPECT_EQ(ShownReminderArrow(), nullptr);
  hud->SwitchOnInterface();
  RunFrames(1);
  EXPECT_NE(ShownReminderArrow(), nullptr);
  hud->SwitchInterface(false);
  EXPECT_EQ(ShownReminderArrow(), nullptr);
  hud->SwitchInterface(true);
  EXPECT_NE(ShownReminderArrow(), nullptr);
}

// ---- As a player sees them ----

TEST_F(QuestHints, TheReminderArrowAndTheOkButtonArrowMatchTheStoredPictures) {
  // The game's own texts, as a player reads them.
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
  // SetUp installed an empty table, so the real texts replace it before the load; otherwise the
  // pictures would not show the words a player sees.
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_TRUE(Lang::SetTableFromJson(text.str(), "en"));
  // Level 4 is in the range of both hints: the reminder works from 3 to 7 and the OK button's
  // arrow up to 7.
  Load(4);
  StartRoot();
  RunSeconds(10.5);
  ASSERT_NE(ShownReminderArrow(), nullptr);
  ExpectFrameMatchesGolden("hint_quest_reminder", 720, 1280);
  ShowQuest("901");
  // Lets the window and its arrow run for a second before the picture is compared.
  RunSeconds(1);
  ASSERT_EQ(OkArrows(), 1u);
  ExpectFrameMatchesGolden("hint_quest_ok_arrow", 720, 1280);
}

}  // namespace
}  // namespace sky::test
