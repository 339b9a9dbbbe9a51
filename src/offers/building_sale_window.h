#pragma once
// The building sale: a real-money "actions" offer whose main good is a building (the last good that
// is no material), pictured as a workshop, kitchen or smithy, with up to two more goods as stars
// beside it, the store's price on the buy button and a countdown. The offer icons open it for the
// ids of SalesManager::sidsForBuildingSales. Once its time is up it stays open until closed.
#include <boost/json/value.hpp>

#include <cstdint>
#include <memory>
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

class BuildingSaleWindow : public Window {
  SKY_COMPONENT(BuildingSaleWindow)
 public:
  static constexpr const char* kDefaultPicture = "workshop";
  static constexpr float kPictureWidth = 635;
  static constexpr float kFlyFirstWait = 1.5f;

  eng::ui::Label* timeLabel = nullptr;
  std::int32_t leftTime = 0;
  eng::GameObject* buyedItem = nullptr;
  eng::GameObject* leftStar = nullptr;
  eng::GameObject* rightStar = nullptr;
  eng::ui::Label* leftStarLabel = nullptr;
  eng::ui::Label* rightStarLabel = nullptr;
  eng::ui::Label* buildingTitleLabel = nullptr;
  eng::ui::Label* buildingDescription = nullptr;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::ui::Texture* headSrite = nullptr;
  std::string loadedSprite;
  // The further goods (all but the main one) and all goods, in the configuration's order.
  std::vector<std::pair<int, int>> items, allItems;
  int mainItemSid = 0, mainItemCount = 0;
  std::string saleId;
  boost::json::value saleData;
  eng::ui::Sprite* buttonSprite = nullptr;
  eng::GameObject* buyButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  std::unique_ptr<PromoIAPItem> iapItem;

  // The picture of a building sale's "image" name ("" for a name not among the three).
  static std::string PictureOf(std::string_view name);
  // "text2" as the description shows it: each " -" starts a new line with "-".
  static std::string DescriptionText(std::string text2);

  void Initialize(const std::string& saleId_);
  void BuyAction();
  void CloseWindow() override;
  bool CheckWarningWindow() const;
  void WarningStockWindow();
  void MakeFlyElement(int sid);
  void SetBackgroundState(bool) {}

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void ShowStars();
  eng::Routine Tick();
};

}  // namespace sky
