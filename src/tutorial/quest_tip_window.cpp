/*
 * Places the quest bubble against the screen's right edge, slides it with a position tween, and
 * turns a tap into a help request or a visit to the shop. QuestTipWindow owns the geometry and
 * raises ClickEvent; QuestTipsController listens to that event and to the HUD's on and off events,
 * and plays the tween backwards or forwards. The window has to be initialised before the
 * controller's Handle is of use, because the tween pointer is set there. The controller reaches
 * window, unit and HUD through handles and tests each before use.
 */
#include "tutorial/quest_tip_window.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/widget.h"
#include "progression/helper.h"
#include "quests/on_help_parameter.h"
#include "save/user_controller.h"
#include "shop/shop_window.h"
#include "tutorial/quest_tips_factory.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {

namespace {

// The world x of the right edge of the screen under the UI root above GO.
std::optional<float> rightEdgeX(const eng::GameObject* go) {
  // With a UI camera the edge is the viewport point x = 1. Without one, the screen's right edge is
  // turned into UI units and scaled to world units: a root at x 0 with scale 0.002 and an edge at
  // 640 units gives 1.28.
  const eng::ui::Root* root = go ? go->GetComponentInParent<eng::ui::Root>() : nullptr;
  if (!root) return std::nullopt;
  if (eng::Camera* cam = root->uiCamera()) return cam->ViewportToWorldPoint({1, 0.5f, 0}).x;
  const eng::Vec2 ui = root->ScreenToUi({float(eng::Device::ScreenWidth()), eng::Device::ScreenHeight() / 2.f});
  return root->gameObject()->position().x + ui.x * root->gameObject()->lossyScale().x;
}
}  // namespace

// ---- QuestTipWindow ----

float QuestTipWindow::OffersStripRoom(const eng::ui::Grid* offers) {
  if (!offers || offers->gameObject()->children().empty()) return 0;
  // Icons stacked in one column down the right edge take a whole cell's width there: the bubble
  // stands beside them, not under them. A row of icons leaves it half a cell.
  const bool column = offers->arrangement == eng::ui::Arrangement::Vertical && offers->maxPerLine <= 1;
  return column ? offers->cellWidth : offers->cellWidth / 2;
}

void QuestTipWindow::VisitFields(eng::FieldVisitor& v) {
  TipWindow::VisitFields(v);
  v.Field("width", width);
  v.Field("height", height);
}

void QuestTipWindow::Initialize(const TipArgs& args) {
  TipWindow::Initialize(args);
  Width = width;
  Height = height;
  tween = gameObject()->GetComponent<eng::ui::TweenPosition>();
  initPosition();
}

void QuestTipWindow::initPosition() {
  const TopPanel* top = TopPanel::instance();
  const float a = top ? OffersStripRoom(top->salesGrid) : 0;
  eng::GameObject* go = gameObject();
  if (const eng::GameObject* parent = go->parent())
    if (const std::optional<float> right = rightEdgeX(parent)) {
      eng::Vec3 p = go->position();
      p.x = *right;
      go->setPosition(p);
    }
  const eng::Vec3 l = go->localPosition();
  // For Width 200 and a = 80, the slid-in x is 180 left of the edge and the slid-out x is 180 - 80
  // - 200, that is 100 right of it. The slid-out place is the edge plus half the width whatever
  // room the offers take.
  const eng::Vec3 in{l.x - (a + Width / 2), l.y + 1.5f * Height, l.z};
  go->setLocalPosition(in);
  if (!tween) return;
  tween->SetEnabled(false);
  tween->duration = kSlideSeconds;
  tween->from = in;
  tween->ResetToBeginning();
  tween->to = {in.x + a + Width, in.y, in.z};
  // The tween runs from the slid-in place to the slid-out one, so factor 1 puts the bubble out of
  // view at once, and PlayReverse later brings it in.
  tween->setTweenFactor(1);
  tween->Sample(1, true);
}

// A bubble without a tween cannot slide out, so it counts as slid in.
bool QuestTipWindow::slidIn() const { return !tween || tween->tweenFactor() <= 0; }

eng::Routine QuestTipWindow::init() {
  while (!window_services::NoWindowOpen()) co_await eng::Wait(3);
  initPosition();
}

void QuestTipWindow::OnClick() {
  if (const App* app = App::instance(); app && app->replaceMode) return;
  ClickEvent(this);
}

void QuestTipWindow::OnDestroy() { ClickEvent.Clear(); }

// ---- QuestTipsController ----

void QuestTipsController::Handle(eng::Object* param, const std::string& questId) {
  Unit* u = dynamic_cast<Unit*>(param);
  unit = u;
  if (!u) eng::log::warning("QuestTipsController.Handle: unit = null");
  tipWindow = gameObject()->GetComponent<QuestTipWindow>();
  if (QuestTipWindow* w = tipWindow.get()) clickToken_ = w->ClickEvent.Add([this](QuestTipWindow*) { clickHandler(); });
  // An empty id leaves the earlier sid in place.
  if (!questId.empty()) sid = questId;
  if (InterfaceManager* im = InterfaceManager::instance()) {
    hud_ = im;
    onToken_ = im->switchOnEvent.Add([this](InterfaceManager*) { uiOnHandler(); });
    offToken_ = im->switchOffEvent.Add([this](InterfaceManager*) { uiOffHandler(); });
  }
}

void QuestTipsController::uiOnHandler() {
  // Stopping the pending run restarts the delay and leaves a single showTip waiting, however often
  // the HUD comes back.
  StopCoroutine("showTip");
  StartCoroutine(showTip(), "showTip");
}

eng::Routine QuestTipsController::showTip() {
  co_await eng::Wait(kShowDelay);
  while (!window_services::NoWindowOpen()) co_await eng::Wait(kPoll);
  if (QuestTipWindow* w = tipWindow.get(); w && w->tween) w->tween->PlayReverse();
}

void QuestTipsController::uiOffHandler() {
  // Without this stop, a showTip still waiting would slide the bubble in over a hidden HUD.
  StopCoroutine("showTip");
  if (QuestTipWindow* w = tipWindow.get(); w && w->tween) w->tween->PlayForward();
}

boost::json::value QuestTipsController::HelpTarget(const std::string& questId) {
  // This default stands only when the quest itself is not in the data; a quest without a usable
  // target list gets an empty text instead.
  std::string target = kUnknownTarget;
  const boost::json::value* quests = App::GetJsonData("quests");
  if (quests && quests->is_object() && quests->as_object().contains(questId)) {
    const boost::json::value* t = eng::json::path(*quests, {questId, "missions", "1", "target"});
    const boost::json::value* first = t && t->is_array() && !t->as_array().empty() ? &t->as_array().front() : nullptr;
    target = first ? (first->is_string() ? std::string(first->as_string()) : boost::json::serialize(*first)) : "";
  }
  // A decimal id goes as a number, anything else as text: no target text can break the request.
  boost::json::value item;
  // A first target of 301 or "301" ends up as {"target":[301]}, while "abc" stays text.
  if (const auto n = eng::json::parseInt64(target))
    item = *n;
  else
    item = target;
  return boost::json::object{{"target", boost::json::array{item}}};
}

void QuestTipsController::clickHandler() {
  App* app = App::instance();
  // A living unit gets the request built from the quest data. Once it is gone, the unit is looked
  // up afresh and remembered, so the next tap takes this branch again; the tap that found it calls
  // OnHelp with null.
  if (Unit* u = unit.get()) {
    if (app) app->pickedUnit = u->gameObject();
    OnHelpParameter param;
    param.jsonData = HelpTarget(sid);
    u->OnHelp(&param);
    return;
  }
  Unit* found = QuestTipsFactory::findUnit(sid);
  unit = found;
  if (!found) {
    const UserController* uc = UserController::instance();
    // On the treasure island a missing unit ends the tap here; elsewhere the shop is opened at the
    // item the quest is played on.
    if (uc && uc->isTreasureIsland == 1) return;
    WindowManager* wm = WindowManager::instance();
    ShopWindow* shop = wm ? wm->shopWindow() : nullptr;
    if (!shop) return;
    shop->gameObject()->SetActive(true);
    Helper::GoToShop(shop, QuestTipsFactory::MapSid(sid));
    return;
  }
  if (app) app->pickedUnit = found->gameObject();
  found->OnHelp(nullptr);
}

void QuestTipsController::unsubscribe() {
  if (QuestTipWindow* w = tipWindow.get(); w && clickToken_) w->ClickEvent.Remove(clickToken_);
  if (InterfaceManager* im = hud_.get()) {
    if (onToken_) im->switchOnEvent.Remove(onToken_);
    if (offToken_) im->switchOffEvent.Remove(offToken_);
  }
  // UnHandle destroys the object after unsubscribing, so OnDestroy comes here a second time and
  // must find nothing to remove.
  clickToken_ = onToken_ = offToken_ = 0;
}

void QuestTipsController::UnHandle() {
  unsubscribe();
  eng::Destroy(gameObject());
}

void QuestTipsController::OnDestroy() { unsubscribe(); }

}  // namespace sky
