// The event window on an island scene: each mission row shows what the player has and lacks and the
// one button that fits, rows follow the stock while the window is open, a material can be bought for
// gems, completions play the window's effects, and a finished cycle shows the cooldown, which counts
// down, closes the window at its end and can be skipped for gems.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/lang.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/resources.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "event_fixture.h"
#include "events/event_system_manager.h"
#include "events/event_system_window.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/territory_help_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Null counts as hidden, so optional parts need no check by the caller. Only the object's own flag
// is read, which is why a row can still be described after its window has closed.
bool Shows(const eng::GameObject* go) { return go && go->activeSelf(); }
bool Shows(const eng::ui::Label* l) { return l && l->gameObject()->activeSelf(); }

// Drives the window through the event manager and the stock, then reads its rows back as text. Row
// and Open return pointers the window owns; the rows vanish when the cooldown view appears, so
// they have to be fetched again after such a change.
class MissionsWindow : public EventTest {
 public:
  // The shipped configuration, for the pictures of the stored frames.
  void UseShippedConfig() {
    // Must run before LoadIsland, because it changes the configuration, the texts and the event
    // asset that the load uses.
    std::ifstream in(AssetsRoot() / "dataJSON/game.json");
    eng::Resources::AddText("dataJSON/game", std::string(std::istreambuf_iterator<char>(in), {}));
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
    // Each count is the length of the text being replaced, quotes included: 19, 31 and 27
    // characters. If the asset does not contain that text, find returns npos and replace throws
    // std::out_of_range.
    asset.replace(asset.find("\"title\": \"ev:title\""), 19, "\"title\": \"eventmissions:3:title\"");
    asset.replace(asset.find("\"description\": \"ev:description\""), 31,
                  "\"description\": \"eventmissions:3:description\"");
    asset.replace(asset.find("\"butyShotSpriteName\": \"big\""), 27, "\"butyShotSpriteName\": \"lantern_festival\"");
  }
  // Empties the holding before adding n, so the result does not depend on earlier rewards or
  // purchases. An open window can see the stock at 0 in between.
  void SetHeld(int sid, int n) {
    stock->Take(sid, Held(sid));
    if (n > 0) stock->Add(sid, n);
  }
  // Runs one frame after the request so the window can update before it is read. The result may be
  // null, which the tests check where they depend on it.
  EventSystemWindow* Open() {
    events->ShowWindow();
    RunFrames(1);
    return EventWindow();
  }
  // Rows count from 0 in mission order. Without a window, or with i past the last row, the result
  // is null; in the cooldown view there are no rows at all.
  EventItem* Row(int i) {
    EventSystemWindow* w = EventWindow();
    return w && i < static_cast<int>(w->missionsItem.size()) ? w->missionsItem[static_cast<std::size_t>(i)].get() : nullptr;
  }
  // What a row shows: its buttons or done mark, then each material as "sid have/need" while short
  // (with "search buy") or "sid ok", and "+" before the next one.
  static std::string Describe(EventItem* row) {
    std::string out;
    // Complete and skip are read separately, so a row that wrongly showed both would give a text
    // no case expects. A short mission that cannot be skipped reads "no button".
    if (Shows(row->buttons)) {
      if (Shows(row->completeButton)) out += row->Tweening() ? "complete(moving)" : "complete";
      if (Shows(row->skipButton)) out += "skip " + row->skipButtonLabel->text();
      if (!Shows(row->completeButton) && !Shows(row->skipButton)) out += "no button";
    }
    if (Shows(row->succesSprite)) out += "done";
    if (Shows(row->completeDescriptionLabel)) out += " \"" + row->completeDescriptionLabel->text() + "\"";
    if (Shows(row->completeCountLabel)) out += " " + row->completeCountLabel->text();
    // A row with its material grid hidden ends here, without the "|" part.
    if (!Shows(row->grid)) return out;
    out += " |";
    for (EventMaterialItem* m : row->items) {
      // Hidden material entries are passed over, so only what the player sees is compared.
      if (!Shows(m->gameObject())) continue;
      out += " " + std::to_string(m->sid);
      if (Shows(m->materialCount)) out += " " + m->materialCount->text();
      if (Shows(m->helpButtonGo)) out += " search";
      if (Shows(m->buyButton)) out += " buy";
      if (Shows(m->enoughGO)) out += " ok";
      if (Shows(m->plusSprite)) out += " +";
    }
    return out;
  }
};

// With no scripted draws every mission takes its last option: mission 0 asks 2 candles, mission 1
// 3 ribbons, mission 2 one candle.
TEST_F(MissionsWindow, EachRowShowsWhatItsMissionLacksAndTheOneButtonThatFits) {
  // Each case names the asset mode, the scripted draws, the stock or completions made before the
  // window opens, the row to read and its expected text.
  const struct Case {
    const char* name;
    bool oneTime;
    std::deque<int> options;
    std::function<void(MissionsWindow*)> before;
    int row;
    std::string shows;
  } cases[] = {
      {"materials short", false, {}, [](MissionsWindow* t) { t->SetHeld(2812, 1); }, 0, "skip 5 | 2812 1/2 search buy"},
      {"materials enough", false, {}, [](MissionsWindow* t) { t->SetHeld(2812, 2); }, 0, "complete(moving) | 2812 ok"},
      {"short with a skip cost of 0", false, {}, [](MissionsWindow* t) { t->SetHeld(2813, 2); }, 1,
       "no button | 2813 2/3 search buy"},
      {"two materials: the plus only before the last", false, {0, 0, 0}, [](MissionsWindow* t) { t->SetHeld(2811, 1); }, 1,
       "no button | 2811 ok + 10 0/1 search buy"},
      {"done, without a done text", false, {},
       [](MissionsWindow* t) {
         // Completing takes the 2 candles, so the done row reads 0/2. It keeps the search button
         // but offers nothing to buy.
         t->SetHeld(2812, 2);
         // A failed ASSERT leaves only this lambda; the case then goes on and its later checks run
         // as well.
         ASSERT_TRUE(t->events->CompleteMission(0, false));
       },
       0, "done | 2812 0/2 search"},
      {"done, with a done text", false, {},
       [](MissionsWindow* t) {
         t->SetHeld(2812, 1);
         ASSERT_TRUE(t->events->CompleteMission(2, false));
       },
       2, "done \"The lanterns are lit!\""},
      {"one-time mode: twice of three", true, {},
       [](MissionsWindow* t) {
         // Four candles pay for two completions of 2 each. The row then shows 2/3 done and 0/2
         // candles, and it can still be skipped because the third completion is open.
         t->SetHeld(2812, 4);
         ASSERT_TRUE(t->events->CompleteMission(0, false));
         ASSERT_TRUE(t->events->CompleteMission(0, false));
       },
       0, "skip 5 2/3 | 2812 0/2 search buy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The asset and the draws are set before the load, since the missions are picked from them
    // once the event starts.
    asset = EventAsset(c.oneTime);
    draws = c.options;
    LoadIsland();
    // Replaces the texts after the load, so the done text is known when the window builds its
    // rows.
    Lang::SetTable({{EventItem::kDoneTextKey, "The lanterns are lit!"}}, "en");
    Pass(1.5);
    ASSERT_TRUE(events->isActiveEvent);
    c.before(this);
    ASSERT_TRUE(Open());
    EventItem* row = Row(c.row);
    ASSERT_TRUE(row);
    EXPECT_EQ(Describe(row), c.shows);
  }
}

// One stock change reaches every row that uses the item: with 1 candle the first mission is still
// short at 1/2 while the third, which needs one, is ready. The second candle makes the first ready
// too.
TEST_F(MissionsWindow, RowsFollowTheStockWhileTheWindowIsOpen) {
  LoadIsland();
  Pass(1.5);
  SetHeld(2812, 0);
  EventSystemWindow* w = Open();
  ASSERT_TRUE(w && w->isShown());
  EXPECT_EQ(Describe(Row(0)), "skip 5 | 2812 0/2 search buy");
  SetHeld(2812, 1);
  EXPECT_EQ(Describe(Row(0)), "skip 5 | 2812 1/2 search buy");
  EXPECT_EQ(Describe(Row(2)), "complete(moving) | 2812 ok") << "one candle covers the third mission";
  SetHeld(2812, 2);
  EXPECT_EQ(Describe(Row(0)), "complete(moving) | 2812 ok");
  w->CloseWindow();
  // The stock falls to 0 after the closing, yet the row keeps its old text, which shows that the
  // window has stopped following the stock.
  SetHeld(2812, 0);
  EXPECT_EQ(Describe(Row(0)), "complete(moving) | 2812 ok") << "a closed window no longer listens";
}

// The gems are counted out for the whole run: 12 less 5 for a candle leaves 7, and the third
// mission's skip costs exactly 7. The last purchase is then tried with 4 gems and must change
// nothing.
TEST_F(MissionsWindow, TheButtonsOfARowCompleteSkipAndBuyThroughThePointerStream) {
  LoadIsland();
  Pass(1.5);
  SetHeld(2812, 1);
  SetHeld(5, 12);
  EventSystemWindow* w = Open();
  ASSERT_TRUE(w);
  RunSeconds(0.6);  // the window has grown to its size
  EventItem* row = Row(0);
  EventMaterialItem* candle = row->items.front();
  TapWidget(candle->buyButton);
  EXPECT_EQ(Held(2812), 2);
  EXPECT_EQ(Held(5), 7) << "one candle for 5 gems";
  EXPECT_EQ(Describe(row), "complete(moving) | 2812 ok");
  // Both counts are taken just before the tap, so the checks measure only what this completion
  // adds.
  const int played = w->particlesPlayed;
  const int coins = Held(3);
  TapWidget(row->completeButton);
  EXPECT_TRUE(events->isCompleteConcreteMission(0));
  EXPECT_EQ(Held(2812), 0);
  EXPECT_EQ(Held(3), coins + 10) << "the mission's reward";
  EXPECT_EQ(Describe(row), "done | 2812 0/2 search");
  // The effects are staggered: the first has played by 0.1 s, the second by 0.4 s and the third by
  // 0.7 s. Checking the count after each wait would catch them all starting together.
  RunSeconds(0.1);
  EXPECT_EQ(w->particlesPlayed, played + 1) << "the effects follow each other";
  RunSeconds(0.3);
  EXPECT_EQ(w->particlesPlayed, played + 2);
  RunSeconds(0.3);
  EXPECT_EQ(w->particlesPlayed, played + 3);

  // The first mission used up both candles, so the third is short again and shows its skip button.
  TapWidget(Row(2)->skipButton);
  EXPECT_TRUE(events->isCompleteConcreteMission(2));
  EXPECT_EQ(Held(5), 0) << "the skip took its 7 gems";
  SetHeld(5, 4);
  TapWidget(Row(1)->items.front()->buyButton);
  EXPECT_EQ(Held(2813), 0) << "4 gems buy nothing";
  EXPECT_EQ(Held(5), 4);
}

TEST_F(MissionsWindow, TheLastMissionShowsTheCooldownWhichCountsDownAndClosesTheWindow) {
  LoadIsland();
  Pass(1.5);
  // 3 candles cover the first mission's 2 and the third's 1, and 3 ribbons cover the second, so
  // all three can be completed without buying.
  SetHeld(2812, 3);
  SetHeld(2813, 3);
  // Gems and event coins start at 0, so the totals after the cycle are the rewards themselves.
  SetHeld(5, 0);
  SetHeld(2023, 0);
  EventSystemWindow* w = Open();
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->InCooldownView());
  EXPECT_EQ(w->missionsItem.size(), 3u);
  // Completed through the rows, not the manager, so the path of the window's own button is used.
  // The last completion finishes the cycle.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Row(i)->CompleteMission(false));
  EXPECT_FALSE(w->isShown()) << "the finished cycle closed every window";
  EXPECT_EQ(Held(5), 3);
  EXPECT_EQ(Held(2023), 4 + 2) << "the final reward and the second mission's";

  // Opened again with 1 s of cooldown left: the cooldown view, closing itself a second later.
  while (events->coldawnFinishTime - UnixTime::CurrentTime() > 1) Pass(0.25);
  // Shows the window again through the same call; the manager's state alone decides between
  // missions and cooldown.
  Open();
  EXPECT_TRUE(w->isShown());
  EXPECT_TRUE(w->InCooldownView());
  EXPECT_TRUE(w->missionsItem.empty()) << "the rows are gone";
  EXPECT_FALSE(Shows(w->head));
  // Half a second in, the last second has not run out; after 0.7 s more, 1.2 s in all, it has and
  // the window must be gone.
  RunSeconds(0.5);
  EXPECT_TRUE(w->isShown());
  RunSeconds(0.7);
  EXPECT_FALSE(w->isShown());
  Pass(2);
  EXPECT_FALSE(events->isComplete) << "the cycle begins again";
  // Reopening must bring back the head and the three rows that the cooldown view had removed.
  Open();
  EXPECT_FALSE(w->InCooldownView());
  EXPECT_EQ(w->missionsItem.size(), 3u) << "with no cooldown the missions show";
  EXPECT_TRUE(Shows(w->head));
}

TEST_F(MissionsWindow, TheCooldownsSkipPaysAndShowsFreshMissions) {
  LoadIsland();
  Pass(1.5);
  SetHeld(2812, 3);
  SetHeld(2813, 3);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(events->CompleteMission(i, false));
  EventSystemWindow* w = Open();
  ASSERT_TRUE(w->InCooldownView());
  EXPECT_EQ(w->skipRecoveryCostLabel->text(), "9");
  // Almost no time has passed since the last completion, so at least 599 s must be left. The label
  // is compared with the converter's text for the same number, not with a fixed string.
  EXPECT_GE(w->leftTime, 599);
  EXPECT_EQ(w->leftTimeLabel->text(), TimeConverter::timeToCuts(w->leftTime));
  // Set after the missions, whose rewards include gems, so the player holds exactly the price of 9
  // and the skip must leave 0.
  SetHeld(5, 9);
  RunSeconds(0.6);
  TapWidget(w->skipRecoveryButton);
  EXPECT_EQ(Held(5), 0);
  EXPECT_TRUE(w->isShown());
  EXPECT_FALSE(w->InCooldownView());
  EXPECT_EQ(w->missionsItem.size(), 3u);
  EXPECT_FALSE(events->isComplete);
}

// The time left is the finish time less the server time, but never under 1: 100 s before the
// finish gives 100, and 50 s after it gives 1 instead of -50, so the normal countdown still closes
// the window.
TEST_F(MissionsWindow, TheCooldownIsRecomputedOnEveryServerTimeAnswer) {
  LoadIsland();
  Pass(1.5);
  SetHeld(2812, 3);
  SetHeld(2813, 3);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(events->CompleteMission(i, false));
  EventSystemWindow* w = Open();
  ASSERT_TRUE(w->InCooldownView());
  const std::int64_t finish = events->coldawnFinishTime;
  UnixTime::instance()->serverTime = finish - 100;
  // The first call fetches the shared callback and the second runs it, standing in for a server
  // answer. The clock is set beforehand because the window reads it in that callback.
  UnixTime::OnServerTimeSync()();
  EXPECT_EQ(w->leftTime, 100);
  UnixTime::instance()->serverTime = finish + 50;
  UnixTime::OnServerTimeSync()();
  EXPECT_EQ(w->leftTime, 1) << "a time past the end leaves one second";
  RunSeconds(1.2);
  EXPECT_FALSE(w->isShown()) << "and the countdown ends a second later";
  // Remembered after the closing; had the hidden window still listened, the next answer would have
  // set it to 100.
  const int left = w->leftTime;
  UnixTime::instance()->serverTime = finish - 100;
  UnixTime::OnServerTimeSync()();
  EXPECT_EQ(w->leftTime, left) << "a hidden window no longer listens";
}

TEST_F(MissionsWindow, TheItemHelpListFillsUpToSixItems) {
  UseShippedConfig();
  LoadIsland();
  auto* help = wm->GetTyped<Event1HelpWindow>("Event1HelpWindow");
  ASSERT_TRUE(help);
  help->gameObject()->SetActive(true);
  // Reads a slot by position: its first child holds the text and its second the picture, so a
  // change in the order of the children breaks this helper.
  const auto slot = [&](std::size_t i) {
    eng::GameObject* s = help->elementsTransform->child(i);
    return s->child(0)->GetComponent<eng::ui::Label>()->text() + "|" + s->child(1)->GetComponent<eng::ui::Sprite>()->spriteName();
  };
  help->Init({2811, 2812});
  EXPECT_EQ(slot(0), Lang::localeDictionary()["storage:2811:description"] + "|paper_lantern");
  EXPECT_EQ(slot(1), Lang::localeDictionary()["storage:2812:description"] + "|festival_candle");
  // Seven items for six slots. The second call also overwrites the first: slot 0 held the paper
  // lantern and must now show the ribbon, and the final 2811 must not wrap round into it.
  help->Init({2813, 2813, 2813, 2813, 2813, 2813, 2811});
  EXPECT_EQ(help->elementsTransform->childCount(), 6u);
  EXPECT_EQ(slot(5), Lang::localeDictionary()["storage:2813:description"] + "|silk_ribbon") << "six are filled";
  EXPECT_EQ(slot(0), slot(5)) << "the seventh is left out";
  help->CloseWindow();
  EXPECT_FALSE(help->isShown());
}

TEST_F(MissionsWindow, PressingAMaterialShowsItsTipForAMinute) {
  LoadIsland();
  Pass(1.5);
  // The tip manager is created under the window root before the tap, so the press finds one to
  // show the tip.
  auto* tips = eng::GameObject::Create("ToolTipManager", wm->rootToParent.get())->AddComponent<ToolTipManager>();
  EventSystemWindow* w = Open();
  RunSeconds(0.6);
  TapWidget(Row(0)->items.front()->gameObject());
  ToolTipWindow* tip = tips->TipRef();
  ASSERT_NE(tip, nullptr);
  // The tolerance of half a second allows for the frames that pass during the tap.
  EXPECT_NEAR(tip->lifeTime, 60, 0.5);
  EXPECT_FALSE(Row(0)->items.front()->isPressed) << "released";
  EXPECT_TRUE(w->isShown());
}

// Goes through the pointer, so it covers the button, the help window and the loading of the card's
// picture together.
TEST_F(MissionsWindow, TheHelpButtonShowsTheEventsHelpCard) {
  LoadIsland();
  Pass(1.5);
  EventSystemWindow* w = Open();
  RunSeconds(0.6);
  TapWidget(w->helpButton);
  TerritoryHelpWindow* help = wm->territoryHelpWindow();
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->isShown());
  ASSERT_TRUE(help->firstTexture);
  EXPECT_TRUE(help->firstTexture->loaded()) << "the card's first picture is drawn";
}

TEST_F(MissionsWindow, TheStoreButtonShowsOnlyForAnEventWithACurrency) {
  for (const bool currency : {true, false}) {
    SCOPED_TRACE(currency ? "royal coins" : "no currency");
    // The asset is taken fresh in each round, so the replacement always finds the original
    // currency entry; a currency of 0 means the event has none.
    asset = EventAsset();
    if (!currency) asset.replace(asset.find("\"valuteSid\": 2023"), 17, "\"valuteSid\": 0");
    LoadIsland();
    Pass(1.5);
    EventSystemWindow* w = Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(Shows(w->storeButton), currency);
  }
}

TEST_F(MissionsWindow, TheMissionsViewWithADoneAndAShortRowMatchesTheStoredPicture) {
  UseShippedConfig();
  LoadIsland();
  Pass(1.5);
  // The first mission takes 2 of the 3 candles. The one left over makes the third mission ready,
  // and 1 ribbon of 3 leaves the second short, so the picture holds a row in each state.
  SetHeld(2812, 3);
  ASSERT_TRUE(events->CompleteMission(0, false));
  SetHeld(2813, 1);
  Open();
  RunSeconds(0.7);
  ExpectFrameMatchesGolden("event_window_missions", 720, 1280);
}

TEST_F(MissionsWindow, TheCooldownViewMatchesTheStoredPicture) {
  UseShippedConfig();
  LoadIsland();
  Pass(1.5);
  SetHeld(2812, 3);
  SetHeld(2813, 3);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(events->CompleteMission(i, false));
  // The view shows the time left, so the time run before the frame can alter the picture; changing
  // these waits may call for a new stored one.
  Pass(1);
  Open();
  RunSeconds(0.7);
  ExpectFrameMatchesGolden("event_window_cooldown", 720, 1280);
}

}  // namespace
}  // namespace sky::test
