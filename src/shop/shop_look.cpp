/*
 * Builds plates, icons, captions, buttons and scrolling strips as child objects of a window, so a
 * window can assemble its look in code. Node creates the object under the widget builders, and
 * Button combines Plate and Text. RowStrip makes a panel with a grid inside, and LayOutRows relies
 * on that nesting to reach the scroll view from the grid. Call it after the rows have been added
 * or changed.
 */
#include "shop/shop_look.h"

#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "progression/helper.h"
#include "shop/construction_item.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky::shop_look {

namespace ui = eng::ui;

eng::GameObject* Node(const char* name, eng::GameObject* parent, eng::Vec3 pos) {
  eng::GameObject* g = ui::AddChild(parent, name);
  g->setLocalPosition(pos);
  return g;
}

ui::Sprite* Plate(const char* name, eng::GameObject* parent, eng::Vec3 pos, const char* art, float w, float h,
                  int depth) {
  // The window atlas has to be ready before the sprite names it. Icon has no such step, so its
  // caller must see to the atlas it passes.
  EnsureWindowArt();
  auto* s = Node(name, parent, pos)->AddComponent<ui::Sprite>();
  s->setAtlas(kWindowAtlas);
  s->setSpriteName(art);
  s->setType(ui::SpriteType::Sliced);
  s->SetDimensions(w, h);
  s->setDepth(depth);
  return s;
}

ui::Sprite* Icon(const char* name, eng::GameObject* parent, eng::Vec3 pos, const char* atlas, const char* sprite,
                 float w, float h, int depth) {
  auto* s = Node(name, parent, pos)->AddComponent<ui::Sprite>();
  s->setAtlas(atlas);
  s->setSpriteName(sprite);
  s->SetDimensions(w, h);
  s->setDepth(depth);
  return s;
}

ui::Label* Text(const char* name, eng::GameObject* parent, eng::Vec3 pos, float w, int size, int depth,
                eng::Color color) {
  auto* l = Node(name, parent, pos)->AddComponent<ui::Label>();
  // The height follows the font size: size 22 gives a box 35.2 high, which leaves room for the
  // outline.
  l->SetDimensions(w, float(size) * 1.6f);
  l->setFontSize(size);
  l->setAlignment(ui::Alignment::Center);
  l->setColor(color);
  l->setEffectStyle(ui::Label::Effect::Outline);
  l->setEffectColor({0.25f, 0.15f, 0.05f, 1});
  l->setDepth(depth);
  return l;
}

// The depth must be lower than that of the window's own buttons, or the blocker would take their
// touches too.
void Blocker(eng::GameObject* window, int depth) {
  eng::GameObject* g = Node("Blocker", window, {0, 0, 0});
  auto* w = g->AddComponent<ui::Widget>();
  w->SetDimensions(2000, 3000);
  w->setDepth(depth);
  g->AddComponent<ui::WidgetCollider>();
}

eng::GameObject* Button(const char* name, eng::GameObject* parent, eng::Vec3 pos, const char* art, float w, float h,
                        int depth, std::function<void()> onClick, ui::Label** captionOut) {
  eng::GameObject* g = Plate(name, parent, pos, art, w, h, depth)->gameObject();
  g->AddComponent<ui::WidgetCollider>();
  auto* b = g->AddComponent<ui::Button>();
  if (onClick) b->onClick.Add(std::move(onClick));
  // The caption is 8 narrower than the plate, 4 on either side. It sits two depths up, which
  // leaves one free between plate and text. An empty onClick gives a button that still has its
  // collider but runs nothing.
  ui::Label* l = Text("Label", g, {0, 0, 0}, w - 8, 22, depth + 2);
  if (captionOut) *captionOut = l;
  return g;
}

eng::GameObject* RowStrip(eng::GameObject* parent, eng::Vec3 pos, eng::Vec2 clipCentre, eng::Vec2 clipSize, int depth,
                          float cellWidth) {
  eng::GameObject* panel = Node("RowsPanel", parent, pos);
  auto* clipping = panel->AddComponent<ui::Panel>();
  clipping->depth = depth;
  clipping->clipping = ui::Clipping::SoftClip;
  clipping->SetClipRegion(clipCentre.x, clipCentre.y, clipSize.x, clipSize.y);
  auto* sv = panel->AddComponent<ui::ScrollView>();
  sv->movement = ui::Movement::Horizontal;
  sv->restrictWithinPanel = true;
  eng::GameObject* gridGo = Node("Grid", panel, {0, 0, 0});
  auto* grid = gridGo->AddComponent<ui::Grid>();
  grid->cellWidth = cellWidth;
  grid->pivot = ui::Pivot::Center;
  // SortUIGrid gives a signed result, and the comparison with 0 turns it into the "comes before"
  // answer the grid asks for. Equal keys give false both ways.
  grid->SortBy([](eng::GameObject* a, eng::GameObject* b) { return Helper::SortUIGrid(a, b) < 0; });
  return gridGo;
}

void LayOutRows(eng::GameObject* gridGo, bool scrolls) {
  if (!gridGo) return;
  if (auto* grid = gridGo->GetComponent<ui::Grid>()) {
    // A centred pivot would push the first rows of an overlong strip past the left edge, so a
    // scrolling strip starts from the left.
    grid->pivot = scrolls ? ui::Pivot::Left : ui::Pivot::Center;
    grid->Reposition();
    grid->repositionNow = true;  // again once the rows have woken
  }
  // A strip whose rows fit has its scroll view switched off, so a drag cannot shift the centred
  // rows.
  if (eng::GameObject* panel = gridGo->parent())
    if (auto* sv = panel->GetComponent<ui::ScrollView>()) sv->SetEnabled(scrolls);
}

void DeactivateOpenWindows() {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  const std::vector<eng::Handle<eng::GameObject>> open = wm->openWindows;  // hiding edits the list
  // The copy holds handles, so a window destroyed while another is being disabled reads as null
  // and is skipped.
  for (const auto& w : open)
    if (eng::GameObject* g = w.get())
      if (Window* win = g->GetComponent<Window>()) win->Disable();
}

}  // namespace sky::shop_look
