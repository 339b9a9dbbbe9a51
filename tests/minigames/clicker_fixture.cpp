/*
 * Builds the island scene the tap-game tests run in and drives it as a player would. SetUp
 * registers the component kinds and the English texts before a test loads anything, and
 * LoadWithRecord then writes the player's save, loads the island and picks up the new managers. A
 * test therefore calls LoadWithRecord before it uses the clicker or window pointers. Taps go in as
 * pointer presses at a widget's screen point, with frames run in between so the game can react.
 * SavedUser closes the circle by saving and reading the stored user back.
 */
#include "clicker_fixture.h"

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/lang.h"
#include "core/network_manager.h"
#include "core/unix_time.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/widget.h"
#include "input/camera_control.h"
#include "minigames/clicker_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/hud.h"
#include "ui/interface_manager.h"
#include "ui/tool_tip_manager.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "support/past_tutorial.h"

namespace sky {
void RegisterUnitComponents();
}  // namespace sky

namespace sky::test {
namespace json = boost::json;

namespace {
std::string ReadAsset(const std::string& relative) {
  // A file that can't be opened gives an empty string here, not an error; the JSON parse of that
  // text is what then fails.
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

std::string ShippedConfig() { return ReadAsset("dataJSON/game.json"); }

void ClickerTest::SetUp() {
  IslandTest::SetUp();
  eng::Device::SetScreenSize(720, 1280);
  RegisterWindowComponents();
  RegisterHudComponents();
  RegisterUnitComponents();
  RegisterMinigameComponents();
  NetworkManager::SetQuickCheckOverride([] { return true; });
  eng::Prefs::SetString("LastSceneName", "81");
  Lang::Table table;
  const json::value texts = json::parse(ReadAsset("bundles/lang/en.json"));
  // Members that are not strings are left out of the table.
  for (const auto& [key, value] : texts.as_object())
    if (value.is_string()) table.emplace(std::string(key), std::string(value.as_string()));
  Lang::SetTable(std::move(table), "en");
}

void ClickerTest::TearDown() {
  // The override is set through a static function and would outlast this test, so an empty one
  // replaces it.
  NetworkManager::SetQuickCheckOverride({});
  IslandTest::TearDown();
}

void ClickerTest::AddToScene(eng::GameObject* camera, eng::GameObject* islandGo) {
  CameraControl::SetUpIslandCamera(camera);
  eng::GameObject::Create("Units", islandGo);
  eng::GameObject::Create("ClickerManager")->AddComponent<ClickerManager>()->keksS = {"Templates/Clicker/Keks0",
                                                                                      "Templates/Clicker/Keks1"};
  eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
  auto* r = eng::ui::Root::Create();
  eng::GameObject::Create("ToolTipManager", r->gameObject())->AddComponent<ToolTipManager>();
  auto* wmGo = eng::GameObject::Create("WindowManager");
  // The object is inactive while its root and prefab list are filled in, so the activation at the
  // end finds both set.
  wmGo->SetActive(false);
  auto* w = wmGo->AddComponent<WindowManager>();
  w->rootToParent = r->gameObject();
  w->windowsPrefabs = {"SimpleWindow", "TerritoryHelpWindow", "UniqueShopWindow", "BankWindowSpecial", "BankWindow",
                       "ClickerSwitchWindow", "ClickerSystemWindow", "ClickerNotificationWindow",
                       "ConstructWindow", "SpeedWindow", "GambleWindow", "ClickerWindow"};
  wmGo->SetActive(true);
}

void ClickerTest::LoadWithRecord(const json::value* record) {
  json::value user = PastTutorialUser();
  user.as_object()["tPhase"] = -1;
  if (record)
    user.as_object()["Clicker"] = *record;
  else
    user.as_object().erase("Clicker");
  // The user must be stored before the island loads, because the manager reads its record from it.
  eng::Prefs::SetString("User", eng::json::serialize(user));
  SetNow(kClickerNow);
  LoadIsland();
  // Set a second time so that the test starts at the fixed time whatever the load did to the
  // clock.
  SetNow(kClickerNow);
  wm = WindowManager::instance();
  clicker = ClickerManager::instance();
}

void ClickerTest::SetNow(std::int64_t t) { UnixTime::instance()->serverTime = t; }

eng::Vec2 ClickerTest::ScreenOf(eng::GameObject* ui) {
  const eng::Vec3 p = ui->position();
  eng::ui::Root* r = ui->GetComponentInParent<eng::ui::Root>();
  // Without a UI root the point is taken from the middle of the 720 by 1280 screen with y turned
  // downwards: (10, 100) becomes (370, 540).
  return r ? r->UiToScreen({p.x, p.y}) : eng::Vec2{360 + p.x, 640 - p.y};
}

void ClickerTest::Tap(eng::GameObject* ui, double after) {
  const eng::Vec2 at = ScreenOf(ui);
  Down(at);
  // Press and release each get a frame of their own, so even a tap with no time after it takes two
  // frames.
  RunFrames(1);
  Up(at);
  RunFrames(1);
  RunSeconds(after);
}

json::value ClickerTest::SavedUser() const {
  uc->SaveUserData();
  return *eng::json::parse(eng::Prefs::GetString("User"));
}

}  // namespace sky::test
