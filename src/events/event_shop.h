#pragma once
// The event shop: decorations sold for an event currency while the shop's dates run. Its manager
// puts the shop on the top panel's event button on the home island; the first tap after each game
// update shows the shop's announcement, later taps open the shop. The window lists the shop's
// "decor" items priced in its currency, the dearest first.
#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shop/unique_shop_window.h"

namespace sky {

class EventShopManager : public eng::Component {
  SKY_COMPONENT(EventShopManager)

 public:
  static constexpr int kShopSid = 2999;
  static constexpr const char* kShopType = "Eventshop";
  static constexpr const char* kClickKey = "eventBttnClick";
  static constexpr const char* kHomeScene = "81";

  // The scene's manager; a bare one (shop never open) where the scene has none.
  static EventShopManager* instance();

  int curShopSid = kShopSid;
  std::int64_t startTime = 0, endTime = 0;
  boost::json::value data;

  int CurEventShopSid() const { return curShopSid; }
  bool IsActive() const;
  void ClickToEventButton();
  void OpenWindow();

  void Start() override;
};

class EventShopItem : public UniqueShopItem {
  SKY_COMPONENT(EventShopItem)

 public:
  void BuyThisItem() override;
  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class EventShopWindow : public UniqueShopWindow {
  SKY_COMPONENT(EventShopWindow)

 public:
  static constexpr const char* kTemplateName = "EventShopWindow";
  static constexpr const char* kBigPicture = "BigSprites/dragon";
  static constexpr float kPictureSide = 108;

  // The registry's window; none without a registry or its template.
  static EventShopWindow* instance();

  eng::GameObject* eventShopItem = nullptr;
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  boost::json::value data;
  int sid = 0;

  void Initialization(int shopSid, const std::string& bigSpriteName, const std::string& goButtonLabelText);
  void HelpButtonPress();
  void ShowPurchaseWindow();
  void Sort(const std::vector<std::pair<std::string, int>>& sidAndOrder);
  // The offers of ENTRY in CURRENCY: its "decor" items priced in it, the dearest first, equal
  // prices in the order of "decor".
  static std::vector<std::pair<std::string, int>> Offers(const boost::json::value& entry, int currency);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

}  // namespace sky
