/*
 * Turns a hint's optional arguments into the arrow's depth, caption and orientation, then into the
 * two end points of a position tween that swings between them. Initialize has to settle widget and
 * direction before it calls CreatePosTween, which measures from both and from the parent's size.
 */
#include "tutorial/arrow_ui_tip.h"

#include "engine/tween/widget_tween.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace sky {

void ArrowUITip::VisitFields(eng::FieldVisitor& v) { v.Field("TextLabel", TextLabel); }

void ArrowUITip::Initialize(const TipArgs& args) {
  Tip::Initialize(args);
  eng::GameObject* go = gameObject();
  widget = go->GetComponent<eng::ui::Widget>();
  if (std::optional<double> depth = GetNumber("depth")) {
    if (widget) widget->setDepth(static_cast<int>(*depth));
  } else if (eng::GameObject* parent = tipParent.get()) {
    // The arrow goes above what the parent already shows, and the caption one step above the
    // arrow, so that the arrow's picture does not cover it.
    const int d = LitheWindow::NextFreeDepth(parent) + 1;
    if (widget) widget->setDepth(d);
    if (TextLabel) TextLabel->setDepth(d + 1);
  }
  if (const std::string* text = GetString("text"); text && TextLabel) TextLabel->setText(*text);
  if (std::optional<double> dir = GetNumber("dir")) {
    direction = static_cast<Direction>(static_cast<int>(*dir));
    eng::Vec3 euler = go->localEulerAngles();
    switch (direction) {
      case Left: {
        eng::Vec3 s = go->localScale();
        // A mirror image, unlike a half turn, keeps the picture's upper side up.
        go->setLocalScale({-s.x, s.y, s.z});
        if (TextLabel) {
          // Mirrored back so that it reads left to right, hanging from its right edge where it was.
          eng::GameObject* lg = TextLabel->gameObject();
          const eng::Vec3 ls = lg->localScale();
          lg->setLocalScale({-ls.x, ls.y, ls.z});
          TextLabel->setAlignment(eng::ui::Alignment::Right);
          TextLabel->setRawPivot(eng::ui::Pivot::Right);
        }
        break;
      }
      case Top:
      case ConstructTop: go->setLocalEulerAngles({euler.x, euler.y, 90}); break;
      case Bottom: go->setLocalEulerAngles({euler.x, euler.y, -90}); break;
      default: break;
    }
  }
  if (eng::ui::TweenPosition* tween = CreatePosTween()) tween->PlayForward();
}

eng::ui::TweenPosition* ArrowUITip::CreatePosTween() {
  eng::GameObject* go = gameObject();
  const eng::Vec3 p = go->localPosition();
  const float W = parentSize.x, H = parentSize.y;
  const float w = widget ? widget->width() : 0, h = widget ? widget->height() : 0;
  // With no known direction both ends stay at p, so the arrow does not move. Otherwise from puts
  // the arrow's edge against the target's and to lies a little farther out: for Right with W 100
  // and w 40, from is p.x + 70 and to is p.x + 80.
  eng::Vec3 from = p, to = p;
  switch (direction) {
    case Left: from.x = p.x - (W / 2 + w / 2), to = from, to.x -= w / 4; break;
    case Top: from.y = p.y + H / 2 + h / 2, to = from, to.y += h / 4; break;
    case Right: from.x = p.x + W / 2 + w / 2, to = from, to.x += w / 4; break;
    case Bottom: from.y = p.y - (H / 2 + h / 2), to = from, to.y -= h / 4; break;
    case ConstructTop: from.y = p.y + H + h, to = from, to.y += h / 2; break;
    default: break;
  }
  auto* tween = go->AddComponent<eng::ui::TweenPosition>();
  tween->style = eng::ui::TweenStyle::PingPong;
  tween->duration = kBounceSeconds;
  tween->from = from;
  tween->to = to;
  return tween;
}

}  // namespace sky
