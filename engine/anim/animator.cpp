/*
 * Runs the state machine: Update feeds the frame time to Advance, which enters the starting state
 * if needed, moves the clock, raises end events and then asks holds which transition fires.
 * Transitions, Play and Rebind all enter states through Enter, which sets the clock and the end
 * bookkeeping and counts the entry. Event handlers run in the middle of this and may change the
 * machine, so Advance compares the entry count after each end event and looks its state up again
 * by name. LoadController and SaveController carry the machine's definition, not its running
 * position, from and to JSON.
 */
#include "engine/anim/animator.h"

#include <boost/json.hpp>
#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/time.h"

namespace eng {

namespace {

// Bounds the end events of one Advance. A 0.1 second loop advanced by 10 seconds passes 100 laps:
// 64 are raised and the other 36 are dropped, not kept for the next frame.
constexpr int kMaxLapsPerFrame = 64;
// Frame times add up in floats; a state due to end at a frame's time ends in that frame.
constexpr float kClipSlack = 1e-4f;

const char* typeName(Animator::ParamType t) {
  switch (t) {
    case Animator::ParamType::Int: return "int";
    case Animator::ParamType::Float: return "float";
    case Animator::ParamType::Bool: return "bool";
    case Animator::ParamType::Trigger: return "trigger";
  }
  return "float";
}

// Takes "integer" as well as "int"; typeName writes "int" for both, so a saved controller can
// differ in spelling from the loaded one.
std::optional<Animator::ParamType> typeFromName(std::string_view n) {
  if (n == "int" || n == "integer") return Animator::ParamType::Int;
  if (n == "float") return Animator::ParamType::Float;
  if (n == "bool") return Animator::ParamType::Bool;
  if (n == "trigger") return Animator::ParamType::Trigger;
  return std::nullopt;
}

const char* opName(Animator::Op o) {
  switch (o) {
    case Animator::Op::If: return "if";
    case Animator::Op::IfNot: return "ifNot";
    case Animator::Op::Equals: return "equals";
    case Animator::Op::NotEqual: return "notEqual";
    case Animator::Op::Greater: return "greater";
    case Animator::Op::Less: return "less";
  }
  return "if";
}

// Searches by opName so the spellings live in one place; a new Op must also join this list, or it
// can be saved but not loaded.
std::optional<Animator::Op> opFromName(std::string_view n) {
  for (auto o : {Animator::Op::If, Animator::Op::IfNot, Animator::Op::Equals, Animator::Op::NotEqual,
                 Animator::Op::Greater, Animator::Op::Less})
    if (n == opName(o)) return o;
  return std::nullopt;
}

// Booleans count as 1 and 0, so a bool parameter can have the value true, and a condition the
// threshold true. Strings, null and missing values give the fallback.
float number(const boost::json::value* v, float fallback) {
  if (!v) return fallback;
  if (v->is_double()) return static_cast<float>(v->get_double());
  if (v->is_int64()) return static_cast<float>(v->get_int64());
  if (v->is_uint64()) return static_cast<float>(v->get_uint64());
  if (v->is_bool()) return v->get_bool() ? 1.0f : 0.0f;
  return fallback;
}

// A missing key and a value that is not a string both give "", which the loader treats as not
// given.
std::string text(const boost::json::object& o, const char* key) {
  auto* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

}  // namespace

// A known name is replaced in its place, which keeps the order of states_; the first one is the
// fallback starting state.
void Animator::AddState(std::string name, float length, bool loop, float stateSpeed) {
  for (auto& s : states_)
    if (s.name == name) {
      s = {std::move(name), length, loop, stateSpeed};
      return;
    }
  states_.push_back({std::move(name), length, loop, stateSpeed});
}

// Declaring a name again also overwrites its live value, not only its type and default.
void Animator::AddParameter(std::string name, ParamType type, float defaultValue) {
  for (auto& p : params_)
    if (p.name == name) {
      p.type = type;
      p.value = p.initial = defaultValue;
      return;
    }
  params_.push_back({std::move(name), type, defaultValue, defaultValue});
}

// The matching code knows only the empty name as "any state", so "*" is turned into it here.
void Animator::AddTransition(Transition t) {
  if (t.from == "*") t.from.clear();
  transitions_.push_back(std::move(t));
}

// The name is not checked, so it may be set before its state is added; currentStateName falls back
// to the first state while it is unknown.
void Animator::SetDefaultState(std::string name) { default_ = std::move(name); }

// Leaves entries_ alone on purpose of the check in Advance: if a handler cleared the machine
// during entry 1 and played a state, a count restarted from 0 would be 1 again and the change
// would go unnoticed. The warnings already given and the event handlers stay too.
void Animator::Clear() {
  states_.clear();
  params_.clear();
  transitions_.clear();
  default_.clear();
  current_.clear();
  time_ = 0;
  endRaised_ = entered_ = false;
  lapsRaised_ = 0;
}

bool Animator::HasState(std::string_view name) const { return state(name) != nullptr; }
bool Animator::HasParameter(std::string_view name) const { return param(name) != nullptr; }

// The pointer goes into states_, so it holds only until that vector is changed.
const Animator::State* Animator::state(std::string_view name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const Animator::Param* Animator::param(std::string_view name) const {
  for (auto& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

// The whole text is the key, so a setter called every frame with the same wrong name logs one line
// per animator.
void Animator::warnOnce(const std::string& text) {
  if (std::find(warned_.begin(), warned_.end(), text) != warned_.end()) return;
  warned_.push_back(text);
  log::warning("Animator of '" + name() + "': " + text);
}

Animator::Param* Animator::param(std::string_view n, ParamType type, bool warn) {
  for (auto& p : params_) {
    if (p.name != n) continue;
    if (p.type == type) return &p;
    if (warn) warnOnce("parameter '" + std::string(n) + "' is not of type " + typeName(type));
    return nullptr;
  }
  if (warn) warnOnce("parameter '" + std::string(n) + "' does not exist");
  return nullptr;
}

// Values of every type are kept in one float, bools and triggers as 1 or 0, so that conditions
// compare them all the same way.
void Animator::SetInteger(std::string_view n, int v) {
  if (auto* p = param(n, ParamType::Int, true)) p->value = static_cast<float>(v);
}
void Animator::SetFloat(std::string_view n, float v) {
  if (auto* p = param(n, ParamType::Float, true)) p->value = v;
}
void Animator::SetBool(std::string_view n, bool v) {
  if (auto* p = param(n, ParamType::Bool, true)) p->value = v ? 1.0f : 0.0f;
}
void Animator::SetTrigger(std::string_view n) {
  if (auto* p = param(n, ParamType::Trigger, true)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view n) {
  if (auto* p = param(n, ParamType::Trigger, true)) p->value = 0;
}

// Rounds to the nearest whole number: an integer parameter declared with 2.6 reads as 3, while
// conditions still compare 2.6.
int Animator::GetInteger(std::string_view n) const {
  auto* p = param(n);
  return p && p->type == ParamType::Int ? static_cast<int>(std::lround(p->value)) : 0;
}
float Animator::GetFloat(std::string_view n) const {
  auto* p = param(n);
  return p && p->type == ParamType::Float ? p->value : 0.0f;
}
bool Animator::GetBool(std::string_view n) const {
  auto* p = param(n);
  return p && p->type == ParamType::Bool && p->value != 0;
}
bool Animator::GetTrigger(std::string_view n) const {
  auto* p = param(n);
  return p && p->type == ParamType::Trigger && p->value != 0;
}

// Before a state is entered this names the one that would be entered first, which is what
// EnsureStarted relies on. The static empty string gives the returned reference something lasting
// when there are no states.
const std::string& Animator::currentStateName() const {
  if (entered_) return current_;
  if (!default_.empty() && state(default_)) return default_;
  static const std::string none;
  return states_.empty() ? none : states_.front().name;
}

float Animator::normalizedTime() const {
  const State* s = state(currentStateName());
  if (!s) return 0;
  if (!entered_) return 0;
  // A state without length counts as already played to its end.
  return s->length > 0 ? time_ / s->length : 1.0f;
}

// An unknown name changes nothing and raises no event.
void Animator::Enter(const std::string& name, float normalizedTime) {
  const State* s = state(name);
  if (!s) return;
  std::string from = entered_ ? current_ : std::string();
  current_ = s->name;
  entered_ = true;
  time_ = s->length > 0 ? std::max(0.0f, normalizedTime) * s->length : 0.0f;
  endRaised_ = false;
  // Laps skipped by the starting point count as raised: entering a 2 second loop at 2.5 sets the
  // clock to 5 and the laps to 2, so the next end event comes at 6 seconds.
  lapsRaised_ = s->loop && s->length > 0 ? static_cast<long long>(std::floor(time_ / s->length)) : 0;
  ++entries_;
  // The event gets copies, because a handler that enters another state rewrites current_ while
  // later handlers still need the old names.
  std::string to = current_;
  onStateChanged.Invoke(from, to);
}

void Animator::EnsureStarted() {
  if (entered_ || states_.empty()) return;
  Enter(currentStateName(), 0);
}

void Animator::Play(std::string_view name, float normalizedTime) {
  if (!state(name)) {
    warnOnce("state '" + std::string(name) + "' does not exist");
    return;
  }
  // A negative time means none was given. Play("Run", 0) therefore restarts a running "Run", while
  // Play("Run") leaves it alone.
  if (normalizedTime < 0) {
    if (entered_ && current_ == name) return;
    normalizedTime = 0;
  }
  Enter(std::string(name), normalizedTime);
}

// Enters the starting state at once, so onStateChanged is raised here with an empty "from", even
// if that state was already playing.
void Animator::Rebind() {
  for (auto& p : params_) p.value = p.initial;
  entered_ = false;
  current_.clear();
  EnsureStarted();
}

bool Animator::holds(const Transition& t, const State& cur) const {
  if (!t.from.empty() && t.from != cur.name) return false;
  if (t.from.empty() && t.to == cur.name) return false;  // any-state transitions never restart
  for (auto& c : t.conditions) {
    const Param* p = param(c.parameter);
    // A condition on an undeclared parameter blocks its transition, whatever the op, and logs
    // nothing.
    if (!p) return false;
    bool ok = false;
    switch (c.op) {
      case Op::If: ok = p->value != 0; break;
      case Op::IfNot: ok = p->value == 0; break;
      case Op::Equals: ok = p->value == c.threshold; break;
      case Op::NotEqual: ok = p->value != c.threshold; break;
      case Op::Greater: ok = p->value > c.threshold; break;
      case Op::Less: ok = p->value < c.threshold; break;
    }
    if (!ok) return false;
  }
  // The clock of a loop is not wrapped at each lap, so an exit time of 0.5 in a 2 second loop
  // holds from second 1 onwards, in later laps too. A state without length passes any exit time at
  // once.
  std::optional<float> exit = t.exitTime;
  if (!exit && t.conditions.empty()) exit = 1.0f;
  if (exit) {
    if (cur.length > 0 && time_ + kClipSlack < *exit * cur.length) return false;
  }
  return true;
}

void Animator::Advance(float dt) {
  EnsureStarted();
  if (!entered_) return;
  const State* s = state(current_);
  if (!s) return;
  // The count is compared rather than the name, since a handler may play the same state again from
  // its start.
  const std::uint64_t entry = entries_;
  const std::string name = s->name;  // handlers may change the machine
  time_ += dt * speed * s->speed;
  if (s->loop && s->length > 0) {
    // With the slack, a one second lap counts as done at 0.99995, where summed frame times may
    // land instead of 1.
    auto laps = static_cast<long long>(std::floor((time_ + kClipSlack) / s->length));
    for (int i = 0; lapsRaised_ < laps && i < kMaxLapsPerFrame; ++i) {
      ++lapsRaised_;
      onStateEnd.Invoke(name);
      // A handler has entered a state; that entry stands, and no transition is tried on top of it
      // in this call.
      if (entries_ != entry) return;
    }
    // Marks laps beyond the limit as raised, and never lowers the count when the clock runs
    // backwards.
    lapsRaised_ = std::max(lapsRaised_, laps);
  } else if (!endRaised_ && (s->length <= 0 || time_ >= s->length - kClipSlack)) {
    endRaised_ = true;
    // Set before the event, so handlers read a normalizedTime of exactly 1 rather than an
    // overshoot.
    if (s->length > 0) time_ = s->length;
    onStateEnd.Invoke(name);
    if (entries_ != entry) return;
  } else if (endRaised_ && s->length > 0) {
    time_ = s->length;  // a finished state holds its last moment
  }
  // A handler may have added or cleared states, which can leave the old pointer dangling.
  s = state(name);
  if (!s) return;
  auto check = [&](bool anyState) -> const Transition* {
    for (auto& t : transitions_)
      if (t.from.empty() == anyState && holds(t, *s)) return &t;
    return nullptr;
  };
  const Transition* fire = check(true);
  if (!fire) fire = check(false);
  if (!fire) return;
  // The triggers stay set, and no other transition is tried in this call.
  if (!state(fire->to)) {
    warnOnce("transition to unknown state '" + fire->to + "'");
    return;
  }
  // Triggers are cleared before entering: a handler of onStateChanged may set one again, and
  // clearing later would lose it. No warning is wanted, as conditions on other types are normal
  // here.
  for (auto& c : fire->conditions)
    if (auto* p = param(c.parameter, ParamType::Trigger, false)) p->value = 0;
  // Time left over is not carried on: a one second state at 0.9 advanced by 0.25 hands over to a
  // state that starts at 0, not at 0.15.
  Enter(std::string(fire->to), 0);
}

// Playback mode stops only this per-frame call; a direct Advance or Play still works.
void Animator::Update() {
  if (!inPlayback) Advance(Time::deltaTime());
}

// Unlike Rebind this enters no state; the next Advance does, raising onStateChanged with an empty
// "from".
void Animator::OnDisable() {
  if (keepStateOnDisable) return;
  for (auto& p : params_) p.value = p.initial;
  entered_ = false;
  current_.clear();
}

EventToken Animator::OnStateEnd(std::string stateName, std::function<void()> fn) {
  return onStateEnd.Add([stateName = std::move(stateName), fn = std::move(fn)](const std::string& n) {
    if (n == stateName) fn();
  });
}

// Everything is parsed into local lists first, so each failing return leaves the running machine
// untouched.
bool Animator::LoadController(const boost::json::value& doc) {
  auto fail = [&](const std::string& why) {
    log::warning("Animator of '" + name() + "': controller ignored: " + why);
    return false;
  };
  if (!doc.is_object()) return fail("not an object");
  const auto& o = doc.get_object();
  std::vector<State> states;
  std::vector<Param> params;
  std::vector<Transition> transitions;
  if (auto* a = o.if_contains("states")) {
    if (!a->is_array()) return fail("\"states\" is not a list");
    for (auto& v : a->get_array()) {
      if (!v.is_object()) return fail("a state is not an object");
      auto& so = v.get_object();
      State s;
      s.name = text(so, "name");
      if (s.name.empty()) return fail("a state has no name");
      s.length = number(so.if_contains("length"), 1);
      s.speed = number(so.if_contains("speed"), 1);
      auto* loop = so.if_contains("loop");
      s.loop = loop && loop->is_bool() && loop->get_bool();
      // A number too large for a float can become infinite, and the clock and lap count could not
      // be computed from it.
      if (!std::isfinite(s.length) || !std::isfinite(s.speed)) return fail("state '" + s.name + "' has a bad length");
      states.push_back(std::move(s));
    }
  }
  if (auto* a = o.if_contains("parameters")) {
    if (!a->is_array()) return fail("\"parameters\" is not a list");
    for (auto& v : a->get_array()) {
      if (!v.is_object()) return fail("a parameter is not an object");
      auto& po = v.get_object();
      Param p;
      p.name = text(po, "name");
      auto type = typeFromName(text(po, "type"));
      if (p.name.empty() || !type) return fail("a parameter has no name or an unknown type");
      p.type = *type;
      p.value = p.initial = number(po.if_contains("value"), 0);
      params.push_back(std::move(p));
    }
  }
  if (auto* a = o.if_contains("transitions")) {
    if (!a->is_array()) return fail("\"transitions\" is not a list");
    for (auto& v : a->get_array()) {
      if (!v.is_object()) return fail("a transition is not an object");
      auto& to = v.get_object();
      Transition t;
      t.from = text(to, "from");
      if (t.from == "*") t.from.clear();
      t.to = text(to, "to");
      if (t.to.empty()) return fail("a transition has no target state");
      // An explicit null means no exit time, while a value that is no number, such as a string,
      // means 1.
      if (auto* e = to.if_contains("exitTime"); e && !e->is_null()) t.exitTime = number(e, 1);
      if (auto* cs = to.if_contains("conditions")) {
        if (!cs->is_array()) return fail("\"conditions\" is not a list");
        for (auto& cv : cs->get_array()) {
          if (!cv.is_object()) return fail("a condition is not an object");
          auto& co = cv.get_object();
          Condition c;
          c.parameter = text(co, "parameter");
          std::string op = text(co, "op");
          // A condition without an op tests that the parameter is not zero.
          auto parsed = opFromName(op.empty() ? "if" : op);
          if (c.parameter.empty() || !parsed) return fail("a condition has no parameter or an unknown op");
          c.op = *parsed;
          c.threshold = number(co.if_contains("threshold"), 0);
          t.conditions.push_back(std::move(c));
        }
      }
      transitions.push_back(std::move(t));
    }
  }
  // Past the last check, the old machine can go. The new one is not entered yet; the next Advance
  // does that.
  Clear();
  states_ = std::move(states);
  params_ = std::move(params);
  transitions_ = std::move(transitions);
  default_ = text(o, "default");
  return true;
}

// Writes the declared values rather than the live ones, and neither the current state nor its
// time, so loading the result starts afresh.
boost::json::value Animator::SaveController() const {
  boost::json::object o;
  o["default"] = default_;
  boost::json::array ps;
  for (auto& p : params_)
    ps.push_back(boost::json::object{{"name", p.name}, {"type", typeName(p.type)}, {"value", p.initial}});
  o["parameters"] = std::move(ps);
  boost::json::array ss;
  for (auto& s : states_)
    ss.push_back(boost::json::object{{"name", s.name}, {"length", s.length}, {"loop", s.loop}, {"speed", s.speed}});
  o["states"] = std::move(ss);
  boost::json::array ts;
  for (auto& t : transitions_) {
    boost::json::object to{{"from", t.from}, {"to", t.to}};
    if (t.exitTime) to["exitTime"] = *t.exitTime;
    boost::json::array cs;
    for (auto& c : t.conditions)
      cs.push_back(boost::json::object{{"parameter", c.parameter}, {"op", opName(c.op)}, {"threshold", c.threshold}});
    to["conditions"] = std::move(cs);
    ts.push_back(std::move(to));
  }
  o["transitions"] = std::move(ts);
  return o;
}

void Animator::VisitFields(FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("keepStateOnDisable", keepStateOnDisable);
  boost::json::value doc = v.reading() ? boost::json::value() : SaveController();
  v.FieldJson("controller", doc);
  // A doc still null after the visit means no controller was given, and the present machine is
  // kept.
  if (v.reading() && !doc.is_null()) LoadController(doc);
}

}  // namespace eng
