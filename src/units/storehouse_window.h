#pragma once
// The energy store's window: its picture, level and fill, and the upgrade button that opens the
// construction window for the next level (shining when the quest help asked for it).
#include <boost/json/fwd.hpp>

#include "engine/math.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Storehouse;

class StorehouseWindow : public Window {
  SKY_COMPONENT(StorehouseWindow)
 public:
  eng::Handle<eng::ui::Sprite> unitSprite, progressBar;
  eng::Handle<eng::ui::Label> levelLabel, productUnitName, progressLabel, upgradeLabel;
  eng::Handle<eng::GameObject> buttonUpgrade, upgradeButtonParticles;
  bool shining = false;  // the upgrade button's scale pulse runs
  eng::Vec2 delta{0.15f, 0.1f};  // the drag that closes the window, as fractions of the screen

  using Window::Initialization;
  // Fills the window for the picked storehouse (DATA is not read).
  void Initialization(const boost::json::value& data, bool needButonShine);
  void Initialization(const boost::json::value& data) override;
  void UpgradeClick();
  void OnClick();
  void CancelClick();
  static Storehouse* PickedStorehouse();

  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void BuildLook();
  void StopShine();
};

}  // namespace sky
