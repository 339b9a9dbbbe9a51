#pragma once
// Hand: the drag tool of fields, plants and animals. A unit that wants an item applied to it and to
// its like puts the single hand bubble beside itself (the needed item, held "/" needed). The player
// presses it and drags it over the island; every unit of the same kind it passes gets the action
// (the unit pays) until the finger lifts or the stock runs short. It is one scene object "Hand",
// parked far away between uses.
#include <set>
#include <string>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "ui/cloud.h"

namespace eng {
class Collider;
class TextMesh;
}

namespace sky {

class Stock;
class Unit;

class Hand : public Cloud {
  SKY_COMPONENT(Hand)

 public:
  static constexpr eng::Vec3 kParked{100, 100, 100};
  static constexpr const char* kName = "Hand";

  eng::Handle<eng::GameObject> calledUnit;  // the unit that raised the hand
  eng::Handle<eng::GameObject> gatherIcon;
  eng::Vec3 point;
  bool isMoving = false;
  bool waitForUp = false;
  int needSid = 0;
  int needCount = 0;
  bool canAction = false;
  bool needCollect = false;
  bool canInteract = false;
  bool canClick = false;
  bool _switch = false;
  eng::Handle<eng::GameObject> text;  // the count text's object
  std::string textValue;              // what the count text reads
  eng::Color textColor;
  eng::Handle<eng::GameObject> itemSprite;
  eng::Handle<eng::GameObject> background;
  eng::Handle<eng::GameObject> backgroundArrow;
  bool hideText = false;
  std::string fId;  // the seed a sowing hand sows
  bool isBlowingBomb = false;

  static eng::Event<eng::GameObject*>& onHandCreate();
  static eng::Event<eng::GameObject*>& onHandDestroy();
  static Hand* instance();  // the scene's "Hand", or null
  // The scene's hand, parked: a ball the press and the units' colliders meet, and its look (the
  // bubble, its pointer, the item or gathering icon and the count), drawn over the units.
  static Hand* CreateInScene();

  static constexpr float kIconFade = 0.3f;  // seconds the icon takes to appear
  static constexpr eng::Color kEnough{178 / 255.f, 223 / 255.f, 98 / 255.f, 1};
  static constexpr eng::Color kShort{238 / 255.f, 116 / 255.f, 98 / 255.f, 1};

  void Initialization(const std::string& sid, bool needCollect);
  void InitializationSprite(const std::string& sid, int count);
  // A fuse for a powder barrel: no count, no stock checks.
  void InitializeSwitch(const std::string& sid);
  void UpdateHand();
  void UpdateText();
  void CheckHand();

  void MouseDown() override;
  void MouseUp() override;
  void MouseUpPlant();
  void HideHand();
  void Resize(float scale) override;

  // A collider the hand's point passes over while dragged.
  void OnContact(eng::GameObject* other);

  void VisitFields(eng::FieldVisitor& v) override;
  void Update() override;

 private:
  // The icon shows item SID's picture.
  void ShowItem(int sid);
  // The icon starts transparent and fades in.
  void FadeInIcon(eng::GameObject* icon);
  // The count text on the icon's layer, just over it.
  void SortCountText();
  void Park();
  // While the tutorial's harvest waits, a finger over the HUD shows the drag for the called field.
  void ShowTutorialFinger();
  void HideTutorialFinger();
  void ShowCalledMaterial(bool show);
  void OpenPurchaseFor(eng::GameObject* touched);
  void OpenViewRoute();
  void CreateHoldWindowForPurchase();
  void CreateHoldWindowForBank();
  void CreateHoldWindow(bool coins);
  void Feeding(Unit* touched, eng::GameObject* other);
  void Sowing(Unit* touched);
  void PlantFeeding(Unit* touched, eng::GameObject* other);
  void TouchAlong(eng::Vec3 from, eng::Vec3 to);

  eng::Handle<eng::GameObject> tutorialFinger_;
  std::set<const void*> touching_;  // colliders under the hand last step
  double clickUntil_ = 0;
  bool dragging_ = false;
};

void RegisterHandComponents();

}  // namespace sky
