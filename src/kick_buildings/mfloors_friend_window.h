#pragma once
// The guest's kick window at a friend's material tower: one option a material the tower takes,
// each a kick paid with some of the guest's own material or with gems. The server counts the kick
// on the friend's tower and answers with the new count and the guest's bonus; the kick is paid, and
// the bonus taken, only from a reply that carries the count.
#include <string>
#include <utility>
#include <vector>

#include "core/web_request_post.h"
#include "engine/event.h"
#include "engine/object.h"
#include "kick_buildings/mfloors_kick_option.h"
#include "trade/server_messages.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Unit;

class MFloorsKickItem : public MFloorsKickOption {
  SKY_COMPONENT(MFloorsKickItem)
 public:
  static constexpr int kGems = 5;
  static constexpr const char* kCannotPayLook = "GreyBttn50";
  static constexpr const char* kMaterialLook = "YellowBttn50";
  // The gem button's picture: the sprite set has it under this name.
  static constexpr const char* kGemLook = "GeenBttn50";

  // The last kick sent, as sent.
  RequestFields request;

  void Initialization(int sid, const std::string& title, int type, int kickCapacity, int fromStock);
  void KickButton() override;
  void ExchangeWebRequest(server_messages::NamedArgs h);
  void ExchangeDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  void CheckButtonState() override;
  // Whether the option's button takes a press now.
  bool canKick() const;

  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct KickPrice {
    int sid, type, cost;
  };
  // The reply's rules; they hold when the window (and this item) went before the reply came.
  static void ApplyKick(const std::string& reply, const server_messages::NamedArgs& h, KickPrice price);
  bool sending_ = false;
};

class MFloorsFriendWindow : public Window {
  SKY_COMPONENT(MFloorsFriendWindow)
 public:
  static constexpr const char* kTemplateName = "MFloorsFriendWindow";
  static constexpr int kPerLine = 3;
  static constexpr float kSpacingX = 214;
  static constexpr float kSpacingY = 270;

  eng::Handle<eng::GameObject> knockItem;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::Handle<eng::GameObject> closeButton;

  using Window::Initialization;
  // The tower of item UNITSID; LEVEL picks the options of a unit that keeps them by form.
  void Initialization(int unitSid, int level);
  void Click() override {}
  std::vector<MFloorsKickItem*> items() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
