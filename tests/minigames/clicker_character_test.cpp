// The baker who offers the tap game: when she comes, where she stands beside the prince, her mark,
// her tap and her one announcement; and a level-10 player's day of the game through the pointer
// stream, from her tap to the next day's first level.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "clicker_fixture.h"
#include "core/app.h"
#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "input/replace.h"
#include "minigames/clicker_manager.h"
#include "minigames/clicker_sender.h"
#include "minigames/clicker_spawner.h"
#include "minigames/clicker_windows.h"
#include "minigames/new_clicker.h"
#include "quests/daily_quest_sample.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "world/island.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// Builds a saved record from {clicker id, level} pairs; ids become text keys because JSON members
// are named by strings. A repeated id keeps its last level, and an empty list gives a record with
// no entries.
json::value DoneRecord(std::initializer_list<std::pair<int, int>> levels) {
  json::object saves;
  // The reset time lies ahead of the test's day, so loading keeps these levels; with a past time
  // they would fall back to 0.
  for (const auto& [id, level] : levels)
    saves[std::to_string(id)] =
        json::object{{"improvements", json::array{}}, {"currentLevel", level}, {"timeToReset", kNextMidnight}};
  return json::object{{"clickerWindowIsAlredyShow", 0}, {"clickersSave", saves}};
}

// Adds the baker's spawner and her unit template to the common scene. Tests raise her through
// Place and reach the windows through wm, so wm must be the window manager of the scene now
// loaded.
class ClickerCharacter : public ClickerTest {
 protected:
  void AddToScene(eng::GameObject* camera, eng::GameObject* islandGo) override {
    ClickerTest::AddToScene(camera, islandGo);
    eng::GameObject::Create("ClickerSpawner")->AddComponent<ClickerSpawner>();
    auto* tm = eng::GameObject::Create("TemplatesManager")->AddComponent<TemplatesManager>();
    // Her template is the shipped one, read from the source tree. If the file can't be opened the
    // text is empty and json::parse throws, so a test stops here and not later on a missing baker.
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/heroes/templates/2251.json");
    tm->AddUnit("2251", std::make_shared<const json::value>(json::parse(std::string(std::istreambuf_iterator<char>(in), {}))));
  }
  // With the key already set, a placed baker doesn't open her announcement over whatever a test is
  // checking. Tests about the announcement delete the key before they load the scene.
  void SetUp() override {
    ClickerTest::SetUp();
    eng::Prefs::SetString(ClickerSender::kShownKey, ClickerSender::kShown);  // announced, unless a test asks
  }
  // A stand-in for the prince: a unit of FOOT cells standing at CELL.
  eng::GameObject* HeroAt(eng::Vec2 cell, eng::Vec2 foot) {
    // The unit sits on a child of the numbered root, and the child is what the spawner is given.
    // The baker has the same shape: her ClickerSender is on a child of "2251(Clone)".
    eng::GameObject* root = eng::GameObject::Create("162", island->gameObject());
    eng::GameObject* go = eng::GameObject::Create("Unit", root);
    go->AddComponent<Unit>()->setLengthXwidth(foot);
    Replace* rep = go->AddComponent<Replace>();
    // Cell and island are written straight into the component, without a placing step, so a test
    // can choose any cell.
    rep->positionInGrid = cell;
    rep->unitIsland = island;
    return go;
  }
  ClickerSender* Place(eng::Vec2 cell = {10, 10}, eng::Vec2 foot = {1, 1}) {
    eng::GameObject* copy = ClickerSpawner::instance()->CreateClickerSender(HeroAt(cell, foot));
    RunFrames(2);
    return copy ? copy->GetComponentInChildren<ClickerSender>() : nullptr;
  }
  ClickerNotificationWindow* Note() const {
    return wm->GetTyped<ClickerNotificationWindow>("ClickerNotificationWindow");
  }
  ClickerSwitchWindow* Choice() const { return wm->GetTyped<ClickerSwitchWindow>("ClickerSwitchWindow"); }
  ClickerSystemWindow* Play() const { return wm->GetTyped<ClickerSystemWindow>("ClickerSystemWindow"); }
  // An empty text can mean either no mark object or a mark without a renderer, so tests that
  // expect no mark look at material itself.
  static std::string MarkPicture(const ClickerSender* s) {
    const eng::GameObject* mark = s->material.get();
    const SpriteRenderer* look = mark ? mark->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
    return look ? look->sprite : std::string();
  }
};

TEST_F(ClickerCharacter, SheComesFromTheConfiguredLevel) {
  LoadWithRecord(nullptr);
  ClickerSpawner* spawner = ClickerSpawner::instance();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->levelFromSpawn, 10) << "\"start\" of item 2251";
  struct Case {
    int level;
    bool due;
  };
  // The three levels surround the limit: 10 itself is enough, and 11 shows that the rule is "at
  // least" and not "exactly". The level is changed on a live spawner, which has to read it at each
  // call.
  for (const Case& c : {Case{9, false}, Case{10, true}, Case{11, true}}) {
    uc->userLevel = c.level;
    EXPECT_EQ(spawner->NeedInstantiateClicker(), c.due) << c.level;
  }
}

TEST_F(ClickerCharacter, WithoutAStartLevelSheComesFromTen) {
  LoadWithRecord(nullptr);
  json::object& item = App::jsonData().as_object()["storage"].as_object()["2251"].as_object();
  // Null in this list stands for "no such member": the first pass stores a text that is no number,
  // the second erases "start" altogether. The item is a reference into the loaded configuration,
  // so the spawner created in the same pass sees the edit.
  for (const json::value start : {json::value("ten"), json::value(nullptr)}) {
    if (start.is_null()) item.erase("start");
    else item["start"] = start;
    auto* spawner = eng::GameObject::Create("Spawner")->AddComponent<ClickerSpawner>();
    // Set before the frame runs, so the check shows that an unusable "start" doesn't replace the
    // 10 with something else, such as 0.
    spawner->levelFromSpawn = 10;
    RunFrames(1);
    EXPECT_EQ(spawner->levelFromSpawn, 10);
  }
}

TEST_F(ClickerCharacter, SheStandsBesideThePrinceByHisFootprint) {
  LoadWithRecord(nullptr);
  struct Case {
    eng::Vec2 hero, foot, expected;
  };
  // The expected cells follow x = hero.x + foot.x - 5 and y = hero.y + foot.y. For the prince at
  // {12, 4} with {3, 4} cells that is 12 + 3 - 5 = 10 and 4 + 4 = 8. His unequal sides also catch
  // a swap of the two, which would give {11, 7}.
  const Case cases[] = {
      {{20, 30}, {2, 2}, {17, 32}},
      {{10, 10}, {1, 1}, {6, 11}},
      {{12, 4}, {3, 4}, {10, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hero.x << "," << c.hero.y << " " << c.foot.x << "x" << c.foot.y);
    ClickerSender* s = Place(c.hero, c.foot);
    ASSERT_NE(s, nullptr);
    // Her cell is kept by the child's Replace, while the world position is set on the root, so the
    // two are checked on different objects.
    eng::GameObject* root = s->gameObject()->parent();
    EXPECT_EQ(root->name(), "2251(Clone)");
    EXPECT_EQ(root->parent(), island->gameObject());
    EXPECT_EQ(s->replace()->positionInGrid, c.expected);
    // Her own footprint stays one cell whatever the prince's is, and her drawing depth below is
    // worked out from that one cell.
    EXPECT_EQ(s->lengthXwidth(), (eng::Vec2{1, 1}));
    EXPECT_FALSE(s->replace()->fromShop);
    const eng::Vec2 local = Island::ConvertToWorldDimention(c.expected);
    EXPECT_FLOAT_EQ(root->localPosition().x, local.x);
    EXPECT_FLOAT_EQ(root->localPosition().y, local.y);
    EXPECT_EQ(s->sprite()->order, Replace::CalculateUnitDepth(c.expected, {1, 1})) << "drawn at her depth";
    EXPECT_EQ(s->sprite()->sortingLayerName, island->objectsSortLevel);
  }
}

TEST_F(ClickerCharacter, HerMarkShowsTheTopPlayableClickerUntilAllAreDone) {
  struct Case {
    const char* what;
    json::value record;
    const char* mark;  // "" none
  };
  // Clicker 1 is the pie and clicker 0 the cake; level 3 means done. The pie is offered first
  // although its id is higher, and the cake follows once the pie is finished.
  const Case cases[] = {
      {"nothing played", DoneRecord({}), "clicker_mark_pie"},
      {"the pie done", DoneRecord({{1, 3}}), "clicker_mark_cake"},
      {"both done", DoneRecord({{0, 3}, {1, 3}}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadWithRecord(&c.record);
    ClickerSender* s = Place();
    ASSERT_NE(s, nullptr);
    // The first character of an empty text is 0, so this reads "she has a mark exactly when the
    // case names one".
    EXPECT_EQ(s->material.get() != nullptr, *c.mark != 0);
    if (*c.mark) EXPECT_NE(MarkPicture(s).find(c.mark), std::string::npos) << MarkPicture(s);
  }
  // The pie finished while she stands there: the next save of a record moves her mark on.
  const json::value none = DoneRecord({});
  LoadWithRecord(&none);
  ClickerSender* s = Place();
  ClickerConcreteSaveData done;
  done.currentLevel = 3;
  // The saved record carries no clicker id, so curClickerData has to be set before each save to
  // say whose record it is.
  clicker->curClickerData = clicker->clickerData.clickers.at(1);
  clicker->AddConcreteClickerSaveData(done);
  // Checked with no frame in between: the picture has to change within the save call itself. The
  // mark's removal below is given one frame.
  EXPECT_NE(MarkPicture(s).find("clicker_mark_cake"), std::string::npos);
  clicker->curClickerData = clicker->clickerData.clickers.at(0);
  clicker->AddConcreteClickerSaveData(done);
  RunFrames(1);
  EXPECT_EQ(s->material.get(), nullptr) << "gone when every clicker is done";
}

TEST_F(ClickerCharacter, ATapOpensTheChoiceAtHomeAndNotOnAFriendsIsland) {
  LoadWithRecord(nullptr);
  ClickerSender* s = Place();
  // Both halves make the same call and wait the same 0.6 s, with only this flag changed. The
  // second half shows that the wait is long enough for the window to open, so its absence in the
  // first isn't just a matter of looking too early.
  app->isFriendWorld = true;
  s->Clicked();
  RunSeconds(0.6);
  EXPECT_FALSE(Choice()->isShown());
  app->isFriendWorld = false;
  s->Clicked();
  RunSeconds(0.6);
  EXPECT_TRUE(Choice()->isShown());
}

TEST_F(ClickerCharacter, TheAnnouncementWaitsForTheWindowsAndShowsOnce) {
  eng::Prefs::DeleteKey(ClickerSender::kShownKey);
  LoadWithRecord(nullptr);
  // Opened before she is placed, so a window is already up when her announcement would fall due.
  clicker->OpenClickerSwitchWindow();
  RunSeconds(0.6);
  ClickerSender* s = Place();
  // Longer than the 3.6 s after which the day's test below finds the announcement, so it is the
  // open window that holds it back. The key must stay unset meanwhile, or the announcement would
  // be lost without having been seen.
  RunSeconds(5);
  EXPECT_FALSE(Note()->isShown()) << "held while a window is open";
  EXPECT_TRUE(eng::Prefs::GetString(ClickerSender::kShownKey).empty());
  Choice()->CloseWindow();
  RunSeconds(0.8);
  ASSERT_TRUE(Note()->isShown());
  EXPECT_TRUE(Note()->okButton->activeSelf());
  EXPECT_FALSE(Note()->shopButton->activeSelf());
  EXPECT_EQ(eng::Prefs::GetString(ClickerSender::kShownKey), "shown");

  // OK leads the camera to her over 2 s.
  Tap(Note()->okButton, 2.5);
  EXPECT_FALSE(Note()->isShown());
  const eng::Vec3 at = cam->gameObject()->position();
  EXPECT_NEAR(at.x, s->gameObject()->position().x, 0.05);
  EXPECT_NEAR(at.y, s->ParentY() - 2, 0.05);

  // A second baker at another cell gets the same 5 s with no window in her way; the stored key
  // alone keeps her silent.
  Place({14, 14});
  RunSeconds(5);
  EXPECT_FALSE(Note()->isShown()) << "once per installation";
}

TEST_F(ClickerCharacter, StoredPictureOfTheBakerWithHerMark) {
  LoadWithRecord(nullptr);
  ClickerSender* s = Place({10, 10});
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->material.get(), nullptr);
  const eng::Vec3 at = s->gameObject()->position();
  // The camera keeps its own z and moves only in x and y, which centres her without changing the
  // viewing distance.
  cam->gameObject()->setPosition({at.x, at.y, cam->gameObject()->position().z});
  RunFrames(3);  // before her first stroll
  ExpectFrameMatchesGolden("clicker_baker_with_mark", 720, 1280);
}

// A level-10 player's day of the tap game: the baker beside the prince with her mark, her
// announcement, her tap, a bought and used multiplier, every level of the pie, the cake's timed-out
// level, and the next day's first level after the server's midnight.
TEST_F(ClickerCharacter, ALevelTenPlayersDayWithTheBaker) {
  eng::Prefs::DeleteKey(ClickerSender::kShownKey);
  LoadWithRecord(nullptr);
  uc->userLevel = 10;
  ASSERT_TRUE(ClickerSpawner::instance()->NeedInstantiateClicker());
  // By the placement rule she stands at 12 + 1 - 5 = 8 and 12 + 1 = 13.
  ClickerSender* baker = Place({12, 12}, {1, 1});
  ASSERT_NE(baker, nullptr);
  EXPECT_EQ(baker->replace()->positionInGrid, (eng::Vec2{8, 13}));
  EXPECT_NE(MarkPicture(baker).find("clicker_mark_pie"), std::string::npos);
  RunSeconds(3.6);
  ASSERT_TRUE(Note()->isShown()) << "her announcement";
  Tap(Note()->okButton, 2.5);
  EXPECT_NEAR(cam->gameObject()->position().x, baker->gameObject()->position().x, 0.05);

  // Her tap, then the pie.
  const eng::Vec3 head = baker->gameObject()->position() + eng::Vec3{0, 0.14f, 0};
  // The point slightly above her origin is projected to the screen, so this tap goes through the
  // pointer input and has to hit her, unlike a direct Clicked() call.
  const eng::Vec3 p = cam->WorldToScreenPoint(head);
  Down({p.x, p.y});
  RunFrames(1);
  Up({p.x, p.y});
  RunSeconds(0.6);
  // A missed tap is recorded as a failure, but the choice is then opened directly so that the rest
  // of the day is still checked.
  if (!Choice()->isShown()) {
    ADD_FAILURE() << "a tap on her opens the choice";
    baker->Clicked();
    RunSeconds(0.6);
  }
  ASSERT_TRUE(Choice()->isShown());
  Tap(Choice()->clickerSwitchItems.at(1)->gameObject(), 0.7);
  ASSERT_TRUE(Play()->isShown());
  NewClicker* game = Play()->GetComponent<NewClicker>();
  // Finds a booster's row by its sid, or null if the window has none; the callers use the result
  // at once. The cast gives both returns one type, which the lambda needs.
  auto row = [&](int sid) {
    for (NewClickerImprovement* r : Play()->boosters)
      if (r->sid == sid) return r;
    return static_cast<NewClickerImprovement*>(nullptr);
  };
  stock->Add(Stock::GEMS, 10, false);
  // Counted after the gift of 10, so the check measures only the price of 5, whatever the player
  // started with.
  const int gems = stock->GetMaterialCount(Stock::GEMS);
  Tap(row(2253)->buyButton, 0.1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gems - 5);
  ASSERT_TRUE(row(2253)->useButton->activeSelf());
  const int cookies = stock->GetMaterialCount(2245);
  // Taken once, while the pie is open; the cake's taps later reuse the same screen point.
  const eng::Vec2 keks = ScreenOf(game->keks->buttonToPunch);
  auto tapKeks = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Down(keks);
      RunFrames(1);
      Up(keks);
      RunFrames(1);
    }
  };
  tapKeks(1);
  Tap(row(2253)->useButton, 0.1);
  tapKeks(1);
  EXPECT_EQ(game->multiplyer, 2) << "the whisk doubles from the next tap";
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    ASSERT_EQ(game->currLevel, level);
    // The bound ends a level that never completes, and the next check of currLevel then reports
    // it. The pie's first level asks for 60 clicks, well within 200 taps even at one click each.
    // Notices are closed between taps because they could cover the button.
    for (int tries = 0; tries < 200 && game->currLevel == level && Play()->isShown(); ++tries) {
      if (Note()->isShown()) Tap(Note()->closeButton, 0.3);
      tapKeks(1);
    }
    if (Note()->isShown()) Tap(Note()->closeButton, 0.3);
  }
  RunSeconds(0.3);
  EXPECT_FALSE(Play()->isShown()) << "the pie's day is done";
  EXPECT_GT(stock->GetMaterialCount(2245), cookies) << "the levels' cookies";
  EXPECT_EQ(clicker->clickerSaveData.clickersSave.at(1).currentLevel, 3);
  EXPECT_FALSE(clicker->CanPlayClickerBySid(1));
  EXPECT_NE(MarkPicture(baker).find("clicker_mark_cake"), std::string::npos) << "her mark offers the cake";

  // The cake's first level runs out of time.
  clicker->ChoiseClickerBySid(0);
  RunSeconds(0.7);
  ASSERT_TRUE(Play()->isShown());
  game = Play()->GetComponent<NewClicker>();
  tapKeks(3);
  // Long enough to outlast the level's time. Running out costs the three taps but not the level:
  // currClick returns to 0 and currLevel stays where it was.
  RunSeconds(31);
  EXPECT_EQ(game->currLevel, 0);
  EXPECT_EQ(game->currClick, 0);
  EXPECT_TRUE(wm->simpleWindow()->isShown()) << "time is up";
  wm->simpleWindow()->CloseWindow();
  Play()->CloseWindow();
  RunSeconds(0.3);

  // After the server's next midnight a new scene offers the pie's first level again.
  const json::value saved = SavedUser().at("Clicker");
  eng::Prefs::SetString(ClickerSender::kShownKey, ClickerSender::kShown);
  // Loading again on the same day keeps level 3, which shows that the reset below comes from the
  // clock and not from the reload.
  LoadWithRecord(&saved);
  EXPECT_EQ(clicker->clickerSaveData.clickersSave.at(1).currentLevel, 3) << "done the same day";
  // The clock has to pass midnight before the scene loads, because the reset is decided while the
  // record is being read.
  SetNow(kNextMidnight + 60);
  LoadIsland();
  SetNow(kNextMidnight + 60);
  // The new scene has its own managers, so the pointers kept by the fixture are fetched again
  // before use.
  wm = WindowManager::instance();
  clicker = ClickerManager::instance();
  EXPECT_EQ(clicker->clickerSaveData.clickersSave.at(1).timeToReset, 0);
  EXPECT_EQ(clicker->clickerSaveData.clickersSave.at(1).currentLevel, 0);
  clicker->ChoiseClickerBySid(1);
  RunSeconds(0.7);
  ASSERT_TRUE(Play()->isShown());
  EXPECT_EQ(Play()->GetComponent<NewClicker>()->currLevel, 0);
  EXPECT_EQ(Play()->clicksCount->text(), "0/60");
}

}  // namespace
}  // namespace sky::test
