#pragma once
// One cell of the stock window: an item's picture, count and title, with what can be done with it:
// a material is sold through the sell window, a unit kept in store is dragged out onto the island.
#include <string>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"
#include "ui/glow_controller.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class StockItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(StockItem)
 public:
  static constexpr const char* COUNT_STRING = "x{0}";
  static constexpr const char* kClickSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  // How far the finger moves left before a unit leaves the window.
  static constexpr float kDragOutDistance = 0.25f;

  eng::ui::Sprite* itemSprite = nullptr;
  eng::ui::Label* priceLabel = nullptr;
  eng::ui::Label* nameLabel = nullptr;
  eng::GameObject* sellButton = nullptr;
  eng::GameObject* arrowToDrag = nullptr;
  eng::Handle<GlowController> glowControl;

  std::string materialSid;
  int materialCount = 0;
  bool canPlace = false;
  float maxOffsetX = 0;
  eng::Vec3 point{};
  eng::Handle<eng::GameObject> hit2D;

  eng::Event<StockItem*> OpenSellWndEvent;

  bool NotMaterial() const { return notMaterial; }
  void UpdateStockItem(int sid);
  void OpenStockSellWindow();
  // Starts placing the unit on the island under the pointer.
  void Click();
  // Whether the sell button pulses (the quest help's highlight).
  bool SellButtonPulsing() const;

  void OnPress(bool pressed) override;
  void OnDoubleClick() override;
  void OnDragStart() override;
  void OnDrag(eng::Vec2 delta) override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDisable() override;

 private:
  void CreateUnit(const std::string& unitSid);
  bool notMaterial = false;
  float dragX_ = 0;
};

// The stock item's glow: opening the sell window ends it.
class StockItemGlowCont : public GlowController {
  SKY_COMPONENT(StockItemGlowCont)
 public:
  eng::Handle<StockItem> stockItem;
  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::EventToken token_ = 0;
};

}  // namespace sky
