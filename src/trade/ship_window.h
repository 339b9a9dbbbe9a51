#pragma once
// The ship window: the loadable goods of the island's stock beside the ship's hold. Goods move
// between the two lists by drag and drop; when more than one unit could move, the count picker asks
// how many. Whatever is unloaded goes into the stock of the island where the window is open.
#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "engine/ui/drag_drop.h"
#include "engine/ui/events.h"
#include "ui/glow_controller.h"
#include "ui/window.h"

namespace eng::ui {
class Grid;
class Label;
class ScrollView;
class Sprite;
class TweenPosition;
class TweenScale;
}  // namespace eng::ui

namespace sky {

class ShipWindow;
class ShipReplaceWindow;

// One entry of either list: an item's picture and count. The object's tag names its list.
class ShipItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(ShipItem)
 public:
  static constexpr float kPictureSide = 86;

  eng::Handle<eng::ui::Sprite> sprite;
  eng::Handle<eng::ui::Label> countLabel;
  eng::Handle<GlowController> glowControl;
  int sid = 0;
  int count = 0;
  int SortOrder = 0;
  // Raised when a drag of the entry starts.
  eng::Event<ShipItem*> dragedToShipEvent;

  // The count and its label as the window writes them: the bare number.
  void SetCount(int c);

  void OnClick() override;
  void OnDragStart() override;
  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
};

// The entry's glow: starting to drag the entry puts it out.
class ShipItemGlowController : public GlowController {
  SKY_COMPONENT(ShipItemGlowController)
 public:
  eng::Handle<ShipItem> shipItem;
  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::EventToken token_ = 0;
};

// The drag of an entry onto the other list.
class ShipDragDropItem : public eng::ui::DragDropItem {
  SKY_COMPONENT(ShipDragDropItem)
 public:
  static constexpr const char* kStockTag = "StockContainer";
  static constexpr const char* kShipTag = "ShipContainer";
  // The fixed text of a full stock (the game shows it as it stands).
  static constexpr const char* kStockFullText = "Склад полон!";

  eng::Handle<ShipWindow> shipWindow;
  eng::Handle<ShipReplaceWindow> shipReplaceWindow;
  eng::Handle<ShipItem> shipItem;

  // The toolkit's plain release onto SURFACE (null: back where the drag started).
  void SetToContainer(eng::GameObject* surface);

  void OnDragDropStart() override;
  void OnDragDropRelease(eng::GameObject* surface) override;
  void Start() override;

 private:
  void FindWindows();
};

class ShipWindow : public Window {
  SKY_COMPONENT(ShipWindow)
 public:
  static constexpr const char* kShineCountKey = "needShineCount";
  static constexpr int kFlyShines = 5;
  static constexpr int kScrollAbove = 6;
  static constexpr eng::Vec3 kPosition{74, 14, 0};
  static constexpr eng::Vec3 kUnloadAlone{-287.75f, -317.8f, 0};
  static constexpr eng::Vec3 kUnloadBesideUpgrade{-188.3f, -317.8f, 0};
  // On a treasure island these two are loadable whatever their type.
  static constexpr int kTreasureExtras[] = {3158, 3089};
  static constexpr const char* kNoPowderScene = "2837";

  std::vector<eng::GameObject*> closeColliders;
  eng::Handle<eng::ui::TweenPosition> shipTween;
  eng::Handle<eng::ui::TweenPosition> stockTween;
  eng::Handle<eng::GameObject> shipItemTemplate;
  eng::Handle<eng::GameObject> draggedObject;
  eng::Handle<eng::GameObject> stockDropContainer;
  eng::Handle<eng::GameObject> shipDropContainer;
  // Where an entry travels while it is dragged: above both lists, clipped by neither.
  eng::Handle<eng::GameObject> dragRoot;
  eng::Handle<eng::GameObject> greenArrows;
  eng::Handle<eng::ui::Label> shipTitleLabel;
  eng::Handle<eng::ui::Label> stockTitlekLabel;
  eng::Handle<eng::ui::Label> flyLabel;
  eng::Handle<eng::ui::Label> upgradeButtonLabel;
  eng::Handle<eng::ui::Label> shipCapacityLabel;
  eng::Handle<eng::ui::Label> stockCapacityLabel;
  eng::Handle<eng::ui::Label> aleartLabel;
  eng::Handle<eng::GameObject> upgradeButton;
  eng::Handle<eng::ui::ScrollView> shipScroll;
  eng::Handle<eng::ui::ScrollView> stockScroll;
  eng::Handle<eng::GameObject> upgradeButtonParticles;
  eng::Handle<eng::GameObject> flyButtonParticles;
  eng::Handle<eng::GameObject> unloadButtonParticles;
  eng::Handle<eng::GameObject> unloadButtonObj;
  eng::Handle<eng::ui::Grid> shipGrid;
  eng::Handle<eng::ui::Grid> stockGrid;
  eng::Handle<eng::GameObject> closeButton;
  eng::Handle<ShipItem> highlightedStockItem;
  int oldSortOrder = -1;
  // The hold: Stock.shipSidAndCount, taken at each Initialization.
  std::map<int, int>* shipHold = nullptr;
  std::map<int, eng::Handle<eng::GameObject>> stockSidAndGo;
  std::map<int, eng::Handle<eng::GameObject>> shipSidAndGo;
  int clickCount = 0;
  bool freeCamera = false;

  using Window::Initialization;
  // Fills both lists and labels (the caller has shown the window); NEEDBUTONSHINE makes the upgrade
  // button shine.
  void Initialization(bool needButonShine);
  // Highlights the entry of TARSID in the stock list (LOADTOSHIP) or the hold list; unloading also
  // makes the unload-all button shine.
  void OnHelp(int tarSid, bool loadToShip);
  // Whether the hold's counts add up to 0; needs no window.
  static bool isEmptyHold();
  void AddToShipHoldFromStock(int sid, int count);
  void AddToStockFromShipHold(int sid, int count);
  void MoveAllToStock();
  void OpenUpgradeWindow();
  void OpenTravelWindow();
  void ReturnItem();
  void ArrowsOn();
  void EnableCloseColliders();
  void RemoveFromStockSidAndGo(int sid);

  // Whether SID may be loaded from the stock of the island the player is on.
  static bool Loadable(int sid);
  // The entry of SID in either list (null when none).
  ShipItem* StockEntry(int sid) const;
  ShipItem* HoldEntry(int sid) const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::GameObject* CreateEntry(eng::ui::Grid* grid, const char* tag, int sid, int count);
  void SortAlphabetically(eng::ui::Grid* grid);
  void Relay(eng::ui::Grid* grid);
  void RefreshScrolls();
  void RefreshCapacityLabels();
  void ReleaseDragged(eng::GameObject* container);
  eng::Routine Highlight(eng::Handle<eng::GameObject> entry, bool loadToship);
  static std::string EntryName(int sid);
  eng::Handle<ShipReplaceWindow> picker_;
};

// The count picker between a drop onto the other list and the move.
class ShipReplaceWindow : public Window {
  SKY_COMPONENT(ShipReplaceWindow)
 public:
  static constexpr eng::Vec3 kPosition{74, 0, 0};
  static constexpr float kPictureSide = 126;
  static constexpr float kPopSeconds = 0.3f;

  eng::Handle<ShipWindow> shipWindow;
  eng::Handle<eng::ui::Sprite> sprite;
  eng::Handle<eng::ui::Label> itemTitle;
  eng::Handle<eng::ui::Label> itemHaveLabel;
  eng::Handle<eng::ui::Label> itemReplaceLabel;
  eng::Handle<eng::GameObject> replaceButton;
  eng::Handle<eng::GameObject> arrow;
  eng::Handle<eng::GameObject> closeButton;
  eng::Handle<eng::GameObject> plus1Button, plus10Button, minus1Button, minus10Button;
  bool toShipHold = false;
  int sid = 0;
  int haveCount = 0;
  int replaceCount = 1;
  int count1 = 1;
  int count10 = 10;

  using Window::Initialization;
  void Initialization(bool toShipHold, int sid, int count);
  void Replace();
  void AddReplaceCount(int count);
  void TakeReplaceCount(int count);
  // Its own close button: the dragged entry goes back to its list.
  void CloseWindow() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void RefreshLabels();
};

}  // namespace sky
