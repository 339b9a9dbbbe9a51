#pragma once
// The friends window of the HUD. Its invites page has three tabs: search (find a player by game
// id, and random players to befriend on the social network), requests (empty) and neighbours
// (every friend, with a visit button). Its ladder page shows the invite-reward ladder (stages,
// collect, help, and the button that invites social-network friends). The player's own id shows
// so that it can be given to others.
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "social/facebook_friend_data.h"
#include "ui/window.h"

namespace eng::ui {
class Grid;
class InputField;
class Label;
class Texture;
}  // namespace eng::ui

namespace sky {

class FreebieItem;

class InvitesItem : public eng::Component {
  SKY_COMPONENT(InvitesItem)

 public:
  enum class invitesState { SEARCH = 0, INVITE = 1, REQUEST = 2, TURNOFFBUTTONS = 3, NEIGHBOR = 4, NULL_ = 5 };
  static constexpr const char* kAddKey = "flash:1522342984538";
  static constexpr const char* kRejectKey = "flash:1382952380008";
  static constexpr const char* kAcceptKey = "flash:1382952379786";
  static constexpr const char* kGoToFriendKey = "flash:1394010224398";
  static constexpr const char* kHomeWorld = "81";

  eng::GameObject* search = nullptr;
  eng::GameObject* request = nullptr;
  eng::GameObject* invite = nullptr;
  eng::GameObject* goToFriend = nullptr;
  eng::ui::Label* nameLabel = nullptr;
  eng::ui::Label* addLabel = nullptr;
  eng::ui::Label* rejectLabel = nullptr;
  eng::ui::Label* acceptLabel = nullptr;
  eng::ui::Label* goToFriendLabel = nullptr;
  std::string id;
  std::string name;
  eng::ui::Texture* photo = nullptr;
  std::string photoLink;
  invitesState state = invitesState::SEARCH;
  FacebookFriendData inData;
  std::map<invitesState, eng::GameObject*> buttons;

  void Initialization(const FacebookFriendData& data);
  // Opens the person's profile page on the social network (logged in).
  void Add();
  void Accept();
  void Reject();
  void OnGoToFriend();
  void TurnOffButtons();
  // The profile page of KEY: the setting's prefix and the key as one path step.
  static std::string ProfileLink(const std::string& key);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  void ShowButtons();
};

// An empty component of the window's template.
class InviteItemManager : public eng::Component {
  SKY_COMPONENT(InviteItemManager)
};

class InvitesWindow : public Window {
  SKY_COMPONENT(InvitesWindow)

 public:
  enum class State { none = 0, search = 1, request = 2, neighbors = 3 };
  static constexpr const char* DEFAULTNAME = "Player";
  static constexpr const char* NORMALBUTTON = "YellowBttnSliced";
  static constexpr const char* DISABLEDBUTTON = "GreyBttnSliced";
  static constexpr const char* kInviteKey = "flash:1382952380197";
  static constexpr const char* kRequestTitleKey = "flash:1382952379781";
  static constexpr const char* kRequestMessage = "Invited to play game";
  static constexpr const char* kRequestFilter = "app_non_users";
  static constexpr int kRequestRecipients = 10;
  static constexpr const char* kHelpType = "FreebieHelp";
  static constexpr std::int64_t kReloadSeconds = 30;
  // Looks of a tab button.
  static constexpr const char* kTabActive = "ActiveTab";
  static constexpr const char* kTabInactive = "Tab";

  eng::GameObject* RewardMark = nullptr;
  eng::ui::Label* TitleLable = nullptr;
  eng::ui::Label* BodyLable = nullptr;
  eng::ui::Label* ButtonInvite = nullptr;
  eng::GameObject* inviteWind = nullptr;
  eng::GameObject* freebieWind = nullptr;
  eng::GameObject* updateButton = nullptr;
  eng::GameObject* inviteItem = nullptr;
  eng::GameObject* freebieItem = nullptr;
  std::vector<eng::GameObject*> Tabs;
  eng::GameObject* openNeighbors = nullptr;
  eng::GameObject* openRequests = nullptr;
  eng::GameObject* openSearch = nullptr;
  eng::GameObject* searchedBackground = nullptr;
  eng::GameObject* addSearchedBackground = nullptr;
  eng::ui::Label* mainTitleLabel = nullptr;
  eng::ui::Label* listNeighborsLabel = nullptr;
  eng::ui::Label* addButtonLabel = nullptr;
  eng::ui::Label* findButtonLabel = nullptr;
  eng::ui::Label* copyButtonLabel = nullptr;
  eng::ui::Label* descrRequestsLabel = nullptr;
  eng::ui::Label* descrIdLabel = nullptr;
  eng::ui::Label* neighborsPanelLabel = nullptr;
  eng::ui::Label* listRequestsLabel = nullptr;
  eng::ui::InputField* input = nullptr;
  eng::ui::Label* userIdLabel = nullptr;
  eng::ui::Texture* searchPersonPhoto = nullptr;
  // The found player's name and level under the photo.
  eng::ui::Label* searchPersonLabel = nullptr;
  eng::ui::Grid* searchGrid = nullptr;
  eng::ui::Grid* requestGrid = nullptr;
  eng::ui::Grid* neighborsGrid = nullptr;
  eng::ui::Grid* freebieGrid = nullptr;
  std::string searchPersonId;
  State state = State::none;
  State lastState = State::neighbors;
  std::vector<FreebieItem*> items;
  std::int64_t lastUpdateSearch = 0;
  // The buttons of the pages (bound at creation).
  eng::GameObject* closeButton = nullptr;
  eng::GameObject* pageButton = nullptr;
  eng::GameObject* backButton = nullptr;
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* inviteButton = nullptr;
  eng::GameObject* copyButton = nullptr;
  eng::GameObject* clearButton = nullptr;

  using Window::Initialization;
  void Initialization() override;
  void OpenSearch();
  void OpenRequest();
  void OpenNeighbors();
  void OnReloadButton();
  void Search();
  void ShowFindPerosn(const std::string& answer);
  void AddSearched();
  void CopyId();
  void ClearInputField();
  void OnChangeWindows();
  void FreebieHelpButtonPress();
  void OnFreebieInvite();
  void ShowRewardMark();
  void OnReciveReward();
  void RepositionByItem();
  static bool checkField(const boost::json::value& object, const std::string& key);
  // Whether the ladder page is the one shown.
  bool LadderShown() const;
  // Whether the reload button shows now.
  bool ReloadShown() const;
  // The entries of the open tab.
  std::vector<InvitesItem*> Entries() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void UpdateReloadButton();
  eng::Routine ReloadRoutine();
  void FillRandom();
  // Asks the friends manager for random players; the list fills when they come.
  void AskRandom();
  void FillLadder();
  void ResetButtons();
  void SetButtonAvailable(eng::GameObject* button, bool available);
  void ShowTab(State tab);
  eng::GameObject* AddEntry(eng::ui::Grid* grid, const FacebookFriendData& data, InvitesItem::invitesState s);
  eng::Routine LayOutAtEndOfFrame(eng::ui::Grid* grid);
  eng::Routine ShowFoundPhoto(std::string link);

  int completeToken_ = 0;
  int reciveToken_ = 0;
  bool subscribed_ = false;
};

}  // namespace sky
