// The mission house and its room bubble: the room it offers, an expedition restored at load (also a
// finished one and the tutorial room), the countdown, the speed-up, the notification time, the taps
// on a running and on a finished house, the chest that pays once, the reward roll against the
// heroes' chances, and the row of hero icons.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/templates_manager.h"
#include "den_fixture.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "input/replace.h"
#include "periphery/push_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/progress_bar.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "workers/instance.h"
#include "workers/instance_manager.h"
#include "workers/instance_room_data.h"
#include "workers/instance_sample.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// House 243 with a regular room 2431 and a tutorial room 2432; house 244 with one room. Reward
// 2435 comes with the prince (30) or the princess (50), 2436 only with the princess (70), 2437 with
// nobody; coins (3) are listed without chances.
constexpr std::string_view kHouseEntries = R"({
  "162": {"type": "Character", "title": "Prince", "area": {"w": "1", "h": "1"}},
  "163": {"type": "Character", "title": "Princess", "area": {"w": "1", "h": "1"}},
  "292": {"type": "Character", "title": "Knight", "area": {"w": "1", "h": "1"}},
  "243": {"type": "Missionhouse", "title": "Tower", "land": "81", "rooms": ["2431", "2432"]},
  "244": {"type": "Missionhouse", "title": "Hut", "land": "81", "rooms": [2441]},
  "2431": {"type": "Missionroom", "time": "7200", "count": "2", "require": {},
           "outs": {"2435": "1", "2436": "2", "2437": "1", "3": "150"}},
  "2432": {"type": "Missionroom", "time": "60", "count": "1", "require": {}, "outs": {"2435": "1"}},
  "2441": {"type": "Missionroom", "time": "600", "count": "1", "require": {}, "outs": {"2436": "3"}},
  "2435": {"type": "Material", "title": "Relic", "personages": {"162": 30, "163": 50}},
  "2436": {"type": "Material", "title": "Map", "personages": {"163": 70, "292": 70}},
  "2437": {"type": "Material", "title": "Crown"}
})";

constexpr int kRoom = 2431, kTutorialRoom = 2432;

// Adds two houses with their rooms and rewards to the config and follows an expedition from start
// to payment. Go sends the heroes away, hangs the bubble and starts the countdown; at its end the
// bubble becomes a chest, and a tap rolls the rewards, brings the heroes home and drops the
// expedition. The expedition is held by the house, by the manager and by the save, and these have
// to agree. Load comes first in a test, since House and Quest36 work on what it sets up.
class InstanceTest : public DenTest {
 protected:
  void SetUp() override {
    DenTest::SetUp();
    json::value config = *eng::json::parse(*eng::Resources::LoadText("dataJSON/game"));
    const json::value entries = *eng::json::parse(kHouseEntries);
    for (const auto& [sid, entry] : entries.as_object())
      config.as_object()["storage"].as_object()[sid] = entry;
    // Only the config is prepared here. The island is left to Load, because a test chooses the
    // expeditions to be found there and some load afresh for each case.
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
  }
  // The island loaded with the expeditions ROOMS in the manager and the save, as a load finds them.
  void Load(const std::vector<InstanceRoomData>& rooms = {}, bool friendWorld = false) {
    LoadIsland(friendWorld);
    // The path of the bubble's template is set before a house is made, as a restored house hangs
    // its bubble straight away.
    TemplatesManager::instance()->instanceSample = "Templates/InstanceSample";
    manager = InstanceManager::instance();
    for (const InstanceRoomData& r : rooms) {
      manager->instanceData[r.roomSid] = r;
      // The save holds the expedition as text under the room's number, the manager as a record
      // under the same number.
      uc->instanceData.Set(std::to_string(r.roomSid), r.SaveText());
    }
    RunFrames(1);
    Instance::InstanceComplete();
  }
  Instance* House(const std::string& sid = "243", eng::Vec2 cell = {3, 3}) {
    eng::GameObject* go = BareUnit(sid);
    auto* house = go->AddComponent<Instance>();
    house->sid = sid;
    eng::Handle<Instance> h(house);
    RestoreBare(go, sid, cell, 0, 0, 0, "", false);
    return h.get();
  }
  static InstanceRoomData Running(int room, int left, std::vector<int> heroes = {162, 163}) {
    // The finish is given relative to the test's clock: 600 is ten minutes ahead, -50 an
    // expedition that ended 50 seconds ago.
    return {room, kDenT0 + left, std::move(heroes)};
  }
  // The quest "36" open (still running) or finished (only in the save).
  void Quest36(bool open, bool begun) {
    QuestManager* q = QuestManager::instance();
    if (!q) q = eng::GameObject::Create("QuestManager")->AddComponent<QuestManager>();
    // A finished quest is one that is in the save but no longer open, so the two places are set
    // separately.
    if (open)
      q->openQuests.Set("36", {});
    else
      q->openQuests.Remove("36");
    if (begun)
      uc->questData.Set("36", "{}");
    else
      uc->questData.Remove("36");
  }
  static std::vector<float> IconXs(const InstanceSample* b) {
    // The first icon belongs to the bubble itself; the icons of further heroes are kept in
    // extraIcons.
    std::vector<float> xs{b->CharacterElementGO->localPosition().x};
    for (const auto& icon : b->extraIcons) xs.push_back(icon->localPosition().x);
    return xs;
  }
  static bool Busy(int hero) { return UserController::instance()->openCharacters.CheckBusy(hero); }

  InstanceManager* manager = nullptr;
};

TEST_F(InstanceTest, TheRoomOffered) {
  Load();
  Instance* two = House("243");
  Instance* one = House("244", {7, 7});
  // The config lists this room as a number and the other house's rooms as strings; both are read
  // as ints.
  EXPECT_EQ(one->rooms, std::vector<int>{2441});
  EXPECT_EQ(two->rooms, (std::vector<int>{kRoom, kTutorialRoom}));
  struct Case {
    const char* name;
    bool open, begun, tutorial;
    int two, one;
  };
  // House 243 offers its regular room only when quest 36 is finished and the tutorial room is not
  // asked for. House 244 has a single room and offers it in all four cases.
  const Case cases[] = {
      {"quest 36 not begun", false, false, false, kTutorialRoom, 2441},
      {"quest 36 running", true, true, false, kTutorialRoom, 2441},
      {"quest 36 finished", false, true, false, kRoom, 2441},
      {"the tutorial room asked for", false, true, true, kTutorialRoom, 2441},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quest36(c.open, c.begun);
    EXPECT_EQ(two->GetCorespRoom(c.tutorial), c.two);
    EXPECT_EQ(one->GetCorespRoom(c.tutorial), c.one);
  }
}

TEST_F(InstanceTest, AtLoadTheHouseTakesUpItsExpedition) {
  struct Case {
    const char* name;
    bool questDone;
    InstanceRoomData held;
    bool running, bubble, chest;
  };
  // The room decides whether a house takes an expedition up: 2431 and 2432 belong to house 243,
  // while 2441 belongs to 244 and is left alone. The tutorial case shows that the held record wins
  // over the offer, which would be 2431 with the quest finished.
  const Case cases[] = {
      {"its room running", true, Running(kRoom, 600), true, true, false},
      {"the tutorial room, although the quest was finished meanwhile", true, Running(kTutorialRoom, 30), true, true,
       false},
      {"a finish passed while away", true, Running(kRoom, -50), true, true, true},
      {"another house's room", true, Running(2441, 600), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({c.held});
    Quest36(false, c.questDone);
    Instance* house = House();
    EXPECT_EQ(house->roomData.has_value(), c.running);
    // A finished expedition also refuses taps at first, until its one second has passed.
    EXPECT_EQ(house->cantClick, c.running);
    InstanceSample* bubble = house->Bubble();
    ASSERT_EQ(bubble != nullptr, c.bubble);
    if (c.running) {
      EXPECT_EQ(house->room, c.held.roomSid);
      EXPECT_EQ(house->personages, (std::vector<int>{162, 163}));
      EXPECT_TRUE(Busy(162) && Busy(163)) << "the heroes are away";
      EXPECT_EQ(uc->openCharacters.getSidsFromInstance(243), (std::vector<int>{162, 163}));
      EXPECT_EQ(bubble->ready(), c.chest);
      // The height follows the picture: 115 pixels at 0.009 each put the bubble at 1.035.
      EXPECT_NEAR(bubble->gameObject()->localPosition().y, 0.009f * 115, 1e-3) << "over the house";
    }
    if (c.chest) {
      EXPECT_FALSE(house->needCollect) << "collectable one second later";
      RunSeconds(1.1);
      EXPECT_TRUE(house->needCollect);
      EXPECT_FALSE(house->cantClick);
    }
    // Loading the scene clears away the house and its bubble before the next case.
    eng::SceneManager::LoadScene("81");
    RunFrames(1);
  }
}

TEST_F(InstanceTest, OnAFriendsIslandNothingIsRestored) {
  Load({Running(kRoom, 600)}, true);
  Quest36(false, true);
  Instance* house = House();
  EXPECT_FALSE(house->roomData);
  EXPECT_FALSE(house->Bubble());
  // A tap on a friend's house must pass without an expedition to work on.
  house->Clicked();
  EXPECT_FALSE(house->needCollect);
}

TEST_F(InstanceTest, TheCountdownTheSpeedUpAndTheNotificationTime) {
  Load();
  Quest36(false, true);
  Instance* house = House();
  house->Go(Running(kRoom, 3));
  // The start is the finish less the room's 7200 seconds, so with 3 seconds left it lies far in
  // the past.
  EXPECT_EQ(house->startTime, kDenT0 + 3 - 7200);
  // The answer is a point in time, not the seconds left.
  EXPECT_EQ(house->CalculateTime(Instance::kPushType), kDenT0 + 3) << "the finish time";
  ConcreteUnitList* list = UnitPushManager::instance()->GetUnits("Instance");
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->CheckGO(house->gameObject()));
  // A resume after a while: the clock's answer sets the time left again.
  SetNow(kDenT0 + 1);
  UnixTime::OnServerTimeSync().Invoke();
  // The finish is 3 seconds after the start of the test and the clock now stands at 1, which
  // leaves 2. The finish itself does not move.
  EXPECT_FLOAT_EQ(house->leftTime, 2);
  EXPECT_EQ(house->CalculateTime(Instance::kPushType), kDenT0 + 3);
  EXPECT_EQ(manager->instanceData.at(kRoom).finishTime, kDenT0 + 3);
  EXPECT_TRUE(uc->instanceData.ContainsKey("2431"));
  RunSeconds(3.1);
  EXPECT_TRUE(house->needCollect);
  EXPECT_FALSE(house->cantClick);
  EXPECT_FALSE(list->CheckGO(house->gameObject())) << "off the notifications once done";
  // 0 means that the house has nothing left to notify about.
  EXPECT_EQ(house->CalculateTime(Instance::kPushType), 0);

  // The speed-up of another expedition makes it collectable at once.
  Instance* other = House("244", {7, 7});
  other->Go(Running(2441, 600, {292}));
  // The clock moves first, so the new finish of 10 can be told from both the old 600 and the
  // start.
  SetNow(kDenT0 + 10);
  other->EndCycle();
  EXPECT_TRUE(other->needCollect);
  EXPECT_FALSE(other->cantClick);
  EXPECT_TRUE(other->Bubble()->ready()) << "the chest";
  EXPECT_EQ(manager->instanceData.at(2441).finishTime, kDenT0 + 10);
  // The saved text is read back and compared as a whole, so the save has to carry the shortened
  // finish too.
  EXPECT_EQ(*InstanceRoomData::FromText(*uc->instanceData.Find("2441")), other->roomData);
  // Time runs on after the early end, to show that the old countdown does not lock the house again
  // or undo the collecting.
  RunSeconds(2);
  EXPECT_TRUE(other->needCollect) << "the stopped countdown changes nothing";
}

TEST_F(InstanceTest, ATapOnARunningHouseOnlyShowsTheTimeAndOnAFinishedOneCollectsOnce) {
  Load();
  Quest36(false, true);
  Instance* house = House();
  house->Go(Running(kRoom, 100));
  manager->ShowInstanceButton("243");
  house->Clicked();
  EXPECT_TRUE(house->roomData) << "nothing collected while it runs";
  EXPECT_TRUE(Busy(162));
  house->EndCycle();
  InstanceSample* bubble = house->Bubble();
  ASSERT_TRUE(bubble);
  int draws = 0;
  // The lambda counts the call and returns 0, the lowest draw. A reward with a chance of 0 is lost
  // even then, since a draw has to be below the chance.
  bubble->draw = [&draws] { return ++draws, 0; };  // everything with a chance is won
  // Emptied first, so that the stock afterwards is exactly what the chest paid.
  stock->SetStockValue(2435, 0);
  stock->SetStockValue(2436, 0);
  house->Clicked();
  EXPECT_EQ(stock->GetMaterialCount(2435), 1);
  EXPECT_EQ(stock->GetMaterialCount(2436), 2);
  EXPECT_EQ(stock->GetMaterialCount(2437), 0) << "nobody brings the crown";
  // The room lists four rewards, and the two that cannot be won use up a draw as well.
  EXPECT_EQ(draws, 4) << "one draw a reward";
  EXPECT_FALSE(Busy(162) || Busy(163)) << "the heroes are home";
  EXPECT_FALSE(house->needCollect);
  EXPECT_FALSE(house->roomData);
  EXPECT_FALSE(manager->instanceData.contains(kRoom));
  // The expedition has to go from the save as well as from the manager, or the next load would
  // bring it back.
  EXPECT_FALSE(uc->instanceData.ContainsKey("2431"));
  EXPECT_TRUE(manager->listOfFinishedInst.empty());
  // A second tap that reaches the chest before its object is gone pays nothing.
  bubble->MouseUp();
  EXPECT_EQ(stock->GetMaterialCount(2435), 1);
  EXPECT_EQ(draws, 4);
  // The bubble's object goes only with the next frame, which is why the second tap above could
  // still reach it.
  RunFrames(1);
  EXPECT_FALSE(house->Bubble()) << "the bubble is gone";
}

TEST_F(InstanceTest, TheChancesOfTheHeroes) {
  Load();
  struct Case {
    const char* name;
    int sid;
    std::vector<int> heroes;
    int chance;
  };
  // The listed heroes' chances are added: 30 + 50 = 80, and 70 + 70 = 140 is cut to 100. A hero
  // who is not listed adds nothing, and an item without chances or an unknown one gives 0.
  const Case cases[] = {
      {"two heroes summed", 2435, {162, 163}, 80},
      {"one of them", 2435, {163}, 50},
      {"a sum capped at 100", 2436, {163, 292}, 100},
      {"a hero not listed", 2436, {162}, 0},
      {"nobody can bring it", 2437, {162, 163}, 0},
      {"no such item", 9999, {162}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InstanceSample::Chance(c.sid, c.heroes), c.chance);
  }
}

TEST_F(InstanceTest, EachRewardIsDrawnOnItsOwn) {
  Load();
  Quest36(false, true);
  Instance* house = House();
  house->Go(Running(kRoom, 100));
  InstanceSample* bubble = house->Bubble();
  ASSERT_TRUE(bubble);
  struct Case {
    const char* name;
    // The order of the draws is the order in which Roll goes through the rewards.
    std::vector<int> draws;  // for 2435 (chance 80), 2436 (70), 2437 (0), coins (0)
    std::map<int, int> won;
  };
  // Draws are in thousandths and chances in hundredths, so a draw wins when it is below ten times
  // the chance: at 80 a 799 wins and an 800 loses, at 70 a 699 wins and a 700 loses. The amounts
  // won, 1 and 2, come from the room's list.
  const Case cases[] = {
      {"just below the chance", {799, 699, 0, 0}, {{2435, 1}, {2436, 2}}},
      {"at the chance", {800, 700, 0, 0}, {}},
      {"one of two", {0, 999, 0, 0}, {{2435, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t i = 0;
    // at throws if Roll asks for more draws than the case provides, so a surplus draw does not go
    // unnoticed.
    bubble->draw = [&] { return c.draws.at(i++); };
    // Rolling pays nothing by itself, so one bubble serves all the cases.
    EXPECT_EQ(bubble->Roll(), c.won);
  }
}

TEST_F(InstanceTest, WhenEveryRollFailsTheHouseIsStillCollected) {
  Load();
  Quest36(false, true);
  Instance* house = House();
  // A finish in the past makes the house collectable after the one-second wait that follows.
  house->Go(Running(kRoom, -5));
  manager->ShowInstanceButton("243");
  RunSeconds(1.1);
  ASSERT_TRUE(house->needCollect);
  // 999 loses against every chance in this room, the highest being 80 with these heroes.
  house->Bubble()->draw = [] { return 999; };
  const int coins = stock->GetMaterialCount(3);
  house->Clicked();
  EXPECT_EQ(stock->GetMaterialCount(3), coins);
  EXPECT_EQ(stock->GetMaterialCount(2435), 0);
  // An empty chest has to end the expedition all the same, or the heroes would stay away for good.
  EXPECT_FALSE(Busy(162) || Busy(163));
  EXPECT_FALSE(house->roomData);
  EXPECT_TRUE(manager->listOfFinishedInst.empty()) << "off the finished list";
}

TEST_F(InstanceTest, TheRowOfHeroIcons) {
  Load();
  Quest36(false, true);
  struct Case {
    std::vector<int> heroes;
    std::vector<float> xs;
    float collider;
  };
  // The icons stand 1.178 apart and the row is centred on 0: two are at half a step to either
  // side, three at one step and the middle. The collider grows by 1.08 for each hero.
  const Case cases[] = {
      {{162}, {0}, 1.08f},
      {{162, 163}, {-0.589f, 0.589f}, 2.16f},
      {{162, 163, 292}, {-1.178f, 0, 1.178f}, 3.24f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heroes.size());
    Instance* house = House();
    house->Go(Running(kRoom, 100, c.heroes));
    InstanceSample* b = house->Bubble();
    ASSERT_TRUE(b);
    const std::vector<float> xs = IconXs(b);
    ASSERT_EQ(xs.size(), c.xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-4);
    EXPECT_NEAR(b->GetComponent<eng::CapsuleCollider>()->height, c.collider, 1e-4);
    EXPECT_FALSE(b->GetComponent<eng::CapsuleCollider>()->enabled()) << "no taps while it runs";
    eng::Destroy(house->gameObject());
    // The manager and the save are emptied too, otherwise the next house made here would take up
    // the old expedition.
    manager->instanceData.clear();
    uc->instanceData.Clear();
    RunFrames(1);
  }
  // Two houses at once: the chest of one takes away only its own icons.
  Instance* a = House("243", {2, 2});
  Instance* b = House("244", {8, 8});
  // Both bubbles hold an extra icon, so icons shared between the houses would show up when one of
  // them finishes.
  a->Go(Running(kRoom, 100, {162, 163}));
  b->Go(Running(2441, 100, {292, 162}));
  a->EndCycle();
  EXPECT_TRUE(a->Bubble()->extraIcons.empty());
  // With the others gone the remaining icon moves from its side place to the middle.
  EXPECT_NEAR(a->Bubble()->CharacterElementGO->localPosition().x, 0, 1e-4);
  EXPECT_EQ(b->Bubble()->extraIcons.size(), 1u);
  EXPECT_TRUE(b->Bubble()->extraIcons.front());
  EXPECT_TRUE(a->Bubble()->GetComponent<eng::CapsuleCollider>()->enabled()) << "the chest takes taps";
}

// The window's focus on a house: where its highlight goes and where the camera flies.
TEST_F(InstanceTest, TheFocusOfTheWindowByHouse) {
  eng::RegisterParticleComponents();  // the highlight's copy is made through the templates
  Load();
  struct Case {
    const char* sid;
    eng::Vec3 glow;
    bool second;
  };
  // The first two houses have their own fixed place for the highlight; 244 gets half its picture's
  // height, 115 pixels at a hundredth each, halved to 0.575. Only 243 asks for a second highlight.
  const Case cases[] = {
      {"243", {0, 1.1f, 0}, true},
      {"239", {-0.15f, 2.24f, 0}, false},
      {"244", {0, 1.15f / 2, 0}, false},  // half the picture's height (115 pixels here)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sid);
    Instance* house = House(c.sid, {5, 5});
    eng::GameObject* glow = eng::GameObject::Create("Glow", house->gameObject());
    glow->AddComponent<eng::ParticleEmitter>();
    // The test hands the house its own highlight, a child of the house, so the places below are
    // relative to the house.
    house->glow = glow;
    eng::Camera* camera = eng::Camera::main();
    house->Action("");
    RunSeconds(2.2);
    EXPECT_NEAR(glow->localPosition().x, c.glow.x, 1e-4);
    EXPECT_NEAR(glow->localPosition().y, c.glow.y, 1e-4);
    // The search includes the highlight itself, so a count of 1 means no copy and 2 means one.
    const auto copies = glow->GetComponentsInChildren<eng::ParticleEmitter>(true);
    EXPECT_EQ(copies.size(), c.second ? 2u : 1u);
    if (c.second) {
      // The copy hangs under the first highlight, 3.55 to its right, and both take the same tint.
      EXPECT_NEAR(glow->children().front()->localPosition().x, 3.55f, 1e-4);
      for (const eng::ParticleEmitter* p : copies) EXPECT_NEAR(p->startColor.g, 220 / 255.f, 1e-4);
    }
    const eng::Vec3 at = camera->gameObject()->position();
    // The camera takes x from the house but y from the house's parent, lowered by 4, or by 2 for
    // house 239.
    const float y = house->gameObject()->parent()->position().y;
    EXPECT_NEAR(at.x, house->gameObject()->position().x, 1e-3) << "over the house";
    EXPECT_NEAR(at.y, std::string(c.sid) == "239" ? y - 2 : y - 4, 1e-3);
    EXPECT_NEAR(at.z, -7, 1e-3);
    eng::Destroy(house->gameObject());
    RunFrames(1);
  }
}

// The help leads the player to a finished house: the camera flies there in a second and the house
// taps itself, unless a window is open or its zone is still closed (then an arrow marks it).
TEST_F(InstanceTest, TheHelpFliesToTheHouseAndTapsIt) {
  struct Case {
    const char* name;
    bool blocked, windowOpen;
    bool collected, arrow;
  };
  // The closed zone and the open window each stop the tap, but only the closed zone brings up the
  // arrow.
  const Case cases[] = {
      {"free", false, false, true, false},
      {"a window open", false, true, false, false},
      {"in a closed zone", true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    Quest36(false, true);
    Instance* house = House();
    house->Go(Running(kRoom, -5));
    RunSeconds(1.1);
    ASSERT_TRUE(house->needCollect);
    // The zone is closed after the expedition has finished, so the house is ready to collect and
    // only the zone holds it back.
    if (c.blocked) house->replace()->blockState = IReplace::BlockState::BLOCKED;
    // The object is made in every case but is put on the list of open windows only where the case
    // asks for it.
    eng::GameObject* open = eng::GameObject::Create("SomeWindow");
    if (c.windowOpen) wm->openWindows.emplace_back(open);
    eng::Camera* camera = eng::Camera::main();
    // Read before the help starts, because the flight changes the camera's depth and the house has
    // to remember the old one.
    const float z = camera->gameObject()->position().z;
    house->OnHelp(nullptr);
    EXPECT_TRUE(house->comeFromHelp);
    EXPECT_FLOAT_EQ(house->zCamPosFromHelp, z);
    // A little longer than the flight of one second, so the tap at its end has happened too.
    RunSeconds(1.2);
    const eng::Vec3 at = camera->gameObject()->position();
    // The camera arrives in all three cases; what the window or the zone prevents is the tap.
    EXPECT_NEAR(at.x, house->gameObject()->position().x, 1e-3);
    EXPECT_NEAR(at.y, house->gameObject()->parent()->position().y - 2, 1e-3);
    EXPECT_NEAR(at.z, -6, 1e-3);
    EXPECT_EQ(!house->roomData, c.collected);
    EXPECT_EQ(bool(house->arrow), c.arrow);
    // The list is emptied before the scene goes, so that the next case does not start with a
    // window counted as open.
    wm->openWindows.clear();
    eng::SceneManager::LoadScene("81");
    RunFrames(1);
  }
}

}  // namespace
}  // namespace sky::test
