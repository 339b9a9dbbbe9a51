// The tap game in an island scene: the manager's record, choice and look-ups, its three windows
// and their booster rows, and a player's way through them by the pointer stream, with the
// windows' stored pictures.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "clicker_fixture.h"
#include "core/app.h"
#include "core/locale.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "minigames/clicker_manager.h"
#include "minigames/clicker_sender.h"
#include "minigames/clicker_windows.h"
#include "minigames/new_clicker.h"
#include "shop/unique_shop_window.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/scratch.h"
#include "ui/territory_help_window.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// The record with clicker ID at LEVEL (its day not over).
json::value RecordAt(int id, int level, json::array boosters = {}) {
  // Each of BOOSTERS is an object with a sid and the seconds left. The default is an empty list,
  // not a missing member.
  return json::object{{"clickerWindowIsAlredyShow", 0},
                      {"clickersSave", json::object{{std::to_string(id), json::object{{"improvements", boosters},
                                                                                      {"currentLevel", level},
                                                                                      {"timeToReset", kNextMidnight}}}}}};
}

// A clicker of the shipped asset's first with its own id and NBOOSTERS boosters (the shipped four,
// then copies with ids from 2300).
ClickerSOData ClickerWith(const ClickerManager& m, int sid, std::size_t nBoosters) {
  ClickerSOData c = m.clickerData.clickers.at(0);
  c.sid = sid;
  while (c.improvements.size() > nBoosters) c.improvements.pop_back();
  // Copies start again at the shipped first booster: with five wanted, the fifth is a copy of the
  // first under id 2300. The source is copied out before push_back, which may move the vector's
  // elements. The ids must differ, because rows are looked up by sid.
  for (int i = 0; c.improvements.size() < nBoosters; ++i) {
    ClickerImprovementData b = c.improvements[static_cast<std::size_t>(i)];
    b.sid = 2300 + i;
    c.improvements.push_back(b);
  }
  return c;
}

// Looks the windows up by name in the registry and opens the play window directly when a test
// needs its own data or record. Tests of the manager's choice go through the manager instead.
class ClickerScene : public ClickerTest {
 protected:
  ClickerSwitchWindow* Choice() const { return wm->GetTyped<ClickerSwitchWindow>("ClickerSwitchWindow"); }
  ClickerSystemWindow* Play() const { return wm->GetTyped<ClickerSystemWindow>("ClickerSystemWindow"); }
  UniqueShopWindow* Shop() const { return wm->GetTyped<UniqueShopWindow>("UniqueShopWindow"); }
  // Null counts as not shown, and an active widget under a hidden parent does too, so the checks
  // tell what a player would see.
  static bool Shown(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Shown(const eng::Component* c) { return c && Shown(c->gameObject()); }
  // Opens the play window on clicker C with the record entry SAVE, as the manager does.
  ClickerSystemWindow* OpenPlay(const ClickerSOData& c, const ClickerConcreteSaveData& save = {}) {
    ClickerSystemWindow* w = Play();
    // Going round the manager's choice lets a test pass a changed clicker and any record entry.
    // The manager's own current clicker is not set by this.
    w->gameObject()->SetActive(true);
    w->GetComponent<NewClicker>()->Init(c, save, [] {}, clicker->GetKeksBySid(0));
    RunSeconds(0.6);
    return w;
  }
};

// ---- the manager ----

TEST_F(ClickerScene, ARecordLoadsAtTheFirstUseAndTheSaveWritesItBack) {
  // The level, the booster's time and the flag all differ from an empty record's, so a member lost
  // on loading or saving shows up in the comparison of the whole value.
  json::value record = RecordAt(1, 2, json::array{json::object{{"sid", 2253}, {"time", 9}}});
  record.as_object()["clickerWindowIsAlredyShow"] = 1;
  LoadWithRecord(&record);
  ASSERT_TRUE(clicker);
  ASSERT_EQ(clicker->clickerData.clickers.size(), 2u) << "the shipped asset";
  EXPECT_EQ(clicker->clickerSaveData.clickersSave.at(1).currentLevel, 2);
  EXPECT_EQ(SavedUser().at("Clicker"), record);
}

TEST_F(ClickerScene, ABrokenOrMissingRecordStartsEmpty) {
  // A null, an object without the flag, and a text where an object belongs. Each one is loaded
  // afresh and must leave the record equal to a new one.
  for (const char* text : {"null", R"({"clickersSave": {}})", R"("{}")"}) {
    SCOPED_TRACE(text);
    const json::value broken = *eng::json::parse(text);
    LoadWithRecord(&broken);
    EXPECT_EQ(clicker->clickerSaveData, ClickerSaveData{});
  }
  LoadWithRecord(nullptr);
  EXPECT_EQ(clicker->clickerSaveData, ClickerSaveData{});
  // Compared as text, so the order of the members and the written form of the empty map are fixed
  // too.
  EXPECT_EQ(eng::json::serialize(SavedUser().at("Clicker")), R"({"clickerWindowIsAlredyShow":0,"clickersSave":{}})");
}

TEST_F(ClickerScene, APassedDayStartsAgainOnlyWhenASceneStarts) {
  // Level 3 means that all of this clicker's levels are done, as levels count from 0.
  json::value record = RecordAt(0, 3);
  LoadWithRecord(&record);
  clicker->ChoiseClickerBySid(0);
  EXPECT_FALSE(clicker->CanPlayClickerBySid(0));
  SetNow(kNextMidnight + 10);
  EXPECT_FALSE(clicker->CanPlayClickerBySid(0)) << "kept as written: no reset while the scene runs";
  // Loaded directly and not through LoadWithRecord, which would write a new user and put the clock
  // back to the morning before the reset.
  eng::SceneManager::LoadScene("81");
  RunFrames(1);
  SetNow(kNextMidnight + 10);
  // The scene has been replaced, so the pointer from before the load must not be used again.
  clicker = ClickerManager::instance();
  ASSERT_TRUE(clicker);
  EXPECT_EQ(clicker->clickerSaveData.clickersSave.at(0).currentLevel, 0);
  EXPECT_EQ(clicker->clickerSaveData.clickersSave.at(0).timeToReset, 0);
}

TEST_F(ClickerScene, WhetherAClickerCanBePlayed) {
  struct Case {
    const char* name;
    const json::value* record;
    bool playable;
  };
  // The clicker asked about is 0 and has three levels: below 3 it can be played, from 3 on it
  // can't. The "no entry" case holds a finished clicker 1, which must not count for clicker 0.
  const json::value none = RecordAt(1, 3), below = RecordAt(0, 2), done = RecordAt(0, 3), above = RecordAt(0, 7);
  const Case cases[] = {{"no entry", &none, true}, {"a level left", &below, true}, {"every level done", &done, false},
                        {"beyond the last", &above, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadWithRecord(c.record);
    // Makes clicker 0 current without opening a window, which a choice through the manager would
    // do.
    clicker->curClickerData = *clicker->GetClickerBySid(0);
    EXPECT_EQ(clicker->CanPlayClickerBySid(0), c.playable);
  }
}

TEST_F(ClickerScene, TheTopAvailableIconIsTheLastPlayableClicker) {
  struct Case {
    const char* name;
    json::object saved;
    const char* icon;
  };
  auto entry = [](int level) {
    return json::object{{"improvements", json::array{}}, {"currentLevel", level}, {"timeToReset", kNextMidnight}};
  };
  // Clicker 0 has the cake icon and clicker 1 the pie. With nothing played both are playable and
  // the later one, the pie, wins; with 1 finished the cake is left, and with both finished the
  // answer is an empty text.
  const Case cases[] = {{"nothing played", {}, "clicker_mark_pie"},
                        {"the last done", {{"1", entry(3)}}, "clicker_mark_cake"},
                        {"the first done", {{"0", entry(3)}}, "clicker_mark_pie"},
                        {"every clicker done", {{"0", entry(3)}, {"1", entry(3)}}, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::value record = json::object{{"clickerWindowIsAlredyShow", 0}, {"clickersSave", c.saved}};
    LoadWithRecord(&record);
    EXPECT_EQ(clicker->GetTopAvalibleClickerIcon(), c.icon);
  }
}

TEST_F(ClickerScene, TheTopPrizeIsTheFirstItemOfTheCurrencyWithOrderMinusOne) {
  LoadWithRecord(nullptr);
  clicker->ChoiseClickerBySid(0);
  EXPECT_EQ(clicker->GetCurrentClickerValute(), "2245");
  EXPECT_EQ(clicker->GetCurrentClickerTopGolden(), "2246") << "the shipped golden cake";
  // A reference into the application's live configuration, so the changes below act on the
  // manager's next look-up without a reload.
  json::object& storage = App::GetJsonData("storage")->as_object();
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, json::value>> changes;  // item -> its "order" (null: no price)
    const char* prize;
  };
  // The shipped prize is 2246. The first case takes its -1 away and nothing is left; the second
  // gives 2247 a -1 as well, but 2246 comes earlier. In the third, 2246 is passed over and 2248 is
  // found with its order as a number, not as text, so both forms are accepted.
  const Case cases[] = {
      {"none with -1", {{"2246", json::value("3")}}, ""},
      {"two candidates: the first in the configuration", {{"2247", json::value("-1")}}, "2246"},
      {"an order that is no number is skipped", {{"2246", json::value("top")}, {"2248", json::value(-1)}}, "2248"},
  };
  const json::object original = storage;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the shipped values, so its changes don't add to those of the case
    // before.
    storage = original;
    for (const auto& [sid, order] : c.changes) storage[sid].as_object()["order"] = order;
    LogCapture log;
    EXPECT_EQ(clicker->GetCurrentClickerTopGolden(), c.prize);
    // Whether a warning is expected is read from the case's name: the one that contains "skipped"
    // wants it, the others must log none. Renaming a case can therefore change what is checked.
    EXPECT_EQ(log.has(eng::log::Level::Warning, "has no number as its \"order\""), std::string(c.name).find("skipped") != std::string::npos);
  }
  storage = original;
}

TEST_F(ClickerScene, TheHelpPageShowsTheChosenClickersCurrencyAndTopPrize) {
  LoadWithRecord(nullptr);
  // The page has no clicker passed to it, so the choice has to come first for the manager to know
  // whose currency and prize to give.
  clicker->ChoiseClickerBySid(1);
  auto* help = wm->GetTyped<TerritoryHelpWindow>("TerritoryHelpWindow");
  ASSERT_TRUE(help);
  help->gameObject()->SetActive(true);
  help->Init("clickerHelp");
  EXPECT_EQ(help->secondSprite->spriteName(), "clicker_cookie");
  EXPECT_EQ(help->thirdSprite->spriteName(), "golden_cake");
}

// ---- the play window and its rows ----

TEST_F(ClickerScene, RowsStand300ApartUnderFiveAnd190FromFive) {
  LoadWithRecord(nullptr);
  for (std::size_t n : {4u, 5u}) {
    SCOPED_TRACE(n);
    ClickerSystemWindow* w = OpenPlay(ClickerWith(*clicker, 0, n));
    ASSERT_EQ(w->boosters.size(), n);
    // Upper minus lower row: y falls down the list, so the step is positive.
    const float step = w->boosters[0]->gameObject()->localPosition().y - w->boosters[1]->gameObject()->localPosition().y;
    EXPECT_FLOAT_EQ(step, n < 5 ? 300.f : 190.f);
    w->CloseWindow();
    RunSeconds(0.1);
  }
}

TEST_F(ClickerScene, ARowShowsItsBoosterAndItsBadgeOnlyWhenLabelled) {
  LoadWithRecord(nullptr);
  ClickerSystemWindow* w = OpenPlay(clicker->clickerData.clickers.at(0));
  ASSERT_EQ(w->boosters.size(), 4u);
  struct Case {
    int sid;
    const char* badge;
    const char* title;
    const char* price;
  };
  const Case cases[] = {{2252, "", "Golden spoon", "3"}, {2253, "clicker_best", "Double whisk", "5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sid);
    NewClickerImprovement* row = nullptr;
    for (auto* r : w->boosters)
      if (r->sid == c.sid) row = r;
    ASSERT_TRUE(row);
    // An empty badge name in the table means the label must be hidden; its picture is compared
    // only when there is one.
    EXPECT_EQ(Shown(row->bestChoiseLabel), *c.badge != 0);
    if (*c.badge) EXPECT_EQ(row->bestChoiseLabel->spriteName(), c.badge);
    EXPECT_EQ(row->title->text(), c.title);
    EXPECT_EQ(row->buyButtonCountLabel->text(), c.price);
    EXPECT_EQ(row->countLabel->text(), "x0");
    EXPECT_TRUE(Shown(row->buyButton)) << "none held";
    EXPECT_FALSE(Shown(row->useButton));
    // The icon has to fit into a square of 90, whatever the shape of its picture.
    EXPECT_LE(row->sprite->width(), 90.f);
    EXPECT_LE(row->sprite->height(), 90.f);
  }
}

TEST_F(ClickerScene, ARunningRowHidesItsButtonsAndItsEndShowsUseOrBuyByTheStock) {
  LoadWithRecord(nullptr);
  for (int held : {0, 2}) {
    SCOPED_TRACE(held);
    // Empties the stock first, so that the count is exactly 0 or 2 and nothing is left from the
    // round before.
    stock->Take(2254, stock->GetMaterialCount(2254));
    if (held) stock->Add(2254, held, false);
    ClickerConcreteSaveData save;
    // Booster 2254 with 5 s left of its 20, which the bar must show as 5 / 20 = 0.25.
    save.improvements = {{2254, 5}};
    ClickerSystemWindow* w = OpenPlay(clicker->clickerData.clickers.at(0), save);
    NewClickerImprovement* row = w->boosters.at(2);
    ASSERT_EQ(row->sid, 2254);
    EXPECT_EQ(row->useLeftTime, 5) << "the record's remaining time";
    EXPECT_FALSE(Shown(row->buyButton));
    EXPECT_FALSE(Shown(row->useButton));
    EXPECT_TRUE(Shown(row->useElement));
    EXPECT_FLOAT_EQ(row->progressBar->fillAmount(), 5.f / 20.f);
    // No level has been started here, so the time would not run down by itself. The frames after
    // this let the row notice the end.
    row->useLeftTime = 0;  // the play logic's countdown ends it
    RunFrames(2);
    EXPECT_FALSE(Shown(row->useElement));
    EXPECT_EQ(Shown(row->useButton), held > 0);
    EXPECT_EQ(Shown(row->buyButton), held == 0);
    w->CloseWindow();
    RunSeconds(0.1);
  }
}

TEST_F(ClickerScene, ABoosterBoughtWhileItsRowIsIdleTurnsBuyIntoUse) {
  LoadWithRecord(nullptr);
  ClickerSystemWindow* w = OpenPlay(clicker->clickerData.clickers.at(0));
  NewClickerImprovement* row = w->boosters.at(0);
  ASSERT_TRUE(Shown(row->buyButton));
  stock->Add(row->sid, 1, false);
  // No frame is run after the stock changes, so the row must follow the stock's update event and
  // not wait for its next frame.
  EXPECT_FALSE(Shown(row->buyButton));
  EXPECT_TRUE(Shown(row->useButton));
  EXPECT_EQ(row->countLabel->text(), "x1");
}

TEST_F(ClickerScene, ARowInitialisedManyTimesThenRemovedLeavesNoStockListener) {
  LoadWithRecord(nullptr);
  ClickerSystemWindow* w = OpenPlay(clicker->clickerData.clickers.at(0));
  const std::size_t withRows = Stock::OnUpdate().Count();
  NewClickerImprovement* row = w->boosters.at(0);
  // Alternates between active and idle, ending active. Setting up a row again must replace its
  // listener; one added at each pass would make the count grow by five.
  for (int i = 0; i < 5; ++i) w->UpdateItemBySid(row->sid, i % 2 == 0);
  EXPECT_EQ(Stock::OnUpdate().Count(), withRows) << "one listener a row";
  w->CloseWindow();
  // The count is taken a frame after the close, by which time the four rows and their listeners
  // must be gone.
  RunFrames(1);
  EXPECT_EQ(Stock::OnUpdate().Count(), withRows - 4);
  EXPECT_TRUE(w->boosters.empty());
}

TEST_F(ClickerScene, ActivatedRowsTakeTheirTimeByKind) {
  LoadWithRecord(nullptr);
  ClickerConcreteSaveData save;
  save.improvements = {{2253, 6}, {2254, 8}, {2255, 4}};
  ClickerSystemWindow* w = OpenPlay(clicker->clickerData.clickers.at(0), save);
  // 2252 has no entry in the record and gets its full 10 s. 2253 and 2254 take the 6 s and 8 s
  // from theirs. 2255 adds its seconds once and has no running time, so it stays at 0 in spite of
  // the 4 in its entry.
  const std::pair<int, int> cases[] = {{2252, 10}, {2253, 6}, {2254, 8}, {2255, 0}};
  for (const auto& [sid, left] : cases) {
    SCOPED_TRACE(sid);
    w->UpdateItemBySid(sid, true);
    for (auto* r : w->boosters)
      if (r->sid == sid) EXPECT_EQ(r->useLeftTime, left);
    // Ending a row clears its time whatever the record holds.
    w->UpdateItemBySid(sid, false);
    for (auto* r : w->boosters)
      if (r->sid == sid) EXPECT_EQ(r->useLeftTime, 0);
  }
}

TEST_F(ClickerScene, TheHintTakesTheTapsOrOurOwnText) {
  LoadWithRecord(nullptr);
  ClickerSystemWindow* w = OpenPlay(clicker->clickerData.clickers.at(0));
  EXPECT_EQ(w->hint->text(), "Tap the cake 40 times before the time runs out!");
  // With each of these keys the hint must fall back to a text that still contains the number of
  // taps.
  for (const char* key : {"clicker:no:such:key", "flash:1484748069660", ""}) {
    SCOPED_TRACE(key);
    w->hintLocale = key;
    w->SetHint("40");
    EXPECT_EQ(w->hint->text(), "Taps needed: 40");
  }
}

// ---- the choice and message windows ----

TEST_F(ClickerScene, TheChoiceWithOneOfThreeDoneShowsTheNoteAndItsBadgeOnly) {
  LoadWithRecord(nullptr);
  // A copy with a third clicker added; the manager goes on with its own two.
  ClickerDataAsset three = clicker->clickerData;
  three.clickers.push_back(ClickerWith(*clicker, 2, 4));
  ClickerSwitchWindow* w = Choice();
  w->gameObject()->SetActive(true);
  // One flag for each clicker in the order of the list, true when it can be played. The single
  // false stands at index 1, so only that item gets its badge, and one false is enough for the
  // note.
  w->Init(three, [](int) { return false; }, {true, false, true});
  RunSeconds(0.6);
  ASSERT_EQ(w->clickerSwitchItems.size(), 3u);
  EXPECT_TRUE(Shown(w->completeDescriptionGO));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w->clickerSwitchItems[i]->sid, i);
    EXPECT_EQ(Shown(w->clickerSwitchItems[i]->storeLabel), i == 1);
  }
  EXPECT_EQ(w->titleLabel->text(), "The baker's treats");
  w->CloseWindow();
  RunSeconds(0.1);
  EXPECT_TRUE(w->clickerSwitchItems.empty());
  // The same window object is opened again, so the second Init also shows that the note from the
  // first is taken away.
  w->gameObject()->SetActive(true);
  w->Init(three, [](int) { return false; }, {true, true, true});
  EXPECT_FALSE(Shown(w->completeDescriptionGO)) << "every clicker playable";
}

TEST_F(ClickerScene, TheMessageWindowShowsTheBakerAndItsButtonsLeadOn) {
  LoadWithRecord(nullptr);
  auto* note = wm->GetTyped<ClickerNotificationWindow>("ClickerNotificationWindow");
  ASSERT_TRUE(note);
  note->gameObject()->SetActive(true);
  // The last two arguments switch the shop and OK buttons on. The second opening below passes
  // false for the shop and must hide the button this one has shown.
  note->Init("Attention", "Well done!", true, true);
  RunSeconds(0.6);
  EXPECT_EQ(note->loadedSprite, "BigSprites/Furi_konditer");
  EXPECT_TRUE(wm->IsOpen(note->gameObject()));
  // The button closes the message and opens the shop that sells for the cookies, item 2245.
  Tap(note->shopButton, 0.6);
  EXPECT_FALSE(note->isShown());
  ASSERT_TRUE(Shop()->isShown());
  EXPECT_EQ(Shop()->costSid, 2245);
  Shop()->CloseWindow();
  RunSeconds(0.2);

  // OK leads the camera to the character when it stands on the island.
  auto* character = eng::GameObject::Create("2251(Clone)");
  character->setLocalPosition({3, -2, 0});
  eng::GameObject::Create("Sender", character)->AddComponent<ClickerSender>();
  note->gameObject()->SetActive(true);
  note->Init("Attention", "The baker is here", false, true);
  EXPECT_FALSE(Shown(note->shopButton));
  // The long wait gives the camera time to travel. The character stands at x = 3, and the check at
  // the end allows half a unit on either side.
  Tap(note->okButton, 2.5);
  EXPECT_FALSE(note->isShown());
  EXPECT_TRUE(wm->openWindows.empty());
  EXPECT_NEAR(cam->gameObject()->position().x, 3.f, 0.5f);
}

// ---- a player's way, through the pointer stream ----

TEST_F(ClickerScene, ChoosingADoneClickerOpensItsShopAndAPlayableOneItsRows) {
  // Clicker 0 is done for the day and clicker 1 untouched, so one choice window offers both ways
  // on: the shop and the play window.
  const json::value record = RecordAt(0, 3);
  LoadWithRecord(&record);
  clicker->OpenClickerSwitchWindow();
  RunSeconds(0.6);
  ClickerSwitchWindow* choice = Choice();
  ASSERT_TRUE(choice->isShown());
  ASSERT_EQ(choice->clickerSwitchItems.size(), 2u);
  EXPECT_TRUE(Shown(choice->clickerSwitchItems[0]->storeLabel)) << "the cake is done for today";
  EXPECT_FALSE(Shown(choice->clickerSwitchItems[1]->storeLabel));

  Tap(choice->clickerSwitchItems[0]->gameObject(), 0.6);
  EXPECT_FALSE(choice->isShown());
  ASSERT_TRUE(Shop()->isShown());
  EXPECT_EQ(Shop()->costSid, 2245);
  EXPECT_FALSE(Play()->isShown());
  Shop()->CloseWindow();
  RunSeconds(0.2);

  clicker->OpenClickerSwitchWindow();
  RunSeconds(0.6);
  // CHOICE from the first opening is used again, since the registry opens the same window object.
  Tap(choice->clickerSwitchItems[1]->gameObject(), 0.6);
  EXPECT_FALSE(choice->isShown());
  ClickerSystemWindow* play = Play();
  ASSERT_TRUE(play->isShown());
  EXPECT_EQ(play->clickerData.sid, 1);
  ASSERT_EQ(play->boosters.size(), 4u);
  EXPECT_EQ(play->clicksCount->text(), "0/60");
  EXPECT_EQ(play->backs.at(0)->spriteName(), "clicker_back_pie") << "the pie's keks";

  // Row 1 is the whisk, tapped on its picture and not on its button, which asks for the tooltip.
  Tap(play->boosters[1]->sprite->gameObject(), 0.2);
  ToolTipWindow* tip = ToolTipManager::instance()->TipRef();
  ASSERT_TRUE(tip && tip->gameObject()->activeInHierarchy());
  const std::string tipText = tip->labelText->text();
  // rfind from position 0 matches at the very start only, so this checks that the tip begins with
  // the title.
  EXPECT_EQ(tipText.rfind("Double whisk", 0), 0u) << tipText;
  EXPECT_NE(tipText.find("twice"), std::string::npos) << "with its description: " << tipText;
  // The manager's general display time must stay at 20 s; the shorter time belongs to this one
  // tip.
  EXPECT_FLOAT_EQ(ToolTipManager::instance()->showTime(), 20.f) << "5 s for this tip only";
  RunSeconds(5.2);
  // The tip may be taken down with its time: asked for again, never through the old pointer.
  const ToolTipWindow* after = ToolTipManager::instance()->TipRef();
  EXPECT_TRUE(!after || !after->gameObject()->activeInHierarchy()) << "gone after 5 s";

  Tap(play->closeButton, 0.3);
  EXPECT_FALSE(play->isShown());
  const json::value saved = SavedUser().at("Clicker");
  EXPECT_EQ(saved.at("clickersSave").at("0").at("currentLevel"), 3);
  // No tap was made on the keks, yet the close has stored an entry for clicker 1 at level 0, and
  // clicker 0's finished entry is still there.
  EXPECT_EQ(saved.at("clickersSave").at("1").at("currentLevel"), 0) << "the pie's record stored at the close";
}

// ---- stored pictures ----

TEST_F(ClickerScene, StoredPicturesOfTheThreeWindows) {
  // With the cake done, the choice window's picture includes a badge and the note.
  const json::value record = RecordAt(0, 3);
  LoadWithRecord(&record);
  clicker->OpenClickerSwitchWindow();
  RunSeconds(1);
  ExpectFrameMatchesGolden("clicker_choice_window", 720, 1280);
  Choice()->CloseWindow();
  RunSeconds(0.3);

  // Two whisks in stock make that row show its use button and count, while the boosters not held
  // show their prices.
  stock->Add(2253, 2, false);
  clicker->ChoiseClickerBySid(1);
  RunSeconds(1);
  ASSERT_TRUE(Play()->isShown());
  ExpectFrameMatchesGolden("clicker_play_window", 720, 1280);
  Play()->CloseWindow();
  // Each window is closed and given time to go before the next one opens, so no picture contains a
  // part of the one before.
  RunSeconds(0.3);

  auto* note = wm->GetTyped<ClickerNotificationWindow>("ClickerNotificationWindow");
  note->gameObject()->SetActive(true);
  // Shown with the OK button and without the shop button, so the picture covers just this form of
  // the message.
  note->Init(Locale::e_("flash:1382952379893"), Locale::e_("flash:1484651309864"), false, true);
  RunSeconds(1);
  ExpectFrameMatchesGolden("clicker_message_window", 720, 1280);
}

}  // namespace
}  // namespace sky::test
