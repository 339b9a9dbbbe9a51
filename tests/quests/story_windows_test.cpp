// The target quest window (countdown, cells, its picture, closing at the end) and the story beats:
// the cutscene window's slots and heads, and the view manager that plays a quest without missions
// once no window is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lang.h"
#include "core/material_sprite_manager.h"
#include "core/time_converter.h"
#include "engine/object.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "quest_fixture.h"
#include "quests/dialogue_window.h"
#include "quests/mission_item.h"
#include "quests/quest_manager.h"
#include "quests/quest_reward_window.h"
#include "quests/quest_view_manager.h"
#include "quests/quest_window.h"
#include "quests/target_quest_window.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/hud_strip_items.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace story_cases {

// The fixture's clock.
constexpr std::int64_t kStoryNow = 1'800'000'000;

// Builds the missions object of a quest as JSON text, keyed from "1" to n. Cells(2) gives {"1":
// {... "title": "Task 1"}, "2": {... "title": "Task 2"}}, and the tests find the cells again by
// those titles. The comma goes in front of the second and later entries only, so the text stays
// valid for one cell as well as for five.
std::string Cells(int n) {
  std::string out = "{";
  for (int k = 1; k <= n; ++k)
    out += (k > 1 ? ", " : "") + ("\"" + std::to_string(k) + "\": ") +
           R"({"controller": "building", "event": "storage", "target": [3], "need": "5", "skip": 2, "find": 1, "title": "Task )" +
           std::to_string(k) + "\"}";
  return out + "}";
}
// The `left` argument is the number of seconds from kStoryNow to the quest's end, so a negative
// value makes a quest that has already ended. The parent, missions and lines are pasted in as raw
// JSON: a parent must bring its own quotes, as in R"("0")", and "null" stands for no missions. The
// extra fields start with a comma because they follow others in the record.
std::string Target(int id, const std::string& parent, std::int64_t left, const std::string& missions,
                   const std::string& picture = "TargetQuestPic", const std::string& lines = R"(["line:1", "line:2"])") {
  return QuestRecord(id, parent,
                     R"(, "type": "10", "title": "Target )" + std::to_string(id) + R"(", "tstartAndroid": 1, "tendAndroid": )" +
                         std::to_string(kStoryNow + left) + R"(, "Iconview": "TargetQuestIco", "BsView": ")" + picture +
                         R"(", "flashLocales": )" + lines,
                     missions);
}
// A quest whose missions are null, so there is nothing for the player to do in it but read. It
// plays as a cutscene if kCutscenes has an entry under its id, and otherwise as the quest window's
// dialogue.
std::string Beat(int id, const std::string& parent, const std::string& character = "1") {
  return QuestRecord(id, parent, R"(, "title": "Beat )" + std::to_string(id) + R"(", "description": "Words.", "character": ")" +
                                     character + "\"",
                     "null", "null");
}

// The seconds pick the case each target quest stands for. 200000 s is 2 days and 7.5 hours, 93599
// s is 25:59:59, one second short of 26 hours, and -1 has just ended. 984 has no missions but has
// the child 985, 986 has a path for a picture and one line too many, and 987 names a picture that
// does not exist. 971 to 975 are beats under 970, and 976 is an ordinary quest for the quest
// window.
const std::string kStoryQuests =
    Target(980, R"("0")", 200000, Cells(2)) + "," + Target(981, R"("0")", 93599, Cells(1)) + "," +
    Target(982, R"("0")", 5000, Cells(5)) + "," + Target(983, R"("0")", -1, Cells(1)) + "," +
    Target(984, R"("0")", 5000, "null") + "," + QuestRecord(985, R"("984")", R"(, "title": "After the target")") + "," +
    Target(986, R"("0")", 5000, Cells(1), "../../etc/passwd", R"(["line:1", "line:2", "line:3"])") + "," +
    Target(987, R"("0")", 5000, Cells(1), "NoSuchPicture") + "," +
    QuestRecord(970, R"("0")", R"(, "title": "Before the story", "character": "2")") + "," + Beat(971, R"("970")") + "," +
    Beat(972, R"("970")") + "," + Beat(973, R"("970")") + "," + Beat(974, R"("970")") + "," + Beat(975, R"("970")") + "," +
    QuestRecord(976, R"("0")", R"(, "title": "Somewhere", "character": "2")");

// The key "r1", "r2" and so on carries the same number as the phrase, so a test that reads "Phrase
// 3" knows which replica is on screen. The clear flag is written as a text, "0" or "1".
std::string Replica(int n, const std::string& personage, const std::string& clear = "0") {
  return "\"r" + std::to_string(n) + R"(": {"personage": ")" + personage + R"(", "phrase": "Phrase )" + std::to_string(n) +
         R"(", "isClear": ")" + clear + "\"}";
}
// Starts with a comma because it is joined to the fields of a larger document. Each entry serves
// one test: 971 runs through five replicas, 973 has its second one marked clear, 974 mixes a known
// speaker with "8" and "99", and 975 is present but empty. 972 must stay out of this table, as the
// beat test needs a quest without a cutscene.
const std::string kCutscenes = R"(, "cutscene": {
  "971": {"replicas": {)" + Replica(1, "1") + "," + Replica(2, "5") + "," + Replica(3, "1") + "," + Replica(4, "7") + "," +
                               Replica(5, "11") + R"(}},
  "973": {"replicas": {)" + Replica(1, "1") + "," + Replica(2, "5", "1") + "," + Replica(3, "7") + R"(}},
  "974": {"replicas": {)" + Replica(1, "4") + "," + Replica(2, "4") + "," + Replica(3, "8") + "," + Replica(4, "99") + R"(}},
  "975": {"replicas": {}}
})";

// Shared ground for the window tests. SetUp loads the quests and fetches both windows from the
// window manager, then a test opens one through OpenTarget or Play and reads its labels and slots
// directly. The same two window objects serve every opening within a test, so a test that opens
// one again closes it first.
class StoryWindows : public QuestTest {
 protected:
  StoryWindows() : QuestTest(kStoryQuests, "{}", "", kCutscenes) {}
  void SetUp() override {
    QuestTest::SetUp();
    // Speakers "8" and "99" get no name here. The speaker test relies on that when it expects the
    // previous name to stay in the slot.
    Lang::SetTable({{TimeConverter::kDaysKey, "days"}, {"line:1", "First line"}, {"line:2", "Second line"},
                    {"personages:1:name", "Zozuda"}, {"personages:5:name", "Priscilla"}, {"personages:7:name", "King"},
                    {"personages:4:name", "Bronko"}, {"personages:14:name", "Princess"},
                    {TargetQuestWindow::kTimeKey, "Time left:"}, {TargetQuestWindow::kMissionsKey, "Tasks"},
                    {DialogueWindow::kHelpKey, "Tap to go on"}, {"flash:1382952380254", "Help"},
                    {"flash:1700000043001", "Skip"}},
                   "en");
    LoadWithQuests({});
    auto* sprites = eng::GameObject::Create("Sprites")->AddComponent<MaterialSpriteManager>();
    sprites->materialsSprites = {"Materials/*"};
    sprites->BuildTables();
    RunFrames(2);
    target = wm->targetQuestWindow();
    dialogue = wm->dialogueWindow();
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use both
    // pointers without checking them.
    ASSERT_NE(target, nullptr);
    ASSERT_NE(dialogue, nullptr);
  }
  // Opens a target quest the way the game would find it: begun, with mission 1 at zero, and alone
  // among the open quests because the list is cleared first. The window is made active before it
  // is initialised. The two frames let it settle, and by then its countdown has already lost one
  // second.
  void OpenTarget(const std::string& id) {
    quests->openQuests.Clear();
    Begin(id, {{1, 0}});
    target->gameObject()->SetActive(true);
    target->Initialization(id);
    RunFrames(2);
  }
  // Unlike OpenTarget, this begins no quest, since the window finds its cutscene by the id alone.
  void Play(const std::string& id) {
    dialogue->gameObject()->SetActive(true);
    dialogue->Initialization(id);
    RunFrames(1);
  }
  // The slots on screen, by index, and what slot 0 and 1 say.
  std::vector<int> Slots() const {
    // Indexes come out in rising order, so with both bubbles up the result is {0, 1} and its last
    // element is the slot filled most recently.
    std::vector<int> out;
    for (std::size_t i = 0; i < dialogue->dialogueItems.size(); ++i)
      if (dialogue->dialogueItems[i]->gameObject()->activeSelf()) out.push_back(int(i));
    return out;
  }
  // at() throws for a slot that does not exist, which fails the test instead of reading past the
  // end.
  std::string Says(int slot) const { return dialogue->dialogueItems.at(std::size_t(slot))->dialogueText->text(); }
  TargetQuestWindow* target = nullptr;
  DialogueWindow* dialogue = nullptr;
};

// ---- The target quest window ----

TEST_F(StoryWindows, TheCountdownShowsDaysFrom26HoursAndTheClockBelow) {
  // Both sides of the 26 hour limit. 200000 s holds two whole days, and the rest is dropped from
  // the text. 93599 s less the second lost on opening is 93598 s, which reads 25:59:58. The
  // alignment has to change with the format, and since one window serves both cases in turn, the
  // second also shows that the centring of the first does not linger.
  struct Case {
    const char* name;
    const char* id;
    std::string text;
    eng::ui::Alignment alignment;
  } cases[] = {
      {"more than 26 hours: whole days, centred", "980", "2 days", eng::ui::Alignment::Center},
      {"less than 26 hours: the clock, from the left", "981", "25:59:58", eng::ui::Alignment::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenTarget(c.id);
    ASSERT_TRUE(wm->IsOpen(target->gameObject()));
    EXPECT_EQ(target->leftTimeLabel->text(), c.text) << "one second gone as it opens";
    EXPECT_EQ(target->leftTimeLabel->alignment(), c.alignment);
    EXPECT_EQ(target->timeLabel->text(), "Time left:");
    EXPECT_EQ(target->MissionsGridTitle->text(), "Tasks");
    target->CloseWindow();
  }
  OpenTarget("981");
  // Two and a half seconds hold two whole steps, from 25:59:58 to 25:59:56. The extra half keeps
  // the check away from the moment at which the label changes.
  RunSeconds(2.5);
  EXPECT_EQ(target->leftTimeLabel->text(), "25:59:56") << "a second at a time";
  target->CloseWindow();
}

// The more cells there are, the narrower each gets: 294 for one, 218 for two, 176 for five. The
// grid's step is a little larger than the cell in each case (310, 230, 180), which leaves a gap of
// 16, 12 or 4 between neighbours.
TEST_F(StoryWindows, MissionCellsAreNumberedAndSizedByTheirCount) {
  struct Case {
    const char* id;
    std::size_t cells;
    float width, grid;
  } cases[] = {{"981", 1, 294, 310}, {"980", 2, 218, 230}, {"982", 5, 176, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    OpenTarget(c.id);
    ASSERT_EQ(target->locMissions.size(), c.cells);
    EXPECT_FLOAT_EQ(target->missionsGrid->GetComponent<eng::ui::Grid>()->cellWidth, c.grid);
    for (std::size_t k = 0; k < c.cells; ++k) {
      // The window keeps its cells as plain mission items, and the number and backing belong to
      // the target kind, hence the cast.
      auto* cell = dynamic_cast<TargetMissionItem*>(target->locMissions[k]);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->Number->text(), std::to_string(k + 1));
      EXPECT_FLOAT_EQ(cell->backSprite->width(), c.width);
      EXPECT_EQ(cell->description->text(), "Task " + std::to_string(k + 1));
    }
    target->CloseWindow();
    RunFrames(1);
    EXPECT_TRUE(target->refreshMissions.empty()) << "the cells go when it hides";
  }
}

// Follows the quest's own fields into the window: the title as written, the lines through the
// language table, and the picture by its name. The picture is held only while the window shows.
TEST_F(StoryWindows, TheTitleLinesAndPictureComeFromTheQuest) {
  OpenTarget("980");
  EXPECT_EQ(target->questTitle->text(), "Target 980");
  ASSERT_EQ(target->questDescriptions.size(), 2u);
  EXPECT_EQ(target->questDescriptions[0]->text(), "First line");
  EXPECT_EQ(target->questDescriptions[1]->text(), "Second line");
  // The record gives a bare name, and the window puts the folder of the big pictures in front of
  // it.
  EXPECT_EQ(target->loadedSprite, "BigSprites/TargetQuestPic");
  EXPECT_TRUE(target->rewardSprite->loaded());
  target->CloseWindow();
  EXPECT_FALSE(target->rewardSprite->loaded()) << "released when it hides";
  // A name that is no picture of the game (or tries to leave the pictures' folder) shows none.
  for (const char* id : {"986", "987"}) {
    SCOPED_TRACE(id);
    OpenTarget(id);
    EXPECT_FALSE(target->rewardSprite->loaded());
    EXPECT_TRUE(target->loadedSprite.empty());
    EXPECT_TRUE(Logged("among the big pictures"));
    target->CloseWindow();
  }
  // 986 has three lines and the window two labels, so the surplus is logged and the window still
  // opens.
  OpenTarget("986");
  EXPECT_TRUE(Logged("more description lines than the window")) << "the third line is left out";
  target->CloseWindow();
}

// OpenTarget begins 983 like any other quest, so it is in the open list when the window looks at
// it. Its end, one second in the past, is what closes the window.
TEST_F(StoryWindows, AnEndedQuestClosesTheWindowAtOnce) {
  OpenTarget("983");
  EXPECT_FALSE(target->isShown());
  EXPECT_FALSE(wm->IsOpen(target->gameObject()));
}

TEST_F(StoryWindows, OpeningClosesTheOtherWindowsAndAQuestWithoutMissionsAnnouncesItsChild) {
  QuestWindow* questWindow = wm->questWIndow();
  Begin("976", {{1, 0}});
  questWindow->gameObject()->SetActive(true);
  questWindow->Initialization(std::string("976"));
  RunFrames(1);
  ASSERT_TRUE(questWindow->isShown());
  std::vector<std::string> announced;
  // The handler keeps a reference to the local list, while the event is static and outlives this
  // test. It therefore has to be removed by its token before the function returns.
  const auto token = TargetQuestWindow::NoneMissionsQuestCloseEvent().Add(
      [&](TargetQuestWindow*, const QuestEventArgs& e) { announced.push_back(e.QuestID); });
  OpenTarget("984");
  EXPECT_FALSE(questWindow->isShown()) << "the target window closes the others";
  EXPECT_TRUE(target->locMissions.empty());
  EXPECT_TRUE(target->refreshMissions.empty());
  target->CloseWindow();
  // The id announced is that of the child, 985, and not of the quest that was closed.
  EXPECT_EQ(announced, (std::vector<std::string>{"985"}));
  OpenTarget("980");
  target->CloseWindow();
  EXPECT_EQ(announced.size(), 1u) << "a quest with missions announces nothing";
  TargetQuestWindow::NoneMissionsQuestCloseEvent().Remove(token);
}

// ---- The cutscene window ----

TEST_F(StoryWindows, RepliciasFillTwoSlotsAndTheThirdClearsTheScreen) {
  // A slot is filled per tap until both are in use, and then the next replica starts again in slot
  // 0. So replicas 1, 3 and 5 land in slot 0, and 2 and 4 in slot 1.
  Play("971");
  ASSERT_TRUE(wm->IsOpen(dialogue->gameObject()));
  struct Step {
    std::vector<int> slots;
    std::string last;
  } steps[] = {{{0}, "Phrase 1"}, {{0, 1}, "Phrase 2"}, {{0}, "Phrase 3"}, {{0, 1}, "Phrase 4"}, {{0}, "Phrase 5"}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("replica " + std::to_string(i + 1));
    EXPECT_EQ(Slots(), steps[i].slots);
    // The highest slot showing holds the newest replica, so it is the one compared with the
    // phrase.
    EXPECT_EQ(Says(steps[i].slots.back()), steps[i].last);
    EXPECT_TRUE(dialogue->isShown());
    // The tap comes after the checks, so pass i looks at replica i + 1. The last pass taps with no
    // replica left.
    dialogue->LeafDialogue();
    RunFrames(1);
  }
  EXPECT_FALSE(dialogue->isShown()) << "the fifth tap closes it";
  EXPECT_FALSE(wm->IsOpen(dialogue->gameObject()));
}

// Without its mark the second replica would join the first and give {0, 1}. The third is not
// marked and takes slot 1 as usual.
TEST_F(StoryWindows, AReplicaMarkedClearStartsOnAnEmptyScreen) {
  Play("973");
  EXPECT_EQ(Slots(), (std::vector<int>{0}));
  dialogue->LeafDialogue();
  EXPECT_EQ(Slots(), (std::vector<int>{0})) << "the second replica shows alone";
  EXPECT_EQ(Says(0), "Phrase 2");
  dialogue->LeafDialogue();
  EXPECT_EQ(Slots(), (std::vector<int>{0, 1}));
  // Ends the cutscene directly, without the tap that would follow the last replica.
  dialogue->EndDialogue();
  EXPECT_FALSE(dialogue->isShown());
}

// The speakers are 4, 4, 8 and 99. Only "4" has a head and a name to set, so the later two show
// their phrase under whatever the slot last held.
TEST_F(StoryWindows, SpeakersSetHeadNameAndBackingAndOthersKeepTheSlots) {
  Play("974");
  DialogueItem* first = dialogue->dialogueItems.at(0);
  EXPECT_EQ(first->charackterNameText->text(), "Bronko");
  EXPECT_EQ(first->backSprite->spriteName(), "SpeechBubbleMainBacking");
  EXPECT_TRUE(first->charackterSprite->loaded());
  EXPECT_EQ(first->charackterSprite->path(), "BigSprites/EngineerIco");
  EXPECT_FLOAT_EQ(first->charackterSprite->width(), 175);
  EXPECT_FLOAT_EQ(first->charackterSprite->height(), 186);
  // One entry is enough for the whole cutscene: both replicas of "4" share a head, and "8" and
  // "99" bring none.
  EXPECT_EQ(dialogue->charackterSprites.size(), 1u) << "loaded once for the cutscene";
  // The first of these taps puts the second replica in slot 1, which is how Bronko's name gets
  // there for the check on slot 1 below.
  dialogue->LeafDialogue();
  dialogue->LeafDialogue();  // "8": a cleared screen, slot 0 keeps Bronko's head and name
  EXPECT_EQ(Says(0), "Phrase 3");
  EXPECT_EQ(first->charackterNameText->text(), "Bronko");
  EXPECT_EQ(first->charackterSprite->path(), "BigSprites/EngineerIco");
  dialogue->LeafDialogue();  // "99": unknown, the same
  DialogueItem* second = dialogue->dialogueItems.at(1);
  EXPECT_EQ(Says(1), "Phrase 4");
  EXPECT_EQ(second->charackterNameText->text(), "Bronko");
  // An unknown head gives an empty path and a log line, so a wrong name does not stop the
  // cutscene.
  EXPECT_EQ(dialogue->GetCharacterSprite("NoSuchHead"), "");
  EXPECT_TRUE(Logged("No Sprites in Dictionary"));
  dialogue->LeafDialogue();
  EXPECT_FALSE(dialogue->isShown());
  EXPECT_TRUE(dialogue->charackterSprites.empty()) << "released when it hides";
  EXPECT_FALSE(first->charackterSprite->loaded());
}

// 975 has an entry with no replicas, which is a different case from 972 with no entry at all. The
// window opens, finds nothing to show and closes.
TEST_F(StoryWindows, ACutsceneWithoutRepliciasClosesAtOnce) {
  Play("975");
  EXPECT_FALSE(dialogue->isShown());
  EXPECT_TRUE(Logged("has no replicas"));
}

// ---- Story beats ----

TEST_F(StoryWindows, ABeatWaitsForAQuietScreenThenPlaysAsCutsceneOrDialogue) {
  QuestViewManager* views = QuestViewManager::instance();
  // The view manager answers the events raised below, so it is set up before the first of them.
  views->Initialize();
  struct Case {
    const char* name;
    const char* id;
    bool cutscene;
  } cases[] = {{"with a cutscene entry", "971", true}, {"without one: the quest window's dialogue", "972", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::GameObject* other = OpenAWindow();
    // Raises the event by hand, with the quest manager as sender, in place of really adding the
    // beat.
    quests->NoneMissionsQuestAddEvent(quests, QuestEventArgs{c.id, nullptr, {}});
    RunFrames(5);
    EXPECT_FALSE(dialogue->isShown());
    // The quest window is tested for null first, as it may not exist yet at this point.
    EXPECT_FALSE(wm->questWIndow() && wm->questWIndow()->isShown()) << "it waits while a window is open";
    CloseTheWindow(other);
    RunFrames(2);
    if (c.cutscene) {
      ASSERT_TRUE(dialogue->isShown());
      EXPECT_EQ(Says(0), "Phrase 1");
      // Each branch closes what it opened. A window left open would keep the next beat waiting.
      dialogue->EndDialogue();
    } else {
      QuestWindow* window = wm->questWIndow();
      ASSERT_TRUE(window->isShown());
      EXPECT_EQ(window->init_questID, c.id);
      EXPECT_EQ(window->questTitle->text(), "Beat 972");
      window->CloseWindow();
    }
    RunFrames(1);
  }
  // The quest window's dialogue of a beat announces its child, which the manager plays too.
  QuestWindow::NoneMissionsQuestCloseEvent()(wm->questWIndow(), QuestEventArgs{"971", nullptr, {}});
  RunFrames(2);
  EXPECT_TRUE(dialogue->isShown());
  dialogue->EndDialogue();
}

// The reward is queued behind a cutscene and must neither cover it nor get lost. A full second
// with the cutscene open brings nothing up, and within a second of its end the reward appears.
TEST_F(StoryWindows, AQueuedRewardWaitsWhileTheCutsceneIsOpen) {
  Play("971");
  // The coroutine runs on the window manager, because the reward window itself is not showing yet.
  wm->StartCoroutine(QuestRewardWindow::waitToClosePrewiousRewardWindow("970", {{3, 5}}, false));
  RunSeconds(1);
  QuestRewardWindow* reward = wm->questRewardWindow();
  EXPECT_FALSE(reward->isShown());
  EXPECT_TRUE(dialogue->isShown());
  dialogue->EndDialogue();
  RunSeconds(1);
  EXPECT_TRUE(reward->isShown());
  reward->CloseWindow();
}

// ---- As the player sees them ----

class StoryPictures : public StoryWindows, public ::testing::WithParamInterface<const char*> {};

// The parameter chooses the scene and also names the stored picture, so "target_window" is
// compared with "quest_target_window". 980 suits this because it shows whole days, and the passing
// seconds do not alter the image.
TEST_P(StoryPictures, MatchTheStoredPicture) {
  const std::string which = GetParam();
  if (which == "target_window") {
    OpenTarget("980");
  } else {
    Play("971");
    // One tap brings up the second bubble, so the picture covers both slots.
    dialogue->LeafDialogue();
  }
  RunSeconds(1);
  ExpectFrameMatchesGolden("quest_" + which, 720, 1280);
}

// The last argument turns the parameter into the test's name, so a failure tells which picture
// differs. Such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Story, StoryPictures, ::testing::Values("target_window", "cutscene_two_bubbles"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace story_cases
}  // namespace sky::test
