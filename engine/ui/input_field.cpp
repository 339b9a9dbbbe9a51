/*
 * Keeps track of the one selected field and edits its value at the end of the text; there is no
 * caret. The static keyboard calls look up the selection and pass the work to that field's private
 * methods. Text reaches value_ only by way of Filter, and the label is refreshed before onChange
 * is raised. Selecting goes through Events, while OnSelect is the place where selected_ and the
 * shared handle change together.
 */
#include "engine/ui/input_field.h"

#include "engine/gfx/text.h"
#include "engine/ui/label.h"

namespace eng::ui {
namespace {

Handle<InputField>& selected() {
  static Handle<InputField> h;
  return h;
}

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isLower(char32_t c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char32_t c) { return c >= 'A' && c <= 'Z'; }
// Beyond ASCII this takes 0xC0 up to 0x1FFF as letters, except the multiplication and division
// signs. Case is changed for ASCII letters only.
bool isLetter(char32_t c) { return isLower(c) || isUpper(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000); }

}  // namespace

InputField* InputField::selection() { return selected().get(); }

bool InputField::isSelected() const { return selected_; }

// Returns only the newly accepted characters; the existing text counts towards the limit and gives
// the context for the rules. With limit 5 and "abc" present, "defg" yields "de".
std::string InputField::Filter(std::string_view text, std::string_view existing) const {
  std::u32string have = gfx::decodeUtf8(existing);
  std::u32string out;
  for (char32_t c : gfx::decodeUtf8(text)) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xFFFD) continue;  // controls and bad bytes
    if (characterLimit > 0 && static_cast<int>(have.size() + out.size()) >= characterLimit) break;
    // Evaluated at each use, so it includes characters accepted earlier in this call. That is how
    // Float turns "1.2.3" into "1.23" and Integer turns "1-2" into "12".
    auto all = [&] { return have + out; };
    switch (validation) {
      case Validation::None: break;
      case Validation::Integer:
        if (!(isDigit(c) || (c == '-' && all().empty()))) continue;
        break;
      case Validation::Float:
        if (!(isDigit(c) || (c == '-' && all().empty()) || (c == '.' && all().find(U'.') == std::u32string::npos)))
          continue;
        break;
      case Validation::Alphanumeric:
        if (!(isDigit(c) || isLower(c) || isUpper(c))) continue;
        break;
      case Validation::Username:
        if (isUpper(c)) c = c - 'A' + 'a';
        if (!(isDigit(c) || isLower(c) || c == '_' || c == '-')) continue;
        break;
      case Validation::Name: {
        std::u32string a = all();
        // An empty text counts as following a space, so the first letter is raised too: "MARY
        // ann" becomes "Mary Ann".
        char32_t prev = a.empty() ? U' ' : a.back();
        if (c == ' ') {
          if (a.empty() || prev == ' ') continue;  // no leading or double spaces
        } else if (c == '\'') {
          if (prev == ' ' || prev == '\'' || a.empty()) continue;
        } else if (isLetter(c)) {
          if (prev == ' ' && isLower(c)) c = c - 'a' + 'A';         // words start upper case
          else if (prev != ' ' && isUpper(c)) c = c - 'A' + 'a';
        } else {
          continue;
        }
        break;
      }
    }
    out.push_back(c);
  }
  std::string s;
  for (char32_t c : out) gfx::appendUtf8(s, c);
  return s;
}

// Replaces the whole value, so it filters against an empty text. An unchanged value still
// refreshes the label but raises no event.
void InputField::setValue(std::string_view text, bool notify) {
  std::string v = Filter(text, {});
  if (v == value_) {
    UpdateLabel();
    return;
  }
  value_ = std::move(v);
  UpdateLabel();
  if (notify) onChange(value_);
}

void InputField::Insert(std::string_view utf8) {
  std::string add = Filter(utf8, value_);
  if (add.empty()) return;
  value_ += add;
  UpdateLabel();
  onChange(value_);
}

void InputField::RemoveLast() {
  if (value_.empty()) return;
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a whole character
  // goes. For C3 A9 it moves from A9 to C3 and erases both.
  std::size_t i = value_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(value_[i]) & 0xC0) == 0x80) --i;
  value_.erase(i);
  UpdateLabel();
  onChange(value_);
}

void InputField::DoSubmit() {
  // Handlers get a copy, because one of them may change value_ while the others still read the
  // string.
  std::string v = value_;
  onSubmit(v);
  Deselect();
}

void InputField::Type(std::string_view utf8) {
  InputField* f = selection();
  if (!f) return;
  std::size_t start = 0;
  // Runs one step past the end so that the last piece is flushed like a finished line. With
  // submitOnEnter, "ab\ncd" inserts "ab", submits and drops "cd"; without it the break is skipped
  // and "abcd" is entered.
  for (std::size_t i = 0; i <= utf8.size(); ++i) {
    if (i == utf8.size() || utf8[i] == '\n' || utf8[i] == '\r') {
      if (i > start) f->Insert(utf8.substr(start, i - start));
      if (i < utf8.size() && f->submitOnEnter) {
        f->DoSubmit();
        return;
      }
      start = i + 1;
      // A handler of onChange may have cleared the selection, in which case the rest of the text
      // is dropped.
      if (!selection()) return;
    }
  }
}

void InputField::Backspace() {
  if (InputField* f = selection()) f->RemoveLast();
}

void InputField::Submit() {
  if (InputField* f = selection()) f->DoSubmit();
}

void InputField::Select() {
  if (gameObject() && gameObject()->activeInHierarchy()) Events::SetSelected(gameObject());
}

void InputField::Deselect() {
  if (selected_ && Events::selectedObject() == gameObject()) Events::SetSelected(nullptr);
  // Tested again because SetSelected may already have led to OnSelect(false); this covers the case
  // where Events had another object selected.
  if (selected_) OnSelect(false);
}

void InputField::OnSelect(bool sel) {
  // Ignoring repeats ends the mutual calls between Deselect and OnSelect.
  if (sel == selected_) return;
  selected_ = sel;
  if (sel) {
    // The old field is deselected while the handle still points to it, so its own OnSelect(false)
    // clears the handle before this one takes it.
    if (auto* old = selected().get(); old && old != this) old->Deselect();
    selected() = this;
    startValue_ = value_;
  } else if (selected().get() == this) {
    selected().reset();
  }
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (!label) return;
  if (value_.empty() && !selected_) {
    label->setSupportEncoding(true);
    label->setText(defaultText);
    return;
  }
  // What the player typed is shown as typed: brackets in it are not colour codes.
  label->setSupportEncoding(false);
  if (password) {
    // One asterisk per character, not per byte.
    label->setText(std::string(gfx::decodeUtf8(value_).size(), '*'));
  } else {
    label->setText(value_);
  }
}

void InputField::VisitFields(FieldVisitor& v) {
  v.Field("label", label);
  v.Field("defaultText", defaultText);
  v.Field("characterLimit", characterLimit);
  v.Field("validation", validation);
  v.Field("password", password);
  v.Field("submitOnEnter", submitOnEnter);
  v.Field("value", value_);
  // Runs after the limit and validation have been read, since Filter depends on both. No event is
  // raised.
  if (v.reading()) value_ = Filter(value_, {});
}

void InputField::Awake() {
  if (gameObject() && !gameObject()->GetComponent<WidgetCollider>()) gameObject()->AddComponent<WidgetCollider>();
}

void InputField::Start() {
  // Must come before UpdateLabel, which would overwrite the label's own text before it could serve
  // as the default.
  if (label && defaultText.empty() && value_.empty()) defaultText = label->text();
  UpdateLabel();
}

// A disabled field must not go on receiving typed text.
void InputField::OnDisable() { Deselect(); }

}  // namespace eng::ui
