/*
 * Runs the trade building: it shows which board orders the stock can fill and opens the order
 * window on a tap. Start reads the level, draws the marks and subscribes them to stock changes,
 * and OnDisable ends that subscription. Both help entries go through FocusAndOpen, which reuses
 * Clicked, so help meets the same conditions as a tap. Building and upgrading are handed to the
 * shared cycle.
 */
#include "trade/trade.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/anim/animator.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/tween/tween.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "stock/stock.h"
#include "trade/trade_manager.h"
#include "trade/trade_window.h"
#include "ui/glow_controller.h"
#include "ui/window_manager.h"

namespace sky {

void Trade::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  for (int i = 0; i < kMarks; ++i) v.Field(("mark" + std::to_string(i)).c_str(), marks[i]);
}

void Trade::Awake() {
  Unit::Awake();
  // Marks the template does not bind are its children "Marks/Mark<i>".
  for (int i = 0; i < kMarks; ++i)
    if (!marks[i])
      if (eng::GameObject* mark = gameObject()->Find("Marks/Mark" + std::to_string(i))) marks[i] = mark;
}

void Trade::Start() {
  // A second run would add another stock listener and overwrite the token, leaving the first
  // listener with nothing to remove it by.
  if (started_) return;
  started_ = true;
  if (!animator) animator = GetComponent<eng::Animator>();
  unitLevel = initializationData.level;
  ReadNameAndType();
  formulaId.push_back("");
  if (eng::GameObject* row = gameObject()->Find("Marks")) SortBubble(row);
  UpdateMarks();
  // The callback captures this, so the token is kept for OnDisable to remove it.
  stockToken_ = Stock::OnUpdate().Add([this] { UpdateMarks(); });
  Replace* rep = replace();
  if (FriendWorld()) {
    CreateFriendBonus();
  } else if (!(rep && rep->fromShop)) {
    // A building just placed from the shop skips this, as does one in a friend's world; without a
    // Replace component it counts as not from the shop.
    Go(initializationData.upgrade, initializationData.crafted, "0");
  }
  if (WindowManager* wm = WindowManager::instance()) tradeWindow = wm->GetTyped<TradeWindow>("TradeWindow");
  SetLevelLook();
}

void Trade::OnDisable() {
  if (stockToken_) Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

void Trade::SetLevelLook() {
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", unitLevel);
}

void Trade::UpdateMarks() {
  const TradeManager* trades = TradeManager::instance();
  const Stock* stock = Stock::instance();
  const std::vector<TradeItemData> board = trades ? trades->Orders() : std::vector<TradeItemData>{};
  const int now = Now();
  for (int i = 0; i < kMarks; ++i) {
    eng::GameObject* mark = marks[i].get();
    if (!mark) continue;
    bool show = false;
    // Marks past the end of the board are hidden: with 6 orders, marks 6 to 8 go off. Without a
    // TradeManager the board is empty and all go off.
    if (i < static_cast<int>(board.size())) {
      const TradeItemData& o = board[i];
      // An order for 5 pieces that opens at 100 shows its mark with 5 in stock at time 100, but
      // not with 4, nor at 99.
      show = stock && stock->CheckMaterial(o.itemSid) && stock->GetMaterialCount(o.itemSid) >= o.itemCount &&
             now >= o.openTime;
    }
    mark->SetActive(show);
  }
}

void Trade::Clicked() {
  // The order of these checks matters: a pending collection takes the tap before the tutorial, the
  // friend's world or the order window can.
  if (needCollect) {
    if (ConstructConfirm* cc = gameObject()->GetComponentInChildren<ConstructConfirm>(true)) cc->MouseUp();
    return;
  }
  if (UserController::TutorialRuns() && unitLevel <= 0) {
    OpenConstructWindow();
    return;
  }
  if (FriendWorld()) {
    GuestClicked();
    return;
  }
  WindowManager* wm = WindowManager::instance();
  // Start may have found no window, so the lookup is repeated here and its result kept.
  TradeWindow* w = tradeWindow ? tradeWindow.get() : (wm ? wm->GetTyped<TradeWindow>("TradeWindow") : nullptr);
  if (!w) return;
  tradeWindow = w;
  if (App* app = App::instance()) app->pickedUnit = gameObject();
  unitWindow = w->gameObject();
  w->gameObject()->SetActive(true);
  w->Initialization();
}

TradeWindow* Trade::FocusAndOpen() {
  if (eng::Camera* cam = eng::Camera::main()) {
    const eng::Vec3 at = cam->gameObject()->position();
    MoveCamera({gameObject()->position().x, ParentY() - 2, at.z}, kHelpCameraSeconds);
  }
  Clicked();
  TradeWindow* w = tradeWindow.get();
  // Clicked can return without opening anything while tradeWindow still points at a hidden window
  // from before, hence the isShown test.
  return w && w->isShown() ? w : nullptr;
}

void Trade::OnHelp(const OnHelpParameter*) {
  // Clicked stops early while needCollect is set, so the collection is confirmed before the window
  // is asked for.
  if (needCollect)
    if (ConstructConfirm* cc = gameObject()->GetComponentInChildren<ConstructConfirm>(true)) cc->MouseUp();
  if (TradeWindow* w = FocusAndOpen())
    for (TradeItem* card : w->tradeItems)
      if (GlowController* glow = card->glowControl.get(); glow && card->canSold) glow->setIsVisible(true);
}

void Trade::OnEventHelp(int eventMaterialSid) {
  TradeWindow* w = FocusAndOpen();
  if (!w) return;
  for (TradeItem* card : w->tradeItems)
    if (GlowController* glow = card->glowControl.get(); glow && card->tradeItemData.secondRewardSid == eventMaterialSid)
      glow->setIsVisible(true);
  if (eng::GameObject* marker = w->GlowEvent.get()) marker->SetActive(true);
}

void Trade::Go(int upgrade_, int crafted_, const std::string& fId) { cycle.Go(upgrade_, crafted_, fId); }

void Trade::Construct() { cycle.Construct(); }

void Trade::EndCycle() { cycle.EndCycle(); }

void Trade::Collect(bool isConstruct) {
  cycle.Collect(isConstruct);
  SetLevelLook();
}

}  // namespace sky
