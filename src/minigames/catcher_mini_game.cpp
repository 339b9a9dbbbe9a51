/*
 * Drives the catcher event from its clock to its rewards. Initialization loads the data and the
 * player's record and starts a check that repeats each second; the check switches the event on and
 * off and, when on, sets up the icon that leads to the enter window. From there a ticket opens a
 * run, unless one is already open, and CompleteLevel moves the record on to the next room or ends
 * the run. The record's openRoom picks the room whose speed, goods and reward the other methods
 * read.
 */
#include "minigames/catcher_mini_game.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <map>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "events/event_icon_manager.h"
#include "minigames/catcher_windows.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "shop/unique_shop_window.h"
#include "stock/stock.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

CatcherMiniGame* CatcherMiniGame::instance() { return eng::SceneInstance<CatcherMiniGame>::Get(); }

bool CatcherMiniGame::EnsureData() {
  if (!data) data = CatcherDataAsset::Load();
  return data.has_value();
}

// Gives a copy and stores nothing; without a record it reads as room 0 and no open run. saveData()
// is the one that keeps this default.
CatherSaveData CatcherMiniGame::GetSaveData() const {
  if (saveData_) return *saveData_;
  return CatherSaveData{data ? data->ID : 0, 0, 0};
}

CatherSaveData& CatcherMiniGame::saveData() {
  if (!saveData_) saveData_ = GetSaveData();
  return *saveData_;
}

void CatcherMiniGame::ReadSaveData(const json::value* member) {
  // The ID decides whether a saved member belongs to this event, so without data it is not read.
  // After a failed read an earlier record is kept.
  std::optional<CatherSaveData> read =
      member && data ? CatherSaveData::FromJson(*member, data->ID) : std::nullopt;
  saveData_ = read ? *read : GetSaveData();
}

void CatcherMiniGame::Initialization() {
  // Loaded first, because ReadSaveData compares the record with data->ID. Without data endTime
  // becomes 0 and the first check ends the loop.
  data = CatcherDataAsset::Load();
  const json::value* member = nullptr;
  if (UserController* uc = UserController::instance())
    if (const json::object* user = uc->userJsonFile().if_object()) member = user->if_contains("catcher");
  ReadSaveData(member);
  startTime = data ? data->androidStartTime : 0;
  endTime = data ? data->androidEndTime : 0;
  StopCoroutine("CheckTimeCoro");
  StartCoroutine(CheckTimeCoro(), "CheckTimeCoro");
}

// False ends the polling; true means ask again, even if the event did not open, so a level reached
// later or a return to the home scene is noticed by a later check. With a start of 100 and an end
// of 200, 100 is still closed, 101 opens and 200 closes.
bool CatcherMiniGame::CheckTime(std::int64_t now) {
  if (now >= endTime) {
    EnableDisableGame(false);
    return false;
  }
  if (!isActiveNow) {
    const UserController* uc = UserController::instance();
    const bool level = uc && data && uc->userLevel >= data->openLevel;
    if (startTime < now && now < endTime && level && !App::InFriendWorld() &&
        eng::SceneManager::ActiveSceneName() == kHomeScene)
      EnableDisableGame(true);
  }
  return true;
}

eng::Routine CatcherMiniGame::CheckTimeCoro() {
  while (true) {
    const UnixTime* clock = UnixTime::instance();
    if (!CheckTime(clock ? clock->GetNowTime() : 0)) co_return;
    co_await eng::Wait(1);
  }
}

void CatcherMiniGame::EnableDisableGame(bool needEnabled) {
  isActiveNow = needEnabled;
  if (!needEnabled) {
    if (Window* w = currentOpenWindow.get(); w && w->isShown()) w->CloseWindow();
    return;
  }
  EventIconManager* icon = EventIconManager::instance();
  if (!icon) return;
  icon->Initialization(endTime, [this] { return CanPlay(); }, [this] { OpenEnterWindow(); });
  icon->SetSprite(data ? data->iconView : std::string());
}

void CatcherMiniGame::Start() {
  pauseToken_ = CatcherMiniGameWindow::OnGamePause().Add([this](bool p) { OnMiniGamePause(p); });
}

void CatcherMiniGame::OnDestroy() {
  if (pauseToken_) CatcherMiniGameWindow::OnGamePause().Remove(pauseToken_);
  pauseToken_ = 0;
}

void CatcherMiniGame::Update() {
  if (!eng::Input::GetKeyDown(eng::Key::A)) return;
  isActiveNow = true;
  OpenEnterWindow();
}

float CatcherMiniGame::gameSpeed() const {
  // A speed of 0 freezes the falling goods, which multiply their own speed by it. Otherwise a room
  // speed of 2 with speedMulty 0.5 gives 1.
  if (isPauseGame) return 0;
  const CatcherRoomData* room = GetCurrentRoom();
  return room ? room->fallingSpeed * speedMulty : 0;
}

// The room number may come from a save, hence the range check. The pointer leads into data and is
// lost when Initialization loads it again.
const CatcherRoomData* CatcherMiniGame::GetCurrentRoom() const {
  if (!data) return nullptr;
  const int room = GetSaveData().openRoom;
  if (room < 0 || room >= static_cast<int>(data->rooms.size())) return nullptr;
  return &data->rooms[static_cast<std::size_t>(room)];
}

const CatcherFallingObjectData* CatcherMiniGame::GetFallingObjectBySid(int sid) const {
  if (!data) return nullptr;
  for (const auto& f : data->fallingObjects)
    if (f.sid == sid) return &f;
  return nullptr;
}

std::vector<const CatcherFallingObjectData*> CatcherMiniGame::GetAllFallingObjectsByLevel() const {
  std::vector<const CatcherFallingObjectData*> out;
  if (const CatcherRoomData* room = GetCurrentRoom())
    for (int sid : room->fallingSids) out.push_back(GetFallingObjectBySid(sid));
  return out;
}

// Settles a room. A loss takes one life: from 2 the run goes on in the same room, from 1 it ends
// and the record returns to room 0. A win pays the reward and moves on. The returned reward has
// already been added to the stock, so the caller must not add it again.
std::vector<std::pair<int, int>> CatcherMiniGame::CompleteLevel(bool succes) {
  speedMulty = 1;
  std::vector<std::pair<int, int>> reward;
  Stock* stock = Stock::instance();
  CatherSaveData& record = saveData();
  if (!succes) {
    if (stock && data) stock->Take(data->liveSid, 1);
    if (!stock || !data || stock->GetMaterialCount(data->liveSid) < 1) {
      record.canEnter = 0;
      record.openRoom = 0;
    }
    return reward;
  }
  if (const CatcherRoomData* room = GetCurrentRoom())
    for (std::size_t i = 0; i < room->rewardSids.size() && i < room->rewardCouns.size(); ++i) {
      // Equal sids are summed, since the map built below would keep only the first of them: sids
      // 5, 7, 5 with 10, 1, 3 give 13 and 1. This runs before openRoom changes, as GetCurrentRoom
      // depends on it.
      auto it = std::find_if(reward.begin(), reward.end(), [&](const auto& p) { return p.first == room->rewardSids[i]; });
      if (it == reward.end())
        reward.emplace_back(room->rewardSids[i], room->rewardCouns[i]);
      else
        it->second += room->rewardCouns[i];
    }
  const int rooms = data ? static_cast<int>(data->rooms.size()) : 0;
  // With 3 rooms, a win in room 1 leads to room 2, and a win in room 2, the last, closes the run.
  if (record.openRoom + 1 >= rooms) {
    record.canEnter = 0;
    record.openRoom = 0;
  } else {
    ++record.openRoom;
    record.canEnter = 1;
  }
  if (stock) stock->AddAll(std::map<int, int>(reward.begin(), reward.end()));
  return reward;
}

namespace {
template <class T>
T* ShowCatcherWindow(const char* name) {
  WindowManager* wm = WindowManager::instance();
  T* w = wm ? wm->GetTyped<T>(name) : nullptr;
  if (!w) {
    eng::log::error(std::string("CatcherMiniGame: no window ") + name);
    return nullptr;
  }
  w->gameObject()->SetActive(true);
  return w;
}
}  // namespace

void CatcherMiniGame::OpenEnterWindow() {
  if (!isActiveNow) return;
  if (!EnsureData()) return;
  if (Window* w = currentOpenWindow.get(); w && w->isShown()) w->CloseWindow();
  auto* w = ShowCatcherWindow<CatcherMiniGameEnterWindow>(kEnterWindow);
  if (!w) return;
  currentOpenWindow = w;
  w->Initialization(data->bSView, data->ticketSid, kTicketsNeeded, [this] { OpenGameWindow(); },
                    [this] { OpenShopWindow(); }, [this] { OpenHelpWindow(); }, [this] { BuyTicket(); });
}

void CatcherMiniGame::OpenGameWindow() {
  if (!isActiveNow || !EnsureData()) return;
  // An open run enters without a ticket. UseTicket sets canEnter, so a paid run stays open even if
  // the window cannot be shown.
  if (saveData().canEnter != 1 && !UseTicket()) return;
  if (Window* w = currentOpenWindow.get(); w && w->isShown()) w->CloseWindow();
  auto* w = ShowCatcherWindow<CatcherMiniGameWindow>(kGameWindow);
  if (!w) return;
  currentOpenWindow = w;
  w->Initialization(*data, [this] { OpenShopWindow(); });
}

void CatcherMiniGame::OpenShopWindow() {
  // The quest help may come here before anything loaded the asset; its currency names the shop.
  if (!EnsureData()) {
    eng::log::error("CatcherMiniGame: no catcher data; its shop does not open");
    return;
  }
  auto* shop = ShowCatcherWindow<UniqueShopWindow>("UniqueShopWindow");
  if (!shop) return;
  shop->InitWindow(data->keyValuteSid, kShopTitle, kCoinsName, nullptr, "", kGoButton);
}

void CatcherMiniGame::OpenHelpWindow() {
  WindowManager* wm = WindowManager::instance();
  TerritoryHelpWindow* help = wm ? wm->territoryHelpWindow() : nullptr;
  if (!help) return;
  help->gameObject()->SetActive(true);
  help->Init(kHelpType);
}

void CatcherMiniGame::BuyTicket() {
  Stock* stock = Stock::instance();
  if (!stock || !EnsureData()) return;
  const std::string ticket = std::to_string(data->ticketSid);
  int price = 0;
  if (const json::value* storage = App::GetJsonData("storage"))
    if (const json::value* p = eng::json::path(*storage, {ticket, "price", "5"})) price = eng::json::asInt(*p);
  if (price <= 0) {
    // A ticket without a gem price would be free: a configuration fault.
    eng::log::error("CatcherMiniGame: the ticket " + ticket + " has no gem price; not sold");
    return;
  }
  if (stock->IsEnoughBuyValute(price, kGems, StatisticType::Object, "buy", ticket)) stock->Add(data->ticketSid, 1);
}

bool CatcherMiniGame::UseTicket() {
  Stock* stock = Stock::instance();
  if (!stock || !EnsureData() || stock->GetMaterialCount(data->ticketSid) < 1) return false;
  stock->Take(data->ticketSid, 1);
  // Tops the lives up to startLives instead of adding that many: with 3 to start and 1 left, 2 are
  // added; with 4 left, the stock stays as it is.
  const int lives = data->startLives - stock->GetMaterialCount(data->liveSid);
  if (lives > 0) stock->Add(data->liveSid, lives);
  saveData().canEnter = 1;
  return true;
}

}  // namespace sky
