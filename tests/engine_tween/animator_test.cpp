/*
 * Builds one small state machine and steps it through frames of fixed length, so that each
 * expected state follows from simple arithmetic on state lengths. Tests change parameters or call
 * Play, run frames, then look at the current state and at the state ends and changes recorded by
 * the fixture's handlers. Further tests build machines of their own, load a controller from JSON
 * or copy one.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "engine/anim/animator.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// A unit's machine: idles, walks while "speed" > 0.1, jumps on the trigger "jump" from anywhere,
// and goes back to idling when the jump ends; "hit" plays once on an integer code.
class AnimatorTest : public sky::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // With a fixed step of 0.05 s, RunFrames(n) advances n x 0.05 s; the frame counts in the tests
    // rely on it.
    Engine::SetFrameStepOverride(0.05);
    anim = GameObject::Create("Unit")->AddComponent<Animator>();
    // The first state added is the one the machine starts in, so Idle must stay first.
    anim->AddState("Idle", 1, true);
    anim->AddState("Walk", 0.5f, true);
    anim->AddState("Jump", 0.5f);
    anim->AddState("Hit", 0.3f);
    anim->AddParameter("speed", Animator::ParamType::Float);
    anim->AddParameter("jump", Animator::ParamType::Trigger);
    // Starts as true, so that the "jump" trigger alone is enough unless a test clears it.
    anim->AddParameter("grounded", Animator::ParamType::Bool, 1);
    anim->AddParameter("code", Animator::ParamType::Int);
    anim->AddTransition({"Idle", "Walk", {{"speed", Animator::Op::Greater, 0.1f}}, {}});
    anim->AddTransition({"Walk", "Idle", {{"speed", Animator::Op::Less, 0.1f}}, {}});
    // An empty source name means any state. Both conditions must hold before the transition is
    // taken.
    anim->AddTransition({"", "Jump", {{"jump", Animator::Op::If, 0}, {"grounded", Animator::Op::If, 0}}, {}});
    // The exit time is a fraction of the state's length: 1.0 of 0.5 s is the full jump.
    anim->AddTransition({"Jump", "Idle", {}, 1.0f});
    anim->AddTransition({"Idle", "Hit", {{"code", Animator::Op::Equals, 3}}, {}});
    anim->AddTransition({"Hit", "Idle", {}, {}});  // no rule: at the end of the state
    anim->onStateEnd.Add([this](const std::string& s) { ends.push_back(s); });
    anim->onStateChanged.Add([this](const std::string& from, const std::string& to) {
      changes.push_back(from + ">" + to);
    });
  }
  Animator* anim = nullptr;
  // Changes are recorded as "from>to". Entering the first state has no source, so it appears as
  // ">Idle".
  std::vector<std::string> ends, changes;
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndEndsLoopsEachLap) {
  EXPECT_EQ(anim->currentStateName(), "Idle");
  RunFrames(50);  // 2.5 s of a 1 s loop
  // Laps end at 1 s and 2 s, which gives two entries; the third lap is half done. The normalized
  // time goes on counting laps, 2.5 here, and does not wrap to 0.5.
  EXPECT_EQ(ends, (std::vector<std::string>{"Idle", "Idle"}));
  EXPECT_NEAR(anim->normalizedTime(), 2.5f, 1e-3f);
  EXPECT_EQ(changes, (std::vector<std::string>{">Idle"}));
}

TEST_F(AnimatorTest, ParameterRulesMoveBetweenStates) {
  RunFrames(1);
  anim->SetFloat("speed", 1);
  RunFrames(1);
  EXPECT_EQ(anim->currentStateName(), "Walk");
  anim->SetFloat("speed", 0);
  RunFrames(1);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  anim->SetInteger("code", 2);
  RunFrames(2);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  anim->SetInteger("code", 3);
  RunFrames(1);
  EXPECT_EQ(anim->currentStateName(), "Hit");
  // An int parameter keeps its value after the transition it caused, unlike a trigger.
  EXPECT_EQ(anim->GetInteger("code"), 3);
}

TEST_F(AnimatorTest, ATriggerFiresOnceAndIsUsedUp) {
  RunFrames(1);
  anim->SetTrigger("jump");
  EXPECT_TRUE(anim->GetTrigger("jump"));
  RunFrames(1);
  EXPECT_EQ(anim->currentStateName(), "Jump");
  EXPECT_FALSE(anim->GetTrigger("jump"));
  RunFrames(10);  // 0.5 s: the jump ends and its exit time takes it back
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(std::count(ends.begin(), ends.end(), "Jump"), 1);
  EXPECT_EQ(changes, (std::vector<std::string>{">Idle", "Idle>Jump", "Jump>Idle"}));
}

TEST_F(AnimatorTest, ATriggerWaitsWhileAnotherConditionFails) {
  anim->SetBool("grounded", false);
  anim->SetTrigger("jump");
  RunFrames(5);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_TRUE(anim->GetTrigger("jump"));  // kept until a transition uses it
  anim->SetBool("grounded", true);
  RunFrames(1);
  EXPECT_EQ(anim->currentStateName(), "Jump");
  // The machine is already in Jump, so this trigger stays pending until it is reset by hand.
  anim->SetTrigger("jump");
  RunFrames(1);  // from any state, but never into itself
  EXPECT_EQ(anim->currentStateName(), "Jump");
  anim->ResetTrigger("jump");
  EXPECT_FALSE(anim->GetTrigger("jump"));
}

TEST_F(AnimatorTest, EndOfStateCallbacksRunOnceForAOneShotState) {
  int hitEnds = 0;
  anim->OnStateEnd("Hit", [&] { ++hitEnds; });
  anim->Play("Hit");
  RunFrames(6);  // 0.3 s
  EXPECT_EQ(hitEnds, 1);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  anim->Play("Hit");
  RunFrames(3);
  EXPECT_EQ(hitEnds, 1);  // half way through the second time
  // One second more takes Hit well past its end and back into Idle. Idle's own progress must not
  // call the handler registered for Hit.
  RunFrames(20);
  EXPECT_EQ(hitEnds, 2);
}

TEST_F(AnimatorTest, AStateWithoutWayOutHoldsItsLastMoment) {
  auto* still = GameObject::Create("Still")->AddComponent<Animator>();
  still->AddState("Open", 0.2f);
  int ended = 0;
  still->OnStateEnd("Open", [&] { ++ended; });
  // 20 frames are 1 s, five times the state's length. The end is still reported once, and the
  // normalized time stops at 1 and does not reach 5.
  RunFrames(20);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(still->currentStateName(), "Open");
  EXPECT_FLOAT_EQ(still->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, PlayKeepsAStateThatIsPlayingUnlessGivenATime) {
  RunFrames(4);
  anim->Play("Idle");
  EXPECT_NEAR(anim->stateTime(), 0.2f, 1e-4f);
  // Idle lasts 1 s, so 0.5 here is the same in seconds and as a fraction of the length.
  anim->Play("Idle", 0.5f);
  EXPECT_NEAR(anim->stateTime(), 0.5f, 1e-4f);
  anim->Play("Missing");
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_TRUE(Logged("state 'Missing' does not exist"));
}

TEST_F(AnimatorTest, AHandlerThatPlaysAnotherStateWins) {
  anim->OnStateEnd("Hit", [this] { anim->Play("Walk"); });
  anim->Play("Hit");
  // Exactly the 0.3 s of Hit. One frame more would let the rule "speed" < 0.1 take Walk back to
  // Idle, since the speed is still 0.
  RunFrames(6);
  EXPECT_EQ(anim->currentStateName(), "Walk");  // not Idle by the end rule
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreReportedOnceAndIgnored) {
  anim->SetBool("flying", true);
  // Repeated on purpose: the count below must find a single report for the two calls.
  anim->SetBool("flying", true);
  anim->SetInteger("speed", 4);  // a float parameter
  EXPECT_FALSE(anim->GetBool("flying"));
  EXPECT_EQ(anim->GetFloat("speed"), 0);
  int reports = 0;
  for (auto& l : LoggedLines()) reports += l.find("'flying' does not exist") != std::string::npos;
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(Logged("'speed' is not of type int"));
}

TEST_F(AnimatorTest, DeactivationResetsTheMachineUnlessToldToKeepIt) {
  anim->SetFloat("speed", 1);
  RunFrames(2);
  ASSERT_EQ(anim->currentStateName(), "Walk");
  anim->gameObject()->SetActive(false);
  // No frame runs between switching off and on, so the reset must come from the activation change
  // itself. It covers the parameters too: "speed" is 0 again.
  anim->gameObject()->SetActive(true);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(anim->GetFloat("speed"), 0);

  anim->keepStateOnDisable = true;
  anim->SetFloat("speed", 1);
  RunFrames(2);
  anim->gameObject()->SetActive(false);
  anim->gameObject()->SetActive(true);
  EXPECT_EQ(anim->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, TheControllerComesFromATemplateAndSurvivesACopy) {
  auto doc = boost::json::parse(R"({"name": "Cow", "components": [{"type": "Animator", "controller": {
      "default": "Eat",
      "parameters": [{"name": "scared", "type": "trigger"}],
      "states": [{"name": "Walk", "length": 2, "loop": true}, {"name": "Eat", "length": 1}],
      "transitions": [{"from": "*", "to": "Walk", "conditions": [{"parameter": "scared"}]},
                      {"from": "Eat", "to": "Walk", "exitTime": 1}]}}]})");
  // The template names the component by its type string, so the type is registered before the
  // object is made.
  ComponentTypes::Register<Animator>();
  GameObject* cow = Instantiate(doc);
  auto* a = cow->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  // The "default" entry wins over the order of the list, where Walk comes first.
  EXPECT_EQ(a->currentStateName(), "Eat");
  // 20 frames are 1 s, the whole length of Eat, so the exit time is reached without the trigger.
  RunFrames(20);
  EXPECT_EQ(a->currentStateName(), "Walk");

  GameObject* copy = Instantiate(cow);
  auto* b = copy->GetComponent<Animator>();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->HasState("Eat"));
  EXPECT_TRUE(b->HasParameter("scared"));
  // The original is in Walk when it is copied. The copy receives the states and parameters but
  // starts afresh in the default state.
  EXPECT_EQ(b->currentStateName(), "Eat");
}

TEST_F(AnimatorTest, ABrokenControllerIsLoggedAndLeavesTheMachine) {
  // The transition has no target. The load must fail as a whole: the state "A", valid by itself,
  // does not replace the existing machine.
  auto bad = boost::json::parse(R"({"states": [{"name": "A"}], "transitions": [{"from": "A"}]})");
  EXPECT_FALSE(anim->LoadController(bad));
  EXPECT_TRUE(anim->HasState("Walk"));
  EXPECT_TRUE(Logged("controller ignored"));
  EXPECT_FALSE(anim->LoadController(boost::json::value(3)));
}

}  // namespace
