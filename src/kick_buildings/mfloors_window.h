#pragma once
// The owner's window of the material tower: its name, its level out of all levels, the level's kicks
// against its need as a label and a bar, the friends who kicked the level, and one item for each kind
// of material the owner may kick it with (goods from the stock, or gems). From it the owner kicks the
// tower, buys the missing kicks for gems ("boost"), grows a filled level ("grow"), takes the final
// treasure, asks friends for kicks or posts a request for help. What a reply pays or grows is applied
// only when the server accepted it.
#include <boost/json/value.hpp>

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "kick_buildings/mfloors_kick_option.h"
#include "trade/server_messages.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class ScrollView;
class Sprite;
}  // namespace eng::ui

namespace sky {

class MFloors;

// One kick option of the window: a material from the stock, or (type 2) a kick paid in gems.
class MFloorsMaterialItem : public MFloorsKickOption {
  SKY_COMPONENT(MFloorsMaterialItem)
 public:
  static constexpr const char* kGemLook = "GreenBttn50";
  static constexpr const char* kReadyLook = "YellowBttn50";
  static constexpr const char* kShortLook = "GreyBttn50";

  eng::Handle<eng::GameObject> searchButton;
  // The tower window the item's tooltip belongs to.
  eng::Handle<eng::GameObject> window;

  void Initialization(int sid, const std::string& title, int type, int kickCapacity, int fromStock);
  void KickButton() override;
  void OnButtonHelpClick();
  void SubscribeItemOnStockUpdate();
  void UnscribeItemFromStockUpdate();
  void CheckButtonState() override;
  // Whether the kick button takes taps.
  bool KickTakesTaps() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

 protected:
  // The owner's options carry the title's key.
  std::string ShownName() const override;
};

class MFloorsWindow : public Window {
  SKY_COMPONENT(MFloorsWindow)
 public:
  static constexpr const char* kButtonSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr const char* kShowSound = "2_SoundsFX_Map_Sound_2_SoundsFX_Map_Sound_2";
  static constexpr const char* kLevelKey = "flash:1382952380233";
  static constexpr const char* kOfKey = "flash:1382952379993";
  static constexpr const char* kBuildKey = "flash:1382952379806";
  static constexpr const char* kFinalRewardKey = "flash:1414160740806";
  static constexpr const char* kInviteKey = "flash:1382952380197";
  static constexpr const char* kDescriptionKey = "flash:1471430762967";
  static constexpr const char* kHelpKey = "flash:1462980534448";
  static constexpr const char* kRequestTitleKey = "flash:1450275309172";
  static constexpr const char* kRequestMessageKey = "flash:1450197049769";
  static constexpr const char* kTipTitleKey = "flash:1404809873565";
  static constexpr const char* kTipMessageKey = "flash:1478092945271";
  static constexpr const char* kBuiltInFriend = "1";
  static constexpr int kGuestsWithoutScroll = 8;
  static constexpr int kGemsSid = 5;

  eng::Handle<eng::GameObject> floorsFriendTemplate;
  eng::Handle<eng::GameObject> floorMaterialTemplate;
  eng::Handle<eng::GameObject> materialGrid;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* levelLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* descriptionTitleLabel = nullptr;
  eng::ui::Label* needCountLabel = nullptr;
  eng::Handle<eng::GameObject> buildButton;
  eng::Handle<eng::GameObject> bButton;
  eng::ui::Label* buildButtonLabel = nullptr;
  eng::Handle<eng::GameObject> notReadyPanel;
  eng::Handle<eng::GameObject> inviteButton;
  eng::Handle<eng::GameObject> finalRewardButton;
  eng::ui::Label* finalRewardLabel = nullptr;
  eng::ui::Label* inviteButtonLabel = nullptr;
  eng::ui::Sprite* progressBar = nullptr;
  eng::ui::Sprite* backSprite = nullptr;
  eng::ui::Label* readyLabel = nullptr;
  eng::ui::Label* FBHelpLabel = nullptr;
  // The buttons the template binds, and the friends' scroll view.
  eng::Handle<eng::GameObject> buyButton;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::ui::Label* buyButtonCountLabel = nullptr;
  eng::Handle<eng::GameObject> tipButton;
  eng::Handle<eng::GameObject> closeButton;
  eng::Handle<eng::ui::ScrollView> scrollView;

  std::string fbRequestTitle;
  std::string fbRequestMessage;
  boost::json::value unitData;  // "storage".<sid> of the tower
  int kicks = 0;
  int needKicks = 0;
  int kicksLeft = 0;
  std::vector<std::string> guests;
  eng::Handle<MFloors> unit;
  boost::json::value data = boost::json::object();  // the tower's entry of the own profile
  std::string calledUnitSid;
  // The fields of the last message sent, as the server got them.
  RequestFields request;

  using Window::Initialization;
  void Initialization(const std::string& unitSid);
  void UpdateProgressBarView(int currKicks);
  void BuyKicks();
  void Build();
  void GetFinalReward();
  void OpenCallWindow();
  void FBHelpButtonPress();
  void OpenTipWindow();
  void BuyKicksWebRequest(const server_messages::NamedArgs& h);
  void BuildWebRequest(const server_messages::NamedArgs& h);
  void BuyKicksDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  void BuildDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  void SetKickItems();
  void SetProgressBarView();
  eng::Routine RepositionGrid();
  void GetLocales();

  // The help post's text for the tower named TITLE.
  static std::string HelpMessage(const std::string& title);
  // Whether the friends' list may scroll (more than eight guests).
  bool scrolls() const { return scrolls_; }
  // The material items of the filling.
  std::vector<MFloorsMaterialItem*> MaterialItems() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void ShowNeedCount(int shown);
  void ShowBuildOrNotReady();
  bool scrolls_ = false;
};

}  // namespace sky
