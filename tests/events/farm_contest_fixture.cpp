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

namespace sky {
void RegisterSyncComponents();
}

namespace sky::test {

namespace {
std::string BuiltInConfig() {
  std::ifstream in(std::filesystem::path(SKY_SOURCE_DIR) / "assets/dataJSON/game.json", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

FarmContestTest::FarmContestTest() : IslandTest(BuiltInConfig()) {}

void FarmContestTest::SetUp() {
  IslandTest::SetUp();
  RegisterWindowComponents();
  RegisterEventComponents();
  RegisterSocialComponents();
  RegisterSyncComponents();
  Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  if (withServer) {
    ASSERT_TRUE(server.start(serverArgs)) << server.error();
    GameSettings s = GameSettings::Get();
    s.serverUrl = s.statisticsUrl = server.url("/");
    GameSettings::Set(s);
    NetworkManager::SetQuickCheckOverride([] { return true; });
  }
}

void FarmContestTest::TearDown() {
  eng::Platform::LocalSocial()->SetLoggedIn(false);
  if (withServer) {
    NetworkManager::SetQuickCheckOverride(nullptr);
    WebRequestPost::Shutdown();
    server.stop();
    GameSettings::ResetToDefaults();
  }
  IslandTest::TearDown();
}

void FarmContestTest::AddToScene(eng::GameObject*, eng::GameObject*) {
  auto* clock = eng::GameObject::Create("Clock");
  clock->SetActive(false);
  clock->AddComponent<UnixTime>();
  auto* root = eng::ui::Root::Create();
  eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
  auto* wmGo = eng::GameObject::Create("WindowManager");
  wmGo->SetActive(false);
  wm = wmGo->AddComponent<WindowManager>();
  wm->rootToParent = root->gameObject();
  wmGo->SetActive(true);
  sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
  sn->uId = "dev-7";
  // The HUD's contest icon: its picture and countdown.
  icon = eng::GameObject::Create(FarmContestManager::kIconObject, root->gameObject());
  icon->AddComponent<eng::ui::Sprite>()->SetDimensions(80, 80);
  eng::GameObject::Create(FarmContestManager::kIconSprite, icon)->AddComponent<eng::ui::Sprite>();
  eng::GameObject::Create(FarmContestManager::kTimerObject, icon)->AddComponent<eng::ui::Label>();
}

void FarmContestTest::Start(int level, std::int64_t now) {
  std::ifstream in(AssetsRoot() / "DefaultSaveData/Save.json");
  boost::json::value doc = *eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  doc.as_object()["levels"] = level;
  doc.as_object()["tPhase"] = -1;
  doc.as_object()["uID"] = "dev-7";
  eng::Prefs::SetString("User", eng::json::serialize(doc));
  UnixTime::instance()->serverTime = now;
  LoadIsland();
  SetNow(now);
  RunFrames(1);
  contest = FarmContestManager::instance();
  stock->limit = 100000;
}

void FarmContestTest::SetNow(std::int64_t t) { UnixTime::instance()->serverTime = t; }

void FarmContestTest::LogIn(const std::string& fk) {
  eng::Platform::LocalSocial()->SetLoggedIn(true);
  sn->platformId = fk;
  sn->OnFBConnect();
}

bool FarmContestTest::RunUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

}  // namespace sky::test
