#pragma once
// Internal state of the engine shared by its own .cpp files. Not for game code.
#include <algorithm>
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

// A component's routines and delayed calls.
struct Timers {
  // In start order. A routine that ends leaves a null slot (it knows its own), squeezed out once the
  // holes make up half the list: thousands of routines of one component (an island restoring its
  // units) end at no more than a constant cost each.
  std::vector<RoutineState*> routines;
  std::size_t routineHoles = 0;
  std::vector<InvokeState*> invokes;

  void AddRoutine(RoutineState* s);
  void RemoveRoutine(RoutineState* s);
  std::size_t RoutineCount() const { return routines.size() - routineHoles; }
};

// Sleeping routines by wake time, then start order. Routines that fall asleep in wake order (the
// usual case: a batch that woke together waits the same time again) go on a queue in order at no
// cost; the rest go on a heap. The earliest of the two heads wakes first.
class SleepQueue {
 public:
  struct Entry {
    double until;
    std::uint64_t id;
    RoutineState* state;
  };
  void push(const Entry& e);
  bool empty() const { return head_ == run_.size() && heap_.empty(); }
  std::size_t size() const { return run_.size() - head_ + heap_.size(); }
  // The earliest entry; only when not empty.
  const Entry& front() const;
  void pop();
  void clear();
  // Drops the entries for which DROP holds, keeping the order of the rest.
  template <class F>
  void removeIf(F drop);

 private:
  std::vector<Entry> run_;  // in wake order from head_
  std::size_t head_ = 0;
  std::vector<Entry> heap_;  // a min-heap
  bool runFirst() const;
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
  // Grows when a scan of the components must start over (see ComponentScan); never reset, so a
  // scan left from before a reset starts over too.
  std::uint64_t scanEpoch = 0;
  std::vector<Handle<Component>> pendingStart;

  // Components that may have each update hook (Update, LateUpdate, FixedUpdate), in creation
  // order; a slot turns null when the component goes or turns out not to have the hook.
  enum Hook { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };
  std::vector<Component*> hooks[3];
  std::size_t hookNulls[3] = {0, 0, 0};

  // Every live routine, in no order (each knows its slot). A routine waits in exactly one queue:
  // the sleepers by wake time, the ones that look every frame, or the end-of-frame and fixed-step
  // lists. Ids give the start order, which is the order routines that wake together run in.
  std::vector<std::unique_ptr<RoutineState>> routines;
  std::uint64_t nextRoutineId = 1;
  using Sleeper = SleepQueue::Entry;
  SleepQueue sleepersGame, sleepersReal;
  std::size_t staleSleepers = 0;
  std::vector<RoutineState*> polled, endOfFrameWaiters, fixedStepWaiters;
  std::vector<Sleeper> spareBatch;  // this frame's due routines; kept to reuse its memory
  std::vector<RoutineState*> finishedRoutines;  // to free once nothing holds them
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
  // The first part of a reset: every scene's roots destroyed, OnDisable and OnDestroy called.
  void TearDownScenes();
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
  // Files a routine that just suspended under what it waits for, or frees it when it ended.
  void Schedule(RoutineState* s);
  // Marks an ended routine to be freed at the next sweep (once no queue or run holds it).
  void Retire(RoutineState* s);
  void DropHook(Component* c, Hook h);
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
  void RunRoutines();
  void RunRoutineList(std::vector<RoutineState*>& list);
  void RunInvokes();
  void SweepRoutines();
  void PruneSleepers();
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

template <class F>
void SleepQueue::removeIf(F drop) {
  run_.erase(run_.begin(), run_.begin() + static_cast<std::ptrdiff_t>(head_));
  head_ = 0;
  std::erase_if(run_, drop);
  std::erase_if(heap_, drop);
  std::make_heap(heap_.begin(), heap_.end(), [](const Entry& a, const Entry& b) {
    return a.until != b.until ? a.until > b.until : a.id > b.id;
  });
}

}  // namespace eng::detail
