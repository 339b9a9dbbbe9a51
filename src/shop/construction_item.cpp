#include "shop/construction_item.h"

#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "ui/window.h"

namespace sky {

eng::GameObject* ConstructionItem::Create(eng::GameObject* parent, int id, const std::string& label, bool isEnough,
                                          eng::Vec3 position) {
  auto* row = eng::GameObject::Create("ConstructionItem_" + std::to_string(id), parent);
  row->setLocalPosition(position);
  auto* icon = eng::GameObject::Create("Icon", row)->AddComponent<eng::ui::Sprite>();
  icon->setAtlas(kWindowAtlas);
  icon->setSpriteName(std::to_string(id));
  icon->setWidth(100);
  icon->setHeight(100);
  icon->setDepth(20);
  auto* labelGo = eng::GameObject::Create("Count", row);
  labelGo->setLocalPosition({0, -70, 0});
  auto* text = labelGo->AddComponent<eng::ui::Label>();
  text->setWidth(140);
  text->setHeight(34);
  text->setFontSize(24);
  text->setDepth(21);
  text->setColor(isEnough ? eng::Color{0.2f, 0.5f, 0.1f, 1} : eng::Color{0.8f, 0.15f, 0.1f, 1});
  text->setText(label);
  return row;
}

}  // namespace sky
