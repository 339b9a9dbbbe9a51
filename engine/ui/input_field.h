#pragma once
// A text input: a tap selects it, typed text goes into the selected field (the window feeds it
// through InputField::Type and the keys below). The value keeps to the character limit (counted in
// characters, not bytes) and to the validation; control characters never enter it. Its label shows
// the value, or the default text while it is empty and not selected.
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/ui/events.h"
#include "engine/ui/widget.h"

namespace eng::ui {

class Label;

enum class Validation : std::uint8_t { None, Integer, Float, Alphanumeric, Username, Name };

class InputField : public Component, public PointerHandler {
  SKY_COMPONENT(UIInput)
 public:
  Handle<Label> label;
  std::string defaultText;
  int characterLimit = 0;  // 0 = no limit
  Validation validation = Validation::None;
  bool password = false;      // shown as asterisks
  bool submitOnEnter = true;  // a typed new line submits instead of entering the text

  Event<const std::string&> onChange;
  Event<const std::string&> onSubmit;

  const std::string& value() const { return value_; }
  // Sets the text (cut to the limit and validated); notifies when it changed.
  void setValue(std::string_view text, bool notify = true);

  bool isSelected() const;
  void Select();
  void Deselect();
  // The selected field (null when none).
  static InputField* selection();

  // Keyboard feed for the selected field.
  static void Type(std::string_view utf8);
  static void Backspace();
  static void Submit();

  // Characters of text that the field accepts, as typing it would leave them.
  std::string Filter(std::string_view text, std::string_view existing) const;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnSelect(bool selected) override;

 private:
  void Insert(std::string_view utf8);
  void RemoveLast();
  void DoSubmit();
  void UpdateLabel();

  std::string value_;
  std::string startValue_;
  bool selected_ = false;
};

}  // namespace eng::ui
