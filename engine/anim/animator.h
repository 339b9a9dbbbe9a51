#pragma once
// Animation states without pictures: named states with lengths, parameters (integer, float, bool,
// trigger) and transitions by simple rules, so game code can drive a unit's animation and tests can
// watch it even where the drawing is a still picture.
//
// Each Update the current state's clock advances by deltaTime x speed. Reaching the state's length
// raises onStateEnd (once; a looping state once per lap). Then the first transition whose rules hold
// fires: those from any state first, then those from the current state, in the order they were added.
// A transition fires when all its conditions hold and, with an exit time, once the state has played
// that fraction of its length; a transition without conditions waits for the end of the state. A
// trigger is used up by the transition it fires. At most one transition fires per frame.
//
// In templates the "controller" field holds the whole machine:
//   {"default": "Idle",
//    "parameters": [{"name": "speed", "type": "float", "value": 0}, {"name": "go", "type": "trigger"}],
//    "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Jump", "length": 0.5}],
//    "transitions": [{"from": "Idle", "to": "Jump", "conditions": [{"parameter": "go", "op": "if"}]},
//                    {"from": "Jump", "to": "Idle", "exitTime": 1}]}
// ops: "if", "ifNot", "equals", "notEqual", "greater", "less"; "from" "" or "*" means any state.
#include <boost/json/fwd.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace eng {

class Animator : public Component {
  SKY_COMPONENT(Animator)
 public:
  enum class ParamType { Int, Float, Bool, Trigger };
  enum class Op { If, IfNot, Equals, NotEqual, Greater, Less };

  struct State {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
  };
  struct Condition {
    std::string parameter;
    Op op = Op::If;
    float threshold = 0;
  };
  struct Transition {
    std::string from;  // empty: any state
    std::string to;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;  // fraction of the state's length
  };

  float speed = 1;
  // While set the machine stands still where it is (its clock does not advance).
  bool inPlayback = false;
  void StartPlayback() { inPlayback = true; }
  void StopPlayback() { inPlayback = false; }
  // When false, deactivating the object puts the machine back to its default state and parameters.
  bool keepStateOnDisable = false;

  // Building the machine.
  void AddState(std::string name, float length, bool loop = false, float stateSpeed = 1);
  void AddParameter(std::string name, ParamType type, float defaultValue = 0);
  void AddTransition(Transition t);
  // The state entered first (else the first one added).
  void SetDefaultState(std::string name);
  // Replaces the machine with a "controller" document (see above); false, logged, and the machine
  // unchanged on bad input.
  bool LoadController(const boost::json::value& doc);
  boost::json::value SaveController() const;
  void Clear();

  bool HasState(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Parameters. Setting one that is not declared, or of another type, is logged once and ignored;
  // reading it gives 0 / false.
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  bool GetTrigger(std::string_view name) const;

  // Enters STATE now at a fraction of its length; without one, a state already playing goes on and
  // another starts at 0. Unknown names are logged and ignored.
  void Play(std::string_view state, float normalizedTime = -1);
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // Time in the state over its length; grows past 1 (laps of a looping state count whole).
  float normalizedTime() const;
  float stateTime() const { return time_; }
  // Puts the machine back to its default state and parameter values.
  void Rebind();
  // Advances by DT seconds (Update does this with the frame time).
  void Advance(float dt);

  Event<const std::string&> onStateEnd;  // the state's name
  Event<const std::string&, const std::string&> onStateChanged;  // from, to
  // Calls FN each time STATE ends; the token removes it from onStateEnd.
  EventToken OnStateEnd(std::string state, std::function<void()> fn);

  void Update() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  struct Param {
    std::string name;
    ParamType type = ParamType::Float;
    float value = 0;
    float initial = 0;
  };
  Param* param(std::string_view name, ParamType type, bool warn);
  const Param* param(std::string_view name) const;
  const State* state(std::string_view name) const;
  bool holds(const Transition& t, const State& current) const;
  void Enter(const std::string& name, float normalizedTime);
  void EnsureStarted();
  void warnOnce(const std::string& text);

  std::vector<State> states_;
  std::vector<Param> params_;
  std::vector<Transition> transitions_;
  std::string default_;
  std::string current_;
  float time_ = 0;
  bool endRaised_ = false;
  bool entered_ = false;
  long long lapsRaised_ = 0;
  std::uint64_t entries_ = 0;  // counts state entries, so a handler's Play is noticed
  std::vector<std::string> warned_;
};

}  // namespace eng
