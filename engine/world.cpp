/*
 * Runs the engine's frame loop and keeps what it works on: scenes of objects, the component
 * registry, routines, delayed calls, loads and destroys. World::Step drives a frame in a fixed
 * order, while the GameObject and Component methods change the tree at once or leave entries in
 * World's lists for a later pass. Callbacks may add or remove almost anything during a pass, so
 * passes walk by index or over a list taken aside, removed components leave null slots until
 * Compact, and finished routines are freed only by a sweep. A scene's live flag reaches its
 * objects through RefreshActive, which is what brings Awake, OnEnable and OnDisable about.
 */
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/input/pointer.h"
#include "engine/log.h"
#include "engine/platform/platform.h"
#include "engine/store.h"
#include "engine/time.h"

namespace eng {
namespace detail {

namespace {
std::uint64_t g_eventToken = 0;
}  // namespace

// Counts up before returning, so the first token is 1 and 0 is not handed out.
EventToken nextEventToken() { return ++g_eventToken; }

double nowGame() { return World::get().time; }
double nowReal() { return World::get().unscaled; }
std::uint64_t nowFrame() { return World::get().frame; }

// Rethrows the exception being handled to learn its type, so it must be called from inside a catch
// block; a bare throw with no exception in flight ends the program. Marking the state stopped
// makes whoever resumed the routine clean it up.
void reportRoutineException(RoutineState* state) {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::string owner = state && state->owner && state->owner->gameObject() ? state->owner->gameObject()->name() : "?";
  log::error("Routine '" + (state ? state->name : std::string()) + "' of '" + owner + "' failed: " + what);
  if (state) state->stopped = true;
}

void logCallbackFailure(Component* c, const char* what, const char* message) {
  std::string owner = c && c->gameObject() ? c->gameObject()->name() : "?";
  log::error(std::string(what) + " of '" + owner + "' failed: " + message);
}

World& World::get() {
  static World w;
  return w;
}

World::World() {
  active = std::make_unique<Scene>("Untitled");
  active->live_ = true;
  persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent->live_ = true;
}

// Pending loads are dropped first, so no scene switch is left over from before the teardown. The
// loop reads the last root afresh each time because OnDestroy may change the root list.
void World::TearDownScenes() {
  pendingLoad.reset();
  pendingSyncLoad.clear();
  // Tear down roots as a scene unload would, so OnDisable and OnDestroy run.
  for (Scene* s : {active.get(), persistent.get()}) {
    while (!s->roots_.empty()) DestroyNow(s->roots_.back().get());
  }
}

// Scenes go first, while the registry and routine lists are still whole, because OnDisable and
// OnDestroy may use them. The persistent scene is emptied but kept; the active one is replaced.
// onReset and the static resets keep their handlers, so they run again at the next reset.
void World::Reset(bool clearScenes) {
  TearDownScenes();
  for (auto& r : routines)
    if (r->root) r->root.destroy();
  routines.clear();
  sleepersGame.clear();
  sleepersReal.clear();
  staleSleepers = 0;
  polled.clear();
  endOfFrameWaiters.clear();
  fixedStepWaiters.clear();
  finishedRoutines.clear();
  invokes.clear();
  components.clear();
  nullSlots = 0;
  for (int h = 0; h < 3; ++h) {
    hooks[h].clear();
    hookNulls[h] = 0;
  }
  pendingStart.clear();
  destroyObjects.clear();
  destroyComponents.clear();
  active = std::make_unique<Scene>("Untitled");
  active->live_ = true;
  // Makes every saved component scan start over, since its position belongs to the registry that
  // was just cleared.
  ++scanEpoch;
  time = unscaled = levelLoadTime = fixedTime = fixedAccum = 0;
  dt = udt = 0;
  timeScale = 1;
  frame = 0;
  targetFps = 60;
  vsync = 1;
  paused = quit = quitPending = false;
  frameStepOverride = 0;
  loadFrames = 5;
  building = nullptr;
  sceneLoaded.Clear();
  // The events are emptied before the static resets run, so a reset that marks its hook as gone,
  // as the visibility check does, finds that to be true.
  afterUpdate.Clear();
  afterLateUpdate.Clear();
  Input::Reset();
  Platform::Reset();
  onReset.Invoke();
  for (auto& r : staticResets) r();
  if (clearScenes) builders.clear();
}

// Each component enters all three hook lists whether or not it overrides the methods; the base
// versions of Update, LateUpdate and FixedUpdate take it off at their first call. The stored
// indexes let it be removed later without a search.
void World::Register(Component* c) {
  c->registryIndex_ = static_cast<std::uint32_t>(components.size());
  components.push_back(c);
  for (int h = 0; h < 3; ++h) {
    c->hookIndex_[h] = static_cast<std::uint32_t>(hooks[h].size());
    hooks[h].push_back(c);
  }
}

// Leaves a null instead of erasing, because this is often called from inside the pass that walks
// the list and erasing would shift the components still to come. The slot is checked against the
// component, so a second call changes nothing.
void World::DropHook(Component* c, Hook h) {
  auto& list = hooks[h];
  std::uint32_t& at = c->hookIndex_[h];
  if (at < list.size() && list[at] == c) {
    list[at] = nullptr;
    ++hookNulls[h];
  }
  at = Component::kNoSlot;
}

void World::Unregister(Component* c) {
  if (c->registryIndex_ < components.size() && components[c->registryIndex_] == c) {
    components[c->registryIndex_] = nullptr;
    ++nullSlots;
  }
  c->registryIndex_ = Component::kNoSlot;
  for (int h = 0; h < 3; ++h) DropHook(c, static_cast<Hook>(h));
}

// Squeezes the nulls out once there are at least 64 and they fill at least half the list. With 200
// slots, 70 nulls stay and 100 are removed. Order is kept, and each survivor learns its new index,
// which Unregister and DropHook depend on.
void World::Compact() {
  if (nullSlots >= 64 && nullSlots * 2 >= components.size()) {
    std::size_t j = 0;
    for (std::size_t i = 0; i < components.size(); ++i) {
      if (Component* c = components[i]) {
        c->registryIndex_ = static_cast<std::uint32_t>(j);
        components[j++] = c;
      }
    }
    // Components have moved to lower indexes, so a scan that went on from its old position would
    // miss some.
    if (j != components.size()) ++scanEpoch;
    components.resize(j);
    nullSlots = 0;
  }
  for (int h = 0; h < 3; ++h) {
    auto& list = hooks[h];
    if (hookNulls[h] < 64 || hookNulls[h] * 2 < list.size()) continue;
    std::size_t j = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (Component* c = list[i]) {
        c->hookIndex_[h] = static_cast<std::uint32_t>(j);
        list[j++] = c;
      }
    }
    list.resize(j);
    hookNulls[h] = 0;
  }
}

// Each flag is set before its callback, so a nested activation doesn't call Awake or OnEnable a
// second time. The index loop also reaches components that a callback adds.
void World::Activate(GameObject* go) {
  // Awake then OnEnable for each component, then the children; any callback may deactivate us.
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->destroyed_) continue;
    if (!c->awakened_) {
      c->awakened_ = true;
      Call(c, "Awake", [c] { c->Awake(); });
      if (!go->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_) {
      c->enabledCalled_ = true;
      Call(c, "OnEnable", [c] { c->OnEnable(); });
      // Start runs once in a component's life, so one that is switched on again later is not
      // queued again.
      if (!c->started_) pendingStart.emplace_back(c);
      if (!go->activeInHierarchy_) return;
    }
  }
}

// Routines stop even on components that are disabled. Delayed calls are left alone and still fire
// while the object is inactive.
void World::Deactivate(GameObject* go) {
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    StopRoutinesOf(c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Call(c, "OnDisable", [c] { c->OnDisable(); });
    }
  }
}

// Ends a routine from outside or from its own body. A running coroutine can't have its frame
// destroyed under it, so then only the flags are set and Resume or StartCoroutine frees the frame
// once control returns.
void World::StopRoutine(RoutineState* s) {
  if (s->stopped && !s->root) return;
  s->stopped = true;
  // The routine no longer belongs to its owner, which may be on its way out.
  if (s->owner) {
    s->owner->timers().RemoveRoutine(s);
    s->owner = nullptr;
  }
  if (!s->running && s->root) {
    auto h = s->root;
    // The handle is cleared before destroy, because destructors in the frame may call back in here
    // and must find nothing left to free.
    s->root = {};
    h.destroy();
  }
  // A sleeper can't be taken out of the middle of its queue cheaply. It stays there, marked
  // stopped, and is counted so that PruneSleepers knows when a cleanup pays off.
  if (s->queued && (s->wait == WaitKind::GameTime || s->wait == WaitKind::RealTime)) ++staleSleepers;
  Retire(s);
}

// Hands a state to the next sweep. The queues hold plain pointers, so a state that is still queued
// or running must not be freed; the code that takes it out of its queue calls this again.
void World::Retire(RoutineState* s) {
  if (s->retired || s->queued || s->running) return;
  s->retired = true;
  finishedRoutines.push_back(s);
}

namespace {
// Earliest wake first; the start order among routines that wake at the same time.
bool laterSleeper(const World::Sleeper& a, const World::Sleeper& b) {
  // True when a wakes after b. The standard heap functions put the largest element in front, so
  // this reversed order brings the earliest sleeper there.
  return a.until != b.until ? a.until > b.until : a.id > b.id;
}
bool startedBefore(const World::Sleeper& a, const World::Sleeper& b) { return a.id < b.id; }
}  // namespace

// Keeps entries in two parts: a sorted run for those that arrive in wake order, which costs a
// plain append, and a heap for those that don't. Wake times 1, 2, 5 go to the run and a later 3
// goes to the heap; they come out as 1, 2, 3, 5.
void SleepQueue::push(const Entry& e) {
  if (head_ == run_.size()) {
    run_.clear();
    head_ = 0;
  }
  if (run_.empty() || !laterSleeper(run_.back(), e)) {
    run_.push_back(e);
    return;
  }
  heap_.push_back(e);
  std::push_heap(heap_.begin(), heap_.end(), laterSleeper);
}

// Picks the part that holds the next sleeper. front and pop both ask it, so they always mean the
// same entry; both need a queue that isn't empty.
bool SleepQueue::runFirst() const {
  if (head_ == run_.size()) return false;
  return heap_.empty() || !laterSleeper(run_[head_], heap_.front());
}

const SleepQueue::Entry& SleepQueue::front() const { return runFirst() ? run_[head_] : heap_.front(); }

void SleepQueue::pop() {
  if (runFirst()) {
    // Taken entries stay in place behind head_ until the run is used up, so a pop moves nothing.
    ++head_;
    if (head_ == run_.size()) {
      run_.clear();
      head_ = 0;
    }
    return;
  }
  std::pop_heap(heap_.begin(), heap_.end(), laterSleeper);
  heap_.pop_back();
}

void SleepQueue::clear() {
  run_.clear();
  heap_.clear();
  head_ = 0;
}

// Files a routine under the thing it waits for. The queued flag keeps it in at most one queue at a
// time, which the sweep relies on before it frees a state.
void World::Schedule(RoutineState* s) {
  if (s->queued || s->retired) return;
  if (s->finished || s->stopped) {
    Retire(s);
    return;
  }
  switch (s->wait) {
    case WaitKind::GameTime:
      sleepersGame.push({s->until, s->id, s});
      break;
    case WaitKind::RealTime:
      sleepersReal.push({s->until, s->id, s});
      break;
    case WaitKind::Frame:
    case WaitKind::Until:
    case WaitKind::While: polled.push_back(s); break;
    case WaitKind::EndOfFrame: endOfFrameWaiters.push_back(s); break;
    case WaitKind::FixedStep: fixedStepWaiters.push_back(s); break;
    case WaitKind::Running: return;  // waits on nothing the loop knows; only a stop ends it
  }
  s->queued = true;
}

// Runs once at least 64 stopped sleepers make up half or more of both queues together: of 1000
// entries, 400 stale ones stay and 500 are cleared out. Without it, long sleeps that were
// cancelled would pile up until their time came.
void World::PruneSleepers() {
  if (staleSleepers < 64 || staleSleepers * 2 < sleepersGame.size() + sleepersReal.size()) return;
  for (auto* queue : {&sleepersGame, &sleepersReal}) {
    queue->removeIf([this](const Sleeper& e) {
      RoutineState* s = e.state;
      if (!(s->finished || s->stopped)) return false;
      s->queued = false;
      Retire(s);
      return true;
    });
  }
  staleSleepers = 0;
}

// The slot lets RemoveRoutine find the entry without a search.
void Timers::AddRoutine(RoutineState* s) {
  s->ownerSlot = routines.size();
  routines.push_back(s);
}

// Removes an entry in constant time in most cases: the last one is popped, one in the middle
// becomes a hole.
void Timers::RemoveRoutine(RoutineState* s) {
  if (s->ownerSlot >= routines.size() || routines[s->ownerSlot] != s) return;
  routines[s->ownerSlot] = nullptr;
  if (s->ownerSlot + 1 == routines.size()) {
    routines.pop_back();
    while (!routines.empty() && !routines.back()) {
      routines.pop_back();
      // Only the holes behind the popped entry are counted off, because that entry itself never
      // was one.
      --routineHoles;
    }
    return;
  }
  // Squeezes once more than half the entries are holes. With five entries, two holes stay and the
  // third leaves two entries behind, with new slots.
  if (++routineHoles * 2 <= routines.size()) return;
  std::size_t kept = 0;
  for (RoutineState* r : routines)
    if (r) {
      r->ownerSlot = kept;
      routines[kept++] = r;
    }
  routines.resize(kept);
  routineHoles = 0;
}

void World::StopRoutinesOf(Component* c) {
  if (!c->timers_ || c->timers_->RoutineCount() == 0) return;
  // Works on a copy, because each StopRoutine changes the owner's list. The states stay valid
  // meanwhile, since only a sweep or a reset frees them.
  auto list = c->timers_->routines;
  for (RoutineState* s : list)
    if (s) StopRoutine(s);
  c->timers_->routines.clear();
  c->timers_->routineHoles = 0;
}

// Marks the entries only; the world owns them and RunInvokes frees them, so this may be called
// from inside a delayed call.
void World::CancelInvokesOf(Component* c) {
  if (!c->timers_) return;
  for (InvokeState* i : c->timers_->invokes) i->cancelled = true;
  c->timers_->invokes.clear();
}

void World::Resume(RoutineState* s) {
  // Noted so that RunRoutines doesn't resume the same routine again in this frame, for instance
  // after a fixed step has already run it.
  s->lastResumeFrame = frame;
  // Clears the old wait before the body runs, so a routine that sets no new one isn't queued again
  // under the last.
  s->wait = WaitKind::Running;
  s->running = true;
  auto leaf = s->leaf;
  leaf.resume();
  s->running = false;
  if (s->finished || s->stopped) {
    s->stopped = true;
    // Read from the state again after the resume, since the body may have destroyed its owner, and
    // StopRoutine then cleared this pointer.
    if (s->owner) {
      s->owner->timers().RemoveRoutine(s);
      s->owner = nullptr;
    }
    if (s->root) {
      auto h = s->root;
      s->root = {};
      h.destroy();
    }
    Retire(s);
    return;
  }
  Schedule(s);
}

void World::DestroyNow(GameObject* go) {
  if (!go || !go->alive()) return;
  // Deactivate the subtree first (OnDisable), then OnDestroy from the leaves up.
  if (go->activeInHierarchy_) {
    go->Walk(
        [this](GameObject& g) {
          if (g.activeInHierarchy_) {
            // Switched off before OnDisable, so the callbacks already see the object as inactive.
            g.setActiveInHierarchy(false);
            Deactivate(&g);
          }
        },
        true);
  }
  // Parents come before their children in this list, so walking it backwards calls OnDestroy on
  // the leaves first.
  std::vector<GameObject*> order;
  go->Walk([&](GameObject& g) { order.push_back(&g); }, true);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* g = *it;
    for (auto& cp : g->components_) {
      Component* c = cp.get();
      if (c->destroyed_) continue;
      StopRoutinesOf(c);
      CancelInvokesOf(c);
      c->destroyed_ = true;
      if (c->awakened_) Call(c, "OnDestroy", [c] { c->OnDestroy(); });
      Unregister(c);
    }
  }
  // The objects lose their alive mark only after the last OnDestroy, so during those callbacks the
  // rest of the subtree still counts as alive.
  for (GameObject* g : order) {
    g->life()->alive = false;
    for (auto& cp : g->components_) cp->life()->alive = false;
  }
  // Detach and free.
  std::unique_ptr<GameObject> owned;
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& v) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (it->get() == go) {
        owned = std::move(*it);
        v.erase(it);
        return true;
      }
    }
    return false;
  };
  if (go->parent_) {
    take(go->parent_->children_);
  } else {
    // A root may also belong to a scene that is still being built or is waiting to be activated,
    // so those lists are searched too.
    for (Scene* s : {active.get(), persistent.get(), building, pendingLoad ? pendingLoad->staged.get() : nullptr})
      if (s && take(s->roots_)) break;
  }
}

// The single-component form of DestroyNow. The destroyed flag is set before OnDestroy, so a nested
// call for the same component returns at once.
void World::DestroyComponentNow(Component* c) {
  if (!c || c->destroyed_) return;
  StopRoutinesOf(c);
  CancelInvokesOf(c);
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    Call(c, "OnDisable", [c] { c->OnDisable(); });
  }
  c->destroyed_ = true;
  if (c->awakened_) Call(c, "OnDestroy", [c] { c->OnDestroy(); });
  Unregister(c);
  c->life()->alive = false;
  if (GameObject* go = c->gameObject_) {
    auto& v = go->components_;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (it->get() == c) {
        // Frees the component, so c must not be used after this.
        v.erase(it);
        break;
      }
    }
  }
}

// Objects made by a scene builder have had no callbacks so far; Awake and OnEnable come from here.
// The roots are walked as a copy because those callbacks may create new ones.
void World::GoLive(Scene* s) {
  s->live_ = true;
  ++scanEpoch;
  auto roots = s->roots();
  for (GameObject* r : roots)
    if (r->alive()) r->RefreshActive(true);
}

// Gives null only for an unregistered name. When a builder throws, the error is logged and the
// scene is returned with whatever was made up to then.
std::unique_ptr<Scene> World::Build(const std::string& name) {
  auto it = builders.find(name);
  if (it == builders.end()) return nullptr;
  auto scene = std::make_unique<Scene>(name);
  Scene* prev = building;
  // While this is set, GameObject::Create puts new roots into this scene instead of the active
  // one. The old value is restored afterwards, so one build may run inside another.
  building = scene.get();
  try {
    it->second(*scene);
  } catch (const std::exception& e) {
    log::error("Building scene '" + name + "' failed: " + e.what());
  }
  building = prev;
  return scene;
}

// The old scene is gone before the new one wakes, so their objects never run side by side;
// persistent objects are untouched. The load time is set before GoLive, so Awake already reads a
// fresh time since level load.
void World::ReplaceActiveScene(std::unique_ptr<Scene> next) {
  if (active) {
    while (!active->roots_.empty()) DestroyNow(active->roots_.back().get());
  }
  active = std::move(next);
  levelLoadTime = time;
  GoLive(active.get());
  sceneLoaded.Invoke(*active);
}

// Runs as many whole fixed steps as the frame's game time covers and keeps the rest. With a fixed
// step of 0.02, a frame of 0.05 runs two and carries 0.01 over. The small tolerance keeps rounding
// from pushing a due step into the next frame.
void World::RunFixedSteps() {
  fixedAccum += static_cast<double>(dt);
  int steps = 0;
  while (fixedAccum + 1e-9 >= Time::fixedDeltaTime() && steps < 16) {
    fixedAccum -= Time::fixedDeltaTime();
    fixedTime += Time::fixedDeltaTime();
    ++steps;
    auto& list = hooks[kFixedUpdate];
    // Taken before the loop, so a component added during the pass waits for the next one.
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
      if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->objectActive_) continue;
      Call(c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
    RunRoutineList(fixedStepWaiters);
  }
  // After 16 steps the remaining time is dropped, so one long frame doesn't make the following
  // frames run at the limit too.
  if (steps == 16) fixedAccum = 0;
}

void World::RunStarts() {
  if (pendingStart.empty()) return;
  // The list is taken aside, so components enabled by a Start queue up for the next frame. A
  // component made in Update also gets its Start then, and no update reaches it before.
  auto list = std::move(pendingStart);
  pendingStart.clear();
  for (auto& h : list) {
    Component* c = h.get();
    if (!c || c->started_ || c->destroyed_) continue;
    if (!c->isActiveAndEnabled()) continue;  // starts when it is next enabled
    c->started_ = true;
    Call(c, "Start", [c] { c->Start(); });
  }
}

void World::RunUpdates(bool late) {
  // Components that don't override the method are called once, drop their hook, and leave a null
  // that the loop skips.
  auto& list = hooks[late ? kLateUpdate : kUpdate];
  std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // The component's own copy of its object's activity: one cache line per component.
    if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->objectActive_) continue;
    if (late)
      Call(c, "LateUpdate", [c] { c->LateUpdate(); });
    else
      Call(c, "Update", [c] { c->Update(); });
  }
}

void World::RunRoutines() {
  // This frame's candidates: the sleepers whose time has come and the routines that look every
  // frame, run in start order as one pass over every routine would.
  // The batch carries each start id, so ordering it reads no routine; sleepers that woke
  // together mostly come out in start order already.
  std::vector<Sleeper> batch;
  // Borrows last frame's buffer to save an allocation. Since the batch is local, routines
  // scheduled while it runs go into the emptied queues and wait for the next frame.
  batch.swap(spareBatch);
  batch.clear();
  // The wake time 0 is only a filler, as the batch is ordered by id alone.
  for (RoutineState* s : polled) batch.push_back({0, s->id, s});
  polled.clear();
  auto wake = [&batch](SleepQueue& queue, double now) {
    while (!queue.empty() && now + 1e-9 >= queue.front().until) {
      batch.push_back(queue.front());
      queue.pop();
    }
  };
  wake(sleepersGame, time);
  wake(sleepersReal, unscaled);
  if (batch.empty()) {
    spareBatch.swap(batch);
    return;
  }
  if (!std::is_sorted(batch.begin(), batch.end(), startedBefore))
    std::sort(batch.begin(), batch.end(), startedBefore);
  for (const Sleeper& entry : batch) {
    RoutineState* s = entry.state;
    s->queued = false;
    if (s->finished || s->stopped || !s->root) {
      // This stopped sleeper has now left its queue, so it no longer counts towards the next
      // pruning.
      if ((s->wait == WaitKind::GameTime || s->wait == WaitKind::RealTime) && staleSleepers > 0) --staleSleepers;
      Retire(s);
      continue;
    }
    bool ready = false;
    // A routine that has already run this frame is put back in its queue unchanged.
    if (s->lastResumeFrame != frame) {
      switch (s->wait) {
        case WaitKind::GameTime:
        case WaitKind::RealTime: ready = true; break;
        case WaitKind::Frame: ready = frame > s->frame; break;
        case WaitKind::Until:
        case WaitKind::While: {
          bool v = false;
          try {
            v = s->pred ? s->pred() : true;
          } catch (const std::exception& e) {
            log::error("Routine '" + s->name + "' wait condition failed: " + e.what());
            // The routine is out of its queue at this point, so StopRoutine can free the frame and
            // retire the state straight away.
            StopRoutine(s);
            continue;
          }
          // Until goes on when its condition is true, While when it is false.
          ready = s->wait == WaitKind::Until ? v : !v;
          break;
        }
        default: break;
      }
    }
    if (ready)
      Resume(s);
    else
      Schedule(s);
  }
  spareBatch.swap(batch);
  SweepRoutines();
}

// Resumes everything that waited for one event, in start order. The list is taken aside, so a
// routine that waits for the same event again is resumed at the next one and not in this pass.
// Unlike RunRoutines it doesn't look at the last resume frame, so a routine may run in Update's
// pass and again at the end of the frame.
void World::RunRoutineList(std::vector<RoutineState*>& list) {
  if (list.empty()) return;
  std::vector<RoutineState*> batch = std::move(list);
  list.clear();
  std::sort(batch.begin(), batch.end(), [](const RoutineState* a, const RoutineState* b) { return a->id < b->id; });
  for (RoutineState* s : batch) {
    s->queued = false;
    if (s->finished || s->stopped || !s->root) {
      Retire(s);
      continue;
    }
    Resume(s);
  }
  SweepRoutines();
}

// Frees finished states. It runs after a batch is done, when no loop holds pointers to them any
// more.
void World::SweepRoutines() {
  PruneSleepers();
  if (finishedRoutines.empty()) return;
  auto done = std::move(finishedRoutines);
  finishedRoutines.clear();
  for (RoutineState* s : done) {
    if (s->queued || s->running) {  // taken up again before the sweep; retired later
      s->retired = false;
      continue;
    }
    if (s->root) {
      auto h = s->root;
      s->root = {};
      h.destroy();
    }
    const std::size_t at = s->slot;
    if (at >= routines.size() || routines[at].get() != s) continue;
    if (at + 1 != routines.size()) {
      // The last state moves into the gap and learns its new slot. This changes the storage order,
      // which doesn't matter because batches are sorted by id.
      routines[at] = std::move(routines.back());
      routines[at]->slot = at;
    }
    routines.pop_back();
  }
}

void World::RunInvokes() {
  // Calls added by a callback lie beyond this count and come up next frame at the earliest.
  std::size_t n = invokes.size();
  bool anyDone = false;
  for (std::size_t i = 0; i < n; ++i) {
    InvokeState* inv = invokes[i].get();
    if (inv->cancelled) {
      anyDone = true;
      continue;
    }
    if (time + 1e-9 < inv->next) continue;
    if (inv->rate > 0) {
      // Counts from the planned time, so the rhythm doesn't drift: planned for 1.0 at a rate of
      // 0.5 and run at 1.2, the next call is due at 1.5, not 1.7. At most one call is made per
      // frame, even when several are due.
      inv->next += inv->rate;
    } else {
      inv->cancelled = true;
      // Taken off the owner's list before the call, so IsInvoking no longer counts it inside the
      // callback.
      std::erase(inv->owner->timers().invokes, inv);
      anyDone = true;
    }
    auto fn = inv->fn;  // the call may cancel and free its own entry later; keep a copy
    Call(inv->owner, "Invoke", [&] { fn(); });
  }
  if (anyDone) std::erase_if(invokes, [](const std::unique_ptr<InvokeState>& i) { return i->cancelled; });
}

// Runs near the end of the frame, when no update pass is in progress. A LoadScene request is
// served first, then the background load moves on by one frame.
void World::RunPendingLoads() {
  if (!pendingSyncLoad.empty()) {
    std::string name = std::move(pendingSyncLoad);
    pendingSyncLoad.clear();
    if (auto s = Build(name)) ReplaceActiveScene(std::move(s));
  }
  if (!pendingLoad) return;
  PendingLoad& p = *pendingLoad;
  if (!p.built) {
    if (p.framesLeft > 0) --p.framesLeft;
    // The wait fills the first 0.9 of the progress. With 5 load frames it reads 0.18 after the
    // first and 0.9 after the fifth, and stays there until activation is allowed.
    p.op->progress = p.totalFrames > 0 ? 0.9f * float(p.totalFrames - p.framesLeft) / float(p.totalFrames) : 0.9f;
    if (p.framesLeft <= 0) {
      p.staged = Build(p.op->sceneName);
      p.built = true;
      p.op->progress = 0.9f;
      if (!p.staged) {
        log::error("Scene '" + p.op->sceneName + "' couldn't be loaded because it is not registered");
        p.op->isDone = true;
        pendingLoad.reset();
        return;
      }
    }
  }
  if (p.built && p.op->allowSceneActivation) {
    auto op = p.op;
    auto staged = std::move(p.staged);
    // Cleared before the switch, because a component waking in the new scene may ask for another
    // load. From here on p refers to freed memory, so only op and staged are used.
    pendingLoad.reset();
    ReplaceActiveScene(std::move(staged));
    op->progress = 1.0f;
    op->isDone = true;
  }
}

// The lists are taken aside, so destroys asked for by OnDisable or OnDestroy wait for the next
// frame. Entries that aren't due yet go back. Delays count in game time, so a time scale of 0
// holds them up.
void World::RunDestroys() {
  if (!destroyComponents.empty()) {
    auto list = std::move(destroyComponents);
    destroyComponents.clear();
    for (auto& [h, at] : list) {
      if (!h) continue;
      if (time + 1e-9 >= at)
        DestroyComponentNow(h.get());
      else
        destroyComponents.emplace_back(h, at);
    }
  }
  if (!destroyObjects.empty()) {
    auto list = std::move(destroyObjects);
    destroyObjects.clear();
    for (auto& [h, at] : list) {
      if (!h) continue;
      if (time + 1e-9 >= at)
        DestroyNow(h.get());
      else
        destroyObjects.emplace_back(h, at);
    }
  }
}

// One frame; the order is part of what game code can rely on. inFrame makes LoadScene wait for
// RunPendingLoads instead of removing the scene in the middle of a pass.
void World::Step(double step) {
  inFrame = true;
  ++frame;
  udt = static_cast<float>(step);
  dt = static_cast<float>(step * timeScale);
  unscaled += step;
  time += step * timeScale;

  Input::BeginFrame();
  Platform::Flush();  // answers of the platform services arrive on the main thread, between frames
  RunFixedSteps();
  RunStarts();
  RunUpdates(false);
  RunRoutines();
  RunInvokes();
  afterUpdate.Invoke();
  RunUpdates(true);
  afterLateUpdate.Invoke();
  RunRoutineList(endOfFrameWaiters);
  RunPendingLoads();
  RunDestroys();
  // Quitting is announced at the end of a frame and only once, since quit then stays set until a
  // reset.
  if (quitPending && !quit) {
    quitPending = false;
    std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = components[i];
      if (c && c->awakened_ && !c->destroyed_) Call(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
    quit = true;
  }
  // Comes last, since moving components to new indexes during one of the passes above would make
  // it skip some.
  Compact();
  inFrame = false;
}

}  // namespace detail

using detail::World;

// ---- Object / Component -------------------------------------------------------------------

Object::~Object() { life_->alive = false; }

Component::Component() = default;
Component::~Component() = default;

namespace {
// Slabs of equal slots, one list per size in steps of 16 bytes; freed slots are reused, never
// given back. Sanitizer builds use the ordinary heap so a use after free is still caught.
class ComponentPool {
 public:
  // 32 sizes of 16 bytes cover components of up to 512 bytes; larger ones use the ordinary heap.
  static constexpr std::size_t kGrain = 16, kSizes = 32, kSlab = 64 * 1024;
  void* allocate(std::size_t n) {
    const std::size_t k = sizeClass(n);
    if (k >= kSizes) return ::operator new(n);
    std::lock_guard lock(mutex_);
    if (Slot* s = free_[k]) {
      free_[k] = s->next;
      return s;
    }
    const std::size_t bytes = (k + 1) * kGrain;
    // The rest of a slab too small for one more slot is given up. Before the first slab both
    // pointers are null, so the difference is 0 and this branch allocates it.
    if (static_cast<std::size_t>(end_[k] - next_[k]) < bytes) {
      next_[k] = static_cast<char*>(::operator new(kSlab));
      end_[k] = next_[k] + kSlab;
    }
    void* p = next_[k];
    next_[k] += bytes;
    return p;
  }
  // The size must be the one passed to allocate, because it alone decides which list the slot
  // joins.
  void release(void* p, std::size_t n) noexcept {
    const std::size_t k = sizeClass(n);
    if (k >= kSizes) {
      ::operator delete(p);
      return;
    }
    std::lock_guard lock(mutex_);
    auto* s = static_cast<Slot*>(p);
    s->next = free_[k];
    free_[k] = s;
  }

 private:
  // A free slot holds the link in its own memory, so the lists need no extra storage; even the
  // smallest slot of 16 bytes has room for it.
  struct Slot {
    Slot* next;
  };
  // Rounds up to the next grain: 1 to 16 bytes give 0, 17 gives 1 and 512 gives 31.
  static std::size_t sizeClass(std::size_t n) { return n == 0 ? 0 : (n - 1) / kGrain; }
  std::mutex mutex_;
  Slot* free_[kSizes] = {};
  char* next_[kSizes] = {};
  char* end_[kSizes] = {};
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolComponents = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolComponents = false;
#else
constexpr bool kPoolComponents = true;
#endif
#else
constexpr bool kPoolComponents = true;
#endif

ComponentPool& componentPool() {
  static auto* pool = new ComponentPool;  // outlives every static that may still free a component
  return *pool;
}
}  // namespace

void* Component::operator new(std::size_t size) {
  return kPoolComponents ? componentPool().allocate(size) : ::operator new(size);
}

void Component::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (kPoolComponents)
    componentPool().release(p, size);
  else
    ::operator delete(p);
}

// Reached when a class doesn't override the method: the first call takes the component off that
// list. An override that calls the base version would therefore end its own updates.
void Component::Update() { World::get().DropHook(this, World::kUpdate); }
void Component::LateUpdate() { World::get().DropHook(this, World::kLateUpdate); }
void Component::FixedUpdate() { World::get().DropHook(this, World::kFixedUpdate); }

const std::string& Component::name() const {
  static const std::string none;
  return gameObject_ ? gameObject_->name() : none;
}

// On an inactive object only the flag changes, and Activate acts on it later. enabledCalled_ pairs
// each OnEnable with one OnDisable. Disabling a component doesn't stop its routines; deactivating
// its object does.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  auto& w = World::get();
  if (!gameObject_ || !gameObject_->activeInHierarchy_ || destroyed_) return;
  if (enabled && !enabledCalled_) {
    enabledCalled_ = true;
    w.Call(this, "OnEnable", [this] { OnEnable(); });
    if (!started_) w.pendingStart.emplace_back(this);
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    w.Call(this, "OnDisable", [this] { OnDisable(); });
  }
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
  if (!routine.valid()) return {};
  if (!gameObject_ || !gameObject_->activeInHierarchy_ || destroyed_) {
    log::warning("Coroutine couldn't be started because the game object '" + this->name() + "' is inactive");
    return {};
  }
  auto& w = World::get();
  auto state = std::make_unique<detail::RoutineState>();
  auto* s = state.get();
  // Ids grow in start order, and the batches are sorted by them.
  s->id = w.nextRoutineId++;
  s->owner = this;
  s->name = std::move(name);
  auto h = routine.release();
  // Ties the coroutine to its state in both directions before the first resume, as the body may
  // reach its first wait during that very call.
  h.promise().state = s;
  s->root = h;
  s->leaf = h;
  s->slot = w.routines.size();
  w.routines.push_back(std::move(state));
  timers().AddRoutine(s);
  RoutineHandle handle{s->id};
  // Runs at once until its first wait, so the returned handle may already be finished. That run
  // may destroy this component (a reply that loads a scene), which then stopped the routine and
  // left it ownerless: from here on only the state is touched, never this.
  s->running = true;
  s->leaf.resume();
  s->running = false;
  if (s->finished || s->stopped) {
    s->stopped = true;
    if (Component* owner = s->owner) {
      owner->timers().RemoveRoutine(s);
      s->owner = nullptr;
    }
    if (s->root) {
      auto r = s->root;
      s->root = {};
      r.destroy();
    }
    w.Retire(s);
  } else {
    w.Schedule(s);
  }
  return handle;
}

void Component::StopCoroutine(RoutineHandle handle) {
  if (!timers_) return;
  for (auto* s : timers_->routines)
    if (s && s->id == handle.id) {
      World::get().StopRoutine(s);
      // Returns at once, because StopRoutine has changed the list this loop walks.
      return;
    }
}

// Stops all of this component's routines with that name. It walks a copy because each stop alters
// the owner's list.
void Component::StopCoroutine(std::string_view name) {
  if (!timers_) return;
  auto list = timers_->routines;
  for (auto* s : list)
    if (s && s->name == name) World::get().StopRoutine(s);
}

void Component::StopAllCoroutines() { World::get().StopRoutinesOf(this); }

bool Component::IsRunning(RoutineHandle handle) const {
  if (!timers_) return false;
  for (auto* s : timers_->routines)
    if (s && s->id == handle.id && !s->stopped && !s->finished) return true;
  return false;
}

void Component::Invoke(std::string name, double delay, std::function<void()> fn) {
  // A rate that isn't positive marks a single call.
  InvokeRepeating(std::move(name), delay, -1, std::move(fn));
}

// Works on inactive objects too; only a destroyed component is refused. A negative delay counts as
// 0, and such a call made during Update is already due when RunInvokes runs in the same frame.
void Component::InvokeRepeating(std::string name, double delay, double rate, std::function<void()> fn) {
  if (destroyed_) return;
  auto& w = World::get();
  auto inv = std::make_unique<detail::InvokeState>();
  inv->id = w.nextInvokeId++;
  inv->owner = this;
  inv->name = std::move(name);
  inv->next = w.time + std::max(0.0, delay);
  inv->rate = rate;
  inv->fn = std::move(fn);
  timers().invokes.push_back(inv.get());
  w.invokes.push_back(std::move(inv));
}

void Component::CancelInvoke() { World::get().CancelInvokesOf(this); }

void Component::CancelInvoke(std::string_view name) {
  if (!timers_) return;
  // The entry leaves the owner's list now, while the world's copy is only marked and freed by
  // RunInvokes.
  std::erase_if(timers_->invokes, [&](detail::InvokeState* i) {
    if (i->name != name) return false;
    i->cancelled = true;
    return true;
  });
}

bool Component::IsInvoking() const { return timers_ && !timers_->invokes.empty(); }

std::size_t Component::RunningRoutines() const { return timers_ ? timers_->RoutineCount() : 0; }

// Created at first use, so a component without routines or delayed calls carries only an empty
// pointer; the query methods test for that.
detail::Timers& Component::timers() {
  if (!timers_) timers_ = std::make_unique<detail::Timers>();
  return *timers_;
}

bool Component::IsInvoking(std::string_view name) const {
  if (!timers_) return false;
  for (auto* i : timers_->invokes)
    if (i->name == name) return true;
  return false;
}

// ---- GameObject ---------------------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  static std::uint32_t next = 0;
  serial_ = ++next;  // 0 stays "no object"
}
GameObject::~GameObject() = default;

// A child takes over its parent's scene and activity. A root goes to the scene being built if
// there is one, else to the active scene. The activity is set directly, without callbacks, because
// the new object has no components yet.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto& w = World::get();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  if (parent) {
    go->parent_ = parent;
    go->scene_ = parent->scene_;
    parent->children_.push_back(std::move(owned));
    go->setActiveInHierarchy(parent->activeInHierarchy_);
  } else {
    Scene* s = w.building ? w.building : w.active.get();
    go->scene_ = s;
    s->roots_.push_back(std::move(owned));
    go->setActiveInHierarchy(s->live_);
  }
  return go;
}

// On an active object Awake and OnEnable run before this returns, and Start follows in a later
// RunStarts. On an inactive one, or in a scene that isn't live, they wait for Activate.
void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  auto& w = World::get();
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->objectActive_ = activeInHierarchy_;
  components_.push_back(std::move(c));
  w.Register(raw);
  if (activeInHierarchy_) {
    raw->awakened_ = true;
    w.Call(raw, "Awake", [raw] { raw->Awake(); });
    // Checked again because Awake may have switched off the object or the component, or already
    // brought OnEnable about.
    if (activeInHierarchy_ && raw->enabled_ && !raw->destroyed_ && !raw->enabledCalled_) {
      raw->enabledCalled_ = true;
      w.Call(raw, "OnEnable", [raw] { raw->OnEnable(); });
      w.pendingStart.emplace_back(raw);
    }
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->live_));
}

// Recomputes whether the object is active from its own switch, its parent and its scene, then
// passes the result down. Components of the object get their callbacks before those of its
// children.
void GameObject::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive && scene_ && scene_->live_ && alive();
  auto& w = World::get();
  if (now == activeInHierarchy_) {
    // Nothing changes here, but a scene going live still has to reach the children.
    if (now)
      for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject* ch = children_[i].get();
        if (ch->activeSelf_ && !ch->activeInHierarchy_) ch->RefreshActive(true);
      }
    return;
  }
  setActiveInHierarchy(now);
  if (now) {
    w.Activate(this);
    // A callback has switched the object off again; that nested call has already dealt with the
    // children.
    if (!activeInHierarchy_) return;
  } else {
    w.Deactivate(this);
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (now && !activeInHierarchy_) return;
    children_[i]->RefreshActive(activeInHierarchy_);
  }
}

// Moves the whole tree, even when called on a child. For a tree taken from a scene still being
// built, the last line brings Awake and OnEnable at once, because the persistent scene is live.
void GameObject::DontDestroyOnLoad() {
  GameObject* r = root();
  auto& w = World::get();
  Scene* from = r->scene_;
  if (from == w.persistent.get()) return;
  for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it) {
    if (it->get() == r) {
      auto owned = std::move(*it);
      from->roots_.erase(it);
      w.persistent->roots_.push_back(std::move(owned));
      break;
    }
  }
  r->Walk([&](GameObject& g) { g.scene_ = w.persistent.get(); }, true);
  ++w.scanEpoch;
  r->RefreshActive(true);
}

namespace {
// Turns counter-clockwise, so 90 degrees takes (1, 0) to (0, 1); z is unchanged.
Vec3 rotateZ(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * 3.14159265358979f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// Returns the kept placement while transformVersion_ is the one it was computed for; setPosition
// and SetParent raise that number.
const GameObject::Placement& GameObject::placement() const {
  if (placedAt_ == transformVersion_) return placement_;
  // From the parent's own placement, itself kept: no walk up the parents.
  Placement p;
  if (!parent_) {
    p.position = localPosition_;
    p.scale = localScale_;
    p.rotationZ = localEuler_.z;
  } else {
    const Placement& up = parent_->placement();
    // The local position is scaled, then rotated, then moved. Under a parent at (10, 0) with scale
    // 2 and a turn of 90 degrees, local (3, 0) becomes (6, 0), then (0, 6), and ends at (10, 6).
    p.position = up.position + rotateZ(localPosition_.scaled(up.scale), up.rotationZ);
    p.scale = localScale_.scaled(up.scale);
    p.rotationZ = localEuler_.z + up.rotationZ;
  }
  placement_ = p;
  placedAt_ = transformVersion_;
  return placement_;
}

float GameObject::worldRotationZ() const { return placement().rotationZ; }
Vec3 GameObject::lossyScale() const { return placement().scale; }
Vec3 GameObject::position() const { return placement().position; }

// Undoes the steps of placement in reverse: subtract, turn back, divide. An axis on which the
// parent's scale is 0 can't be undone, so its local value becomes 0.
void GameObject::setPosition(Vec3 world) {
  ++transformVersion_;
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  Vec3 d = rotateZ(world - parent_->position(), -parent_->worldRotationZ());
  Vec3 s = parent_->lossyScale();
  localPosition_ = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

// Does nothing for the current parent, the object itself or one of its descendants, since the last
// two would make a loop in the tree. With worldPositionStays only the position is kept; local
// rotation and scale stay as they are and now act under the new parent.
void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  auto& w = World::get();
  // Read before the object is unlinked, while the old parent still determines it.
  Vec3 world = position();
  std::unique_ptr<GameObject> owned;
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      owned = std::move(*it);
      from.erase(it);
      break;
    }
  if (!owned) return;
  ++transformVersion_;
  parent_ = parent;
  // Without a parent the object joins the active scene, even if it came from the persistent one.
  Scene* target = parent ? parent->scene_ : (w.active.get());
  if (parent)
    parent->children_.push_back(std::move(owned));
  else
    target->roots_.push_back(std::move(owned));
  if (scene_ != target) ++w.scanEpoch;
  Walk([&](GameObject& g) { g.scene_ = target; }, true);
  if (worldPositionStays) setPosition(world);
  RefreshActive(parent ? parent->activeInHierarchy_ : target->live_);
}

std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

std::size_t GameObject::siblingIndex() const {
  const auto& v = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].get() == this) return i;
  return 0;
}

// The index is the final place, and one past the end means last, which SetAsLastSibling uses. From
// place 1 to 3 of four, the object is taken out and put back at the end of the remaining three.
void GameObject::SetSiblingIndex(std::size_t index) {
  auto& v = parent_ ? parent_->children_ : scene_->roots_;
  std::size_t cur = siblingIndex();
  if (index >= v.size()) index = v.size() - 1;
  if (cur == index) return;
  auto owned = std::move(v[cur]);
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(cur));
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(~std::size_t{0}); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

GameObject* GameObject::root() {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

// Follows one name per level: "a/b" is the child b of the direct child a. Inactive children are
// found too, only the first living match on each level is followed, and an empty path gives the
// object itself.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == part && c->alive()) {
        next = c.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
  return p;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (g == ancestor) return true;
  return false;
}

// Visits an object before its children. Without includeInactive, an inactive object ends its whole
// branch.
void GameObject::Walk(const std::function<void(GameObject&)>& fn, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return;
  fn(*this);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(fn, includeInactive);
}

// Only queues the object. RunDestroys removes it at the end of a frame, even with a delay of 0, so
// it can still be used for the rest of the current pass.
void Destroy(GameObject* object, double delay) {
  if (!object || !object->alive()) return;
  auto& w = World::get();
  w.destroyObjects.emplace_back(object, w.time + delay);
}

void Destroy(Component* component, double delay) {
  if (!component || !component->alive()) return;
  auto& w = World::get();
  w.destroyComponents.emplace_back(component, w.time + delay);
}

void DestroyImmediate(GameObject* object) { World::get().DestroyNow(object); }

// ---- Scenes -------------------------------------------------------------------------------

Scene::~Scene() = default;

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

// With a slash the first part must name a root, and roots of the same name are tried in turn. A
// plain name is searched at any depth, parents before children.
GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
  auto slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& r : roots_)
      if (r->name() == first && r->alive()) {
        GameObject* g = r->Find(nameOrPath.substr(slash + 1));
        if (g && (includeInactive || g->activeInHierarchy())) return g;
      }
    return nullptr;
  }
  GameObject* found = nullptr;
  for (auto& r : roots_) {
    r->Walk(
        [&](GameObject& g) {
          // Walk can't be ended early, so the test on found keeps the first match.
          if (!found && g.name() == nameOrPath && g.alive()) found = &g;
        },
        includeInactive);
    if (found) break;
  }
  return found;
}

void SceneManager::Register(const std::string& name, Builder builder) {
  World::get().builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
  auto& b = World::get().builders;
  return b.find(name) != b.end();
}

// During a frame only the name is kept, so a second request in the same frame replaces the first.
// Outside a frame the switch is finished when this returns.
void SceneManager::LoadScene(const std::string& name) {
  auto& w = World::get();
  if (!IsRegistered(name)) {
    log::error("Scene '" + name + "' couldn't be loaded because it is not registered");
    return;
  }
  if (w.inFrame) {
    w.pendingSyncLoad = name;
  } else if (auto s = w.Build(name)) {
    w.ReplaceActiveScene(std::move(s));
  }
}

// The name isn't checked here; an unregistered one is reported when the scene is due to be built,
// and the operation is then marked done.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto& w = World::get();
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  w.pendingLoad = std::make_unique<detail::PendingLoad>();
  w.pendingLoad->op = op;
  w.pendingLoad->framesLeft = w.loadFrames;
  w.pendingLoad->totalFrames = w.loadFrames;
  return op;
}

Scene* SceneManager::GetActiveScene() { return World::get().active.get(); }
std::string SceneManager::ActiveSceneName() { return World::get().active->name(); }
Scene* SceneManager::PersistentScene() { return World::get().persistent.get(); }
void SceneManager::SetLoadFrames(int frames) { World::get().loadFrames = std::max(0, frames); }
Event<Scene&>& SceneManager::sceneLoaded() { return World::get().sceneLoaded; }

GameObject* FindObject(std::string_view nameOrPath) {
  auto& w = World::get();
  // A scene's builder looks for what it has just made, not for the namesake in the scene it
  // replaces (a background load builds while the old scene is still the active one).
  // Its objects are not live yet, so "active" is read from their own switches.
  if (w.building)
    if (auto* g = w.building->Find(nameOrPath, true)) {
      bool on = true;
      for (const GameObject* o = g; o && on; o = o->parent()) on = o->activeSelf();
      if (on) return g;
    }
  if (auto* g = w.active->Find(nameOrPath)) return g;
  return w.persistent->Find(nameOrPath);
}

void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) {
  auto& w = World::get();
  for (Scene* s : {w.active.get(), w.persistent.get()}) {
    auto roots = s->roots();
    for (GameObject* r : roots) r->Walk(fn, includeInactive);
  }
}

// Components in scenes that aren't live are left out even with includeInactive. The count is taken
// first, so components added by the callback aren't visited.
void ForEachComponent(const std::function<void(Component&)>& fn, bool includeInactive) {
  auto& w = World::get();
  std::size_t n = w.components.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = w.components[i];
    if (!c || c->destroyed()) continue;
    GameObject* go = c->gameObject();
    if (!go->scene() || !go->scene()->isLive()) continue;
    if (!includeInactive && !c->isActiveAndEnabled()) continue;
    fn(*c);
  }
}

// Finds the first live match and remembers its place, so the next call starts there and rejected
// slots aren't tested again. New components are added at the end and can't be missed; a change
// that could bring an earlier slot back into play raises scanEpoch. A match must therefore depend
// on something that doesn't change, such as the type.
Component* ScanLiveComponents(ComponentScan& scan, bool (*match)(const Component&)) {
  auto& w = World::get();
  if (scan.epoch != w.scanEpoch) {
    scan.epoch = w.scanEpoch;
    scan.next = 0;
  }
  for (const std::size_t n = w.components.size(); scan.next < n; ++scan.next) {
    Component* c = w.components[scan.next];
    if (!c || c->destroyed()) continue;
    GameObject* go = c->gameObject();
    if (!go->scene() || !go->scene()->isLive()) continue;  // its scene going live starts the scan over
    if (match(*c)) return c;
  }
  return nullptr;
}

// ---- Engine, Time, Application ------------------------------------------------------------

void Engine::Reset(bool clearScenes) { World::get().Reset(clearScenes); }

// _Exit runs no destructors and flushes nothing, so that is done here by hand. Scenes go first, so
// that OnDestroy can still write to the store and the log.
void Engine::Exit(int status) {
  World::get().TearDownScenes();
  Prefs::Use(nullptr);  // closes a file store cleanly, so the next start takes it for a clean end
  log::flush();
  std::fflush(nullptr);
  std::_Exit(status);
}
void Engine::Step(double dt) { World::get().Step(dt); }

double Engine::FrameStep() {
  auto& w = World::get();
  if (w.frameStepOverride > 0) return w.frameStepOverride;
  return w.targetFps > 0 ? 1.0 / w.targetFps : 1.0 / 60.0;
}

void Engine::SetFrameStepOverride(double dt) { World::get().frameStepOverride = dt; }

// Counts game time: at 60 frames a second, one second takes 60 steps, and 120 at a time scale of
// 0.5.
void Engine::RunSeconds(double seconds) {
  auto& w = World::get();
  double end = w.time + seconds - 1e-9;
  while (w.time < end && !w.quit) {
    double step = FrameStep();
    w.Step(step);
    if (w.timeScale <= 0) break;  // a paused clock would never reach the end
  }
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !World::get().quit; ++i) Step(FrameStep());
}

Event<>& Engine::afterUpdate() { return World::get().afterUpdate; }
Event<>& Engine::afterLateUpdate() { return World::get().afterLateUpdate; }
Event<>& Engine::onReset() { return World::get().onReset; }
void Engine::RegisterStaticReset(std::function<void()> reset) { World::get().staticResets.push_back(std::move(reset)); }
// Counts registered components, not GameObjects.
std::uint64_t Engine::objectCount() { return World::get().components.size() - World::get().nullSlots; }

double Time::time() { return World::get().time; }
double Time::unscaledTime() { return World::get().unscaled; }
double Time::timeSinceLevelLoad() { return World::get().time - World::get().levelLoadTime; }
float Time::deltaTime() { return World::get().dt; }
float Time::unscaledDeltaTime() { return World::get().udt; }
float Time::timeScale() { return World::get().timeScale; }
void Time::setTimeScale(float s) { World::get().timeScale = std::max(0.0f, s); }
std::uint64_t Time::frameCount() { return World::get().frame; }
double Time::fixedTime() { return World::get().fixedTime; }

int Application::targetFrameRate() { return World::get().targetFps; }
void Application::setTargetFrameRate(int fps) { World::get().targetFps = fps; }
int Application::vSyncCount() { return World::get().vsync; }
void Application::setVSyncCount(int c) { World::get().vsync = c; }
bool Application::isPaused() { return World::get().paused; }

// Sets the flag and tells the active, enabled components. Step doesn't read the flag, and a
// repeated call with the same value sends the notice again.
void Application::SetPaused(bool paused) {
  auto& w = World::get();
  w.paused = paused;
  std::size_t n = w.components.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = w.components[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    w.Call(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  }
}

// Takes effect at the end of the running frame, or of the next one when called between frames.
void Application::Quit() { World::get().quitPending = true; }
bool Application::quitRequested() { return World::get().quit; }

// Method names are compared by address first and then by text, because equal string literals may
// lie at different addresses. A null method equals only another null.
bool HandlerKey::operator==(const HandlerKey& o) const {
  if (owner != o.owner) return false;
  if (method == o.method) return true;
  if (!method || !o.method) return false;
  return std::string_view(method) == std::string_view(o.method);
}

}  // namespace eng
