#pragma once
// The guests' kick window of a friend's floors tower or fair: one option a material, paid from the
// guest's own stock or in gems. The game server counts the kick and answers with the building's new
// count and the guest's reward, which lands in the guest's stock at once at the friend's building.
// The price is taken only from a reply the server accepted.
#include <boost/json/value.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ui/events.h"
#include "engine/routine.h"
#include "trade/exchange_journal.h"
#include "trade/server_messages.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Unit;

// What the kick and the tribute of a guest share.
namespace guest_help {

inline constexpr int kGemsSid = 5;
inline constexpr const char* kStarredButton = "GreenBttn50";
inline constexpr const char* kGreyButton = "GreyBttn50";

// An accepted reply: its "data" and the reward of its "bonus".
struct GuestReply {
  boost::json::value data;
  std::map<int, int> reward;
};
// The reply when the server accepted it ("data" an object without "error"), with a readable "bonus"
// object (the tower's reader: bad items left out, an item of several counts makes it unreadable)
// and, for a kick, a non-negative whole "kicks"; none (logged under WHAT) for anything else.
std::optional<GuestReply> ValidReply(const std::string& reply, bool needKicks, std::string_view what);
// The end of a paid kick or tribute: the newest window closes with its cascade, a bonus bubble over
// BUILDING holding REWARD is collected at once as a guest's (no free guest action is spent), and
// the wait window closes.
void GrantAtBuilding(Unit* building, const std::map<int, int>& reward);
// The option button's look: green, or grey with a grey outline on its label.
void SetButtonLook(eng::GameObject* button, eng::ui::Label* label, bool usable);
// The fields shared by both messages' senders: the wait window opened, the message sent and its
// completion awaited on OWNER.
void SendGuestMessage(eng::Component& owner, const RequestFields& fields, const char* routine,
                      server_messages::NamedArgs hash, server_messages::Completion done);

// ---- A guest's kick or tribute whose answer may never come ----
inline constexpr const char* kKickKind = "guest/kick";
inline constexpr const char* kTributeKind = "guest/tribute";
// Written before a guest's kick (KIND kKickKind: each kick its own entry, two kicks count twice) or
// tribute goes out to the friend's BUILDING: what it costs (PRICE of item PRICESID), the kicks it
// adds (WORTH) and the guest's own mark on the friend's record as known now. The entry's key.
std::string OpenGuestHelp(const char* kind, const Unit& building, int priceSid, int price, int worth);
// The answer to the entry KEY: it is struck off unless no answer came. An accepted one is counted on
// the friend's save as loaded (the next kick's mark starts from it).
ReplyOutcome GuestHelpAnswered(const char* kind, const std::string& key, const std::string& reply);
// At the next load of a friend's save from the server (SAVE, the friend's social id FRIENDKEY and
// server id FRIENDUID): the guest's kicks and tributes there whose answer never came are paid when
// the save shows them, else forgotten (their reward went with the lost answer).
void SettleGuestHelp(const std::string& friendKey, const std::string& friendUid, const boost::json::value& save);

}  // namespace guest_help

class KnockItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(KnockItem)
 public:
  static constexpr const char* kButtonKey = "storage:562:text7";
  static constexpr const char* kInStockKey = "flash:1409236136005";
  static constexpr const char* kShortTitleKey = "flash:1382952379744";
  static constexpr const char* kShortMessageKey = "flash:1449658476215";
  static constexpr float kTipSeconds = 60;
  static constexpr float kPictureSide = 96;

  int sid = 0;
  int count = 0;
  std::string treasure;
  bool inGems = false;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* inStockLabel = nullptr;
  eng::ui::Label* needGemsLabel = nullptr;
  eng::ui::Label* exchangeButtonLabel = nullptr;
  eng::Handle<eng::GameObject> gamePriceContainer;
  eng::Handle<eng::GameObject> exchangeButton;
  eng::ui::Sprite* itemSprite = nullptr;
  const boost::json::value* data = nullptr;  // "storage".<sid>
  // The fields of the last kick sent, as the server got them.
  RequestFields request;

  void Initialization(int sid, int exchangeCount, const std::string& treasure, bool inGems);
  void Exchange();
  void ExchangeWebRequest(server_messages::NamedArgs h);
  void ExchangeDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  void OnPress();
  void OnPress(bool pressed) override {
    if (pressed) OnPress();
  }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class KnockWindow : public Window {
  SKY_COMPONENT(KnockWindow)
 public:
  static constexpr const char* kTemplateName = "KnockWindow";
  static constexpr int kOptionsWithoutScroll = 4;

  eng::Handle<eng::GameObject> knockItem;
  eng::ui::Label* titleLabel = nullptr;
  eng::Handle<eng::GameObject> scrollView;
  eng::Handle<eng::GameObject> closeButton;
  int unitSid = 0;
  int unitLevel = 0;
  bool focused = false;  // the camera moved onto the building at the opening

  using Window::Initialization;
  // The options of the picked floors tower ("kicks") or fair ("form"."kicks"[LEVEL]) of item SID.
  void Initialization(const std::string& sid, int level);
  void Initialization(int sid, int level) { Initialization(std::to_string(sid), level); }
  void Click() override {}
  bool scrolls() const { return scrolls_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine LayOut(int options);
  bool scrolls_ = false;
  float scrollHome_ = 0;
};

}  // namespace sky
