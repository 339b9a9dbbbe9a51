// The tutorial's script on the new player's island, played through the pointer stream as a player
// plays it: the prince tapped after the intro, each message's button pressed as it shows, the chest,
// the den, the spring and the tree tapped, the fake buttons pressed, both fields reaped with the
// hand, the pond's seed dragged onto the pond, the second field dragged out of the shop onto its
// spot and confirmed. Before each awaited event a wrong one must not move it on.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "core/app.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "farming/field_tile.h"
#include "farming/nectar_pond.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/replace.h"
#include "progression/help_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/shop_item.h"
#include "shop/shop_window.h"
#include "tutorial/finger_slide_tip_controller.h"
#include "tutorial/finger_window_tips.h"
#include "ui/lithe_window.h"
#include "world/grid_cell.h"
#include "world/island.h"
#include "input/hand.h"
#include "playthrough_fixture.h"
#include "production/material_sample.h"
#include "progression/level_up_window.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "support/golden.h"
#include "trade/trade.h"
#include "trade/trade_manager.h"
#include "trade/trade_window.h"
#include "engine/ui/widget.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/finger_tip.h"
#include "tutorial/mark_arrow.h"
#include "tutorial/message_window.h"
#include "tutorial/tutorial_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/box.h"
#include "units/resource.h"
#include "workers/factory.h"
#include "workers/hero.h"
#include "workers/mining.h"
#include "workers/worker_unit.h"

namespace sky::test {
namespace {

namespace json = boost::json;

constexpr int kHarvest = 10;  // what the tutorial's fields give
constexpr const char* kTutorialOrder = "101";
// Where phases 1 to 30 leave the player: quest 84 gave the one level before the pond.
constexpr int kLevelAtThePond = 2;
constexpr int kExperienceAtThePond = 38;
// A screen point on the ground well over a unit from the second field's spot, once phase 35 frames it.
constexpr eng::Vec2 kAwayFromTheSpot{150, 560};

class TutorialScript : public PlaythroughTest {
 protected:
  TutorialScript() { keepShots_ = true; }

  // A new player at phase 1, whose board holds the order the harvest fills; a later phase is started
  // at the LEVEL and EXPERIENCE the phases before it give.
  static void StoreNewTutorialPlayer(int level = 1, int experience = 0) {
    json::value user = *eng::Resources::LoadJson("DefaultSaveData/Save");
    user.as_object()["tPhase"] = 1;
    user.as_object()["levels"] = level;
    user.as_object()["stock"].as_object()["4"] = experience;
    user.as_object()["trades2"] = json::object{{kTutorialOrder, 0}};
    eng::Prefs::SetString("User", eng::json::serialize(user));
    eng::Prefs::Save();
  }

  static TutorialManager* Tutorial() { return TutorialManager::instance(); }
  int Phase() const { return uc->tutorialPhase; }

  // The message window's button of the step shown now, once it shows; pressed.
  bool PressMessageButton() {
    MessageWindow* message = MessageWindow::instance();
    eng::GameObject* button = nullptr;
    const bool shown = RunUntil(
        [&] {
          if (!message || !message->isShown()) return false;
          for (eng::GameObject* b : {message->monologButton, message->firstDialogButton, message->secondDialogButton})
            if (b && b->activeInHierarchy()) button = b;
          return button != nullptr;
        },
        10);
    if (!shown) return false;
    RunSeconds(0.2);
    Tap(ScreenOfWidget(button));
    RunFrames(2);
    return true;
  }
  // Waits until the phase is PHASE (timed phases and animations move on by themselves).
  bool ReachPhase(int phase, double seconds = 10) {
    return RunUntil([&] { return uc->tutorialPhase >= phase; }, seconds) && uc->tutorialPhase == phase;
  }
  // Phases 31 to 33 from wherever the tutorial stands before 31: the messages, then the pond's
  // planting window with its finger.
  ProductFieldWindow* OpenThePond() {
    if (!PressMessageButton() || Phase() != 32 || !PressMessageButton() || Phase() != 33) {
      ADD_FAILURE() << "the messages of phases 31 and 32, now at phase " << Phase();
      return nullptr;
    }
    RunSeconds(1);
    auto* window = WindowManager::instance()->GetTyped<ProductFieldWindow>("ProductFieldWindow");
    if (!window || !window->gameObject()->activeInHierarchy() || window->prodItems.empty()) {
      ADD_FAILURE() << "the pond's planting window with its seeds";
      return nullptr;
    }
    return window;
  }
  // On a started game: the intro flown in, the tutorial moved on from phase 30 to the pond's window.
  ProductFieldWindow* PondAfterTheIntro() {
    TutorialManager* tutorial = Tutorial();
    if (!tutorial) {
      ADD_FAILURE() << "the tutorial runs";
      return nullptr;
    }
    RunSeconds(13);
    uc->tutorialPhase = 30;
    tutorial->CheckAction();
    return OpenThePond();
  }
  // The pond's first seed dragged out of its window and let go over the pond, as the finger shows.
  void PlantThePond(ProductFieldWindow* window) {
    PlantItem* seed = window->prodItems.front().get();
    const eng::Vec2 start = ScreenOfWidget(seed->gameObject());
    const eng::Vec2 pond = ScreenOfUnit(Tutorial()->plantLake.get());
    Down(start);
    RunFrames(1);
    DragThrough(start, {start + eng::Vec2{0, 60}, pond});
    Up(pond);
    RunFrames(2);
  }
  // The shop's top row (the field) dragged out onto the island and let go at AT; the new field.
  FieldTile* TakeFieldOutTo(eng::Vec2 at) {
    auto* shop = WindowManager::instance()->GetTyped<ShopWindow>("ShopWindow");
    if (!shop || !shop->isShown() || shop->Rows().empty()) {
      ADD_FAILURE() << "the build shop is open";
      return nullptr;
    }
    const eng::Vec2 row = ScreenOfWidget(shop->Rows().front()->gameObject());
    Down(row);
    RunFrames(1);
    DragThrough(row, {row + eng::Vec2{-240, 0}, {360, 640}, at}, 12);
    Up(at);
    RunFrames(3);
    return Tutorial()->tutorialShopField.get();
  }
  // The field under the finger moved from where it stands to AT, and let go.
  void MoveFieldTo(FieldTile* field, eng::Vec2 at) {
    const eng::Vec2 from = ScreenOfUnit(field);
    Down(from);
    RunFrames(1);
    DragThrough(from, {at}, 10);
    Up(at);
    RunFrames(3);
  }
  // Where a finger carries the field so that it stands on its spot.
  eng::Vec2 FingerOnTheSpot(FieldTile* field) const {
    return FingerFor(TutorialManager::kFieldSpotCell, field->replace()->Footprint());
  }
  static ConfirmReplacePanel* ConfirmBar() {
    eng::GameObject* bar = eng::FindObject("ConfirmReplaceBar");
    return bar ? bar->GetComponent<ConfirmReplacePanel>() : nullptr;
  }
  static FingerSlideTipController* FieldFinger() { return HelpManager::Instance()->fingerSlideTip.get(); }

  // A tap on a unit the phase does not wait for, which must not move it on.
  void TapElsewhere(Unit* other) {
    const int before = Phase();
    if (other) Tap(VisiblePointOf(other));
    RunFrames(3);
    EXPECT_EQ(Phase(), before) << "a tap on " << (other ? other->gameObject()->name() : "nothing") << " moved it on";
  }
};

TEST_F(TutorialScript, EveryPhasePlayedAsAPlayer) {
  ASSERT_TRUE(StartGame([] { StoreNewTutorialPlayer(); }));
  TutorialManager* tutorial = Tutorial();
  ASSERT_TRUE(tutorial) << "the tutorial's island holds what the script needs";
  RunSeconds(1.5);
  ASSERT_TRUE(tutorial->prince && tutorial->furryHome && tutorial->trade);
  ASSERT_EQ(tutorial->ourTwoFields.size(), 2u) << "the island has exactly two fields";
  const int coins = Held(3);

  // ---- 1 to 5: the wake-up. The prince is no target before the 7.1 s wait. ----
  RunSeconds(3);
  TapElsewhere(tutorial->prince.get());
  RunSeconds(8);
  Shot("tutorial_script_phase1");
  ExpectFrameMatchesGolden("tutorial_script_phase1", 720, 1280);
  Tap(VisiblePointOf(tutorial->prince.get()));
  RunFrames(2);
  ASSERT_EQ(Phase(), 2);
  ASSERT_TRUE(ReachPhase(3, 4)) << "the prince's wake-up ends; he is in "
                                << tutorial->prince->animator->currentStateName();
  ASSERT_TRUE(PressMessageButton());
  ASSERT_EQ(Phase(), 4);
  {
    // He walks towards the meadow where the pair meet: the island has ground all the way there.
    eng::GameObject* holder = tutorial->prince->gameObject()->parent();
    const eng::Vec3 meadow{grid::CellToLocal(TutorialManager::kPrinceWalkTo).x, grid::CellToLocal(TutorialManager::kPrinceWalkTo).y, 0};
    const float before = (holder->localPosition() - meadow).length();
    RunSeconds(1.5);
    EXPECT_LT((holder->localPosition() - meadow).length(), before - 0.1f) << "the prince walks towards the meadow";
  }
  ASSERT_TRUE(ReachPhase(5, 6)) << "he stands up before the princess";
  EXPECT_NEAR(tutorial->prince->gameObject()->parent()->localPosition().x, -2.44f, 1e-4);
  ASSERT_TRUE(PressMessageButton());

  // ---- 6, 7: the chest ----
  ASSERT_EQ(Phase(), 6);
  RunSeconds(1.6);
  {
    const eng::GameObject* arrow = eng::FindObject("Arrow");
    ASSERT_TRUE(arrow) << "the mark arrow";
    EXPECT_EQ(arrow->parent(), tutorial->chest->gameObject()->parent()) << "over the chest";
    Shot("tutorial_script_phase6");
  }
  TapElsewhere(tutorial->furryHome.get());
  Tap(VisiblePointOf(tutorial->chest.get()));
  RunFrames(2);
  ASSERT_EQ(Phase(), 7);
  EXPECT_GE(Held(3) - coins, 20) << "quest 1's reward, with the chest's own treasure";
  ASSERT_TRUE(ReachPhase(8, 5)) << "4 s later";
  RunFrames(3);
  EXPECT_TRUE(All<Box>().empty() || !tutorial->chest) << "the chest is opened and gone";

  // ---- 8 to 13: the den ----
  ASSERT_TRUE(PressMessageButton());
  ASSERT_TRUE(PressMessageButton());
  ASSERT_EQ(Phase(), 10);
  ASSERT_TRUE(PressMessageButton());
  ASSERT_EQ(Phase(), 11);
  RunSeconds(1.6);
  Factory* den = tutorial->furryHome.get();
  const int denLevel = den->unitLevel;
  ConstructConfirm* denBubble = den->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(denBubble) << "the den waits with its construction bubble";
  // The den's bubble moves it on like the den itself.
  Tap(ScreenOfPicture(denBubble->gameObject()));
  RunFrames(2);
  ASSERT_EQ(Phase(), 12);
  EXPECT_EQ(den->unitLevel, denLevel + 1) << "the den is built";
  ASSERT_TRUE(ReachPhase(13, 4)) << "the worker's arrival from the bush ends";
  ASSERT_TRUE(ReachPhase(14, 3));
  EXPECT_TRUE(tutorial->furry->GetComponent<SpriteRenderer>()->enabled()) << "the worker shows";
  EXPECT_FALSE(tutorial->furryFake->GetComponent<SpriteRenderer>()->enabled()) << "the bush it came from is gone";

  // ---- 14 to 17: the spring and the first level ----
  ASSERT_TRUE(PressMessageButton());
  ASSERT_EQ(Phase(), 15);
  ASSERT_TRUE(PressMessageButton());
  ASSERT_EQ(Phase(), 16);
  RunSeconds(2);
  const int energy = Held(2);
  MaterialSample* springBubble = tutorial->spring->ReadyBubble(false);
  ASSERT_TRUE(springBubble) << "the spring's heap waits";
  Tap(ScreenOfPicture(springBubble->gameObject()));
  RunFrames(2);
  ASSERT_EQ(Phase(), 17);
  RunSeconds(3.5);
  EXPECT_GT(Held(2), energy) << "the spring is collected";
  EXPECT_EQ(uc->userLevel, 2) << "quest 84's experience raised the level";
  ASSERT_TRUE(TakeLevelUp()) << "the level-up window shows and closes";
  ASSERT_EQ(Phase(), 18) << "its close moves the tutorial on";

  // ---- 18 to 22: the tree and the market ----
  RunSeconds(2);
  Tap(VisiblePointOf(tutorial->tree.get()));
  RunFrames(2);
  ASSERT_EQ(Phase(), 19);
  ASSERT_TRUE(ReachPhase(20, 3));
  ASSERT_TRUE(PressMessageButton());
  ASSERT_EQ(Phase(), 21);
  RunSeconds(4);
  auto* construct = dynamic_cast<ConstructWindow*>(WindowManager::instance()->GetWindow("ConstructWindow"));
  ASSERT_TRUE(construct && construct->isShown()) << "the market's construction window";
  {
    const eng::Vec2 build = ScreenOfWidget(construct->upgradeButton.get());
    const eng::Vec2 fake = ScreenOfWidget(tutorial->fakeGuiButton.get());
    EXPECT_NEAR(fake.x, build.x, 20) << "the fake button lies over the build button";
    EXPECT_NEAR(fake.y, build.y, 20) << "the fake button lies over the build button";
    const ArrowUITip* arrow = eng::FindObjectOfType<ArrowUITip>();
    EXPECT_TRUE(arrow && arrow->gameObject()->activeInHierarchy()) << "an arrow points at it";
  }
  Shot("tutorial_script_phase21");
  ExpectFrameMatchesGolden("tutorial_script_phase21", 720, 1280);
  // A tap on the window beside the fake button does nothing: only the fake button takes HUD taps.
  Tap(ScreenOfWidget(construct->gameObject()));
  RunFrames(2);
  EXPECT_EQ(Phase(), 21);
  Tap(ScreenOfWidget(tutorial->fakeGuiButton.get()));
  RunFrames(2);
  ASSERT_EQ(Phase(), 22);
  ASSERT_TRUE(ReachPhase(23, 6));
  EXPECT_GE(tutorial->trade->unitLevel, 1) << "the market is built";

  // ---- 23 to 25: the harvest ----
  ASSERT_TRUE(PressMessageButton());
  ASSERT_TRUE(PressMessageButton());
  ASSERT_EQ(Phase(), 25);
  RunSeconds(2);
  // The harvest waits on both ripe fields with an arrow over the first.
  EXPECT_TRUE(tutorial->canClickFields);
  EXPECT_EQ(tutorial->notGathered, 2);
  FieldTile* first = tutorial->ourTwoFields[0].get();
  EXPECT_TRUE(first->needCollect) << "the first field is ripe";
  EXPECT_TRUE(first->gameObject()->parent()->GetComponentInChildren<MarkArrow>(false)) << "its arrow";
  FieldTile* second = tutorial->ourTwoFields[1].get();
  Tap(ScreenOfUnit(first));
  RunFrames(2);
  Hand* hand = Hand::instance();
  ASSERT_TRUE(hand && hand->calledUnit.get() == first->gameObject()) << "the ripe field raised the hand";
  Shot("tutorial_script_phase25");
  ExpectFrameMatchesGolden("tutorial_script_phase25", 720, 1280);
  const int crops = Held(kHarvest);
  ASSERT_TRUE(HarvestWithHand({first, second}));
  RunSeconds(0.4);
  EXPECT_EQ(Held(kHarvest), crops + 4) << "both fields reaped in one drag";
  ASSERT_TRUE(ReachPhase(27, 3)) << "done at the next check, then 1 s to the market";

  // ---- 27 to 30: the first order ----
  RunSeconds(1.6);
  EXPECT_EQ(uc->userLevel, 2) << "no reward since quest 84 crossed a level";
  Tap(VisiblePointOf(tutorial->trade.get()));
  RunFrames(2);
  ASSERT_EQ(Phase(), 28);
  RunSeconds(1.5);
  auto* board = WindowManager::instance()->GetTyped<TradeWindow>("TradeWindow");
  ASSERT_TRUE(board && board->isShown() && !board->tradeItems.empty()) << "the trade window with the order";
  {
    const eng::Vec2 sell = ScreenOfWidget(board->tradeItems.front()->soldButton);
    const eng::Vec2 fake = ScreenOfWidget(tutorial->fakeGuiButton.get());
    EXPECT_NEAR(fake.x, sell.x, 40) << "the fake button lies over the order's sell button";
    EXPECT_NEAR(fake.y, sell.y, 40) << "the fake button lies over the order's sell button";
    // Its arrow stands on the sell button's right, clear of the card's other button.
    const ArrowUITip* arrow = eng::FindObjectOfType<ArrowUITip>();
    ASSERT_TRUE(arrow && arrow->gameObject()->activeInHierarchy()) << "an arrow points at the sell button";
    const eng::Rect swap = board->tradeItems.front()->changeButton->GetComponent<eng::ui::Widget>()->screenRect();
    for (eng::ui::Widget* w : arrow->gameObject()->GetComponentsInChildren<eng::ui::Widget>()) {
      const eng::Rect r = w->screenRect();
      EXPECT_FALSE(eng::ui::Overlaps(r, swap)) << "the arrow is off the swap button";
      EXPECT_GT(r.x + r.width / 2, sell.x) << "the arrow stands right of the sell button";
    }
  }
  Shot("tutorial_script_phase28");
  ExpectFrameMatchesGolden("tutorial_script_phase28", 720, 1280);
  // A tap on the window beside the fake button does nothing.
  Tap(ScreenOfWidget(board->gameObject()));
  RunFrames(2);
  EXPECT_EQ(Phase(), 28);
  const int before = Held(3);
  Tap(ScreenOfWidget(tutorial->fakeGuiButton.get()));
  RunFrames(2);
  ASSERT_EQ(Phase(), 29);
  RunSeconds(1);
  EXPECT_EQ(Held(kHarvest), crops) << "the order took the harvest";
  EXPECT_GT(Held(3), before) << "and paid";
  EXPECT_FALSE(TradeManager::instance()->activeOrders->Contains(std::stoi(kTutorialOrder))) << "the order is gone";
  EXPECT_GE(Phase(), 31) << "phase 30 passes at once";

  // ---- 31 to 34: the pond and the second level ----
  const int experience = Held(4);
  ProductFieldWindow* planting = OpenThePond();
  ASSERT_TRUE(planting);
  Shot("tutorial_script_phase33");
  ExpectFrameMatchesGolden("tutorial_script_phase33", 720, 1280);
  PlantThePond(planting);
  EXPECT_TRUE(tutorial->plantLake->needCollect || tutorial->plantLake->crafted > 0) << "the pond is planted";
  EXPECT_FALSE(planting->gameObject()->activeInHierarchy()) << "planting closes the window";
  ASSERT_TRUE(ReachPhase(34, 2)) << "0.4 s later quest 87 pays and phase 34 pays again";
  EXPECT_EQ(Held(4), experience + 16) << "quest 87's experience, twice";
  EXPECT_EQ(uc->userLevel, 3);
  ASSERT_TRUE(TakeLevelUp()) << "the second level-up window shows and closes";
  ASSERT_EQ(Phase(), 35) << "its close moves the tutorial on";

  // ---- 35, 36: the second field ----
  RunSeconds(2);
  const int coinsBefore = Held(3);
  FieldTile* field = nullptr;
  {
    auto* shop = WindowManager::instance()->GetTyped<ShopWindow>("ShopWindow");
    ASSERT_TRUE(shop && shop->isShown()) << "the shop opens by itself";
    ASSERT_EQ(shop->Rows().front()->unitSid, "160") << "on the field";
    ASSERT_TRUE(FieldFinger()) << "a finger shows how to drag it out";
    field = TakeFieldOutTo(kAwayFromTheSpot);
  }
  ASSERT_TRUE(field) << "the field left the shop";
  ASSERT_TRUE(tutorial->fakeField) << "the translucent field marks its spot";
  EXPECT_TRUE(FieldFinger()) << "dropped off its spot: the finger shows the way";
  Shot("tutorial_script_phase35_away");
  ExpectFrameMatchesGolden("tutorial_script_phase35_away", 720, 1280);
  MoveFieldTo(field, FingerOnTheSpot(field));
  EXPECT_EQ(field->replace()->positionInGrid, TutorialManager::kFieldSpotCell) << "it snaps onto its spot";
  EXPECT_FALSE(FieldFinger());
  Shot("tutorial_script_phase35_placed");
  ExpectFrameMatchesGolden("tutorial_script_phase35_placed", 720, 1280);
  ConfirmReplacePanel* bar = ConfirmBar();
  ASSERT_TRUE(bar && bar->confirm);
  Tap(ScreenOfPicture(bar->confirm->gameObject()));
  RunFrames(2);
  EXPECT_EQ(Held(3), coinsBefore - 10) << "the field is paid";
  ASSERT_TRUE(ReachPhase(36, 3)) << "paid, then a check and 1 s";
  EXPECT_FALSE(tutorial->fakeField) << "the translucent field is gone";

  // ---- 36, 37: the closing words and the end ----
  ASSERT_TRUE(PressMessageButton());
  RunFrames(3);
  EXPECT_EQ(uc->tutorialPhase, -1) << "the tutorial is over";
  EXPECT_FALSE(TutorialManager::instance());
  EXPECT_TRUE(QuestManager::IsQuestOpen("2")) << "the quest after the tutorial's last opens";
  RunSeconds(2);
  Shot("tutorial_script_end");
  ExpectFrameMatchesGolden("tutorial_script_end", 720, 1280);

  // The first save after the end keeps the player past the tutorial, with the chain's quests done
  // and the grown island with its new field.
  const json::value user = SavedUser();
  EXPECT_EQ(eng::json::getInt(user, "tPhase"), -1);
  for (int quest : {90, 1, 80, 91, 81, 82, 92, 83, 84, 97, 753, 95, 88, 89, 86, 94, 87, 96}) {
    const json::value* stored = eng::json::path(user, {"quests", std::to_string(quest)});
    ASSERT_TRUE(stored) << "quest " << quest << " is stored";
    // A record is kept as its JSON text.
    const std::optional<json::value> record = stored->is_string() ? eng::json::parse(stored->get_string()) : *stored;
    ASSERT_TRUE(record) << json::serialize(*stored);
    EXPECT_GT(eng::json::getInt64(*record, "finish"), 0) << "quest " << quest << " is finished: " << json::serialize(*stored);
  }
  const json::value world = SavedWorld();
  EXPECT_EQ(eng::json::getString(*eng::json::path(world, {"81"}), "islandMap"), "StartIslandTutorial")
      << "the island keeps its grown map";
  const json::value* bought = eng::json::path(world, {"81", "units", std::to_string(field->replace()->id)});
  ASSERT_TRUE(bought) << "the second field is stored";
  EXPECT_EQ(eng::json::getInt(*bought, "x"), 28);
  EXPECT_EQ(eng::json::getInt(*bought, "z"), 26);
}

// Phase 33 on its own: the planting finger by screen size, the window that cannot be closed by a
// tap beside it; its close control back at phase 34, and quest 87 paid twice for one level.
TEST_F(TutorialScript, ThePondIsPlantedOnlyAsTheFingerShowsAndPaysTwiceForOneLevel) {
  const float dpi = eng::Device::Dpi();
  struct Screen {
    float dpi;
    eng::Vec3 from, to;
  } screens[] = {
      {160, {-115, -60, 0}, {120, -230, 0}},
      {320, {-115, -22, 0}, {120, -263.5f, 0}},
  };
  bool first = true;
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.dpi);
    const auto newPlayer = [&] {
      eng::Device::SetDpi(screen.dpi);
      StoreNewTutorialPlayer(kLevelAtThePond, kExperienceAtThePond);
    };
    ASSERT_TRUE(first ? StartGame(newPlayer) : RestartGame(newPlayer));
    first = false;
    ProductFieldWindow* window = PondAfterTheIntro();
    ASSERT_TRUE(window);
    auto* finger = eng::FindObjectOfType<FingerSlideProdField>();
    ASSERT_TRUE(finger) << "the planting finger";
    EXPECT_EQ(finger->from, screen.from);
    EXPECT_EQ(finger->to, screen.to);
    // A tap beside the window (its background, which closes it outside the tutorial) does nothing.
    Tap({360, 1250});
    RunSeconds(0.6);
    EXPECT_TRUE(window->gameObject()->activeInHierarchy()) << "the window cannot be closed";
    EXPECT_EQ(Phase(), 33);
    eng::ui::Button* closer = window->background ? window->background->GetComponent<eng::ui::Button>() : nullptr;
    ASSERT_TRUE(closer);
    EXPECT_FALSE(closer->enabled()) << "its close control is off";
    const int experience = Held(4);
    const int level = uc->userLevel;
    PlantThePond(window);
    EXPECT_FALSE(window->gameObject()->activeInHierarchy());
    RunSeconds(0.3);
    EXPECT_EQ(Phase(), 33) << "the reward comes 0.4 s after the close";
    RunSeconds(0.2);
    EXPECT_EQ(Phase(), 34);
    EXPECT_TRUE(closer->enabled()) << "the close control is back";
    EXPECT_EQ(Held(4), experience + 16) << "paid twice";
    EXPECT_EQ(uc->userLevel, level + 1) << "the two together cross one level";
    ASSERT_TRUE(TakeLevelUp());
    EXPECT_EQ(Phase(), 35) << "the level-up window's close moves it on";
    eng::Device::SetDpi(dpi);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Phase 35 on its own: the field dropped away from its spot gets the finger, picked up loses it,
// let go within a unit snaps onto (28, 26) once; the bar's cancel and rotate do nothing, and only
// the confirm ends the phase.
TEST_F(TutorialScript, TheSecondFieldIsLedToItsSpotAndOnlyItsConfirmEndsThePhase) {
  ASSERT_TRUE(StartGame([] { StoreNewTutorialPlayer(kLevelAtThePond, kExperienceAtThePond); }));
  TutorialManager* tutorial = Tutorial();
  ProductFieldWindow* pond = PondAfterTheIntro();
  ASSERT_TRUE(pond);
  PlantThePond(pond);
  ASSERT_TRUE(ReachPhase(34, 2));
  ASSERT_TRUE(TakeLevelUp()) << "phase 34's level";
  ASSERT_EQ(Phase(), 35);
  RunSeconds(2);
  // The shop's finger: on its top row (the field), sliding out of the shop towards the island.
  eng::Handle<Tip> shopFinger;
  {
    auto* shop = WindowManager::instance()->GetTyped<ShopWindow>("ShopWindow");
    ASSERT_TRUE(shop && shop->isShown());
    FingerSlideTipController* finger = FieldFinger();
    ASSERT_TRUE(finger && finger->tip());
    EXPECT_EQ(finger->unit.get(), shop->Rows().front()->gameObject());
    EXPECT_EQ(finger->from, eng::Vec3(0, 0, 0));
    EXPECT_EQ(finger->to, eng::Vec3(-445, -96, 0));
    EXPECT_EQ(finger->tip()->gameObject()->localPosition(), eng::Vec3(30, -66, 0));
    shopFinger = finger->tip();
  }
  FieldTile* field = TakeFieldOutTo(kAwayFromTheSpot);
  EXPECT_FALSE(shopFinger) << "the shop's finger goes with the shop";
  ASSERT_TRUE(field);
  ASSERT_TRUE(tutorial->fakeField);
  EXPECT_EQ(tutorial->tutTempClick.get(), field->gameObject()) << "only the new field takes taps";
  const eng::Vec3 fake = tutorial->fakeField->position();
  const eng::Vec2 spot = FingerOnTheSpot(field);
  // Where it is let go, in order: away from its spot it is left there with the finger; within a
  // unit it snaps onto the spot; once there it stays (its touch area is off), whatever the drag.
  struct Drop {
    const char* what;
    eng::Vec2 at;
    bool finger, snapped;
  } drops[] = {
      {"far from the spot", kAwayFromTheSpot, true, false},
      {"picked up and far again", kAwayFromTheSpot + eng::Vec2{0, 60}, true, false},
      {"within a unit of it", spot + eng::Vec2{18, 0}, false, true},
      {"dragged away once on it", kAwayFromTheSpot, false, true},
  };
  for (const Drop& drop : drops) {
    SCOPED_TRACE(drop.what);
    if (drop.snapped && !tutorial->isFieldPlaced) {
      // Picked up, the finger goes while the field is carried.
      const eng::Vec2 from = ScreenOfUnit(field);
      Down(from);
      RunFrames(1);
      DragThrough(from, {from + eng::Vec2{0, 40}}, 4);
      EXPECT_FALSE(FieldFinger()) << "gone while the field is carried";
      DragThrough(from + eng::Vec2{0, 40}, {drop.at}, 8);
      Up(drop.at);
      RunFrames(3);
    } else {
      MoveFieldTo(field, drop.at);
    }
    const float apart = (field->gameObject()->position() - fake).length();
    EXPECT_EQ(FieldFinger() != nullptr, drop.finger) << apart << " apart";
    EXPECT_EQ(tutorial->isFieldPlaced, drop.snapped);
    EXPECT_EQ(apart <= tutorial->dropDist, drop.snapped) << apart << " apart";
    if (drop.snapped) {
      EXPECT_EQ(field->replace()->positionInGrid, TutorialManager::kFieldSpotCell);
      EXPECT_EQ(field->gameObject()->parent()->localPosition(), TutorialManager::kFieldSpot);
      ConfirmReplacePanel* bar = ConfirmBar();
      ASSERT_TRUE(bar && bar->confirmShine);
      EXPECT_TRUE(bar->confirmShine->activeInHierarchy()) << "the confirm button shines";
    }
  }
  // A snapped field is not snapped again: moved a little, it stays where it was put.
  field->gameObject()->parent()->setLocalPosition(TutorialManager::kFieldSpot + eng::Vec3{0.1f, 0, 0});
  RunFrames(3);
  EXPECT_NE(field->gameObject()->parent()->localPosition(), TutorialManager::kFieldSpot);
  field->gameObject()->parent()->setLocalPosition(TutorialManager::kFieldSpot);
  RunFrames(2);

  ConfirmReplacePanel* bar = ConfirmBar();
  ASSERT_TRUE(bar && bar->confirm && bar->cancel);
  const int coins = Held(3);
  int tried = 0;
  for (ConfirmReplace* other : {bar->cancel.get(), bar->rotate.get()}) {
    if (!other || !other->gameObject()->activeInHierarchy()) continue;
    ++tried;
    SCOPED_TRACE(other->gameObject()->name());
    Tap(ScreenOfPicture(other->gameObject()));
    RunSeconds(0.6);
    EXPECT_TRUE(field->replace()->fromShop) << "still waiting for its confirm";
    EXPECT_EQ(Phase(), 35);
    EXPECT_TRUE(tutorial->tutorialShopField) << "the field is still there";
  }
  EXPECT_GE(tried, 1) << "the bar shows its cancel";
  RunSeconds(2);
  EXPECT_FALSE(tutorial->isSecondFieldBought);
  EXPECT_EQ(Phase(), 35) << "it waits for the confirm";
  Tap(ScreenOfPicture(bar->confirm->gameObject()));
  RunFrames(2);
  EXPECT_EQ(Held(3), coins - 10) << "the confirm pays";
  ASSERT_TRUE(ReachPhase(36, 3));
  EXPECT_FALSE(tutorial->fakeField);
  EXPECT_FALSE(tutorial->tutTempClick);
  EXPECT_EQ(field->replace()->positionInGrid, TutorialManager::kFieldSpotCell) << "it stands on its spot";
}

TEST_F(TutorialScript, AQuitAfterTheDenStartsOverOnTheUnbuiltIsland) {
  ASSERT_TRUE(StartGame([] { StoreNewTutorialPlayer(); }));
  ASSERT_TRUE(Tutorial());
  RunSeconds(1.5);
  Factory* den = Tutorial()->furryHome.get();
  const int unbuilt = den->unitLevel;
  uc->tutorialPhase = 11;
  Tutorial()->CheckAction();
  RunSeconds(1);
  ASSERT_EQ(den->unitLevel, unbuilt + 1);
  ASSERT_TRUE(RestartGame());
  EXPECT_EQ(uc->tutorialPhase, 1);
  ASSERT_TRUE(Tutorial()) << "the island still holds what the script needs";
  RunSeconds(1.5);
  EXPECT_EQ(Tutorial()->furryHome->unitLevel, unbuilt) << "the den stands unbuilt again";
}

// Phase 25 on its own: the finger that shows the drag by the field's column, gone once the hand is
// pressed; one field reaped leaves an arrow on the other within one check; the last one ends it.
TEST_F(TutorialScript, TheHarvestPointsAtTheFieldLeftAndEndsWithTheLast) {
  ASSERT_TRUE(StartGame([] { StoreNewTutorialPlayer(); }));
  TutorialManager* tutorial = Tutorial();
  ASSERT_TRUE(tutorial);
  RunSeconds(13);  // the intro has flown in
  uc->tutorialPhase = 24;
  tutorial->CheckAction();
  RunSeconds(2);
  ASSERT_EQ(Phase(), 25);
  ASSERT_EQ(tutorial->ourTwoFields.size(), 2u);
  FieldTile* fields[] = {tutorial->ourTwoFields[0].get(), tutorial->ourTwoFields[1].get()};

  // The finger by the field's grid column: it grabs the hand where it shows and drags it onto
  // its field.
  struct Finger {
    int field;
    int column;
  } fingers[] = {{0, 25}, {1, 28}};
  for (const Finger& f : fingers) {
    SCOPED_TRACE(f.column);
    FieldTile* field = fields[f.field];
    ASSERT_EQ(int(field->replace()->positionInGrid.x), f.column);
    Tap(ScreenOfUnit(field));
    RunFrames(2);
    Hand* hand = Hand::instance();
    ASSERT_TRUE(hand && hand->calledUnit.get() == field->gameObject()) << "the ripe field raised the hand";
    auto* slide = eng::FindObjectOfType<FingerTweenPosition>();
    ASSERT_TRUE(slide && slide->tweenPos) << "a finger shows the drag";
    EXPECT_EQ(slide->tweenPos->from, eng::Vec3{});
    const eng::Vec2 fingerAt = ScreenOfWidget(slide->gameObject());
    EXPECT_LT((fingerAt - ScreenOfHand(hand->gameObject())).length(), 40) << "the finger starts on the hand";
    const eng::Vec2 slideEnd = fingerAt + eng::Vec2{slide->tweenPos->to.x, -slide->tweenPos->to.y};
    EXPECT_LT((slideEnd - ScreenOfUnit(field)).length(), 40) << "and drags it onto the field";
    // Pressed and dragged off over the sky: the finger goes, the camera stays, nothing is reaped.
    const eng::Vec3 camera = eng::Camera::main()->gameObject()->position();
    const eng::Vec2 at = ScreenOfHand(hand->gameObject());
    Down(at);
    RunFrames(2);
    EXPECT_FALSE(eng::FindObjectOfType<FingerTweenPosition>()) << "gone once the hand is pressed";
    DragThrough(at, {at + eng::Vec2{0, 250}});
    EXPECT_EQ(eng::Camera::main()->gameObject()->position(), camera) << "the camera stays frozen";
    Up(at + eng::Vec2{0, 250});
    RunFrames(2);
  }
  ASSERT_EQ(tutorial->notGathered, 2);

  // The first reaped: the other gets the arrow within one check, and the phase waits on.
  ASSERT_TRUE(HarvestWithHand({fields[0]}));
  EXPECT_EQ(tutorial->notGathered, 1);
  RunSeconds(TutorialManager::kFieldCheck + 0.05);
  const eng::GameObject* arrow = eng::FindObject("Arrow");
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->parent(), fields[1]->gameObject()->parent()) << "the arrow stands over the field left";
  EXPECT_EQ(Phase(), 25);
  // The last reaped: done at the next check.
  ASSERT_TRUE(HarvestWithHand({fields[1]}));
  RunSeconds(TutorialManager::kFieldCheck + 0.05);
  EXPECT_EQ(Phase(), 26);
  EXPECT_FALSE(tutorial->canClickFields) << "fields are no longer let through";
}

// Each tap step moves on with its own unit (or that unit's bubble) and with nothing else.
TEST_F(TutorialScript, EachTapStepTakesItsUnitAndNoOther) {
  ASSERT_TRUE(StartGame([] { StoreNewTutorialPlayer(); }));
  TutorialManager* tutorial = Tutorial();
  ASSERT_TRUE(tutorial);
  RunSeconds(13);  // the intro has flown in
  auto bubbleOf = [](Unit* u) -> eng::GameObject* {
    if (auto* c = u->GetComponentInChildren<ConstructConfirm>(true)) return c->gameObject();
    if (auto* m = u->gameObject()->parent()->GetComponentInChildren<MaterialSample>(true)) return m->gameObject();
    return nullptr;
  };
  struct Step {
    int phase;
    Unit* awaited;
    bool byBubble;  // tapped on its bubble rather than on the unit
    Unit* other;
  } steps[] = {
      {6, tutorial->chest.get(), false, tutorial->furryHome.get()},
      {11, tutorial->furryHome.get(), true, tutorial->spring.get()},
      {16, tutorial->spring.get(), true, tutorial->furryHome.get()},
      {18, tutorial->tree.get(), false, tutorial->trade.get()},
      {27, tutorial->trade.get(), false, tutorial->tree.get()},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.phase);
    tutorial->StopAllCoroutines();  // what the previous row's phase started
    uc->tutorialPhase = step.phase - 1;
    tutorial->CheckAction();
    RunSeconds(2);  // the camera flies over it
    ASSERT_EQ(Phase(), step.phase);
    BringIntoView(step.other);
    Tap(VisiblePointOf(step.other));
    RunFrames(3);
    EXPECT_EQ(Phase(), step.phase) << "another unit";
    for (const auto& w : WindowManager::instance()->openWindows)
      if (w) w->SetActive(false);
    RunFrames(2);
    BringIntoView(step.awaited);
    eng::GameObject* bubble = step.byBubble ? bubbleOf(step.awaited) : nullptr;
    if (step.byBubble) {
      ASSERT_TRUE(bubble) << "its bubble";
      bubble->SetActive(true);  // the message step before it shows it
      RunFrames(1);
    }
    Tap(bubble ? ScreenOfPicture(bubble) : VisiblePointOf(step.awaited));
    RunFrames(2);
    EXPECT_EQ(Phase(), step.phase + 1) << "its unit moves it on once";
  }
}

}  // namespace
}  // namespace sky::test
