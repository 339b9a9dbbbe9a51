#pragma once
// The premium sale: one real-money "actions" offer with a big character picture, the name and
// description of its main good (the last one listed), the store's price on the buy button and a
// countdown in days. The offer icons open it for offers of type code "2".
#include <boost/json/value.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routine.h"
#include "offers/reward_controller.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class PremiumSaleWindow : public Window {
  SKY_COMPONENT(PremiumSaleWindow)
 public:
  static constexpr const char* kTitleKey = "flash:1396521604876";
  static constexpr const char* kTimeKey = "flash:1393581955601";
  static constexpr const char* kDefaultPicture = "marlow_pirate";
  static constexpr const char* kPictureFolder = "BigSprites/";
  // From 26 hours on the countdown shows days, and the label is centred.
  static constexpr std::int32_t kCentredFrom = 93600;
  static constexpr float kFlyFirstWait = 1.5f;

  eng::GameObject* buyedItem = nullptr;
  eng::ui::Label* leftTimeLabel = nullptr;
  eng::ui::Label* titleWindowLabel = nullptr;
  eng::ui::Label* titleDecorLabel = nullptr;
  eng::ui::Label* descriptionDecorLabel = nullptr;
  eng::ui::Label* timeLabel = nullptr;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::ui::Texture* persSrite = nullptr;
  std::string loadedSprite;
  // The offer's goods in the configuration's order.
  std::vector<std::pair<int, int>> items;
  std::string saleId;
  std::int32_t leftTime = 0;
  boost::json::value saleData;
  eng::ui::Sprite* buttonSprite = nullptr;
  eng::GameObject* buyButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  std::unique_ptr<PromoIAPItem> iapItem;

  // The height a character picture is shown at: 0 for its own size, none for a name not in the table.
  static std::optional<int> CharacterHeight(std::string_view name);

  void Initialize(const std::string& saleId_);
  void BuyAction();
  void CloseWindow() override;
  void SetCharackterSprite(const std::string& spriteName, int width, int height);
  void MakeFlyElement(int sid);
  void SetBackgroundState(bool) {}

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine Check();
  eng::RoutineHandle check_;
};

}  // namespace sky
