// The reward window: the queued show and what it waits for, the fill by character, and the payment
// on every way the window closes, exactly once, kept in the save across a quit.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <functional>

#include "core/lang.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/sales_manager.h"
#include "progression/level_up_item.h"
#include "quest_fixture.h"
#include "quests/quest_manager.h"
#include "quests/dialogue_window.h"
#include "quests/quest_reward_window.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Character "99" has no head of its own, which the fill test needs, and 806 is the quest that the
// rating button affects.
const std::string kRewardQuests =
    QuestRecord(901, R"("0")", R"(, "title": "Bread for the baker", "character": "3")") + "," +
    QuestRecord(902, R"("0")", R"(, "title": "Two at once", "character": "99")") + "," +
    QuestRecord(806, R"("0")", R"(, "title": "Rate us", "character": "1")");

// The tests reach the window in two ways: through the queue, which keeps the reward in the save
// until it is paid, or by filling the window directly, which shows the contents alone.
class RewardWindow : public QuestTest {
 protected:
  RewardWindow() : QuestTest(kRewardQuests) {}
  void SetUp() override {
    QuestTest::SetUp();
    LoadWithQuests({});
    // Lets the delayed start of the island pass, so that nothing it does falls into a test.
    RunSeconds(1);
    window = wm->questRewardWindow();
    ASSERT_NE(window, nullptr);
  }
  // Starts the wait on the window manager, as the reward window itself is hidden at that time.
  // Nothing shows until frames run, so the tests run two before they look.
  void Queue(const std::string& id, std::map<int, int> bonuses, bool daily = false) {
    wm->StartCoroutine(QuestRewardWindow::waitToClosePrewiousRewardWindow(id, std::move(bonuses), daily),
                       "waitToClosePrewiousRewardWindow");
  }
  bool Shown() const { return window->gameObject()->activeSelf(); }
  int Coins() const { return Stock::instance()->GetMaterialCount(Stock::COINS); }
  // Tells an empty list, "[]", from rewards that have not been read at all, so a check for "[]"
  // cannot pass by mistake on a manager that has not loaded.
  std::string Kept() const {
    const std::optional<json::array> kept = quests->KeptRewardsSaveData();
    return kept ? json::serialize(*kept) : "(not read)";
  }
  // A quit (the game saves) and the next start of the island.
  void Restart() {
    // Without a successful save the next start would load older data and the test would prove
    // nothing.
    ASSERT_TRUE(uc->SaveUserData());
    eng::SceneManager::LoadScene("81");
    RunFrames(1);
    // The scene load replaces the manager and the window, so both pointers kept by the fixture
    // have to be fetched again.
    quests = QuestManager::instance();
    RunSeconds(1);
    window = wm->questRewardWindow();
  }
  QuestRewardWindow* window = nullptr;
};

// The order of the cases matters: the last one has no head to show and expects "KingIco", which
// the daily case before it has set. The rows follow the item ids, as the bonuses are a sorted map.
TEST_F(RewardWindow, TheFillShowsTheQuestsHeadTitleAndOneRowPerItem) {
  struct Case {
    const char* name;
    std::string id;
    bool daily;
    std::map<int, int> bonuses;
    std::string title, head;
    bool thanks;
  } cases[] = {
      {"a quest with three items", "901", false, {{3, 40}, {4, 10}, {5, 2}}, "Bread for the baker", "dragon", false},
      {"no items: the thanks text", "901", false, {}, "Bread for the baker", "dragon", true},
      {"a daily stage: no title, the king's head", "7", true, {{3, 5}}, "", "KingIco", false},
      {"a character without a head keeps the last one", "902", false, {{3, 1}}, "Two at once", "KingIco", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->Initialization(c.id, c.bonuses, c.daily, true);
    RunFrames(1);
    EXPECT_EQ(window->questName->text(), c.title);
    EXPECT_EQ(window->characterSprite->spriteName(), c.head);
    EXPECT_EQ(window->thanksLabel->gameObject()->activeSelf(), c.thanks);
    EXPECT_EQ(window->titleLabel->gameObject()->activeSelf(), !c.thanks);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const LevelUpItem* row : window->levelUps) rows.emplace_back(row->sid, row->titleLabel->text());
    std::vector<std::pair<std::string, std::string>> want;
    for (const auto& [sid, n] : c.bonuses) want.emplace_back(std::to_string(sid), std::to_string(n));
    EXPECT_EQ(rows, want);
  }
  // Filled once more with a character that has a head, because the size and place checked next
  // belong to the "dragon" head.
  window->Initialization("901", {}, false, true);
  EXPECT_EQ(window->characterSprite->width(), 104);
  EXPECT_EQ(window->characterSprite->gameObject()->localPosition(), (eng::Vec3{0.79f, 222, 0}));
}

// Item 3 is the coins, so {3: 40, 4: 10} raises them by 40 and sends off two icons, one for each
// row. The payment hangs on the window being hidden and not on its button, which is why a
// close-all pays as well.
TEST_F(RewardWindow, EveryWayOfClosingPaysOnceAndFliesTheRows) {
  struct Case {
    const char* name;
    std::map<int, int> bonuses;
    std::function<void(QuestRewardWindow&, WindowManager&)> close;
    int flown;
  } cases[] = {
      {"its button", {{3, 40}, {4, 10}}, [](QuestRewardWindow& w, WindowManager&) { w.CloseWindow(); }, 2},
      {"another window's close-all", {{3, 40}}, [](QuestRewardWindow&, WindowManager& m) { m.CloseAllWindows(); }, 1},
      {"no items", {}, [](QuestRewardWindow& w, WindowManager&) { w.CloseWindow(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int coins = Coins();
    Queue("901", c.bonuses);
    RunFrames(2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Coins(), coins) << "not before the close";
    EXPECT_NE(Kept(), "[]") << "kept until paid";
    // An offer chosen to open by itself.
    SalesManager::instance()->lastOpenAction = "77";
    c.close(*window, *wm);
    // Read before the next frame, so it shows what the close itself did.
    const bool offered = SalesManager::instance()->showingAction();
    RunFrames(1);
    EXPECT_FALSE(Shown());
    const int paid = c.bonuses.count(3) ? c.bonuses.at(3) : 0;
    EXPECT_EQ(Coins(), coins + paid);
    EXPECT_EQ(Kept(), "[]");
    EXPECT_EQ(int(eng::FindObjectsOfType<CollectedItem>().size()), c.flown);
    // Hides a window that is already hidden. The coins are compared again after the icons have
    // landed, so a second payment by either would show.
    window->gameObject()->SetActive(false);  // hiding again pays nothing more
    RunSeconds(3.5);
    EXPECT_EQ(Coins(), coins + paid);
    EXPECT_TRUE(eng::FindObjectsOfType<CollectedItem>().empty()) << "the icons arrived";
    // The experience of a paid reward levels up and so chooses afresh; with nothing paid the offer
    // chosen before stands.
    if (std::string(c.name) == "no items") {
      EXPECT_TRUE(offered) << "the close opens the chosen offer";
    }
  }
}

// Two rewards are queued together and the second waits for the first to close. An ordinary window
// does not hold it back but is closed by the show, while the cutscene window holds it as long as
// it is open. The coins go up by 10, 20 and 5, which makes the 35 at the end.
TEST_F(RewardWindow, AQueuedRewardWaitsForTheRewardAndCutsceneWindows) {
  const int coins = Coins();
  Queue("901", {{3, 10}});
  Queue("902", {{3, 20}});
  RunFrames(2);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(window->questName->text(), "Bread for the baker");
  Window* other = wm->GetWindow("SimpleWindow");
  ASSERT_NE(other, nullptr);
  window->CloseWindow();
  other->gameObject()->SetActive(true);
  EXPECT_EQ(Coins(), coins + 10);
  // Just over the 0.2 s between two looks, so one look is sure to fall within it.
  RunSeconds(0.21);
  ASSERT_TRUE(Shown()) << "the second within 0.2 s of the first's close";
  EXPECT_EQ(window->questName->text(), "Two at once");
  EXPECT_FALSE(other->gameObject()->activeSelf()) << "showing closes the other windows";
  window->CloseWindow();
  EXPECT_EQ(Coins(), coins + 30);

  DialogueWindow* cutscene = wm->dialogueWindow();
  ASSERT_NE(cutscene, nullptr);
  cutscene->gameObject()->SetActive(true);
  Queue("901", {{3, 5}});
  RunSeconds(2);
  EXPECT_FALSE(Shown()) << "the cutscene window holds it";
  cutscene->CloseWindow();
  RunSeconds(0.21);
  EXPECT_TRUE(Shown());
  window->CloseWindow();
  EXPECT_EQ(Coins(), coins + 35);
}

// With the button pressed, the reward of 806 is neither shown nor paid, and its kept entry must go
// too, or it would come back at each start. Once the key is deleted, the same quest shows within
// two frames.
TEST_F(RewardWindow, TheRatingQuestAfterTheRatingButtonShowsAndPaysNothing) {
  const int coins = Coins();
  eng::Prefs::SetInt("clickRateButton?", 1);
  Queue("806", {{3, 50}});
  RunSeconds(1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(Kept(), "[]") << "its entry is dropped unpaid";
  eng::Prefs::DeleteKey("clickRateButton?");
  Queue("806", {{3, 50}});
  RunFrames(2);
  EXPECT_TRUE(Shown()) << "before the button it pays as any quest";
}

// At the quit the first reward is open and the second still waits, and both are in the save in the
// order they were queued. The next start shows them one after the other, paying 40 and then 5. The
// second restart proves that the emptied list was saved as well, since otherwise the 45 coins
// would be paid again.
TEST_F(RewardWindow, ARewardLeftOpenAtAQuitShowsAtTheNextStartAndPaysOnce) {
  const int coins = Coins();
  Queue("901", {{3, 40}, {4, 10}});
  Queue("7", {{3, 5}}, true);
  RunFrames(2);
  ASSERT_TRUE(Shown());
  Restart();
  EXPECT_EQ(Coins(), coins) << "nothing paid by the quit";
  EXPECT_EQ(Kept(), R"([{"id":"901","daily":false,"items":{"3":40,"4":10}},{"id":"7","daily":true,"items":{"3":5}}])");
  ASSERT_TRUE(Shown()) << "shown again";
  window->CloseWindow();
  RunSeconds(0.3);
  ASSERT_TRUE(Shown()) << "then the daily stage's";
  EXPECT_EQ(window->questName->text(), "");
  window->CloseWindow();
  EXPECT_EQ(Coins(), coins + 45);
  Restart();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Coins(), coins + 45) << "paid once";
  EXPECT_EQ(Kept(), "[]");
}

// Only the first entry has all its parts, so one reward is kept for showing. The other two cannot
// be shown, but they go back into the save unchanged and are not dropped.
TEST_F(RewardWindow, AnUnreadableKeptRewardIsSavedBackAsItCame) {
  user["questRewards"] = json::parse(R"([{"id": "901", "daily": false, "items": {"3": 10}}, {"id": 5}, "junk"])");
  LoadWithQuests({});
  RunSeconds(1);
  EXPECT_EQ(quests->keptRewards.size(), 1u);
  EXPECT_EQ(Kept(), R"([{"id":"901","daily":false,"items":{"3":10}},{"id":5},"junk"])");
}

// The window as a player sees it: three items, then the thanks of a reward without items.
class RewardWindowPictures : public RewardWindow, public ::testing::WithParamInterface<const char*> {};

// The language table is set before the reward is queued, so the picture does not depend on the
// game's own texts.
TEST_P(RewardWindowPictures, MatchTheStoredPicture) {
  Lang::SetTable({{"flash:1414160740806", "Reward"},
                  {"flash:1404394519330", "Thank you! That was a great help."},
                  {"flash:1382952380298", "OK"}},
                 "en");
  const std::string which = GetParam();
  // The parameter has become a std::string above, so this compares the text and not two pointers.
  Queue("901", which == std::string("items") ? std::map<int, int>{{3, 40}, {4, 10}, {5, 2}} : std::map<int, int>{});
  RunSeconds(0.7);
  ASSERT_TRUE(Shown());
  window->Start();  // the texts of the table set here
  RunFrames(1);
  ExpectFrameMatchesGolden("quest_reward_" + which, 720, 1280);
}

// Each value chooses both the bonuses and the stored picture, "quest_reward_items" or
// "quest_reward_thanks"; a new value needs a picture of its own, and without a change above it
// would show the reward without items.
INSTANTIATE_TEST_SUITE_P(Quests, RewardWindowPictures, ::testing::Values("items", "thanks"));

}  // namespace
}  // namespace sky::test
