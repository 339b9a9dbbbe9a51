/*
 * Sets up the hint factories of a scene, forwards HUD and quest events to them, and puts an arrow
 * on the quest window's button for players of low level. Initialize subscribes and builds the
 * factories, or switches the hints off in a friend's world and on the treasure island. Start then
 * runs firstFrame, which a frame later sets firstGroupLoaded, the flag the quest factory needs
 * before it draws strip arrows. OnDestroy undoes the subscriptions. TipsWindow, a separate window,
 * shows one storage item's picture and texts.
 */
#include "tutorial/tips_controller.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "offers/sale_tips_factory.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "save/user_controller.h"
#include "tutorial/arrow_controller.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/quest_tips_factory.h"
#include "ui/lithe_window.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {

namespace {
int playerLevel() {
  const UserController* uc = UserController::instance();
  // Without a user controller the level is 0.
  return uc ? uc->userLevel : 0;
}
QuestWindow* questWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->questWIndow() : nullptr;
}
}  // namespace

TipsController* TipsController::Root() {
  UserController* uc = UserController::instance();
  // The user controller's own root is preferred; the scene search is the fallback when it has
  // none.
  if (TipsController* own = uc ? uc->tipsController.get() : nullptr) return own;
  return eng::FindObjectOfType<TipsController>(true);
}

TipsController::TipsController() = default;
// Destroying a std::unique_ptr needs the complete type, and the factories' headers are included
// here.
TipsController::~TipsController() = default;

void TipsController::VisitFields(eng::FieldVisitor& v) {
  v.Field("RootPanel", RootPanel);
  v.Field("QuestTipTemplate", QuestTipTemplate);
  v.Field("FingerTemplate", FingerTemplate);
  v.Field("FingerUITemplate", FingerUITemplate);
  v.Field("ArrowUITemplate", ArrowUITemplate);
  v.Field("ArrowUnitTemplate", ArrowUnitTemplate);
  v.Field("ArrowQuestTemplate", ArrowQuestTemplate);
}

void TipsController::Initialize() {
  if (initialized_) return;
  // Set before the checks, so a root that is switched off stays so: a later call returns at once
  // and does not look at the world again.
  initialized_ = true;
  const App* app = App::instance();
  const UserController* uc = UserController::instance();
  if ((app && app->isFriendWorld) || (uc && uc->isTreasureIsland == 1)) {
    switchedOff_ = true;
    // Start may have come first and left firstFrame waiting. With Initialize first, switchedOff_
    // keeps Start from launching it.
    StopCoroutine("firstFrame");
    return;
  }
  if (makesQuestTips) questFactory = std::make_unique<QuestTipsFactory>(this);
  if (TopPanel* top = TopPanel::instance()) {
    topPanel_ = top;
    saleAddToken_ = top->SaleItemAddEvent.Add([this](TopPanel*, const TopPanel::SaleEventArg& args) {
      // The sale factory is built at the end of Initialize, after this subscription, hence the
      // test.
      if (saleFactory) saleFactory->Handle(args);
    });
  }
  if (QuestManager* q = QuestManager::instance()) {
    questManager_ = q;
    questCompleteToken_ = q->QuestCompleteEvent.Add([this](QuestManager*, const QuestEventArgs& args) {
      if (questFactory) questFactory->UnHandle(args);
    });
  }
  saleFactory = std::make_unique<SaleTipsFactory>(this);
}

void TipsController::Start() {
  if (!switchedOff_) StartCoroutine(firstFrame(), "firstFrame");
}

eng::Routine TipsController::firstFrame() {
  co_await eng::NextFrame();
  if (switchedOff_) co_return;
  firstGroupLoaded = true;
  SubscribeOnQuestWindow();
}

void TipsController::SubscribeOnQuestWindow() {
  QuestWindow* w = questWindow();
  // The token doubles as the mark of being subscribed, so a second call adds no second handler and
  // no doubled arrow.
  if (!w || playerLevel() > MAX_LVL || missionsToken_) return;
  missionsToken_ = QuestWindow::MissionsInitEvent().Add([this](QuestWindow* sender) { ShowQuestHelpTip(sender); });
}

void TipsController::stopListening() {
  if (missionsToken_) QuestWindow::MissionsInitEvent().Remove(missionsToken_);
  missionsToken_ = 0;
}

void TipsController::ShowQuestHelpTip(QuestWindow*) {
  QuestWindow* w = questWindow();
  eng::GameObject* ok = w ? w->okButton.get() : nullptr;
  // The level is read at each event because it can rise while listening. Past MAX_LVL, or without
  // a button, the subscription ends and no more arrows are made.
  if (playerLevel() > MAX_LVL || !ok) {
    stopListening();
    return;
  }
  const auto* pic = ok->GetComponentInChildren<eng::ui::Sprite>(true);
  const eng::Vec2 size = pic ? eng::Vec2{pic->width(), pic->height()} : eng::Vec2{0, 0};
  Tip* tip = Tip::PutTipUI(ok, ArrowUITemplate, {"parSize", size, "dir", double(ArrowUITip::Top)});
  // Without a tip there is nothing to set up, but the subscription stays for the next event.
  if (!tip) return;
  if (auto* widget = tip->gameObject()->GetComponent<eng::ui::Widget>()) widget->setDepth(kArrowDepth);
  tip->gameObject()->AddComponent<UIArrowController>();
}

void TipsController::OnDestroy() {
  stopListening();
  if (TopPanel* top = topPanel_.get()) {
    top->SaleItemAddEvent.Remove(saleAddToken_);
  }
  if (auto* q = dynamic_cast<QuestManager*>(questManager_.get())) q->QuestCompleteEvent.Remove(questCompleteToken_);
  saleAddToken_ = questCompleteToken_ = 0;
  // The quest factory's destructor removes its own handlers from the panel.
  questFactory.reset();
}

// ---- TipsWindow ----

void TipsWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("sprite", sprite);
  v.Field("title", title);
  v.Field("description", description);
}

void TipsWindow::Initialization(int sid) {
  // The same decimal text is the key for both the sprite and the "storage" entry: sid 57 looks up
  // "57" in each.
  const std::string id = std::to_string(sid);
  if (sprite) {
    const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    if (const SpriteAsset* pic = sprites ? sprites->GetSprite(id) : nullptr)
      pic->ApplyTo(*sprite);
    else
      sprite->setSpriteName("");
  }
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::object* item = nullptr;
  if (storage && storage->is_object())
    if (const boost::json::value* v = storage->as_object().if_contains(id); v && v->is_object()) item = &v->as_object();
  auto text = [item](const char* key) {
    const boost::json::value* v = item ? item->if_contains(key) : nullptr;
    // A missing item, a missing key or a value that is no string gives an empty text, so the
    // labels are overwritten in each case.
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
  };
  if (title) title->setText(text("title"));
  if (description) description->setText(text("description"));
}

void TipsWindow::OnShown() {
  Window::OnShown();
  AddToOpenWindows();
}

void TipsWindow::OnHidden() {
  Window::OnHidden();
  // Pairs with the call in OnShown; an entry left behind would hold up the hints that wait until
  // no window is open.
  RemoveFromOpenWindows();
}

}  // namespace sky
