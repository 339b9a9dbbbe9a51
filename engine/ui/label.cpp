/*
 * Lays out text on demand and emits it as one draw command. Setters that affect layout mark the
 * widget changed; the next refresh lays out at scale 1 and, in the resizing modes, writes the size
 * back. Emit reuses that layout at normal scale and asks for a separate one at other scales. Both
 * go through style(), so a new layout setting belongs there.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/fonts.h"
#include "engine/ui/frame.h"

namespace eng::ui {

void Label::setText(std::string t) {
  // Setting the same text again costs no new layout.
  if (t == text_) return;
  text_ = std::move(t);
  Changed();
}

void Label::setFont(std::string family) {
  font_ = std::move(family);
  Changed();
}

void Label::setFontSize(int px) {
  fontSize_ = std::clamp(px, 1, 512);
  Changed();
}

void Label::setBold(bool b) {
  bold_ = b;
  Changed();
}

void Label::setSpacing(float x, float y) {
  spacingX_ = x;
  spacingY_ = y;
  Changed();
}

void Label::setAlignment(Alignment a) {
  alignment_ = a;
  Changed();
}

void Label::setOverflow(Overflow o) {
  overflow_ = o;
  Changed();
}

void Label::setMaxLineCount(int n) {
  maxLines_ = std::max(0, n);
  Changed();
}

void Label::setSupportEncoding(bool on) {
  encoding_ = on;
  Changed();
}

gfx::TextStyle Label::style(float scale) const {
  gfx::TextStyle s;
  s.font = font_;
  // Rounded to whole pixels and never below 1: size 20 at scale 0.33 gives 6.6, so 7.
  s.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale)));
  s.bold = bold_;
  Vec2 po = pivotOffset();
  switch (alignment_) {
    case Alignment::Left: s.align = gfx::HAlign::Left; break;
    case Alignment::Center: s.align = gfx::HAlign::Center; break;
    case Alignment::Right: s.align = gfx::HAlign::Right; break;
    case Alignment::Automatic:
      // Automatic follows the pivot, so text hugs the side the widget is anchored by. The vertical
      // alignment below follows it in every case.
      s.align = po.x < 0.25f ? gfx::HAlign::Left : (po.x > 0.75f ? gfx::HAlign::Right : gfx::HAlign::Center);
      break;
  }
  s.valign = po.y > 0.75f ? gfx::VAlign::Top : (po.y < 0.25f ? gfx::VAlign::Bottom : gfx::VAlign::Middle);
  s.spacingX = spacingX_ * scale;
  s.spacingY = spacingY_ * scale;
  s.overflow = overflow_;
  // The stored size, not width(): this runs inside the refresh that computes the size.
  auto* self = const_cast<Label*>(this);
  float w = self->rawWidth(), h = self->rawHeight();
  // A zero side leaves that dimension to the text. ResizeHeight keeps the width, which still
  // governs wrapping.
  switch (overflow_) {
    case Overflow::ResizeFreely: s.box = {0, 0}; break;
    case Overflow::ResizeHeight: s.box = {w * scale, 0}; break;
    default: s.box = {w * scale, h * scale}; break;
  }
  s.maxLines = maxLines_;
  s.markup = encoding_;
  return s;
}

// Only the resizing modes touch the size; in the others the box stays as set and the text has to
// adapt to it.
void Label::OnRefresh() {
  layout_ = Frame::fonts().layout(text_, style(1));
  if (overflow_ == Overflow::ResizeFreely) {
    rawWidth() = layout_->boxSize.x;
    rawHeight() = layout_->boxSize.y;
  } else if (overflow_ == Overflow::ResizeHeight) {
    rawHeight() = layout_->boxSize.y;
  }
}

gfx::SharedLayout Label::sharedLayout() const {
  Refresh();
  // Refresh may find nothing to do although no layout was ever made. Forcing one here is what lets
  // layout() dereference the result.
  if (!layout_) const_cast<Label*>(this)->OnRefresh();
  return layout_;
}

// The reference points into the layout held by the label, so use it before the label changes; keep
// a sharedLayout() to hold it longer.
const gfx::TextLayout& Label::layout() const { return *sharedLayout(); }

std::string Label::processedText() const {
  std::string out;
  const auto& lines = layout().lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

void Label::MakePixelPerfect() {
  gfx::TextStyle s = style(1);
  // Measured without a box, so that the current size cannot shrink or wrap the text being
  // measured.
  s.overflow = Overflow::ResizeFreely;
  s.box = {0, 0};
  Vec2 size = Frame::fonts().layout(text_, s)->boxSize;
  SetDimensions(size.x, size.y);
}

void Label::VisitFields(FieldVisitor& v) {
  Widget::VisitFields(v);
  v.Field("text", text_);
  v.Field("font", font_);
  v.Field("fontSize", fontSize_);
  v.Field("bold", bold_);
  v.Field("effectStyle", effect_);
  v.Field("effectColor", effectColor_);
  v.Field("effectDistance", effectDistance_);
  v.Field("spacingX", spacingX_);
  v.Field("spacingY", spacingY_);
  v.Field("alignment", alignment_);
  v.Field("overflow", overflow_);
  v.Field("maxLineCount", maxLines_);
  v.Field("encoding", encoding_);
  if (v.reading()) {
    fontSize_ = std::clamp(fontSize_, 1, 512);
    maxLines_ = std::max(0, maxLines_);
    // The fields were written directly, past the setters, so the change has to be marked here.
    Changed();
  }
}

void Label::Emit(gfx::DrawList& list, const DrawArgs& a) const {
  if (text_.empty()) return;
  // The vertical scale alone sets the font size; the absolute value keeps a flipped object's size
  // positive.
  float s = std::fabs(a.scale.y);
  if (s < 0.05f) return;  // too small to read; skip the layout
  // Within 0.001 of normal scale the stored layout serves. Otherwise the text is laid out again at
  // the scaled font size instead of being stretched.
  gfx::SharedLayout L = std::fabs(s - 1) < 1e-3f ? sharedLayout() : Frame::fonts().layout(text_, style(s));
  if (!L || (L->glyphs.empty() && L->rules.empty())) return;
  float w = width() * std::fabs(a.scale.x), h = height() * s;
  Vec2 po = pivotOffset();
  gfx::TextCmd cmd;
  cmd.layout = std::move(L);
  // Finds the top left corner. Pivots count y upwards and the screen downwards, hence 1 - po.y: a
  // 100 by 40 box with pivot (0.5, 0.5) at (300, 200) starts at (250, 180).
  cmd.position = {a.screenPos.x - po.x * w, a.screenPos.y - (1 - po.y) * h};
  cmd.pivot = {0, 0};
  Color c = color();
  // The tint's alpha is replaced, whereas the effect colour keeps its own and is multiplied: 0.5
  // under a draw alpha of 0.5 gives 0.25.
  c.a = a.alpha;
  cmd.tint = c;
  cmd.effect.style = effect_;
  Color ec = effectColor_;
  ec.a *= a.alpha;
  cmd.effect.color = ec;
  cmd.effect.distance = effectDistance_ * s;
  list.add(std::move(cmd), gfx::Sort{a.layer, 0, a.order});
}

}  // namespace eng::ui
