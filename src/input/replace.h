#pragma once
// Replace: every unit on an island carries one. It holds the unit's grid cell, facing and lock
// state, tells a tap (the unit's Clicked) from a hold (the unit is lifted), and carries a lifted unit
// through its placement: following the finger over the grid with a tinted footprint, committing,
// reverting or buying it, rotating and deleting it. Its depth, positioning and particle helpers serve
// the rest of the game.
#include <string>
#include <vector>

#include "core/app.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "input/change_spawn_pos_args.h"
#include "input/vector2_int.h"
#include "world/grid_cell.h"

namespace sky {

class Island;
class Unit;
class SpriteRenderer;
class ConfirmReplacePanel;

class Replace : public IReplace {
  SKY_COMPONENT(Replace)

 public:
  // Grid geometry: a cell's width and height on the island.
  static constexpr float kCellWidth = grid::kCellWidth;
  static constexpr float kCellHeight = grid::kCellHeight;
  // Footprint tint colours.
  static constexpr eng::Color kFreeTint{0, 1, 0, 0.4f};
  static constexpr eng::Color kBlockedTint{1, 0, 0, 0.4f};
  static constexpr eng::Color kHiddenTint{1, 0, 0, 0};
  // A press no longer than this is a tap.
  static constexpr float kTapTime = 0.2f;
  // The bar's parking place while no unit is lifted.
  static constexpr eng::Vec3 kParkedBar{100, 100, 0};

  static eng::Event<bool>& OnReplace();
  static inline ConfirmReplacePanel* confirmPanel = nullptr;
  static inline float OFFSET_COEFF = 0.55f;
  static inline int MIN_OFFSET = 5;

  float ElevateShift = 0.2f;
  float holdTime = 0;
  eng::Vec3 point;
  eng::Handle<Island> hit2D;
  eng::Vec3 translation;
  eng::Vec3 unitPosition;
  bool isElevated = false;
  bool isOverIsland = false;
  bool canUp = false;
  bool canPlace = false;
  bool isUp = false;
  bool dragged = false;
  bool isTile = false;
  bool isAnimal = false;
  bool canPunch = false;
  bool isStatic = false;
  bool isDuplicated = false;
  bool showConfirmReplace = true;
  float liftTime = 0.5f;
  BlockState blockState = BlockState::FREE;
  bool cantBeRemoved = false;
  bool fromShop = false;
  eng::GameObject* thisTransform = nullptr;
  eng::Vec3 oldPosition;
  int oldRotation = 1;
  eng::Vec2 oldPositionInGrid;
  eng::Handle<Island> oldIsland;
  std::string oldSortingLayerName;
  std::vector<SpriteRenderer*> unitSprites;
  eng::Vec2 positionInGrid;  // grid column (x) and row (y) of the footprint's first corner
  Unit* thisUnit = nullptr;
  eng::Handle<Island> unitIsland;
  eng::Vec2 unitIslandSize;
  int id = 0;  // unique among the world's units; the key of its saved record
  std::vector<eng::Handle<eng::GameObject>> grid;  // footprint tiles, x outer, y inner
  eng::Handle<eng::GameObject> confirmReplaceBar;
  int priceWhat = 0;
  int priceCount = 0;
  bool isDrag = false;
  bool isHold = false;
  bool fury = false;
  bool tiles = false;
  bool duplicatedDecor = false;
  eng::Event<bool> IsCatchChanged;
  bool isStart = true;
  bool rotateBlocked = false;
  eng::Event<Replace*, const ChangeSpawnPosArgs&> SpawnChangeEvent;
  float OFFSET_XO = 4.2f;
  float OFFSET_YO = 20;
  float MIN_OFFSET_YO = 4;

  // IReplace
  BlockState GetBlockState() const override { return blockState; }
  int GetPlacementId() const override { return id; }
  eng::Vec2 GetPositionInGrid() const override { return positionInGrid; }

  // Facing, 1 or -1; setting it re-mirrors the unit.
  int rotation() const { return rotationPrivate == 0 ? 1 : rotationPrivate; }
  void setRotation(int value);
  bool IsCatch() const { return is_catch; }
  void setIsCatch(bool value);
  eng::Vec3 defaultLocalPos() const { return defaultLocalPos_; }
  void setDefaultLocalPos(eng::Vec3 p);
  // The footprint from the configuration ("storage" -> sid -> "area" w, h; 1 x 1 without one).
  eng::Vec2 defaultLength();

  // Press and release, handed over by the click routing.
  void MouseDown();
  void MouseUp();
  // The pointer left the unit's collider during a hold: the hold cannot lift it any more.
  void MouseExit();
  void PickUnit();
  void FinishDowning() { rotateBlocked = false; }
  void SetFalseValues() {
    isOverIsland = false;
    canUp = false;
  }

  // Dragging.
  void CheckDecorPlace();
  // Whether a footprint at POSITION stays short of ISLAND's last column and row, as a commit needs.
  static bool InsideCommitEdge(const Island* island, eng::Vec2 position, eng::Vec2 footprint);
  float CalculateNewOffset(float addCoef = 0) const;
  // The snapped cell for a point in the island's local space (the footprint's middle lies OFF cells
  // before the finger); clamped into the island.
  static eng::Vec2 SnapToGrid(eng::Vec2 local, eng::Vec2 footprint, float off, eng::Vec2 islandSize);
  // The world point where a finger holds a lifted unit of FOOTPRINT so that the snap puts its first
  // corner on CELL of ISLAND: the lifted unit stands a few cells above the finger.
  static eng::Vec3 FingerForCell(const eng::GameObject* island, eng::Vec2 cell, eng::Vec2 footprint);
  // The ordinary rule: whether the footprint at positionInGrid may stand here; tints the tiles.
  void CheckPlace();
  // Every tile of the placement grid in colour C (the tutorial hides them once its field is placed).
  void TintTiles(eng::Color c);

  // Entering placement.
  void Free();
  void PrepareForConstruction(bool isFromShop);
  void PrepareForDuplicate(Island* parentIsland);
  void placetoIsland();

  // Ending it.
  void DeniedConfirmReplace(bool isDenied);
  void Take(bool isDenied);
  // Whether the stock holds the price of an unpaid shop unit.
  bool CanPay() const;
  static void OpenPurchaseWindow(int sid);
  // Sends the walkers standing on the footprint out of it.
  void CheckWalker();

  // Rotation, footprint, removal.
  void RotateUnit();
  void UpdateRotation();
  void SetGridLength();
  void LoadGridLength();
  void SetLocalPos();
  static void ScaleX(eng::GameObject* rootTransform);
  static void ScaleXClouds(eng::GameObject* rootTransform);
  void DeleteUnit();
  void FreeAfterDelete();
  void ResetConfirmReplacePanel();

  // Shared operations.
  static int CalculateUnitDepth(eng::Vec2 positionInGrid, eng::Vec2 footprint);
  int calcDepth() const;
  void SetToPosition(eng::Vec2 gridPosition, Island* island);
  static eng::Vec2 ConvertToWorldDimention(eng::Vec2 position);
  static void GenerateParticle(int particleNumber, eng::GameObject* particleParent, eng::Vec3 offset,
                               int sortDifference, eng::Vec3 rotate);
  void GenerateConstructParticle();
  void SetOverFade();
  void SetUnderFadeFade();
  int CalculateOffset(float addCoef);
  static float linearInterpolation(float x0, float x1, float y0, float y1, float x) {
    return (y1 - y0) / (x1 - x0) * (x - x0) + y0;
  }
  static bool isDecor(int sid);

  // The camera's placement freeze (pan and zoom stop while set).
  static void SetCameraFreeze(bool frozen);
  // The HUD back on after a placement.
  static void SwitchOnInterface();

  // The footprint now (Unit.lengthXwidth), 1 x 1 without a unit.
  eng::Vec2 Footprint() const;
  // Whether the footprint can stand on the unit's island at all. One that cannot (a hostile "area")
  // gets no tiles, walks no cells and is never put down.
  bool FootprintFits() const;
  // The unit's root: the object under the island that carries the grid position.
  eng::GameObject* Root() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::Routine SetCanUp();
  static void StopRing();
  // The unit's particle sorter, if it has one, follows its sprites.
  void SortParticles();
  static int WalkerRandom(int n);
  static void ReleaseFingerSlideTip();
  void ShowFingerSlideTip();
  // Casts the pointer into layer "World" and looks up "Ground" under it. With ONLYAVAILABLE, an island
  // counts only when it has an open zone; returns the island found this time (null for none).
  Island* PointerCast(bool onlyAvailable);
  void FollowFinger();
  void ChangeIsland(Island* island);
  void CollectSprites();
  void SetSpritesColor(eng::Color c);
  void SortSprites(bool includeBubbles);
  void BuildTiles(bool freeCells, bool setOrder);
  void DestroyTiles();
  void LowerUnit(float duration, bool elastic);
  void RaiseUnit();
  void DetachBar();
  void AttachBar();
  int UnitSpriteOrder() const;
  std::string UnitSpriteLayer() const;
  // Tints the footprint's tiles by their cells (TILERULE: walls with units on them take a tile) and
  // answers whether every cell inside the grid takes the unit and the footprint fits the grid.
  bool TintFootprint(bool tileRule, bool tint);
  // Writes the facing to the record while the position stays the last committed one.
  void StoreFacing();

  int rotationPrivate = 0;
  bool is_catch = false;
  eng::Vec3 defaultLocalPos_;
  eng::Vec2 defaultLength_;
  eng::RoutineHandle holdRoutine_;
};

}  // namespace sky
