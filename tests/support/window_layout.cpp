/*
 * Walks the objects under a window and lists the widgets that stick out of the frame or the
 * screen. WidgetsOutside starts a visit at each child but the frame, and visit recurses, adding to
 * one shared list.
 */
#include "support/window_layout.h"

#include <algorithm>

#include "engine/device.h"
#include "engine/object.h"
#include "engine/ui/widget.h"

namespace sky::test {
namespace {

// With a frame that starts at x 100, a left edge at 99 still passes and one at 98.5 does not.
bool inside(const eng::Rect& r, const eng::Rect& frame) {
  constexpr float kSlack = 1;
  return r.x >= frame.x - kSlack && r.y >= frame.y - kSlack && r.x + r.width <= frame.x + frame.width + kSlack &&
         r.y + r.height <= frame.y + frame.height + kSlack;
}

void visit(const eng::GameObject& go, const std::string& path, const eng::Rect& frame,
           const std::vector<std::string>& skip, std::vector<std::string>& out) {
  // An inactive or skipped object takes its whole subtree with it. A widget that is merely
  // disabled, transparent or of zero size goes unreported, yet its children are still visited.
  if (!go.activeInHierarchy() || std::find(skip.begin(), skip.end(), go.name()) != skip.end()) return;
  if (const auto* w = go.GetComponent<eng::ui::Widget>(); w && w->enabled() && w->finalAlpha() > 0.01f &&
                                                          w->width() > 0 && w->height() > 0) {
    const eng::Rect r = w->screenRect();
    const eng::Rect screen{0, 0, float(eng::Device::ScreenWidth()), float(eng::Device::ScreenHeight())};
    // The frame is tested first, so a widget that leaves both is listed once.
    if (!inside(r, frame)) out.push_back(path + " (outside the frame)");
    else if (!inside(r, screen)) out.push_back(path + " (off the screen)");
  }
  for (const eng::GameObject* c : go.children()) visit(*c, path + "/" + c->name(), frame, skip, out);
}

}  // namespace

std::vector<std::string> WidgetsOutside(const eng::GameObject* window, const eng::GameObject* frame,
                                        const std::vector<std::string>& skip) {
  std::vector<std::string> out;
  const auto* f = frame ? frame->GetComponent<eng::ui::Widget>() : nullptr;
  // A missing window or frame gives a list that is not empty, so a test that expects no names
  // fails instead of passing on nothing.
  if (!window || !f) return {"no window or frame"};
  for (const eng::GameObject* c : window->children())
    if (c != frame) visit(*c, c->name(), f->screenRect(), skip, out);
  return out;
}

}  // namespace sky::test
