#pragma once
// The news of a game update: its picture, title and description, and the new items it brings,
// each with its picture and name; a tap on an item shows its tooltip. The list scrolls when it
// holds more than three items.
#include <string>
#include <vector>

#include <boost/json/fwd.hpp>

#include "ui/window.h"

namespace eng::ui {
class Label;
class ScrollView;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class UpdateWindowItem : public eng::Component {
  SKY_COMPONENT(UpdateWindowItem)

 public:
  int sid = 0;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  // The tip's parent: over the item but outside the clipping list, so the list cuts none of it.
  eng::Handle<eng::GameObject> tipAnchor;
  void OnClick();
  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;
};

class UpdateNewsWindow : public Window {
  SKY_COMPONENT(UpdateNewsWindow)

 public:
  static constexpr const char* kTemplateName = "UpdateNewsWindow";
  static constexpr const char* kHeadPicture = "UpdateSprite/SpriteForUpdate";
  static constexpr const char* kOkKey = "flash:1382952380298";
  static constexpr int kItemsWithoutScroll = 3;

  eng::ui::Texture* headSprite = nullptr;
  eng::ui::Label* okButton = nullptr;
  eng::ui::Label* description = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::GameObject* itemTemplate = nullptr;
  eng::ui::ScrollView* scroll = nullptr;
  eng::GameObject* okBttn = nullptr;
  std::vector<std::string> openItems;
  int itemsCount = 0;
  std::string updateId;

  // Fills the window from one entry of "updates".
  void Initialize(const boost::json::value& update, const std::string& id);
  void CloseWindow() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine ScrollReposition();
};

}  // namespace sky
