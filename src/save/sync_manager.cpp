/*
 * Carries out the choice between the current save and another one linked to the same account.
 * OpenSyncWindow reads the server's answer and either shows the choice window or, when no save is
 * linked, keeps the current one at once. Keeping it records the choice and pushes the save. Taking
 * another starts a request, a coroutine waits for its result, and the answer is checked before it
 * replaces anything.
 */
#include "save/sync_manager.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "social/social_networking.h"
#include "save/game_sync_window.h"
#include "save/load_user_save_singleton.h"
#include "ui/click_tip_on_collider.h"
#include "ui/window_manager.h"

namespace sky {

SyncManager* SyncManager::instance() { return eng::SceneInstance<SyncManager>::Get(); }

// A missing App does not stop the push; only an App that reports a friend's world does.
void SyncManager::PushCurrentSave() {
  App* app = App::instance();
  if (app && app->isFriendWorld) return;
  if (GameSyncWindow::IsWorking()) return;
  SocialNetworking::instance()->SyncUserData();
}

void SyncManager::OpenSyncWindow(const std::string& serverInfo) {
  auto answer = eng::json::parse(serverInfo);
  const boost::json::value* users = answer ? eng::json::path(*answer, {"data", "users"}) : nullptr;
  // Covers text that is no JSON as well as an answer without an object at data.users.
  // "needSyncSave" is not touched, so no choice is recorded.
  if (!users || !users->is_object()) {
    eng::log::error("SyncManager: the linked saves answer cannot be read: " + eng::log::cut(serverInfo));
    return;
  }
  // An empty object is a valid answer with nothing to choose from, so it is treated as a decision
  // to keep the current save.
  if (users->as_object().empty()) {
    eng::log::error("RETURN");
    ChooseCurrentVersion();
    return;
  }
  WindowManager* wm = WindowManager::instance();
  auto* window = wm ? wm->GetTyped<GameSyncWindow>(GameSyncWindow::kTemplate) : nullptr;
  if (!window) {
    // The question stays open ("needSyncSave" unchanged) and comes again at the next login.
    eng::log::error("SyncManager: no save choice window in this scene");
    return;
  }
  window->gameObject()->SetActive(true);
  window->Initialization(*users);
}

void SyncManager::ChooseCurrentVersion() {
  // The flag is set and saved before the push, and it stays set even when PushCurrentSave returns
  // without pushing.
  eng::Prefs::SetInt("needSyncSave", 1);
  eng::Prefs::Save();
  PushCurrentSave();
}

void SyncManager::LoadAnotherSave(const std::string& devId) { LoadAnotherSaveWebRequest(devId); }

void SyncManager::LoadAnotherSaveWebRequest(const std::string& devID) {
  RequestFields fields{{"ctr", "sync"}, {"act", "pop"}, {"uID", devID}};
  WebRequestResultPtr res = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
  StartCoroutine(LoadAnotherSaveWebRequestCoro(std::move(res)), "LoadAnotherSaveWebRequestCoro");
}

// The shared pointer is taken by value, so the coroutine holds its own share of the result while
// it is suspended between polls. A null result ends it without calling the completion step.
eng::Routine SyncManager::LoadAnotherSaveWebRequestCoro(std::shared_ptr<WebRequestResult> res) {
  if (!res) co_return;
  while (!res->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  LoadAnotherSave_RequestComplete(res->resultString());
}

void SyncManager::LoadAnotherSave_RequestComplete(const std::string& resultString) {
  if (resultString.empty()) {
    eng::log::error("Error LoadSave:" + eng::log::cut(resultString));
    return;
  }
  eng::log::error(resultString);
  // Only an answer that is a JSON object holding a save is restored; "ERROR" and the like change nothing.
  if (!LoadUserSaveSingleton::LooksLikeSave(resultString)) {
    eng::log::error("LoadSave: the answer holds no save; the current save is kept");
    return;
  }
  // Reached only after both checks, since Load acts on the current save.
  LoadUserSaveSingleton::Instance().Load(resultString);
}

void RegisterSyncComponents() {
  eng::ComponentTypes::Register<SyncManager>();
  eng::ComponentTypes::Register<GameSyncWindow>();
  eng::ComponentTypes::Register<SyncItem>();
  eng::ComponentTypes::Register<ClickTipOnCollider>();
}

}  // namespace sky
