#pragma once
// The rush window's crew-card panel: the event's ten cards. A card is ready for a flight when the
// stock holds it or a friend is chosen for it; a card with neither offers a button that lists the
// friends (chosen first, then those cooling down after a flight, then the free ones). The panel
// also starts the flight choice and shares an invitation on the social network.
#include <boost/json/value.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "social/facebook_friend_data.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
class Widget;
}  // namespace eng::ui

namespace sky {

class RushWindow;

enum class StateChooseFriend { Free = 0, Cooldown = 1, Choosed = 2 };

// One entry of the friend list.
class RushChooseFriend : public eng::Component {
  SKY_COMPONENT(RushChooseFriend)

 public:
  static constexpr const char* kChooseText = "flash:1521468485247";
  static constexpr const char* kChosenText = "flash:1521468666538";

  eng::ui::Texture* photo = nullptr;
  std::string photoLink;
  std::string socialKey;
  eng::ui::Label* nameLabel = nullptr;
  eng::GameObject* button = nullptr;
  eng::ui::Label* timer = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Label* choosed = nullptr;
  FacebookFriendData friendData;
  StateChooseFriend state = StateChooseFriend::Free;
  int leftTime = 0;
  std::function<void(const std::string&)> onChooseComplete;

  void Initialization(const FacebookFriendData& data, StateChooseFriend st, int left,
                      std::function<void(const std::string&)> onChoose);
  void OnChooseButton();
  void Unblock();
  StateChooseFriend GetState() const { return state; }
  // Whether the choose button shows (a friend who can be chosen is drawn in colour).
  bool Choosable() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  eng::Routine WaitToUnblock();
};

// One crew card.
class SetCardItem : public eng::Component {
  SKY_COMPONENT(SetCardItem)

 public:
  static constexpr const char* kChooseText = "flash:1521468485247";

  eng::GameObject* button = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::ui::Texture* photo = nullptr;
  eng::GameObject* count = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Sprite* background = nullptr;
  int sid = 0;
  eng::GameObject* ChooseFriend = nullptr;
  eng::GameObject* ChooseFriendGrid = nullptr;
  eng::GameObject* ChooseFriendItem = nullptr;
  std::string socialKey;
  std::string photoLink;

  void Initialization(int sid, eng::GameObject* chooseFriend, eng::GameObject* chooseFriendGrid,
                      const std::string& socialKey);
  void OnChooseFriendButton();
  void OnChooseComplete(const std::string& socialKey);
  void OnSetFriend(const std::string& socialKey);
  void CloseChooseFriend();
  // Chosen friends first, then those cooling down, then the free ones.
  static bool SortUIGrid(eng::GameObject* a, eng::GameObject* b);
  // Whether the card is ready for a flight: held in the stock or a friend chosen.
  bool Ready() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void ApplyLook();
  void StartPhoto();
};

// Destroys every entry of the friend list and hides it.
void CloseRushFriendList(eng::GameObject* list, eng::GameObject* grid);

// The panel.
class RushCards : public eng::Component {
  SKY_COMPONENT(RushCards)

 public:
  static constexpr int MAX_CARDS = 10;
  static constexpr const char* kTitle = "flash:1520422149060";
  static constexpr const char* kPlay = "flash:1477927284756";
  static constexpr const char* kInvite = "flash:1521816400805";
  static constexpr const char* kListButton = "flash:1382952380298";
  static constexpr const char* kShareText = "flash:1522338442643";
  static constexpr const char* kInvitePicture = "BigSprites/RaroFBLogo";

  std::string loadedSprite;
  eng::ui::Texture* fbSprite = nullptr;
  eng::ui::Label* fbButtonInvite = nullptr;
  RushWindow* rushWindow = nullptr;
  eng::ui::Label* Title = nullptr;
  eng::ui::Label* PlayButtonTitle = nullptr;
  eng::ui::Label* ChooseFriendButtonTitle = nullptr;
  boost::json::value data;
  eng::GameObject* cardItem = nullptr;
  eng::GameObject* grid = nullptr;
  std::vector<eng::GameObject*> cards;  // nothing fills it
  eng::GameObject* ChooseFriendGrid = nullptr;
  eng::GameObject* ChooseFriend = nullptr;
  eng::GameObject* ChooseFly = nullptr;
  eng::GameObject* ChooseFriendItem = nullptr;  // the list entry's template, handed to the cards
  eng::GameObject* playButton = nullptr;
  eng::GameObject* inviteButton = nullptr;
  eng::GameObject* closeListButton = nullptr;

  void Initialization(const boost::json::value& record);
  void OnPlayButton();
  void OnFBInivite();
  void CloseChooseFriend();
  void RefreshGrid();
  // The cards of the showing, in display order.
  std::vector<SetCardItem*> Cards() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDisable() override;

 private:
  void DestroyCards();
};

}  // namespace sky
