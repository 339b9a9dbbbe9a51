// The state machines: the social-network start-up reaches its complete state once whichever part
// completes first, repeats change nothing, a later callback replaces an earlier one, and nothing is
// called before the machine is initialised; the move machine's states.
#include <gtest/gtest.h>

#include <vector>

#include "periphery/state_machine.h"

namespace sky::test {
namespace {

using namespace sky::StateMachine;

struct FacebookCase {
  const char* name;
  std::vector<FacebookState> steps;  // after SetState(Init) and a callback for FBComplete
  FacebookState end;
  int completeCalls;
};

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
    m.SetState(FacebookState::Init);
    ASSERT_EQ(m.CurState(), FacebookState::Init);
    int calls = 0;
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
  m.SetState(FacebookState::FBMeComplete);
  EXPECT_EQ(second, 1);
  m.Reset();
  EXPECT_EQ(m.CurState(), FacebookState::Disabled);
  EXPECT_TRUE(m.CheckDefault());
  EXPECT_EQ(&FacebookStateMachine::Instance(), &FacebookStateMachine::Instance());
}

TEST(StateMachines, TheMoveMachineFollowsItsStates) {
  TranslateObjectMachine m;
  std::vector<TranslateState> seen;
  m.SetState(TranslateState::Default);
  ASSERT_EQ(m.CurState(), TranslateState::Default);
  for (TranslateState s : {TranslateState::FromShop, TranslateState::Translate, TranslateState::Default})
    m.InitCallbackForState(s, [&seen, s] { seen.push_back(s); });
  m.SetState(TranslateState::FromShop);
  m.SetState(TranslateState::Translate);
  EXPECT_EQ(seen, (std::vector<TranslateState>{TranslateState::FromShop, TranslateState::Translate}));
  m.SetState(TranslateState::Default);
  EXPECT_EQ(seen.size(), 2u) << "Default clears the callbacks before it is entered";
  m.SetState(TranslateState::Disabled);
  EXPECT_EQ(m.CurState(), TranslateState::Disabled);
  m.SetState(TranslateState::Translate);
  EXPECT_EQ(m.CurState(), TranslateState::Translate);
  EXPECT_EQ(seen.size(), 2u) << "no callbacks after the reset";
}

}  // namespace
}  // namespace sky::test
