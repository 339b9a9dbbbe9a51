#pragma once
// The HUD switch: while a window is open the counters, strips, friends panel and bottom buttons
// slide off the screen in seven named groups and come back when the last window closes. Each HUD
// object's position tween holds its out-of-view place as end value; its in-view place is where
// the scene puts it. Also the friends panel's open and close, and the separate switch of the
// bubbles over units. The manager keeps no count of callers: the last call wins.
#include <string>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {
class TweenPosition;
}

namespace sky {

// One named group of HUD objects and their recorded places.
struct Group {
  std::vector<eng::Vec3> Shown;
  std::vector<eng::Vec3> Hiden;
  std::string Name;
  std::vector<eng::Handle<eng::GameObject>> objects;
  bool isHide = false;

  Group() = default;
  Group(std::string name, const std::vector<eng::GameObject*>& objs);
  // Records each present object's place in view (now) and out of view (its tween's end value).
  void Refresh();
};

class InterfaceManager : public eng::Component {
  SKY_COMPONENT(InterfaceManager)

 public:
  static constexpr float RightOffset = 190;
  static constexpr float LeftOffset = 859;

  // The scene's manager, found on first use (null in a scene without one).
  static InterfaceManager* instance();

  bool isHide = false;
  bool friendPanelOn = false;

  std::vector<eng::GameObject*> CoinsGroup, TopCentrGroup, ExpGroup, BottomGroup;
  Group coinsGroup, topCentrGroup, expGroup, friendBtnGroup, friendPanelGroup, notFriendPanelGroup, bottomGroup;
  // The groups that take part in switching, in order, each with its flag.
  std::vector<std::pair<Group*, bool>> groups;

  eng::GameObject* friendBtn = nullptr;
  eng::GameObject* friendPanel = nullptr;
  eng::GameObject* additionalPanel = nullptr;  // may be absent

  // Raised at the end of every switch on and off (sender: the manager).
  eng::Event<InterfaceManager*> switchOnEvent;
  eng::Event<InterfaceManager*> switchOffEvent;
  // The bubbles over units: raised with isVisible by SwitchInterface.
  static eng::Event<bool>& OnInterfaceSwitch();

  eng::Vec3 _disablePosFriendBtn{}, _hidePosFriendBtn{}, _showPosFriendBtn{};
  eng::Vec3 _hidePosFriendPanel{}, _showPosFriendPanel{};
  eng::Vec3 _hideNotFriendBttn{}, _showNotFriendBttn{};

  eng::ui::TweenPosition* friendBtnTween = nullptr;
  eng::ui::TweenPosition* friendPanelTween = nullptr;
  eng::ui::TweenPosition* notFriendTween = nullptr;

  // GROUPNAMES is not used; callers pass an empty list.
  void SwitchOffInterface(const std::vector<std::string>& groupNames = {});
  void SwitchOnInterface(const std::vector<std::string>& groupNames = {});
  void SwitchFriendPanel();
  // Sets WindowManager.blockCloudWinOpen to !isVisible and tells the bubbles; moves no group.
  void SwitchInterface(bool isVisible);
  // Whether the places have been recorded (0.2 seconds after the first frame).
  bool positionsReady() const { return positionsReady_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  void BuildGroups();
  void InitFriendBtnPos();
  void HideGroup(Group& g);
  void ShowGroup(Group& g);
  void OpenFriendPanel();
  void CloseFriendPanel();
  bool positionsReady_ = false;
};

}  // namespace sky
