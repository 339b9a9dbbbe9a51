// The state machines: the social-network start-up reaches its complete state once whichever part
// completes first, repeats change nothing, a later callback replaces an earlier one, and nothing is
// called before the machine is initialised; the move machine's states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "periphery/state_machine.h"
#include "periphery/state_machine_unit_test.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

using namespace sky::StateMachine;

// One run of the start-up: the steps are set one after another, then the state and the number of
// completion calls are compared.
struct FacebookCase {
  const char* name;
  std::vector<FacebookState> steps;  // after SetState(Init) and a callback for FBComplete
  FacebookState end;
  int completeCalls;
};

// Completion needs both parts, not two reports: the profile twice stays at FBMeComplete. Setting
// FBComplete or Disabled from outside moves nothing, so the machine stays in Init and the callback
// is not called.
TEST(StateMachines, TheSocialStartUpCompletesOnceInEitherOrder) {
  const FacebookCase cases[] = {
      {"friends, then profile", {FacebookState::FBFriendsComplete, FacebookState::FBMeComplete}, FacebookState::FBComplete, 1},
      {"profile, then friends", {FacebookState::FBMeComplete, FacebookState::FBFriendsComplete}, FacebookState::FBComplete, 1},
      {"the profile twice", {FacebookState::FBMeComplete, FacebookState::FBMeComplete}, FacebookState::FBMeComplete, 0},
      {"complete, then again", {FacebookState::FBMeComplete, FacebookState::FBFriendsComplete,
                                FacebookState::FBMeComplete, FacebookState::FBFriendsComplete},
       FacebookState::FBComplete, 1},
      {"a value without a step", {FacebookState::FBComplete, FacebookState::Disabled}, FacebookState::Init, 0},
  };
  for (const FacebookCase& c : cases) {
    SCOPED_TRACE(c.name);
    FacebookStateMachine m;
    // Init has to come before the callback is registered, because a callback given to a machine
    // that is not initialised is not kept.
    m.SetState(FacebookState::Init);
    ASSERT_EQ(m.CurState(), FacebookState::Init);
    int calls = 0;
    // Registered for FBComplete only, a state that the steps reach through the machine itself once
    // the second part is in.
    m.InitCallbackForState(FacebookState::FBComplete, [&] { ++calls; });
    for (FacebookState s : c.steps) m.SetState(s);
    EXPECT_EQ(m.CurState(), c.end);
    EXPECT_EQ(calls, c.completeCalls);
  }
}

TEST(StateMachines, CallbacksAreReplacedAndDroppedAndNeedInit) {
  FacebookStateMachine m;
  // Before Init there are no callbacks to keep or call.
  int early = 0;
  m.InitCallbackForState(FacebookState::FBMeComplete, [&] { ++early; });
  // CurState with an argument writes the state; without one it reads it.
  m.CurState(FacebookState::FBMeComplete);
  EXPECT_EQ(m.CurState(), FacebookState::FBMeComplete) << "the state changes";
  EXPECT_EQ(early, 0) << "nothing is invoked";

  m.SetState(FacebookState::Init);
  int first = 0, second = 0;
  m.InitCallbackForState(FacebookState::FBMeComplete, [&] { ++first; });
  m.InitCallbackForState(FacebookState::FBMeComplete, [&] { ++second; });
  m.SetState(FacebookState::FBMeComplete);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1) << "the second callback replaced the first";

  // A second Init starts again without callbacks; Reset rests the machine.
  m.SetState(FacebookState::Init);
  // The same step that raised the second counter to 1 leaves it there now, which shows that Init
  // dropped the callback.
  m.SetState(FacebookState::FBMeComplete);
  EXPECT_EQ(second, 1);
  m.Reset();
  EXPECT_EQ(m.CurState(), FacebookState::Disabled);
  // CheckDefault holds for the resting machine, whose state is Disabled.
  EXPECT_TRUE(m.CheckDefault());
  EXPECT_EQ(&FacebookStateMachine::Instance(), &FacebookStateMachine::Instance());
}

TEST(StateMachines, TheMoveMachineFollowsItsStates) {
  TranslateObjectMachine m;
  std::vector<TranslateState> seen;
  m.SetState(TranslateState::Default);
  ASSERT_EQ(m.CurState(), TranslateState::Default);
  // The callbacks are registered after the machine has entered Default, since entering it clears
  // them. Each lambda holds its own copy of s, because the loop variable is gone by the time it is
  // called; the list is shared by reference.
  for (TranslateState s : {TranslateState::FromShop, TranslateState::Translate, TranslateState::Default})
    m.InitCallbackForState(s, [&seen, s] { seen.push_back(s); });
  m.SetState(TranslateState::FromShop);
  m.SetState(TranslateState::Translate);
  EXPECT_EQ(seen, (std::vector<TranslateState>{TranslateState::FromShop, TranslateState::Translate}));
  m.SetState(TranslateState::Default);
  // Default has a callback of its own here, yet the list stays at two entries, because that
  // callback is cleared before it could run.
  EXPECT_EQ(seen.size(), 2u) << "Default clears the callbacks before it is entered";
  m.SetState(TranslateState::Disabled);
  EXPECT_EQ(m.CurState(), TranslateState::Disabled);
  // The machine still changes state after Disabled, but the callback that Translate had earlier is
  // no longer there to add a third entry.
  m.SetState(TranslateState::Translate);
  EXPECT_EQ(m.CurState(), TranslateState::Translate);
  EXPECT_EQ(seen.size(), 2u) << "no callbacks after the reset";
}

class StateMachineScript : public EngineTest {
 protected:
  // The sink gets its target through the untyped user pointer, which must be the vector handed to
  // setCaptureSink. The text is copied into a string of its own, so the lines stay valid after the
  // call.
  static void Keep(eng::log::Level, std::string_view text, void* user) {
    static_cast<std::vector<std::string>*>(user)->emplace_back(text);
  }
};

TEST_F(StateMachineScript, LogsEachStepInOrder) {
  // The shared machine lives as long as the process. A state left in it by an earlier test would
  // change the first expected line, which names Disabled.
  StateMachine::TranslateObjectMachine::Instance().Reset();  // as a run's first use finds it
  std::vector<std::string> lines;
  eng::log::setLevel(eng::log::Level::Info);
  eng::log::setCaptureSink(&Keep, &lines);
  auto* script = eng::GameObject::Create("script")->AddComponent<StateMachineUnitTest>();
  // The frame runs before InitFB is called, so what the component logs by itself comes ahead of
  // the social start-up.
  RunFrames(1);
  script->InitFB();
  // The sink points at a local vector, so it is taken out before that vector goes away.
  eng::log::setCaptureSink(nullptr, nullptr);
  eng::log::setLevel(eng::log::Level::Warning);
  // The social start-up runs twice, with friends and profile in opposite orders. FBComplete
  // follows the second part both times, and Reset closes each run.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "TranslateStateDefault:Disabled", "TranslateStateTranslate:Default",
                       "TranslateStateDefault:Translate", "TranslateState:Default",
                       "Init", "InitCallbackForState", "FBFriendsComplete", "FBMeComplete", "FBComplete", "Reset",
                       "Init", "InitCallbackForState", "FBMeComplete", "FBFriendsComplete", "FBComplete", "Reset"}));
}

}  // namespace
}  // namespace sky::test
