// The hero roster and the expedition manager: the roster's load and its switching of the heroes'
// units, the manager's index of mission houses, its countdown and finished list, the remind button,
// the way to the first finished house, and the round trip of everything through a save and a load.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "save/user_controller.h"
#include "support/island_fixture.h"
#include "engine/ui/widget.h"
#include "ui/hold_window.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "workers/hero.h"
#include "workers/instance.h"
#include "workers/instance_manager.h"
#include "workers/open_characters.h"
#include "workers/workers_components.h"
#include "world/island.h"

namespace sky::test {
namespace {
namespace json = boost::json;
using Hero_ = OpenCharacters::OpenCharacter;

// Two houses on two islands and a third that also lists the first house's regular room.
const char* const kExpeditionConfig = R"({
  "storage": {
    "2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
    "162": {"type": "Character", "area": {"w": "1", "h": "1"}},
    "163": {"type": "Character", "area": {"w": "1", "h": "1"}},
    "292": {"type": "Character", "area": {"w": "1", "h": "1"}},
    "241": {"type": "Missionhouse", "land": "112", "rooms": ["2411", "2412"], "title": "t"},
    "243": {"type": "Missionhouse", "land": "81", "rooms": ["2431"], "title": "t"},
    "250": {"type": "Missionhouse", "land": 81, "rooms": ["2411", 2501], "title": "t"},
    "2411": {"type": "Missionroom", "time": "3600", "count": "2", "require": {}, "outs": {}},
    "2412": {"type": "Missionroom", "time": "60", "count": "1", "require": {}, "outs": {}},
    "2431": {"type": "Missionroom", "time": "7200", "count": "2", "require": {}, "outs": {}},
    "2501": {"type": "Missionroom", "time": "60", "count": "1", "require": {}, "outs": {}}
  }
})";

constexpr std::int64_t kNow = 1800000000;

std::string Room(int room, std::int64_t finish, std::vector<int> heroes) {
  return InstanceRoomData(room, int(finish), std::move(heroes)).SaveText();
}

class ExpeditionTest : public IslandTest {
 protected:
  ExpeditionTest() : IslandTest(kExpeditionConfig) {}
  void SetUp() override {
    IslandTest::SetUp();
    RegisterWorkerComponents();
    RegisterWindowComponents();
    RegisterWorldComponents();  // the travel's loading window
    eng::SceneManager::Register("112", [](eng::Scene&) {});
    UnixTime::instance()->serverTime = kNow;
  }

  // The player's "User" document, then the island loaded and its first frame run. The HUD's remind
  // button (inactive, as its template has it) stands in the scene before the manager's first frame.
  // USER's members over a new player's document.
  void LoadWith(const std::string& user) {
    eng::Prefs::SetString("User", NewPlayerWith(user));
    LoadIslandWithRemind();
  }
  static std::string NewPlayerWith(const std::string& members) {
    json::value doc = *eng::json::parse(UserController::ReadDefaultSaveFile("DefaultSaveData/Save"));
    const json::value added = *eng::json::parse(members);
    for (const auto& [k, v] : added.as_object()) doc.as_object()[k] = v;
    return eng::json::serialize(doc);
  }
  void LoadIslandWithRemind() {
    addRemind_ = true;
    LoadIsland();
    UnixTime::instance()->serverTime = kNow;
    manager = InstanceManager::instance();
  }
  // On a friend's island the scene's manager starts after the flag is known.
  void addRemindAndLoad(bool friendWorld) {
    LoadIslandWithRemind();
    if (!friendWorld) return;
    app->isFriendWorld = true;
    manager->remindButton->SetActive(false);  // as the template has it
    manager->instEndCount->setText("0");
    eng::Destroy(manager->gameObject());
    RunFrames(1);
    manager = InstanceManager::instance();
    RunFrames(1);
  }
  void AddToScene(eng::GameObject*, eng::GameObject*) override {
    if (!addRemind_) return;
    auto* button = eng::GameObject::Create(InstanceManager::kRemindButton);
    eng::GameObject::Create(InstanceManager::kCountLabel, button)->AddComponent<eng::ui::Label>()->setText("0");
    button->SetActive(false);
    // The hint arrow the units copy.
    eng::GameObject::Create("Arrow");
    // The windows: the choice dialog and the travel's loading window.
    auto* root = eng::ui::Root::Create();
    eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
    auto* wmo = eng::GameObject::Create("WindowManager");
    wmo->SetActive(false);
    auto* wm = wmo->AddComponent<WindowManager>();
    wm->rootToParent = root->gameObject();
    wm->windowsPrefabs = {"HoldWindow", "TravelLoadWindow"};
    wmo->SetActive(true);
  }
  std::string Count() const { return manager->instEndCount ? manager->instEndCount->text() : "(no label)"; }
  // A hero's unit on the island, registered as the scene's hero of its kind.
  Unit* HeroUnit(int sid) {
    auto* root = eng::GameObject::Create(std::to_string(sid) + "(Clone)", island->gameObject());
    auto* go = eng::GameObject::Create("Unit", root);
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->bounds = {-0.2f, -0.1f, 0.4f, 0.6f};
    Hero* hero = go->AddComponent<Hero>();
    hero->sid = std::to_string(sid);
    uc->heros[sid] = hero;
    return hero;
  }
  static bool Shown(const Unit* u) { return u->sprite() && u->sprite()->enabled(); }
  // A placed mission house of SID at the island's local point AT.
  Unit* House(int sid, eng::Vec3 at) {
    auto* root = eng::GameObject::Create(std::to_string(sid) + "(Clone)", island->gameObject());
    root->setLocalPosition(at);
    auto* go = eng::GameObject::Create("Unit", root);
    go->AddComponent<SpriteRenderer>()->bounds = {-0.4f, -0.4f, 0.9f, 1.0f};
    Instance* house = go->AddComponent<Instance>();
    house->sid = std::to_string(sid);
    return house;
  }

  InstanceManager* manager = nullptr;

 private:
  bool addRemind_ = false;
  bool friend_ = false;
};

// ---- The roster ----

TEST_F(ExpeditionTest, TheRosterLoadsFromTheSave) {
  struct Case {
    const char* what;
    const char* saved;  // "buyedCharacters", or null for a document without it
    std::vector<Hero_> roster;
  };
  const Case cases[] = {
      {"a save without the member: the prince and the princess, free", nullptr, {Hero_(162), Hero_(163)}},
      {"flags that agree keep the house as it was", R"([{"_SID":162,"_busy":false,"_instanceSID":241}])",
       {Hero_(162), Hero_(163)}},
      {"a flag that differs takes the saved state", R"([{"_SID":163,"_busy":true,"_instanceSID":241}])",
       {Hero_(162), Hero_(163, true, 241)}},
      {"a busy flag saved as text", R"([{"_SID":162,"_busy":"True","_instanceSID":243}])",
       {Hero_(162, true, 243), Hero_(163)}},
      {"a hero not yet in the roster joins it as saved", R"([{"_SID":292,"_busy":true,"_instanceSID":241}])",
       {Hero_(162), Hero_(163), Hero_(292, true, 241)}},
      {"one saved twice joins once", R"([{"_SID":292,"_busy":false,"_instanceSID":0},{"_SID":292,"_busy":true,"_instanceSID":9}])",
       {Hero_(162), Hero_(163), Hero_(292, true, 9)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadWith(c.saved ? std::string(R"({"buyedCharacters":)") + c.saved + "}" : "{}");
    EXPECT_EQ(uc->GetAllCharacters(), c.roster);
  }
}

TEST_F(ExpeditionTest, TheRosterSwitchesTheHeroUnitsItHolds) {
  LoadWith("{}");
  Unit* stumpy = HeroUnit(292);
  Unit* prince = HeroUnit(162);
  // A hero saved as busy is switched off as it joins.
  uc->openCharacters.LoadCharactersFromSave(*eng::json::parse(R"({"buyedCharacters":[
      {"_SID":292,"_busy":true,"_instanceSID":241}]})"));
  EXPECT_FALSE(Shown(stumpy));
  EXPECT_TRUE(uc->CheckBusy(292));
  uc->SetBusy(162, true, 243);
  EXPECT_FALSE(Shown(prince));
  EXPECT_EQ(uc->getSidsFromInstance(243), std::vector<int>{162}) << "only the busy heroes of that house";
  EXPECT_EQ(uc->getSidsFromInstance(241), std::vector<int>{292});
  // The expedition's heroes come back through their room's list.
  manager->instanceData[2431] = InstanceRoomData(2431, int(kNow), {162});
  uc->ResetBusy(2431);
  EXPECT_TRUE(Shown(prince));
  EXPECT_FALSE(uc->CheckBusy(162));
  EXPECT_EQ(uc->GetAllCharacters().front(), Hero_(162));
  EXPECT_FALSE(Shown(stumpy)) << "a hero of another room stays away";
  uc->ResetBusy(2412);  // no expedition there: nothing happens
  EXPECT_TRUE(uc->CheckBusy(292));
  // Not owned: busy, and SetBusy leaves it out.
  EXPECT_TRUE(uc->CheckBusy(532));
  uc->SetBusy(532, false, 0);
  EXPECT_FALSE(uc->CheckCharacter(532));
}

TEST_F(ExpeditionTest, AddingAHero) {
  OpenCharacters roster;
  roster.AddOpenCharacter(162);
  EXPECT_EQ(roster.GetOpenCharacters().size(), 2u) << "the prince is there from the start";
  roster.AddOpenCharacter(292, true);
  EXPECT_EQ(roster.GetOpenCharacters().back(), Hero_(292, true, 0));
  roster.AddOpenCharacter(292, 243);  // this form appends even when the hero is there
  EXPECT_EQ(roster.GetOpenCharacters().back(), Hero_(292, false, 243));
  EXPECT_EQ(roster.GetOpenCharacters().size(), 4u);
  EXPECT_EQ(roster.showHeroes().substr(0, 31), "sid:162;busy:false;sidInstance:");
}

TEST_F(ExpeditionTest, HeroesOfARunningRoomBelongToItsHouseAfterTheLoad) {
  // Saved by an older build with the room's id in the house field.
  LoadWith(std::string(R"({"instances":{"2411":)") + json::serialize(json::value(Room(2411, kNow + 60, {162, 292}))) +
           R"(},"buyedCharacters":[{"_SID":162,"_busy":true,"_instanceSID":2411},
               {"_SID":163,"_busy":false,"_instanceSID":0},{"_SID":292,"_busy":true,"_instanceSID":2411}]})");
  EXPECT_EQ(uc->getSidsFromInstance(241), (std::vector<int>{162, 292})) << "the house the room belongs to";
  EXPECT_TRUE(uc->getSidsFromInstance(2411).empty());
  EXPECT_TRUE(manager->IsPersonageBusy(292));
  EXPECT_FALSE(manager->IsPersonageBusy(163));
}

// ---- The manager ----

TEST_F(ExpeditionTest, TheIndexOfMissionHouses) {
  LoadWith("{}");
  const InstanceManager::Index index = InstanceManager::ReadIndex();
  EXPECT_EQ(index.instAndIsland, (std::map<int, int>{{241, 112}, {243, 81}, {250, 81}}));
  EXPECT_EQ(index.roomAndInstance, (std::map<int, int>{{2411, 241}, {2412, 241}, {2431, 243}, {2501, 250}}))
      << "a room listed twice belongs to the first house";
  EXPECT_TRUE(Logged("room 2411 is listed under houses 241 and 250"));
  EXPECT_FLOAT_EQ(InstanceManager::CameraOffset(243), -5);
  EXPECT_FLOAT_EQ(InstanceManager::CameraOffset(241), -2.5f);
  EXPECT_FLOAT_EQ(InstanceManager::CameraOffset(250), -1.5f);
}

TEST_F(ExpeditionTest, LoadingTheExpeditions) {
  struct Case {
    const char* what;
    std::string user;
    std::vector<int> running;
    std::string kept;  // the player state's texts afterwards
  };
  const std::string done = Room(2411, kNow - 5, {162, 163});
  const Case cases[] = {
      {"no \"instances\": none runs", "{}", {}, "{}"},
      {"each room rebuilt and written anew under its own id",
       R"({"instances":{"x":"{\"finishTime\":10,\"roomSid\":2431,\"personagesSids\":[\"162\"]}"}})", {2431},
       R"({"2431":"{\"roomSid\":2431,\"finishTime\":10,\"personagesSids\":[162]}"})"},
      {"a text that cannot be read is left out and kept as saved",
       std::string(R"({"instances":{"7":"{broken","2411":)") + json::serialize(json::value(done)) + "}}", {2411},
       std::string(R"({"7":"{broken","2411":)") + json::serialize(json::value(done)) + "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadWith(c.user);
    std::vector<int> running;
    for (const auto& [room, data] : manager->instanceData) running.push_back(room);
    EXPECT_EQ(running, c.running);
    json::object texts;
    for (const auto& [room, text] : uc->instanceData) texts[room] = text;
    EXPECT_EQ(json::serialize(texts), c.kept);
    EXPECT_EQ(manager->Ticking(), !c.running.empty()) << "the countdown runs only with an expedition";
    EXPECT_FALSE(manager->RemindShown()) << "the button stays as the template has it";
  }
  EXPECT_TRUE(Logged("the saved expedition 7 cannot be read"));
  ASSERT_TRUE(uc->SaveUserData());
  const json::value user = *eng::json::parse(eng::Prefs::GetString("User"));
  EXPECT_EQ(user.at("instances").at("7"), "{broken") << "the next save writes it back unchanged";
}

TEST_F(ExpeditionTest, TheCountdownListsTheFirstFinishedRoomOnce) {
  const std::string rooms = R"({"instances":{"2411":)" + json::serialize(json::value(Room(2411, kNow - 100, {162}))) +
                            R"(,"2431":)" + json::serialize(json::value(Room(2431, kNow + 3, {163}))) + "}";
  LoadWith(rooms + "}");
  EXPECT_TRUE(manager->listOfFinishedInst.empty());
  RunSeconds(1.1);
  EXPECT_EQ(manager->listOfFinishedInst, std::vector<int>{241}) << "a room that finished while away: one second";
  EXPECT_TRUE(manager->RemindShown());
  EXPECT_EQ(Count(), "1");
  EXPECT_FALSE(manager->Ticking()) << "the routine ends at the first finished room";
  RunSeconds(5);
  EXPECT_EQ(manager->listOfFinishedInst, std::vector<int>{241}) << "the second room waits for a refresh";
  // Every refresh finds the waiting room again first, and lists nothing twice.
  UnixTime::OnServerTimeSync().Invoke();
  RunSeconds(1.1);
  EXPECT_EQ(manager->listOfFinishedInst, std::vector<int>{241});
  // Its collection refreshes: the other room is found a second later.
  manager->instanceData.erase(2411);
  manager->HideInstanceButton("241");
  EXPECT_FALSE(manager->RemindShown());
  EXPECT_EQ(Count(), "0");
  RunSeconds(1.1);
  EXPECT_EQ(manager->listOfFinishedInst, std::vector<int>{243});
  EXPECT_TRUE(manager->RemindShown());

  // Already listed in the save: the load's tick does not list it again.
  LoadWith(rooms + R"(,"endedInst":[241]})");
  EXPECT_TRUE(manager->RemindShown()) << "the saved list shows at the first frame";
  EXPECT_EQ(Count(), "1");
  RunSeconds(1.1);
  EXPECT_EQ(manager->listOfFinishedInst, std::vector<int>{241});
}

TEST_F(ExpeditionTest, AFinishedRoomNoHouseListsLeadsNowhere) {
  // Room 2000 comes first in the countdown's order, but no mission house offers it.
  LoadWith(R"({"instances":{"2000":)" + json::serialize(json::value(Room(2000, kNow - 9, {162}))) + R"(,"2412":)" +
           json::serialize(json::value(Room(2412, kNow + 2, {163}))) + "}}");
  RunSeconds(1.1);
  EXPECT_TRUE(manager->listOfFinishedInst.empty());
  EXPECT_TRUE(manager->Ticking()) << "the countdown goes on past it";
  EXPECT_FALSE(manager->RemindShown());
  RunSeconds(2);
  EXPECT_EQ(manager->listOfFinishedInst, std::vector<int>{241}) << "the next room that finishes is listed";
}

TEST_F(ExpeditionTest, TheRemindButton) {
  struct Case {
    const char* what;
    bool friendWorld;
    const char* ended;
    bool shown;
    const char* count;
  };
  const Case cases[] = {
      {"a friend's island hides it", true, "[241,243]", false, "0"},
      {"none", false, "[]", false, "0"},
      {"two finished houses on two islands", false, "[241,243]", true, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Prefs::SetString("User", NewPlayerWith(std::string(R"({"endedInst":)") + c.ended + "}"));
    addRemindAndLoad(c.friendWorld);
    EXPECT_EQ(manager->RemindShown(), c.shown);
    EXPECT_EQ(Count(), c.count);
    // The speed-up of a room lists its house without a check for doubles; a friend's island keeps it hidden.
    manager->ShowInstanceButton("241");
    EXPECT_EQ(manager->RemindShown(), !c.friendWorld);
    app->isFriendWorld = false;
  }
  EXPECT_EQ(manager->listOfFinishedInst, (std::vector<int>{241, 243, 241}));
  // Collecting a house the list does not hold leaves it as it is.
  manager->HideInstanceButton("250");
  EXPECT_EQ(manager->listOfFinishedInst, (std::vector<int>{241, 243, 241}));
  manager->HideInstanceButton("241");
  EXPECT_EQ(manager->listOfFinishedInst, (std::vector<int>{243, 241})) << "the first one goes";
  EXPECT_EQ(Count(), "2");
  EXPECT_TRUE(manager->RemindShown());
}

TEST_F(ExpeditionTest, GoingToTheFirstFinishedHouse) {
  // On its own island: the arrow over it and the camera below it.
  LoadWith(R"({"endedInst":[243,241]})");
  Unit* house = House(243, {1, 0.5f, 0});
  RunSeconds(0.3);  // the first frame's lead to it, 0.2 s later
  EXPECT_TRUE(house->arrow) << "the arrow marks the house";
  RunSeconds(2.1);
  const eng::Vec3 at = house->gameObject()->parent()->position();
  const float arrowY = house->arrow->position().y;
  EXPECT_NEAR(cam->gameObject()->position().x, at.x, 0.01f);
  EXPECT_NEAR(cam->gameObject()->position().z, -10, 0.01f) << "at the camera's own depth";
  RunSeconds(5);
  EXPECT_FALSE(house->arrow) << "for five seconds";
  // Below the house by its offset, unless that would leave the arrow above the top panel.
  struct Case {
    float viewHalfHeight;
    float cameraY;
  };
  for (const Case& c : {Case{12, at.y - 5}, Case{4, arrowY + 0.6f - 4 * 0.7f}}) {
    SCOPED_TRACE(c.viewHalfHeight);
    cam->orthographicSize = c.viewHalfHeight;
    manager->GoToInstance();
    EXPECT_TRUE(house->arrow) << "the button leads there again";
    RunSeconds(2.1);
    EXPECT_NEAR(cam->gameObject()->position().y, c.cameraY, 0.01f);
    RunSeconds(5);
  }

  // On another island: the dialog, whose OK flies there.
  manager->listOfFinishedInst = {241};
  HoldWindow* hold = WindowManager::instance()->holdWindow();
  ASSERT_NE(hold, nullptr);
  manager->GoToInstance();
  ASSERT_TRUE(hold->isShown());
  EXPECT_EQ(hold->titleWindow->text(), "flash:1449506506921");
  EXPECT_EQ(hold->descriptionText->text(), "flash:1449660461408");
  EXPECT_EQ(manager->finishedIsland, "112");
  hold->Click(SimpleArgs::button::CANCEL);
  EXPECT_FALSE(app->needChangeWorld) << "any other answer stays";
  manager->GoToInstance();
  hold->Click(SimpleArgs::button::OK);
  EXPECT_TRUE(app->needChangeWorld);
  EXPECT_EQ(app->changeWorldName, "112");

  // A listed house the configuration no longer knows leads nowhere.
  app->needChangeWorld = false;
  manager->listOfFinishedInst = {999};
  manager->GoToInstance();
  EXPECT_FALSE(hold->isShown());
  EXPECT_TRUE(Logged("the finished house 999 is no mission house"));
}

TEST_F(ExpeditionTest, ExpeditionsAndHeroesSurviveASaveAndALoad) {
  const std::string running = Room(2431, kNow + 600, {162, 292});
  const std::string user = R"({"instances":{"2431":)" + json::serialize(json::value(running)) +
                           R"(},"endedInst":[241],"buyedCharacters":[{"_SID":162,"_busy":true,"_instanceSID":243},
                              {"_SID":163,"_busy":false,"_instanceSID":0},{"_SID":292,"_busy":true,"_instanceSID":243}]})";
  LoadWith(user);
  ASSERT_TRUE(uc->SaveUserData());
  const json::value first = *eng::json::parse(eng::Prefs::GetString("User"));
  EXPECT_EQ(first.at("instances"), json::parse(R"({"2431":)" + json::serialize(json::value(running)) + "}"));
  EXPECT_EQ(json::serialize(first.at("endedInst")), "[241]");
  EXPECT_EQ(first.at("buyedCharacters"), json::parse(user).at("buyedCharacters"));
  // Loaded again and saved again: the same.
  LoadIslandWithRemind();
  EXPECT_EQ(manager->instanceData.at(2431), InstanceRoomData(2431, int(kNow + 600), {162, 292}));
  EXPECT_EQ(manager->listOfFinishedInst, std::vector<int>{241});
  ASSERT_TRUE(uc->SaveUserData());
  const json::value second = *eng::json::parse(eng::Prefs::GetString("User"));
  for (const char* member : {"instances", "endedInst", "buyedCharacters"}) {
    SCOPED_TRACE(member);
    EXPECT_EQ(second.at(member), first.at(member));
  }
}

}  // namespace
}  // namespace sky::test
