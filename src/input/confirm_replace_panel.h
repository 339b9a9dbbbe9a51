#pragma once
// ConfirmReplacePanel: the confirm bar, the one scene object "ConfirmReplaceBar" that hangs over a
// lifted unit. It lays its buttons out for the unit, shows the running price of painted tiles, and
// paints copies of a shop tile along an L from the tile to the finger.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class Island;
class Replace;
class ConfirmReplace;

class ConfirmReplacePanel : public eng::Component {
  SKY_COMPONENT(ConfirmReplacePanel)

 public:
  enum class direction { yPos = 0, yNeg = 1, xPos = 2, xNeg = 3 };
  struct Cost {
    int totalCost = 0;
    int costType = 0;
    void reset(const Replace* rep);
    void addCost(int type, int count);
  };

  static constexpr float kButtonY = 0.25f;

  eng::Handle<ConfirmReplace> confirm, cancel, deleteButton, rotate;
  eng::Handle<eng::GameObject> back;
  eng::Handle<Replace> replace;  // the tile being painted
  std::vector<eng::Handle<Replace>> replaceUnits;  // its painted copies, in creation order
  direction lastDir = direction::yPos;
  std::string islandNameRayCast;
  bool directionFirst = false;
  bool hasTotalCost = false;
  Cost totalCost;
  eng::Handle<eng::GameObject> costSprite;
  eng::Handle<eng::GameObject> costText;
  bool startDuplicate = false;
  float time = 0;
  float timeEveryFrame = 0.1f;
  eng::Vec2 placeGridPosition, prevGridPosition, realSize;
  eng::Handle<Island> unitIsland;
  eng::Vec2 islandSize;
  eng::Handle<eng::GameObject> confirmShine;

  // Builds the bar with its buttons, background and cost label, parked (scenes without one).
  static eng::GameObject* CreateBar();

  void Initialization(eng::GameObject* go);
  // Chain placement: one more unit of item SID set down at POSITIONGRID next to REP, waiting for its
  // confirm; false (and nothing placed) when the footprint does not fit there.
  bool DuplicateUnitSid(Replace* rep, eng::Vec2 positionGrid, const std::string& sid);
  // The tutorial's pulsing shine behind the confirm button; nothing outside the tutorial.
  void SetConfirmButtonShine(bool shineOn);
  // A camera zoom step: the bar keeps its facing and takes the bubbles' size.
  void Resize(float scale);
  void EnableDisableCost(bool enable);

  // Tile painting.
  void Duplicate(Replace* rep);
  void StopDuplicate() { directionFirst = startDuplicate = false; }
  void DuplicateUnit(eng::Vec2 positionInGrid);
  void clearTileAttribute();
  void DeleteAllTiles();
  // The cost texts on the cost icon's layer: the outline copies 5 below the icon, the main text on it.
  void ChangeCostSortingOrder();
  bool CheckReplace(int id) const;
  int GetCostType() const { return hasTotalCost ? totalCost.costType : 0; }
  int GetTotalCost() const { return hasTotalCost ? totalCost.totalCost : 0; }
  // One stroke sample at cell CELL of the painted tile's island (the per-frame sampler's work).
  void PaintTo(eng::Vec2 cell);
  // The buttons' release while copies wait: confirm, cancel or rotate them all.
  void MakeAll(ConfirmReplace* button);

  void Update() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void MakeLayout(bool removable, bool rotation);
  void updateCostView();
  void changeCostLabel(bool enough);
  void DuplicateCycle(eng::Vec2 begin, eng::Vec2 end, direction dir, bool top);
  void duplicateCycleCheck();
  void RemoveCopies();
  eng::EventToken cameraToken_ = 0;
  // A new unit of SID (its template, else a copy of SOURCE's unit) under ISLAND at CELL.
  static Replace* MakeUnitAt(const std::string& sid, Replace* source, Island* island, eng::Vec2 cell);
};

}  // namespace sky
