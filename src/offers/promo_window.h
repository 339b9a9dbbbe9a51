#pragma once
// The promo window: one "actions" offer sold as a real-money pack. Its goods and bonus goods show as
// cards, the time the offer has left counts down, and the buy button carries the pack's store price.
// A character panel hosted under uniqueWindowRoot whose id is the offer's takes the place of the
// standard content. Made once per scene from its template, filled anew at every opening.
#include <boost/json/value.hpp>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/ui/events.h"
#include "offers/reward_controller.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

// A character panel the promo window hosts: it presents one offer.
class IUniqueWindowId {
 public:
  virtual ~IUniqueWindowId() = default;
  virtual std::string GetId() const = 0;
  virtual eng::GameObject* GetUniqueWindowGo() = 0;
};

// One goods cell of a pack: the good's title, picture and count. A bonus cell wears a bow, a plus
// and a star decoration on a warmer back and stands 25 units right of its grid place; coins, gems
// and energy show their big picture with a star twinkling over it every 3 to 6 s.
class UIPromoItem : public eng::Component {
  SKY_COMPONENT(UIPromoItem)
 public:
  static constexpr const char* kBackColor = "#F8EAD1FF";
  static constexpr const char* kBonusBackColor = "#F8E588FF";
  static constexpr float kPictureSide = 120;
  static constexpr float kCurrencyHeight = 127;
  static constexpr float kBonusShift = 25;
  static constexpr float kBonusShiftDelay = 0.1f;
  static constexpr float kStarMinSeconds = 3, kStarMaxSeconds = 6;
  static constexpr const char* kStarLayer = "UnderAll";

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* countLable = nullptr;
  eng::ui::Sprite* image = nullptr;
  eng::ui::Sprite* background = nullptr;
  eng::GameObject* bow = nullptr;
  eng::ui::Sprite* starDecor = nullptr;
  eng::GameObject* plus = nullptr;
  eng::GameObject* yellowStar = nullptr;
  eng::GameObject* purpleStar = nullptr;
  bool isBonus = false;

  // The good and count shown (read by the window and its tests).
  int sid = 0;
  int count = 0;

  void Initialize(const std::string& itemId, int count_, bool isBonus_);
  // Every 3 to 6 s while the cell lives: a copy of STARVARIANT on the picture at POSITION.
  eng::Routine EffectStarCor(eng::Vec3 position, eng::GameObject* starVariant);
  eng::Routine UpdatePos();
  // The stars made so far.
  int starsMade() const { return starsMade_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  int starsMade_ = 0;
};

class PromoWindow : public Window {
  SKY_COMPONENT(PromoWindow)
 public:
  static constexpr const char* kTitleKey = "flash:1382952379793";
  static constexpr const char* kDescriptionKey = "flash:1393581986914";
  static constexpr const char* kTimeKey = "flash:1393581955601";
  static constexpr const char* kBackingSprite = "MainFrameInterBacking";
  static constexpr float kScaleSeconds = 0.7f;
  static constexpr float kSwitchSeconds = 0.75f;
  static constexpr eng::Vec3 kHostedColliderSize{536, 441, 0};
  static constexpr eng::Vec3 kHostedColliderCentre{0, 47, 0};

  bool uniqueWindow = false;
  bool canOpenScale = true;
  std::list<eng::GameObject*> tempSales;
  std::vector<IUniqueWindowId*> uniqueWindows;
  eng::GameObject* uniqueWindowRoot = nullptr;
  std::vector<eng::GameObject*> deactivate;
  eng::GameObject* backColl = nullptr;
  eng::GameObject* mainWin = nullptr;
  eng::GameObject* buyedItem = nullptr;
  eng::GameObject* itemsGrid = nullptr;
  eng::GameObject* itemsTemplate = nullptr;
  eng::ui::Label* leftTimeLabel = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* timeLabel = nullptr;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::GameObject* buyButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::ui::Sprite* actionBacking = nullptr;
  // The goods and bonus goods in the configuration's order.
  std::vector<std::pair<int, int>> items, bonuses;
  std::vector<eng::GameObject*> allButtonsObjects;
  std::string saleId;
  std::int32_t leftTime = 0;
  boost::json::value saleData;
  std::vector<eng::GameObject*> salesList;
  std::list<eng::GameObject*>::iterator curTemp = tempSales.end();
  eng::GameObject* currentSale = nullptr;
  eng::GameObject* bonus_obj = nullptr;
  std::unique_ptr<PromoIAPItem> iapItem;

  void Initialize(const std::string& saleId_, const std::string& classCode);
  void UpdateWindow(const std::string& saleId_, const std::string& classCode);
  void UpdateItemInScroll(int n);
  void CloseWindow() override;
  void BuyAction();
  void PrevNextPromo(int direction);
  bool CheckWarningWindow() const;
  void StockWarningCallback();
  void MakeFlyElement(int sid);
  void SetBackgroundState(bool) {}
  // Lists the hosted panels: one for each child of uniqueWindowRoot, in child order (run when the
  // window is made).
  void FindUniqueWindows();

  // The backing's width for N cards.
  static int BackingWidth(std::size_t n);
  // The cards made by the last generation, in order (goods, then bonus goods).
  std::vector<UIPromoItem*> cards() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void SwitchToUnique(const std::string& id);
  void GenerateWindow();
  void GenerateSalesGrid();
  void DeactivateAllUniqueWindows();
  void ClearSalesItems();
  void ScaleComplete() { canOpenScale = true; }
  void ShowLeftTime();
  eng::Routine Check();
  eng::Routine GridRepos();
  eng::Routine SalesGridRepos();
  eng::RoutineHandle check_;
};

// The swipe on the promo window: a press of 0.1 to 0.5 s that ends more than a quarter pixel to one
// side asks the window for the next (left) or previous (right) offer.
class PromoDrag : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(PromoDrag)
 public:
  static constexpr float kMinSeconds = 0.1f;
  static constexpr float kMaxSeconds = 0.5f;
  static constexpr float kMinPixels = 0.25f;

  float time = 0;
  eng::Vec2 tempPos;

  // What a press of SECONDS that moved DX pixels asks for: -1 next, +1 previous, 0 nothing.
  static int SwipeDirection(float seconds, float dx);
  void OnPress(bool pressed) override;
  void Update() override;

 private:
  bool sampling_ = false;
};

}  // namespace sky
