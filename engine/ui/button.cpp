/*
 * Turns pointer events into looks and callbacks for buttons, and into on/off values for toggles. A
 * button's handlers check isEnabled, choose a state and let ApplyLook paint the target widget,
 * whose original colour Capture has stored beforehand. Toggles register in a shared list while
 * enabled, and Apply walks that list to switch off the others of a group. Both publish the sender
 * through a global pointer for as long as their callbacks run.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/ui/sprite.h"

namespace eng::ui {
namespace {

Button* g_currentButton = nullptr;
Toggle* g_currentToggle = nullptr;

// A local static is built on first use, so the list exists whenever the first toggle asks for it.
// The order is that of enabling.
std::vector<Toggle*>& toggles() {
  static std::vector<Toggle*> v;
  return v;
}

// Puts v in the slot for the length of a scope, then restores what was there. Callbacks can nest:
// if one button's click triggers another's, current() names the outer button again once the inner
// callbacks return.
template <class T>
struct Scoped {
  T*& slot;
  T* saved;
  Scoped(T*& s, T* v) : slot(s), saved(s) { slot = v; }
  ~Scoped() { slot = saved; }
};

WidgetCollider* ensureCollider(GameObject* go) {
  if (!go) return nullptr;
  if (auto* c = go->GetComponent<WidgetCollider>()) return c;
  return go->AddComponent<WidgetCollider>();
}

}  // namespace

// ---- Button --------------------------------------------------------------------------------

Button* Button::current() { return g_currentButton; }

Widget* Button::target() const {
  if (Widget* t = tweenTarget.get()) return t;
  return gameObject() ? gameObject()->GetComponent<Widget>() : nullptr;
}

// Stores the look once per target. Reading the colour again from the same widget could pick up a
// hover or pressed tint and make it the default.
void Button::Capture(Widget* t) {
  if (!t || captured_.get() == t) return;
  captured_ = t;
  defaultColor_ = t->color();
  // An authored normal sprite wins; the widget's own name only fills an empty one.
  if (auto* s = dynamic_cast<Sprite*>(t); s && normalSprite.empty()) normalSprite = s->spriteName();
}

void Button::setDefaultColor(Color c) {
  // Capturing first matters: otherwise the capture inside ApplyLook could replace the new colour
  // with the widget's present one.
  Capture(target());
  defaultColor_ = c;
  ApplyLook();
}

bool Button::isEnabled() const { return enabled() && colliderEnabled(); }

void Button::setIsEnabled(bool on) {
  SetColliderEnabled(on);
  // hovered_ may still be set from before, in which case the button comes back in its hover look.
  SetState(on ? (hovered_ ? State::Hover : State::Normal) : State::Disabled);
}

void Button::SetColliderEnabled(bool on) {
  if (!gameObject()) return;
  // Switching on adds a missing collider; switching off does nothing when there is none.
  if (auto* c = on ? ensureCollider(gameObject()) : gameObject()->GetComponent<WidgetCollider>()) c->SetEnabled(on);
}

bool Button::colliderEnabled() const {
  auto* c = gameObject() ? gameObject()->GetComponent<WidgetCollider>() : nullptr;
  return c && c->enabled();
}

void Button::SetState(State s) {
  state_ = s;
  ApplyLook();
}

void Button::ApplyLook() {
  Widget* t = target();
  if (!t) return;
  Capture(t);
  if (tint) {
    Color c = defaultColor_;
    switch (state_) {
      case State::Normal: break;
      case State::Hover: c = hoverColor; break;
      case State::Pressed: c = pressedColor; break;
      case State::Disabled: c = disabledColor; break;
    }
    c.a = t->alpha();  // fades belong to the widget, not to the button's look
    t->setColor(c);
  }
  if (auto* sp = dynamic_cast<Sprite*>(t)) {
    const std::string* name = &normalSprite;
    switch (state_) {
      case State::Normal: break;
      case State::Hover: name = &hoverSprite; break;
      case State::Pressed: name = &pressedSprite; break;
      case State::Disabled: name = &disabledSprite; break;
    }
    // A state without a sprite of its own falls back to the normal one, and if that is empty too
    // the widget keeps its current sprite.
    if (name->empty()) name = &normalSprite;
    if (!name->empty()) sp->setSpriteName(*name);
  }
}

void Button::VisitFields(FieldVisitor& v) {
  v.Field("tweenTarget", tweenTarget);
  v.Field("tint", tint);
  v.Field("hoverColor", hoverColor);
  v.Field("pressedColor", pressedColor);
  v.Field("disabledColor", disabledColor);
  v.Field("normalSprite", normalSprite);
  v.Field("hoverSprite", hoverSprite);
  v.Field("pressedSprite", pressedSprite);
  v.Field("disabledSprite", disabledSprite);
}

void Button::Awake() { ensureCollider(gameObject()); }

void Button::OnEnable() {
  hovered_ = false;
  // A collider that is off counts as disabled, so the button comes up in that look. A button
  // already in the normal state is not repainted here.
  if (!isEnabled()) {
    SetState(State::Disabled);
  } else if (state_ != State::Normal) {
    SetState(State::Normal);
  }
}

void Button::OnDisable() {
  hovered_ = false;
  // Without a captured target the button has painted nothing, so there is no look to undo.
  if (captured_) {
    state_ = State::Normal;
    ApplyLook();
  }
}

void Button::OnHover(bool over) {
  if (!isEnabled()) return;
  hovered_ = over;
  // While pressed, the hover is only remembered; the release in OnPress then picks hover or normal
  // from it.
  if (state_ != State::Pressed) SetState(over ? State::Hover : State::Normal);
}

void Button::OnPress(bool pressed) {
  if (!isEnabled()) return;
  // The state changes before the callback, so a callback that disables the button has the last
  // word on its look.
  SetState(pressed ? State::Pressed : (hovered_ ? State::Hover : State::Normal));
  Scoped<Button> s(g_currentButton, this);
  onPress(pressed);
}

void Button::OnClick() {
  if (!isEnabled()) return;
  Scoped<Button> s(g_currentButton, this);
  onClick();
}

void Button::OnDoubleClick() {
  if (!isEnabled()) return;
  Scoped<Button> s(g_currentButton, this);
  onDoubleClick();
}

void Button::OnDrag(Vec2 delta) {
  if (!isEnabled()) return;
  Scoped<Button> s(g_currentButton, this);
  onDrag(delta);
}

// ---- Toggle --------------------------------------------------------------------------------

Toggle* Toggle::current() { return g_currentToggle; }

std::vector<Toggle*> Toggle::all() { return toggles(); }

// Sees enabled toggles only, since disabled ones have left the list.
Toggle* Toggle::GetActiveToggle(int group) {
  for (Toggle* t : toggles())
    if (t->group == group && t->value_) return t;
  return nullptr;
}

void Toggle::ShowMark() {
  if (activeSprite) activeSprite->setAlpha(value_ ? 1.0f : 0.0f);
}

// Setting the present value again refreshes the mark and notifies nobody. The recursive call
// passes false and so skips the group loop, which keeps the recursion one level deep. With A on
// and B switched on, A reports false first, then B reports true.
void Toggle::Apply(bool on, bool notify) {
  if (on == value_) {
    ShowMark();
    return;
  }
  if (on && group != 0) {
    // Others of the group go off first, so their notifications come before this one's.
    for (Toggle* t : toggles())
      if (t != this && t->group == group && t->value_) t->Apply(false, notify);
  }
  // Stored before onChange runs, so a callback that reads value() gets the new one.
  value_ = on;
  ShowMark();
  if (notify) {
    Scoped<Toggle> s(g_currentToggle, this);
    onChange(on);
  }
}

void Toggle::Set(bool on, bool notify) {
  // Recorded even when the request is refused below, so Start will not replace a choice made by
  // code with startsActive.
  setByCode_ = true;
  if (!on && group != 0 && !optionCanBeNone && value_) return;  // a group keeps one on
  Apply(on, notify);
}

void Toggle::VisitFields(FieldVisitor& v) {
  v.Field("group", group);
  v.Field("startsActive", startsActive);
  v.Field("optionCanBeNone", optionCanBeNone);
  v.Field("activeSprite", activeSprite);
}

void Toggle::Awake() { ensureCollider(gameObject()); }

void Toggle::OnEnable() { toggles().push_back(this); }

void Toggle::OnDisable() { std::erase(toggles(), this); }

void Toggle::Start() {
  if (started_) return;
  started_ = true;
  // The initial state is applied silently. If two enabled toggles of a group both start active,
  // the one whose Start runs later stays on.
  if (!setByCode_) Apply(startsActive, false);
  ShowMark();
}

void Toggle::OnClick() {
  bool next = !value_;
  // Clicking the toggle that is on in such a group does nothing.
  if (!next && group != 0 && !optionCanBeNone) return;
  setByCode_ = true;
  Apply(next, true);
}

}  // namespace eng::ui
