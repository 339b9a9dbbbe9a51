/*
 * Builds the daily window from the manager's current stage: Initialization clears what an earlier
 * pass spawned, then copies one row per mission and one icon per stage reward from hidden
 * templates. Each row keeps its mission's JSON, and its help button reads that to decide where to
 * lead the player. Spawned objects go into dataToClear and the countdown's subscription into
 * tickToken_, so CloseWindow can undo both. A looping routine drops sparks over the king's picture
 * while this is the one open window.
 */
#include "quests/daily_quest_window.h"

#include <boost/json.hpp>

#include <algorithm>
#include <random>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/random.h"
#include "core/time_converter.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "progression/helper.h"
#include "quests/daily_quest_manager.h"
#include "quests/daily_quest_sample.h"
#include "quests/daily_sender.h"
#include "quests/mission_item.h"
#include "quests/on_help_parameter.h"
#include "shop/shop_window.h"
#include "shop/unique_shop_window.h"
#include "social/friends_panel.h"
#include "stock/stock_widgets.h"
#include "ui/click_tip_on_collider.h"
#include "ui/tabs.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {
using namespace window_services;

namespace {

namespace json = boost::json;

// The fire's sparks over the king's picture: one small, or four in a row 0.7 s apart.
constexpr eng::Vec2 kSmallFire{38, 43};
constexpr eng::Vec2 kFireRow[] = {{-65.3f, 233.1f}, {-47, 247}, {-20.5f, 254.8f}, {-1.4f, 254.8f}};

// A null pointer or a value that is not an array gives an empty list, so a caller must check
// empty() before front().
std::vector<std::string> TextsOf(const json::value* list) {
  std::vector<std::string> out;
  if (const json::array* a = list ? list->if_array() : nullptr)
    for (const json::value& v : *a) out.push_back(eng::json::asString(v));
  return out;
}

// The same rule as TextsOf, with the entries read as numbers.
std::vector<int> IdsOf(const json::value* list) {
  std::vector<int> out;
  if (const json::array* a = list ? list->if_array() : nullptr)
    for (const json::value& v : *a) out.push_back(eng::json::asInt(v));
  return out;
}

// One reward icon: the item's picture, its count and its tooltip.
eng::GameObject* AddRewardIcon(eng::GameObject* templ, eng::GameObject* grid, eng::GameObject* caller, int sid,
                               int count) {
  if (!templ) return nullptr;
  // Without a grid the icon goes beside the template, under the same parent.
  eng::GameObject* icon = eng::Instantiate(templ, grid ? grid : templ->parent());
  // Awake keeps the template inactive, so the copy is switched on explicitly.
  icon->SetActive(true);
  icon->setName(std::to_string(sid));
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  const SpriteAsset* asset = sprites ? sprites->GetSprite(sid) : nullptr;
  if (eng::GameObject* pic = icon->Find("Sprite"))
    if (auto* s = pic->GetComponent<eng::ui::Sprite>(); s && asset) asset->ApplyTo(*s);
  if (eng::GameObject* label = icon->Find("Count"))
    if (auto* l = label->GetComponent<eng::ui::Label>()) l->setText(std::to_string(count));
  if (auto* tip = icon->GetComponent<ClickTipOnCollider>()) tip->Initialization(caller, sid, false, false);
  return icon;
}

void RepositionGrid(eng::GameObject* go) {
  if (auto* g = go ? go->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

}  // namespace

// ---- A mission row ----

void DailyQuestItem::VisitFields(eng::FieldVisitor& v) {
  // Lists only the references to other objects; tweenUnitSid, data, find and qId are left out
  // because Init fills them from the mission.
  v.Field("itemNeedHave", itemNeedHave);
  v.Field("description", description);
  v.Field("rewardLabel", rewardLabel);
  v.Field("sprite", sprite);
  v.Field("complete", complete);
  v.Field("reward", reward);
  v.Field("rewardItem", rewardItem);
  v.Field("rewardGrid", rewardGrid);
  v.Field("helpButton", helpButton);
}

void DailyQuestItem::Awake() {
  // The template is only there to be copied by Init and must not show as a reward itself.
  if (rewardItem) rewardItem->SetActive(false);
  BindClick(helpButton, [this] { Help(); });
}

void DailyQuestItem::Init(int itemNum) {
  DailyQuestManager* m = DailyQuestManager::instance();
  if (rewardLabel) rewardLabel->setText(Text(DailyQuestWindow::kRewardsKey));
  qId = m->GetQuestIdByNumber(itemNum);
  const json::value* mission = m->GetQuestItem(qId);
  // A copy, so Help and GoToObject can read the mission later without asking the manager again. A
  // mission that is not found becomes a JSON null.
  data = mission ? *mission : json::value();
  find = eng::json::getInt(data, "find");
  if (description) description->setText(Text(eng::json::getString(data, "description")));
  const int count = m->GetQuestProgress(qId), need = eng::json::getInt(data, "need");
  // Progress reads as have/need: 3 of 5 shows "3/5".
  if (itemNeedHave) itemNeedHave->setText(std::to_string(count) + "/" + std::to_string(need));
  if (sprite && mission) MissionItem::ShowMissionPicture(data, *sprite, kIconSize, false);
  for (const auto& [sid, n] : BonusMap(eng::json::find(data, "bonus")))
    AddRewardIcon(rewardItem, rewardGrid, gameObject(), sid, n);
  RepositionGrid(rewardGrid);
  // Exactly one of the two marks shows: at 5/5 the complete mark, at 4/5 the reward.
  if (complete) complete->SetActive(count >= need);
  if (reward) reward->SetActive(count < need);
  const json::value* map = eng::json::find(data, "map");
  const json::value* target = eng::json::find(data, "target");
  // Picks the ids GoToObject will look for. A filled "map" wins over "target"; a "map" that is
  // present but null takes the whole target list; with no "map" key only the first target counts.
  // So target [12, 15] gives {12, 15} beside "map": null, but {12} without the key. An empty
  // target list in that last case leaves the ids as they were.
  if (map && !map->is_null()) tweenUnitSid = IdsOf(map);
  else if (map && target && !target->is_null()) tweenUnitSid = IdsOf(target);
  else if (target && !target->is_null()) tweenUnitSid = IdsOf(target).empty() ? tweenUnitSid : std::vector<int>{IdsOf(target).front()};
}

// Branches on the mission's "find": 1 leads to a zone or an object on the island, 0 closes the
// window and may lead on to friends or a territory, and other values do nothing.
void DailyQuestItem::Help() {
  const std::string event = eng::json::getString(data, "event");
  const std::vector<std::string> targets = TextsOf(eng::json::find(data, "target"));
  DailyQuestWindow* window = DailyQuestWindow::instance();
  auto close = [window] {
    if (window && window->isShown()) window->CloseWindow();
  };
  if (find == 1 && event == "zone") {
    close();
    if (!targets.empty()) Helper::ZoneHelp(targets.front());
  } else if (find == 1) {
    GoToObject();
  } else if (find == 0) {
    // Closes for each event of this kind. A "state" mission whose first target is "1", or an event
    // not named below, goes no further than this.
    close();
    if (event == "visit") {
      if (FriendsPanel* panel = eng::FindObjectOfType<FriendsPanel>()) panel->OnHelp();
    } else if (event == "state" && !targets.empty() && targets.front() != "1") {
      Helper::TerritoryHelp(targets.front());
    }
  }
}

// Tries the destinations in order and stops at the first that works: an open resource, a unit
// found by the app, the shop, and last the notice that nothing makes the item.
void DailyQuestItem::GoToObject() {
  if (DailyQuestWindow* window = DailyQuestWindow::instance(); window && window->isShown()) window->CloseWindow();
  // True only for "storage" missions; it steers both the search below and the help given to the
  // unit.
  const bool collect = eng::json::getString(data, "event") == "storage";
  Unit* unit = MissionItem::FirstOpenResource(tweenUnitSid);
  App* app = App::instance();
  if (!unit && app) {
    std::vector<std::string> sids;
    for (int id : tweenUnitSid) sids.push_back(std::to_string(id));
    unit = dynamic_cast<Unit*>(app->FindUnitFromHelp(sids, collect, "", "", nullptr));
  }
  if (unit) {
    // Set before OnHelp, so the unit is already the picked one while its help runs.
    if (app) app->pickedUnit = unit->gameObject();
    // Lives on this stack frame: OnHelp may use the pointer during the call but must not keep it.
    OnHelpParameter param;
    param.QuestID = qId;
    param.jsonData = data;
    param.Unit = unit;
    param.Collect = collect;
    unit->OnHelp(&param);
    return;
  }
  // With no ids there is nothing to look up in the shop, and front() below needs at least one.
  if (tweenUnitSid.empty()) return;
  const std::string first = std::to_string(tweenUnitSid.front());
  const json::value* storage = App::GetJsonData("storage");
  const json::value* visible = storage ? eng::json::path(*storage, {first, "visible"}) : nullptr;
  // Only the first id is tried in the shop, and only if its storage entry has "visible" equal to
  // "1".
  if (visible && eng::json::asString(*visible) == "1") {
    WindowManager* wm = WindowManager::instance();
    ShopWindow* shop = wm ? wm->shopWindow() : nullptr;
    if (shop) shop->ShowWindow();
    Helper::GoToShop(shop, first);
    return;
  }
  MissionItem::ShowNothingMakesIt(first);
}

// ---- The window ----

DailyQuestWindow* DailyQuestWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<DailyQuestWindow>(kTemplateName) : nullptr;
}

void DailyQuestWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("missionItem", missionItem);
  v.Field("rewardItem", rewardItem);
  v.Field("stageArrows", stageArrows);
  v.Field("missionGrid", missionGrid);
  v.Field("rewardGrid", rewardGrid);
  v.Field("time", time);
  v.Field("emptyLabel", emptyLabel);
  v.Field("okButton", okButton);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("stageLabel", stageLabel);
  v.Field("getRewardLabel", getRewardLabel);
  v.Field("kingShopButtonLabel", kingShopButtonLabel);
  v.Field("kingShopDescriptionLabel", kingShopDescriptionLabel);
  v.Field("full", full);
  v.Field("empty", empty);
  v.Field("back", back);
  v.Field("particlesForPersonage", particlesForPersonage);
  v.Field("characterSprite", characterSprite);
  v.Field("closeButton", closeButton);
  v.Field("kingShopButton", kingShopButton);
}

void DailyQuestWindow::Awake() {
  // Initialization copies these two templates and PlaceEffect copies the particles below; the
  // originals stay hidden.
  if (missionItem) missionItem->SetActive(false);
  if (rewardItem) rewardItem->SetActive(false);
  for (eng::GameObject* p : particlesForPersonage)
    if (p) p->SetActive(false);
  BindClick(closeButton, [this] { CloseWindow(); });
  BindClick(kingShopButton, [this] { OpenKingShopWindow(); });
}

void DailyQuestWindow::Start() {
  auto set = [](eng::ui::Label* l, const char* key) {
    if (l) l->setText(Text(key));
  };
  set(titleLabel, kTitleKey);
  set(descriptionLabel, kDescriptionKey);
  for (eng::ui::Label* l : stageLabel) set(l, kStageKey);
  set(getRewardLabel, kGetRewardKey);
  set(kingShopButtonLabel, kShopKey);
  set(kingShopDescriptionLabel, kShopDescriptionKey);
  set(okButton, kOkKey);
}

void DailyQuestWindow::OpenWindow() {
  const int stage = DailyQuestManager::instance()->stage;
  // Stages 1 to 3 are running and 4 is the finished day; with another value the window stays
  // closed.
  if (stage < 1 || stage > 4) return;
  // Activating and joining the open windows come before Initialization, because the fire routine
  // it starts runs only while the window is active and the count of open windows is one.
  gameObject()->SetActive(true);
  SwitchCamera(true);
  AddToOpenWindows();
  Initialization();
}

void DailyQuestWindow::Initialization() {
  Clear();
  DailyQuestManager* m = DailyQuestManager::instance();
  if (characterSprite) {
    // Loaded at each opening and released in CloseWindow; if loading fails, the picture's object
    // is hidden.
    characterSprite->Load(kKingPicture);
    characterSprite->gameObject()->SetActive(characterSprite->loaded());
  }
  // Stops an earlier run first, so that a repeated Initialization does not leave two fires going.
  StopCoroutine("FireAnimation");
  StartCoroutine(FireAnimation(), "FireAnimation");
  LayOut(m->stage == 4 ? kDoneHeight : kStageHeight);
  if (m->stage == 4) {
    if (back) back->SetDimensions(kWidth, kDoneHeight);
    if (empty) empty->SetActive(true);
    if (full) full->SetActive(false);
    if (emptyLabel) emptyLabel->setText(Text(kDayDoneKey));
    // The finished day has no rows, rewards or countdown, so it leaves before the timer is
    // subscribed.
    return;
  }
  if (back) back->SetDimensions(kWidth, kStageHeight);
  if (empty) empty->SetActive(false);
  if (full) full->SetActive(true);
  // Stages count from 1 and arrows from 0: stage 2 lights stageArrows[1].
  for (std::size_t i = 0; i < stageArrows.size(); ++i)
    if (stageArrows[i]) stageArrows[i]->SetActive(int(i) == m->stage - 1);
  for (int i = 0; i < m->MissionCount() && missionItem; ++i) {
    eng::GameObject* row = eng::Instantiate(missionItem, missionGrid ? missionGrid : gameObject());
    row->SetActive(true);
    row->setName("Mission" + std::to_string(i));
    // Recorded so that Clear can destroy the row at the next pass or on closing.
    dataToClear.push_back(row);
    if (auto* item = row->GetComponent<DailyQuestItem>()) item->Init(i);
  }
  for (const auto& [sid, count] : m->StageBonus())
    if (eng::GameObject* icon = AddRewardIcon(rewardItem, rewardGrid, gameObject(), sid, count)) dataToClear.push_back(icon);
  RefreshTime();
  ShowTime();
  // Drops the previous subscription before adding one; with two, leftTime would fall by 2 on each
  // tick.
  Timer::OnTick().Remove(tickToken_);
  tickToken_ = Timer::OnTick().Add([this] { Tick(); });
  // The grids are arranged last, once the rows and icons are in them.
  RepositionGrid(missionGrid);
  RepositionGrid(rewardGrid);
}

// Positions are measured from the centre of the background. At height 656 the title's parent sits
// at y 318 and the OK button at -356; at 480 they sit at 230 and -268.
void DailyQuestWindow::LayOut(float height) {
  // The title, the king and the OK button sit on the background's edges, whichever its height.
  if (titleLabel && titleLabel->gameObject()->parent())
    titleLabel->gameObject()->parent()->setLocalPosition({kTitleX, height / 2 - 10, 0});
  if (characterSprite) characterSprite->gameObject()->setLocalPosition({kKingX, height / 2 - 28, 0});
  if (closeButton) closeButton->setLocalPosition({0, -height / 2 - 28, 0});
}

void DailyQuestWindow::Clear() {
  for (eng::GameObject* go : dataToClear)
    if (go) eng::Destroy(go);
  // Emptied so that the next Clear does not touch objects already destroyed.
  dataToClear.clear();
}

void DailyQuestWindow::CloseWindow() {
  if (characterSprite) characterSprite->Release();
  StopCoroutine("FireAnimation");
  Clear();
  SwitchCamera(false);
  // The tick callback captures this window, so it must not outlast the closing.
  Timer::OnTick().Remove(tickToken_);
  tickToken_ = 0;
  gameObject()->SetActive(false);
  RemoveFromOpenWindows();
}

// Counts down locally, taking a tick as one second, and stops at zero; the clock is read only in
// RefreshTime.
void DailyQuestWindow::Tick() {
  if (leftTime > 0) --leftTime;
  ShowTime();
}

void DailyQuestWindow::RefreshTime() {
  const UnixTime* clock = UnixTime::instance();
  // Seconds from now to the clock's next day, held at zero if that has passed; without a clock it
  // is zero too.
  leftTime = clock ? int(std::max<std::int64_t>(0, clock->GetTommorowTime() - clock->GetNowTime())) : 0;
}

std::string DailyQuestWindow::TimeText(int seconds) { return TimeConverter::timeToString(std::max(0, seconds)); }

void DailyQuestWindow::ShowTime() {
  if (time) time->setText(TimeText(leftTime));
}

void DailyQuestWindow::OpenKingShopWindow() {
  WindowManager* wm = WindowManager::instance();
  auto* shop = wm ? wm->GetTyped<UniqueShopWindow>("UniqueShopWindow") : nullptr;
  if (!shop) return;
  shop->gameObject()->SetActive(true);
  shop->InitWindow(kShopCurrency, kShopKey, kCoinName, {}, "", "");
}

void DailyQuestWindow::PlaceEffect(int which, eng::Vec2 at) {
  // An index past the end of the list gives no template, and nothing is placed; a negative one is
  // not caught, so callers pass 0 or 1.
  eng::GameObject* templ = which < int(particlesForPersonage.size()) ? particlesForPersonage[std::size_t(which)] : nullptr;
  if (!templ || !characterSprite) return;
  // A child of the king's picture, so the position is relative to it and follows it when LayOut
  // moves it.
  eng::GameObject* fx = eng::Instantiate(templ, characterSprite->gameObject());
  fx->setLocalPosition({at.x, at.y, 0});
  fx->SetActive(true);
  for (eng::ParticleEmitter* e : fx->GetComponentsInChildren<eng::ParticleEmitter>(true)) e->sortingLayer = "UnderAll";
  // Each spark goes once it has burnt out.
  eng::Destroy(fx, 2.0f);
}

// A round waits 3.5 s and then, with even odds, places one small spark or the row of four. The row
// adds 4 x 0.7 = 2.8 s, so rounds start 3.5 or 6.3 s apart. The condition is checked only between
// rounds, and once it fails the routine ends until Initialization starts it again.
eng::Routine DailyQuestWindow::FireAnimation() {
  while (gameObject()->activeInHierarchy() && OpenWindowCount() == 1) {
    co_await eng::Wait(kFireWait);
    if (std::uniform_int_distribution<int>(0, 1)(Rng()) == 0) {
      PlaceEffect(0, kSmallFire);
      continue;
    }
    for (eng::Vec2 at : kFireRow) {
      PlaceEffect(1, at);
      co_await eng::Wait(kFireStep);
    }
  }
}

// Covers the whole daily quest group, with the manager, the sender and its mark, not just the
// window.
void RegisterDailyQuestComponents() {
  eng::ComponentTypes::Register<DailyQuestManager>();
  eng::ComponentTypes::Register<DailyQuestWindow>();
  eng::ComponentTypes::Register<DailyQuestItem>();
  eng::ComponentTypes::Register<DailySender>();
  eng::ComponentTypes::Register<DailyQuestSample>();
}

}  // namespace sky
