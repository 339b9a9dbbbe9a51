#pragma once
// The owner's window of a built floors tower: its name and picture, the floor out of all floors, the
// floor's kicks against its need and the friends who kicked it. From it the owner buys the missing
// kicks for gems ("boost"), grows the filled floor or takes the final treasure ("grow"), or asks
// friends for kicks. What a reply pays or grows is applied only when the server accepted it.
#include <boost/json/value.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "trade/server_messages.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class ScrollView;
class Sprite;
class Texture;
class Widget;
}  // namespace eng::ui

namespace sky {

class Floors;

// One friend of the list: picture and name.
class FloorsFriendItem : public eng::Component {
  SKY_COMPONENT(FloorsFriendItem)
 public:
  eng::Handle<eng::ui::Texture> photo;
  eng::ui::Label* nameLabel = nullptr;
  std::string photoLink;
  std::string name;

  // The friend whose server user id is ID; a friend not among the social friends is not listed:
  // the item destroys itself and the answer is false.
  bool SetFriendInfo(const std::string& id);
  eng::Routine LoadImage();

  void VisitFields(eng::FieldVisitor& v) override;
};

// The rows of the friends who kicked a building: one from ITEMTEMPLATE under PARENT for each key of
// GUESTS but BUILTINFRIEND, kept in WINDOW's objects to clear (a friend the social network does not
// know is not listed). The ids taken, in order.
std::vector<std::string> ListKickers(Window& window, eng::GameObject* itemTemplate, eng::GameObject* parent,
                                     const boost::json::object& guests, std::string_view builtInFriend);
// The "guests" of a building's profile RECORD, or null.
const boost::json::object* KickerGuests(const boost::json::value& record);
// The kickers of RECORD listed as ListKickers does, into IDS: with any guest DESCRIPTION and INVITE
// hide, without one they show (and IDS stays empty). Whether RECORD has guests.
bool ShowKickers(Window& window, eng::GameObject* itemTemplate, eng::GameObject* parent,
                 const boost::json::value& record, std::string_view builtInFriend, eng::ui::Widget* description,
                 eng::GameObject* invite, std::vector<std::string>& ids);
// At the end of the frame that listed them: the kickers' GRID laid out, VIEW back at its start and
// scrolling only with more than WITHOUTSCROLL guests in RECORD. Whether it scrolls.
bool ResetKickerList(eng::GameObject* grid, eng::ui::ScrollView* view, const boost::json::value& record,
                     int withoutScroll);
// The ask-friends window with the description TEXT and the request's TITLE and MESSAGE.
void ShowCallFriends(const std::string& text, const std::string& title, const std::string& message);

class FloorsWindow : public Window {
  SKY_COMPONENT(FloorsWindow)
 public:
  static constexpr const char* kButtonSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr const char* kFloorKey = "flash:1382952380233";
  static constexpr const char* kOfKey = "flash:1382952379993";
  static constexpr const char* kBuildKey = "flash:1382952379806";
  static constexpr const char* kBuyKey = "flash:1382952379751";
  static constexpr const char* kInviteKey = "flash:1382952380197";
  static constexpr const char* kRequestTitleKey = "flash:1450275309172";
  static constexpr const char* kRequestMessageKey = "flash:1450197049769";
  static constexpr const char* kBuiltInFriend = "1";
  static constexpr int kGuestsWithoutScroll = 8;
  static constexpr int kGemsSid = 5;

  eng::Handle<eng::GameObject> floorsFriendTemplate;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* levelLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* descriptionTitleLabel = nullptr;
  eng::ui::Label* needCountLabel = nullptr;
  eng::ui::Sprite* titleSprite = nullptr;
  eng::Handle<eng::GameObject> buyButton;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::ui::Label* buyButtonCountLabel = nullptr;
  eng::Handle<eng::GameObject> buildButton;
  eng::ui::Label* buildButtonLabel = nullptr;
  eng::Handle<eng::GameObject> inviteButton;
  eng::ui::Label* inviteButtonLabel = nullptr;
  eng::Handle<eng::GameObject> closeButton;
  eng::Handle<eng::ui::ScrollView> scrollView;

  boost::json::value unitData;  // "storage".<sid> of the tower
  int kicks = 0;
  int needKicks = 0;
  int kicksLeft = 0;
  std::vector<std::string> guests;
  eng::Handle<Floors> unit;
  boost::json::value data = boost::json::object();  // the tower's entry of the own profile
  std::string fbRequestTitle;
  std::string fbRequestMessage;
  // The fields of the last message sent, as the server got them.
  RequestFields request;

  using Window::Initialization;
  void Initialization(const std::string& unitSid);
  void BuyKicks();
  void Build();
  void OpenCallWindow();
  void BuyKicksWebRequest(const server_messages::NamedArgs& h);
  void BuildWebRequest(const server_messages::NamedArgs& h);
  void BuyKicksDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  void BuildDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  eng::Routine RepositionGrid();
  void GetLocales();

  // Whether the list may scroll (more than eight guests).
  bool scrolls() const { return scrolls_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  RequestFields Message(const char* act) const;
  void ShowCount(int shown);
  static void CloseWait();
  bool scrolls_ = false;
};

}  // namespace sky
