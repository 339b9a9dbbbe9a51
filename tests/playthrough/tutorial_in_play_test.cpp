// The tutorial's machinery on the home island, through the pointer stream, on a store whose player
// is at phase 1: the camera's intro ends with the arrow over the prince, HUD taps do nothing while
// the tutorial holds the HUD, a tap on the prince moves it on, a message window's button moves it on
// by one phase, and a quit loses it all: the next start is at phase 1 again with nothing of it in
// the store, while the local server's copy holds the quests marked so far.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/net/http.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "farming/animal.h"
#include "farming/fplant.h"
#include "farming/nectar_pond.h"
#include "playthrough_fixture.h"
#include "support/golden.h"
#include "core/app.h"
#include "farming/field_tile.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "trade/trade.h"
#include "trade/trade_manager.h"
#include "tutorial/mark_arrow.h"
#include "tutorial/message_window.h"
#include "tutorial/tutorial_manager.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"
#include "ui/quit_window.h"
#include "ui/window_manager.h"
#include "units/box.h"
#include "world/island.h"
#include "units/resource.h"
#include "units/unit_pool.h"
#include "workers/factory.h"
#include "workers/hero.h"
#include "workers/mining.h"
#include "workers/walk.h"
#include "workers/worker_unit.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// The island's object that holds UNIT: its root under the island.
eng::GameObject* holderOf(eng::Component* unit) {
  eng::GameObject* go = unit->gameObject();
  return go->parent() && !go->parent()->GetComponent<Island>() ? go->parent() : go;
}

class TutorialInPlay : public PlaythroughTest {
 protected:
  TutorialInPlay() { keepShots_ = true; }

  // The new player's save at phase 1, and the island's objects named as the tutorial's island
  // names them once its units stand (the shipped new player's island is not the tutorial's yet).
  void StoreAtPhaseOne() { StoreAtPhase(1); }
  void StoreAtPhase(int phase, bool named = true) {
    json::value user = *eng::Resources::LoadJson("DefaultSaveData/Save");
    user.as_object()["tPhase"] = phase;
    if (!named) {
      // The island of a player who skipped the tutorial holds none of its names.
      eng::Prefs::SetString("User", eng::json::serialize(user));
      eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(*eng::Resources::LoadJson("DefaultSaveData/WorldSave")));
      eng::Prefs::Save();
      return;
    }
    eng::Prefs::SetString("User", eng::json::serialize(user));
    eng::Prefs::Save();
    NameOnceUnitsStand();
  }
  void NameOnceUnitsStand() {
    token_ = UnitPool::OnAllUnitsLoad().Add([this] {
      UnitPool::OnAllUnitsLoad().Remove(token_);
      NameTheIsland();
    });
  }

  static void NameTheIsland() {
    for (Hero* hero : All<Hero>()) {
      if (hero->sid == "162") holderOf(hero)->setName("Prince");
      if (hero->sid == "163") holderOf(hero)->setName("Princess");
    }
    auto nameFirst = [](auto units, const char* name) {
      if (!units.empty()) holderOf(units.front())->setName(name);
      return !units.empty();
    };
    nameFirst(All<WorkerUnit>(), "Furry");
    nameFirst(All<Box>(), "Chest1");
    nameFirst(All<Factory>(), "Den");
    nameFirst(All<Resource>(), "TreeTut");
    nameFirst(All<Fplant>(), "Apple_tree");
    nameFirst(All<Trade>(), "Market");
    nameFirst(All<Mining>(), "Spring");
    const char* animals[] = {"Cow", "Chicken", "Rabbit"};
    int named = 0;
    for (Animal* animal : All<Animal>())
      if (named < 3 && animal->GetComponentInChildren<Walk>()) holderOf(animal)->setName(animals[named++]);
    // What the new player's island does not hold yet stands beside it, bare.
    auto bare = [](const char* name, auto add) { add(eng::GameObject::Create("Body", eng::GameObject::Create(name))); };
    for (; named < 3; ++named) bare(animals[named], [](eng::GameObject* go) { go->AddComponent<Walk>(); });
    if (All<Mining>().empty()) bare("Spring", [](eng::GameObject* go) { go->AddComponent<Mining>(); });
    if (All<NectarPond>().empty()) bare("PlantLake", [](eng::GameObject* go) { go->AddComponent<NectarPond>(); });
  }

  static TutorialManager* Tutorial() { return TutorialManager::instance(); }
  static bool HudRestricted() {
    const eng::Camera* hud = TopPanel::instance()->camera;
    return !eng::LayerMask::Contains(hud->eventMask, eng::LayerMask::kUI);
  }
  // The local server's copy of this device's quests ("quest" in the copy handed back).
  json::value ServerQuests() const {
    eng::net::HttpClient client;
    const auto r = testsupport::postAndWait(
        client, server.url("/"), testsupport::signedBody({{"ctr", "sync"}, {"act", "pop"}, {"uID", uc->userID}}));
    auto doc = r.ok ? eng::json::parse(r.text) : std::nullopt;
    const json::value* quests = doc ? eng::json::path(*doc, {"data", "json", "quest"}) : nullptr;
    return quests ? *quests : json::value();
  }
  // When quest ID of QUESTS was finished (the save's "finish", the pushed list's "finished"); 0 when
  // it is not there.
  static std::int64_t FinishedAt(const json::value& quests, const char* id) {
    const json::value* q = eng::json::find(quests, id);
    if (!q) return 0;
    auto record = q->is_string() ? eng::json::parse(q->get_string()) : std::optional<json::value>(*q);
    if (!record) return 0;
    return std::max(eng::json::getInt64(*record, "finish"), eng::json::getInt64(*record, "finished"));
  }
  // The new player's save holds none of the tutorial's quests: a quest it lacks, or one open, reads 0.
  static constexpr std::int64_t kSavedFinish = 0;

  int token_ = 0;
};

TEST_F(TutorialInPlay, TheIntroTheMessagesAndAQuitThatStartsItOver) {
  ASSERT_TRUE(StartGame([this] { StoreAtPhaseOne(); }));
  ASSERT_EQ(uc->tutorialPhase, 1);
  TutorialManager* tutorial = Tutorial();
  ASSERT_NE(tutorial, nullptr) << "the player state starts the tutorial";
  EXPECT_TRUE(HudRestricted());
  EXPECT_TRUE(InterfaceManager::instance()->isHide) << "the HUD is hidden";
  ASSERT_NE(tutorial->prince.get(), nullptr) << "the island's objects were found";

  // Phase 1 waits 7.1 s after the start-up before the prince can be tapped.
  RunSeconds(4);
  EXPECT_FALSE(tutorial->prince->gameObject()->CompareTag(TutorialManager::kTutorialTag));
  RunSeconds(2.5);
  EXPECT_TRUE(tutorial->prince->gameObject()->CompareTag(TutorialManager::kTutorialTag));
  EXPECT_TRUE(HudRestricted());

  // The intro's flight ends with the arrow over the prince.
  RunSeconds(4);
  const MarkArrow* arrow = eng::FindObject("Arrow")->GetComponent<MarkArrow>();
  EXPECT_EQ(arrow->gameObject()->parent(), tutorial->prince->gameObject()->parent());
  // It bounces up and down from its spot.
  EXPECT_FLOAT_EQ(arrow->gameObject()->localPosition().x, -0.2f);
  EXPECT_FLOAT_EQ(arrow->gameObject()->localPosition().z, 0.3f);
  Shot("tutorial_intro_end");
  ExpectFrameMatchesGolden("tutorial_intro_end", 720, 1280);

  // A tap on the HUD's shop button reaches nothing.
  eng::GameObject* shop = eng::FindObject("ShopButton");
  if (shop) {
    Tap(ScreenOfWidget(shop));
    RunFrames(3);
  }
  EXPECT_TRUE(WindowManager::instance()->openWindows.empty());
  EXPECT_EQ(uc->tutorialPhase, 1);
  // Nor does the back key: it belongs to the camera, which waits for the tutorial's end.
  eng::Input::PushBack();
  RunFrames(3);
  EXPECT_FALSE(WindowManager::instance()->quitWindow()->isShown()) << "no question to quit during the tutorial";

  // The tap on the prince moves the tutorial on once.
  Tap(VisiblePointOf(tutorial->prince.get()));
  RunFrames(2);
  EXPECT_EQ(uc->tutorialPhase, 2);

  // The message steps of phases 8 and 9 (the phases between them come with the script).
  uc->tutorialPhase = 7;
  tutorial->CheckAction();
  MessageWindow* message = MessageWindow::instance();
  ASSERT_TRUE(message && message->isShown());
  EXPECT_TRUE(message->monolog->activeSelf());
  RunSeconds(0.5);
  ASSERT_TRUE(message->monologButton->activeSelf());
  Shot("tutorial_monolog_80");
  Tap(ScreenOfWidget(message->monologButton));
  RunFrames(2);
  EXPECT_EQ(uc->tutorialPhase, 9) << "one phase on";
  ASSERT_TRUE(message->isShown()) << "phase 9 is the next message";
  RunSeconds(1.8);
  ASSERT_TRUE(message->secondDialogButton->activeSelf());
  Shot("tutorial_dialog_91");
  Tap(ScreenOfWidget(message->secondDialogButton));
  RunFrames(2);
  EXPECT_EQ(uc->tutorialPhase, 10);
  RunSeconds(1);
  // Each marked quest went to the server's copy as it was marked.
  const json::value pushed = ServerQuests();
  EXPECT_GT(FinishedAt(pushed, "80"), kSavedFinish) << pushed;
  EXPECT_GT(FinishedAt(pushed, "91"), kSavedFinish) << pushed;
  EXPECT_EQ(FinishedAt(pushed, "82"), kSavedFinish) << "not marked yet";

  // A quit loses the tutorial's progress: the store still holds phase 1 and none of its quests.
  ASSERT_TRUE(RestartGame([this] { NameOnceUnitsStand(); }));
  EXPECT_EQ(uc->tutorialPhase, 1);
  const json::value user = *eng::json::parse(eng::Prefs::GetString("User"));
  EXPECT_EQ(eng::json::getInt(user, "tPhase"), 1);
  const json::value* stored = eng::json::find(user, "quests");
  ASSERT_TRUE(stored);
  EXPECT_EQ(FinishedAt(*stored, "80"), kSavedFinish);
  EXPECT_EQ(FinishedAt(*stored, "91"), kSavedFinish);
}

TEST_F(TutorialInPlay, TheStoredPhaseDecidesTheStart) {
  struct Case {
    const char* name;
    int stored;
    bool named;  // the island holds every object the tutorial needs
    bool runs;
    const char* logged;
  } cases[] = {
      {"over", -1, true, false, nullptr},
      {"at phase 1", 1, true, true, nullptr},
      {"at phase 0", 0, true, false, "the stored phase 0 is no phase of the tutorial"},
      {"at phase 40", 40, true, false, "the stored phase 40 is no phase of the tutorial"},
      {"on an island without the rabbit", 1, false, false, "the island has no \"Rabbit\""},
  };
  bool started = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = [&] { StoreAtPhase(c.stored, c.named); };
    ASSERT_TRUE(started ? RestartGame(store) : StartGame(store));
    started = true;
    RunSeconds(1);
    TutorialManager* tutorial = Tutorial();
    EXPECT_EQ(tutorial != nullptr, c.runs);
    EXPECT_EQ(HudRestricted(), c.runs) << "HUD input";
    EXPECT_EQ(uc->tutorialPhase, c.runs ? c.stored : -1);
    if (c.logged) EXPECT_TRUE(Logged(c.logged));
    const eng::GameObject* shade = App::instance()->mainCameraControl->GetTutorialFade();
    if (c.stored == -1) EXPECT_TRUE(!shade || !shade->activeSelf()) << "the shade is off";
    if (!c.runs) EXPECT_FALSE(InterfaceManager::instance()->isHide) << "the HUD shows";
  }
}

TEST_F(TutorialInPlay, EachMarkedQuestOpensTheNextOfTheChain) {
  ASSERT_TRUE(StartGame([this] { StoreAtPhaseOne(); }));
  TutorialManager* tutorial = Tutorial();
  ASSERT_TRUE(tutorial);
  const std::pair<int, int> chain[] = {
      {90, 1},   {1, 80},    {80, 91}, {91, 81}, {81, 82}, {82, 92}, {92, 83}, {83, 84}, {84, 97},
      {97, 753}, {753, 95}, {95, 88}, {88, 89}, {89, 86}, {86, 94}, {94, 87}, {87, 96}, {96, -1},
  };
  // The quests come one by one, as a player meets them: none is in the save before it is opened.
  for (auto [quest, next] : chain) uc->questData.Remove(std::to_string(quest));
  uc->questData.Set("90", R"({"finish":0,"missionAndCount":{"1":0}})");
  for (auto [quest, next] : chain) {
    SCOPED_TRACE(quest);
    EXPECT_EQ(TutorialManager::NextTutorialQuest(quest), next);
    const std::size_t before = uc->questData.Count();
    tutorial->MarkQuestComplete(quest);
    const std::string* doneText = uc->questData.Find(std::to_string(quest));
    ASSERT_TRUE(doneText);
    auto done = eng::json::parse(*doneText);
    ASSERT_TRUE(done);
    EXPECT_GT(eng::json::getInt64(*done, "finish"), kSavedFinish) << "finished now";
    if (next == -1) {
      EXPECT_EQ(uc->questData.Count(), before) << "the last opens none";
      continue;
    }
    const std::string* opened = uc->questData.Find(std::to_string(next));
    ASSERT_TRUE(opened);
    auto record = eng::json::parse(*opened);
    EXPECT_EQ(eng::json::getInt64(*record, "finish"), 0);
    EXPECT_EQ(eng::json::asInt(*eng::json::path(*record, {"missionAndCount", "1"})), 0);
  }
  EXPECT_EQ(TutorialManager::NextTutorialQuest(2), -1) << "no other quest is in the chain";
  // A quest's reward goes to the stock as its configuration lists it; a quest without one pays nothing.
  const int coins = Held(3), item4 = Held(4);
  tutorial->GetRewardFromQuest(1);
  EXPECT_EQ(Held(3) - coins, 20);
  EXPECT_EQ(Held(4) - item4, 3);
  tutorial->GetRewardFromQuest(80);
  EXPECT_EQ(Held(3) - coins, 20);
  // Once the tutorial is over nothing is marked.
  uc->tutorialPhase = -1;
  uc->questData.Remove("90");
  tutorial->MarkQuestComplete(90);
  EXPECT_FALSE(uc->questData.ContainsKey("90"));
}

TEST_F(TutorialInPlay, TheEndFreesTheIslandFillsTheBoardAndTellsOnce) {
  struct Case {
    int orders, after;
  } cases[] = {{3, 9}, {9, 9}};
  bool started = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orders);
    auto store = [this] { StoreAtPhaseOne(); };
    ASSERT_TRUE(started ? RestartGame(store) : StartGame(store));
    started = true;
    RunSeconds(1);
    TutorialManager* tutorial = Tutorial();
    ASSERT_TRUE(tutorial);
    TradeManager* trades = TradeManager::instance();
    while (trades->Count() > c.orders) trades->RemoveOrder(trades->Orders().front().id);
    if (trades->Count() < c.orders) trades->CreateOrder(c.orders - trades->Count(), 1, 0);
    ASSERT_EQ(trades->Count(), c.orders);
    std::vector<int> phasesAtRaise;
    TutorialManager::TutorialComplete().Add(eng::HandlerKey{this, "test"},
                                           [&] { phasesAtRaise.push_back(UserController::instance()->tutorialPhase); });
    const std::vector<eng::Handle<FieldTile>> fields = tutorial->ourTwoFields;
    // Quest 2 follows quest 96: not reached before the end.
    uc->questData.Remove("2");
    QuestManager::instance()->openQuests.Remove("2");
    uc->tutorialPhase = 36;
    tutorial->CheckAction();
    RunFrames(2);
    EXPECT_EQ(phasesAtRaise, std::vector<int>{-1}) << "raised once, after the phase is -1";
    EXPECT_EQ(Tutorial(), nullptr) << "the manager is gone";
    EXPECT_EQ(trades->Count(), c.after);
    EXPECT_FALSE(HudRestricted());
    EXPECT_FALSE(App::instance()->mainCameraControl->IsReplace()) << "the camera is free";
    for (const auto& f : fields)
      if (f) EXPECT_FALSE(f->GetComponent<Replace>()->isStatic) << "fields move again";
    EXPECT_TRUE(QuestManager::instance()->openQuests.ContainsKey("2")) << "the child of quest 96 is open";
    // From now on the back key asks to quit.
    eng::Input::PushBack();
    RunFrames(3);
    QuitWindow* quit = WindowManager::instance()->quitWindow();
    EXPECT_TRUE(quit->isShown()) << "the back key asks to quit once the tutorial is over";
    quit->NotQuit();
    TutorialManager::TutorialComplete().RemoveOwner(this);
  }
}

TEST_F(TutorialInPlay, OnlyTheAwaitedObjectAndPhaseThirtyMoveItOn) {
  ASSERT_TRUE(StartGame([this] { StoreAtPhaseOne(); }));
  RunSeconds(7);
  TutorialManager* tutorial = Tutorial();
  ASSERT_TRUE(tutorial);
  ASSERT_EQ(tutorial->needClickObject.get(), tutorial->prince->gameObject()) << "phase 1 waits for the prince";
  tutorial->CheckClick(tutorial->princess->gameObject());
  tutorial->CheckClick(nullptr);
  EXPECT_EQ(uc->tutorialPhase, 1) << "another object changes nothing";
  tutorial->CheckClick(tutorial->prince->gameObject());
  EXPECT_EQ(uc->tutorialPhase, 2);

  // The tutorial panel's fake button is the one widget the restricted HUD lets through.
  ASSERT_TRUE(HudRestricted());
  ASSERT_TRUE(tutorial->tutorialPanel && tutorial->fakeGuiButton);
  tutorial->tutorialPanel->SetActive(true);
  RunFrames(1);
  Tap(ScreenOfWidget(tutorial->fakeGuiButton.get()));
  RunFrames(2);
  EXPECT_EQ(uc->tutorialPhase, 3) << "its press moves the tutorial on";
  tutorial->tutorialPanel->SetActive(false);

  // Phase 30 has nothing to wait for: it hands the HUD back and goes on to 31, whose message follows.
  uc->tutorialPhase = 29;
  tutorial->CheckAction();
  EXPECT_EQ(uc->tutorialPhase, 31);
  RunSeconds(1.5);
  MessageWindow* message = MessageWindow::instance();
  ASSERT_TRUE(message && message->isShown());
  EXPECT_TRUE(message->monologButton->activeSelf());
  EXPECT_FALSE(HudRestricted()) << "the message's button takes HUD input";
}

}  // namespace
}  // namespace sky::test
