#pragma once
// Clouds over closed zones. A cover cloud is a unit saved with the world: it stands blocked on a
// cell of its zone and fades away sideways when the zone opens. A floating cloud is a plain scene
// object over a zone: when the zone opens it fires its explosion particles one after another and
// goes. Both listen to their island's zone event, which also comes once per open zone after the
// units have loaded, so the clouds of open zones vanish at every scene start.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/particles/particles.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "units/unit.h"

namespace sky {

class Island;
class Replace;
class SpriteRenderer;

class IslandCloudUnit : public Unit {
  SKY_COMPONENT(IslandCloudUnit)
 public:
  static constexpr float CHECK_WAIT_CLICK = 1.0f;

  eng::Handle<Island> unitIsland;
  std::string zoneId;  // the map id of its cell
  int numberClicks = 0;
  bool checkCoroutineStarted = false;
  eng::Handle<Replace> cloudReplace;  // its placement component; set once initialised
  eng::Handle<SpriteRenderer> thisSpriteRenderer;

  // A press on the blocked cloud: five presses, each within a second of the one before, open the help.
  void Clicked() override;
  void Unblock(const std::string& mapId) override;
  void OnHelp(const OnHelpParameter* param) override;
  void AfterPurchase() override {
    Unit::AfterPurchase();
    Initialize();
  }
  void Start() override { Initialize(); }

 private:
  void Initialize();
  eng::Routine ClickWindow();
  eng::Routine Fade();
};

class FloatingCloud : public eng::Component {
  SKY_COMPONENT(FloatingCloud)
 public:
  std::vector<eng::ParticleEmitter*> explosionParticles;  // played one by one when the zone opens
  int zoneId = 0;                                         // the map id of the zone it covers
  std::vector<float> particleTime;                        // seconds each system has played
  eng::Handle<Island> parentIsland;

  void ShowPartycles(const std::string& mapId);
  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Open();
  eng::Routine WatchParticles();
  eng::EventToken listener_ = 0;
};

void RegisterCloudComponents();

}  // namespace sky
