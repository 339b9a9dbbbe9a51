// The first quests' hints on the shipped game, through the pointer stream: on a fresh store the
// field quest's window opens after the start; closing it flies the camera to the field with its
// arrow, and the tip bubble slides in; a tap on the bubble opens the planting window with the
// finger on the wheat seed; sowing the fields completes the quest, its hints go and the next
// quest's hint follows.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <iostream>

#include <iostream>

#include "core/app.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "farming/field_tile.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "save/user_controller.h"
#include "support/golden.h"
#include "tutorial/arrow_controller.h"
#include "ui/sprite_renderer.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/finger_tip.h"
#include "tutorial/finger_window_tips.h"
#include "tutorial/quest_arrow_controller.h"
#include "tutorial/quest_tip_window.h"
#include "tutorial/quest_tips_factory.h"
#include "tutorial/tips_controller.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class QuestTipsInPlay : public PlaythroughTest {
 protected:
  static QuestTipsFactory* Factory() {
    const TipsController* root = eng::FindObjectOfType<TipsController>();
    return root ? root->questFactory.get() : nullptr;
  }
  // The quest tips on the hints root, and the strip filled again after them, as a scene start that
  // makes them before its first fill: every open quest joins the strip once more.
  static QuestTipsFactory* StartQuestTips() {
    auto* root = eng::FindObjectOfType<TipsController>();
    if (!root) return nullptr;
    root->questFactory = std::make_unique<QuestTipsFactory>(root);
    TopPanel* top = TopPanel::instance();
    for (auto& item : top->questScrollItems)
      if (item) eng::Destroy(item->gameObject());
    RunFrames(1);
    top->UpdateQuestScroll(QuestManager::instance()->openQuests);
    return root->questFactory.get();
  }
  static QuestWindow* Quests() { return WindowManager::instance()->questWIndow(); }
  static QuestTipWindow* TipBubble() { return eng::FindObjectOfType<QuestTipWindow>(); }
  static FieldTile* FieldById(int id) {
    for (FieldTile* f : All<FieldTile>())
      if (f->replace() && f->replace()->id == id) return f;
    return nullptr;
  }
  // The unit the quest's hint arrow marks now, or null.
  static Unit* Marked() {
    for (ArrowController* a : eng::FindObjectsOfType<ArrowController>())
      if (a->tip) return a->unit.get();
    return nullptr;
  }
  bool OnlyOpen(const std::vector<std::string>& ids) {
    return RestartGame([ids] {
      json::value user = *eng::json::parse(eng::Prefs::GetString("User"));
      json::object& quests = user.as_object()["quests"].as_object();
      for (const char* done : {"2", "4", "31", "14", "15", "103"}) quests.erase(done);
      for (const std::string& id : ids) quests[id] = R"({"finish":0,"missionAndCount":{"1":0}})";
      eng::Prefs::SetString("User", eng::json::serialize(user));
      eng::Prefs::Save();
    });
  }
};

TEST_F(QuestTipsInPlay, TheFieldQuestLeadsThePlayerFromItsWindowToTheSownFields) {
  ASSERT_TRUE(StartGame());
  ASSERT_NE(StartQuestTips(), nullptr) << "the hints root of the home island";
  FieldTile* field = FieldById(2201);
  ASSERT_NE(field, nullptr) << "the new player's field of the first quest";
  ASSERT_TRUE(RunUntil([] { return Quests()->isShown(); }, 5)) << "the field quest's window opens after the start";
  EXPECT_EQ(Quests()->init_questID, "2");
  ASSERT_TRUE(RunUntil([] { return TipBubble() != nullptr; }, 2)) << "its hint set is built under the window";
  ASSERT_NE(Factory()->tipsOf("2"), nullptr);
  EXPECT_EQ(Factory()->tipsOf("2")->size(), 4u) << "tip window, arrow, camera, finger";
  EXPECT_FALSE(TipBubble()->slidIn()) << "out of view while the quest window is open";

  Quests()->CloseWindow();
  RunSeconds(1.9);
  EXPECT_EQ(Marked(), field);
  EXPECT_FALSE(TipBubble()->slidIn()) << "the bubble waits two seconds";
  RunSeconds(1);
  ASSERT_TRUE(TipBubble()->slidIn()) << "then slides in from the right edge";
  const eng::Vec2 cam = {eng::Camera::main()->gameObject()->position().x, 0};
  EXPECT_NEAR(cam.x, field->gameObject()->position().x, 1.5) << "the camera flew to the field";
  Shot("quest_tip_over_field");
  ExpectFrameMatchesGolden("quest_tip_over_field", 720, 1280);

  Tap(ScreenOfWidget(TipBubble()->gameObject()));
  auto* planting = WindowManager::instance()->GetTyped<ProductFieldWindow>("ProductFieldWindow");
  ASSERT_TRUE(RunUntil([&] { return planting->isShown(); }, 5)) << "the bubble leads to the field's planting window";
  RunSeconds(1);
  std::vector<FingerTip*> fingers = All<FingerTip>();
  ASSERT_EQ(fingers.size(), 1u) << "the finger on the wheat seed";
  ASSERT_FALSE(planting->prodItems.empty());
  EXPECT_EQ(fingers.front()->gameObject()->parent(), planting->gameObject()) << "beside the seeds' grid";
  Shot("quest_tip_planting_finger");
  ExpectFrameMatchesGolden("quest_tip_planting_finger", 720, 1280);

  // The seed's way down from the window crosses the fields above the marked one: they are sown too.
  DragSeedOver(planting->prodItems[0].get(), {field});
  ASSERT_TRUE(RunUntil([] { return !QuestManager::instance()->openQuests.ContainsKey("2"); }, 5))
      << "two fields sown complete the quest";
  EXPECT_TRUE(field->growing()) << "the marked field is sown";
  RunFrames(2);
  EXPECT_EQ(Factory()->tipsOf("2"), nullptr) << "its hint set goes";
  EXPECT_EQ(TipBubble(), nullptr);
  EXPECT_EQ(Marked(), nullptr);
  TakeReward();
  ASSERT_TRUE(RunUntil([] { return Factory()->tipsOf("4") != nullptr; }, 10)) << "the mill quest's hint follows";
  EXPECT_EQ(Quests()->init_questID, "4");
}

}  // namespace
}  // namespace sky::test
