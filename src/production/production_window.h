#pragma once
// The production window of a building at or above its production level: its recipes grouped by
// the level that unlocks them, the queue slots, the running recipe's time with a speed-up button,
// and the upgrade button. A recipe item dropped on the drop area, or double tapped, pays the
// recipe and hands it to the building's queue. While an item is pressed a tip shows what the
// recipe needs; the next free slot grows and previews it, and the building lights up near the drop.
#include <boost/json/fwd.hpp>

#include <map>
#include <string>
#include <vector>

#include "production/recipe_item.h"
#include "engine/ui/events.h"
#include "ui/simple_args.h"
#include "production/production_ui.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Building;
class ProductionWindow;
class SpriteRenderer;

// The tip line of one ingredient, with the inline colour codes: red when short, brown otherwise.
std::string RecipeTipText(int sid, int have, int need);
// The tip background's size and y for N ingredients (a locked recipe lists none).
struct TipBack {
  float width, height, y;
};
TipBack RecipeTipBack(int n);

class ProductionQueueItem : public eng::Component {
  SKY_COMPONENT(ProductionQueueItem)
 public:
  eng::ui::Sprite* itemSprite = nullptr;
  eng::ui::Sprite* background = nullptr;
  eng::GameObject* priceObject = nullptr;
  eng::ui::Label* priceLabel = nullptr;
  eng::GameObject* button = nullptr;
  int clickCount = 0;
  bool isOpen = true;
  FontColors normFont{{0.38f, 0.21f, 0, 1}, {1, 1, 1, 1}};
  eng::GameObject* glow = nullptr;

  void Open(int price);
  void Close();
  void SetMaterial(int sid);
  void SetVisibleClickable(bool clickable);
  void OpenSlotWarning();
  void Scale(float f);
  // TEXT on two lines: broken after the first blank from its middle on (at its start without one).
  static std::string TwoLines(std::string text);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  ProductionWindow* Window() const;
  void SlotRule();
  eng::Routine GlowFor2s();
  eng::EventToken simpleToken_ = 0;
};

class ProductionItem : public RecipeItem {
  SKY_COMPONENT(ProductionItem)
 public:
  eng::ui::Label* lockLevelLabel = nullptr;
  bool lockTipPress = false;
  ProductionWindow* parentWindow = nullptr;
  eng::Event<ProductionItem*> OnPressEvent;
  float pressTime = 0;
  float curPosX = 0;
  bool blockedPress = false;

  void Initialization(const std::string& id, int g);
  void OnPress(bool pressed) override;
  void OnDoubleClick() override;
  void OnDrag(eng::Vec2 delta) override;
  void StartDragging() override;
  void OnDragDropRelease(eng::GameObject* surface) override;
  void ShowLockTip(bool pressed);
  void Appear();
  void NeedLvlUpNotification(bool destroy);

  void VisitFields(eng::FieldVisitor& v) override;
  void Update() override;
};

class ProductionWindow : public Window, public eng::ui::PointerHandler {
  SKY_COMPONENT(ProductionWindow)
 public:
  static constexpr const char* kDescriptionBuilding = "2753";

  eng::ui::Label* upgradeButtonLabel = nullptr;
  eng::GameObject* scrollView = nullptr;
  eng::GameObject* upgradeButtonParticles = nullptr;
  eng::GameObject* productionItem = nullptr;    // template (inactive)
  eng::GameObject* recipeTipElement = nullptr;  // template (inactive)
  eng::ui::Label* timeLabel = nullptr;
  float timeToInitialization = -1;
  eng::ui::Label* buildingTitle = nullptr;
  eng::ui::Label* buildingDescription = nullptr;
  eng::GameObject* speedUpButton = nullptr;
  eng::ui::Label* speedPriceLabel = nullptr;
  eng::GameObject* arrow = nullptr;
  eng::Handle<eng::GameObject> arrowTarget;
  eng::GameObject* lookArrowTarget = nullptr;
  bool arrowEnabled = false;
  std::vector<ProductionQueueItem*> queueElements;
  std::vector<ProductionItem*> prodItems;
  eng::GameObject* recipeTip = nullptr;
  eng::GameObject* recipeTipGrid = nullptr;
  eng::ui::Sprite* recipeTipBack = nullptr;
  eng::ui::Label* recipeTipTitle = nullptr;
  eng::ui::Label* recipeTipTime = nullptr;
  eng::ui::Label* recipeTipNotification = nullptr;
  bool needButonShine = false;
  eng::Vec2 delta{0.1f, 0.1f};
  eng::Handle<eng::GameObject> anchorTransform;
  eng::ui::Sprite* previewSprite = nullptr;
  eng::GameObject* description = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Sprite* descriptionIcon = nullptr;
  eng::GameObject* upgradeButton = nullptr;
  eng::GameObject* dropArea = nullptr;
  std::string ownMat;
  std::string outlineMat = "Outline";
  std::vector<eng::Handle<SpriteRenderer>> unitRenders;  // the building's pictures
  eng::Handle<Building> pickedUnit;  // gone with its building (a scene torn down under the open window)
  bool moveTip = false;
  int leftTime = 0;
  std::vector<std::string> formula;
  int crafted = 0;
  int freeSlots = 0;
  int speedPriceCount = 1;
  float windowWorldPosX = 0;
  bool enteredForShine = false;
  float backCoef = 0;
  int itemsCount = 0;
  bool up = false;
  bool tipWithTitle = true;
  std::vector<eng::GameObject*> elementsScaledByInch;

  using Window::Initialization;
  void Initialization(const boost::json::value& data) override;
  void RefreshProoductTime();
  void ProductMaterial(const std::string& formulaId);
  void Product(const std::string& fId);
  void PlacelToQueue(const std::string& = {});
  static std::map<int, int> GetNeedDictionaryForThisRecipe(const std::string& fId);
  static bool CheckEnoughMaterial(const std::string& fId);
  static bool CheckEnoughMaterial(const std::map<int, int>& need);
  void SpeedUpProduct();
  // The window's copy of the queue again from the building: its running recipe and those after it.
  void ReadQueue();
  void OpenSlot(eng::GameObject* slot);
  void Upgrade();
  void ShowDescription(bool active, const std::string& iconSid);
  void Shine(eng::GameObject* sender, const SimpleArgs& args);
  void ChooseWindowScale();
  void CloseWindow() override;
  void InvokedCenter();
  // The time label fades out; UpdateTimeInitialization has that happen 0.25 s later.
  void ShowPanel();
  void UpdateTimeInitialization();
  // How far below an item the tip stands when it leaves the screen at the bottom, by its lines.
  static float TipLift(float ingredients);

  // The tip and the drag feedback.
  void ShowTip(const std::string& id, eng::GameObject* item, int unlockLevel);
  void HideTip(float pressSeconds);
  void ScaleSlot(float f);
  void SetPreviewSprite(bool show);
  void StartJumpAndShine();
  void StopJumpAndShine();
  void Increase();
  static float GetAngle(eng::Vec2 centre, eng::Vec3 position);
  // The slot where the next recipe would go.
  int NextSlot() const;

  void OnClick() override { CloseWindow(); }
  void OnDragStart() override { drag_.Start(); }
  void OnDrag(eng::Vec2 d) override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine Tick();
  eng::Routine ShowTipRoutine(std::string id, int unlockLevel);
  eng::Routine Move();
  eng::Routine CloseAnchoredTip();
  eng::Routine ProductionWindowButtonShine();
  void SetUpgradeShine(bool on);
  eng::GameObject* UpgradeButtonObject() const;
  production_ui::DragCloser drag_;
  bool deltaInPixels_ = false;
  bool shineSubscribed_ = false;
  eng::EventToken shineToken_ = 0;
};

}  // namespace sky
