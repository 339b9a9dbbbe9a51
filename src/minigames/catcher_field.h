#pragma once
// The catcher's field: the spawner that picks what falls next and keeps the falling goods in a
// pool, a falling good, the basket with its two hold buttons, and the floating text of a catch.
#include <functional>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "minigames/catcher_data.h"

namespace eng {
class Animator;
class BoxCollider2D;
class ParticleEmitter;
}  // namespace eng
namespace eng::ui {
class Sprite;
}

namespace sky {

class CatcherMiniGameSpawner;

class CatcherMiniGameFallingObject : public eng::Component {
  SKY_COMPONENT(CatcherMiniGameFallingObject)
 public:
  static constexpr const char* kCatcherTag = "Catcher";
  static constexpr float kPictureSize = 67;
  static eng::Vec3 Parked() { return {0, 100, 0}; }

  // Raised when a good touches the basket.
  static eng::Event<CatcherMiniGameFallingObject*>& OnCatch();

  CatcherFallingObjectData data;
  bool isEnable = false;
  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Sprite* shineSprite = nullptr;
  int sid = 0;
  float yMinPos = 0;
  eng::BoxCollider2D* boxCollider = nullptr;
  eng::ParticleEmitter* profitParticle = nullptr;
  eng::Handle<CatcherMiniGameSpawner> spawner;

  void SetParameters(const CatcherFallingObjectData& d, eng::Vec3 spawnPosition, float minYPos);
  void EnableObject() { isEnable = true; }
  void DisableObject();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  bool touching_ = false;
};

class CatcherMiniGameSpawner : public eng::Component {
  SKY_COMPONENT(CatcherMiniGameSpawner)
 public:
  int goodItemsProcent = 0;
  float spawnPeriod = 1;
  int maxCountToSpawn = 10;
  bool canSpawn = false;
  eng::GameObject* spawnTransformGO = nullptr;
  eng::GameObject* fallingObjectGO = nullptr;  // inactive template
  std::vector<int> ignoreSids;
  std::vector<CatcherFallingObjectData> avalibleInLevelObjects;
  std::vector<CatcherMiniGameFallingObject*> goodFallingObjects;
  std::vector<CatcherMiniGameFallingObject*> badFallingObjects;
  std::vector<CatcherMiniGameFallingObject*> freeFalingObjects;
  float minXPosition = 0, maxXPosition = 0, yMinPos = 0;
  // The draws: a uniform x in [lo, hi], and an index below N (the game's seeded generator unless set).
  std::function<float(float, float)> randomRange;
  std::function<int(int)> randomIndex;
  // Made from the template so far (the pool's size).
  int created = 0;

  void Initialization(int goodItems, const std::vector<CatcherFallingObjectData>& objects);
  void StopSpawn();
  void FreeFallingObject(CatcherMiniGameFallingObject* fallingObject);
  void AddRemoveIgnorSid(int sid, bool needIgnore);
  void ChangeGoodItemsProcent(int count);
  void OnMiniGamePause(bool needPause);
  // The next good to fall, or none.
  const CatcherFallingObjectData* GetFallingOjectData();
  void SpawnObject();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine SpawnCoro();
  eng::EventToken catchToken_ = 0, pauseToken_ = 0;
};

class CatcherMiniGameCatchController : public eng::Component {
  SKY_COMPONENT(CatcherMiniGameCatchController)
 public:
  static constexpr float kBoostPerSecond = 3;
  static constexpr float kStep = 0.1f;

  float speed = 1;
  float maxLeftPosition = 0, maxRightPosition = 0;
  eng::ui::Sprite* spriteRenderer = nullptr;
  bool canMove = false;
  float maxSpeedBoost = 1;
  float curSpeedBoost = 1;
  bool needBoost = false;
  eng::Animator* animator = nullptr;
  int side = 0;  // what the animator's "side" was last set to

  void ButtonMove(int moveSide, bool needMove);
  void ResetPosition();
  void Activete();
  void Deactivate();
  void SetPause(bool needPause) { canMove = !needPause; }

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetSide(int value);
  eng::EventToken pauseToken_ = 0;
};

class CatcherControlButton : public eng::Component {
  SKY_COMPONENT(CatcherControlButton)
 public:
  CatcherMiniGameCatchController* controller = nullptr;
  int side = 0;
  bool pressed = false;

  void OnPressChange(bool isPressed);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
};

class CatcherVisualManager : public eng::Component {
  SKY_COMPONENT(CatcherVisualManager)
 public:
  static constexpr double kTextSeconds = 3;

  eng::GameObject* catchTextTemplate = nullptr;

  eng::GameObject* CatchSomethingVisualText(eng::GameObject* parent, eng::Vec3 pos, int count);

  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
