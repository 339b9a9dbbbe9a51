#pragma once
// The item sale window: one "sales" offer as pages of four items, each a count of one good for gems
// below its regular price, bought up to a limit per sale. The purchases are counted in the store
// text "newSale" for the sale opened last; opening another sale starts the count afresh. Made once
// per scene from its template, filled anew at every opening.
#include <boost/json/value.hpp>

#include <string>
#include <vector>

#include "engine/math.h"
#include "save/ordered_dict.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class SalesWindow;

struct SalesPageItemDTO {
  int materialSid = 0;
  int count = 0;
  int price = 0;
};

class SalesPageItem : public eng::Component {
  SKY_COMPONENT(SalesPageItem)
 public:
  static constexpr const char* kBuyKey = "flash:1382952379751";
  static constexpr const char* kGreenButton = "GreenBttn50";
  static constexpr const char* kGreyButton = "GreyBttn50";
  static constexpr float kFlyScale = 1.6f;
  static constexpr float kFlyWait = 2.5f;

  eng::ui::Label* title = nullptr;
  eng::ui::Label* buyPriceLabel = nullptr;
  eng::ui::Label* oldPriceLabel = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  eng::ui::Sprite* buttonSprite = nullptr;
  eng::GameObject* button = nullptr;
  int materialSid = 0;
  int count = 0;
  int price = 0;
  SalesWindow* salesWindow = nullptr;

  void Init(int matSid, int count_, int price_, SalesWindow* window);
  void OnBuyButton();
  void SetText();
  void SetView();
  void SetButtonView();
  void MakeFly(int rewardId, eng::GameObject* parentTrans);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class SalesPage : public eng::Component {
  SKY_COMPONENT(SalesPage)
 public:
  SalesWindow* salesWindow = nullptr;
  std::vector<SalesPageItem*> items;

  void Init(const std::vector<SalesPageItemDTO>& itemsData, SalesWindow* window);

  void VisitFields(eng::FieldVisitor& v) override;
};

class SalesWindow : public Window {
  SKY_COMPONENT(SalesWindow)
 public:
  static constexpr const char* kTitleKey = "flash:1382952380262";
  static constexpr const char* kRecordKey = "newSale";
  static constexpr const char* kPictureFolder = "BigSprites/";
  static constexpr const char* kPickedDot = "Point2";
  static constexpr const char* kDefaultDot = "Point3";
  static constexpr int ITEMS_ON_PAGE = 4;
  static constexpr float CONTAINERSTEPX = 500;
  static constexpr eng::Vec2 DEFAULTSIZE{23, 23};
  static constexpr eng::Vec2 PICKEDSIZE{30, 30};

  eng::ui::Label* titleLabel = nullptr;
  eng::GameObject* scroll = nullptr;
  boost::json::value salesData;
  eng::ui::Texture* characterSprite = nullptr;
  eng::GameObject* pagePrefab = nullptr;
  eng::GameObject* pageDotPrefab = nullptr;
  eng::GameObject* closeButton = nullptr;
  std::string loadedSprite;
  eng::GameObject* pageDots = nullptr;
  std::vector<eng::GameObject*> pageDotsList;
  std::string saleId;
  // "saleId" first, then item id -> purchases so far, as the store keeps it.
  OrderedDict<std::string> saleDataInfo;

  void Initialization(const std::string& saleId_);
  bool CanBuy(int sid) const;
  void BuyItem(int sid);
  void UpdatePageNumber(float containerXPosition);
  void UpdatePagePoint(int ind);
  // The pages made by the last opening, in order.
  std::vector<SalesPage*> pages() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void LoadNewSaleData();
  void SaveChanges() const;
};

}  // namespace sky
