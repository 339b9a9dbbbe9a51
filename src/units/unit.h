#pragma once
// Unit: the base of every object placed on an island grid (buildings, fields, trees, animals,
// decor, resources, workers and the kinds of later features). It holds what all kinds share and the
// virtual operations through which the click routing, the windows, the help, the island and the save
// talk to any kind; the kinds override what they need.
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "units/unit_data.h"

namespace sky {

class Replace;
struct OnHelpParameter;
class Window;
class WorkerUnit;
class SpriteRenderer;

class Unit : public IUnit {
 public:
  eng::Handle<eng::GameObject> unitWindow;  // the window this unit opened last
  std::string unitName;
  std::string sid;   // item id of the kind, the key of its "storage" entry
  std::string type;  // the entry's "type", lower-cased by the kinds; the quest controller name
  int unitLevel = 0;
  int maxLevel = 0;
  int openProductLevel = 0;
  eng::Vec2 gridLength{1, 1};  // footprint in cells: x length, y width
  bool cantClick = false;      // a construction or production timer runs
  bool needCollect = false;    // something is ready to be collected
  int upgrade = 0;             // construction finish, Unix seconds; 0 = none
  int crafted = 0;             // production time, Unix seconds (meaning by kind)
  int capacity = 0;            // kind-specific count
  std::vector<std::string> formulaId;
  int formulaOutCount = 0;
  std::vector<eng::Handle<WorkerUnit>> attachedFurry;
  UnitData initializationData;  // the record the island restored the unit from
  eng::Handle<eng::GameObject> arrow;
  int arrowLifeTime = 3;
  bool HasArrow = false;
  eng::Vec2 notificationPositionOffset{0, 0};
  eng::Handle<eng::GameObject> glow;

  // Sender: the unit.
  eng::Event<Unit*> ClickEvent;
  eng::Event<Unit*> CollectEvent;
  eng::Event<Unit*> ProductEvent;

  eng::Vec2 lengthXwidth() const { return gridLength; }
  void setLengthXwidth(eng::Vec2 v) { gridLength = v; }

  // ---- Virtual operations ----
  virtual std::string WebRequestControllerName() const { return "DefaultUnit"; }
  virtual void Clicked();
  virtual void OpenWindow() {}
  virtual Window* GetWindow() { return nullptr; }
  virtual void Unblock(const std::string& zoneId);
  // PARAM is the help's parameter, or null when the help passes none.
  virtual void OnHelp(const OnHelpParameter* param);
  virtual void Enable();
  virtual void Disable();
  virtual void GuestClicked();
  virtual void Action(const std::string& /*paramsString*/) {}
  virtual void Collect(bool isConstruct);
  virtual void Go(int upgrade, int crafted, const std::string& fid);
  virtual void Construct() {}
  virtual void Product(int sid, int count);
  virtual void EndCycle() {}
  virtual void RefreshTime() {}
  virtual void AfterPurchase();
  virtual void MarkWithArrow(float offsetY);
  virtual void MarkWithArrowSec(float time);
  virtual void MarkWithArrowSecOffset(float offsY, float time);
  virtual void CreateFriendBonus();
  virtual void CreateNotification(const std::string& type, const std::string& spriteName, bool needRotation);
  virtual void HideNotification();
  virtual void FreeFurry();
  virtual void TearDown();
  virtual void CheckForDuplicate();
  bool CheckRecipe(const std::string& targetsid) override { return IUnit::CheckRecipe(targetsid); }
  virtual bool IsBuilded() { return true; }

  // ---- What App reads of a unit ----
  std::string GetSid() const override { return sid; }
  bool IsCantClick() const override { return cantClick; }
  bool IsNeedCollect() const override { return needCollect; }
  int GetUnitLevel() const override { return unitLevel; }
  int GetOpenProductLevel() const override { return openProductLevel; }

  // ---- Shared helpers ----
  void MarkWithArrow(eng::Vec3 localPosition);
  // The camera's focus on this unit while its window is open: the unit over the fade with a glow,
  // the camera closer; MoveFromUnit takes the camera back to where it stood (nothing without focus).
  void MoveToUnit();
  void MoveFromUnit();
  // The unit of App's picked object, or null.
  static Unit* Picked();
  // A unit window's focus on the picked unit: it starts when the window is the only one open, and
  // ends when the window hides (with ONLYWHENALONE, only when it is still the only one open).
  static void FocusPicked();
  static void UnfocusPicked(bool onlyWhenAlone = false);
  // The help's glide of the camera over GO in 2 s: its x, its parent's y less 2, the depth kept.
  static void FrameForHelp(eng::GameObject* go);
  // Tweens the main camera in SECONDS to TARGET and sets the bubbles' scale for its distance.
  static void MoveCamera(eng::Vec3 target, float seconds);
  // The world y of the unit's parent (the root the island places), where the camera aims.
  float ParentY() const;
  void AppearDisappear(bool appear);
  // The unit's placement component, or null.
  Replace* replace() const;
  // The unit's own picture, or null.
  SpriteRenderer* sprite() const;
  // The picture's height in world units (pixels / 100 in the template's terms).
  float spriteHeight() const;
  // Puts the non-bubble sprites under BUBBLE on the unit sprite's layer at unit order + own + 2.
  void SortBubble(eng::GameObject* bubble, const std::string* layer = nullptr) const;
  // The server clock now, in whole Unix seconds.
  static int Now();
  // Whether the player is visiting a friend's island.
  static bool FriendWorld();
  static std::string Lower(std::string s);
  // The HUD's counters again (after workers were taken or freed).
  static void RefreshTopPanel();
  // unitName from the kind's "title", type from its "type" in lower case.
  void ReadNameAndType();
  // The help of a kind that a tap serves: a tap, or while its placement is blocked the base help
  // and an arrow.
  void HelpByTap(const OnHelpParameter* param);
  // The kind's "storage" entry, or null.
  const boost::json::value* StorageEntry() const;
  // The "devel" node of the kind's entry (its construction levels), or null.
  const boost::json::value* Devel() const;
  // Opens the construction window ("ConstructWindow") on this unit's "devel"; the window stays
  // empty when the kind has none. Does nothing when the scene has no such window.
  void OpenConstructWindow();
  // The scene's window NAME, shown and remembered as the window this unit opened last; null (and
  // nothing shown) when the scene has none, or, for a W, when that window is not a W.
  Window* ShowUnitWindow(std::string_view name);
  template <class W>
  W* ShowUnitWindow(std::string_view name) {
    W* w = dynamic_cast<W*>(SceneWindow(name));
    if (w) Show(*w);
    return w;
  }
  // Saves the unit's record (UserController.UpdateUnit); the duplicate of a registered id never
  // writes over the other unit's record.
  void SaveUnit();

  void VisitFields(eng::FieldVisitor& v) override;
  // A unit is where the island's taps land: its object goes on the "Unit" layer unless its
  // template chose another.
  void Awake() override;
  void OnDestroy() override;

 protected:
  eng::Routine wait4wnd();
  eng::Routine ArrowLifeTime(int seconds);
  eng::Routine CreateNotificationWait(std::string type, std::string spriteName, bool needRotation);
  eng::Routine AppearDisappearRoutine(bool appear);
  bool tornDown_ = false;

 private:
  static Window* SceneWindow(std::string_view name);
  void Show(Window& w);

  friend class UnitPool;
  // The placement id the registry holds this unit under (the placement may be gone at tear-down).
  std::optional<int> registeredId_;
};

}  // namespace sky
