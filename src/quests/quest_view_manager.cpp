/*
 * Turns announcements of quests without missions into windows. Both sources, the quest engine and
 * the closing quest window, end in handleQuestAdd, which starts one waiting routine per
 * announcement. Initialize and Leave pair the subscriptions, and the tokens record which of them
 * are in place.
 */
#include "quests/quest_view_manager.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "quests/dialogue_window.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {

QuestViewManager* QuestViewManager::instance() {
  return eng::SceneInstance<QuestViewManager>::GetOrCreate("QuestViewManager");
}

// Leaving first lets a repeated call replace the subscriptions instead of doubling them. Without a
// quest engine only the window's event is followed.
void QuestViewManager::Initialize() {
  Leave();
  if (QuestManager* quests = QuestManager::instance()) {
    questManager_ = quests;
    addToken_ = quests->NoneMissionsQuestAddEvent.Add(
        [this](QuestManager* s, const QuestEventArgs& e) { handleQuestAdd(s, e); });
  }
  closeToken_ = QuestWindow::NoneMissionsQuestCloseEvent().Add(
      [this](QuestWindow* s, const QuestEventArgs& e) { handleQuestAdd(s, e); });
}

void QuestViewManager::handleQuestAdd(void*, const QuestEventArgs& e) {
  // An announcement that arrives while the object is inactive is dropped, not kept for later.
  if (!gameObject()->activeInHierarchy()) return;
  StartCoroutine(showWindow(e.QuestID), "showWindow");
}

// The id is taken by value because the routine outlives the event arguments it came from.
eng::Routine QuestViewManager::showWindow(std::string id) {
  while (!window_services::NoWindowOpen()) co_await eng::NextFrame();
  WindowManager* wm = WindowManager::instance();
  if (!wm) co_return;
  const boost::json::value* cutscenes = App::GetJsonData("cutscene");
  if (cutscenes && cutscenes->is_object() && cutscenes->get_object().contains(id)) {
    if (DialogueWindow* window = wm->dialogueWindow()) {
      window->gameObject()->SetActive(true);
      window->Initialization(id);
    }
    co_return;
  }
  if (QuestWindow* window = wm->questWIndow()) {
    window->gameObject()->SetActive(true);
    window->InitDialogQuest(id);
  }
}

void QuestViewManager::Leave() {
  // The engine is held by a handle and may be gone by now; the cast then gives null and the
  // removal is skipped.
  if (addToken_)
    if (auto* quests = dynamic_cast<QuestManager*>(questManager_.get())) quests->NoneMissionsQuestAddEvent.Remove(addToken_);
  if (closeToken_) QuestWindow::NoneMissionsQuestCloseEvent().Remove(closeToken_);
  addToken_ = closeToken_ = 0;
  questManager_ = {};
}

void QuestViewManager::OnDestroy() { Leave(); }

}  // namespace sky
