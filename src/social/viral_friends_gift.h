#pragma once
// The viral gift flow, opened by the gift manager once a day: the grab window shows the energy
// that friends sent (30 a gift) and takes it, then the send window, two tabs of the friends who
// play (all chosen at first), sends a free gift as a social-network app request, or every third
// opening an app invitation. Friends known by a game user id also get a server gift.
//
// ViralFriendsGift is the controller on the object "ViralFriendsGift" (made from its template on
// first use); both windows are its children, and their cells are made from its cell templates.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "social/facebook_friend_data.h"
#include "social/gift_manager.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class ScrollView;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class ViralFriendsGift;

// A friend of the send window: a tap flips its mark.
class ViralFriendsGiftItem : public eng::Component {
  SKY_COMPONENT(ViralFriendsGiftItem)

 public:
  // Friend key, friend's social id, whether the friend is now chosen.
  using viralFGItem = eng::Event<const std::string&, const std::string&, bool>;
  static viralFGItem& OnClick();

  eng::GameObject* mark = nullptr;
  eng::GameObject* button = nullptr;
  eng::ui::Texture* photo = nullptr;
  eng::ui::Label* nameLabel = nullptr;
  FacebookFriendData friendData;
  std::string userId;
  bool isFree = true;

  void Initialization(const std::string& userId, const FacebookFriendData& inData);
  void SwitchMark(bool enable);
  void Click();
  void InitializationForEmpty();
  bool Marked() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
};

// A friend who sent a gift, on the grab window.
class ViralFriendsGrabItem : public eng::Component {
  SKY_COMPONENT(ViralFriendsGrabItem)

 public:
  eng::ui::Texture* photo = nullptr;
  eng::ui::Label* nameLabel = nullptr;
  FacebookFriendData friendData;
  std::string userId;

  void Initialization(const std::string& userId, const FacebookFriendData& inData);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
};

// What both viral windows share: the controller, looked up in the parents, and the pop-in.
class ViralWindow : public Window {
  SKY_COMPONENT(ViralWindow)

 public:
  ViralFriendsGift* viralController = nullptr;
  ViralFriendsGift* Controller();

 protected:
  void ShowPopIn();
  void HideCleanUp();
};

class ViralFriendsGiftWindow : public ViralWindow {
  SKY_COMPONENT(ViralFriendsGiftWindow)

 public:
  static constexpr const char* kInviteTitleKey = "flash:1462980199131";
  static constexpr const char* kGiftTitleKey = "flash:1462979999879";
  static constexpr const char* kInvitePicture = "MailIco";
  static constexpr const char* kGiftPicture = "oil";
  static constexpr const char* kSendKey = "flash:1382952380137";
  static constexpr const char* kSelectAllKey = "flash:1406627330998";
  static constexpr const char* kAllFriendsKey = "flash:1382952380139";
  static constexpr const char* kAppFriendsKey = "flash:1382952380138";
  static constexpr float kPictureWidth = 43;
  static constexpr float kPictureHeight = 38;
  static constexpr const char* kSendOnSprite = "YellowBttnSliced";
  static constexpr const char* kSendOffSprite = "GreyBttnSliced";
  static constexpr eng::Color kOffPictureColor{1, 1, 1, 80 / 255.f};
  static constexpr eng::Color kOffLabelColor{1, 1, 1, 160 / 255.f};

  eng::GameObject* allFriendsGrid = nullptr;
  eng::GameObject* appFriendsGrid = nullptr;
  eng::ui::ScrollView* allFriendsScroll = nullptr;
  eng::ui::ScrollView* appFriendsScroll = nullptr;
  eng::ui::Sprite* allFriendsTab = nullptr;
  eng::ui::Sprite* appFriendsTab = nullptr;
  eng::ui::Sprite* mailOrEnergy = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::GameObject* sendButton = nullptr;
  eng::ui::Label* sendLabel = nullptr;
  eng::ui::Label* selectAllLabel = nullptr;
  eng::ui::Label* allFriendsLabel = nullptr;
  eng::ui::Label* appFriendsLabel = nullptr;
  FontColors normalFont{{0.45f, 0.25f, 0.05f, 1}, {1, 1, 1, 1}};
  FontColors greyFont{{0.3f, 0.3f, 0.3f, 1}, {0.85f, 0.85f, 0.85f, 1}};
  eng::GameObject* appFriendsButton = nullptr;
  eng::GameObject* allFriendsButton = nullptr;
  eng::GameObject* selectAllButton = nullptr;
  eng::GameObject* selectAllMark = nullptr;
  eng::GameObject* closeButton = nullptr;
  std::string titleText;
  bool selectAll = true;

  void Initialize(bool needInvite);
  void SwitchAppFriendPack(bool enable);
  void SwitchSelection(bool enable);
  void SwitchSendButton(bool enable);
  // Whether the send button can be tapped.
  bool SendEnabled() const;
  void SelectAll();
  void ClickSend();
  void ClickAllFriends();
  void ClickAppFriends();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

class ViralFriendsGiftGrabWindow : public ViralWindow {
  SKY_COMPONENT(ViralFriendsGiftGrabWindow)

 public:
  static constexpr const char* kTitleKey = "flash:1382952379698";
  static constexpr const char* kDescriptionKey = "flash:1462889362615";
  static constexpr const char* kFriendsTitleKey = "flash:1462889391021";
  static constexpr const char* kButtonKey = "flash:1382952379737";
  static constexpr float kGiftSize = 180;

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* friendsTitleLabel = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Sprite* giftSprite = nullptr;
  eng::ui::ScrollView* scrollView = nullptr;
  eng::GameObject* takeButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  int giftCount = 0;
  int fantasyCount = 0;

  // The picture of an amount of energy: "nectar_1" up to 90, "nectar_3" to 210, "nectar_4" above.
  static const char* GiftPicture(int energy);

  void Initialization(const GiftTable& gifts);
  void ShowGift();
  void GrabGifts();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

class ViralFriendsGift : public eng::Component {
  SKY_COMPONENT(ViralFriendsGift)

 public:
  static constexpr const char* kTemplateName = "ViralFriendsGift";
  enum class FriendsSwitch { ALL_FRIENDS = 0, APP_FRIENDS = 1 };
  // Energy, item 2, per gift.
  static constexpr int kEnergyPerGift = 30;
  static constexpr int kEnergyId = 2;
  static constexpr int kRecipientsAtMost = 30;
  // Tabs with more friends than this scroll; a grab window with more than this many friends too.
  static constexpr std::size_t kSendCellsInView = 6;
  static constexpr std::size_t kGrabCellsInView = 3;
  static constexpr const char* kInviteTitleKey = "flash:1382952380197";
  static constexpr const char* kInviteMessageKey = "flash:1382952379702";
  static constexpr const char* kGiftTitleKey = "flash:1462889362615";
  static constexpr const char* kGiftMessageKey = "flash:1463400018504";

  FriendsSwitch friendsSwitch = FriendsSwitch::ALL_FRIENDS;
  eng::GameObject* sendItem = nullptr;
  eng::GameObject* grabItem = nullptr;
  ViralFriendsGiftWindow* viralWindowSend = nullptr;
  ViralFriendsGiftGrabWindow* viralWindowGrab = nullptr;
  std::vector<ViralFriendsGiftItem*> createdItems;
  GiftTable gifts;
  FriendTable showAllFriends, showAppFriends;
  std::vector<std::string> selectFriendsSocialID;
  std::vector<std::string> selectFriendsUserID;
  // Openings of the flow in this scene.
  int openings = 0;

  bool sendInvite() const { return sendInvite_; }
  void setSendInvite(bool on) { sendInvite_ = on; }

  void InitializationGrab();
  // False when the received gifts could not be read.
  bool LoadGifts();
  void OpenGrabWindow(const std::string& answer);
  void CreateGrabItems();
  void Grab();
  void CollectGift(const std::string& answer);
  // The energy of the gifts taken, with its icons.
  static void GrantEnergy(int energy);
  // At a read-back: a take whose answer never came is granted when the gifts it took are gone
  // from the server's copy (the server took them), else forgotten.
  static void SettleTake();
  static constexpr const char* kTakeKind = "gift/grab";
  void InitializationSend();
  void InitializeFriendsSendGrid();
  void OpenSendWindow();
  void CreateSendItems();
  ViralFriendsGiftItem* CreateItem(const std::string& fId, const FacebookFriendData& fData, eng::GameObject* parent);
  void SelectAllFriends(bool selectAll);
  void SelectFriend(const std::string& pickedFriendId, const std::string& pickedFriendSocialId, bool needAdd);
  void SwitchToFriends(FriendsSwitch fSwitch);
  void Send();
  void SendGift();
  void SendRequest(const std::string& title, const std::string& description);
  eng::Routine SendRequestCoro(std::string fbRequestTitle, std::string fbRequestMessage);
  // The table the shown tab lists.
  const FriendTable& ShownFriends() const;

  ViralFriendsGiftWindow* SendWindow();
  ViralFriendsGiftGrabWindow* GrabWindow();

  void VisitFields(eng::FieldVisitor& v) override;
  void OnDisable() override;

 private:
  void SetTab(eng::ui::Sprite* tab, bool shown) const;

  bool sendInvite_ = true;
  eng::EventToken clickToken_ = 0;
  eng::EventToken grabToken_ = 0;
};

}  // namespace sky
