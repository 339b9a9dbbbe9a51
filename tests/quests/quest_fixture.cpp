/*
 * Builds a small game around the quest code and gives the tests short ways to read and change it.
 * The text builders assemble a configuration, SetUp hands it to App and reads the new player's
 * save, and LoadWithQuests stores that save and loads an island scene whose objects fill the
 * fixture's pointers. The other helpers use those pointers, so the ones that open quests, read
 * them or handle windows may be called only after a load. The server clock is set to one constant
 * time, which makes finish stamps predictable.
 */
#include "quest_fixture.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "core/app.h"
#include "core/lang.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/widget.h"
#include "progression/level_up_window.h"
#include "quests/quest_manager.h"
#include "quests/quest_reward_window.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "ui/hud.h"
#include "ui/hud_strip_items.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky::test {

namespace json = boost::json;

// The target is pasted unquoted between the brackets, so the caller decides its JSON type: 816
// gives a number, and 816 with its own quotes gives a text. The need is written as a text, so 2
// becomes "2".
std::string Mission(const std::string& controller, const std::string& event, const std::string& target, int need,
                    const std::string& score) {
  return R"({"controller": ")" + controller + R"(", "event": ")" + event + R"(", "target": [)" + target +
         R"(], "need": ")" + std::to_string(need) + R"(", "score": ")" + score + R"(", "skip": 3, "find": 1})";
}

// Returns one named member without outer braces, so that records can be joined with commas. The
// parent is raw JSON too, either a quoted "0" or a bare id such as 603, and the extra text must
// begin with its own comma.
std::string QuestRecord(int id, const std::string& parent, const std::string& extra, const std::string& missions,
                        const std::string& bonus) {
  // An empty text asks for the default mission. A quest that should have no missions must pass an
  // empty JSON object instead.
  const std::string m = missions.empty() ? R"({"1": )" + Mission("building", "storage", "10", 3) + "}" : missions;
  // The members EXTRA names are left out of the defaults.
  std::string members;
  // A default is dropped when its quoted name occurs anywhere in the extra text. Passing "dream":
  // [82] therefore removes the default [81], and the object does not hold the same member twice.
  // The search does not look at nesting, so a name inside a nested value drops the default as
  // well.
  for (const auto& [key, value] : {std::pair{"type", R"("0")"}, {"enable", R"("1")"}, {"update", R"("")"}, {"dream", "[81]"}})
    if (extra.find("\"" + std::string(key) + "\"") == std::string::npos)
      members += std::string(", \"") + key + "\": " + value;
  return "\"" + std::to_string(id) + R"(": {"ID": )" + std::to_string(id) + R"(, "parent": )" + parent + members +
         extra + R"(, "missions": )" + m + R"(, "bonus": )" + bonus + "}";
}

// The storage text lands directly behind the last item and the sections text behind the closed
// quests object, so both must start with a comma when they are not empty.
std::string QuestConfig(const std::string& quests, const std::string& index, const std::string& storage,
                        const std::string& sections) {
  return R"({
  "storage": {
    "2": {"type": "Material", "preview": "energy"}, "3": {"type": "Material", "preview": "coins"},
    "4": {"type": "Material", "preview": "experience"}, "5": {"type": "Material", "preview": "gems"},
    "10": {"type": "Material"},
    "200": {"type": "Building", "devel": {"obj": {"1": {}, "2": {}}}},
    "201": {"type": "Building", "devel": {"obj": {"1": {}, "2": {}, "3": {}}}})" + storage + R"(
  },
  "levels": [{"experience": 0}, {"experience": 10}, {"experience": 20}, {"experience": 30}, {"experience": 40},
             {"experience": 50}, {"experience": 60}, {"experience": 70}, {"experience": 80}, {"experience": 90},
             {"experience": 100}, {"experience": 110}, {"experience": 1000000}],
  "updates": {"1": {"social": {"Android": "1", "iOS": "1"}}, "2": {"social": {"iOS": "1"}}},
  "questsIndex": )" + index + R"(,
  "quests": {)" + quests + R"(})" + sections + R"(
})";
}

// The configuration text has to be registered before App reads it, and the old game data is reset
// first so that each test gets its own quests. The save is only parsed here and not stored, which
// leaves a test free to change the user document before it loads the island.
void QuestTest::SetUp() {
  EngineTest::SetUp();
  eng::Device::SetScreenSize(720, 1280);
  RegisterWindowComponents();
  RegisterHudComponents();
  Lang::SetTable({}, "en");
  // Requests of these tests reach no server.
  GameSettings s = GameSettings::Get();
  // The settings are copied, changed and set back as a whole, so the values not named here keep
  // what they had.
  s.serverUrl = s.statisticsUrl = "http://127.0.0.1:1/";
  GameSettings::Set(s);
  eng::Resources::AddText("dataJSON/game", config_);
  App::ResetGameJson();
  App::SerializeJSON();
  const std::optional<std::string> save = eng::Resources::LoadText("DefaultSaveData/Save");
  ASSERT_TRUE(save);
  user = json::parse(*save).as_object();
}

// Must undo SetUp completely, because some tests call the two by hand between their cases to get a
// fresh island.
void QuestTest::TearDown() {
  WebRequestPost::Shutdown();
  Lang::Clear();
  App::ResetGameJson();
  EngineTest::TearDown();
}

// Only the quests and the tutorial phase are replaced in the user document, so other members set
// beforehand, such as the level, go into the stored save. Everything must be in the preferences
// before the scene loads.
void QuestTest::LoadWithQuests(const json::object& records, int tutorialPhase) {
  user["quests"] = records;
  user["tPhase"] = tutorialPhase;
  eng::Prefs::SetString("User", json::serialize(user));
  eng::Prefs::SetString("UserCurrendWorld",
                        R"({"81": {"isTreasureIsland": 0, "zones": {}, "islandStock": {}, "units": {}}})");
  eng::Prefs::Save();
  eng::SceneManager::Register("81", [this](eng::Scene&) {
    // Asleep: the clock and the registry are read, never started.
    auto* sleeping = eng::GameObject::Create("Sleeping");
    // The object is switched off before the component is added; the other way round, the component
    // would be added to an active object.
    sleeping->SetActive(false);
    clock = sleeping->AddComponent<UnixTime>();
    clock->serverTime = kNow;
    auto* camGo = eng::GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->AddComponent<eng::Camera>();
    eng::GameObject::Create("App")->AddComponent<App>();
    wm = eng::GameObject::Create("WindowManager")->AddComponent<WindowManager>();
    eng::GameObject* root = eng::ui::Root::Create()->gameObject();
    top = BuildHud(root);
    wm->rootToParent = root;  // the windows show over the HUD
    eng::GameObject::Create("Stock")->AddComponent<Stock>();
    uc = eng::GameObject::Create("UserController")->AddComponent<UserController>();
    // The profile sync, which the tutorial's quests go through.
    eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
  });
  eng::SceneManager::LoadScene("81");
  RunFrames(1);
  // The scene above creates no quest manager itself, so the pointer is taken from the instance
  // after the load and one frame.
  quests = QuestManager::instance();
}

// An absent record and a missing user controller both give an empty text, which tests use to check
// that a quest was not recorded.
std::string QuestTest::Saved(const std::string& id) const {
  const std::string* text = uc ? uc->questData.Find(id) : nullptr;
  return text ? *text : "";
}

std::vector<std::string> QuestTest::Open() const {
  std::vector<std::string> out;
  for (const auto& [id, record] : quests->openQuests) out.push_back(id);
  return out;
}

std::vector<std::string> QuestTest::Strip() const {
  std::vector<std::string> out;
  for (const auto& item : top->questScrollItems)
    if (item) out.push_back(item->QuestId);
  return out;
}

// A quest that is not open gives the same empty map as an open quest without missions, so a test
// that must tell them apart has to look at openQuests.
std::map<int, int> QuestTest::Counts(const std::string& id) const {
  const QuestItemData* record = quests->openQuests.Find(id);
  return record ? record->missionAndCount : std::map<int, int>{};
}

// Writes the same unfinished record to the open quests and to the save, so the two agree at the
// start. The strip is left alone; a test that needs it calls UpdateQuestScroll afterwards.
void QuestTest::Begin(const std::string& id, std::map<int, int> counts) {
  const QuestItemData record(0, std::move(counts));
  quests->openQuests.Set(id, record);
  uc->questData.Set(id, record.ToJson());
}

// A bare object in the registry's list is enough to count as an open window, so no real window has
// to be built.
eng::GameObject* QuestTest::OpenAWindow() {
  eng::GameObject* go = eng::GameObject::Create("SomeWindow");
  wm->openWindows.emplace_back(go);
  return go;
}

// Only the list entry goes, found by identity; the object itself stays in the scene.
void QuestTest::CloseTheWindow(eng::GameObject* window) {
  std::erase_if(wm->openWindows, [&](const eng::Handle<eng::GameObject>& h) { return h.get() == window; });
}

bool QuestTest::CloseRewardWindow() {
  RunFrames(1);
  QuestRewardWindow* window = wm->questRewardWindow();
  if (!window || !window->gameObject()->activeSelf()) return false;
  window->CloseWindow();
  RunFrames(1);
  // Experience in the reward may raise the level: the player closes its window too.
  if (LevelUpWindow* levelUp = wm->levelWindow(); levelUp && levelUp->isShown()) {
    levelUp->CloseWindow();
    RunFrames(1);
  }
  return true;
}

}  // namespace sky::test
