/*
 * Sets up what the save tests run in: before each test a new in-memory store, an empty string
 * table and a small game configuration, and on demand an island scene with its player state. A
 * test stores its documents first and loads an island after that, because the player state reads
 * them as the scene goes live. It then changes the returned UserController, saves, and reads the
 * result back through the same eng::Prefs that Store writes to.
 */
#include "save_fixture.h"

#include "core/lang.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "social/friend_data.h"
#include "social/social_networking.h"
#include "world/island.h"
#include "input/replace.h"
#include "units/unit.h"
#include "support/past_tutorial.h"

namespace sky::test {

void SaveTest::SetUp() {
  EngineTest::SetUp();
  auto store = std::make_unique<eng::MemoryStore>();
  // The raw pointer is taken before the move, since Prefs owns the store afterwards. A test that
  // installs another store has to clear store_.
  store_ = store.get();
  eng::Prefs::Use(std::move(store));
  Lang::SetTable({}, "en");
  eng::Resources::AddText("dataJSON/game", std::string(kTestConfig));
  // The saving tests start from an empty home island; the built-in one holds the new player's units.
  eng::Resources::AddText("DefaultSaveData/WorldSave", R"({"81": {"isTreasureIsland": 0,
      "zones": {"1": "StartIsland"}, "islandStock": {}, "units": {}}})");
  UsePastTutorialPlayer();
}

void SaveTest::TearDown() {
  // The friend id sits in a shared FriendData instance, so a test that stops in the middle of a
  // friend's visit would otherwise hand it on to the next.
  SetFriendWorld(false);
  EngineTest::TearDown();
}

void SaveTest::RegisterIsland(const std::string& name, bool withProfileSync) {
  eng::SceneManager::Register(name, [withProfileSync](eng::Scene&) {
    eng::GameObject::Create("App")->AddComponent<App>();
    auto* island = eng::GameObject::Create("Island1");
    island->AddComponent<Island>();
    eng::GameObject::Create("Units", island);
    eng::GameObject::Create("UserController")->AddComponent<UserController>();
    if (withProfileSync) eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
  });
}

UserController* SaveTest::LoadIsland(const std::string& name) {
  // An island registered earlier keeps its own setup, which is how a test gets one with profile
  // sync: it calls RegisterIsland before the first load.
  if (!eng::SceneManager::IsRegistered(name)) RegisterIsland(name);
  eng::SceneManager::LoadScene(name);
  RunFrames(1);
  // Every load builds a new player state, so callers must go on with this pointer and drop the one
  // from the scene before.
  return UserController::instance();
}

eng::GameObject* SaveTest::PlaceUnit(const std::string& sid, eng::Vec2 position, bool fromShop) {
  // The parent is looked up in the running scene, so an island has to be loaded before a unit is
  // placed.
  eng::GameObject* units = eng::FindObject("Island1/Units");
  auto* go = eng::GameObject::Create(sid + "(Clone)", units);
  auto* unit = go->AddComponent<Unit>();
  unit->sid = sid;
  unit->type = "Decor";
  auto* replace = go->AddComponent<Replace>();
  replace->positionInGrid = position;
  replace->fromShop = fromShop;
  return go;
}

boost::json::value SaveTest::Stored(std::string_view key) {
  auto v = eng::json::parse(eng::Prefs::GetString(key));
  return v ? *v : boost::json::value();
}

void SaveTest::Store(std::string_view key, std::string_view text) {
  eng::Prefs::SetString(key, text);
  eng::Prefs::Save();
}

boost::json::value SaveTest::Default(std::string_view path) {
  auto v = eng::json::parse(UserController::ReadDefaultSaveFile(path));
  return v ? *v : boost::json::value();
}

void SaveTest::SetFriendWorld(bool friendWorld) {
  FriendData::instance()->friendId = friendWorld ? "friend-1" : "";
}

}  // namespace sky::test
