#pragma once
// The friends strip along the bottom of the HUD: the built-in friend first, then the friends by
// level, each in a cell with photo, level and the visited-today mark, and one add-friend cell after
// the last. A fixed ring of cells (as many as the strip's width holds, plus two) is recycled while
// the strip scrolls, so a thousand friends cost no more cells than five.
//
// Also the friend cell of the gift window (FriendItem).
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "engine/ui/events.h"
#include "social/facebook_friend_data.h"

namespace eng::ui {
class Grid;
class Label;
class ScrollView;
class Sprite;
class Texture;
class WidgetCollider;
}  // namespace eng::ui

namespace sky {

class GiftWindow;
class Tip;
class UIObjectsPool;

// Whether a social action (a share, a request) may go now: without internet the no-internet window
// opens, without a social-network login the login notice; both give false.
bool CanAskFriends();
// A visit to friend KEY's home island, unless the player is there already.
void VisitFriendHome(const std::string& key);

// One entry of the strip: the friend's key in the friends table ("1": the built-in friend) and
// the friend's record.
class NeighborData {
 public:
  NeighborData(std::string id, FacebookFriendData data) : id_(std::move(id)), data_(std::move(data)) {}
  const std::string& Id() const { return id_; }
  const FacebookFriendData& Data() const { return data_; }

 private:
  std::string id_;
  FacebookFriendData data_;
};

// The strip's order: the built-in friend first, then the higher level first.
class NeighborSort {
 public:
  static int Compare(const NeighborData& a, const NeighborData& b);
};

class FriendScrollItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(FriendScrollItem)

 public:
  static constexpr double kNameDelay = 0.2;
  static constexpr const char* kShareKey = "flash:1522338442643";

  eng::ui::Texture* photo = nullptr;
  eng::ui::Label* levelLabel = nullptr;
  eng::GameObject* freeBackSprite = nullptr;  // the add-friend look of an empty cell
  std::vector<eng::GameObject*> disabledObjectsIfFree;
  bool IsHighlight = false;
  bool isFree = true;
  std::string id;    // friend key
  std::string fbId;  // the friend's social key
  std::string name;
  int level = 0;
  std::string photoLink;
  eng::GameObject* tracks = nullptr;  // the visited-today mark

  void Initialization(const std::string& key, const FacebookFriendData& data);
  void ResetToBlank();
  void Highlight(bool on);
  const std::string& Id() const { return id; }

  void OnPress(bool pressed) override;
  void OnClick() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  eng::Routine PhotoRoutine();
  void ShowFilled(bool filled);

  eng::RoutineHandle photo_{};
};

class FriendsPanel : public eng::Component {
  SKY_COMPONENT(FriendsPanel)

 public:
  static constexpr double kBuildDelay = 0.1;
  static constexpr double kInitScrollDelay = 0.01;
  static constexpr double kArrowSeconds = 2;
  static constexpr float kCellStep = 100;

  // (W - 130) / 100 + 2 cells for a background W wide.
  static int RingSize(float backgroundWidth);

  eng::ui::ScrollView* ScrollView = nullptr;
  std::string HelpArrow = "Hud/HelpArrow";
  eng::ui::WidgetCollider* panelCollider = nullptr;
  eng::ui::Sprite* background = nullptr;  // its width sets the ring's size
  eng::GameObject* fs_item = nullptr;
  eng::Handle<Tip> arrw_tip;
  eng::ui::Grid* friendGrid = nullptr;
  std::vector<NeighborData> neighbors;
  float minLimitX = 0;  // x limits in the strip's own space
  float maxLimitX = 0;
  UIObjectsPool* pool = nullptr;
  float prevPosX = 0;
  bool moveLeft = true;
  int pickedSid = 0;
  int fills = 0;  // strip fills so far (the play report shows them)

  void UpdateFriendPanel(const FriendTable& comeNeighbors);
  // Leads the player to the built-in friend's cell (a quest's help).
  void OnHelp();
  void InitScroll();
  void offLight();
  // The cells in ring order, first to last (none before the strip is built).
  std::vector<FriendScrollItem*> Cells() const;
  bool Built() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void FillFromManager();
  void Recycle();
  float StripX() const;
  float StripSpaceX(const eng::GameObject* go) const;
  static FriendScrollItem* CellOf(eng::GameObject* go);

  eng::EventToken loadedToken_ = 0;
  eng::Handle<eng::Component> friendsManager_;  // holds loadedToken_
};

// A friend's cell in the gift window.
class FriendItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(FriendItem)

 public:
  eng::ui::Texture* photo = nullptr;
  eng::ui::Label* nameLabel = nullptr;
  eng::GameObject* mark = nullptr;
  std::string userId;
  std::string socialId;
  std::string name;
  std::string photoLink;
  GiftWindow* friendWindow = nullptr;
  bool isFree = true;

  void Initialization(const std::string& uid, const FacebookFriendData& data, GiftWindow* window);
  void InitializationUnknown() {}

  void OnClick() override;
  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace sky
