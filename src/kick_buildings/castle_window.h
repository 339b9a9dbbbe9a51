#pragma once
// The castle's own window: the tribute waiting against the shown view's limit, the friends who paid
// it, the castle's views (open ones switch the look, locked ones open for materials) and the invite.
// The collect pays the coins only once the server has taken the tribute back. The guests' tribute
// window has a header of its own.
#include <boost/json/value.hpp>

#include <string>

#include "core/web_request_post.h"
#include "engine/object.h"
#include "kick_buildings/knock_castle_window.h"
#include "trade/server_messages.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class ScrollView;
}  // namespace eng::ui

namespace sky {

class Castle;

class CastleWindow : public Window {
  SKY_COMPONENT(CastleWindow)
 public:
  static constexpr const char* kTemplateName = "CastleWindow";
  static constexpr const char* kTitleKey = "storage:763:title";
  static constexpr const char* kInviteKey = "flash:1382952380197";
  static constexpr const char* kCollectKey = "flash:1382952380146";
  static constexpr const char* kVisitorsKey = "flash:1416567120448";
  static constexpr const char* kIncomeKey = "flash:1416568873162";
  static constexpr const char* kRequestTitleKey = "flash:1450275707153";
  static constexpr const char* kRequestMessageKey = "flash:1450885970825";
  static constexpr const char* kCallTextKey = "flash:1417100492324";
  static constexpr const char* kCollectSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr const char* kCanCollectLook = "YellowBttn65";
  static constexpr const char* kCannotCollectLook = "GreyBttn65";
  static constexpr int kCoins = 3;
  // Rows shown side by side; more scroll.
  static constexpr int kRowsInView = 3;
  static constexpr float kRowSpacing = 180;

  eng::Handle<eng::GameObject> changeableItem;  // the row template
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* guestLabel = nullptr;
  eng::Handle<eng::GameObject> inviteButton;
  eng::ui::Label* inviteButtonLabel = nullptr;
  eng::ui::Label* incomeLabel = nullptr;
  eng::ui::Label* incomeMoneyLabel = nullptr;
  eng::Handle<eng::GameObject> collectButton;
  eng::ui::Label* collectButtonLabel = nullptr;
  eng::Handle<eng::GameObject> closeButton;
  eng::Handle<eng::ui::ScrollView> scrollView;

  boost::json::value dataOfThisUpd;  // "storage".<sid>
  boost::json::value ourUpdatesData;  // "updates"
  boost::json::value unitData;        // "storage".<sid> as passed in
  eng::Handle<Castle> unit;
  int kicks = 0;
  int needKicks = 0;
  std::string fbRequestTitle;
  std::string fbRequestMessage;
  // The last "storage" message, as sent.
  RequestFields request;

  using Window::Initialization;
  void Initialization(const std::string& unitSid);
  void Collect();
  void CollectWebRequest(const server_messages::NamedArgs& h);
  void CollectDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  // The tribute taken home: COINS in a bubble over CASTLE, collected at once; its count from 0.
  static void PayTribute(Castle& castle, int coins);
  // At a read-back: a collect whose answer never came is paid when the server's tribute is below
  // what it held then (the server took it back), else forgotten.
  static void SettleCollect(Castle& castle);
  void OpenCallWindow();

  // Whether a collect is on its way (the press that sent it until its reply).
  bool collecting() const { return collecting_; }
  int rowCount() const { return rows_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void ShowCollectButton(bool active);
  void AddViewRows(const std::string& sid);
  void CollectFailed();
  bool collecting_ = false;
  int rows_ = 0;
};

}  // namespace sky
