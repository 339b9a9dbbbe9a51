/*
 * Runs a cycle that alternates between a delayed arrow over the first entry of the quest strip and
 * waiting for the quest window to close. RemindToDoQuest listens for the window opening, waits,
 * creates the arrow hidden and reveals it when the screen is free. The open handler cancels that
 * routine, removes the arrow and listens for the close, which starts the routine again. The HUD's
 * switch events hide and show the same arrow meanwhile, and leaveAll drops whichever subscriptions
 * are held at the end.
 */
#include "quests/newbie_quest_reminder.h"

#include "core/app.h"
#include "engine/ui/grid.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "quests/quest_event_args.h"
#include "quests/quest_window.h"
#include "save/user_controller.h"
#include "tutorial/arrow_ui_tip.h"
#include "ui/interface_manager.h"
#include "ui/lithe_window.h"
#include "ui/window_manager.h"

namespace sky {

namespace {
bool windowOpen() {
  const WindowManager* wm = WindowManager::instance();
  return wm && !wm->openWindows.empty();
}
int reminderLevel() {
  const UserController* uc = UserController::instance();
  return uc ? uc->userLevel : 0;
}
}  // namespace

void NewbieQuestReminder::VisitFields(eng::FieldVisitor& v) {
  v.Field("questGrid", questGrid);
  v.Field("arrowQuestTemplate", arrowQuestTemplate);
}

void NewbieQuestReminder::Start() {
  switchToken_ = InterfaceManager::OnInterfaceSwitch().Add([this](bool visible) { interfaceSwitchHandler(visible); });
  if (InterfaceManager* im = InterfaceManager::instance()) {
    hud_ = im;
    offToken_ = im->switchOffEvent.Add([this](InterfaceManager*) { interfaceSwitchOff(); });
    onToken_ = im->switchOnEvent.Add([this](InterfaceManager*) { interfaceSwitchOn(); });
  }
  if (WindowManager* wm = WindowManager::instance()) questWindow = wm->questWIndow();
  if (questGrid) StartCoroutine(RemindToDoQuest(), "RemindToDoQuest");
}

eng::Routine NewbieQuestReminder::RemindToDoQuest() {
  // Subscribing comes before the level checks and the wait, so opening the window during the wait
  // still reaches the handler that cancels this routine.
  if (!openToken_)
    openToken_ = QuestWindow::WindowEnabledEvent().Add(
        [this](QuestWindow*, const QuestEventArgs&) { questWindowOpenHandler(); });
  if (reminderLevel() > MAX_LVL) {
    eng::Destroy(this);
    co_return;
  }
  co_await eng::Wait(WAIT_TIME);
  // The lower bound is tested only after the wait, so a player who reaches level 3 during it still
  // gets the arrow. Below that the routine ends, and the next attempt follows the next closing of
  // the quest window.
  if (reminderLevel() < MIN_LVL || !questGrid) co_return;
  const std::vector<eng::GameObject*> items = questGrid->GetChildList();
  eng::GameObject* first = items.empty() ? nullptr : items.front();
  if (!first) co_return;
  const auto* w = first->GetComponent<eng::ui::Widget>();
  const eng::Vec2 size = w ? eng::Vec2{w->width(), w->height()} : eng::Vec2{0, 0};
  if (Tip* old = arrow.get()) eng::Destroy(old->gameObject());
  Tip* tip = Tip::PutTipUI(first, arrowQuestTemplate,
                           {"parSize", size, "dir", double(ArrowUITip::Right), "text", std::string()});
  arrow = tip;
  if (!tip) co_return;
  sprite = tip->gameObject()->GetComponent<eng::ui::Sprite>();
  showArrow(false);
  auto quiet = [] {
    const App* app = App::instance();
    return !windowOpen() && !(app && app->replaceMode);
  };
  co_await eng::Until(quiet);
  showArrow(true);
}

// Switches the sprite and the children, not the arrow object's own active flag, which belongs to
// the interface handlers. A HUD switch while the routine waits for a free screen therefore can't
// reveal the arrow early. The handle is tested first because the sprite pointer is good only while
// the arrow lives.
void NewbieQuestReminder::showArrow(bool on) {
  Tip* tip = arrow.get();
  if (!tip) return;
  if (sprite) sprite->SetEnabled(on);
  for (eng::GameObject* c : tip->gameObject()->children()) c->SetActive(on);
}

void NewbieQuestReminder::questWindowOpenHandler() {
  if (openToken_) QuestWindow::WindowEnabledEvent().Remove(openToken_);
  openToken_ = 0;
  if (!closeToken_)
    closeToken_ = QuestWindow::WindowDisableEvent().Add(
        [this](QuestWindow*, const QuestEventArgs&) { questWindowCloseHandler(); });
  if (Tip* tip = arrow.get()) eng::Destroy(tip->gameObject());
  arrow = {};
  sprite = nullptr;
  // Ends a routine still in its wait or holding a hidden arrow; otherwise it would go on while the
  // quest window is open.
  StopAllCoroutines();
}

void NewbieQuestReminder::questWindowCloseHandler() {
  if (closeToken_) QuestWindow::WindowDisableEvent().Remove(closeToken_);
  closeToken_ = 0;
  StartCoroutine(RemindToDoQuest(), "RemindToDoQuest");
}

void NewbieQuestReminder::interfaceSwitchHandler(bool isVisible) {
  Tip* tip = arrow.get();
  if (!tip) return;
  if (!isVisible)
    tip->gameObject()->SetActive(false);
  else if (!windowOpen())
    tip->gameObject()->SetActive(true);
}

void NewbieQuestReminder::interfaceSwitchOn() {
  if (Tip* tip = arrow.get(); tip && !windowOpen()) tip->gameObject()->SetActive(true);
}

void NewbieQuestReminder::interfaceSwitchOff() {
  if (Tip* tip = arrow.get()) tip->gameObject()->SetActive(false);
}

void NewbieQuestReminder::leaveAll() {
  if (openToken_) QuestWindow::WindowEnabledEvent().Remove(openToken_);
  if (closeToken_) QuestWindow::WindowDisableEvent().Remove(closeToken_);
  if (switchToken_) InterfaceManager::OnInterfaceSwitch().Remove(switchToken_);
  // These two events are members of the interface manager, so they are reached through a handle
  // that may be empty by now.
  if (InterfaceManager* im = hud_.get()) {
    if (offToken_) im->switchOffEvent.Remove(offToken_);
    if (onToken_) im->switchOnEvent.Remove(onToken_);
  }
  openToken_ = closeToken_ = switchToken_ = offToken_ = onToken_ = 0;
}

void NewbieQuestReminder::OnDestroy() { leaveAll(); }

}  // namespace sky
