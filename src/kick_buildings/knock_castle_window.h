#pragma once
// The tribute window a guest pays at a friend's castle: one option a material from the guest's
// stock. The game server keeps the tribute in the castle's record and answers with the guest's
// reward; the castle is then closed to this guest until the next midnight (UTC). Nothing is taken
// unless the server accepted the tribute.
#include <boost/json/fwd.hpp>

#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "trade/server_messages.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Castle;

class KnockCastleItem : public eng::Component {
  SKY_COMPONENT(KnockCastleItem)
 public:
  static constexpr const char* kButtonKey = "flash:1382952380118";
  static constexpr const char* kLimitTitleKey = "flash:1382952380330";
  static constexpr const char* kLimitMessageKey = "flash:1416840472190";
  static constexpr int kCoinsSid = 3;
  static constexpr float kPictureSide = 96;

  int sid = 0;
  int count = 0;
  int limit = 0;
  std::string treasure;
  std::string idX;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* needCountLabel = nullptr;
  eng::ui::Label* exchangeButtonLabel = nullptr;
  eng::Handle<eng::GameObject> exchangeButton;
  eng::ui::Sprite* itemSprite = nullptr;
  const boost::json::value* data = nullptr;  // "storage".<castle sid>
  eng::Handle<Castle> unit;
  // The fields of the last tribute sent, as the server got them.
  RequestFields request;

  void Initialization(int sid, int exchangeCount, const std::string& treasure, const std::string& idX);
  void Exchange();
  void ExchangeWebRequest(server_messages::NamedArgs h);
  void ExchangeDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class KnockCastleWindow : public Window {
  SKY_COMPONENT(KnockCastleWindow)
 public:
  static constexpr const char* kTemplateName = "KnockCastleWindow";

  eng::Handle<eng::GameObject> knockItem;
  eng::ui::Label* titleLabel = nullptr;
  eng::Handle<eng::GameObject> closeButton;
  std::string sid;
  int view = 0;

  using Window::Initialization;
  // The options of the picked castle of item UNITSID for its view SHOWNVIEW ("form"."view").
  void Initialization(const std::string& unitSid, int shownView);
  void Click() override {}

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
