/*
 * Drives the shared machine instances through fixed sequences and logs as it goes; nothing is
 * asserted, the log is there to be read. Each social walk ends in a reset, while the move machine
 * is left in Default for the next user of the instance.
 */
#include "periphery/state_machine_unit_test.h"

#include <string>

#include "engine/log.h"
#include "periphery/state_machine.h"

namespace sky {
namespace {

using StateMachine::FacebookState;
using StateMachine::FacebookStateMachine;
using StateMachine::TranslateObjectMachine;
using StateMachine::TranslateState;

const char* nameOf(TranslateState s) {
  switch (s) {
    case TranslateState::Disabled: return "Disabled";
    case TranslateState::FromShop: return "FromShop";
    case TranslateState::Default: return "Default";
    case TranslateState::Translate: return "Translate";
  }
  return "";
}

// The social start-up from Init to complete, FIRST completing before SECOND.
void walk(FacebookState first, const char* firstName, FacebookState second, const char* secondName) {
  FacebookStateMachine& m = FacebookStateMachine::Instance();
  eng::log::info("Init");
  // Has to come before the registration: entering Init empties the callback map, so a callback set
  // earlier would never run.
  m.SetState(FacebookState::Init);
  eng::log::info("InitCallbackForState");
  m.InitCallbackForState(FacebookState::FBComplete, [] { eng::log::info("FBComplete"); });
  eng::log::info(firstName);
  m.SetState(first);
  eng::log::info(secondName);
  m.SetState(second);
  eng::log::info("Reset");
  m.Reset();
}

}  // namespace

void StateMachineUnitTest::Start() {
  TranslateObjectMachine& m = TranslateObjectMachine::Instance();
  // Each label but the last names the step about to be made, while the value is the state before
  // it: from a fresh machine the four lines end in Disabled, Default, Translate, Default.
  eng::log::info("TranslateStateDefault:" + std::string(nameOf(m.CurState())));
  m.SetState(TranslateState::Default);
  eng::log::info("TranslateStateTranslate:" + std::string(nameOf(m.CurState())));
  m.SetState(TranslateState::Translate);
  eng::log::info("TranslateStateDefault:" + std::string(nameOf(m.CurState())));
  m.SetState(TranslateState::Default);
  eng::log::info("TranslateState:" + std::string(nameOf(m.CurState())));
}

void StateMachineUnitTest::InitFB() {
  walk(FacebookState::FBFriendsComplete, "FBFriendsComplete", FacebookState::FBMeComplete, "FBMeComplete");
  Inverted();
}

void StateMachineUnitTest::Inverted() {
  walk(FacebookState::FBMeComplete, "FBMeComplete", FacebookState::FBFriendsComplete, "FBFriendsComplete");
}

}  // namespace sky
