// The timed chest series: its walk over the chest table, the saved record, when the HUD's reward
// button shows it, the countdown and the window opening by itself, and the series window's tiles,
// takes, help and pause; and its looks against the stored pictures.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/app.h"
#include "core/time_converter.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "engine/ui/sprite.h"
#include "progression/chest_bonus_window.h"
#include "progression/mbox_manager.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/island_fixture.h"
#include "support/recording_camera_control.h"
#include "support/ui_tap.h"
#include "ui/hud.h"
#include "ui/interface_manager.h"
#include "ui/reward_button.h"
#include "ui/simple_window.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {
// Declared here in namespace sky, outside the test namespaces, so that the calls in SetUp() link
// to the functions defined elsewhere. A changed signature there has to be changed here too.
void RegisterWindowComponents();
void RegisterMinigameComponents();
}

namespace sky::test {
namespace {

namespace json = boost::json;

// The server time at which each scene starts. Records written out in the tests build on it:
// 1700000100 is 100 seconds ahead.
constexpr std::int64_t kNow = 1'700'000'000;

// Three chests of 60 s, 10 min (as text) and an hour, then a main reward of two hours.
constexpr std::string_view kChestConfig = R"({
  "storage": {
    "2": {"type": "Material", "preview": "energy", "title": "Energy", "description": "Work"},
    "3": {"type": "Material", "preview": "coins", "title": "Coins", "description": "Money"},
    "4": {"type": "Material", "preview": "experience"},
    "5": {"type": "Material", "preview": "gems", "title": "Gems", "description": "Shiny"},
    "2490": {"type": "Material", "preview": "chest_series", "title": "Timed chests", "description": "Chests"}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 10}, {"experience": 1000000}],
  "bonus": {"1": {
    "devel": {
      "req": {"1": {"t": 60, "close": "ChestWoodClosed", "open": "ChestWoodOpen"},
              "2": {"t": "600", "close": "ChestSilverClosed", "open": "ChestSilverOpen"},
              "3": {"t": 3600, "close": "ChestGoldClosed", "open": "ChestGoldOpen"}},
      "obj": {"1": {"3": 100, "2": 10}, "2": {"3": "250"}, "3": {"5": 10, "3": 500}}
    },
    "final": {"t": 7200, "materials": {"m": ["5", "2"], "c": ["30", "50"]}},
    "description": "The chests open one after another"
  }}
})";

// Moves the server clock on at every tick of the game's second, as the clock's own tick does.
class ChestTestSecond : public eng::Component {
 public:
  // Set only after the component has been added, hence the null check in the tick.
  UnixTime* clock = nullptr;
  void Awake() override {
    token_ = Timer::OnTick().Add([this] {
      if (clock) ++clock->serverTime;
    });
  }
  // The tick event is static and outlives the scene, so the handler, which holds this component's
  // pointer, must go with it.
  void OnDestroy() override { Timer::OnTick().Remove(token_); }

 private:
  eng::EventToken token_ = 0;
};

// A test calls Load() first, which builds the scene through AddToScene() and fills the pointers
// below. It may then replace the series' state with SetState(), open the window with Open() and
// move time with RunSeconds(), which runs frames, or Ticks(), which does not.
class ChestSeriesTest : public IslandTest {
 protected:
  ChestSeriesTest() : IslandTest(kChestConfig) {}
  void SetUp() override {
    IslandTest::SetUp();
    RegisterWindowComponents();
    RegisterHudComponents();
    RegisterMinigameComponents();  // the clicker notice window, where the icons of a chest start
    eng::RegisterParticleComponents();
    // Answers the connection check with yes, so the tests need no network. The override is static,
    // so TearDown() clears it before the next test.
    NetworkManager::SetQuickCheckOverride([] { return true; });
  }
  void TearDown() override {
    NetworkManager::SetQuickCheckOverride(nullptr);
    IslandTest::TearDown();
  }
  void AddToScene(eng::GameObject* camera, eng::GameObject*) override {
    cameraControl = camera->AddComponent<RecordingCameraControl>();
    auto* sleeping = eng::GameObject::Create("Clock");
    // On an inactive object the clock's own tick does not run. The server time then moves only
    // through ChestTestSecond or by a test's own hand, never twice a second.
    sleeping->SetActive(false);
    clock = sleeping->AddComponent<UnixTime>();
    clock->serverTime = kNow;
    eng::GameObject::Create("Timer")->AddComponent<Timer>();
    eng::GameObject::Create("ServerSecond")->AddComponent<ChestTestSecond>()->clock = clock;
    auto* root = eng::ui::Root::Create();
    auto* wmGo = eng::GameObject::Create("WindowManager");
    // The object stays inactive until rootToParent is set, so the manager wakes up with its root
    // already in place.
    wmGo->SetActive(false);
    wm = wmGo->AddComponent<WindowManager>();
    wm->rootToParent = root->gameObject();
    wmGo->SetActive(true);
    hud = BuildHud(root->gameObject());
    eng::GameObject::Create("MBoxManager")->AddComponent<MBoxManager>();
  }
  // Loads the island; its load starts the series, shown five seconds later.
  void Load() {
    // A test may load several times. Each load builds a new scene with the clock back at kNow, so
    // mbox is fetched again and pointers into the old scene are no longer valid.
    LoadIsland();
    mbox = MBoxManager::instance();
    ASSERT_NE(mbox, nullptr);
  }
  // The series' state as a saved record would give it.
  void SetState(std::int64_t timeLeft, int chest, bool last = false, bool done = false) {
    // timeLeft counts from the server's present time: 100 means ready in 100 seconds, -10 means
    // ready since ten seconds ago. The record holds the absolute time, as a save does.
    json::object record;
    record["nextBonusTime"] = clock->serverTime + timeLeft;
    record["currentChestId"] = chest;
    record["isLastBonus"] = last ? 1 : 0;
    record["isDone"] = done ? 1 : 0;
    const json::value v = record;
    mbox->ParseSaveData(&v);
  }
  RewardButton* Button() const { return hud->rewardButton; }
  // A closed window stays in windowsInRoot, so finding it there is not enough: it must also still
  // exist, be of the right type and be shown.
  ChestBonusWindow* Shown() const {
    auto it = wm->windowsInRoot.find(ChestBonusWindow::kTemplateName);
    if (it == wm->windowsInRoot.end() || !it->second) return nullptr;
    auto* w = dynamic_cast<ChestBonusWindow*>(it->second.get());
    return w && w->isShown() ? w : nullptr;
  }
  // Closing the window empties its tiles, so a tile must be looked up again after each opening.
  ChestBonusItem* Tile(const std::string& id) const {
    ChestBonusWindow* w = Shown();
    if (!w) return nullptr;
    auto it = w->chestItems.find(id);
    return it == w->chestItems.end() ? nullptr : it->second;
  }
  // A null object counts as off. Only the object's own switch is read, not those of its parents.
  static bool On(const eng::GameObject* go) { return go && go->activeSelf(); }
  static bool On(const eng::ui::Widget* w) { return w && w->gameObject()->activeSelf(); }
  // Seconds of the game's tick, without the frames between them.
  static void Ticks(int n) {
    // Each call moves the server clock and the countdowns on by one second, but no tween, flight
    // or delay, since those need frames. Two hours pass this way without drawing anything.
    for (int i = 0; i < n; ++i) Timer::OnTick()();
  }
  // Opens the series window through its manager, as the button's click does.
  ChestBonusWindow* Open() {
    mbox->OpenWindow();
    // This is game time, so a second may tick by while the window pops in. Tests that compare a
    // time left after Open() allow for one second.
    RunSeconds(0.6);  // the pop-in
    return Shown();
  }

  RecordingCameraControl* cameraControl = nullptr;
  UnixTime* clock = nullptr;
  WindowManager* wm = nullptr;
  TopPanel* hud = nullptr;
  MBoxManager* mbox = nullptr;
};

// ---- the state

struct Step {
  int chest;
  std::int64_t timeLeft;
  int last, done;
};

TEST_F(ChestSeriesTest, TheSeriesWalksItsChestsThenTheMainRewardThenEnds) {
  struct Case {
    const char* name;
    const char* req;  // "devel"."req"
    std::vector<Step> steps;  // from the first read of a save without a series
  };
  // With chests of 60, 600 and 3600 seconds the series counts 1, 2, 3, and number 4 is the main
  // reward with 7200. The next step sets done and keeps the old end time; after that only the
  // chest number still rises. In the gap case number 3 is missing, so 3 becomes the main reward
  // and chest 4 is never reached.
  const Case cases[] = {
      {"three chests", R"({"1": {"t": 60}, "2": {"t": "600"}, "3": {"t": 3600}})",
       {{1, 60, 0, 0}, {2, 600, 0, 0}, {3, 3600, 0, 0}, {4, 7200, 1, 0}, {5, 7200, 1, 1}, {6, 7200, 1, 1}}},
      {"a gap ends the chests early", R"({"1": {"t": 60}, "2": {"t": 600}, "4": {"t": 3600}})",
       {{1, 60, 0, 0}, {2, 600, 0, 0}, {3, 7200, 1, 0}, {4, 7200, 1, 1}}},
      {"no first chest: the main reward at once", R"({"2": {"t": 600}})", {{1, 7200, 1, 0}, {2, 7200, 1, 1}}},
      {"a chest without its time is ready at once", R"({"1": {}})", {{1, 0, 0, 0}, {2, 7200, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::value config = json::parse(std::string(kChestConfig));
    // Only the chest times are replaced; the contents of the chests and the main reward stay as
    // configured.
    config.at("bonus").at("1").at("devel").as_object()["req"] = json::parse(c.req);
    eng::Resources::AddText("dataJSON/game", json::serialize(config));
    // The configuration parsed earlier is dropped and the new text read in its place. This must
    // come before Load(), so that the scene starts from the new chest table.
    App::ResetGameJson();
    App::SerializeJSON();
    Load();
    // A null record starts a new series at chest 1, whatever the load has read before.
    const ChestData first = mbox->ParseSaveData(nullptr);
    std::vector<Step> seen{{first.currentChestId, mbox->TimeLeft(), first.isLastBonus, first.isDone}};
    while (seen.size() < c.steps.size()) {
      // Moves on without asking whether the countdown has run out. No frame runs in this loop, so
      // the clock stands still and the time left equals the full time of the new chest.
      const ChestData s = mbox->GenerateNewChestData();
      seen.push_back({s.currentChestId, mbox->TimeLeft(), s.isLastBonus, s.isDone});
    }
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      EXPECT_EQ(seen[i].chest, c.steps[i].chest);
      EXPECT_EQ(seen[i].timeLeft, c.steps[i].timeLeft);
      EXPECT_EQ(seen[i].last, c.steps[i].last);
      EXPECT_EQ(seen[i].done, c.steps[i].done);
    }
  }
}

TEST_F(ChestSeriesTest, ASavedRecordIsReadFromNumbersOrTexts) {
  struct Case {
    const char* name;
    const char* record;  // "" for none
    ChestData expected;  // nextBonusTime relative to now
  };
  // Numbers and texts are read alike, and a flag is set only by 1 or "1", so 2 and "yes" leave it
  // off. Without nextBonusTime the whole record is discarded: chest 3 and done become chest 1 with
  // 60 seconds, not done.
  const Case cases[] = {
      {"numbers", R"({"nextBonusTime": 1700000100, "currentChestId": 2, "isLastBonus": 0, "isDone": 0})",
       {100, 2, false, false}},
      {"texts", R"({"nextBonusTime": "1700000100", "currentChestId": "4", "isLastBonus": "1", "isDone": "0"})",
       {100, 4, true, false}},
      {"a flag other than 1 is 0", R"({"nextBonusTime": 1700000000, "currentChestId": 5, "isLastBonus": 2,
                                       "isDone": "yes"})",
       {0, 5, false, false}},
      {"done", R"({"nextBonusTime": 1699990000, "currentChestId": 5, "isLastBonus": 1, "isDone": 1})",
       {-10000, 5, true, true}},
      {"without nextBonusTime a new series starts", R"({"currentChestId": 3, "isDone": 1})", {60, 1, false, false}},
      {"no record", "", {60, 1, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    const std::string text = c.record;
    const json::value record = text.empty() ? json::value() : json::parse(text);
    // An empty text stands for a save without the series and is passed as a null pointer, not as a
    // JSON null.
    const ChestData s = mbox->ParseSaveData(text.empty() ? nullptr : &record);
    EXPECT_EQ(s.nextBonusTime - kNow, c.expected.nextBonusTime);
    EXPECT_EQ(s.currentChestId, c.expected.currentChestId);
    EXPECT_EQ(s.isLastBonus, c.expected.isLastBonus);
    EXPECT_EQ(s.isDone, c.expected.isDone);
    // Saved as four JSON integers.
    const std::optional<json::value> saved = mbox->GetChestData();
    ASSERT_TRUE(saved && saved->is_object());
    // Whatever form the record was read in, it is written back as integers; texts and JSON
    // booleans would fail here.
    for (const char* key : {"nextBonusTime", "currentChestId", "isLastBonus", "isDone"})
      EXPECT_TRUE(saved->as_object().contains(key) && saved->as_object().at(key).is_int64()) << key;
    EXPECT_EQ(saved->at("currentChestId").as_int64(), c.expected.currentChestId);
  }
}

TEST_F(ChestSeriesTest, TheSaveWritesTheStateItReadFromTheSave) {
  Load();
  RunSeconds(1);
  // One second in, the delayed start has not yet asked for the state. The save is therefore its
  // first reader, and the minute of chest 1 runs from this moment.
  const std::int64_t at = clock->serverTime;
  ASSERT_TRUE(uc->SaveUserData());
  auto user = eng::json::parse(eng::Prefs::GetString("User"));
  ASSERT_TRUE(user);
  const json::value* box = eng::json::find(*user, "mBox");
  ASSERT_TRUE(box && box->is_object()) << "a save without a series starts chest 1 at its first read";
  EXPECT_EQ(box->at("currentChestId").as_int64(), 1);
  EXPECT_EQ(box->at("nextBonusTime").as_int64(), at + 60);

  // The next scene reads it back: the same chest, the same end.
  Load();
  // The new scene's clock is back at kNow, but the saved end is an absolute time, so it comes back
  // unchanged and no new minute begins.
  EXPECT_EQ(mbox->CurrentChest(), 1);
  EXPECT_EQ(mbox->NextBonusTime(), at + 60);
}

// ---- the button

TEST_F(ChestSeriesTest, TheButtonShowsTheSeriesFiveSecondsAfterTheStartUnlessTheIslandForbids) {
  enum class Where { Home, Friend, Treasure, Tutorial, Done };
  struct Case {
    const char* name;
    Where where;
    bool shown;
  };
  const Case cases[] = {
      {"the home island", Where::Home, true},
      {"a friend's island", Where::Friend, false},
      {"a treasure island", Where::Treasure, false},
      {"the tutorial", Where::Tutorial, false},
      {"a finished series", Where::Done, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The conditions are set after the load but within the five seconds, since the series looks at
    // them when the delay ends.
    Load();
    if (c.where == Where::Friend) app->isFriendWorld = true;
    if (c.where == Where::Treasure) uc->isTreasureIsland = 1;
    if (c.where == Where::Tutorial) uc->tutorialPhase = 3;
    if (c.where == Where::Done) SetState(-100, 5, true, true);
    // Stops half a second before the delay ends; the next run passes it by half a second. Together
    // they pin the moment of the request.
    RunSeconds(MBoxManager::kStartDelay - 0.5);
    EXPECT_FALSE(Button()->RequestDict.count(MBoxManager::kPriority)) << "nothing before five seconds";
    RunSeconds(1.0);
    EXPECT_EQ(Button()->RequestDict.count(MBoxManager::kPriority) == 1, c.shown);
    EXPECT_EQ(On(Button()->gameObject()), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(Button()->icon->spriteName(), "RewardIco");
    EXPECT_TRUE(On(Button()->timerLabel)) << "counting down";
    EXPECT_FALSE(On(Button()->shine));
    // Chest 1's minute runs from the first read of the state, at the start.
    RunSeconds(1.0);
    const std::int64_t left = mbox->TimeLeft();
    // 6.5 seconds have passed since the load and about 1.5 since the state was first read, so one
    // or two ticks of the minute are gone.
    EXPECT_NEAR(left, 59, 1);
    EXPECT_EQ(Button()->timerLabel->text(), TimeConverter::timeToString(std::int32_t(left)));
    RunSeconds(10);
    EXPECT_EQ(mbox->TimeLeft(), left - 10) << "a second a tick on the server clock";
    EXPECT_EQ(Button()->timerLabel->text(), TimeConverter::timeToString(std::int32_t(left - 10)));
    TapWidget(Button()->gameObject());
    EXPECT_NE(Shown(), nullptr) << "the button opens the series window";
    EXPECT_TRUE(cameraControl->IsReplace());
  }
}

TEST_F(ChestSeriesTest, TheCountdownRunningOutGlowsAndOpensTheWindowOnceNoWindowIsOpen) {
  Load();
  RunSeconds(6);
  // Any other window would do; it only has to be open while the countdown runs out.
  Window* other = wm->GetWindow("NoInternetWindow");
  ASSERT_NE(other, nullptr);
  other->gameObject()->SetActive(true);
  // The minute starts at five seconds and ends at 65, so at 68 the time left has passed below
  // zero.
  RunSeconds(62);
  EXPECT_LT(mbox->TimeLeft(), 0);
  EXPECT_TRUE(On(Button()->shine)) << "the button glows";
  EXPECT_FALSE(On(Button()->timerLabel)) << "without a countdown";
  RunSeconds(3);
  EXPECT_EQ(Shown(), nullptr) << "not over another window";
  other->CloseWindow();
  // The wait for a free screen looks again every half second; the extra 0.05 covers the frame in
  // which it does.
  RunSeconds(0.55);
  ASSERT_NE(Shown(), nullptr) << "within half a second of the last window closing";
  EXPECT_TRUE(On(Tile("1")->getRewardButton));
}

TEST_F(ChestSeriesTest, ASeriesStartingAtExactlyZeroGlowsAndWaitsForThePlayer) {
  Load();
  // Without this component nothing moves serverTime, so the time left stays at exactly 0 instead
  // of falling to -1 with the next tick.
  eng::Destroy(Find("ServerSecond"));  // the server clock stands still
  SetState(0, 1);
  // Just past the start delay, so the button has been given the state set above. At zero it
  // already glows, yet no countdown is left to run out and open the window.
  RunSeconds(5.1);
  ASSERT_EQ(mbox->TimeLeft(), 0);
  EXPECT_TRUE(On(Button()->shine));
  EXPECT_FALSE(On(Button()->timerLabel));
  RunSeconds(3);
  EXPECT_EQ(Shown(), nullptr) << "a countdown at zero does not open the window";
}

TEST_F(ChestSeriesTest, StartingTwiceShowsOneCountdownAndOpensOneWindow) {
  Load();
  RunSeconds(3);
  // The first start ends its delay at five seconds and this one at eight, so both have shown the
  // series by the time the next run ends at nine.
  mbox->DelayedStart();  // the level-up window at level 5, in the same scene
  RunSeconds(6);
  const std::string before = Button()->timerLabel->text();
  RunSeconds(60);
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->chestItems.size(), 3u);
  // The window records what it created in order to clear it later. A second filling would leave
  // six objects here instead of three.
  EXPECT_EQ(Shown()->objectsToClear.size(), 3u) << "one filling: " << before;
}

// ---- the window

TEST_F(ChestSeriesTest, TheTilesShowTakenReadyCountingAndClosedChests) {
  Load();
  // Six seconds get past the start delay, so the delayed start no longer comes in between once the
  // state is replaced.
  RunSeconds(6);
  // Chest 2 has been ready for ten seconds. That makes chest 1 a taken one and chest 3 one whose
  // turn has not come.
  SetState(-10, 2);
  ChestBonusWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->chestItems.size(), 3u);
  struct Expect {
    const char* id;
    const char* sprite;
    bool mark, button, time;
    float alpha;
  };
  // Tiles before the current chest are open, marked and half transparent. The current one shows
  // either its button or its time, and later ones show neither.
  const Expect tiles[] = {
      {"1", "ChestWoodOpen", true, false, false, 0.5f},
      {"2", "ChestSilverClosed", false, true, false, 1.f},
      {"3", "ChestGoldClosed", false, false, false, 1.f},
  };
  for (const Expect& e : tiles) {
    SCOPED_TRACE(e.id);
    ChestBonusItem* t = Tile(e.id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->chestSprite->spriteName(), e.sprite);
    EXPECT_EQ(On(t->mark), e.mark);
    EXPECT_EQ(On(t->getRewardButton), e.button);
    EXPECT_EQ(On(t->timeLabel), e.time);
    EXPECT_FLOAT_EQ(t->chestSprite->alpha(), e.alpha);
  }
  EXPECT_FALSE(On(w->mainRewardTimerLabel));
  EXPECT_FALSE(On(w->takeMainRewardButton));
  EXPECT_FALSE(On(w->finishMark));
  // The main reward lists items "5" and "2"; the label takes the title of "5".
  EXPECT_EQ(w->mainRewardLabel->text(), "Gems") << "the first item of the main reward";
  EXPECT_EQ(w->titleLabel->text(), "flash:1403170965448");

  // A tile counting down shows its button once its own countdown passes below zero.
  w->CloseWindow();
  // With the timer gone, frames no longer tick, so the countdown moves by exactly the number given
  // to Ticks(). The frame that follows lets the removal take effect.
  eng::Destroy(Find("Timer"));  // only the ticks below
  RunFrames(1);
  SetState(3700, 2);
  w = Open();
  ChestBonusItem* two = Tile("2");
  // 3700 seconds are one hour, one minute and 40 seconds. The time comes from the record, not from
  // the 600 seconds configured for chest 2.
  EXPECT_EQ(two->timeLabel->text(), "01:01:40");
  EXPECT_FALSE(On(two->getRewardButton));
  // Brings the tile to 0, where it still counts as running; one more tick takes it to -1 and swaps
  // the time for the button.
  Ticks(3700);
  EXPECT_FALSE(On(two->getRewardButton)) << "at zero";
  Ticks(1);
  EXPECT_TRUE(On(two->getRewardButton));
  EXPECT_FALSE(On(two->timeLabel));
}

TEST_F(ChestSeriesTest, TakingAChestPaysItAndStartsTheNext) {
  Load();
  // The state is first read at five seconds and the minute ends at 65. Two seconds more let it
  // pass below zero and the window open by itself.
  RunSeconds(67);
  ChestBonusWindow* w = Shown();
  ASSERT_NE(w, nullptr) << "chest 1 became ready";
  const int coins = stock->GetMaterialCount(Stock::COINS), energy = stock->GetMaterialCount(Stock::FANTASY);
  TapWidget(Tile("1")->getRewardButton);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 100);
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANTASY), energy + 10);
  EXPECT_TRUE(On(Tile("1")->mark));
  EXPECT_FALSE(On(Tile("1")->getRewardButton)) << "a chest is taken once";
  EXPECT_EQ(mbox->CurrentChest(), 2);
  // No frame runs between the tap and this check, so the full 600 seconds of chest 2 are still
  // left.
  EXPECT_EQ(mbox->TimeLeft(), 600);
  EXPECT_EQ(Tile("2")->timeLabel->text(), "00:10:00");
  EXPECT_TRUE(On(Button()->timerLabel)) << "the button counts again";
  EXPECT_FALSE(On(Button()->shine));
  // One icon an item, from the clicker notice window, at 1.6 times its size.
  const auto icons = eng::FindObjectsOfType<CollectedItem>();
  ASSERT_EQ(icons.size(), 2u);
  Window* note = wm->GetWindow("ClickerNotificationWindow");
  ASSERT_NE(note, nullptr);
  eng::GameObject* origin = note->gameObject();
  for (CollectedItem* icon : icons) {
    EXPECT_NEAR(icon->gameObject()->position().x, origin->position().x, 1e-3);
    EXPECT_NEAR(icon->gameObject()->position().y, origin->position().y, 1e-3);
    EXPECT_FLOAT_EQ(icon->gameObject()->localScale().x, ChestBonusWindow::kFlyScale);
    EXPECT_TRUE(icon->achievement);
  }
  // The stock was paid at the tap; the icons are only for show and remove themselves once they
  // arrive.
  RunSeconds(10);
  EXPECT_TRUE(eng::FindObjectsOfType<CollectedItem>().empty()) << "the icons flew to the HUD";
}

TEST_F(ChestSeriesTest, WithoutTheClickerNoticeTheIconsStartFromTheSeriesWindow) {
  Load();
  // The manager can no longer create the notice window, so the icons need another place to start
  // from.
  wm->allWindows.erase("ClickerNotificationWindow");
  RunSeconds(6);
  SetState(-1, 1);
  ChestBonusWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // Moved off the centre, so that icons starting at the window can be told from icons starting at
  // the origin.
  w->gameObject()->setLocalPosition({40, -30, 0});
  TapWidget(Tile("1")->getRewardButton);
  const auto icons = eng::FindObjectsOfType<CollectedItem>();
  ASSERT_EQ(icons.size(), 2u);
  for (CollectedItem* icon : icons) {
    EXPECT_NEAR(icon->gameObject()->position().x, w->gameObject()->position().x, 1e-3);
    EXPECT_NEAR(icon->gameObject()->position().y, w->gameObject()->position().y, 1e-3);
  }
  EXPECT_EQ(mbox->CurrentChest(), 2);
}

TEST_F(ChestSeriesTest, TakingTheLastChestStartsTheMainCountdownAndTheMainRewardEndsTheSeries) {
  Load();
  RunSeconds(6);
  // Chest 3 is ready and is the last in the table, so taking it leads to the main reward and not
  // to another chest.
  SetState(-1, 3);
  ChestBonusWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // Item "5" is paid into Stock::FANT and item "2" into Stock::FANTASY. Chest 3 gives 10 of the
  // first, the main reward 30 more of it and 50 of the second.
  const int gems = stock->GetMaterialCount(Stock::FANT), energy = stock->GetMaterialCount(Stock::FANTASY);
  TapWidget(Tile("3")->getRewardButton);
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), gems + 10);
  EXPECT_TRUE(mbox->IsLastBonus());
  EXPECT_TRUE(On(w->mainRewardTimerLabel));
  EXPECT_EQ(w->mainRewardTimerLabel->text(), "02:00:00");
  EXPECT_FALSE(On(w->takeMainRewardButton));
  // Two hours are 7200 seconds. As with the tiles, the button appears only below zero, so one tick
  // more is needed.
  Ticks(7201);
  EXPECT_FALSE(On(w->mainRewardTimerLabel));
  ASSERT_TRUE(On(w->takeMainRewardButton)) << "the main reward can be taken";

  TapWidget(w->takeMainRewardButton);
  EXPECT_FALSE(On(w->takeMainRewardButton));
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANT), gems + 10 + 30);
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANTASY), energy + 50);
  EXPECT_TRUE(mbox->IsDone());
  EXPECT_TRUE(On(w->finishMark));
  EXPECT_FLOAT_EQ(w->mainRewardSprite->alpha(), 0.5f);
  EXPECT_FALSE(Button()->RequestDict.count(MBoxManager::kPriority)) << "the series leaves the button";
  EXPECT_FALSE(On(Button()->gameObject()));
  // Ticks() ran no frames, so the icons of chest 3 have not begun to fly and are still there
  // beside the new ones.
  EXPECT_EQ(eng::FindObjectsOfType<CollectedItem>().size(), 4u) << "chest 3's two items, then the main reward's two";
  w->CloseWindow();

  // The next scene shows nothing of it.
  ASSERT_TRUE(uc->SaveUserData());
  // Reads the finished series back from the save; the six seconds get past the moment at which a
  // running series would ask for the button.
  Load();
  RunSeconds(6);
  EXPECT_TRUE(mbox->IsDone());
  EXPECT_FALSE(Button()->RequestDict.count(MBoxManager::kPriority));
}

TEST_F(ChestSeriesTest, ClosingDuringThePopInLeavesTheWindowAtFullScale) {
  Load();
  RunSeconds(6);
  mbox->OpenWindow();
  // Three frames leave the window in the middle of its pop-in. Open() would wait until that is
  // over.
  RunFrames(3);
  ChestBonusWindow* w = Shown();
  ASSERT_NE(w, nullptr);
  ASSERT_LT(w->gameObject()->localScale().x, 1.f) << "popping in";
  w->CloseWindow();
  EXPECT_EQ(Shown(), nullptr);
  // The close must set the scale itself, because the pop-in that would have brought it to 1 is cut
  // short.
  EXPECT_FLOAT_EQ(w->gameObject()->localScale().x, 1.f);
  // Closing also drops the tiles and what was made for them, so the next opening fills an empty
  // window.
  EXPECT_TRUE(w->objectsToClear.empty());
  EXPECT_TRUE(w->chestItems.empty());
  EXPECT_FALSE(cameraControl->IsReplace()) << "the camera is free again";
}

TEST_F(ChestSeriesTest, TheHelpShowsTheDescriptionAndKeepsTheHudHiddenAfterIt) {
  Load();
  RunSeconds(6);
  ChestBonusWindow* w = Open();
  ASSERT_NE(w, nullptr);
  TapWidget(w->helpButton);
  SimpleWindow* help = wm->simpleWindow();
  ASSERT_TRUE(help && help->isShown());
  ASSERT_NE(help->messageLabel, nullptr);
  EXPECT_EQ(help->messageLabel->text(), "The chests open one after another");
  // The help closes on top of a window that is still open. The hidden HUD and the held camera
  // belong to the series window, so they are released only when that one closes.
  help->CloseOkWindow();
  RunFrames(2);
  EXPECT_NE(Shown(), nullptr) << "the series window stays";
  EXPECT_TRUE(InterfaceManager::instance()->isHide) << "the HUD stays hidden under it";
  EXPECT_TRUE(cameraControl->IsReplace());
  TapWidget(w->okButton);
  EXPECT_EQ(Shown(), nullptr) << "OK closes the series window";
  EXPECT_FALSE(InterfaceManager::instance()->isHide);
}

TEST_F(ChestSeriesTest, AfterAPauseTheShownCountdownTakesTheServersTime) {
  Load();
  RunSeconds(6);
  SetState(100, 2);
  ChestBonusWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ChestBonusItem* two = Tile("2");
  w->OnApplicationPause(true);
  // Only the server clock moves, so the tile still shows the old time until the sync event tells
  // it to read the new one: 100 less 40 leaves 60, give or take the second that may pass in
  // Open().
  clock->serverTime += 40;  // the time away, told by the next answer
  UnixTime::OnServerTimeSync()();
  EXPECT_EQ(two->_leftTime, mbox->TimeLeft());
  EXPECT_NEAR(two->_leftTime, 60, 1);
  // One tick takes a second off the tile and off the server's time left alike, so the two still
  // agree.
  Ticks(1);
  EXPECT_EQ(two->timeLabel->text(), TimeConverter::timeToString(std::int32_t(mbox->TimeLeft())));
  // This time there was no pause before the answer, so the tile keeps its own count and is now ten
  // seconds ahead of the server.
  clock->serverTime += 10;
  UnixTime::OnServerTimeSync()();
  EXPECT_EQ(two->_leftTime, mbox->TimeLeft() + 10) << "the answer after the pause only";

  // The main reward's countdown likewise.
  w->CloseWindow();
  // Chest number 4 with the last flag set is the main reward, whose countdown the window keeps
  // itself and not in a tile. 500 less 100 seconds leaves 400.
  SetState(500, 4, true);
  w = Open();
  ASSERT_TRUE(w->MainCounting());
  w->OnApplicationPause(true);
  clock->serverTime += 100;
  UnixTime::OnServerTimeSync()();
  EXPECT_EQ(w->rewardLeftTime, mbox->TimeLeft());
  EXPECT_NEAR(w->rewardLeftTime, 400, 1);
}

// ---- the looks

class ChestSeriesPictures : public ChestSeriesTest {
 protected:
  void SetUp() override {
    ChestSeriesTest::SetUp();
    // Set after the base set-up, so that the pictures show the English texts; a missing resource
    // gives an empty table.
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  }
};

TEST_F(ChestSeriesPictures, OneTakenOneReadyOneClosed) {
  Load();
  RunSeconds(6);
  // The same state as in the tile test: chest 1 taken, chest 2 ready and chest 3 closed, so one
  // picture covers the three looks.
  SetState(-10, 2);
  ASSERT_NE(Open(), nullptr);
  RunFrames(2);
  ExpectFrameMatchesGolden("progression_chest_series", 720, 1280);
}

TEST_F(ChestSeriesPictures, TheHudButtonCountsDown) {
  Load();
  RunSeconds(6);
  // Makes sure the button is counting and not glowing before the picture is compared, so a wrong
  // state fails here with a clear reason.
  ASSERT_TRUE(On(Button()->timerLabel));
  RunFrames(2);
  ExpectFrameMatchesGolden("progression_chest_button", 720, 1280);
}

}  // namespace
}  // namespace sky::test
