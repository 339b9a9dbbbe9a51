// The hints of a young player on the shipped game, through the pointer stream: at level 3 the
// reminder points at the strip's first quest ten seconds after the start, a tap on that quest opens
// the quest window with the arrow on its OK button, the close brings the reminder back ten seconds
// later; a recipe finger shown in the bakery's window goes when its recipe is pressed.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "engine/ui/sprite.h"
#include "playthrough_fixture.h"
#include "production/production_window.h"
#include "quests/newbie_quest_reminder.h"
#include "quests/quest_window.h"
#include "save/user_controller.h"
#include "tutorial/arrow_controller.h"
#include "tutorial/finger_tip.h"
#include "tutorial/finger_window_tips.h"
#include "tutorial/tips_controller.h"
#include "ui/lithe_window.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "input/replace.h"
#include "units/building.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class HintsInPlay : public PlaythroughTest {
 protected:
  static eng::GameObject* ReminderArrow() {
    const auto* reminder = TopPanel::instance()->GetComponent<NewbieQuestReminder>();
    const Tip* arrow = reminder ? reminder->arrow.get() : nullptr;
    if (!arrow || !arrow->gameObject()->activeInHierarchy()) return nullptr;
    const auto* pic = arrow->GetComponent<eng::ui::Sprite>();
    return pic && pic->enabled() ? arrow->gameObject() : nullptr;
  }
  static eng::GameObject* FirstQuest() {
    const std::vector<eng::GameObject*> items = TopPanel::instance()->questsGrid->GetChildList();
    return items.empty() ? nullptr : items.front();
  }
  static std::size_t Fingers() { return eng::FindObjectsOfType<FingerTip>().size(); }
};

TEST_F(HintsInPlay, TheReminderLeadsToTheQuestWindowAndARecipeFingerGoesWithItsPress) {
  ASSERT_TRUE(StartGame());
  // A later session at level 3: the first quests are done (their hints would open the quest window)
  // and a later one is open.
  ASSERT_TRUE(RestartGame([] {
    json::value user = *eng::json::parse(eng::Prefs::GetString("User"));
    user.as_object()["levels"] = 3;
    json::object& quests = user.as_object()["quests"].as_object();
    quests["2"] = R"({"finish":1700000000,"missionAndCount":{"1":999999}})";
    quests["4"] = R"({"finish":1700000000,"missionAndCount":{"1":999999}})";
    quests["20"] = R"({"finish":0,"missionAndCount":{"1":0,"2":0}})";
    eng::Prefs::SetString("User", eng::json::serialize(user));
    eng::Prefs::Save();
  }));
  ASSERT_EQ(uc->userLevel, 3);
  const TipsController* hints = uc->tipsController ? uc->tipsController.get() : eng::FindObjectOfType<TipsController>();
  ASSERT_NE(hints, nullptr) << "the scene's hints root";
  EXPECT_TRUE(hints->initialized());

  RunSeconds(10.5);
  eng::GameObject* arrow = ReminderArrow();
  ASSERT_NE(arrow, nullptr) << "ten seconds after the start";
  ASSERT_NE(FirstQuest(), nullptr);
  EXPECT_EQ(arrow->parent(), FirstQuest());
  Shot("quest_reminder");

  QuestWindow* window = WindowManager::instance()->questWIndow();
  Tap(ScreenOfWidget(FirstQuest()));
  RunSeconds(1);
  ASSERT_TRUE(window->isShown()) << "the tap opens the quest window";
  EXPECT_EQ(ReminderArrow(), nullptr) << "the window takes the reminder away";
  ASSERT_TRUE(window->okButton);
  EXPECT_EQ(window->okButton->GetComponentsInChildren<UIArrowController>().size(), 1u)
      << "the arrow on the OK button (the open mission's help)";
  Shot("quest_ok_arrow");

  window->CloseWindow();
  RunSeconds(9.5);
  EXPECT_EQ(ReminderArrow(), nullptr);
  RunSeconds(1);
  EXPECT_NE(ReminderArrow(), nullptr) << "ten seconds after the close";

  // The bakery's recipe finger, as the quest tips put one.
  Building* bakery = nullptr;
  for (Building* b : All<Building>())
    if (b->sid == "200" && b->replace()->blockState == IReplace::BlockState::FREE && b->unitLevel >= 1) bakery = b;
  ASSERT_TRUE(bakery) << "the new player's production building";
  ProductionWindow* productWindow = WindowManager::instance()->productWindow();
  ASSERT_NE(productWindow, nullptr);
  auto* finger = eng::GameObject::Create("RecipeHint")->AddComponent<FingerSlideProdWnd>();
  finger->Initialize(productWindow, bakery, hints->FingerUITemplate, {0, 0, 0}, {-120, -160, 0}, 0);
  finger->Handle();
  ASSERT_TRUE(BringIntoView(bakery));
  Tap(VisiblePointOf(bakery));
  RunSeconds(1);
  ASSERT_TRUE(productWindow->isShown()) << "the production window opens";
  ASSERT_EQ(Fingers(), 1u) << "a building of the finger's kind";
  ASSERT_FALSE(productWindow->prodItems.empty());
  Shot("recipe_finger");
  const eng::Vec2 recipe = ScreenOfWidget(productWindow->prodItems.front()->gameObject());
  Down(recipe);
  RunFrames(2);
  Up(recipe);
  RunFrames(2);
  EXPECT_EQ(Fingers(), 0u) << "pressing its recipe removes it";
  productWindow->CloseWindow();
  finger->UnHandle();
  RunFrames(1);
}

}  // namespace
}  // namespace sky::test
