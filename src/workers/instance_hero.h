#pragma once
// The hero cards of the expedition window and the stands they are put on. A card is tapped or
// dragged onto a stand (or the common drop area); a card of a hero the player does not own carries
// a lock and, dropped on a stand, leads to that hero in the shop. A stand shows its hero's picture;
// a tap on it sends the hero back to the cards.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"

namespace eng::ui {
class Sprite;
}

namespace sky {

class InstanceWindow;

class InstanceHero : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(InstanceHero)
 public:
  static constexpr int PRINCE = 162;
  static constexpr int PRINCESS = 163;
  static constexpr const char* kTapSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr const char* kDropTag = "DropArea";
  static constexpr int kRaisedDepth = 40;

  eng::ui::Sprite* heroSprite = nullptr;
  eng::ui::Sprite* backSprite = nullptr;
  eng::Handle<eng::GameObject> lockObj;
  eng::Handle<eng::GameObject> itemObject;  // the part that moves when dragged
  std::vector<eng::GameObject*> disableElements;  // hidden while dragged
  eng::Handle<eng::GameObject> arrow;
  eng::Handle<eng::GameObject> arrowTarget;
  eng::Handle<eng::GameObject> lookArrowTarget;
  std::string heroSpriteName;  // the picture a stand shows for this hero

  int sid = 0;
  bool isPicked = false;  // on a stand, busy, or not available
  bool isDecor = false;   // a card of a running room's heroes, shown only
  bool isPersBuyed = false;
  bool isHold = false;
  bool isUp = false;
  bool arrowEnabled = false;
  eng::Vec3 needTransform{};
  // Pressed (true) or released (false).
  eng::Event<bool> OnPressEvent;

  // A card of a running room's heroes.
  void Initialization(int sid);
  void PickHero(const std::string& name);
  void ReturnHero();
  void OnDragDropRelease(eng::GameObject* surface);
  void OnDragDropMove(eng::Vec2 delta);
  void MoveNotBoughtPers(bool down);
  static float GetAngle(eng::Vec3 center, eng::Vec3 position);

  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;
  void OnPress(bool pressed) override;
  void OnClick() override;
  void OnDrag(eng::Vec2 delta) override;

 private:
  InstanceWindow* window() const;
  void Raise(bool down);
  void FollowArrow();
  void Release();
  bool arrowParked_ = false;
  bool released_ = false;
};

class InstanceHeroStand : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(InstanceHeroStand)
 public:
  static constexpr float kHeroHeight = 180;
  eng::ui::Sprite* sprite = nullptr;
  bool isFree = true;
  std::string standName;  // the name of the stand's parent object
  eng::Handle<InstanceHero> instanceHero;

  void SetHero(InstanceHero* hero);
  void Refresh();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnClick() override { Refresh(); }
};

}  // namespace sky
