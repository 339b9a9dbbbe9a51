#include "shop/shop_look.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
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
  l->SetDimensions(w, float(size) * 1.6f);
  l->setFontSize(size);
  l->setAlignment(ui::Alignment::Center);
  l->setColor(color);
  l->setEffectStyle(ui::Label::Effect::Outline);
  l->setEffectColor({0.25f, 0.15f, 0.05f, 1});
  l->setDepth(depth);
  return l;
}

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
  ui::Label* l = Text("Label", g, {0, 0, 0}, w - 8, 22, depth + 2);
  if (captionOut) *captionOut = l;
  return g;
}

void DeactivateOpenWindows() {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  const std::vector<eng::Handle<eng::GameObject>> open = wm->openWindows;  // hiding edits the list
  for (const auto& w : open)
    if (eng::GameObject* g = w.get())
      if (Window* win = g->GetComponent<Window>()) win->Disable();
}

}  // namespace sky::shop_look
