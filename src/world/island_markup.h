#pragma once
// The zone map laid over the islands of a running scene, for checking a map: one container of
// coloured cells per island, switched per island by its overlay switch. Developer tools; nothing in
// the game starts them.
#include <map>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace sky {

class Island;
class MapContainer;
class Replace;
class SpriteRenderer;

class IslandMarkup : public eng::Component {
  SKY_COMPONENT(IslandMarkup)
 public:
  struct Grid {
    MapContainer* mapCont = nullptr;
    eng::Handle<Island> island;
  };
  std::map<int, eng::Color> IDColor;
  std::vector<Grid> containers;

  // A container and an overlay switch on every island of the player's state.
  void Initialize();
  // The island's cells into the container. Static: the switch calls it after the markup has gone.
  static void CreateGrid(MapContainer* mapCont, Island* island);
  static void ShowGrid(MapContainer* mapCont, bool show);
  // The markup's colour of zone map id MAPID (the shared table, index by id).
  static eng::Color ColorOf(int mapId);
  void Start() override;

 private:
  eng::Routine RemoveSelf();
};

class IslandGridSwitcher : public eng::Component {
  SKY_COMPONENT(IslandGridSwitcher)
 public:
  bool SwitchGrid = false;
  bool isInit = false;
  eng::Handle<IslandMarkup> islMark;
  IslandMarkup::Grid grid;
  bool isShown = false;

  void Initialize(const IslandMarkup::Grid& g, IslandMarkup* mark);
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Watch();
  void Apply(bool show);
};

class PaintCloud : public eng::Component {
  SKY_COMPONENT(PaintCloud)
 public:
  eng::Handle<IslandMarkup> islMark;
  eng::Handle<Replace> replace;
  SpriteRenderer* rend = nullptr;

  void Start() override;
  void setColor();
  eng::Routine mark();
};

void RegisterMarkupComponents();

}  // namespace sky
