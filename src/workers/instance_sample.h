#pragma once
// The room bubble over a mission house: while its expedition runs, one icon per hero on the way
// and a bar that fills once a second; when the time is up a bobbing chest whose tap collects the
// expedition: the heroes come home, each of the room's rewards is rolled against the heroes'
// chances, and what is won goes into the stock and drops its icons on the map.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "ui/cloud.h"

namespace sky {

class Instance;
class ProgressBar;

class InstanceSample : public Cloud {
  SKY_COMPONENT(InstanceSample)
 public:
  static constexpr float CHAR_WIDTH_ELEMENT = -0.589f;
  static constexpr float CHAR_COLLIDER_HEIGHT_FOR_ONE = 1.08f;
  static constexpr const char* COMPLETE_SPRITE_NAME = "dower_chest";

  std::vector<std::pair<int, int>> sidAndCount;  // the room's rewards in the order of its "outs"
  std::vector<int> personages;
  eng::Handle<ProgressBar> progressBar;
  eng::Handle<eng::GameObject> background;
  eng::Handle<eng::GameObject> CharacterElementGO;
  // The chest's sparkle. Not the base's partycles: the base sizes those for the camera at several
  // world units a particle, which covers the house with one disc.
  eng::Handle<eng::ParticleEmitter> chestSparks;
  std::vector<eng::Handle<eng::GameObject>> extraIcons;
  int startTime = 0, finishTime = 0, leftTime = 0;
  float allTime = 0;
  eng::Handle<Instance> curInstance;
  // One draw a reward, 0 to 999 with equal chance (the game's generator unless a test sets it).
  std::function<int()> draw;

  void Initialization(int startTime, int finishTime);
  void CompleteProduct();
  void RefreshTime();
  // Whether the bubble shows the chest.
  bool ready() const { return complete_; }

  void setCharacterSprite(eng::GameObject* charElement, int sid);
  static void PlaceSprite(eng::GameObject* spriteTransform, int sid);
  // Where the hero icon I of N stands in the row (local x).
  static float CharacterX(int i, int n);
  void setCharacterPosition(eng::GameObject* charElement, float x);
  void setCollider();
  void deleteNewGO();
  void resetBasicGO();
  void setCompleteProductSprite();

  // The chance (0 to 100) that the heroes HEROES bring back the reward SID: their "personages"
  // chances of its storage entry summed, capped at 100 after each hero.
  static int Chance(int sid, const std::vector<int>& heroes);
  // The rewards won: each drawn on its own against its chance.
  std::map<int, int> Roll();

  void OnFirstFrame() override;
  void Resize(float scale) override;
  void MouseUp() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Check();
  void FindHouse();
  void SetProgress();
  void SwitchCollider(bool on);
  eng::EventToken syncToken_ = 0;
  bool complete_ = false;
  bool collected_ = false;
};

}  // namespace sky
