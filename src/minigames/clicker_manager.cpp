/*
 * Tracks which tap-game clicker is chosen and how far the player has got, and opens the windows
 * that follow from it. The asset and the saved record are loaded when instance() first finds the
 * manager in a scene. ChoiseClickerBySid copies the chosen entry into curClickerData, on which
 * later steps depend: the limit check, the shop currency, the look-ups by level and the key under
 * which progress is stored. Storing progress raises OnClickerSave, so listeners can read the new
 * state.
 */
#include "minigames/clicker_manager.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/locale.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "minigames/clicker_windows.h"
#include "minigames/new_clicker.h"
#include "save/user_controller.h"
#include "shop/unique_shop_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

ClickerManager* ClickerManager::instance() {
  // Asked before Get, which may itself find the manager and so change the answer; the loads then
  // run for the first find and not on later calls.
  const bool cached = eng::SceneInstance<ClickerManager>::Exists();
  ClickerManager* m = eng::SceneInstance<ClickerManager>::Get();
  if (m && !cached) {
    m->LoadData();
    m->LoadSaveData();
  }
  return m;
}

// The event is static and can outlive a listener, so whoever subscribes must remove its token
// before it dies.
eng::Event<>& ClickerManager::OnClickerSave() {
  static eng::Event<> event;
  return event;
}

void ClickerManager::VisitFields(eng::FieldVisitor& v) { v.Field("keksS", keksS); }

void ClickerManager::LoadData() { clickerData = ClickerDataAsset::Load(); }

// Without a user, or with a save that lacks "Clicker", member stays null and the record becomes
// empty; without a clock the time passed on is 0.
void ClickerManager::LoadSaveData() {
  const json::value* member = nullptr;
  if (UserController* uc = UserController::instance())
    if (const json::object* user = uc->userJsonFile().if_object()) member = user->if_contains("Clicker");
  const UnixTime* clock = UnixTime::instance();
  LoadSaveData(member, clock ? clock->GetNowTime() : 0);
}

void ClickerManager::LoadSaveData(const json::value* member, std::int64_t now) {
  // Any part that cannot be read leaves the whole record empty, with no message.
  std::optional<ClickerSaveData> record = member ? ClickerSaveData::FromJson(*member, now) : std::nullopt;
  clickerSaveData = record ? std::move(*record) : ClickerSaveData{};
}

std::optional<json::value> ClickerManager::GetSaveData() const { return clickerSaveData.ToJson(); }

std::string ClickerManager::GetCurrentClickerValute() const { return std::to_string(curClickerData.clickerValute); }

// The top prize is the first storage item priced in the current currency whose "order" is -1. With
// currency 7, an item priced {"7": 5} with order 3 is passed over, and one with order -1 is
// returned.
std::string ClickerManager::GetCurrentClickerTopGolden() const {
  const json::value* storageValue = App::GetJsonData("storage");
  const json::object* storage = storageValue ? storageValue->if_object() : nullptr;
  if (!storage) return {};
  const std::string currency = GetCurrentClickerValute();
  for (const auto& [sid, item] : *storage) {
    const json::value* price = eng::json::find(item, "price");
    const json::object* prices = price ? price->if_object() : nullptr;
    if (!prices || !prices->contains(currency)) continue;
    const json::value* order = eng::json::find(item, "order");
    std::optional<int> n;
    if (order && order->is_string()) n = Locale::AsInteger(order->get_string());
    else if (order && order->is_int64()) n = static_cast<int>(order->get_int64());
    if (!n) {
      // A configuration fault: such an item cannot be the top prize.
      eng::log::warning("ClickerManager: item " + std::string(sid) + " priced in " + currency +
                        " has no number as its \"order\"; skipped");
      continue;
    }
    if (*n == -1) return std::string(sid);
  }
  return {};
}

const ClickerSOData* ClickerManager::GetClickerBySid(int sid) const {
  for (const auto& c : clickerData.clickers)
    if (c.sid == sid) return &c;
  return nullptr;
}

bool ClickerManager::CurrentInAsset() const { return GetClickerBySid(curClickerData.sid) != nullptr; }

// The limit comes from curClickerData, so both calls in this file pass the current sid. With
// maxLevel 5, a currentLevel of 4 still plays and 5 does not; a clicker without a record plays.
bool ClickerManager::CanPlayClickerBySid(int sid) const {
  auto it = clickerSaveData.clickersSave.find(sid);
  if (it == clickerSaveData.clickersSave.end()) return true;
  return it->second.currentLevel <= curClickerData.maxLevel - 1;
}

NewKeks* ClickerManager::GetKeksBySid(int sid) {
  if (!keksMade_) {
    // Set before the loop, so a template that fails is logged once and not tried again at the next
    // look-up.
    keksMade_ = true;
    for (const std::string& path : keksS) {
      eng::GameObject* go = path.empty() ? nullptr : eng::InstantiateResource(path, gameObject());
      if (!go) {
        eng::log::error("ClickerManager: no keks template " + path);
        continue;
      }
      go->SetActive(false);
      keksTemplates_.emplace_back(go);
    }
  }
  for (const auto& h : keksTemplates_)
    if (eng::GameObject* go = h.get())
      if (NewKeks* k = go->GetComponent<NewKeks>(); k && k->sid == sid) return k;
  return nullptr;
}

void ClickerManager::OpenShop() {
  WindowManager* wm = WindowManager::instance();
  auto* shop = wm ? wm->GetTyped<UniqueShopWindow>("UniqueShopWindow") : nullptr;
  if (!shop) return;
  shop->gameObject()->SetActive(true);
  shop->InitWindow(curClickerData.clickerValute, kShopName, kCurrencyName, nullptr, "", "");
}

void ClickerManager::AddConcreteClickerSaveData(const ClickerConcreteSaveData& record) {
  clickerSaveData.clickersSave[curClickerData.sid] = record;
  // Raised after the write, because ClickerSender answers it by reading the levels again.
  OnClickerSave()();
}

// Walks from the end of the asset, so a later clicker wins. If the last one has reached its
// maxLevel and the one before it stands at 3 of 5, the latter's icon is returned. ClickerSender
// takes an empty result to mean that nothing is left to play.
std::string ClickerManager::GetTopAvalibleClickerIcon() const {
  const auto& list = clickerData.clickers;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    auto e = clickerSaveData.clickersSave.find(it->sid);
    if (e == clickerSaveData.clickersSave.end() || e->second.currentLevel < it->maxLevel) return it->iconView;
  }
  return {};
}

std::string ClickerManager::GetTopClickerSpriteName() const {
  return clickerData.clickers.empty() ? std::string() : clickerData.clickers.back().switchItemSprite;
}

int ClickerManager::GetCurrentClickerSid(int /*sid*/) const { return CurrentInAsset() ? curClickerData.sid : -1; }

namespace {
template <class T>
T AtLevel(const std::vector<T>& list, int level, T none) {
  // Levels count from 0: a list of three serves 0 to 2, while -1 or 3 gives none.
  if (level < 0 || level >= static_cast<int>(list.size())) return none;
  return list[static_cast<std::size_t>(level)];
}
}  // namespace

int ClickerManager::GetTimeByLevel(int level) const {
  return CurrentInAsset() ? AtLevel(curClickerData.time, level, -1) : -1;
}
int ClickerManager::GetClicksByLevel(int level) const {
  return CurrentInAsset() ? AtLevel(curClickerData.clicks, level, -1) : -1;
}
std::string ClickerManager::GetRewardByLevel(int level) const {
  return CurrentInAsset() ? AtLevel(curClickerData.rew, level, std::string()) : std::string();
}

void ClickerManager::OpenClickerSwitchWindow() {
  WindowManager* wm = WindowManager::instance();
  auto* w = wm ? wm->GetTyped<ClickerSwitchWindow>("ClickerSwitchWindow") : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  // Runs parallel to clickerData.clickers, because the window matches flags to clickers by
  // position.
  std::vector<bool> available;
  for (const auto& c : clickerData.clickers) {
    auto e = clickerSaveData.clickersSave.find(c.sid);
    available.push_back(e == clickerSaveData.clickersSave.end() || e->second.currentLevel < c.maxLevel);
  }
  w->Init(clickerData, [this](int sid) { return ChoiseClickerBySid(sid); }, available);
}

// An unknown sid keeps the earlier choice and goes on with it. The result is true on both paths,
// which makes the switch window close itself.
bool ClickerManager::ChoiseClickerBySid(int sid) {
  if (const ClickerSOData* c = GetClickerBySid(sid)) curClickerData = *c;
  if (CanPlayClickerBySid(curClickerData.sid))
    Invoke("OpenClickerWindow", kOpenDelay, [this] { OpenClickerWindow(); });
  else
    OpenShop();
  return true;
}

void ClickerManager::OpenClickerWindow() {
  // Checked again because this runs kOpenDelay after the choice, when the state may have changed.
  if (!CanPlayClickerBySid(curClickerData.sid)) return;
  WindowManager* wm = WindowManager::instance();
  auto* w = wm ? wm->GetTyped<ClickerSystemWindow>("ClickerSystemWindow") : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  auto e = clickerSaveData.clickersSave.find(curClickerData.sid);
  const ClickerConcreteSaveData entry = e != clickerSaveData.clickersSave.end() ? e->second : ClickerConcreteSaveData{};
  if (NewClicker* play = w->GetComponent<NewClicker>())
    play->Init(curClickerData, entry, [this] { OpenShop(); }, GetKeksBySid(curClickerData.sid));
}

}  // namespace sky
