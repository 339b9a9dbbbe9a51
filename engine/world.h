#pragma once
// Internal state of the engine shared by its own .cpp files. Not for game code.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace eng::detail {

struct InvokeState {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  std::string name;
  double next = 0;
  double rate = -1;  // below 0: once
  std::function<void()> fn;
  bool cancelled = false;
};

struct PendingLoad {
  std::shared_ptr<AsyncOperation> op;
  int framesLeft = 0;
  int totalFrames = 0;
  std::unique_ptr<Scene> staged;
  bool built = false;
};

class World {
 public:
  static World& get();

  // Clock.
  double time = 0, unscaled = 0, levelLoadTime = 0, fixedTime = 0, fixedAccum = 0;
  float dt = 0, udt = 0, timeScale = 1;
  std::uint64_t frame = 0;
  int targetFps = 60;
  int vsync = 1;
  bool paused = false;
  bool quit = false;
  bool quitPending = false;
  double frameStepOverride = 0;
  bool inFrame = false;

  // Components in creation order; destroyed ones leave a null slot until compaction.
  std::vector<Component*> components;
  std::size_t nullSlots = 0;
  std::vector<Handle<Component>> pendingStart;

  std::vector<std::unique_ptr<RoutineState>> routines;
  std::uint64_t nextRoutineId = 1;
  std::vector<std::unique_ptr<InvokeState>> invokes;
  std::uint64_t nextInvokeId = 1;

  std::vector<std::pair<Handle<GameObject>, double>> destroyObjects;
  std::vector<std::pair<Handle<Component>, double>> destroyComponents;

  std::map<std::string, SceneManager::Builder, std::less<>> builders;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  Scene* building = nullptr;
  std::unique_ptr<PendingLoad> pendingLoad;
  std::string pendingSyncLoad;
  int loadFrames = 5;
  Event<Scene&> sceneLoaded;

  Event<> afterUpdate, afterLateUpdate, onReset;
  std::vector<std::function<void()>> staticResets;

  World();
  void Reset(bool clearScenes);
  void Step(double dt);

  // Lifecycle helpers.
  void Register(Component* c);
  void Unregister(Component* c);
  void Activate(GameObject* go);
  void Deactivate(GameObject* go);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void StopRoutine(RoutineState* s);
  void StopRoutinesOf(Component* c);
  void CancelInvokesOf(Component* c);
  void Resume(RoutineState* s);
  void ReplaceActiveScene(std::unique_ptr<Scene> next);
  std::unique_ptr<Scene> Build(const std::string& name);
  void GoLive(Scene* s);

  // Runs a component callback; failures are logged, never thrown into the loop.
  template <class F>
  void Call(Component* c, const char* what, F&& f);

 private:
  void RunFixedSteps();
  void RunStarts();
  void RunUpdates(bool late);
  void RunRoutines(WaitKind only);
  void RunInvokes();
  void SweepRoutines();
  void RunPendingLoads();
  void RunDestroys();
  void Compact();
};

void logCallbackFailure(Component* c, const char* what, const char* message);

template <class F>
void World::Call(Component* c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logCallbackFailure(c, what, e.what());
  } catch (...) {
    logCallbackFailure(c, what, "unknown exception");
  }
}

}  // namespace eng::detail
