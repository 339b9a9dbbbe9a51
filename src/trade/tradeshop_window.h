#pragma once
// The market's window. It sends the market's messages to the game server and applies their
// replies: "check" (the boats' trips), "users" (other players' orders), "start" (a boat sails with
// its shopping list), "storage" (the cargo taken home), "up" (a boat bought) and the level report.
// What changes the stock applies only to a reply the server accepted.
#include <array>
#include <string>

#include "trade/server_messages.h"
#include "trade/tradeshop_pages.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
}

namespace sky {

class SharpScroll;
class TradeShop;
class TradeshopBuyWindow;
class TradeshopShipItem;

class TradeshopWindow : public Window {
  SKY_COMPONENT(TradeshopWindow)
 public:
  static constexpr const char* kTemplateName = "TradeshopWindow";
  // The "ctr" of the boat's departure.
  static constexpr const char* kStartController = "tradeshop";

  static constexpr float kOrdersPageWidth = 732;
  static constexpr int kOrdersPerPage = 3;
  static constexpr const char* kButtonSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";

  // The three panels, one shown at a time.
  eng::Handle<eng::GameObject> mainWindow, ordersWindow, buyWindow;
  eng::Handle<eng::GameObject> currentOpenPanel;
  eng::ui::Label* mWTitleLabel = nullptr;
  eng::ui::Label* mWillBuyLabel = nullptr;
  eng::ui::Label* mOpenOrdersLabel = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::Handle<eng::GameObject> openOrdersButton;
  // The orders panel: other players' boats, three a page.
  eng::ui::Label* oWTitleLabel = nullptr;
  eng::ui::Label* owNoOrdersLabel = nullptr;
  eng::Handle<eng::GameObject> userOrdersGrid, userOrdersContainer, userOrdersItem;
  eng::Handle<eng::GameObject> ordersCloseButton;
  eng::Handle<SharpScroll> sharpScroll;
  TradeshopPages pages;
  bool firstTime = true;
  std::array<eng::Handle<TradeshopShipItem>, 3> ships;  // in boat order
  eng::Handle<TradeShop> unit;
  std::string pickedShipId;  // "1" to "3": the boat being loaded
  int itemsBuyCost = 0;      // the total price of the list being sent
  // The fields of the last message sent, as the server got them.
  RequestFields request;

  void MainWindowInit();
  // Buys the next boat at OPENCOST gems: the wait window at once, then the stock push, then "up".
  void BuyShip(int openCost);
  // Sends pickedShipId with ITEMSSTRING (the shopping list as JSON) costing COST coins.
  void SendShip(const std::string& itemsString, int cost);
  void Take(const std::string& shipId);
  // The orders button: the wait window, the orders panel, "users".
  void OrdersWindowInit();
  void OpenSendShip();
  void BuyWindowInit(const std::string& shipId);
  TradeshopBuyWindow* BuyPanel() const;
  void ScrollNextStep() { pages.ScrollNextStep(); }
  void ScrollPrevStep() { pages.ScrollPrevStep(); }
  void ScrollTo(int pageNumber) { pages.ScrollTo(pageNumber); }
  void UpdatePageNumber(float containerXPosition) { pages.UpdatePageNumber(containerXPosition); }
  // The pages N orders fill: three a page, at least one.
  static int OrdersPageCount(int n);

  void CheckTradeshopWebRequest();
  void ShowOrdersWebRequest();
  void SendShipWebRequest(const server_messages::NamedArgs& h);
  void TakeWebRequest(const server_messages::NamedArgs& h);
  void BuyShipWebRequest(const server_messages::NamedArgs& h);
  void UpdateUsersWebRequest();

  void CheckTradeshopDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  void ShowOrdersDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  void SendShipDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  void TakeDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  void BuyShipDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  void UpdateUsersDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);

  // Coins taken home after the tax of TAX percent; other goods are never taxed.
  static int AfterTax(int sid, int count, int tax);
  // The configuration's "options"."tax".
  static int Tax();

  void CloseWindow() override;
  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  TradeShop* Market();
  // The fields every message starts with: "ctr" CTR and "act" ACT.
  RequestFields Begin(const std::string& ctr, const char* act) const;
  void Send(RequestFields fields, const char* routine, server_messages::NamedArgs hash,
            void (TradeshopWindow::*done)(const std::string&, const server_messages::NamedArgs&));
  static void CloseWait();
  void OpenWindow(eng::GameObject* panel);
  void InitScroll();
  void ClearPages();
  // What an accepted "start" and "storage" change; also for the ones settled by a later "check".
  void ApplyDeparture(TradeShop* m, const std::string& shipId, int cost);
  void ApplyCargo(TradeShop* m, const std::string& shipId, const boost::json::value& items);
  // At each "check": a departure or take-home of a boat whose answer never came, settled by what
  // the server shows of that boat.
  void SettleAwaited(TradeShop* m, const boost::json::value& trips);
  bool buying_ = false;  // a boat purchase is under way: a second press buys nothing
};

}  // namespace sky
