#pragma once
// The scripted tutorial of a new player's home island: one phase at a time, each preparing the
// island and waiting for the one event that moves it on (CheckAction). The phase number is the
// player state's tutorialPhase (-1 once the tutorial is over); nothing of it is saved locally.
// The object is inactive in the island scene; the player state activates it when the stored phase
// is not -1. A tutorial that cannot run (a stored phase outside 1..37, an object it needs missing
// from the island) ends at once rather than leave the island frozen.
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/templates.h"

namespace eng {
class Camera;
namespace ui {
class WidgetCollider;
}
}  // namespace eng

namespace sky {

class Box;
class Factory;
class FieldTile;
class Fplant;
class Hero;
class Mining;
class NectarPond;
class Replace;
class Resource;
class TipController;
class Trade;
class Walk;
class WorkerUnit;

struct TutorialCompleteTag;

class TutorialManager : public eng::Component {
  SKY_COMPONENT(TutorialManager)

 public:
  static constexpr int kFirstPhase = 1;
  static constexpr int kLastPhase = 37;
  static constexpr double kInitDelay = 1;
  static constexpr float kMoveSeconds = 1.5f;
  static constexpr double kPhase1Wait = 7.1;
  static constexpr double kFieldCheck = 0.3;
  // Where the prince walks after waking, and where the pair stands together.
  static constexpr eng::Vec2 kPrinceWalkTo{32.5f, 43.995f};
  static constexpr eng::Vec3 kPrinceSpot{-2.44f, -9.08f, 0};
  static constexpr eng::Vec3 kPrincessSpot{-1.877f, -9.298f, 0};
  static constexpr eng::Vec3 kConstructFakeButton{125, -230, 0};
  static constexpr eng::Vec2 kTradeFakeButtonSize{170, 75};
  static constexpr int kFullBoard = 9;
  // The planting finger in the pond's window, on screens with scaled-up elements and on others.
  static constexpr eng::Vec3 kPondFingerFromScaled{-115, -22, 0}, kPondFingerToScaled{120, -263.5f, 0};
  static constexpr eng::Vec3 kPondFingerFrom{-115, -60, 0}, kPondFingerTo{120, -230, 0};
  // Where the second field goes: its holder's place on the island and its grid position.
  static constexpr eng::Vec3 kFieldSpot{0.44175f, -6.54075f, 0};
  static constexpr eng::Vec2 kFieldSpotCell{28, 26};
  // The sliding finger over the new field starts here (beside its holder).
  static constexpr eng::Vec3 kFieldFingerFrom{0.49f, -0.49f, 0};
  static constexpr eng::Vec3 kFieldFingerScale{0.5f, 0.5f, 1};
  static constexpr double kFieldCheckSeconds = 0.5;
  // How long a phase waits for the window before it to go.
  static constexpr double kWindowWait = 3;
  static constexpr const char* kTutorialLayer = "Tutorial";
  static constexpr const char* kTutorialTag = "TutorialUnit";
  static constexpr const char* kUntagged = "Untagged";
  // Where a message step's window shows: the prince and princess talk, or one character speaks.
  enum class Message { Dialog, Monolog };

  // The running tutorial of the scene (none when its object is inactive or gone).
  static TutorialManager* instance();

  // ---- Set in the scene ----
  std::string UIArrowTemplate;  // the HUD arrow over the fake button's target
  std::string FingerTemplate;   // the planting tip's finger
  eng::Handle<eng::GameObject> tutorialPanel;
  eng::Handle<eng::GameObject> fakeGuiButton;  // its press is CheckAction

  // ---- State the rest of the game reads ----
  int notGathered = 0;
  bool canClickFields = false;
  bool isSecondFieldBought = false;
  eng::Handle<eng::Camera> uiCamera;
  eng::Handle<eng::Camera> mainCamera;
  eng::Handle<eng::GameObject> tutTempClick;  // the unit taken from the shop; always clickable
  eng::Handle<FieldTile> tutorialShopField;
  eng::Handle<Replace> tutorialShopFieldReplace;
  eng::Handle<eng::GameObject> fakeField;
  // The planting window's touch areas, taken in phase 33 (its close controls off until phase 34).
  std::vector<eng::Handle<eng::ui::WidgetCollider>> cols;

  // ---- The island's objects, found by name when the tutorial starts ----
  eng::Handle<Walk> cow, rabbit, chicken;
  eng::Handle<eng::GameObject> cowCloud, rabbitCloud, chickenCloud;
  eng::Handle<Hero> prince, princess;
  eng::Handle<WorkerUnit> furry;
  eng::Handle<eng::GameObject> furryFake;
  eng::Handle<Box> chest;
  eng::Handle<Factory> furryHome;
  eng::Handle<eng::GameObject> furryHomeCloud;
  eng::Handle<Mining> spring;
  eng::Handle<eng::GameObject> springCloud;
  eng::Handle<Resource> tree;
  eng::Handle<Fplant> appleTree;
  eng::Handle<eng::GameObject> appleTreeCloud;
  eng::Handle<NectarPond> plantLake;
  eng::Handle<eng::GameObject> needClickObject;
  std::vector<eng::Handle<FieldTile>> ourTwoFields;
  eng::Handle<Trade> trade;
  bool PreviousFieldHandState = false;
  bool isFieldPlaced = false;
  bool needFieldColliderGrow = true;
  // Hint controllers the manager ends when it goes.
  std::vector<eng::Handle<TipController>> tips;
  float dropDist = 1;

  // Raised once, when the tutorial has ended (the phase is -1 by then); emptied with the engine.
  static eng::Event<>& TutorialComplete() { return eng::StaticEvent<TutorialCompleteTag>(); }

  // Runs the routine of PHASE; a number outside 1..37 runs nothing.
  void SelectPhase(int phase);
  // The tutorial moves on by one phase.
  void CheckAction();
  // CheckAction when CLICKOBJECT is the object the phase waits for.
  void CheckClick(eng::GameObject* clickObject);
  // HUD input: only the layer "Tutorial" (true), or "UI" and "SecondCamera" (false).
  void DisableGUI(bool disable);
  // Records the tutorial quest QUESTID as done and opens the one after it in the chain.
  void MarkQuestComplete(int questId);
  // The quest after QUESTID in the tutorial's chain; -1 after the last and for any other id.
  static int NextTutorialQuest(int questId);
  // Adds the configuration's "bonus" "materials" of quest QID to the stock, in document order.
  void GetRewardFromQuest(int qId);
  // The island camera flies over OBJTRANSFORM (shifted) in 1.5 s at its current depth.
  void MoveTo(eng::GameObject* objTransform, float shiftX, float shiftY);
  // The translucent field that marks where the new field goes, made or removed.
  void SetFakeFieldOnOff(bool visible);
  // The mark arrow over the translucent field, shown or stopped.
  void SetFakeFieldArrowOnOff(bool turnOn);
  // The sliding finger from the new field UNIT towards its spot, shown (TURNON) or removed.
  void SetFieldHandOnOff(bool turnOn, FieldTile* unit);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  // The drag guide of phase 35.
  void Update() override;
  void OnDestroy() override;

 private:
  friend class TutorialPhases;
  int unitsToken_ = 0;
  bool ended_ = false;

  void InitTutorial();
  // Finds the start-up table's objects; the name of the first one missing, empty when all are there.
  std::string FindObjects();
  void PrepareIsland();
  // The recurring message step: the message window shows QUESTID, and the quest is marked unless
  // MARK is false.
  void MessageStep(Message kind, int questId, bool mark = true);
  // The end of the tutorial (phase 37); COMPLETED false when it ends because it cannot run, which
  // raises no TutorialComplete.
  void Phase36(bool completed = true);
  void EndUnscripted(std::string_view why);

  eng::Routine Phase1Routine();
  void Phase2();
  void Phase3();
  void Phase4();
  eng::Routine Phase4Routine();
  void Phase5();
  void Phase6();
  void Phase7();
  eng::Routine Phase7Routine();
  void Phase10();
  eng::Routine Phase11Routine();
  eng::Routine Phase12Routine();
  eng::Routine Phase12Animation();
  eng::Routine Phase15Routine();
  eng::Routine Phase16Routine();
  eng::Routine Phase17Routine();
  void Phase18();
  eng::Routine Phase18Routine();
  eng::Routine Phase20Routine();
  void Phase21();
  eng::Routine Phase21Routine();
  void Phase24();
  eng::Routine BrownFieldTutorial();
  void Phase25();
  eng::Routine Phase25Routine();
  void Phase26();
  void Phase27();
  eng::Routine Phase28Routine();
  // A tap step's end: the arrow beside UNIT stopped and its tag cleared.
  void EndTapStep(eng::GameObject* unit);
  // The fake button laid over a window's button: shown on the panel, its press feedback on TARGET.
  eng::GameObject* ShowFakeButton(eng::Vec3 localPosition, eng::GameObject* target);
  // The HUD arrow pointing at TARGET, of SIZE, from the right.
  void PointAtWidget(eng::GameObject* target, eng::Vec2 size);
  void HideFakeButton();
  // Keeps the fake button over its real button while that one slides or pops in.
  eng::Routine FollowFakeTarget();
  eng::Handle<eng::GameObject> fakeTarget_;
  eng::Vec3 fakeOffset_{};
  eng::Routine Phase14Routine();
  eng::Routine Phase22Routine();
  eng::Routine Phase30Routine();
  void Phase8();
  void Phase9();
  void Phase13();
  void Phase19();
  void Phase22();
  void Phase23();
  void Phase31();
  eng::Routine Phase32();
  void Phase33();
  eng::Routine Phase34Routine();
  // The new field's capsule collider times FACTOR, handed to the field and switched on.
  void ScaleShopFieldCollider(float factor);
  // The new field put on its spot, ready to be confirmed.
  void SnapShopField();
  void Phase35();
};

// Rides on the pond's planting window: when the window hides after planting, the quest's reward is
// paid and the tutorial moves on, once.
class PhaseIterator : public eng::Component {
  SKY_COMPONENT(PhaseIterator)

 public:
  static constexpr double kDelay = 0.4;
  static constexpr int kQuest = 87;
  void OnDisable() override;
  void GetReward();
};

}  // namespace sky
