// The quest strip's items by kind: their widgets, sort names, preview pictures and heads, the
// countdowns of timer and target quests, and the tap that opens the quest's window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/lang.h"
#include "core/material_sprite_manager.h"
#include "core/time_converter.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "quest_fixture.h"
#include "quests/quest_kinds.h"
#include "quests/quest_manager.h"
#include "quests/quest_reward_window.h"
#include "quests/quest_window.h"
#include "quests/target_quest_window.h"
#include "support/ui_tap.h"
#include "ui/hud_strip_items.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace strip_cases {

// The fixture's clock.
constexpr std::int64_t kStripNow = 1'800'000'000;

// Builds one quest record whose kind is the "type" field. MORE is pasted as raw JSON straight
// after the title, so it must start with a comma: Kind(950, "0", R"(, "character": "2")") gives
// type "0", title "Q950" and character "2".
std::string Kind(int id, const std::string& type, const std::string& more, const std::string& missions = "") {
  return QuestRecord(id, R"("0")", R"(, "type": ")" + type + R"(", "title": "Q)" + std::to_string(id) + "\"" + more,
                     missions);
}
// AT is an absolute time in seconds. The start is 1, long before kStripNow, so the quest's window
// has opened and only its end matters: Ends(kStripNow + 100) leaves 100 seconds to count down.
std::string Ends(std::int64_t at) { return R"(, "tstartAndroid": 1, "tendAndroid": )" + std::to_string(at); }
// TARGET and MAP are raw JSON, so a caller can pass "[90]" or the bare word "null". An empty MAP
// leaves the field out of the mission altogether, which is not the same as passing "null".
std::string OneMission(const std::string& event, const std::string& target, const std::string& map = "") {
  return R"({"1": {"controller": "building", "event": ")" + event + R"(", "target": )" + target +
         (map.empty() ? "" : R"(, "map": )" + map) + R"(, "need": "1", "skip": 1, "find": 1}})";
}

// The type picks the item's behaviour: "0" is a usual quest, "6" narrative, "8" timer and "10"
// target, while "7" is one the strip does not know. The end times sit at the edges the countdown
// tests need: 86401 and 86400 lie on either side of the switch from days to clock, 3 runs out
// within a few ticks, and -5 has already passed.
const std::string kStripQuests =
    Kind(950, "0", R"(, "character": "2")") + "," +
    Kind(951, "6", R"(, "character": "3")") + "," +
    Kind(952, "8", R"(, "character": "7")" + Ends(kStripNow + 100)) + "," +
    Kind(953, "10", R"(, "character": "5", "Iconview": "TargetQuestIco", "BsView": "TargetQuestPic")" + Ends(kStripNow + 200000)) + "," +
    Kind(954, "7", R"(, "character": "2")") + "," +
    Kind(955, "0", R"(, "character": "13")") + "," +
    Kind(956, "8", R"(, "character": "7")" + Ends(kStripNow + 86401)) + "," +
    Kind(957, "8", R"(, "character": "7")" + Ends(kStripNow + 86400)) + "," +
    Kind(958, "8", R"(, "character": "7")" + Ends(kStripNow + 3)) + "," +
    Kind(959, "10", R"(, "character": "7")" + Ends(kStripNow - 5)) + "," +
    Kind(960, "0", "", OneMission("storage", "[90]")) + "," +
    Kind(961, "0", "", OneMission("visit", "[3]")) + "," +
    Kind(962, "0", "", OneMission("reward", "null", "[77]")) + "," +
    Kind(963, "0", "", OneMission("zone", "[3146]"));

// The leading comma lets these entries follow others in the same JSON object. Item 77 has no
// preview on purpose, so its picture must come from elsewhere, and 3146 has one that the zone case
// expects to be ignored.
const std::string kStripItems = R"(,
    "90": {"type": "Etherplant", "preview": "wheat", "outs": {"5": 1}},
    "77": {"type": "Decor"},
    "3146": {"type": "Material", "preview": "zone"})";

class QuestStrip : public QuestTest {
 protected:
  QuestStrip() : QuestTest(kStripQuests, "{}", kStripItems) {}
  void SetUp() override {
    QuestTest::SetUp();
    // The table holds just the word for days, the one text the countdown labels take from it. The
    // expected "1 days" is the number followed by this word.
    Lang::SetTable({{TimeConverter::kDaysKey, "days"}}, "en");
    LoadWithQuests({});
    auto* sprites = eng::GameObject::Create("Sprites")->AddComponent<MaterialSpriteManager>();
    // The list of sprites is set before BuildTables, which works from it. The preview test later
    // expects pictures by their short names, such as "milk" for "Materials/milk".
    sprites->materialsSprites = {"Materials/*"};
    sprites->BuildTables();
    RunFrames(2);
  }
  // The strip shows IDS, opened in that order.
  void Show(const std::vector<std::string>& ids) {
    // Clearing first makes IDS the whole list of open quests, not an addition to it. Show({})
    // therefore empties the strip, and tests use that to have the items made anew.
    quests->openQuests.Clear();
    for (const std::string& id : ids) Begin(id, {{1, 0}});
    top->UpdateQuestScroll(quests->openQuests);
    RunFrames(3);
  }
  // Finds the item by quest ID, whatever its place on the strip. Empty handles are skipped, and
  // null means that the strip has no item for the quest, so callers assert on it where that could
  // happen.
  QuestScrollItem* Item(const std::string& id) const {
    for (const auto& h : top->questScrollItems)
      if (h && h->QuestId == id) return h.get();
    return nullptr;
  }
  // A missing widget counts as off, so an expectation of false holds both for a hidden widget and
  // for one that is not there. Only the object's own flag is read, not whether its parents are
  // active.
  static bool On(const eng::Component* c) { return c && c->gameObject()->activeSelf(); }
  static bool On(const eng::GameObject* go) { return go && go->activeSelf(); }
};

// One quest of each kind is on the strip together, so a widget switched for one item must not
// affect its neighbours. Quest 953 has character "5" but expects "TargetQuestIco", because a
// target quest takes its head from Iconview. It also shows that the countdown and the timer
// decoration are separate: 953 has the first without the second.
TEST_F(QuestStrip, EachKindShowsItsOwnWidgets) {
  Show({"950", "951", "952", "953"});
  struct Case {
    const char* id;
    const char* head;
    float headHeight;
    bool preview, narrative, target, timer, countdown;
    const char* backing;
  } cases[] = {
      {"950", "minion", 81, true, false, false, false, false, "QuestBacking"},
      {"951", "dragon", 120, true, true, false, false, false, "EventQuestBacking"},
      {"952", "KingIco", 78, true, false, false, true, true, "QuestBacking"},
      {"953", "TargetQuestIco", 94, false, false, true, false, true, "EventQuestBacking"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const QuestScrollItem* item = Item(c.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->characterSprite->spriteName(), c.head);
    EXPECT_FLOAT_EQ(item->characterSprite->height(), c.headHeight);
    EXPECT_GT(item->characterSprite->width(), 0);
    EXPECT_EQ(On(item->previewSprite), c.preview);
    EXPECT_EQ(On(item->narrativeDecorSprite), c.narrative);
    EXPECT_EQ(On(item->targetDecorSprite), c.target);
    EXPECT_EQ(On(item->timerDecorSprite), c.timer);
    EXPECT_EQ(On(item->timeLabel), c.countdown);
    EXPECT_EQ(On(item->timerIco), c.countdown);
    EXPECT_EQ(item->backSprite->spriteName(), c.backing);
    if (std::string(c.backing) == "EventQuestBacking") EXPECT_FLOAT_EQ(item->backSprite->width(), 96);
    EXPECT_FALSE(On(item->newSprite)) << "nothing shows the update mark";
  }
  const eng::Vec3 at = Item("953")->characterSprite->gameObject()->localPosition();
  EXPECT_FLOAT_EQ(at.x, QuestScrollItem::kTargetPictureX);
  EXPECT_FLOAT_EQ(at.y, QuestScrollItem::kTargetPictureY);
}

// In character order "+" comes before "-" and "-" before "0", so the names run target, timer,
// narrative. The usual quest is named from a counter, so the test asks only for a digit from 1 to
// 9 in its name.
TEST_F(QuestStrip, KindsTakeTheirPlacesWhateverTheOrderOfAdding) {
  for (const std::vector<std::string>& order :
       {std::vector<std::string>{"950", "951", "952", "953"}, {"953", "952", "951", "950"}, {"951", "950", "953", "952"}}) {
    SCOPED_TRACE(order.front());
    // Items outlive a refresh while their quest stays open. Without emptying the strip here, the
    // second and third orders would find the items of the first and prove nothing about adding.
    Show({});
    Show(order);
    EXPECT_EQ(Item("953")->gameObject()->name(), "+");
    EXPECT_EQ(Item("952")->gameObject()->name(), "-1");
    EXPECT_EQ(Item("951")->gameObject()->name(), "0");
    EXPECT_NE(Item("950")->gameObject()->name().find_first_of("123456789"), std::string::npos) << "the panel's counter";
    // Top to bottom on the strip: target, timer, narrative, then the usual quests.
    std::vector<std::pair<float, std::string>> placed;
    // Y grows upwards, so the negated value makes an ascending sort read from the top of the strip
    // to the bottom.
    for (const auto& h : top->questScrollItems) placed.emplace_back(-h->gameObject()->localPosition().y, h->QuestId);
    std::sort(placed.begin(), placed.end());
    std::vector<std::string> ids;
    for (const auto& p : placed) ids.push_back(p.second);
    EXPECT_EQ(ids, (std::vector<std::string>{"953", "952", "951", "950"}));
  }
}

TEST_F(QuestStrip, AnUnknownTypeLeavesTheItemBareAndTheRefreshGoesOn) {
  // The unknown quest goes first, so a refresh that gave up on it would never reach 950 and the
  // test would notice.
  Show({"954", "950"});
  const QuestScrollItem* bad = Item("954");
  ASSERT_NE(bad, nullptr) << "the item stays, so the next refresh does not make it again";
  EXPECT_EQ(bad->quest, nullptr);
  EXPECT_TRUE(Logged("Incorrect questId"));
  EXPECT_EQ(bad->characterSprite->spriteName(), "");
  ASSERT_NE(Item("950"), nullptr) << "the quest after it still gets its item";
  EXPECT_EQ(Item("950")->characterSprite->spriteName(), "minion");
  // The second refresh must find the bare item by its quest ID and leave it alone. If it were
  // dropped or made again, the count would differ from 2 or a duplicate would appear.
  top->UpdateQuestScroll(quests->openQuests);
  EXPECT_EQ(top->questScrollItems.size(), 2u);
}

TEST_F(QuestStrip, ThePreviewFollowsTheFirstMission) {
  // Stands for a unit already placed on the map: its name is the item's ID with "(Clone)" added.
  // Quest 962 maps to item 77, which has no preview, so the picture is taken from this object's
  // sprite.
  eng::GameObject* placed = eng::GameObject::Create("77(Clone)");
  placed->AddComponent<SpriteRenderer>()->sprite = "Materials/milk";
  struct Case {
    const char* name;
    const char* id;
    const char* picture;
  } cases[] = {
      {"a plant of the ether shows what it yields", "960", "gems"},
      {"a visit shows the druid whatever its target", "961", "druid"},
      {"a map item without a picture: its placed unit's", "962", "milk"},
      {"every zone shows the new territory, 3146 too", "963", "castle_new_territorySmall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show({c.id});
    const QuestScrollItem* item = Item(c.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->previewSprite->spriteName(), c.picture);
    EXPECT_LE(item->previewSprite->width(), QuestScrollItem::kPreviewSize);
    EXPECT_LE(item->previewSprite->height(), QuestScrollItem::kPreviewSize);
  }
}

TEST_F(QuestStrip, CharacterThirteenHasAHeadInTheRewardWindowOnly) {
  Show({"955"});
  EXPECT_EQ(Item("955")->characterSprite->spriteName(), "") << "the strip has no row for 13";
  QuestRewardWindow* reward = wm->questRewardWindow();
  ASSERT_NE(reward, nullptr);
  reward->Initialization("955", {{3, 10}}, false, true);
  EXPECT_EQ(reward->characterSprite->spriteName(), "Traitor_ico");
}

// ---- Countdowns ----

struct Ticked {
  std::vector<std::string> texts;
  bool counting = false;
};
// Raises the timer's tick by hand, so no real time or frames are needed and the game clock stands
// still. The label is read after each tick, but counting only once, after the last. The event is
// shared, so any other countdown still listening ticks too.
Ticked Tick(CountdownQuest& quest, eng::ui::Label* label, int ticks) {
  Ticked out;
  for (int i = 0; i < ticks; ++i) {
    Timer::OnTick()();
    out.texts.push_back(label->text());
  }
  out.counting = quest.counting();
  return out;
}

// Days are shown only when more than 86400 seconds are left: 86401 gives "1 days", 86400 still
// gives "24:00:00". The first tick writes the full time before taking a second off, so quest 958
// needs four ticks to go from 3 to 0, and the last two show that the label then stays put.
TEST_F(QuestStrip, TheCountdownLabelByTimeLeft) {
  struct Case {
    const char* name;
    const char* id;
    int ticks;
    std::vector<std::string> texts;
    bool counting;
  } cases[] = {
      {"a day and a second: whole days", "956", 1, {"1 days"}, true},
      {"exactly a day: the clock", "957", 1, {"24:00:00"}, true},
      {"three seconds: down to 0, then still", "958", 6,
       {"00:00:03", "00:00:02", "00:00:01", "00:00:00", "00:00:00", "00:00:00"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* label = eng::GameObject::Create("Time")->AddComponent<eng::ui::Label>();
    TimerQuest quest(c.id);
    quest.QuestAction(TimerQuestActionArgument(label, nullptr, nullptr, nullptr));
    const Ticked t = Tick(quest, label, c.ticks);
    EXPECT_EQ(t.texts, c.texts);
    EXPECT_EQ(t.counting, c.counting);
  }
  // A target quest whose window has ended sets its label once and stops.
  auto* label = eng::GameObject::Create("Time")->AddComponent<eng::ui::Label>();
  TargetQuest ended("959");
  ended.QuestAction(TargetQuestActionArgument(label, nullptr, nullptr, nullptr, nullptr));
  const Ticked t = Tick(ended, label, 1);
  EXPECT_FALSE(t.counting);
  // A marker text shows whether later ticks write to the label. Comparing with the text of the
  // first tick would not do, since writing the same text again would go unseen.
  label->setText("kept");
  Tick(ended, label, 2);
  EXPECT_EQ(label->text(), "kept");
}

TEST_F(QuestStrip, AServerTimeSyncSetsTheCountdownFromTheQuestsEnd) {
  auto* label = eng::GameObject::Create("Time")->AddComponent<eng::ui::Label>();
  TimerQuest quest("952");
  quest.QuestAction(TimerQuestActionArgument(label, nullptr, nullptr, nullptr));
  // After these two ticks 98 seconds are left on the countdown's own count. The sync below must
  // give 40, the quest's end less the server's time (100 - 60), and not 38, which would come from
  // taking the minute off the running count.
  EXPECT_EQ(Tick(quest, label, 2).texts, (std::vector<std::string>{"00:01:40", "00:01:39"}));
  clock->serverTime = kStripNow + 60;  // the game was paused for a minute
  UnixTime::OnServerTimeSync()();
  EXPECT_EQ(Tick(quest, label, 1).texts, (std::vector<std::string>{"00:00:40"}));
  clock->serverTime = kStripNow + 500;  // past its end: it stops where it is
  UnixTime::OnServerTimeSync()();
  EXPECT_FALSE(Tick(quest, label, 1).counting);
  clock->serverTime = kStripNow;
}

// ---- The tap ----

TEST_F(QuestStrip, ATapOpensTheQuestsWindowOnce) {
  Show({"950", "953"});
  QuestScrollItem* usual = Item("950");
  QuestScrollItem* target = Item("953");
  TapWidget(target->gameObject());
  RunFrames(2);
  TargetQuestWindow* targetWindow = wm->targetQuestWindow();
  ASSERT_NE(targetWindow, nullptr);
  EXPECT_TRUE(wm->IsOpen(targetWindow->gameObject())) << "a target quest has its own window";
  EXPECT_EQ(targetWindow->init_questID, "953");
  QuestWindow* questWindow = wm->questWIndow();
  EXPECT_FALSE(questWindow && questWindow->isShown());
  // A second tap while it is open changes nothing.
  targetWindow->init_questID = "marker";
  TapWidget(target->gameObject());
  EXPECT_EQ(targetWindow->init_questID, "marker");
  targetWindow->CloseWindow();
  RunFrames(2);
  TapWidget(usual->gameObject());
  RunFrames(2);
  ASSERT_NE(wm->questWIndow(), nullptr);
  EXPECT_TRUE(wm->IsOpen(wm->questWIndow()->gameObject()));
  EXPECT_EQ(wm->questWIndow()->init_questID, "950");
  wm->questWIndow()->CloseWindow();
}

TEST_F(QuestStrip, TheExclamationMarkComesWithQuestsOpenedInPlayAndGoesWithTheTap) {
  Show({});
  // The flag makes the next refresh count as the scene's first fill, which shows no marks. It is
  // set after Show({}), because that call is a refresh too.
  top->firstCallUpdateQuestScroll = true;  // as when the scene starts
  Show({"950"});
  EXPECT_FALSE(On(Item("950")->currentNewSprite)) << "the scene's first fill";
  // These quests are begun directly because Show would clear the list first. Quest 950 stays open,
  // and the two new ones arrive as they would during play.
  Begin("951", {{1, 0}});
  Begin("952", {{1, 0}});
  top->UpdateQuestScroll(quests->openQuests);
  RunFrames(2);
  EXPECT_TRUE(On(Item("951")->currentNewSprite));
  EXPECT_FALSE(On(Item("952")->currentNewSprite)) << "a timer quest never shows it";
  TapWidget(Item("951")->gameObject());
  RunFrames(2);
  EXPECT_FALSE(On(Item("951")->currentNewSprite));
  wm->questWIndow()->CloseWindow();
}

}  // namespace strip_cases
}  // namespace sky::test
