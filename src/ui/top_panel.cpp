/*
 * Keeps the HUD in step with the game's state: counters, badges, the quest and offer strips, the
 * bank bonus countdown and the view of a friend's world. Start lays the panel out for the treasure
 * island, a friend's world or the home world, takes a snapshot of the stock and only then
 * subscribes to updates. From there stock updates lead to Refresh, which compares the stock with
 * the snapshot and rolls changed numbers in coroutines. The strips are brought up to date by
 * difference: entries still valid stay, ended ones go and new ones are added. The bank entry
 * shares the offer strip but follows its own countdown, built on endTime and leftTime. OnDestroy
 * saves the achievement count and drops the subscriptions.
 */
#include "ui/top_panel.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/gfx/image.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/net/http.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "events/event_system_manager.h"
#include "progression/helper.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "social/friend_photo.h"
#include "social/friend_territory_scroll_item.h"
#include "social/friends_panel.h"
#include "social/social_networking.h"
#include "stock/material_search.h"
#include "stock/stock.h"
#include "save/user_controller.h"
#include "tutorial/arrow_ui_tip.h"
#include "events/event_icon_manager.h"
#include "ui/hud_strip_items.h"
#include "ui/lithe_window.h"
#include "ui/reward_button.h"
#include "ui/territory_help_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {

// Marks the bank entry of the offer strip. UpdateSalesScroll passes over items of this type, since
// the entry has no record among the offers and would otherwise be deleted as ended.
constexpr const char* kBankAction = "bankAction";

// Gives 0 while there is no Stock, so the counters show 0 instead of failing.
int count(int sid) {
  const Stock* s = Stock::instance();
  return s ? s->GetMaterialCount(sid) : 0;
}

const UserController* user() { return UserController::instance(); }

// Without a UserController the scene counts as an ordinary world.
bool treasureIsland() {
  const UserController* uc = user();
  return uc && uc->isTreasureIsland == 1;
}

// Fields a scene leaves unset are null here. This helper and those below accept null, so callers
// need no test of their own.
void setLabel(eng::ui::Label* l, const std::string& t) {
  if (l) l->setText(t);
}

void setActive(eng::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

eng::ui::TweenPosition* posTween(eng::GameObject* g) { return g ? g->GetComponent<eng::ui::TweenPosition>() : nullptr; }

void playTween(eng::ui::Tweener* t, bool forward) {
  if (t) t->Play(forward);
}

eng::ui::ScrollView* scrollOf(eng::ui::Grid* grid) {
  return grid ? grid->GetComponentInParent<eng::ui::ScrollView>() : nullptr;
}

// The panel that clips a strip sits on the same object as its scroll view, not on the grid.
eng::ui::Panel* panelOf(eng::ui::Grid* grid) {
  auto* sv = scrollOf(grid);
  return sv ? sv->GetComponent<eng::ui::Panel>() : nullptr;
}

// Entry 0 of the configuration's "money", or null.
const json::value* money() {
  // The section may be a list or an object with the key "0": [{...}] and {"0": {...}} give the
  // same entry. An empty list counts as no entry.
  const json::value* m = App::GetJsonData("money");
  if (!m) return nullptr;
  if (m->is_array()) return m->get_array().empty() ? nullptr : &m->get_array()[0];
  if (m->is_object()) return eng::json::find(*m, "0");
  return nullptr;
}

std::int64_t now() {
  const UnixTime* t = UnixTime::instance();
  return t ? t->GetNowTime() : 0;
}

}  // namespace

TopPanel* TopPanel::instance() { return eng::SceneInstance<TopPanel>::Get(); }

void TopPanel::VisitFields(eng::FieldVisitor& v) {
  v.Field("camera", camera);
  v.Field("questScrollItemTemplate", questScrollItemTemplate);
  v.Field("saleScrollItemTemplate", saleScrollItemTemplate);
  v.Field("questsGrid", questsGrid);
  v.Field("salesGrid", salesGrid);
  v.Field("chooseFurryTip", chooseFurryTip);
  v.Field("getAchievementLabel", getAchievementLabel);
  v.Field("getAchievementPanel", getAchievementPanel);
  v.Field("achLabel", achLabel);
  v.Field("rewLabelMain", rewLabelMain);
  v.Field("rewLabelSub", rewLabelSub);
  v.Field("bottomButtons", bottomButtons);
  v.Field("deactivateElements", deactivateElements);
  v.Field("activateElements", activateElements);
  v.Field("friendTerritoriesPanel", friendTerritoriesPanel);
  v.Field("frTerritoryScrollItem", frTerritoryScrollItem);
  v.Field("holdButton", holdButton);
  v.Field("settingsButtonHome", settingsButtonHome);
  v.Field("homeButton", homeButton);
  v.Field("homeButtonLabel", homeButtonLabel);
  v.Field("requestFriendsCounter", requestFriendsCounter);
  v.Field("achCountObj", achCountObj);
  v.Field("collCountObj", collCountObj);
  v.Field("rewardButton", rewardButton);
  v.Field("holdLabel", holdLabel);
  v.Field("travelStockLabel", travelStockLabel);
  v.Field("stopButton", stopButton);
  v.Field("friendsLabel", friendsLabel);
  v.Field("collectionsLabel", collectionsLabel);
  v.Field("rewardsLabel", rewardsLabel);
  v.Field("mapLabel", mapLabel);
  v.Field("stockLabel", stockLabel);
  v.Field("shopLabel", shopLabel);
  v.Field("addMeLabel", addMeLabel);
  v.Field("expLabel", expLabel);
  v.Field("honeyLabel", honeyLabel);
  v.Field("coinsLabel", coinsLabel);
  v.Field("gemsLabel", gemsLabel);
  v.Field("furryLabel", furryLabel);
  v.Field("userLevel", userLevel);
  v.Field("expProgressBar", expProgressBar);
  v.Field("honeyProgressBar", honeyProgressBar);
  v.Field("stockCapacityPanel", stockCapacityPanel);
  v.Field("stockCapacityLabel", stockCapacityLabel);
  v.Field("fillCapacitySprite", fillCapacitySprite);
  v.Field("friendPhoto", friendPhoto);
  v.Field("friendLevelLabel", friendLevelLabel);
  v.Field("friendNameLabel", friendNameLabel);
  v.Field("showTime", showTime);
  v.Field("coins", coins);
  v.Field("rubies", rubies);
  v.Field("exp", exp);
  v.Field("efir", efir);
  v.Field("stock", stock);
  v.Field("islandStock", islandStock);
  v.Field("friendPanel", friendPanel);
  v.Field("rubiesLoss", rubiesLoss);
  v.Field("stockShine", stockShine);
  v.Field("roundForStock", roundForStock);
  v.Field("labelForStock", labelForStock);
  v.Field("guestActionsLabel", guestActionsLabel);
  v.Field("freeGusetsActions", freeGusetsActions);
  v.Field("HelpArrow", HelpArrow);
  v.Field("bankCoinsBonusMark", bankCoinsBonusMark);
  v.Field("bankGemsBonusMark", bankGemsBonusMark);
  v.Field("showEventButton", showEventButton);
  v.Field("adsIcon", adsIcon);
}

// ---- set-up and end ----

void TopPanel::Start() {
  // Quests found by the first pass were open before the scene started, so they get no "new" icon.
  // UpdateQuestScroll clears the flag at its end.
  firstCallUpdateQuestScroll = true;
  setLabel(friendsLabel, Text("flash:1382952380181"));
  setLabel(collectionsLabel, Text("flash:1382952379800"));
  setLabel(rewardsLabel, Text("flash:1396961879671"));
  setLabel(mapLabel, Text("flash:1396961967928"));
  setLabel(stockLabel, Text("flash:1382952379767"));
  setLabel(shopLabel, Text("flash:1382952379765"));
  setLabel(addMeLabel, Text("flash:1415782880933"));
  setLabel(travelStockLabel, Text("storage:816:title"));
  setLabel(holdLabel, Text("flash:1408027518943"));
  if (friendPhoto)
    if (const MaterialSpriteManager* sprites = MaterialSpriteManager::instance(); sprites && !sprites->standartFbPhoto.empty())
      friendPhoto->Load(sprites->standartFbPhoto);
  setLabel(homeButtonLabel, Text("flash:1382952379764"));
  setLabel(getAchievementLabel, Text("flash:1450192409667"));

  const bool treasure = treasureIsland();
  const bool inFriend = App::InFriendWorld();
  if (eng::ui::Panel* p = panelOf(salesGrid)) {
    if (treasure)
      p->SetClipRegion(371, 61, 390, 296);
    else
      // Four whole icons, down to the reward button's caption.
      p->SetClipRegion(371, -10, 390, 440);
  }
  if (travelStockLabel) setActive(travelStockLabel->gameObject()->parent(), treasure);
  if (!treasure)
    if (auto* sv = scrollOf(salesGrid)) sv->SetEnabled(true);

  // The count saved by OnDestroy in the previous scene. It goes through CheckAchLabel, so a saved
  // 0 also hides the badge.
  achCount = eng::Prefs::GetInt("achCount", 0);
  CheckAchLabel(achCount);
  questScrollItems.clear();

  // The treasure island is tested first, so it wins if both conditions hold. In the home world
  // neither branch runs and the scene's own active states stand.
  if (treasure) {
    for (auto* g : bottomButtons) setActive(g, false);
    setActive(homeButton, true);
    setActive(holdButton, true);
    if (homeButton)
      if (eng::GameObject* boom = homeButton->Find("BoomButton")) boom->SetActive(true);
  } else if (inFriend) {
    for (auto* g : deactivateElements) setActive(g, false);
    for (auto* g : activateElements) setActive(g, true);
    const eng::Scene* scene = eng::SceneManager::GetActiveScene();
    if (!scene || scene->name() != "ZozudaIsland") setActive(friendTerritoriesPanel, true);
    StartCoroutine(UpdateFriendInfo(), "UpdateFriendInfo");
    UpdateFriendTerritories();
  }
  // Forward in a friend's world and backward elsewhere, so the button returns to its starting
  // place at home.
  playTween(posTween(settingsButtonHome), inFriend);

  StartCoroutine(FillPositions(), "FillPositions");
  // Must come before the subscription to stock updates: Refresh compares against the values stored
  // here, and without them the first update would roll the counters from stale numbers.
  InitRefresh();
  if (const QuestManager* quests = QuestManager::instance())
    UpdateQuestScroll(quests->openQuests);
  else
    UpdateQuestScroll(OpenQuests{});

  // Guards against a second subscription if Start runs again, which would make one stock change
  // call Refresh twice.
  if (!subscribed_) {
    subscribed_ = true;
    stockToken_ = Stock::OnUpdate().Add({this, "Refresh"}, [this] { Refresh(); });
    if (QuestManager* qm = QuestManager::instance()) {
      // Kept as a handle so that OnDestroy can tell whether this manager still exists before it
      // removes the mission handler.
      questManager_ = qm;
      missionToken_ = qm->MissionCompleteEvent.Add(
          {this, "missionsHandler"}, [this](void* sender, const MissionEventArgs& e) { missionsHandler(sender, e); });
    }
  }
  CheckBonuseLevels();
  // After a clock sync the countdown is worked out anew from endTime. The token doubles as the
  // mark that both of these subscriptions are in place.
  if (!syncToken_) {
    syncToken_ = UnixTime::OnServerTimeSync().Add({this, "RefreshTime"}, [this] { RefreshTime(); });
    eventToken_ = EventSystemManager::onEventEndOrStart().Add({this, "LoadEventInfo"}, [this] { LoadEventInfo(); });
  }
}

void TopPanel::OnDestroy() {
  eng::Prefs::SetInt("achCount", achCount);
  if (subscribed_) {
    Stock::OnUpdate().Remove(stockToken_);
    UnixTime::OnServerTimeSync().Remove(syncToken_);
    EventSystemManager::onEventEndOrStart().Remove(eventToken_);
    // The quest engine usually ends with the scene too; if it outlives the panel it must not call it.
    if (auto* qm = static_cast<QuestManager*>(questManager_.get())) qm->MissionCompleteEvent.Remove(missionToken_);
    // Cleared together with subscribed_, so a later Start would subscribe afresh.
    syncToken_ = eventToken_ = missionToken_ = 0;
    subscribed_ = false;
  }
}

// ---- counters ----

void TopPanel::SetExpLabel(int value) {
  // The label shows the total against the next limit, while the bar shows progress within the
  // current level. With prevNeedExp 100, needExp 300 and a value of 150 the label reads "150/300"
  // and the bar stands at (150 - 100) / 200 = 0.25.
  const UserController* uc = user();
  const int needExp = uc ? uc->needExp : 0;
  const int prev = uc ? uc->prevNeedExp : 0;
  setLabel(expLabel, std::to_string(value) + "/" + std::to_string(needExp));
  if (expProgressBar) {
    // A level whose bounds coincide would divide by zero; show it full instead.
    const int span = needExp - prev;
    expProgressBar->setFillAmount(span != 0 ? float(double(value - prev) / double(span)) : 1.0f);
  }
}

void TopPanel::SetFurryAndLevel() {
  // The label shows busy out of total: with furryNumber 5 and two entries in freeFurry it reads
  // "3/5".
  const UserController* uc = user();
  const int number = uc ? uc->furryNumber : 0;
  const int free = uc ? int(uc->freeFurry.size()) : 0;
  setLabel(furryLabel, std::to_string(number - free) + "/" + std::to_string(number));
  setLabel(userLevel, std::to_string(uc ? uc->userLevel : 0));
}

void TopPanel::InitRefresh() {
  // Writes the numbers straight to the labels, without a roll, and remembers them as the base for
  // the next Refresh.
  coinsOld = count(Stock::COINS);
  expOld = count(Stock::EXP);
  honeyOld = count(Stock::FANTASY);
  gemsOld = count(Stock::GEMS);
  setLabel(coinsLabel, std::to_string(coinsOld));
  setLabel(honeyLabel, std::to_string(honeyOld));
  setLabel(gemsLabel, std::to_string(gemsOld));
  SetExpLabel(expOld);
  SetFurryAndLevel();
  if (honeyProgressBar) honeyProgressBar->setFillAmount(1);
}

void TopPanel::Refresh() {
  struct Counter {
    int id;
    int* old;
    std::function<void(int)> action;
  };
  // Ties a stock id to its remembered value and to the code that shows it. The table lives only
  // for this call, but refreshIter takes its action by value, so a roll that outlasts Refresh
  // keeps its own copy.
  const Counter counters[] = {
      {Stock::COINS, &coinsOld, [this](int v) { setLabel(coinsLabel, std::to_string(v)); }},
      {Stock::EXP, &expOld, [this](int v) { SetExpLabel(v); }},
      {Stock::FANTASY, &honeyOld,
       [this](int v) {
         setLabel(honeyLabel, std::to_string(v));
         if (honeyProgressBar) honeyProgressBar->setFillAmount(1);
       }},
      {Stock::GEMS, &gemsOld, [this](int v) { setLabel(gemsLabel, std::to_string(v)); }},
  };
  for (const Counter& c : counters) {
    const int now = count(c.id);
    if (now != *c.old) {
      // The roll starts from the remembered amount, not from the number on the label. If a roll
      // from 100 to 200 is cut short by a change to 250, the new one starts at 200.
      addGamRoutine(c.id, refreshIter(c.id, now, *c.old, now - *c.old, kRollSeconds, c.action));
      if (c.id == Stock::FANTASY && honeyLabel)
        if (auto* tc = honeyLabel->GetComponent<eng::ui::TweenColor>()) {
          // Sent back to the start first, so a flash still playing from the previous change begins
          // again.
          tc->setTweenFactor(0);
          tc->Play(true);
        }
    }
    *c.old = now;
    if (c.id == Stock::EXP) {
      const int needExp = user() ? user()->needExp : 0;
      // The limit can change while the amount does not, and then no roll would redraw the text
      // after the slash. The remembered value was updated just above, so expOld is already the new
      // amount.
      if (needExp != expLimitOld) SetExpLabel(expOld);
      expLimitOld = needExp;
    }
  }
  SetFurryAndLevel();
}

void TopPanel::addGamRoutine(int id, eng::Routine routine) {
  // One roll per counter: two running at once would write different numbers to the same label in
  // turn.
  if (auto it = gams_cor.find(id); it != gams_cor.end()) {
    StopCoroutine(it->second);
    gams_cor.erase(it);
  }
  // Stored before it starts: a roll that ends in its first step removes its own entry.
  const std::string name = "refreshIter" + std::to_string(id);
  auto& slot = gams_cor[id];
  slot = StartCoroutine(std::move(routine), name);
  // A roll that is over by now needs no entry; the map holds the running ones.
  if (!IsRunning(slot)) gams_cor.erase(id);
}

eng::Routine TopPanel::refreshIter(int id, int fin_value, int start_value, int delta, float time,
                                   std::function<void(int)> action) {
  // The wait keeps the erase calls below out of the first step, so addGamRoutine has stored the
  // handle before this routine removes it.
  co_await eng::NextFrame();
  const float step = kRollStep;
  int current = start_value;
  const int steps = static_cast<int>(time / step);
  int increment = delta;
  // Integer division drops the remainder, and the closing call makes up for it. If time were 2 and
  // the step 0.25, there would be 8 steps: a delta of 100 gives 12 per step, eight additions reach
  // 96 above the start, and the last call shows the exact 100.
  if (steps >= 1) increment = delta / steps;
  float elapsed = 0;
  // The change is smaller than the number of steps, so the increment came out as 0 (a delta of 7
  // over 8 steps). Rolling would show no movement, so the final value is set at once.
  if (std::abs(increment) < 1) {
    action(fin_value);
    gams_cor.erase(id);
    co_return;
  }
  while (elapsed < time) {
    current += increment;
    action(static_cast<int>(std::floor(static_cast<float>(current))));
    co_await eng::Wait(step);
    elapsed += step;
  }
  // Lands on the exact amount, whatever the rounding of the increment left over.
  action(fin_value);
  gams_cor.erase(id);
}

// Gives the cached world position of a counter; an id without a counter of its own goes to the
// stock button. The caches are filled by FillPositions about a second after Start and hold their
// initial values until then.
eng::Vec3 TopPanel::GetPosition(int sid) const {
  switch (sid) {
    case Stock::FANTASY: return efirPos;
    case Stock::COINS: return coinsPos;
    case Stock::EXP: return expPos;
    case Stock::GEMS: return rubiesPos;
    default: return stockPos;
  }
}

eng::Vec3 TopPanel::GetPixelPosition(int sid) const {
  switch (sid) {
    case Stock::FANTASY: return efirPixelPos;
    case Stock::COINS: return coinsPixelPos;
    case Stock::EXP: return expPixelPos;
    case Stock::GEMS: return rubiesPixelPos;
    // The treasure island has a stock button of its own, so materials are sent to its screen
    // position there.
    default: return treasureIsland() ? islandStockPixelPos : stockPixelPos;
  }
}

void TopPanel::CheckAchLabel(int count_) {
  int previous = 0;
  if (achLabel) {
    // The template gives the label a number; anything else counts as 0.
    auto parsed = eng::json::parseInt64(achLabel->text());
    // The old number has to be read before the label is overwritten below, because the label is
    // the only place it is taken from.
    previous = parsed ? static_cast<int>(*parsed) : 0;
  }
  achCount = count_;
  setLabel(achLabel, std::to_string(count_));
  if (count_ == 0) {
    setActive(achCountObj, false);
    return;
  }
  setActive(achCountObj, true);
  // The panel announces a rise only: from 3 to 5 it may open, from 5 to 4 it does not. The
  // two-second limit keeps the saved count that Start restores from being announced as news while
  // the level is still fresh.
  if (treasureIsland() || App::InFriendWorld() || previous >= count_ || panelOpened || !NoWindowOpen() ||
      eng::Time::timeSinceLevelLoad() < 2.0)
    return;
  // panelOpened turns true half a second into the routine, so this flag covers the gap and keeps a
  // second routine from starting in it.
  if (!IsShowGetAchievmentRoutineRun) StartCoroutine(ShowAchievementPanel(), "ShowAchievementPanel");
}

eng::Routine TopPanel::ShowAchievementPanel() {
  // The workers' counter slides away while the panel slides in, and both go back about five
  // seconds later. A scene without the counter or the panel just skips that part, since the
  // helpers accept null.
  IsShowGetAchievmentRoutineRun = true;
  eng::GameObject* workers = furryLabel ? furryLabel->gameObject()->parent() : nullptr;
  playTween(posTween(workers), false);
  setActive(getAchievementPanel, true);
  playTween(posTween(getAchievementPanel), true);
  co_await eng::Wait(0.5);
  panelOpened = true;
  co_await eng::Wait(4.5);
  playTween(posTween(workers), true);
  playTween(posTween(getAchievementPanel), false);
  // Leaves the return tween half a second to play before the panel is switched off.
  co_await eng::Wait(0.5);
  setActive(getAchievementPanel, false);
  panelOpened = false;
  co_await eng::NextFrame();
  IsShowGetAchievmentRoutineRun = false;
}

void TopPanel::CheckCollLabel(int count_) {
  if (count_ == 0) {
    setActive(collCountObj, false);
    return;
  }
  setActive(collCountObj, true);
  // On the treasure island the badge is shown but its number is left as it was.
  if (!treasureIsland() && collCountObj)
    if (auto* l = collCountObj->GetComponentInChildren<eng::ui::Label>(true)) l->setText(std::to_string(count_));
}

void TopPanel::StockButtonShine(bool shine) { setActive(stockShine, shine); }

void TopPanel::StockButtonLabel(bool on, const std::string& text) {
  // Both parts are needed; with either one unset the badge is left alone. Switching it off keeps
  // the old text, which is replaced at the next switch-on.
  if (!labelForStock || !roundForStock) return;
  roundForStock->SetActive(on);
  if (on) labelForStock->setText(text);
}

void TopPanel::UpdateFreeGuestActions() {
  setLabel(guestActionsLabel, std::to_string(count(285)));
  const Stock* s = Stock::instance();
  const int n = s ? s->freeGuestFantasy : 0;
  // Lights the first n marks and darkens the rest: with n = 2 and five marks, indexes 0 and 1 are
  // on. An n above the number of marks lights them all.
  for (int i = int(freeGusetsActions.size()) - 1; i >= 0; --i) setActive(freeGusetsActions[i], i < n);
}

eng::Routine TopPanel::Add(float temp) {
  // The stock is read after the wait, so the label shows the amount and limit of that moment,
  // while the bar uses the amount the caller passed in a second earlier. With 30 passed in and a
  // limit of 120 the bar stands at 0.25.
  co_await eng::Wait(1.0);
  const Stock* s = Stock::instance();
  if (!s) co_return;
  // An unset limit would divide by zero; the bar shows full then.
  if (fillCapacitySprite) fillCapacitySprite->setFillAmount(s->limit != 0 ? temp / float(s->limit) : 1.0f);
  setLabel(stockCapacityLabel, std::to_string(s->value) + "/" + std::to_string(s->limit));
}

void TopPanel::FixedUpdate() {
  // A countdown that fires once. With showTime 0.03 and a time step of 0.02 the first call leaves
  // 0.01, the second crosses zero and starts the slide, and from then on this line returns.
  // Setting showTime above 0 arms it again.
  if (showTime <= 0) return;
  const float dt = float(eng::Time::fixedDeltaTime());
  if (showTime - dt <= 0 && stockCapacityPanel) {
    const eng::Vec3 p = stockCapacityPanel->localPosition();
    eng::GameObject* parent = gameObject()->parent();
    // The panel slides up to y = 500 in its parent's space, and the parent is switched off when
    // the slide ends, not before, or the movement would not be seen.
    eng::Tweens::MoveTo(stockCapacityPanel, {p.x, 500, p.z}, 1.0f, eng::Space::Local)
        .owner(this)
        .onComplete([parent] {
          if (parent) parent->SetActive(false);  // the parent's answer to "Disable"
        });
  }
  showTime -= dt;
}

eng::Routine TopPanel::FillPositions() {
  co_await eng::Wait(1.0);
  // The three arrays run in parallel, so an entry added to one needs its partner at the same index
  // in the others and a higher loop bound. Positions are read once; a counter that moves later
  // keeps its old entry.
  eng::GameObject* objs[] = {coins, rubies, exp, efir, stock};
  eng::Vec3* world[] = {&coinsPos, &rubiesPos, &expPos, &efirPos, &stockPos};
  eng::Vec3* pixel[] = {&coinsPixelPos, &rubiesPixelPos, &expPixelPos, &efirPixelPos, &stockPixelPos};
  for (int i = 0; i < 5; ++i) {
    if (!objs[i]) continue;
    *world[i] = objs[i]->position();
    // Without a camera the world positions are still filled, but the pixel positions keep their
    // initial values.
    if (camera) *pixel[i] = camera->WorldToScreenPoint(*world[i]);
  }
  if (islandStock && camera) islandStockPixelPos = camera->WorldToScreenPoint(islandStock->position());
}

void TopPanel::KostulUpdate() {
  EventIconManager* icon = EventIconManager::instance();
  if (App::InFriendWorld() || !icon->IsCanShowIcon()) return;
  // Either shows the event icon now or hides the button and leaves a routine waiting for the
  // windows to close. That routine calls back here, so the conditions above are tested afresh.
  if (NoWindowOpen()) {
    icon->OnIcon();
    return;
  }
  setActive(showEventButton, false);
  // One waiting routine is enough: it checks again every second until no window is open.
  if (!kostul_ || !IsRunning(kostul_)) kostul_ = StartCoroutine(KostulRoutine(), "KostulRoutine");
}

eng::Routine TopPanel::KostulRoutine() {
  do {
    co_await eng::Wait(1.0);
  } while (!NoWindowOpen());
  // Cleared before the call, since this routine has not ended yet and KostulUpdate could take it
  // for one that is still waiting.
  kostul_ = {};
  KostulUpdate();
}

void TopPanel::EventButtonPress() { EventSystemManager::instance()->ShowWindow(); }

// ---- quest strip ----

void TopPanel::ResetStrip(eng::ui::Grid* grid) {
  if (!grid) return;
  // The layout comes first, so the scroll view is reset against the new extent of the content.
  grid->Reposition();
  if (auto* sv = scrollOf(grid)) sv->ResetPosition();
}

void TopPanel::SetStripScrollBar(eng::ui::Grid* grid, float value) {
  auto* sv = scrollOf(grid);
  if (!sv) return;
  // The vertical bar is preferred; the horizontal one is used when there is no vertical bar.
  if (eng::ui::ProgressBar* bar = sv->verticalScrollBar.get())
    bar->setValue(value);
  else if (eng::ui::ProgressBar* hbar = sv->horizontalScrollBar.get())
    hbar->setValue(value);
}

// Brings the strip in line with the open quests: icons of closed quests are removed, those of
// quests still open are kept, and missing ones are created if the quest belongs to the current
// scene. In a friend's world it does nothing, so firstCallUpdateQuestScroll also stays set there.
void TopPanel::UpdateQuestScroll(const OpenQuests& openQuests) {
  if (App::InFriendWorld()) return;
  ResetStrip(questsGrid);
  auto isOpen = [&](const std::string& id) { return openQuests.ContainsKey(id); };
  // Walks over a copy, because the loop erases from the list itself.
  for (auto item : std::vector<eng::Handle<QuestScrollItem>>(questScrollItems)) {
    if (item && isOpen(item->QuestId)) continue;
    std::erase(questScrollItems, item);
    if (item) eng::Destroy(item->gameObject());
  }
  std::erase_if(questScrollItems, [](const eng::Handle<QuestScrollItem>& h) { return !h; });

  const eng::Scene* scene = eng::SceneManager::GetActiveScene();
  // Scenes are matched by number, so a scene whose name is not a number shows no quests.
  const auto sceneNumber = scene ? eng::json::parseInt64(scene->name()) : std::nullopt;
  const json::value* quests = App::GetJsonData("quests");
  // A handler of the add event may open or close quests: the walk goes over the ids as they were.
  std::vector<std::string> ids;
  for (const auto& [id, record] : openQuests) ids.push_back(id);
  for (const std::string& id : ids) {
    const bool has = std::any_of(questScrollItems.begin(), questScrollItems.end(),
                                 [&](const eng::Handle<QuestScrollItem>& h) { return h && h->QuestId == id; });
    if (has) continue;
    // The list of scene numbers a quest belongs to, written as strings or as numbers. In scene
    // "81" a list of ["81", 112] puts the quest on the strip and [112] does not.
    const json::value* dream = quests ? eng::json::path(*quests, {id, "dream"}) : nullptr;
    if (!dream || !dream->is_array()) {
      eng::log::warning("quest " + eng::log::cut(id) + " has no \"dream\" list; not shown on the strip");
      continue;
    }
    bool here = false;
    for (const json::value& v : dream->get_array()) {
      const auto n = v.is_string() ? eng::json::parseInt64(v.get_string())
                                   : (v.is_number() ? std::optional<std::int64_t>(eng::json::asInt64(v)) : std::nullopt);
      if (n && sceneNumber && *n == *sceneNumber) here = true;
    }
    // A quest skipped here gets no item, so the next call looks at it again.
    if (!here || !questScrollItemTemplate || !questsGrid) continue;
    eng::GameObject* go = eng::ui::AddChild(questsGrid->gameObject(), questScrollItemTemplate);
    go->SetActive(true);
    auto* item = go->GetComponent<QuestScrollItem>();
    if (!item) item = go->AddComponent<QuestScrollItem>();
    item->Initialize(id);
    if (!firstCallUpdateQuestScroll) item->ActivateNewIcon();
    // The counter runs down, so an item added later gets a lower number: after 500 comes 499.
    go->setName(std::to_string(sortingQuestName));
    --sortingQuestName;
    // Stored before the event is raised, so a handler that looks through the strip finds the new
    // item.
    questScrollItems.emplace_back(item);
    if (!QuestItemAddEvent.Empty()) QuestItemAddEvent(this, QuestEventArgs{id, go, {}});
  }
  for (auto& h : questScrollItems)
    if (h) h->UpdateObjectName();
  ResetStrip(questsGrid);
  if (!questScrollItems.empty()) StartCoroutine(QuestGridReposition(), "QuestGridReposition");
  firstCallUpdateQuestScroll = false;
}

// Lays the strip out again after the frame has ended, by which time the changes UpdateQuestScroll
// made in that frame have had a chance to take effect. Several runs at once do no harm, as they
// set the same values.
eng::Routine TopPanel::QuestGridReposition() {
  co_await eng::EndOfFrame();
  ResetStrip(questsGrid);
  co_await eng::EndOfFrame();
  SetStripScrollBar(questsGrid, 0);
  if (eng::ui::Panel* p = panelOf(questsGrid)) p->SetClipRegion(-410, 72, 324, 412);
  // Four icons fit without scrolling, so dragging is enabled from the fifth on.
  if (auto* sv = scrollOf(questsGrid)) sv->SetEnabled(questScrollItems.size() > 4);
}

// Passes a completed mission on with the strip's icon attached, and stays silent when the quest
// has no icon here. The arguments come by value, so filling in Item does not touch the sender's
// copy.
void TopPanel::missionsHandler(void*, MissionEventArgs e) {
  if (MissionCompleteEvent.Empty()) return;
  for (auto& h : questScrollItems)
    if (h && h->QuestId == e.QuestID) {
      e.Item = h->gameObject();
      MissionCompleteEvent(this, e);
      return;
    }
}

// ---- offer strip ----

void TopPanel::SortSalesGrid() {
  if (!salesGrid) return;
  // Higher sort order first.
  salesGrid->SortBy([](eng::GameObject* a, eng::GameObject* b) { return Helper::SortUIGridReverse(a, b) < 0; });
}

void TopPanel::UpdateSalesScroll(const SalesRecords& sales) {
  if (!salesGrid) return;
  ResetStrip(salesGrid);
  if (auto* sv = scrollOf(salesGrid)) sv->SetEnabled(true);
  SortSalesGrid();
  std::vector<std::string> present;
  // An item stays if its offer is still listed and no earlier child had the same key. Of two
  // children with one key the first stays and the second goes, as does an item whose offer has
  // ended. Children without a SaleScrollItem are left alone.
  for (eng::GameObject* child : salesGrid->gameObject()->children()) {
    auto* item = child->GetComponent<SaleScrollItem>();
    if (!item || item->actType == kBankAction) continue;
    const std::string key = SalesItem::OfferKey(item->sid, item->actType);
    if (sales.ContainsKey(key) && std::find(present.begin(), present.end(), key) == present.end())
      present.push_back(key);
    else
      eng::DestroyImmediate(child);
  }
  for (const auto& [key, record] : sales) {
    if (!record || std::find(present.begin(), present.end(), key) != present.end() || !saleScrollItemTemplate)
      continue;
    // Recorded at once, so the list holds the keys of both the kept and the new items.
    present.push_back(key);
    eng::GameObject* go = eng::ui::AddChild(salesGrid->gameObject(), saleScrollItemTemplate);
    go->SetActive(true);
    go->setName(key);
    auto* item = go->GetComponent<SaleScrollItem>();
    if (!item) item = go->AddComponent<SaleScrollItem>();
    item->Initialize(record->sid, record->type);
    const json::value* section = App::GetJsonData(record->type);
    const json::value* order = section ? eng::json::path(*section, {record->sid, "order"}) : nullptr;
    // A missing, null or empty "order" leaves the item's own SortOrder in place, and so does text
    // that is not a number, with a warning: "7" gives 7, "abc" changes nothing.
    if (order && !order->is_null()) {
      const std::string text = eng::json::asString(*order);
      if (!text.empty()) {
        if (auto n = eng::json::parseInt64(text))
          item->SortOrder = static_cast<int>(*n);
        else
          eng::log::warning("offer " + eng::log::cut(key) + ": \"order\" is not a number: " + eng::log::cut(text));
      }
    }
    if (!SaleItemAddEvent.Empty()) SaleItemAddEvent(this, SaleEventArg{record->sid, go});
  }
  SetStripScrollBar(salesGrid, 0);
  ResetStrip(salesGrid);
}

void TopPanel::DeleteSaleScrollItem(eng::GameObject* item) {
  if (!item) return;
  // At once, so that the layout that follows no longer counts it.
  eng::DestroyImmediate(item);
  // Laid out on both sides of moving the bar, so the strip ends at its starting position with the
  // gap closed.
  ResetStrip(salesGrid);
  SetStripScrollBar(salesGrid, 0);
  ResetStrip(salesGrid);
}

void TopPanel::ShowAdsIcon(bool isAvalible) {
  const eng::Scene* scene = eng::SceneManager::GetActiveScene();
  // The icon and the shorter strip belong to the scene named "81" in the player's own world;
  // elsewhere both are left untouched.
  if (treasureIsland() || App::InFriendWorld() || !scene || scene->name() != "81") return;
  setActive(adsIcon, isAvalible);
  // Three offers beside the icon; without it the strip takes back its own clip and shows four, so a
  // hidden icon leaves no empty slot above them.
  // The strip goes back to its top only when its clip changes, not at every check that finds the icon
  // as it was.
  if (eng::ui::Panel* p = panelOf(salesGrid)) {
    // Taken once, before this method first changes the clip. Saving it on a later call could store
    // the short clip as the one to go back to.
    if (!stripClip_) stripClip_ = std::pair{p->clipCenter, p->clipSize};
    const std::pair before{p->clipCenter, p->clipSize};
    if (isAvalible)
      p->SetClipRegion(376, -45, 400, 290);
    else
      p->clipCenter = stripClip_->first, p->clipSize = stripClip_->second;
    if (before != std::pair{p->clipCenter, p->clipSize})
      if (auto* sv = scrollOf(salesGrid)) sv->ResetPosition();
  }
}

// ---- bank bonus ----

void TopPanel::SetBankMarks(bool on) {
  setActive(bankCoinsBonusMark, on);
  setActive(bankGemsBonusMark, on);
}

void TopPanel::CheckBonuseLevels() {
  const json::value* m = money();
  // The time may be stored as text or as an integer; the text is tried first, and the integer is
  // read when the text does not parse. With neither the time is 0.
  const std::int64_t taken = eng::json::parseInt64(eng::Prefs::GetString("TimeWhenBonusLevelTake", "")).value_or(
      eng::Prefs::GetInt("TimeWhenBonusLevelTake", 0));
  const double hours = m ? eng::json::getDouble(*m, "duration", 0) : 0;
  // The duration is in hours and may be a fraction: taken at 1000 with a duration of 2, the bonus
  // ends at 1000 + 7200 = 8200, and 0.5 adds 1800 seconds.
  endTime = taken + static_cast<std::int64_t>(hours * 3600);
  const bool enabled = m && eng::json::getInt(*m, "enabled", 0) == 1;
  const std::int64_t t = now();
  // The level bonus takes precedence over the dated one. At time 1100 with an end of 8200,
  // leftTime is 7100.
  if (enabled && t < endTime) {
    leftTime = static_cast<int>(endTime - t);
    isBigSaleStarted = true;
    SetBankMarks(true);
    AddBankActionInScroll();
    StartBankTimer();
  } else {
    // Clears the marks and the entry before trying the dated sale, which puts them back if it is
    // running. CheckBonuseTime relies on this, since it returns early without clearing anything
    // when the level is too low.
    isBigSaleStarted = false;
    SetBankMarks(false);
    RemoveBankActionFromScroll();
    CheckBonuseTime();
  }
}

void TopPanel::CheckBonuseTime() {
  const json::value* m = money();
  if (!m) return;
  const UserController* uc = user();
  if ((uc ? uc->userLevel : 0) < eng::json::getInt(*m, "clevel", 0)) return;
  const std::int64_t from = eng::json::getInt64(*m, "date_from", 0);
  const std::int64_t to = eng::json::getInt64(*m, "date_to", 0);
  const std::int64_t t = now();
  // Both ends are exclusive: with dates 100 and 200, time 100 is too early, 101 starts with 99
  // seconds left, and 200 is over.
  if (from < t && t < to) {
    endTime = to;
    // The flag stands for the level bonus, so it stays false during a dated sale although the
    // marks and the timer are the same.
    isBigSaleStarted = false;
    leftTime = static_cast<int>(to - t);
    SetBankMarks(true);
    AddBankActionInScroll();
    StartBankTimer();
  } else {
    isBigSaleStarted = false;
    SetBankMarks(false);
    RemoveBankActionFromScroll();
  }
}

void TopPanel::StartBankTimer() {
  // One countdown: a second check restarts it instead of running two that both count down.
  if (bankTimer_) StopCoroutine(bankTimer_);
  bankTimer_ = StartCoroutine(UpdateTimer(), "UpdateTimer");
}

bool TopPanel::bankTimerRunning() const { return bankTimer_ && IsRunning(bankTimer_); }

eng::Routine TopPanel::UpdateTimer() {
  // The loop counts the member itself, so RefreshTime can lengthen or shorten a running countdown
  // between two waits. From 3 it passes 2, 1 and 0 with a second after each, so it ends after
  // three seconds.
  while (leftTime > 0) {
    --leftTime;
    co_await eng::Wait(1.0);
  }
  isBigSaleStarted = false;
  SetBankMarks(false);
  RemoveBankActionFromScroll();
  bankTimer_ = {};
}

// One-second waits drift and stop with the game, so the remaining time is taken again from the
// fixed end. A result of 0 or less ends a running countdown at its next check.
void TopPanel::RefreshTime() { leftTime = static_cast<int>(endTime - now()); }

void TopPanel::AddBankActionInScroll() {
  const UserController* uc = user();
  // No bank entry is added in a friend's world or while tutorialPhase is 0 or more.
  if (App::InFriendWorld() || (uc && uc->tutorialPhase >= 0) || !salesGrid) return;
  bool found = false;
  for (eng::GameObject* child : salesGrid->gameObject()->children())
    if (auto* item = child->GetComponent<SaleScrollItem>(); item && item->actType == kBankAction) {
      // An entry already on the strip just gets the new time, so repeated checks do not add a
      // second one.
      item->SetNewBankTime(leftTime);
      found = true;
    }
  if (found || !saleScrollItemTemplate) return;
  ResetStrip(salesGrid);
  if (auto* sv = scrollOf(salesGrid)) sv->SetEnabled(true);
  SortSalesGrid();
  eng::GameObject* go = eng::ui::AddChild(salesGrid->gameObject(), saleScrollItemTemplate);
  go->SetActive(true);
  go->setName(std::string("-1_") + kBankAction);
  // Remembered so that RemoveBankActionFromScroll can delete the entry without searching the
  // strip.
  bankActionItemInScroll = go;
  auto* item = go->GetComponent<SaleScrollItem>();
  if (!item) item = go->AddComponent<SaleScrollItem>();
  item->Initialize("-1", kBankAction);
  // The strip puts higher orders first, so the entry stands above offers whose order is below 20.
  item->SortOrder = 20;
  item->timeForBank = leftTime;
  SetStripScrollBar(salesGrid, 0);
  ResetStrip(salesGrid);
}

void TopPanel::RemoveBankActionFromScroll() {
  // The handle gives null if the entry has already been destroyed, and then there is nothing to
  // delete.
  if (eng::GameObject* go = bankActionItemInScroll.get()) DeleteSaleScrollItem(go);
  bankActionItemInScroll.reset();
}

// ---- friend's world ----

eng::Routine TopPanel::UpdateFriendInfo() {
  UserController* uc = UserController::instance();
  if (!uc) co_return;
  const json::value* rec = eng::json::path(uc->friendJsonFile(), {"data", "json", "user"});
  // Shown when the friend's record is missing or has no "aka". The name goes through Locale before
  // it is placed in the caption.
  std::string name = "Player";
  if (rec)
    if (const json::value* aka = eng::json::find(*rec, "aka"); aka && !aka->is_null()) name = eng::json::asString(*aka);
  name = Locale::e_(name);
  setLabel(friendNameLabel, Locale::e_("flash:1396867993836", {name}));
  setLabel(friendLevelLabel, rec ? eng::json::getString(*rec, "level") : "");
  if (!rec) co_return;

  // The record with the uID "1" uses a picture from the sprite manager and ends here, without a
  // download.
  if (eng::json::getString(*rec, "uID") == "1") {
    const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    if (friendPhoto && sprites && !sprites->zozudaPhoto.empty()) friendPhoto->Load(sprites->zozudaPhoto);
    co_return;
  }
  const json::value* photo = eng::json::find(*rec, "photo");
  if (!photo || photo->is_null() || !friendPhoto) co_return;
  // The default picture stays when the photo cannot be fetched.
  co_await FriendPhoto::Download(friendPhoto, eng::json::asString(*photo), "friendPhoto", "");
}

void TopPanel::UpdateFriendTerritories() {
  UserController* uc = UserController::instance();
  // Stays null when there is no user or no record, and is handed on as null to the items.
  const json::value* worlds = uc ? eng::json::path(uc->friendJsonFile(), {"data", "json", "worlds"}) : nullptr;
  for (FriendTerritoryScrollItem* item : frTerritoryScrollItem)
    if (item) item->CheckIfOpen(worlds);
}

void TopPanel::UpdateFriendsScroll(const FriendTable& comeNeighbors) {
  if (!friendPanel) return;
  if (auto* panel = friendPanel->GetComponent<FriendsPanel>()) panel->UpdateFriendPanel(comeNeighbors);
}

// ---- buttons and badges ----

void TopPanel::ShipOpen() { OpenShipWindow(); }

void TopPanel::OpenTerritoryHelp() {
  WindowManager* wm = WindowManager::instance();
  TerritoryHelpWindow* w = wm ? wm->territoryHelpWindow() : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  w->Init("");
}

void TopPanel::OpenAchWindow() {
  // Keeps the achievements from opening on top of another window.
  if (!NoWindowOpen()) return;
  OpenAchievementsWindow();
}

void TopPanel::DestroyArrowTip() {
  // The arrow may already be gone by other means; the handle then gives null and is just reset.
  if (Tip* tip = arrw_tip.get()) eng::Destroy(tip->gameObject());
  arrw_tip.reset();
}

namespace {

// Removes the arrow hints already standing on BUTTON.
void destroyTipsUnder(eng::GameObject* button) {
  for (ArrowUITip* tip : button->GetComponentsInChildren<ArrowUITip>(true)) eng::Destroy(tip->gameObject());
}

}  // namespace

void TopPanel::HomeButtonLightning(bool on) {
  // The glow is taken to be the first child of the home button, so the order of its children in
  // the scene matters.
  eng::GameObject* glow = homeButton && !homeButton->children().empty() ? homeButton->children().front() : nullptr;
  if (!glow) return;
  if (!on) {
    DestroyArrowTip();
    glow->SetActive(false);
    return;
  }
  glow->SetActive(true);
  // The glow ends by itself after this time, so callers need not switch it off.
  Invoke("StopShine", kHomeShineSeconds, [this] { StopShine(); });
  // Clears arrows left from an earlier call, which would otherwise stack up on the button.
  destroyTipsUnder(homeButton);
  arrw_tip = Tip::PutTipUI(homeButton, HelpArrow,
                           {"parSize", eng::Vec2{200, 100}, "dir", double(ArrowUITip::Top)});
}

void TopPanel::MaterialSearchWindowHelp() {
  // Found by its object name, so renaming the button in the scene turns this help off with a
  // warning.
  eng::GameObject* button = eng::FindObject("SearchMaterialsButton");
  if (!button) {
    eng::log::warning("MaterialSearchWindowHelp: no SearchMaterialsButton");
    return;
  }
  destroyTipsUnder(button);
  arrw_tip = Tip::PutTipUI(button, HelpArrow, {"parSize", eng::Vec2{70, 70}, "dir", double(ArrowUITip::Bottom)});
  if (WindowManager* wm = WindowManager::instance())
    if (QuestWindow* quests = wm->questWIndow()) quests->CloseWindow();
  Invoke("OpenMaterialSearchWindow", kMaterialSearchDelay, [this] { OpenMaterialSearchWindow(); });
}

void TopPanel::OpenMaterialSearchWindow() {
  // The arrow has done its work once the search opens, so it goes first.
  DestroyArrowTip();
  if (WindowManager* wm = WindowManager::instance())
    if (MaterialSearchController* search = wm->materialSearchController()) search->StartInit();
}

void TopPanel::ShowCountReward(bool isAvalible) {
  if (rewLabelMain) rewLabelMain->gameObject()->SetActive(isAvalible);
  if (rewLabelSub) rewLabelSub->gameObject()->SetActive(isAvalible);
}

void TopPanel::CheckRequestFriends(int count_) {
  for (eng::GameObject* g : requestFriendsCounter) {
    if (!g) continue;
    // With a count of 0 the badge is hidden and its text left as it was; from 1 on it is shown
    // with the number.
    g->SetActive(count_ >= 1);
    if (count_ >= 1)
      if (auto* l = g->GetComponentInChildren<eng::ui::Label>(true)) l->setText(std::to_string(count_));
  }
}

void TopPanel::ShowChooseTip(bool show) {
  if (!chooseFurryTip) return;
  chooseFurryTip->SetActive(show);
  if (show)
    if (auto* l = chooseFurryTip->GetComponentInChildren<eng::ui::Label>(true)) l->setText(Text("flash:1403870467181"));
}

}  // namespace sky
