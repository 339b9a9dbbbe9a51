#pragma once
// What a kick option of the material tower shows, in the owner's window and in a guest's: the
// material's title with the kicks the option is worth, and either the material's count in the stock
// beside the kick button or the gem price on the gem button. The stock's updates refresh the count.
#include <string>

#include "engine/event.h"
#include "engine/object.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class MFloorsKickOption : public eng::Component {
 public:
  static constexpr int kGemKick = 2;
  static constexpr const char* kBuyKey = "flash:1382952379751";
  static constexpr const char* kKickKey = "flash:1418826830156";

  eng::Handle<eng::GameObject> decorateButton;
  eng::Handle<eng::GameObject> rubiesButton;
  eng::ui::Sprite* decorateButtonBack = nullptr;
  eng::ui::Sprite* rubiesButtonBack = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Label* rubiesBuyLabel = nullptr;
  eng::ui::Label* buttonCount = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  int sid = 0;
  std::string name;
  int type = 0;
  int kickCapacity = 0;
  int fromStock = 0;
  int donateMaterialCost = 0;

  void KickFromStockInit();
  void KickPerRubiesInit();
  // The stock's count again, then the button's state.
  void RefreshItem();
  virtual void CheckButtonState() = 0;
  virtual void KickButton() = 0;

  void VisitFields(eng::FieldVisitor& v) override;
  // Both buttons kick.
  void Awake() override;

 protected:
  // The five values of the option.
  void Store(int sid, const std::string& title, int type, int kickCapacity, int fromStock);
  // The gem or the material half of the option, by its type.
  void ShowKind();
  // The title's name: the option's name as it stands, unless a kind localises it here.
  virtual std::string ShownName() const { return name; }
  void SubscribeStock();
  void UnsubscribeStock();
  bool subscribed() const { return stockToken_ != 0; }

 private:
  eng::EventToken stockToken_ = 0;
};

}  // namespace sky
