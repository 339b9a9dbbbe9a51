#pragma once
// Buttons and toggles. A button changes the look of its target widget (colours, and for a sprite
// also the sprite name) as the pointer hovers, presses and leaves, and runs its click actions. Its
// hit area is the widget collider on its object (added when missing); switching the button off
// switches the collider off and shows the disabled look.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ui/events.h"
#include "engine/ui/widget.h"

namespace eng::ui {

class Button : public Component, public PointerHandler {
  SKY_COMPONENT(UIButton)
 public:
  enum class State : std::uint8_t { Normal, Hover, Pressed, Disabled };

  Handle<Widget> tweenTarget;  // the widget whose look changes; default: the one on this object
  bool tint = true;               // change the target's colour with the state
  Color hoverColor{225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1};
  Color pressedColor{183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1};
  Color disabledColor{0.5f, 0.5f, 0.5f, 1};
  // Sprite names per state; empty ones keep the normal sprite.
  std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;

  Event<> onClick;  // the click actions, in the order added
  Event<bool> onPress;
  Event<Vec2> onDrag;
  Event<> onDoubleClick;

  // The button whose callbacks are running (null otherwise).
  static Button* current();

  // Interactable: collider on and not disabled.
  bool isEnabled() const;
  void setIsEnabled(bool on);
  // The collider alone, without the disabled look.
  void SetColliderEnabled(bool on);
  bool colliderEnabled() const;

  State state() const { return state_; }
  void SetState(State s);
  // The target's colour in the normal state (taken from the target when the button wakes).
  Color defaultColor() const { return defaultColor_; }
  void setDefaultColor(Color c);

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnHover(bool over) override;
  void OnPress(bool pressed) override;
  void OnClick() override;
  void OnDoubleClick() override;
  void OnDrag(Vec2 delta) override;

 private:
  Widget* target() const;
  void Capture(Widget* t);
  void ApplyLook();

  Handle<Widget> captured_;
  State state_ = State::Normal;
  Color defaultColor_ = Color::white();
  bool hovered_ = false;
};

// A switch that is on or off; toggles that share a group (not 0) keep exactly one on (or none when
// optionCanBeNone). Its check mark widget shows while it is on.
class Toggle : public Component, public PointerHandler {
  SKY_COMPONENT(UIToggle)
 public:
  int group = 0;
  bool startsActive = false;
  bool optionCanBeNone = false;
  Handle<Widget> activeSprite;  // shown (alpha 1) while on, hidden (alpha 0) while off

  Event<bool> onChange;

  bool value() const { return value_; }
  // Switches it; in a group, switching one on switches the others off. Notifies on change.
  void Set(bool on, bool notify = true);

  static Toggle* current();
  // The toggle that is on in a group (null when none).
  static Toggle* GetActiveToggle(int group);
  static std::vector<Toggle*> all();

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnClick() override;

 private:
  void Apply(bool on, bool notify);
  void ShowMark();

  bool value_ = false;
  bool started_ = false;
  bool setByCode_ = false;
};

}  // namespace eng::ui
