#pragma once
// Side tab buttons of the shop, settings and invitations windows, and small template controls: a
// panel swapper, a press-and-release reporter, a sprite setter from the atlases, a converter of
// labels of the old outline font, and an empty marker.
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

struct SpriteAsset;

constexpr const char* kTabSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";

class ChangeButtonSprite : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(ChangeButtonSprite)
 public:
  std::string titleString;
  eng::Handle<eng::ui::Label> sectionTitle;
  eng::Handle<eng::ui::Sprite> backSprite;
  eng::Handle<eng::ui::Sprite> iconSprite;
  std::string activeSpriteName;
  std::vector<ChangeButtonSprite*> buttons;
  std::string groupName;
  bool isActive = false;
  bool containCategories = false;
  eng::Vec3 startPosition{};
  std::string startSpriteName;

  void MakeActive();
  void MakeUnactive();
  void OnClick() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  void ActiveLook();
  void InactiveLook();
};

class PanelsSwitcher : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(PanelsSwitcher)
 public:
  std::vector<eng::GameObject*> activate, deactivate;
  void OnClick() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

class TouchButtonTunning : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(TouchButtonTunning)
 public:
  bool needScroll = false;
  eng::Event<> onPress, onReleased;
  void OnPress(bool pressed) override;
  void OnDisable() override;
};

class UI2DSpriteSetter {
 public:
  static UI2DSpriteSetter& Instance();
  void SetSprite(eng::ui::Sprite* widget, const SpriteAsset& sprite);
  void SetSpriteByName(eng::ui::Sprite* widget, const std::string& spriteName);
  void SetSpriteByID(eng::ui::Sprite* widget, const std::string& sid);
};

class ChangeLable2222 : public eng::Component {
  SKY_COMPONENT(ChangeLable2222)
 public:
  std::string newFont;
  eng::Handle<eng::ui::Label> testLabel;
  // The old font's material colours ("_OutlineColor", "_FontColor").
  eng::Color oldOutlineColor = eng::Color::black();
  eng::Color oldFontColor = eng::Color::white();

  void ChangeTestLabel() { ChangeConcreteLabel(testLabel.get()); }
  void ChangeConcreteLabel(eng::ui::Label* label);
  void DOChangeLable() {}
  void VisitFields(eng::FieldVisitor& v) override;
};

class GUIVisibleSwitcher : public eng::Component {
  SKY_COMPONENT(GUIVisibleSwitcher)
};

}  // namespace sky
