/*
 * Builds the island scene for the farm contest tests and starts a player in it. Start writes the
 * saved player and the clock, then loads the island; AddToScene supplies the objects the contest
 * needs there. The contest pointer is valid only after Start.
 */
#include "farm_contest_fixture.h"

#include <boost/json.hpp>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "events/event_system_manager.h"
#include "events/farm_contest_manager.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"
#include "support/past_tutorial.h"

namespace sky::test {

FarmContestTest::FarmContestTest() = default;

void FarmContestTest::AddToScene(eng::GameObject*, eng::GameObject*) {
  auto* clock = eng::GameObject::Create("Clock");
  // The object is left inactive, so that the clock doesn't run by itself and the test sets the
  // time.
  clock->SetActive(false);
  clock->AddComponent<UnixTime>();
  auto* root = eng::ui::Root::Create();
  eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
  auto* wmGo = eng::GameObject::Create("WindowManager");
  // Activated only once the root is set, since the windows are placed under it.
  wmGo->SetActive(false);
  wm = wmGo->AddComponent<WindowManager>();
  wm->rootToParent = root->gameObject();
  wmGo->SetActive(true);
  sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
  sn->uId = "dev-7";
  // The HUD's contest icon: its picture and countdown.
  icon = eng::GameObject::Create(FarmContestManager::kIconObject, root->gameObject());
  icon->AddComponent<eng::ui::Sprite>()->SetDimensions(80, 80);
  // The picture must be created before the timer: the play test finds the countdown as child 1 of
  // the icon.
  eng::GameObject::Create(FarmContestManager::kIconSprite, icon)->AddComponent<eng::ui::Sprite>();
  eng::GameObject::Create(FarmContestManager::kTimerObject, icon)->AddComponent<eng::ui::Label>();
}

void FarmContestTest::Start(int level, std::int64_t now) {
  boost::json::value doc = PastTutorialUser();
  doc.as_object()["levels"] = level;
  doc.as_object()["tPhase"] = -1;
  doc.as_object()["uID"] = "dev-7";
  eng::Prefs::SetString("User", eng::json::serialize(doc));
  UnixTime::instance()->serverTime = now;
  LoadIsland();
  // The loaded scene brings its own clock object, so the time is set once more.
  SetNow(now);
  RunFrames(1);
  contest = FarmContestManager::instance();
  stock->limit = 100000;
}

}  // namespace sky::test
