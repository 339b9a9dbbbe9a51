/*
 * Builds the scene and the two saves that the takeover tests share. SetUp prepares the store,
 * settings, window registry and texts first, then creates the camera, App, UI root, window manager
 * and sync manager on top of them. SampleSave is the incoming save and PopAnswer wraps it as reply
 * text, while StoreCurrentSave fills the store with different values, so a test can tell which
 * side a key came from. Snapshot and StoredJson read the store back for comparison.
 */
#include "sync_fixture.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <climits>

#include "core/app.h"
#include "core/lang.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/ui/widget.h"
#include "save/sync_manager.h"
#include "support/game_clock.h"
#include "ui/window_manager.h"

namespace sky::test {

namespace json = boost::json;

json::object SampleSave() {
  // Some members hold JSON or numbers as text, such as event and "12", and shipHold and newSale
  // are empty, which takes a restore through its conversions and defaults.
  return json::parse(R"({
    "user": {"uID": "dev-B", "level": 7, "aka": "Bee", "fk": "fb-1", "worlds": [1, 2], "shipHold": "",
             "shipLevel": 2, "portLevel": 3, "buyedCharacters": [{"_SID": 162, "_busy": false, "_instanceSID": 0}],
             "instances": {"9": "{\"room\":1}"}, "vip": 5, "shop": {"100": 2}, "mBox": {}, "orders": "4",
             "additionalIslands": "{\"Isle2\":\"81\"}", "newSale": "",
             "RushCooldownFriends": "{\"f1\":10}", "RushChoosedFriends": "[\"f2\"]", "RushLastKick": 11,
             "RushTimeOfLastKick": "12", "event": "{\"name\":\"spring fair\"}",
             "deviceInfo": {"appversion": "1.0.0"}},
    "worlds": {"81": {"isTreasureIsland": 0, "zones": {}, "units": {"1": {"sid": "100", "id": 1}}},
               "82": {"units": {}}},
    "ach": {"1": {"stage": 1, "count": 2}},
    "quest": {"1": {"finished": 1, "1": 5}, "2": {"finished": 0, "1": 3, "2": 4}},
    "stock": {"3": 500, "4": 40, "5": 25}
  })").as_object();
}

std::string PopAnswer(const json::object& save) {
  json::object data;
  data["json"] = save;
  json::object answer;
  answer["data"] = std::move(data);
  return json::serialize(answer);
}

void SyncTest::SetUp() {
  EngineTest::SetUp();
  // Comes before the components are created, so that whatever they read is taken from the fresh
  // store.
  eng::Prefs::Use(nullptr);
  eng::Device::SetScreenSize(720, 1280);
  GameSettings::ResetToDefaults();
  RegisterWindowComponents();
  RegisterSyncComponents();
  Lang::SetTable({{"flash:1459760193890", "This device"}, {"flash:1382952379978", "Choose"}}, "en");
  // The scene holds a single object, Home81, by which a test can see that the island was really
  // built.
  eng::SceneManager::Register("81", [](eng::Scene&) { eng::GameObject::Create("Home81"); });

  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->setTag("MainCamera");
  camGo->AddComponent<eng::Camera>();
  eng::GameObject::Create("App")->AddComponent<App>();
  auto* root = eng::ui::Root::Create();
  auto* wmGo = eng::GameObject::Create("WindowManager");
  // The object stays inactive while the component is added and rootToParent is set, so the manager
  // first becomes active with its root in place.
  wmGo->SetActive(false);
  wm = wmGo->AddComponent<WindowManager>();
  wm->rootToParent = root->gameObject();
  wmGo->SetActive(true);
  sync = eng::GameObject::Create("SyncManager")->AddComponent<SyncManager>();
  RunFrames(1);
}

void SyncTest::TearDown() {
  // The text table and the settings are global and would otherwise carry over into the next test.
  Lang::Clear();
  GameSettings::ResetToDefaults();
  EngineTest::TearDown();
}

bool SyncTest::RunUntil(const std::function<bool()>& done, double seconds) { return RunGameUntil(done, seconds); }

std::vector<std::pair<std::string, eng::StoreValue>> SyncTest::Snapshot() {
  std::vector<std::pair<std::string, eng::StoreValue>> out;
  for (const auto& key : eng::Prefs::Keys()) {
    // The kind of a key is found by trial. A text is one that doesn't give back the marker used as
    // default. An int gives the same answer for two different defaults: a stored 0 reads 0 both
    // times, while a key that isn't an int gives INT_MIN and then INT_MAX. What is left is read as
    // a float.
    std::string s = eng::Prefs::GetString(key, "\x01");
    if (s != "\x01")
      out.emplace_back(key, s);
    else if (eng::Prefs::GetInt(key, INT_MIN) == eng::Prefs::GetInt(key, INT_MAX))
      out.emplace_back(key, eng::Prefs::GetInt(key));
    else
      out.emplace_back(key, eng::Prefs::GetFloat(key));
  }
  return out;
}

json::value SyncTest::StoredJson(std::string_view key) {
  json::error_code ec;
  // With an error code the parse doesn't throw, so an empty or broken text gives a null value, and
  // it is the check in the test that fails.
  json::value v = json::parse(eng::Prefs::GetString(key), ec);
  return ec ? json::value() : v;
}

void SyncTest::StoreCurrentSave() {
  // Level 2 and a stock of 10 differ from the sample's 7 and 500, so an old value left behind is
  // noticed.
  eng::Prefs::SetString("User", R"({"levels":2,"stock":{"3":10}})");
  eng::Prefs::SetString("UserCurrendWorld", R"({"81":{"units":{}}})");
  eng::Prefs::SetString("AllWorlds", R"({"worlds":{}})");
  eng::Prefs::SetString("LastSceneName", "85");
  // needConnectGooglePlay and timeForCalendarShine are left out on purpose here, as a test expects
  // them to be absent before the restore and present after it.
  eng::Prefs::SetInt("needConnectFB", 1);
  eng::Prefs::SetInt("createtime", 1600000000);
  eng::Prefs::SetString("bundleVersionData", R"({"islands":3})");
  eng::Prefs::SetString("sidToBundleNameDependency", R"({"100":"islands"})");
  eng::Prefs::SetString("CurrentLanguage", "de");
  eng::Prefs::SetInt("PlaySoundEfx", 0);
  eng::Prefs::SetInt("PlaySoundMusic", 1);
  eng::Prefs::SetInt("isVibrationOn", 0);
  // Stands for the keys that a restore has to remove.
  eng::Prefs::SetInt("someStatistic", 42);
  eng::Prefs::Save();
}

}  // namespace sky::test
