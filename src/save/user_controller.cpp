/*
 * Holds the plain side of the player state: access to the loaded documents, the level-up step,
 * event raising and the engine callbacks that start loading and saving. Awake hands over to
 * LoadSavedState, which fills the documents that the accessors return by reference; pause and quit
 * go to SaveUserData. The static events and the refused-travel flag are function-local statics, so
 * they outlast a scene's component and are cleared by resets registered with the engine.
 */
#include "save/user_controller.h"

#include <boost/json/value.hpp>

#include <fstream>
#include <limits>

#include "core/app.h"
#include "core/unix_time.h"
#include "core/vibrate_manager.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "world/island.h"
#include "quests/quest_manager.h"
#include "quests/quest_view_manager.h"
#include "units/resource.h"
#include "tutorial/tips_controller.h"
#include "workers/worker_unit.h"
#include "save/user_controller_documents.h"

namespace sky {
namespace json = boost::json;

namespace {

// Static events hold callbacks of scene objects; every engine reset (a test, a restart) drops them.
struct StaticEvents {
  eng::Event<> invokedOnAllUnitsLoad;
  eng::Event<> onLevelGet;
  eng::Event<> sceneLoad;
};

// The flag is set before the registration, so the staticEvents() calls inside the reset callback
// do not register it again.
StaticEvents& staticEvents() {
  static StaticEvents events;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] {
      staticEvents().invokedOnAllUnitsLoad.Clear();
      staticEvents().onLevelGet.Clear();
      staticEvents().sceneLoad.Clear();
    });
  }
  return events;
}

}  // namespace

UserController* UserController::instance() { return eng::SceneInstance<UserController>::Get(); }

// Returned by reference so that callers set and clear it in place. It is no member because it must
// survive the change of scene that replaces the component; the initializer of "reset" registers
// the clearing once.
bool& UserController::travelSaveRefused() {
  static bool refused = false;
  static const bool reset = [] {
    eng::Engine::RegisterStaticReset([] { refused = false; });
    return true;
  }();
  (void)reset;
  return refused;
}

UserController::UserController() : docs_(std::make_unique<Documents>()) {}
// Defined here, where Documents is complete; unique_ptr cannot delete a type that the header only
// declares.
UserController::~UserController() = default;

json::value& UserController::userJsonFile() { return docs_->userJsonFile.get(); }
json::value& UserController::userWorldsJsonFile() { return docs_->userWorldsJsonFile.get(); }
json::value& UserController::userCurrentWorldFile() { return docs_->userCurrentWorldFile.get(); }
// The slot itself holds an object even without pending changes, so "present" and not the content
// tells the two cases apart.
json::value* UserController::currentSceneChangesFile() {
  return docs_->currentSceneChangesFile.present ? &docs_->currentSceneChangesFile.get() : nullptr;
}
json::value& UserController::friendJsonFile() { return docs_->friendJsonFile; }
json::value& UserController::serverUserJsonFile() { return docs_->serverUserJsonFile; }
json::object& UserController::userData() { return docs_->userData; }
// A DocumentSlot starts with an empty object, so as_object() also works before the first document
// is built.
json::object& UserController::currentWorldData() { return docs_->currentWorldData.get().as_object(); }
json::object& UserController::allWorldsData() { return docs_->allWorldsData.get().as_object(); }
json::value& UserController::islandData() { return docs_->islandData; }
const json::object& UserController::savedUserDocument() const { return docs_->lastSavedUser; }

eng::Event<>& UserController::InvokedOnAllUnitsLoad() { return staticEvents().invokedOnAllUnitsLoad; }
eng::Event<>& UserController::OnLevelGet() { return staticEvents().onLevelGet; }
eng::Event<>& UserController::SceneLoad() { return staticEvents().sceneLoad; }

// Asks the owning scene first and falls back on the active one when the component is not attached
// to any.
std::string UserController::SceneName() const {
  if (gameObject() && gameObject()->scene()) return gameObject()->scene()->name();
  return eng::SceneManager::ActiveSceneName();
}

bool UserController::IsFriendWorld() const {
  const App* app = App::instance();
  return app && app->isFriendWorld;
}

// The old target becomes the lower bound before the level changes: at level 4 with needExp 500,
// prevNeedExp becomes 500 and needExp is read from levels/5/experience. Listeners are called after
// that, when all three figures agree.
void UserController::LevelUp() {
  prevNeedExp = needExp;
  ++userLevel;
  const json::value* levels = App::GetJsonData("levels");
  const json::value* exp = levels ? eng::json::path(*levels, {std::to_string(userLevel), "experience"}) : nullptr;
  if (exp) {
    needExp = eng::json::asInt(*exp);
  } else {
    // Past the end of the table no experience raises the level again.
    needExp = std::numeric_limits<int>::max();
    eng::log::error("UserController: the configuration has no experience figure for level " +
                    std::to_string(userLevel));
  }
  OnLevelGet().Invoke();
  VibrateManager::Vibrate();
}

void UserController::InvokeClickResourceEvent(Resource* resource) {
  if (UserClickResource.Empty()) return;
  UserClickResourceEventArgs args;
  args.resource = resource;
  UserClickResource.Invoke(this, args);
}

void UserController::InvokedAllUnitsLoad() { Invoke("AllUnitsLoad", 0.1, [this] { AllUnitsLoad(); }); }

void UserController::AllUnitsLoad() {
  InvokedOnAllUnitsLoad().Invoke();
  eng::log::error("ALLUNITSLOADED!!!");
}

void UserController::SaveToFile(std::string_view data) {
  std::ofstream out("SaveData", std::ios::app);
  out << data << '\n';
}

void UserController::VisitFields(eng::FieldVisitor& v) {
  v.Field("tutorialManager", tutorialManager);
  v.Field("tipsController", tipsController);
  v.Field("questViewManager", questViewManager);
}

void UserController::Awake() {
  LoadSavedState();
}

void UserController::OnApplicationPause(bool paused) {
  if (paused) SaveUserData();
}

void UserController::OnApplicationQuit() { SaveUserData(); }

void RegisterSaveComponents() {
  eng::ComponentTypes::Register<UserController>();
  eng::ComponentTypes::Register<TipsController>();
  eng::ComponentTypes::Register<QuestViewManager>();
  eng::ComponentTypes::Register<QuestManager>();
}

}  // namespace sky
