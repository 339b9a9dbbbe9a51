/*
 * Turns watched videos into stock goods, one treasure level at a time. A tap opens the window, its
 * button leads to ShowAds, and the answer passes through VideoResult and GenerateDraft to
 * GiveReward, which raises the level and saves the unit. The level and the end time in upgrade are
 * the shared state: Start restores them, GiveReward advances them and Tick clears them once the
 * end has passed.
 */
#include "offers/ads_building.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "offers/ads_windows.h"
#include "offers/rewarded_video_manager.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

void AdsBuilding::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("draftCount", draftCount);
  v.Field("element1", element1);
}

void AdsBuilding::Start() {
  if (started_) return;
  started_ = true;
  ReadNameAndType();
  unitLevel = initializationData.level;
  canWatch = false;
  upgrade = initializationData.upgrade;
  // An end time already reached, or the 0 of a building with no series running, starts at level 0
  // with videos allowed. A later one keeps the saved level and leaves canWatch false.
  if (Now() >= upgrade) {
    upgrade = 0;
    unitLevel = 0;
    canWatch = true;
  }
  LoadTreasures();
  maxLevel = static_cast<int>(treasures.size());
  // Runs after LoadTreasures, since maxLevel comes from the list. A missing or empty list gives 0,
  // so even level 0 cannot be watched.
  if (unitLevel >= maxLevel) canWatch = false;
  UpdateElements();
}

void AdsBuilding::LoadTreasures() {
  treasures.clear();
  const json::value* entry = StorageEntry();
  const json::value* list = entry ? eng::json::find(*entry, "treasures") : nullptr;
  if (!list || !list->is_array()) {
    eng::log::error("sid " + sid + " No in Json");
    return;
  }
  for (const json::value& t : list->as_array()) treasures.push_back(eng::json::asString(t));
}

void AdsBuilding::UpdateElements() {
  const bool left = unitLevel < maxLevel;
  if (element1) element1->SetActive(left);
  if (left) {
    CreateNotification(type, kBubble, true);
  } else {
    HideNotification();
    // The old Tick is stopped first, so repeated refreshes of a used-up series leave one waiting
    // routine.
    StopCoroutine("Tick");
    StartCoroutine(Tick(), "Tick");
  }
}

eng::Routine AdsBuilding::Tick() {
  while (Now() < upgrade) co_await eng::Wait(1);
  ResetLevel();
}

void AdsBuilding::ResetLevel() {
  upgrade = 0;
  unitLevel = 0;
  canWatch = true;
}

void AdsBuilding::Clicked() {
  // The videos are the player's own: a friend's building only takes the ordinary tap.
  if (canWatch && !FriendWorld()) OpenWindow();
  Unit::Clicked();
}

void AdsBuilding::OpenWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm || treasures.empty()) return;  // no levels configured (logged at the start)
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  if (unitLevel < maxLevel) {
    auto* w = wm->GetTyped<AdsBuildingWindow>(AdsBuildingWindow::kTemplateName);
    if (!w) return;
    unitWindow = w->gameObject();
    w->gameObject()->SetActive(true);
    Treasures* t = Treasures::instance();
    w->Init(t ? t->GetItemsFromTreasure(CurrentTreasure()) : std::map<int, int>{}, this);
    return;
  }
  SimpleWindow* w = wm->simpleWindow();
  if (!w) return;
  w->gameObject()->SetActive(true);
  w->Initialization(window_services::Text(kUsedUpTitle), window_services::Text(kUsedUpText), "tip_fur", false, "");
}

void AdsBuilding::ShowAds() {
  RewardedVideoManager* manager = RewardedVideoManager::instance();
  if (!manager) {
    eng::log::warning("AdsBuilding: the scene has no rewarded-video manager");
    return;
  }
  // The video can end after the building is gone; the handle then gives null and the result is
  // dropped, where a captured this would dangle.
  eng::Handle<AdsBuilding> self(this);
  manager->ShowAds(RewardedVideoManager::kVideoKind, [self](bool watched) {
    if (AdsBuilding* b = self.get()) b->VideoResult(watched);
  });
}

void AdsBuilding::VideoResult(bool watched) {
  if (watched) GenerateDraft();
}

std::string AdsBuilding::CurrentTreasure() const {
  // With three treasures, levels 0 to 2 are valid; level 3, the used-up state, gives the empty
  // string.
  if (unitLevel < 0 || unitLevel >= static_cast<int>(treasures.size())) {
    eng::log::error("AdsBuilding " + sid + ": level " + std::to_string(unitLevel) + " outside its " +
                    std::to_string(treasures.size()) + " treasures; no reward");
    return {};
  }
  return treasures[static_cast<std::size_t>(unitLevel)];
}

std::map<int, int> AdsBuilding::Draft(int draftCount, const std::function<std::map<int, int>()>& roll) {
  std::map<int, int> set;
  // With draftCount 3, rolls of {5:2, 7:1} and {5:4, 9:1} give {5:2, 7:1, 9:1}: a repeated good
  // keeps its first count and adds nothing. A draftCount of 0 returns at once without rolling.
  for (int rolls = 0; static_cast<int>(set.size()) < draftCount; ++rolls) {
    if (rolls == kMaxDraftRolls) {
      eng::log::warning("AdsBuilding: " + std::to_string(kMaxDraftRolls) + " rolls gave " + std::to_string(set.size()) +
                        " different goods of " + std::to_string(draftCount) + "; the reward has what they gave");
      break;
    }
    for (const auto& [sid, count] : roll()) {
      if (static_cast<int>(set.size()) >= draftCount) break;
      set.try_emplace(sid, count);
    }
  }
  return set;
}

void AdsBuilding::GenerateDraft() {
  const std::string treasure = CurrentTreasure();
  Treasures* t = Treasures::instance();
  const std::map<int, int> reward =
      treasure.empty() || !t ? std::map<int, int>{}
                             : Draft(draftCount, [&] { return t->Generate(treasure, false).value_or(std::map<int, int>{}); });
  if (reward.contains(Stock::GEMS)) eng::log::error("Fant");
  if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
  // Without a treasure the windows still close, but the level is neither raised nor saved. An
  // empty reward from a named treasure does go on and uses up a level.
  if (treasure.empty()) return;
  GiveReward(reward);
}

void AdsBuilding::GiveReward(const std::map<int, int>& reward) {
  // Only the step from level 0 sets the end time, so later videos do not postpone it. It must
  // precede UpdateElements: with a single treasure the level reaches maxLevel here and Tick starts
  // waiting on upgrade.
  if (unitLevel == 0) {
    const UnixTime* clock = UnixTime::instance();
    upgrade = clock ? static_cast<int>(clock->GetTommorowTime()) : 0;
  }
  ++unitLevel;
  UpdateElements();
  // The goods are in the stock before the gift window shows them.
  if (Stock* stock = Stock::instance(); stock && !reward.empty()) stock->AddAll(reward);
  RewardedVideoReward::instance()->GiveReward(reward);
  // Saved last, so the stored unit has both the raised level and its end time.
  SaveUnit();
}

}  // namespace sky
