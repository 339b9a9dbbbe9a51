#pragma once
// The sets window: one "bulks" offer as pages of up to four sets of goods, each bought with gems,
// with a countdown to the offer's end and numbered page buttons with arrows. The same window can list
// a "sales" offer's items as single decor items with their own prices. Buying takes the gems, adds
// the goods, refreshes the offers, closes the window and saves; on a treasure island the goods that
// are no currency go to the home stock, and a notice says so before their icons fly.
#include <boost/json/value.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class PaginatorScroll;
class SharpScroll;

namespace sets_cards {
// Item ids and counts as they fly: ceil(count / divider) icons per good, from a copy of TEMPLATE
// (a plain icon when it is gone) under "MainPanel".
void FlyGoods(eng::GameObject* flyTemplate, const std::vector<std::pair<int, int>>& goods);
// The number of icons COUNT pieces fly.
int IconCount(int count);
// Pays PRICE gems and adds GOODS (home stock for non-currencies on a treasure island), records the
// statistics at PATH, refreshes the offers, closes the sets window and saves; then the goods-in-stock
// notice when it applies, and FLY (at once without the notice). False, nothing bought, when short of
// gems: the bank opens on its gems page.
bool Buy(int price, const std::vector<std::pair<int, int>>& goods, std::vector<std::string> path,
         std::function<void()> fly);
}  // namespace sets_cards

class SalesSetsItem : public eng::Component {
  SKY_COMPONENT(SalesSetsItem)
 public:
  static constexpr const char* kOldPriceKey = "flash:1407398101201";

  eng::ui::Label* buyPriceLabel = nullptr;
  int buyPrice = 0;
  eng::ui::Label* oldPriceLabel = nullptr;
  int oldPrice = 0;
  boost::json::value data;
  eng::GameObject* buyedItem = nullptr;
  eng::GameObject* buyButton = nullptr;
  std::vector<eng::ui::Sprite*> itemSprites;
  std::vector<eng::ui::Label*> itemTitles;
  std::vector<eng::ui::Label*> itemsCounts;
  // Item id -> count, in the entry's order.
  std::vector<std::pair<int, int>> sidsCounts;
  std::string id;
  std::string actionId;

  void Initialization(const std::string& id_, const std::string& actionId_);
  void BuyThisBonus();
  void WarningStockWindow();
  void MakeFlyElement(int sidFly);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class SalesSetsDecorItem : public eng::Component {
  SKY_COMPONENT(SalesSetsDecorItem)
 public:
  static constexpr const char* kBuyKey = "flash:1382952379751";
  static constexpr float kTallHeight = 145;
  static constexpr float kWideWidth = 135;

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descrLabel = nullptr;
  eng::ui::Label* buyPriceLabel = nullptr;
  eng::ui::Label* oldPriceLabel = nullptr;
  eng::ui::Label* buyLabel = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  eng::GameObject* buyedItem = nullptr;
  eng::GameObject* buyButton = nullptr;
  int buyPrice = 0;
  int sid = 0;
  std::string setId;
  boost::json::value data;

  void Initialization(const std::string& setId_, int sId, int newPrice);
  void BuyThisBonus();
  void WarningStockWindow();
  void MakeFlyElement(int sidFly);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class SalesSetsWindow : public Window {
  SKY_COMPONENT(SalesSetsWindow)
 public:
  static constexpr const char* kSetsTitleKey = "flash:1382952379793";
  static constexpr const char* kSalesTitleKey = "flash:1382952380262";
  static constexpr const char* kDescriptionKey = "flash:1393582651596";
  static constexpr const char* kTimerTitleKey = "flash:1393581955601";
  static constexpr const char* kArrowSound = "30_SoundsFX_Sound_2_SoundsFX_Sound_2";
  static constexpr const char* kPageSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr int kPerPage = 4;
  static constexpr int kCentredFrom = 93600;  // 26 hours
  static constexpr float kCurrentScale = 1.2f;
  static constexpr eng::Color kCurrentColor{183 / 255.f, 163 / 255.f, 123 / 255.f, 1};
  static constexpr eng::Vec3 kSetsTimerAt{-313, 236, 0};
  static constexpr eng::Vec3 kSalesTimerAt{0, 223, 0};

  eng::GameObject* salesSetsContainer = nullptr;
  eng::GameObject* salesSetsItem = nullptr;
  eng::GameObject* salesSetsDecorItem = nullptr;
  eng::GameObject* pageButtonPrefab = nullptr;
  eng::GameObject* pageButtonGrid = nullptr;
  eng::GameObject* center = nullptr;
  eng::GameObject* nextButton = nullptr;
  eng::GameObject* prevButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* timerTitleLabel = nullptr;
  eng::ui::Label* timerLabel = nullptr;
  SharpScroll* sharpScroll = nullptr;
  eng::GameObject* decor = nullptr;
  PaginatorScroll* paginatorScr = nullptr;
  boost::json::value data;
  std::int64_t endTime = 0;
  std::int64_t leftTime = 0;
  int simpleSets = 0;
  int decorSets = 0;
  eng::GameObject* currentPageButton = nullptr;
  int openPage = 0;
  std::vector<eng::GameObject*> allButtons;
  std::vector<eng::GameObject*> containersTransform;
  float containerStepX = 800;
  bool firstTime = true;
  // What the window was last filled with.
  std::string shownId, shownType;

  void Initialization(const std::string& setId, const std::string& setType);
  void RefreshTime() override;
  void ScrollNextStep();
  void ScrollPrevStep();
  void ScrollToByGo(eng::GameObject* go);
  void UpdatePageNumber(float containerXPosition);
  void ScrollTo(int pageNumber);
  void UpdateButtonColor(int currentButton);
  void initScroll();
  int pageCount() const { return int(containersTransform.size()); }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine UpdateTimer();
  void ShowTime();
  void MakeCurrent(eng::GameObject* button);
  void UpdateArrows();
  void CenterOnPage(int page);
  // Builds the pages, page buttons and cards for COUNT cards; FILL fills card K (from 0) on PARENT.
  void BuildPages(int count, eng::GameObject* cardTemplate,
                  const std::function<void(eng::GameObject* card, int k)>& fill);

  eng::EventToken timeSync_;
  eng::RoutineHandle timer_;
};

}  // namespace sky
