/*
 * Builds the scene and brings a player into it. AddToScene makes the clock, the managers and the
 * HUD and leaves the tests pointers to the parts they look at; Start then writes the player's save
 * to the preferences, sets the clock, loads the island and runs the first frame. That order
 * matters, because the loaded player comes from the stored save. Send plays a second device: it
 * uses the game's own request path and runs frames until the reply is in.
 */
#include "game_rating_fixture.h"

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
#include "events/game_rating_manager.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "ui/interface_manager.h"
#include "ui/reward_button.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "support/past_tutorial.h"

namespace sky::test {

GameRatingTest::GameRatingTest() = default;

void GameRatingTest::AddToScene(eng::GameObject*, eng::GameObject*) {
  UnixTime::instance();  // the game's clock with its one tick a second
  auto* root = eng::ui::Root::Create();
  eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
  auto* wmGo = eng::GameObject::Create("WindowManager");
  // Inactive while it is put together, so that the manager already has its root when it is
  // switched on.
  wmGo->SetActive(false);
  wm = wmGo->AddComponent<WindowManager>();
  wm->rootToParent = root->gameObject();
  wmGo->SetActive(true);
  sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
  sn->uId = "dev-7";
  // The HUD: its reward button, and the rating button with its label.
  auto* hud = eng::GameObject::Create("HUD", root->gameObject());
  auto* top = hud->AddComponent<TopPanel>();
  auto* rewardGo = eng::GameObject::Create("RewardButton", hud);
  reward = rewardGo->AddComponent<RewardButton>();
  top->rewardButton = reward;
  button = eng::GameObject::Create(GameRatingManager::kButtonObject, hud);
  button->AddComponent<eng::ui::Sprite>()->SetDimensions(80, 80);
  // Hidden at first, so a test that finds it shown knows that the rating did it.
  button->SetActive(false);
  eng::GameObject::Create(GameRatingManager::kLabelObject, button)->AddComponent<eng::ui::Label>();
  rating = eng::GameObject::Create("GameRatingManager")->AddComponent<GameRatingManager>();
  rating->OnStockPush.Add([this] { ++kicks; });
}

void GameRatingTest::Start(int level, std::int64_t now, const std::string& saved) {
  boost::json::value doc = PastTutorialUser();
  doc.as_object()["levels"] = level;
  doc.as_object()["tPhase"] = -1;
  doc.as_object()["uID"] = "dev-7";
  // No member at all and an empty "{}" are different saves: loading logs the first and takes the
  // second quietly. Other text has to be valid JSON.
  if (saved.empty())
    doc.as_object().erase("gameRatingSave");
  else
    doc.as_object()["gameRatingSave"] = *eng::json::parse(saved);
  eng::Prefs::SetString("User", eng::json::serialize(doc));
  UnixTime::instance()->serverTime = now;
  LoadIsland();
  SetNow(now);
  RunFrames(1);
  stock->limit = 100000;
}

std::string GameRatingTest::Send(const std::vector<std::pair<std::string, std::string>>& fields) {
  RequestFields f;
  for (const auto& [k, v] : fields) f.Add(k, v);
  auto res = WebRequestPost::StartSocketWebRequest(f, WebRequestPost::RouteType::NULL_);
  // A wait that runs out fails the test but does not stop it here.
  EXPECT_TRUE(RunUntil([&] { return res->finish(); }));
  return res->resultString();
}

bool GameRatingTest::ButtonShown() const { return button->activeSelf(); }

}  // namespace sky::test
