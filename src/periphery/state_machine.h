/*
 * Setting a state stores it and, unless the machine rests in its default state, runs the callback
 * registered for it. The callbacks live in a map that Init creates empty and Reset drops, so they
 * have to be registered after the Init that starts a walk, and again after each restart. The two
 * derived machines route SetState into their own steps, and one step in each calls Init itself.
 * Both are singletons, so the state one caller leaves is what the next one finds.
 */
#pragma once
// A small state machine with a callback per state, and the two machines built on it: the
// social-network start-up (initialised, own profile, friends, both complete) and the ways an object
// is moved. Only the developer test script drives them.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace sky::StateMachine {

using StateCallback = std::function<void()>;

template <class T>
class IStateMachine {
 public:
  virtual ~IStateMachine() = default;
  virtual void InitCallbackForState(T state, StateCallback callback) = 0;
  virtual T CurState() const = 0;
  virtual void CurState(T value) = 0;
  virtual void SetState(T state) = 0;
  virtual void Reset() = 0;
};

enum class FacebookState : std::int32_t { Disabled = 0, Init = 1, FBMeComplete = 2, FBFriendsComplete = 3, FBComplete = 4 };
enum class TranslateState : std::int32_t { Disabled = 0, FromShop = 1, Default = 2, Translate = 3 };

template <class T>
class AStateMachine : public IStateMachine<T> {
 public:
  // Replaces any callback of STATE.
  void InitCallbackForState(T state, StateCallback callback) override {
    // Before Init and after Reset there is no map, and the callback is dropped silently.
    if (_callbacks) (*_callbacks)[state] = std::move(callback);
  }
  T CurState() const override { return _state; }
  // Stores the state, then runs the callback of the new state unless the machine rests.
  void CurState(T value) override {
    _state = value;
    // The value is already stored, so CheckDefault judges the new state: entering Disabled runs
    // nothing.
    if (CheckDefault() || !_callbacks) return;
    for (const auto& [state, callback] : *_callbacks)
      if (state == value && callback) callback();
  }
  void SetNewLocalState(T value) { CurState(value); }
  void SetState(T) override {}
  void Reset() override { _callbacks.reset(); }
  // An existing map is replaced, so a second Init loses the callbacks registered before it.
  virtual void Init() { _callbacks.emplace(); }
  virtual bool CheckDefault() const { return false; }

 protected:
  T _state{};
  // None until Init.
  std::optional<std::map<T, StateCallback>> _callbacks;
};

class FacebookStateMachine : public AStateMachine<FacebookState> {
 public:
  static FacebookStateMachine& Instance() {
    static FacebookStateMachine instance;
    return instance;
  }
  void Init() override {
    AStateMachine::Init();
    CurState(FacebookState::Disabled);
  }
  void SetState(FacebookState value) override {
    switch (value) {
      case FacebookState::Init: InitComplete(); break;
      case FacebookState::FBMeComplete: FbMeComplete(); break;
      case FacebookState::FBFriendsComplete: FbFriendsComplete(); break;
      default: break;
    }
  }
  void InitComplete() {
    Init();
    CurState(FacebookState::Init);
  }
  // The two completions may come in either order; the second to arrive finds the state left by the
  // first and moves on to FBComplete. A repeated completion, or one while still Disabled, changes
  // nothing.
  void FbMeComplete() {
    if (_state == FacebookState::FBFriendsComplete)
      CurState(FacebookState::FBComplete);
    else if (_state == FacebookState::Init)
      CurState(FacebookState::FBMeComplete);
  }
  void FbFriendsComplete() {
    if (_state == FacebookState::FBMeComplete)
      CurState(FacebookState::FBComplete);
    else if (_state == FacebookState::Init)
      CurState(FacebookState::FBFriendsComplete);
  }
  bool CheckDefault() const override { return _state == FacebookState::Disabled; }
  void Reset() override {
    AStateMachine::Reset();
    CurState(FacebookState::Disabled);
  }
};

class TranslateObjectMachine : public AStateMachine<TranslateState> {
 public:
  static TranslateObjectMachine& Instance() {
    static TranslateObjectMachine instance;
    return instance;
  }
  void Init() override {
    AStateMachine::Init();
    CurState(TranslateState::Disabled);
  }
  void SetState(TranslateState value) override {
    switch (value) {
      case TranslateState::Disabled: Reset(); break;
      case TranslateState::FromShop: CurState(TranslateState::FromShop); break;
      case TranslateState::Default: Default(); break;
      case TranslateState::Translate: CurState(TranslateState::Translate); break;
    }
  }
  // Restarts the machine: Init empties the callbacks, so entering Default this way runs none, and
  // the ones for later states must be registered afterwards.
  void Default() {
    Init();
    CurState(TranslateState::Default);
  }
  bool CheckDefault() const override { return _state == TranslateState::Disabled; }
  void Reset() override {
    AStateMachine::Reset();
    CurState(TranslateState::Disabled);
  }
};

}  // namespace sky::StateMachine
