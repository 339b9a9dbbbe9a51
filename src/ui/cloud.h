#pragma once
// The bubble base: every bubble floating over a unit derives from Cloud. It sizes itself for the
// camera distance, draws above every bubble made before it, hides and shows with the HUD switch,
// bobs now and then, and can be locked so that an effect keeps it hidden.
#include <cstdint>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng {
class ParticleEmitter;
}

namespace sky {

class IUnit;
class SpriteRenderer;
class InterfaceManager;

// Every bubble resizes with CameraControl::OnCamera while it is active.
class Cloud : public eng::Component {
  SKY_COMPONENT(Cloud)
 public:
  enum class CloudPos { BOTTOMCENTER = 0, BOTTOMRIGHT = 1, NULL_ = 2 };

  eng::Handle<eng::ParticleEmitter> partycles;
  bool isLocked = false;
  bool isSubscribed = false;

  // Shared by every bubble for the whole run; never reset, not even by a scene change.
  static inline int ADDITIONAL_ORDER = 0;
  static constexpr int STEP = 10;

  // Virtual slots, in the order the derived bubbles know them.
  virtual void OnFirstFrame();
  virtual void Resize(float scale);
  virtual void BlockCloud(bool locked) { isLocked = locked; }
  virtual void SetVisible(bool isVisible);
  virtual void ShowHideMaterial(bool /*show*/) {}
  virtual void MouseUp() {}
  virtual void GuestMouseUp() {}
  virtual void MouseDown() {}
  virtual eng::Routine PuchPosition();
  virtual void FlyAway() {}
  virtual void ChangeSortingOrder();

  void SelfScale(float cameraZPos);
  // The bubble no longer resizes with the camera's zoom (a flying bubble keeps its own scale).
  void StopResizing();
  void SubscribeOnInterface();
  void switchOffHandler();

  // Scale factor of a camera distance (0 below 5: the bubble keeps its size).
  static float ScaleForDistance(float d);
  // The size Resize gives for a camera factor.
  static float ResizeFactor(float scale, bool needScaleElements);

  static bool CheckCloud(const SpriteRenderer* renderer);
  static eng::Vec3 getTopOfSprite(eng::GameObject* unit, eng::GameObject* cloud, CloudPos pos);
  static eng::Vec3 getCloudPos(eng::GameObject* cloud, CloudPos pos);
  static eng::Vec3 BuildingCloudPos(IUnit* unit);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override { OnFirstFrame(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  eng::EventToken cameraToken_ = 0, switchToken_ = 0, switchOffToken_ = 0;
  eng::Handle<InterfaceManager> switchOffSource_;
};

}  // namespace sky
