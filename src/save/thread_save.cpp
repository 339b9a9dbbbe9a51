/*
 * Saves in three stages: the main thread copies the live state into a Snapshot, a worker
 * serializes it, and the main thread later writes the texts to Prefs. listenDataReady drives this
 * from frame to frame, calling WritePrepared to collect a result and serializeAsync to start the
 * next one. The two threads meet in Shared, where the mutex guards the texts, isDataReady
 * announces them and busy marks a running worker.
 */
#include "save/thread_save.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "progression/achivement_manager.h"
#include "offers/sales_manager.h"
#include "stock/stock.h"
#include "world/world_manager.h"
#include "save/user_controller.h"

namespace sky {

namespace json = boost::json;

// At most one of world and worldText is set; with neither, SerializeData leaves the world text
// empty and WritePrepared does not touch "UserCurrendWorld".
struct ThreadSave::Snapshot {
  json::object user;  // the "User" members, in order
  // The world document to store under "UserCurrendWorld", none on a friend's island.
  std::optional<json::value> world;
  // A world text taken as it is (the built-in document of the next island).
  std::optional<std::string> worldText;
};

// Held through a shared_ptr that the worker's lambda copies, so the mutex and the texts live as
// long as either side uses them.
struct ThreadSave::Shared {
  std::mutex mutex;
  std::atomic<bool> isDataReady{false};
  std::atomic<bool> busy{false};
  std::string userData;
  std::optional<std::string> currWorldData;
};

namespace {

json::object Counts(const std::map<int, int>& counts) {
  json::object o;
  for (const auto& [sid, count] : counts) o.emplace(std::to_string(sid), count);
  return o;
}

json::object Texts(const OrderedDict<std::string>& texts) {
  json::object o;
  for (const auto& [key, text] : texts) o.emplace(key, text);
  return o;
}

}  // namespace

ThreadSave::ThreadSave() : shared_(std::make_shared<Shared>()) {}

ThreadSave::~ThreadSave() { WaitForWorker(); }

void ThreadSave::VisitFields(eng::FieldVisitor& v) {
  v.Field("loadedLevelName", loadedLevelName);
  v.Field("waitTime", waitTime);
}

void ThreadSave::Start() {
  loadedLevelName = eng::SceneManager::ActiveSceneName();
  waitTime = kWaitTime;
  StartCoroutine(listenDataReady(), "listenDataReady");
}

void ThreadSave::OnDestroy() { WaitForWorker(); }

// joinable() stays true after the thread function has returned, so this is also what releases a
// finished worker; a second call finds nothing to join.
void ThreadSave::WaitForWorker() {
  if (worker_.joinable()) worker_.join();
}

bool ThreadSave::isDataReady() const { return shared_->isDataReady.load(std::memory_order_acquire); }

std::unique_ptr<ThreadSave::Snapshot> ThreadSave::TakeSnapshot() const {
  UserController* uc = UserController::instance();
  if (!uc || uc->DontSave) return nullptr;
  if (uc->tutorialPhase != -1) {
    tutorialSeen_ = true;
    return nullptr;
  }
  auto snap = std::make_unique<Snapshot>();
  Stock* stock = Stock::instance();
  App* app = App::instance();
  const bool friendWorld = app && app->isFriendWorld;
  if (!friendWorld) {
    WorldManager* wm = WorldManager::instance();
    if (app && app->needChangeWorld) {
      const std::string& next = app->changeWorldName;
      // On a travel the document to store is the destination's, not that of the island being left:
      // its entry in "worlds" when it has one, else the text built into the game.
      const json::value* stored = eng::json::path(uc->userWorldsJsonFile(), {"worlds", next});
      if (stored) {
        json::object world;
        world[next] = *stored;
        snap->world = json::value(std::move(world));
      } else {
        snap->worldText = WorldManager::ReadNewWorld(next);
      }
    } else if (wm) {
      json::object world;
      world[loadedLevelName] = wm->GetCurrentWorld();
      snap->world = json::value(std::move(world));
    }
  }
  // A part the stand-ins do not hold keeps the value loaded with the scene.
  auto loaded = [uc](std::string_view member) -> json::value {
    const json::value* v = eng::json::find(uc->userJsonFile(), member);
    return v ? *v : json::value(json::object());
  };
  json::object& u = snap->user;
  u["shop"] = Counts(stock->shopData);
  u["stock"] = Counts(stock->GetStockByWorldState(uc->isTreasureIsland));
  u["shipHold"] = Counts(stock->shipSidAndCount);
  u["shipLevel"] = uc->shipLevel;
  u["shipUpgrade"] = uc->shipUpgrade;
  u["trades"] = Texts(uc->tradeData);
  u["instances"] = Texts(uc->instanceData);
  json::array zones;
  for (int z : uc->openZones) zones.emplace_back(z);
  u["openZones"] = std::move(zones);
  u["levels"] = uc->userLevel;
  u["quests"] = Texts(uc->questData);
  auto ach = AchivementManager::instance()->achivementsSaveData();
  u["achivements"] = ach ? *ach : loaded("achivements");
  // Each archive falls back by itself: if "sales" has nothing to deliver, its loaded value is kept
  // while "bulks" still gets its current one.
  for (const char* archive : {"actions", "sales", "bigsale", "bulks"}) {
    auto part = SalesManager::instance()->ArchiveSaveData(archive);
    u[archive] = part ? *part : loaded(archive);
  }
  // Reached with -1 only, since any other phase has returned above.
  u["tPhase"] = uc->tutorialPhase;
  u["lastLevel"] = uc->loadedLevelName;
  return snap;
}

void ThreadSave::SerializeData(const Snapshot& snapshot, std::string& userData,
                               std::optional<std::string>& currWorldData) {
  currWorldData.reset();
  if (snapshot.world)
    currWorldData = eng::json::serialize(*snapshot.world);
  else if (snapshot.worldText && !snapshot.worldText->empty())
    currWorldData = *snapshot.worldText;
  userData = eng::json::serialize(snapshot.user);
}

bool ThreadSave::serializeAsync() {
  if (shared_->busy.load()) return false;
  std::unique_ptr<Snapshot> snap;
  try {
    snap = TakeSnapshot();
  } catch (const std::exception& e) {
    eng::log::error(std::string("(ThreadSave.serializeAsync) ") + e.what());
    return false;
  }
  if (!snap) return false;
  // The previous worker is done but may still be joinable, and assigning to a joinable std::thread
  // ends the program.
  WaitForWorker();
  shared_->busy = true;
  worker_ = std::thread([shared = shared_, snap = std::move(snap)] {
    std::string user;
    std::optional<std::string> world;
    try {
      // Built into locals outside the lock, so the main thread waits for two moves at most and a
      // failure here leaves the shared texts as they were.
      SerializeData(*snap, user, world);
      std::lock_guard lock(shared->mutex);
      shared->userData = std::move(user);
      shared->currWorldData = std::move(world);
      shared->isDataReady.store(true, std::memory_order_release);
    } catch (const std::exception& e) {
      eng::log::error(std::string("(ThreadSave.serializeAsync) ") + e.what());
      shared->isDataReady.store(false, std::memory_order_release);
    }
    // Cleared after isDataReady is settled: the routine could otherwise see an idle worker without
    // a result and count towards a retry.
    shared->busy = false;
  });
  return true;
}

bool ThreadSave::WritePrepared() {
  if (!shared_->isDataReady.load(std::memory_order_acquire)) return false;
  std::string user;
  std::optional<std::string> world;
  {
    std::lock_guard lock(shared_->mutex);
    // Relaxed is enough under the mutex. The flag goes down together with the texts, so one
    // preparation is written once.
    shared_->isDataReady.store(false, std::memory_order_relaxed);
    user = std::move(shared_->userData);
    world = std::move(shared_->currWorldData);
  }
  // The switch may have been set while the texts were being built (a restore has just written).
  if (UserController* uc = UserController::instance(); uc && uc->DontSave) return false;
  if (world) eng::Prefs::SetString("UserCurrendWorld", *world);
  eng::Prefs::SetString("User", user);
  eng::Prefs::Save();
  return true;
}

eng::Routine ThreadSave::listenDataReady() {
  co_await eng::Wait(waitTime);
  serializeAsync();
  // Counts frames with nothing prepared and nothing running; at the 30th such frame another try is
  // made, about half a second at 60 frames a second.
  int idle = 0;
  for (;;) {
    if (WritePrepared()) {
      co_await eng::Wait(waitTime);
      serializeAsync();
      idle = 0;
    } else if (!tutorialSeen_ && !shared_->busy.load() && ++idle >= kRetryFrames) {
      // Nothing prepared and nothing running: a failed preparation is tried again. One that met the
      // tutorial is not: the routine then saves nothing more in this scene.
      serializeAsync();
      idle = 0;
    }
    co_await eng::NextFrame();
  }
}

}  // namespace sky
