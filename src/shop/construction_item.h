#pragma once
// One needed item of a window that pays items for a step (construction, an action, a zone): its
// picture and title, held against needed, and when short a button that buys the missing pieces for
// gems at the item's first price. It punches that button when the owner's grey button is pressed.
#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"
#include "progression/helper.h"
#include "ui/lithe_window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class ConstructionItem : public eng::Component, public eng::ui::PointerHandler, public ISortable {
  SKY_COMPONENT(ConstructionItem)
 public:
  static constexpr float ARROW_TIME = 3;
  static constexpr int MAX_ELEMENT = 4;
  static constexpr const char* SEARCHED_NAME = "SearchButton";
  static inline bool arrowed = false;

  eng::Handle<eng::GameObject> buyButton, searchButton, glow;
  eng::Handle<Tip> arrowTip;
  eng::Handle<eng::ui::Label> buyPriceLabel, haveNeedCountLabel, nameLabel, buyButtonLabel;
  eng::Handle<eng::ui::Sprite> itemSprite;
  int sid = 0;
  int needCount = 0;
  int buyPrice = 0;
  bool isEnough = false;

  int Sid() const { return sid; }
  int NeedCount() const { return needCount; }
  int BuyPrice() const { return buyPrice; }

  void Initialization(int sid, const std::string& labelText, int needCount, bool isEnough, int sort, int number);
  void BuyMaterials();
  void Search();
  void OffShine();
  void RefreshItem();
  void PunchButton();
  // Builds a row's widgets under PARENT (the windows' row template, made in code).
  static ConstructionItem* Create(eng::GameObject* parent);

  void OnPress(bool pressed) override;
  void OnDestroy() override;

 private:
  eng::EventToken constructToken_ = 0, actionToken_ = 0, singleToken_ = 0, flightToken_ = 0, fairToken_ = 0, stockToken_ = 0;
};

}  // namespace sky
