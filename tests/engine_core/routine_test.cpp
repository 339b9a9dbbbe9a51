/*
 * Checks how coroutines and delayed calls owned by a component start, wait, wake, stop and fail.
 * The test components write what they did into counters or lists, and the tests move the clock
 * with RunFrames or RunSeconds before comparing. Starting a routine runs it at once up to its
 * first wait; after that it advances only as frames pass. Routines end when their object is
 * deactivated, while delayed calls last until they are cancelled or the owner is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/object.h"
#include "engine/routine.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Holds sample routines for most tests below. Coroutines raise ticks and delayed calls raise
// invoked, so the two can be told apart when both run on one component.
struct Ticker : Component {
  int ticks = 0;
  int invoked = 0;
  std::vector<std::string> steps;
  bool flag = false;

  // Has no end of its own: it runs until it is stopped or its owner is deactivated or destroyed. A
  // tick is counted only after a full second has passed.
  Routine EverySecond() {
    for (;;) {
      co_await Wait(1.0);
      ++ticks;
    }
  }
  // The entries on both sides of the wait show when the child starts and when it is resumed.
  Routine Child(std::string tag) {
    steps.push_back(tag + ":in");
    co_await NextFrame();
    steps.push_back(tag + ":out");
  }
  Routine Parent() {
    steps.push_back("p:start");
    co_await Child("c1");
    co_await Child("c2");
    steps.push_back("p:end");
  }
  Routine WaitsForFlag() {
    co_await Until([this] { return flag; });
    steps.push_back("flag");
  }
  Routine RealTime() {
    co_await WaitRealtime(1.0);
    steps.push_back("real");
  }
  Routine GameTime() {
    co_await Wait(1.0);
    steps.push_back("game");
  }
  // Records the frame number after each wait, so a test can see which frame resumed it.
  Routine EndOfFrameThenFrame() {
    co_await EndOfFrame();
    steps.push_back("eof:" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    steps.push_back("next:" + std::to_string(Time::frameCount()));
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("broken");
  }
  Routine ParentOfThrower() {
    co_await Throws();
    steps.push_back("after-throw");
  }
  // Stopping does not unwind the running body: it carries on to the next co_await and is never
  // resumed from there.
  Routine StopsItself() {
    steps.push_back("before");
    StopAllCoroutines();
    co_await NextFrame();
    steps.push_back("never");
  }
};

class RoutineTest : public sky::test::EngineTest {
 protected:
  Ticker* MakeTicker() { return GameObject::Create("T")->AddComponent<Ticker>(); }
};

TEST_F(RoutineTest, WaitCountsGameSeconds) {
  auto* t = MakeTicker();
  t->StartCoroutine(t->EverySecond());
  RunSeconds(10.0);
  EXPECT_EQ(t->ticks, 10);
}

TEST_F(RoutineTest, ManyGameSecondsRunFastOnTheVirtualClock) {
  auto* t = MakeTicker();
  t->StartCoroutine(t->EverySecond());
  RunSeconds(180.0);
  EXPECT_EQ(t->ticks, 180);
  // The tolerance is slightly more than one frame, 1/60 s or about 0.017.
  EXPECT_NEAR(Time::time(), 180.0, 0.02);
}

TEST_F(RoutineTest, NestedRoutinesRunInOrder) {
  auto* t = MakeTicker();
  t->StartCoroutine(t->Parent());
  // No frame has run yet: the start goes straight through the parent into the first child, up to
  // that child's wait.
  EXPECT_EQ(t->steps, (std::vector<std::string>{"p:start", "c1:in"}));
  RunFrames(3);
  EXPECT_EQ(t->steps, (std::vector<std::string>{"p:start", "c1:in", "c1:out", "c2:in", "c2:out", "p:end"}));
  EXPECT_EQ(t->RunningRoutines(), 0u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButNotDelayedCalls) {
  auto* t = MakeTicker();
  t->StartCoroutine(t->EverySecond());
  // Started beside the coroutine with the same period, so the two counts differ only through the
  // deactivation.
  t->InvokeRepeating("tick", 1.0, 1.0, [t] { ++t->invoked; });
  RunSeconds(2.0);
  t->gameObject()->SetActive(false);
  RunSeconds(3.0);
  EXPECT_EQ(t->ticks, 2);
  // Two calls came before the deactivation and three after it, while ticks stayed at 2.
  EXPECT_EQ(t->invoked, 5);
  EXPECT_EQ(t->RunningRoutines(), 0u);
  t->gameObject()->SetActive(true);
  RunSeconds(2.0);
  EXPECT_EQ(t->ticks, 2);  // not restarted by activation
}

TEST_F(RoutineTest, DestroyStopsDelayedCalls) {
  auto* t = MakeTicker();
  int calls = 0;
  t->Invoke("later", 2.0, [&] { ++calls; });
  EXPECT_TRUE(t->IsInvoking("later"));
  Destroy(t->gameObject());
  // Runs past the two second delay, so a call that survived the destruction would have been
  // counted.
  RunSeconds(3.0);
  EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, StopByHandleByNameAndAll) {
  auto* t = MakeTicker();
  auto a = t->StartCoroutine(t->EverySecond(), "a");
  t->StartCoroutine(t->EverySecond(), "b");
  // Names need not be unique: stopping "b" below ends both routines, taking the count from 2 to 0.
  t->StartCoroutine(t->EverySecond(), "b");
  EXPECT_EQ(t->RunningRoutines(), 3u);
  t->StopCoroutine(a);
  EXPECT_FALSE(t->IsRunning(a));
  EXPECT_EQ(t->RunningRoutines(), 2u);
  t->StopCoroutine("b");
  EXPECT_EQ(t->RunningRoutines(), 0u);
  t->StartCoroutine(t->EverySecond());
  t->StopAllCoroutines();
  RunSeconds(2.0);
  EXPECT_EQ(t->ticks, 0);
}

TEST_F(RoutineTest, CancelInvokeByName) {
  auto* t = MakeTicker();
  int a = 0, b = 0;
  t->Invoke("a", 1.0, [&] { ++a; });
  t->Invoke("b", 1.0, [&] { ++b; });
  t->CancelInvoke("a");
  RunSeconds(2.0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  // Without a name this asks about any pending call; "b" has fired and "a" was cancelled.
  EXPECT_FALSE(t->IsInvoking());
}

TEST_F(RoutineTest, PredicateEndOfFrameAndRealTime) {
  auto* t = MakeTicker();
  t->StartCoroutine(t->WaitsForFlag());
  t->StartCoroutine(t->EndOfFrameThenFrame());
  RunFrames(3);
  // EndOfFrame resumes within frame 1 and NextFrame in frame 2. The flag routine is still waiting
  // and has written nothing.
  EXPECT_EQ(t->steps, (std::vector<std::string>{"eof:1", "next:2"}));
  t->flag = true;
  // The predicate is looked at again as frames run, so a flag set between frames is noticed in the
  // next one.
  RunFrames(1);
  EXPECT_EQ(t->steps.back(), "flag");

  t->steps.clear();
  Time::setTimeScale(0.5f);
  t->StartCoroutine(t->RealTime());
  t->StartCoroutine(t->GameTime());
  // The extra frame carries the clock safely past the second. After 61 frames about 0.51 game
  // seconds have passed, after 122 about 1.02, so the game wait ends only in the second batch.
  RunFrames(61);  // one real second, half a game second
  EXPECT_EQ(t->steps, (std::vector<std::string>{"real"}));
  RunFrames(61);
  EXPECT_EQ(t->steps, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, FailingRoutineStopsWithoutResumingItsParent) {
  auto* t = MakeTicker();
  t->StartCoroutine(t->ParentOfThrower(), "p");
  RunFrames(3);
  EXPECT_TRUE(t->steps.empty());
  // The waiting parent is removed together with the routine that threw, so nothing stays behind
  // asleep.
  EXPECT_EQ(t->RunningRoutines(), 0u);
  EXPECT_TRUE(Logged("broken"));
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
  auto* t = MakeTicker();
  t->StartCoroutine(t->StopsItself());
  RunFrames(3);
  EXPECT_EQ(t->steps, (std::vector<std::string>{"before"}));
}

// Scribbles over its memory when freed, so code that touches it after its destruction fails
// at once instead of by chance.
struct DiesInFirstRun : Component {
  // Runs after the destructors, when the memory holds no live object, and then hands the block on
  // to the base class to be freed.
  static void operator delete(void* p, std::size_t n) {
    // Each word a different address nothing can read: a vector here has begin != end.
    for (std::size_t i = 0; i + sizeof(std::uintptr_t) <= n; i += sizeof(std::uintptr_t)) {
      const std::uintptr_t v = 0xA5A5A5A5A5A50000ull + i * 0x1000;
      // Copied as bytes, since no integer object lives at this place in the block.
      std::memcpy(static_cast<char*>(p) + i, &v, sizeof v);
    }
    Component::operator delete(p, n);
  }
  // Static because it is read after the component has been freed.
  static inline int laterSteps = 0;
  // The owner is gone once DestroyImmediate returns, while this body is still running, so nothing
  // after that line may use a member of the object.
  Routine DestroysOwnerThenWaits() {
    DestroyImmediate(gameObject());
    co_await NextFrame();
    ++laterSteps;
  }
  Routine DestroysOwnerAndEnds() {
    DestroyImmediate(gameObject());
    co_return;
  }
};

TEST_F(RoutineTest, FirstRunThatDestroysItsOwnerLeavesTheOwnerAlone) {
  // One pass suspends after the destruction and the other finishes within the first run, so both
  // ways out of StartCoroutine are covered.
  for (bool waits : {true, false}) {
    SCOPED_TRACE(waits ? "waits after the destroy" : "ends after the destroy");
    DiesInFirstRun::laterSteps = 0;
    auto* t = MakeTicker();
    // A routine on another object, which must keep ticking to show that the scheduler still works
    // afterwards.
    t->StartCoroutine(t->EverySecond());
    auto* dies = GameObject::Create("Dies")->AddComponent<DiesInFirstRun>();
    Handle<DiesInFirstRun> handle(dies);
    RoutineHandle started =
        dies->StartCoroutine(waits ? dies->DestroysOwnerThenWaits() : dies->DestroysOwnerAndEnds(), "dies");
    // The returned handle is set even though the owner has already been destroyed, as the next
    // line shows.
    EXPECT_TRUE(started);
    EXPECT_FALSE(handle);
    RunSeconds(2.0);
    EXPECT_EQ(DiesInFirstRun::laterSteps, 0);
    EXPECT_EQ(t->ticks, 2);
    // Removes this pass's ticker so that it does not run on into the next pass.
    Destroy(t->gameObject());
    RunFrames(1);
  }
}

TEST_F(RoutineTest, RoutinesWakingInOneFrameRunInTheirStartOrder) {
  struct Order : Component {
    std::vector<std::string>* out = nullptr;
    bool* flag = nullptr;
    // The tag is taken by value: a reference to the caller's temporary would dangle once the
    // routine is suspended.
    Routine Sleeps(double seconds, std::string tag) {
      co_await Wait(seconds);
      out->push_back(tag);
    }
    Routine Looks(std::string tag) {
      co_await Until([this] { return *flag; });
      out->push_back(tag);
    }
    Routine Frames(std::string tag) {
      co_await NextFrame();
      out->push_back(tag);
    }
  };
  std::vector<std::string> out;
  bool flag = false;
  auto* o = GameObject::Create("O")->AddComponent<Order>();
  // Both pointers refer to locals of the test and must be set before a routine wakes and follows
  // them.
  o->out = &out;
  o->flag = &flag;
  // The later waits wake no later in time, yet run after the earlier-started ones.
  o->StartCoroutine(o->Sleeps(1.0, "a"));
  o->StartCoroutine(o->Looks("b"));
  o->StartCoroutine(o->Sleeps(0.999, "c"));
  o->StartCoroutine(o->Sleeps(0.995, "d"));
  // Stops short of the earliest wake time, 0.995. At sixty frames a second the next frame takes
  // the clock from about 0.983 to 1.0, so all three sleepers fall due in that single frame.
  RunSeconds(0.98);
  EXPECT_TRUE(out.empty());
  flag = true;
  // Started last, so it comes last, although it is due in the same frame as the others.
  o->StartCoroutine(o->Frames("e"));
  RunFrames(1);
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(o->RunningRoutines(), 0u);
}

// Sleepers that fall asleep in wake order and out of it, some again after waking, some stopped
// while asleep: each wakes at its own time, ties in start order.
TEST_F(RoutineTest, SleepersWakeByTimeThenStartOrder) {
  struct Sleeps : Component {
    std::vector<std::string>* out = nullptr;
    Routine Twice(double first, double second, std::string tag) {
      co_await Wait(first);
      out->push_back(tag + "1");
      co_await Wait(second);
      out->push_back(tag + "2");
    }
  };
  std::vector<std::string> out;
  auto* o = GameObject::Create("O")->AddComponent<Sleeps>();
  o->out = &out;
  o->StartCoroutine(o->Twice(0.2, 0.9, "a"));
  o->StartCoroutine(o->Twice(0.5, 0.1, "b"));
  o->StartCoroutine(o->Twice(0.1, 0.3, "c"));
  auto stopped = o->StartCoroutine(o->Twice(0.3, 0.1, "x"));
  o->StartCoroutine(o->Twice(0.5, 0.5, "d"));
  o->StartCoroutine(o->Twice(0.2, 0.6, "e"));
  // Stopped before its first wake at 0.3, so neither "x1" nor "x2" may appear.
  o->StopCoroutine(stopped);
  RunSeconds(1.5);
  // Wake times: c1 0.1, a1 and e1 0.2, c2 0.4, b1 and d1 0.5, b2 0.6, e2 0.8, d2 1.0, a2 1.1. A
  // second wait counts from the first wake, as in 0.1 + 0.3 for c2.
  EXPECT_EQ(out, (std::vector<std::string>{"c1", "a1", "e1", "c2", "b1", "d1", "b2", "e2", "d2", "a2"}));
}

TEST_F(RoutineTest, ManyRoutinesStoppedWhileAsleepAreFreed) {
  auto* t = MakeTicker();
  for (int i = 0; i < 1000; ++i) {
    auto h = t->StartCoroutine(t->EverySecond());
    t->StopCoroutine(h);
  }
  t->StartCoroutine(t->EverySecond());
  RunSeconds(3.0);
  // All these routines share one counter, so a stopped one that still woke would push it above 3.
  EXPECT_EQ(t->ticks, 3);
  EXPECT_EQ(t->RunningRoutines(), 1u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
  auto* t = MakeTicker();
  t->gameObject()->SetActive(false);
  auto h = t->StartCoroutine(t->EverySecond());
  // A refused start gives back an empty handle and a log message instead of throwing.
  EXPECT_FALSE(h);
  EXPECT_TRUE(Logged("inactive"));
}

}  // namespace
