// The shared reward button shows the highest priority that is asking.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "support/engine_fixture.h"
#include "ui/reward_button.h"

namespace sky::test {
namespace {

// Drives one button through requests of different priorities and checks which icon, timer text and
// callbacks end up installed on it. SetUp builds the button by hand with its child widgets, then
// runs a frame before a test touches it. Ask files requests whose callbacks append to a shared
// log, so the log's order shows when commits and clicks ran. Tests then look at the button, at
// CurState for the priority shown, and at RequestDict for what is stored.
class Reward : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* go = eng::GameObject::Create("RewardButton");
    go->AddComponent<eng::ui::Button>();
    b = go->AddComponent<RewardButton>();
    b->icon = eng::GameObject::Create("Icon", go)->AddComponent<eng::ui::Sprite>();
    b->timerLabel = eng::GameObject::Create("Timer", go)->AddComponent<eng::ui::Label>();
    b->rewardLabel = eng::GameObject::Create("Caption", go)->AddComponent<eng::ui::Label>();
    b->shine = eng::GameObject::Create("Shine", go);
    RunFrames(1);
  }
  // A request of PRIORITY with its own icon, click and commit, all recorded.
  void Ask(int priority) {
    // The callbacks run after Ask has returned, so they hold their own copy of this string. Ask(2)
    // gives "icon2", "click2", "commit2" and "t2".
    const std::string p = std::to_string(priority);
    b->AddRequest(
        priority, true, "icon" + p, [this, p] { log.push_back("click" + p); }, [this, p] { log.push_back("commit" + p); },
        priority == 2, true, "t" + p);
  }
  void ClickButton() { b->GetComponent<eng::ui::Button>()->onClick(); }
  RewardButton* b = nullptr;
  std::vector<std::string> log;
};

TEST_F(Reward, HigherPriorityTakesOverAndLowerOnlyStores) {
  Ask(0);
  Ask(2);
  EXPECT_EQ(b->CurState.first, 2);
  EXPECT_EQ(b->icon->spriteName(), "icon2");
  EXPECT_TRUE(b->shine->activeSelf());
  // Priority 0 is below the shown 2, so only its stored timer string changes and the label stays
  // at "t2".
  b->AddRequest(0, std::nullopt, "", {}, {}, std::nullopt, std::nullopt, "later");
  EXPECT_EQ(b->timerLabel->text(), "t2");
  EXPECT_EQ(b->RequestDict.at(0).timerString, "later");
  ClickButton();
  EXPECT_EQ(log, (std::vector<std::string>{"commit0", "commit2", "click2"}));
}

TEST_F(Reward, ClearRequestReinstallsTheNextOne) {
  Ask(0);
  Ask(1);
  Ask(2);
  log.clear();
  // With 2 gone, 1 is the highest left. Its commit runs again on being reinstalled, which is why
  // the emptied log then begins with "commit1".
  b->ClearRequest(2);
  EXPECT_EQ(b->CurState.first, 1);
  EXPECT_EQ(b->icon->spriteName(), "icon1");
  EXPECT_EQ(b->timerLabel->text(), "t1");
  ClickButton();
  // Clearing one that is not shown changes nothing on the button.
  b->ClearRequest(0);
  EXPECT_EQ(b->icon->spriteName(), "icon1");
  EXPECT_EQ(log, (std::vector<std::string>{"commit1", "click1"}));
}

TEST_F(Reward, ClearingTheLastKeepsTheLookAndTheClick) {
  Ask(1);
  b->ClearRequest(1);
  EXPECT_TRUE(b->RequestDict.empty());
  EXPECT_EQ(b->CurState.first, 0);
  EXPECT_EQ(b->icon->spriteName(), "icon1");
  ClickButton();
  EXPECT_EQ(log.back(), "click1");
  b->ClearRequest(7);  // none there: nothing
}

TEST_F(Reward, EmptyFieldsKeepWhatTheLowerRequestSet) {
  Ask(0);
  b->AddRequest(3, std::nullopt, "", {}, {}, std::nullopt, std::nullopt, "5:00");
  EXPECT_EQ(b->CurState.first, 3);
  EXPECT_EQ(b->icon->spriteName(), "icon0");
  EXPECT_EQ(b->timerLabel->text(), "5:00");
}

TEST_F(Reward, NegativeFirstPriorityIsStoredNotShown) {
  b->AddRequest(-1, false, "neg");
  // The request is kept under its key although CurState never points to it; its false argument
  // does not hide the button either.
  EXPECT_EQ(b->RequestDict.count(-1), 1u);
  EXPECT_EQ(b->CurState.second, nullptr);
  EXPECT_TRUE(b->gameObject()->activeSelf());
  EXPECT_NE(b->icon->spriteName(), "neg");
}

}  // namespace
}  // namespace sky::test
