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
#include "engine/ui/sprite.h"
#include "engine/tween/widget_tween.h"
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
#include "ui/hud_strip_items.h"
#include "ui/sprite_renderer.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/finger_tip.h"
#include "tutorial/finger_window_tips.h"
#include "tutorial/quest_arrow_controller.h"
#include "tutorial/quest_tip_window.h"
#include "tutorial/quest_tips_factory.h"
#include "tutorial/tips_controller.h"
#include "ui/hud_strip_items.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "ui/window.h"
#include "units/unit_pool.h"
#include "shop/shop_window.h"
#include "core/locale.h"
#include "quests/quest_item_data.h"
#include "support/scratch.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// The helpers look their objects up anew on each call and keep no pointers, so a test can poll
// them inside RunUntil and go on using them after RestartGame has built another scene.
class QuestTipsInPlay : public PlaythroughTest {
 protected:
  // Null has two causes: no hints root in the scene, or a root without a factory. Tests that call
  // through the result assert it non-null first.
  static QuestTipsFactory* Factory() {
    const TipsController* root = eng::FindObjectOfType<TipsController>();
    return root ? root->questFactory.get() : nullptr;
  }
  // The quest tips on the hints root, and the strip filled again after them, as a scene start that
  // makes them before its first fill: every open quest joins the strip once more.
  static QuestTipsFactory* StartQuestTips() {
    auto* root = eng::FindObjectOfType<TipsController>();
    if (!root) return nullptr;
    // The root owns the factory, and assigning a new one destroys the old. The raw pointer
    // returned below is therefore good just as long as this root keeps this factory.
    root->questFactory = std::make_unique<QuestTipsFactory>(root);
    TopPanel* top = TopPanel::instance();
    for (auto& item : top->questScrollItems)
      if (item) eng::Destroy(item->gameObject());
    // A frame passes between destroying the old items and the refill, so that UpdateQuestScroll
    // builds from a strip whose items are gone. The new factory must already be in place, because
    // the quests join during the refill.
    RunFrames(1);
    top->UpdateQuestScroll(QuestManager::instance()->openQuests);
    return root->questFactory.get();
  }
  static QuestWindow* Quests() { return WindowManager::instance()->questWIndow(); }
  static QuestTipWindow* TipBubble() { return eng::FindObjectOfType<QuestTipWindow>(); }
  // The match is on the id in the field's replace data, and a field without that data is passed
  // over. Changing the id hides the field: once 2201 has become 2299, FieldById(2201) returns
  // null.
  static FieldTile* FieldById(int id) {
    for (FieldTile* f : All<FieldTile>())
      if (f->replace() && f->replace()->id == id) return f;
    return nullptr;
  }
  // The first unit of item SID on the island, or null.
  static Unit* FirstOf(const std::string& sid) {
    for (Unit* u : All<Unit>())
      if (u->sid == sid) return u;
    return nullptr;
  }
  // The unit the quest's hint arrow marks now, or null.
  static Unit* Marked() {
    // An arrow controller counts once its tip exists, so one that is built but has not put up its
    // arrow is passed over. With several arrows up, the first one found decides.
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

// The hints root of the home island makes the quest tips itself: a player whose field quest is open
// is led to it at every start, on a quiet screen, until the quest is done.
TEST_F(QuestTipsInPlay, EveryStartWithTheFieldQuestOpenLeadsToItsField) {
  // The flag is static and is set before the first start, because the root decides while its scene
  // is being made. The other tests here put a factory on the root by hand.
  TipsController::makesQuestTips = true;
  // Nothing is sown in either round, so quest 2 is still open in the store when the second start
  // reads it.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "the first start" : "a start again");
    ASSERT_TRUE(start == 0 ? StartGame() : RestartGame());
    ASSERT_NE(Factory(), nullptr) << "the home island's hints root makes the quest tips";
    ASSERT_TRUE(RunUntil([] { return Quests()->isShown(); }, 5)) << "the field quest's window opens by itself";
    EXPECT_EQ(Quests()->init_questID, "2");
    // The hint set is awaited while the window is still open. Closing the window earlier would
    // test a different order from the one the player meets.
    ASSERT_TRUE(RunUntil([] { return Factory()->tipsOf("2") != nullptr; }, 2)) << "its hint set follows";
    Quests()->CloseWindow();
    RunSeconds(3);
    EXPECT_EQ(Marked(), FieldById(2201)) << "the arrow stands over the field";
  }
}

TEST_F(QuestTipsInPlay, TheFieldQuestLeadsThePlayerFromItsWindowToTheSownFields) {
  ASSERT_TRUE(StartGame());
  ASSERT_NE(StartQuestTips(), nullptr) << "the hints root of the home island";
  FieldTile* field = FieldById(2201);
  ASSERT_NE(field, nullptr) << "the new player's field of the first quest";
  ASSERT_TRUE(RunUntil([] { return Quests()->isShown(); }, 5)) << "the field quest's window opens after the start";
  EXPECT_EQ(Quests()->init_questID, "2");
  ASSERT_TRUE(RunUntil([] { return TipBubble() != nullptr; }, 2)) << "its hint set is built under the window";
  ASSERT_NE(Factory()->tipsOf("2"), nullptr);
  // The size depends on the quest: this one has a finger for the planting window, while the mill
  // quest's set stops at three.
  EXPECT_EQ(Factory()->tipsOf("2")->size(), 4u) << "tip window, arrow, camera, finger";
  EXPECT_FALSE(TipBubble()->slidIn()) << "out of view while the quest window is open";

  Quests()->CloseWindow();
  // The two-second wait is bracketed: at 1.9 s after the close the bubble must still be out, and
  // at 2.9 s it must be in. The arrow does not share that wait and already stands at 1.9 s.
  RunSeconds(1.9);
  EXPECT_EQ(Marked(), field);
  EXPECT_FALSE(TipBubble()->slidIn()) << "the bubble waits two seconds";
  RunSeconds(1);
  ASSERT_TRUE(TipBubble()->slidIn()) << "then slides in from the right edge";
  // Just the horizontal position is compared, so y is filled with 0. The tolerance of 1.5 allows
  // the camera to stop a little beside the field.
  const eng::Vec2 cam = {eng::Camera::main()->gameObject()->position().x, 0};
  EXPECT_NEAR(cam.x, field->gameObject()->position().x, 1.5) << "the camera flew to the field";
  // Beside the offer icons down the right edge, not under them.
  const eng::Rect bubble = eng::ui::CalculateRelativeBounds(nullptr, TipBubble()->gameObject());
  const TopPanel* top = TopPanel::instance();
  // Without this check an empty grid would let the loop below pass without comparing anything.
  ASSERT_FALSE(top->salesGrid->gameObject()->children().empty()) << "the new player's offers";
  for (eng::GameObject* icon : top->salesGrid->gameObject()->children()) {
    const eng::Rect r = eng::ui::CalculateRelativeBounds(nullptr, icon);
    // The bubble's right edge may pass an icon's left edge by half a unit at most. A bubble at x
    // 100 with width 200 ends at 300: an icon starting at 299.6 passes, one at 299 fails.
    EXPECT_LE(bubble.x + bubble.width, r.x + 0.5f) << "the bubble reaches under the offer " << icon->name();
  }
  Shot("quest_tip_over_field");
  ExpectFrameMatchesGolden("quest_tip_over_field", 720, 1280);

  Tap(ScreenOfWidget(TipBubble()->gameObject()));
  // The window object is fetched before it is shown, and the poll then waits on that same pointer
  // until the tap's effect arrives.
  auto* planting = WindowManager::instance()->GetTyped<ProductFieldWindow>("ProductFieldWindow");
  ASSERT_TRUE(RunUntil([&] { return planting->isShown(); }, 5)) << "the bubble leads to the field's planting window";
  RunSeconds(1);
  std::vector<FingerTip*> fingers = All<FingerTip>();
  ASSERT_EQ(fingers.size(), 1u) << "the finger on the wheat seed";
  // The drag further down takes prodItems[0], so an empty list has to stop the test here.
  ASSERT_FALSE(planting->prodItems.empty());
  EXPECT_EQ(fingers.front()->gameObject()->parent(), planting->gameObject()) << "beside the seeds' grid";
  Shot("quest_tip_planting_finger");
  ExpectFrameMatchesGolden("quest_tip_planting_finger", 720, 1280);

  // The seed's way down from the window crosses the fields above the marked one: they are sown too.
  DragSeedOver(planting->prodItems[0].get(), {field});
  // Completion shows as the quest leaving openQuests, which happens some time after the sowing,
  // hence the poll. The hints are checked two frames later, to give their removal time to take
  // effect.
  ASSERT_TRUE(RunUntil([] { return !QuestManager::instance()->openQuests.ContainsKey("2"); }, 5))
      << "two fields sown complete the quest";
  EXPECT_TRUE(field->growing()) << "the marked field is sown";
  RunFrames(2);
  EXPECT_EQ(Factory()->tipsOf("2"), nullptr) << "its hint set goes";
  EXPECT_EQ(TipBubble(), nullptr);
  EXPECT_EQ(Marked(), nullptr);
  // The reward window must be closed before the next wait, because a hint is not built while a
  // window is open.
  TakeReward();
  ASSERT_TRUE(RunUntil([] { return Factory()->tipsOf("4") != nullptr; }, 10)) << "the mill quest's hint follows";
  EXPECT_EQ(Quests()->init_questID, "4");
}


// ---- The edges, on the home island with the quest tips made on its hints root ----

class QuestTipEdges : public QuestTipsInPlay {
 protected:
  // Unlike StartQuestTips, this does not refill the strip after replacing the factory; the tests
  // hand their quests in through Join. Both members point into the running scene, so a test that
  // restarted the game would have to fetch them again.
  void SetUp() override {
    QuestTipsInPlay::SetUp();
    ASSERT_TRUE(StartGame());
    root = eng::FindObjectOfType<TipsController>();
    ASSERT_NE(root, nullptr);
    root->questFactory = std::make_unique<QuestTipsFactory>(root);
    factory = root->questFactory.get();
    RunSeconds(1);
  }
  // Edits the list of open quests in memory, leaving the stored save and the strip alone. Opening
  // a quest that is already open keeps its record; otherwise a blank one is added.
  static void SetOpen(const std::string& id, bool open) {
    OpenQuests& quests = QuestManager::instance()->openQuests;
    if (open && !quests.ContainsKey(id)) quests.Add(id, QuestItemData{});
    if (!open) quests.Remove(id);
  }
  static eng::GameObject* StripItem(const std::string& id) {
    for (auto& item : TopPanel::instance()->questScrollItems)
      if (item && item->QuestId == id) return item->gameObject();
    return nullptr;
  }
  // Counts arrows that exist, whether or not they can be seen: one hidden under a window still
  // counts as 1. A null item gives 0.
  static int StripArrows(eng::GameObject* item) {
    return item ? int(item->GetComponentsInChildren<QuestArrowController>(true).size()) : 0;
  }
  // Plays the strip's part by calling the factory's handler directly. The quest need not have a
  // strip item; the handler then gets a null one.
  void Join(const std::string& id) { factory->HandleTutorial(TopPanel::instance(), QuestEventArgs{id, StripItem(id), {}}); }
  TipsController* root = nullptr;
  QuestTipsFactory* factory = nullptr;
};

TEST_F(QuestTipEdges, AHintWaitsForAQuietSecondAndOnlyForAQuestStillOpen) {
  struct Case {
    const char* name;
    std::function<void(QuestTipEdges&)> during;  // what happens in the quiet second
    bool windowAtTheEnd;                          // a window is open when that second ends
    bool hint;
  };
  const Case cases[] = {
      {"a quiet second", [](QuestTipEdges&) {}, false, true},
      {"a window opened and closed within it", [](QuestTipEdges&) {
         WindowManager::instance()->questWIndow()->gameObject()->SetActive(true);
         RunSeconds(0.3);
         WindowManager::instance()->questWIndow()->CloseWindow();
       }, false, true},
      {"a window open at its end", [](QuestTipEdges&) {
         WindowManager::instance()->questWIndow()->gameObject()->SetActive(true);
       }, true, false},
      {"the quest completed while it waits", [](QuestTipEdges&) { SetOpen("4", false); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened again in each round, since the last case takes the quest out of the list.
    SetOpen("4", true);
    Join("4");
    RunSeconds(0.1);
    c.during(*this);
    // Counted from Join, the check falls at 0.1 + 1.2 = 1.3 s, or at 1.6 s in the case that spends
    // 0.3 s with a window open. Either way the quiet second is over.
    RunSeconds(1.2);
    EXPECT_EQ(factory->tipsOf("4") != nullptr, c.hint);
    if (c.windowAtTheEnd) {
      WindowManager::instance()->questWIndow()->CloseWindow();
      // A hint held back by a window is put off, not dropped: no second Join is made here.
      RunSeconds(1.5);
      EXPECT_NE(factory->tipsOf("4"), nullptr) << "the wait starts over once the window is closed";
    }
    QuestWindow* w = Quests();
    // A hint that comes brings the quest's window with it. Left open, that window would hold back
    // the hint of the next case, and a set left in place would make its result true from the
    // start.
    if (w->isShown()) w->CloseWindow();
    factory->UnHandle(QuestEventArgs{"4", nullptr, {}});
    RunSeconds(0.5);
  }
}

TEST_F(QuestTipEdges, TheUnitOfEachHint) {
  struct Case {
    const char* quest;
    std::function<void()> before;
    std::function<const Unit*()> expected;  // null: no hint set
  };
  const Case cases[] = {
      {"2", [] {}, [] { return static_cast<const Unit*>(FieldById(2201)); }},
      {"2", [] { FieldById(2201)->replace()->id = 2299; }, [] { return static_cast<const Unit*>(nullptr); }},
      {"14", [] {}, [] { return static_cast<const Unit*>(UnitPool::Instance()->GetUnitByReplaceID(14)); }},
      {"4", [] {}, [] { return static_cast<const Unit*>(QuestTipsFactory::findUnit("4")); }},
      // The new player's well and ducks: the instant producer's and the animal quest's units.
      {"31", [] {}, [] { return static_cast<const Unit*>(FirstOf("204")); }},
      {"103", [] {}, [] { return static_cast<const Unit*>(FirstOf("135")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quest);
    // The order matters: before() may change the island, expected() then reads the changed island,
    // and Join comes last. The second case renames the field for the rest of the test, so the case
    // that needs id 2201 has to stand ahead of it.
    c.before();
    const Unit* expected = c.expected();
    SetOpen(c.quest, true);
    Join(c.quest);
    RunSeconds(1.5);
    ASSERT_TRUE(Quests()->isShown()) << "the quest's window opens either way";
    const auto* set = factory->tipsOf(c.quest);
    ASSERT_EQ(set != nullptr, expected != nullptr);
    if (set) {
      // The tip window's controller first, then the arrow; the animal quest has no tip window.
      const auto* arrow = dynamic_cast<const ArrowController*>(set->at(std::string(c.quest) == "103" ? 0 : 1).get());
      // The cast checks the position too: if the set were ordered differently, another kind of
      // controller would stand here and the cast would give null.
      ASSERT_NE(arrow, nullptr);
      EXPECT_EQ(arrow->unit.get(), expected);
    }
    Quests()->CloseWindow();
    factory->UnHandle(QuestEventArgs{c.quest, nullptr, {}});
    RunSeconds(0.5);
  }
  EXPECT_EQ(UnitPool::Instance()->GetUnitByReplaceID(14)->sid, "600") << "the stump, whatever quest 14's map names";
  // FirstOf gives null for a missing unit, and null in the table means that no hint is expected.
  // Without this check, an island lacking the well or the ducks could satisfy those cases by
  // accident.
  ASSERT_TRUE(FirstOf("204") && FirstOf("135")) << "the new player's island holds a well and ducks";
}

TEST_F(QuestTipEdges, TheLastTutorialQuestsEventComesAtOnceAndTheArrowModeAfterTheAnimalQuest) {
  int raised = 0;
  // The event is static and outlives the test, while the handler holds a reference to a local
  // variable. It must be removed before the test ends.
  const eng::EventToken token = QuestTipsFactory::TutorialQuestsComplete().Add([&] { ++raised; });
  SetOpen("15", false);
  Join("15");
  EXPECT_EQ(raised, 1) << "as quest 15 joins, whether or not its hint is ever built";
  QuestTipsFactory::TutorialQuestsComplete().Remove(token);

  SetOpen("103", true);
  // Quest 2's item merely lends its place on the strip; the events below name quest 7 and carry
  // this item.
  eng::GameObject* item = StripItem("2");
  ASSERT_NE(item, nullptr) << "a strip item to put arrows on";
  factory->HandleTutorial(TopPanel::instance(), QuestEventArgs{"7", item, {}});
  EXPECT_FALSE(factory->arrowMode()) << "while the animal quest is open other quests get nothing";
  EXPECT_EQ(StripArrows(item), 0);

  SetOpen("103", false);
  factory->HandleTutorial(TopPanel::instance(), QuestEventArgs{"7", item, {}});
  EXPECT_TRUE(factory->arrowMode());
  ASSERT_EQ(StripArrows(item), 1) << "the quest that switched the mode gets its arrow";
  RunFrames(2);
  Shot("quest_strip_arrow");
  ExpectFrameMatchesGolden("quest_strip_arrow", 720, 1280);
  factory->ProgArrow(TopPanel::instance(), MissionEventArgs{{"7", item, {}}, 1});
  EXPECT_EQ(StripArrows(item), 1) << "an item with an arrow gets no second one";
  RunSeconds(4.5);
  EXPECT_EQ(StripArrows(item), 0) << "it lasts four seconds";
  App::instance()->replaceMode = true;
  factory->ProgArrow(TopPanel::instance(), MissionEventArgs{{"7", item, {}}, 1});
  // The flag is put back right after the call, so that the same call below differs in nothing
  // else. The arrow it makes shows that the placing mode was what held the earlier one back.
  App::instance()->replaceMode = false;
  EXPECT_EQ(StripArrows(item), 0) << "none while a unit is being placed";
  factory->ProgArrow(TopPanel::instance(), MissionEventArgs{{"7", item, {}}, 1});
  EXPECT_EQ(StripArrows(item), 1);
}

TEST_F(QuestTipEdges, AStripArrowWaitsForTheLastWindowAndGoesWithTheHud) {
  eng::GameObject* item = StripItem("2");
  ASSERT_NE(item, nullptr);
  SetOpen("103", false);
  factory->HandleTutorial(TopPanel::instance(), QuestEventArgs{"7", item, {}});  // the arrow mode
  // Waits out the arrow that came with the switch of mode, so that the counts below start from 0.
  RunSeconds(4.5);
  ASSERT_EQ(StripArrows(item), 0);
  const auto shown = [&] {
    const auto arrows = item->GetComponentsInChildren<QuestArrowController>(true);
    return !arrows.empty() && arrows.front()->sprite && arrows.front()->sprite->enabled();
  };
  QuestWindow* window = WindowManager::instance()->questWIndow();

  // Made while a window is open: hidden until it closes, then four seconds.
  window->gameObject()->SetActive(true);
  RunSeconds(0.5);
  factory->NewArrow(TopPanel::instance(), QuestEventArgs{"7", item, {}});
  // Hidden time does not use up the four seconds. The arrow is 3 s old at the close, yet still
  // stands 3.8 s after it and is gone at 4.3 s; counted from its making, it would have gone 1 s
  // after the close.
  RunSeconds(3);
  EXPECT_EQ(StripArrows(item), 1);
  EXPECT_FALSE(shown());
  window->CloseWindow();
  RunSeconds(0.2);
  EXPECT_TRUE(shown());
  RunSeconds(3.6);
  EXPECT_EQ(StripArrows(item), 1);
  RunSeconds(0.5);
  EXPECT_EQ(StripArrows(item), 0);

  // Shown, then the HUD hides as a window opens: gone half a second later, and it never comes back.
  factory->NewArrow(TopPanel::instance(), QuestEventArgs{"7", item, {}});
  RunSeconds(1);
  ASSERT_TRUE(shown());
  // The arrow is 1 s old here, so its own four seconds cannot explain its going. It is still there
  // 0.3 s after the window opens and gone at 0.7 s, which brackets the half second.
  window->gameObject()->SetActive(true);
  RunSeconds(0.3);
  EXPECT_EQ(StripArrows(item), 1);
  RunSeconds(0.4);
  EXPECT_EQ(StripArrows(item), 0);
  window->CloseWindow();
  RunSeconds(1);
  EXPECT_EQ(StripArrows(item), 0);
}

TEST_F(QuestTipEdges, AQuestStartingWithTheSceneSwitchesToArrowsWithoutOne) {
  auto* fresh = eng::GameObject::Create("FreshRoot")->AddComponent<TipsController>();
  ASSERT_FALSE(fresh->firstGroupLoaded);
  // A separate factory on a root whose first group is not loaded yet, which is what stands for a
  // starting scene. The mode switches as in the test above, but the arrow that came with it there
  // is left out.
  QuestTipsFactory early(fresh);
  eng::GameObject* item = StripItem("2");
  ASSERT_NE(item, nullptr);
  early.HandleTutorial(TopPanel::instance(), QuestEventArgs{"7", item, {}});
  EXPECT_TRUE(early.arrowMode());
  EXPECT_EQ(StripArrows(item), 0) << "the strip of a starting scene gets no arrows";
}

TEST_F(QuestTipEdges, RemovingAHintSetSkipsItsControllersAlreadyGone) {
  SetOpen("4", true);
  Join("4");
  RunSeconds(1.5);
  Quests()->CloseWindow();
  const auto* set = factory->tipsOf("4");
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->size(), 3u) << "tip window, arrow, camera (the mill quest has no finger)";
  // The set still has an entry for this controller after its object is destroyed. UnHandle has to
  // pass over that entry and go on to the arrow behind it. The set pointer is not used after
  // UnHandle, which removes the set.
  eng::Destroy(set->front()->gameObject());  // the tip window went with its object
  RunFrames(1);
  factory->UnHandle(QuestEventArgs{"4", nullptr, {}});
  RunFrames(1);
  EXPECT_EQ(factory->tipsOf("4"), nullptr);
  EXPECT_EQ(Marked(), nullptr) << "the arrow went";
  factory->UnHandle(QuestEventArgs{"4", nullptr, {}});  // a quest without a set
}

TEST_F(QuestTipEdges, TheTipTextsAndTheHelpTarget) {
  const std::pair<const char*, const char*> texts[] = {
      {"2", "flash:1412587246215"}, {"4", "flash:1412587260686"}, {"31", "flash:1412587272286"},
      {"14", "flash:1412587282884"}, {"15", "flash:1412587297254"}, {"103", ""}, {"", ""}};
  for (const auto& [id, key] : texts)
    EXPECT_EQ(QuestTextDecoder::GetTipText(id), *key ? Locale::e_(key) : std::string()) << id;

  // The entries go straight into the quest data the game itself reads, so they are erased again at
  // the end of the test.
  json::object& quests = App::GetJsonData("quests")->as_object();
  // The target is the text a"b] with a quote and a bracket inside. Taking the list up to the first
  // closing bracket would cut it short, and writing it back without escaping the quote would spoil
  // the request.
  quests["9001"] = json::parse(R"({"missions": {"1": {"target": ["a\"b]"], "map": [160]}}})");
  quests["9002"] = json::parse(R"({"missions": {"1": {"target": [100], "map": [160]}}})");
  struct Case {
    const char* quest;
    const char* request;
  };
  // Where a quest has a target, that is what is asked for, not its map item: 100 here, not 160. A
  // quest that is not in the data falls back to 150.
  const Case cases[] = {{"9002", R"({"target":[100]})"},
                        {"9001", R"({"target":["a\"b]"]})"},
                        {"no such quest", R"({"target":[150]})"}};
  for (const Case& c : cases)
    EXPECT_EQ(json::serialize(QuestTipsController::HelpTarget(c.quest)), c.request) << c.quest;
  quests.erase("9001");
  quests.erase("9002");
}

TEST_F(QuestTipEdges, TheTipWindowSlidesWithTheHudAndItsTapLeads) {
  SetOpen("4", true);
  Join("4");
  RunSeconds(1.5);
  QuestTipWindow* tip = TipBubble();
  ASSERT_NE(tip, nullptr);
  auto* ctl = tip->GetComponent<QuestTipsController>();
  Quests()->CloseWindow();
  RunSeconds(1);
  WindowManager::instance()->questWIndow()->gameObject()->SetActive(true);
  RunSeconds(0.5);
  Quests()->CloseWindow();
  // Had the first quiet second counted, 1 + 1.9 = 2.9 s would have brought the bubble in. As the
  // window restarts the wait, it comes between 1.9 s and 2.7 s after the second close.
  RunSeconds(1.9);
  EXPECT_FALSE(tip->slidIn()) << "a window within the two seconds starts them over";
  RunSeconds(0.8);
  EXPECT_TRUE(tip->slidIn());

  // The offers grid's column of icons pushes it a whole cell further in, beside them.
  const float x = tip->tween->from.x;
  TopPanel* top = TopPanel::instance();
  ASSERT_FALSE(top->salesGrid->gameObject()->children().empty()) << "the new player's offers";
  // The bubble is moved to the origin before its place is worked out again. Getting the same
  // from.x shows that the result does not depend on where the bubble happens to be.
  tip->gameObject()->setLocalPosition({0, 0, 0});
  tip->initPosition();
  EXPECT_NEAR(tip->tween->from.x, x, 0.01);
  // The tween runs from the place in view to the place out of view. With a cell of 100 and a
  // bubble of 300, the two would lie 400 apart.
  EXPECT_NEAR(tip->tween->to.x - tip->tween->from.x, top->salesGrid->cellWidth + tip->Width, 0.01)
      << "it slides out by the cell and its width";

  App::instance()->replaceMode = true;
  tip->OnClick();
  App::instance()->replaceMode = false;
  EXPECT_EQ(window_services::OpenWindowCount(), 0u) << "no tap while a unit is being placed";

  // The capture has to exist before Handle runs, or the warning would be missed. Handing over a
  // null unit also prepares the tap below, which then has no unit of its own to lead to.
  LogCapture log;
  ctl->Handle(nullptr, "4");
  EXPECT_TRUE(log.has(eng::log::Level::Warning, "QuestTipsController.Handle: unit = null"));
  tip->OnClick();
  RunSeconds(2.5);
  EXPECT_EQ(App::instance()->pickedUnit.get(), QuestTipsFactory::findUnit("4")->gameObject())
      << "without its unit the tap looks for the quest's map unit";
}

TEST_F(QuestTipEdges, ATapWithNoUnitOpensTheShopOnTheMapItem) {
  SetOpen("31", true);
  // A player whose well is gone from the island.
  ASSERT_TRUE(FirstOf("204"));
  eng::Destroy(FirstOf("204")->gameObject());
  RunFrames(2);
  // The tip is put up by hand because Join would not help here: a quest whose unit cannot be found
  // gets no hint set, and so no bubble to tap.
  auto* tipGo = Tip::PutTipUI(root->RootPanel.get(), root->QuestTipTemplate, {"text", std::string("t")})->gameObject();
  auto* ctl = tipGo->AddComponent<QuestTipsController>();
  ctl->Handle(nullptr, "31");
  // The tap tries the quest's unit on the island before it turns to the shop, so the test means
  // something just when this search finds nothing.
  ASSERT_EQ(QuestTipsFactory::findUnit("31"), nullptr) << "no well on the island";
  tipGo->GetComponent<QuestTipWindow>()->OnClick();
  RunSeconds(1);
  ShopWindow* shop = WindowManager::instance()->shopWindow();
  EXPECT_TRUE(shop->gameObject()->activeSelf()) << "the shop opens on the well";
}

}  // namespace
}  // namespace sky::test
