#pragma once
// A text widget. Layout comes from engine/gfx text (wrapping, overflow, inline colour codes such as
// "[BB1300FF]red[-]" and "[c]untinted[/c]"). The box is the widget's size; with ResizeFreely the
// widget takes the printed size, with ResizeHeight its height follows the text. Text follows the
// object's scale (the font size is scaled).
#include <memory>
#include <string>

#include "engine/gfx/text.h"
#include "engine/ui/widget.h"

namespace eng::ui {

enum class Alignment : std::uint8_t { Automatic, Left, Center, Right };

class Label : public Widget {
  SKY_COMPONENT(UILabel)
 public:
  using Overflow = gfx::Overflow;
  using Effect = gfx::EffectStyle;

  const std::string& text() const { return text_; }
  void setText(std::string t);

  const std::string& font() const { return font_; }
  void setFont(std::string family);
  int fontSize() const { return fontSize_; }
  void setFontSize(int px);
  bool bold() const { return bold_; }
  void setBold(bool b);

  Effect effectStyle() const { return effect_; }
  void setEffectStyle(Effect e) { effect_ = e; }
  Color effectColor() const { return effectColor_; }
  void setEffectColor(Color c) { effectColor_ = c; }
  Vec2 effectDistance() const { return effectDistance_; }
  void setEffectDistance(Vec2 d) { effectDistance_ = d; }

  Vec2 spacing() const { return {spacingX_, spacingY_}; }
  void setSpacing(float x, float y);
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment a);
  Overflow overflow() const { return overflow_; }
  void setOverflow(Overflow o);
  int maxLineCount() const { return maxLines_; }
  void setMaxLineCount(int n);
  // Whether inline codes are read (else drawn as typed).
  bool supportEncoding() const { return encoding_; }
  void setSupportEncoding(bool on);

  // The laid-out text at the label's own size.
  const gfx::TextLayout& layout() const;
  gfx::SharedLayout sharedLayout() const;
  Vec2 printedSize() const { return layout().printedSize; }
  // The text as printed, codes removed, lines joined with "\n".
  std::string processedText() const;
  // The style the label lays out with at a scale (1 = its own size).
  gfx::TextStyle style(float scale = 1) const;

  // The box takes the printed size.
  void MakePixelPerfect() override;
  void VisitFields(FieldVisitor& v) override;
  void Emit(gfx::DrawList& list, const DrawArgs& args) const override;

 protected:
  void OnRefresh() override;

 private:
  void Changed() { MarkChanged(); }

  std::string text_;
  std::string font_;
  int fontSize_ = 20;
  bool bold_ = false;
  Effect effect_ = Effect::None;
  Color effectColor_ = Color::black();
  Vec2 effectDistance_{1, 1};
  float spacingX_ = 0, spacingY_ = 0;
  Alignment alignment_ = Alignment::Automatic;
  Overflow overflow_ = Overflow::ShrinkContent;
  int maxLines_ = 0;
  bool encoding_ = true;
  gfx::SharedLayout layout_;
};

}  // namespace eng::ui
