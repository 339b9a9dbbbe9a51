/*
 * Runs the window in which a staged building is fed and collected. Initialization takes the unit,
 * builds the rows and rewards of the stage that unitLevel points at, and sets the bar from
 * capacity. A used row calls back into OnKick, which adds its points to the unit, redraws the bar
 * and saves; at the threshold the rows go grey and the rewards or the collect button open. Both
 * lead to OnGetReward, which raises unitLevel and rebuilds the window for the next stage or
 * finishes the building. Progress lives in the unit, the window holds only what it draws.
 */
#include "kick_buildings/hfloors_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/event_icon_manager.h"
#include "kick_buildings/bfloors_window.h"
#include "kick_buildings/hfloors.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "progression/help_window.h"
#include "progression/helper.h"
#include "quests/quest_manager.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "stock/treasures.h"
#include "ui/click_tip_on_collider.h"
#include "ui/hud_text.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

// Locale keys resolved through Text or Locale::e_. kStageKey takes two values, the stage counted
// from 1 and the number of stages; the others take none.
constexpr const char* kKickKey = "flash:1382952380010";
constexpr const char* kFindKey = "flash:1405687705056";
constexpr const char* kStageKey = "flash:1382952380004";
constexpr const char* kTimeLeftKey = "flash:1382952380165";
constexpr const char* kCollectKey = "flash:1382952379737";
constexpr const char* kController = "hfloors";

void SetText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

void SetShown(eng::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

// Sets both the button's stored normal sprite and the sprite shown now, so the two cannot disagree
// about the look.
void SetLook(eng::GameObject* button, const char* look) {
  if (!button) return;
  if (auto* b = button->GetComponent<eng::ui::Button>()) b->normalSprite = look;
  if (auto* s = button->GetComponent<eng::ui::Sprite>()) s->setSpriteName(look);
}

// An absent value or an empty text gives the fallback and never reaches asInt: an empty "limit"
// becomes -1, an empty "count" 0.
int IntOf(const json::value* v, int fallback = 0) {
  if (!v) return fallback;
  if (const json::string* s = v->if_string(); s && s->empty()) return fallback;
  return eng::json::asInt(*v, fallback);
}

// A number as the bar's label writes it: whole values without a fraction.
std::string Number(float v) {
  // 40 takes the whole-number branch and prints as "40"; 2.5 first prints as "2.500000" and then
  // loses its trailing zeros to become "2.5".
  const float whole = std::floor(v);
  if (whole == v) return std::to_string(static_cast<long long>(whole));
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

// The map of item id -> count texts of NODE, in its order.
std::map<int, int> ItemsOf(const json::value* node) {
  // JSON keys are text, so each is wrapped in a value and read as an integer id. A node that is
  // absent or not an object gives an empty map, which HFloorsRewardItem::Initialization reports as
  // an error.
  std::map<int, int> out;
  if (const json::object* o = node ? node->if_object() : nullptr)
    for (const auto& [item, count] : *o) out[eng::json::asInt(json::value(std::string(item)))] = IntOf(&count);
  return out;
}

}  // namespace

// ---- HFloorsKickItem ----

void HFloorsKickItem::VisitFields(eng::FieldVisitor& v) {
  // The visitor knows a field by this text and not by the C++ member, so renaming a member alone
  // does not rename the field.
  v.Field("title", title);
  v.Field("counterLabel", counterLabel);
  v.Field("itemSprite", itemSprite);
  v.Field("clickTip", clickTip);
  v.Field("kickButton", kickButton);
  v.Field("kickButtonLabel", kickButtonLabel);
  v.Field("buyButton", buyButton);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("buyPriceLabel", buyPriceLabel);
  v.Field("searchButton", searchButton);
  v.Field("itemSprite_Depth", itemSprite_Depth);
  v.Field("background_Depth", background_Depth);
  v.Field("decor_Depth", decor_Depth);
}

// Clicks are bound whatever the row's state. Kick and Buy test isCollectButtonAvailable
// themselves, so a grey row still receives clicks and drops them there; the search button works in
// either state.
void HFloorsKickItem::Awake() {
  BindClick(kickButton, [this] { Kick(); });
  BindClick(buyButton, [this] { Buy(); });
  BindClick(searchButton, [this] { HelpButtonClick(); });
}

// Fills a freshly made row from one configuration entry. The callback receives the row's points
// and is how the row reaches the window's OnKick. Call it once per object, since the depth shift
// below is added to the depth already there.
void HFloorsKickItem::Initialization(int materialSid, int kicks, int need, const std::string& loot, bool isBuyable,
                                     int order, std::function<void(int)> onKickMethod) {
  sid = materialSid;
  kickCount = kicks;
  needCount = need;
  bonus = loot;
  buyable = isBuyable;
  depthOrder = order;
  OnKickMethod = std::move(onKickMethod);
  if (clickTip) clickTip->SetEnabled(false);
  if (itemSprite) {
    if (const MaterialSpriteManager* sprites = MaterialSpriteManager::instance())
      if (const SpriteAsset* asset = sprites->GetSprite(sid)) asset->ApplyTo(*itemSprite);
    itemSprite->MakePixelPerfect();
  }
  SetText(counterLabel, "+" + std::to_string(kickCount));
  SetText(kickButtonLabel, Text(kKickKey));
  // The price is for one piece; Buy multiplies it by needCount. A missing price and a price of 0
  // both leave kNoPrice, so a badly configured row is dear and never free.
  buyPrice = kNoPrice;
  if (buyable)
    if (const std::optional<int> price = BFloorsItem::FirstPrice(StorageEntry(std::to_string(sid))); price && *price != 0)
      buyPrice = *price;
  SetText(buyPriceLabel, std::to_string(buyPrice));
  // A row is either bought or kicked with material, so one button hides when the other shows.
  SetShown(buyButton, buyable);
  SetShown(kickButton, !buyable);
  // Rows earlier in the order draw above the later ones.
  for (eng::ui::Widget* w : {itemSprite_Depth, background_Depth, decor_Depth})
    if (w) w->setDepth(w->depth() + depthOrder * 2);
  // Comes last because it reads the sid and needCount set above. The row starts usable even if the
  // threshold is already met; the window's UpdateProggresBar, called after the rows are made,
  // turns it off again.
  RefreshItem(true);
}

// Chooses among three looks. With 5 needed, a stock of 3 gives the short look and the find
// caption, a stock of 5 the kick look and the kick caption. A row switched off is grey with the
// kick caption whatever the stock holds, and no stock at all counts as short.
void HFloorsKickItem::RefreshItem(bool value) {
  isCollectButtonAvailable = value;
  const Stock* stock = Stock::instance();
  const bool shortOf = !stock || stock->GetMaterialCount(sid) < needCount;
  SetLook(kickButton, !value ? kOffLook : shortOf ? kShortLook : kKickLook);
  SetText(kickButtonLabel, value && shortOf ? Text(kFindKey) : Text(kKickKey));
}

void HFloorsKickItem::Kick() {
  if (!isCollectButtonAvailable) return;
  Stock* stock = Stock::instance();
  // A short row keeps its button live on purpose: the press then leads to help on getting the
  // material instead of a kick. The stock is read again here because it may have changed since the
  // last RefreshItem.
  if (!stock || stock->GetMaterialCount(sid) < needCount) {
    Helper::ItemDoubleHelp(std::to_string(sid));
    return;
  }
  stock->Take(sid, needCount);
  if (!bonus.empty()) GetBonus();
  // Runs after the loot is paid, which may contain this very material, and before the callback.
  // The callback may grey all rows on reaching the threshold, and a refresh after it would switch
  // this one back on.
  RefreshItem(true);
  if (OnKickMethod) OnKickMethod(kickCount);
}

// Pays gems for a full kick. The callback adds the same points as Kick does, but only after the
// payment has gone through; every early return leaves the building's progress untouched.
void HFloorsKickItem::Buy() {
  if (!isCollectButtonAvailable) return;
  Stock* stock = Stock::instance();
  if (!stock) return;
  // With a price of 5 and 3 pieces needed this is 15 gems.
  const int gems = buyPrice * needCount;
  // Tested ahead of the payment so that a shortage opens the bank and closes this window.
  if (stock->GetMaterialCount(Stock::GEMS) < gems) {
    OpenBankSpecial("Gems");
    if (auto* w = GetComponentInParent<HFloorsWindow>()) w->CloseWindow();
    return;
  }
  // This material is not sold from the row: the purchase window opens instead, and neither gems
  // nor points change here.
  if (sid == Stock::FANTASY) {
    PurchaseWindow::instance()->Initialization("Energy", Text("storage:2:title"), "");
    return;
  }
  if (!stock->CheckMaterial(sid)) stock->Add(sid, 0, false);
  // The one step that deals with payment. If it returns false, no pieces, loot or points are
  // given.
  if (!stock->IsEnoughBuyValute(gems, Stock::GEMS, StatisticType::Object, "buy", std::to_string(sid))) return;
  // The pieces bought stay in the stock: a bought kick takes no material.
  stock->Add(sid, needCount, false);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Action, gems, {"stock", "buy", "5"}, needCount, true);
  if (!bonus.empty()) GetBonus();
  if (OnKickMethod) OnKickMethod(kickCount);
}

void HFloorsKickItem::HelpButtonClick() { Helper::ItemDoubleHelp(std::to_string(sid)); }

std::map<int, int> HFloorsKickItem::GetBonus() {
  Treasures* t = Treasures::instance();
  // One roll serves both the stock and the flying icons, so what is shown matches what is paid. No
  // treasure table or a failed roll gives an empty map, and then nothing is paid or flown.
  const std::map<int, int> roll = t ? t->Generate(bonus, false).value_or(std::map<int, int>{}) : std::map<int, int>{};
  if (roll.empty()) return roll;
  if (Stock* stock = Stock::instance()) stock->AddAll(roll);
  for (const auto& [item, count] : roll) MakeFly(item, gameObject());
  return roll;
}

void HFloorsKickItem::MakeFly(int rewardId, eng::GameObject* parentTrans) {
  CollectedItem* icon = CollectedItem::AtElement(rewardId, parentTrans);
  if (!icon) return;
  icon->gameObject()->setLocalScale({1.6f, 1.6f, 1.6f});
  icon->achievement = true;
  icon->StartCoroutine(icon->boom(true, {}, 2.5f, 1), "boom");
}

// ---- HFloorsRewardItem ----

void HFloorsRewardItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("itemSprite", itemSprite);
  v.Field("glow", glow);
}

void HFloorsRewardItem::Awake() { BindClick(gameObject(), [this] { GetReward(); }); }

// The callback and contents are stored before the empty check, so an item with no contents keeps
// its callback and can still move the stage on; it only goes without its picture.
void HFloorsRewardItem::Initialization(const std::map<int, int>& sid_count, std::function<void()> onGetRewardMethod,
                                       bool isChestView, const std::string& chestIconName) {
  OnGetRewardMethod = std::move(onGetRewardMethod);
  sidCount = sid_count;
  chestView = isChestView;
  if (sidCount.empty()) {
    eng::log::error("HFloorsRewardItem sid_count dictionary is empty!");
    return;
  }
  if (!itemSprite) return;
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  // The full-name lookup is tried first; if it finds nothing, the name is taken as a sprite name
  // for the widget itself.
  if (const SpriteAsset* asset = sprites ? sprites->GetSpriteByNameFull(chestIconName) : nullptr)
    asset->ApplyTo(*itemSprite);
  else
    itemSprite->setSpriteName(chestIconName);
}

// The glow and the permission to collect change together, so a reward that glows is one that can
// be taken.
void HFloorsRewardItem::SwitchCollectButton(bool value) {
  isCollectButtonAvailable = value;
  SetShown(glow, value);
}

// Shows the icons, pays the stock, then tells the window. The window comes last because its
// OnGetReward clears this item's object.
void HFloorsRewardItem::GetReward() {
  if (!isCollectButtonAvailable) return;
  if (auto* w = GetComponentInParent<HFloorsWindow>()) w->MakeFly(sidCount);
  if (Stock* stock = Stock::instance()) stock->AddAll(sidCount);
  // The callable is copied to a local so that it outlives the member if clearing the stage
  // destroys this item during the call.
  if (std::function<void()> paid = OnGetRewardMethod) paid();
}

// ---- HFloorsWindow ----

void HFloorsWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("WindowTitle", WindowTitle);
  v.Field("descriptionlabel", descriptionlabel);
  v.Field("leftTimeDescriptionLabel", leftTimeDescriptionLabel);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("collectLabel", collectLabel);
  v.Field("collectButton", collectButton);
  v.Field("collectButtonLabel", collectButtonLabel);
  v.Field("EmptySprite", EmptySprite);
  v.Field("clickTips", clickTips);
  v.Field("stageCounter", stageCounter);
  v.Field("stageSprite", stageSprite);
  v.Field("progressBarCountLabel", progressBarCountLabel);
  v.Field("proggresBarSprite", proggresBarSprite);
  v.Field("TimerPanel", TimerPanel);
  v.Field("kickItemTemplate", kickItemTemplate);
  v.Field("rewardItemTemplate", rewardItemTemplate);
  v.Field("kickGrid", kickGrid);
  v.Field("rewardGrid", rewardGrid);
  v.Field("helpButton", helpButton);
  v.Field("closeButton", closeButton);
}

void HFloorsWindow::Awake() {
  BindClick(collectButton, [this] { CollectButtonPress(); });
  BindClick(helpButton, [this] { HelpButtonPress(); });
  BindClick(closeButton, [this] { CloseWindow(); });
}

void HFloorsWindow::Start() { GetLocales(); }

void HFloorsWindow::GetLocales() {
  SetText(leftTimeDescriptionLabel, Text(kTimeLeftKey));
  SetText(collectButtonLabel, Text(kCollectKey));
}

// Finds the stage by position, not by key: unitLevel 0 is the first entry of "mtower" whatever its
// key says. Null means no unit, no table or a level outside it; with 3 entries, level 3 (all
// collected) gives null. The pointer reaches into the unit's data and should not be kept.
const json::value* HFloorsWindow::Stage() const {
  const HFloors* unit = curUnit.get();
  const json::value* stages = unit && unit->data ? eng::json::find(*unit->data, "mtower") : nullptr;
  const json::object* o = stages ? stages->if_object() : nullptr;
  if (!o || unit->unitLevel < 0 || unit->unitLevel >= static_cast<int>(o->size())) return nullptr;
  return &std::next(o->begin(), unit->unitLevel)->value();
}

int HFloorsWindow::StageNeed() const {
  const json::value* stage = Stage();
  return IntOf(stage ? eng::json::find(*stage, "count") : nullptr);
}

// With maxLevel 3 this holds at unitLevel 2 only. At 3 the building is complete and it is false
// again.
bool HFloorsWindow::IsLastStage() const {
  const HFloors* unit = curUnit.get();
  return unit && unit->maxLevel == unit->unitLevel + 1;
}

// May be called again for another unit. The stage's rows and rewards must exist before
// UpdateProggresBar, which switches them on or off.
void HFloorsWindow::Initialization(HFloors* unit) {
  curUnit = unit;
  if (!unit) return;
  const json::value* entry = unit->data;
  SetText(descriptionlabel, Text(entry ? eng::json::getString(*entry, "description") : ""));
  SetText(WindowTitle, Text(entry ? eng::json::getString(*entry, "title") : ""));
  GetLocales();
  StageInitialization();
  UpdateProggresBar();
  SetShown(TimerPanel, unit->isTimer);
  // Stops a countdown left from an earlier call, so that two never run at once and an untimed unit
  // does not inherit one.
  StopCoroutine("Tick");
  if (unit->isTimer) {
    GetEventEndTime();
    StartCoroutine(Tick(), "Tick");
  }
}

void HFloorsWindow::GetEventEndTime() {
  const HFloors* unit = curUnit.get();
  const json::value* end = unit && unit->data ? eng::json::find(*unit->data, "tendAndroid") : nullptr;
  // Without a value this is 0, and Tick then closes the window on its first pass.
  endEventTime = IntOf(end);
}

// Turns the current stage's JSON into plain rows and rewards. Both tables are emptied first, so a
// stage that is not found leaves nothing of the previous one behind.
void HFloorsWindow::LoadItemsData() {
  kickItemsData.clear();
  rewardItemsData.clear();
  const json::value* stage = Stage();
  if (!stage) return;
  const json::value* kicks = eng::json::path(*stage, {"type", "kicks"});
  if (const json::array* rows = kicks ? kicks->if_array() : nullptr)
    for (std::size_t i = 0; i < rows->size(); ++i) {
      const json::value& r = (*rows)[i];
      const auto field = [&r](std::string_view key) { return eng::json::find(r, key); };
      kickItemsData[static_cast<int>(i)] = {IntOf(field("material")), IntOf(field("count")), IntOf(field("kicks")),
                                            eng::json::getString(r, "buy") == "1", eng::json::getString(r, "bonus"),
                                            IntOf(field("order")), IntOf(field("limit"), -1)};
    }
  // The chest look comes from the building's entry and not from the stage, so all its rewards
  // share one icon.
  const HFloors* unit = curUnit.get();
  const json::value* entry = unit ? unit->data : nullptr;
  const bool chestView = entry && eng::json::getString(*entry, "rewardView") == "1";
  const std::string chestIcon = entry ? eng::json::getString(*entry, "chestview") : "";
  if (const json::object* rewards = eng::json::find(*stage, "bonus") ? eng::json::find(*stage, "bonus")->if_object()
                                                                     : nullptr)
    for (const auto& [key, reward] : *rewards)
      rewardItemsData.emplace_back(eng::json::asInt(json::value(std::string(key))),
                                   HFloorsRewardItemData{ItemsOf(eng::json::find(reward, "items")), chestView, chestIcon});
}

// Builds everything that depends on the stage. curUnit must be set, as the counter reads it
// without a check; both callers test it first. Old objects are not removed here: OnGetReward calls
// ClearObjects before it comes back.
void HFloorsWindow::StageInitialization() {
  LoadItemsData();
  // Needed here because the last stage skips CreateRewardItems and would otherwise keep pointers
  // to the previous stage's items.
  rewardItems.clear();
  if (IsLastStage()) {
    SetShown(EmptySprite, true);
  } else {
    SetShown(EmptySprite, false);
    CreateRewardItems();
  }
  CreateKickItems();
  const json::value* stage = Stage();
  LoadBS(stage ? eng::json::getString(*stage, "icon") : "");
  const HFloors* unit = curUnit.get();
  // Counted from 1 for the player: unitLevel 0 of 3 is shown with the values 1 and 3.
  SetText(stageCounter, Locale::e_(kStageKey, {std::to_string(unit->unitLevel + 1), std::to_string(unit->maxLevel)}));
  const json::value* tips = stage ? eng::json::find(*stage, "locale") : nullptr;
  const json::array* list = tips ? tips->if_array() : nullptr;
  // Only the first entry of "locale" is used; an absent or empty list gives an empty key.
  const std::string tip = list && !list->empty() ? eng::json::asString(list->front()) : "";
  if (clickTips) clickTips->InitializationPhoto(gameObject(), Text(tip));
}

// Each copy goes into objectsToClear as well as rewardItems: the first is for removing it with the
// stage, the second for switching its glow.
void HFloorsWindow::CreateRewardItems() {
  for (const auto& [key, reward] : rewardItemsData) {
    if (!rewardItemTemplate || !rewardGrid) break;
    eng::GameObject* go = eng::Instantiate(rewardItemTemplate, rewardGrid);
    go->setName("Reward" + std::to_string(key));
    go->SetActive(true);
    HFloorsRewardItem* item = go->GetComponent<HFloorsRewardItem>();
    if (item) {
      item->Initialization(reward.SidCount, [this] { OnGetReward(); }, reward.ChestView, reward.ChestIconName);
      rewardItems[key] = item;
    }
    objectsToClear.push_back(go);
  }
  Invoke("ResetGrid", kGridDelay, [this] { ResetGrid(); });
}

void HFloorsWindow::CreateKickItems() {
  kickItems.clear();
  std::vector<std::pair<int, HFloorsKickItemData>> rows(kickItemsData.begin(), kickItemsData.end());
  // Ties keep their configuration order, because the rows start out sorted by index and the sort
  // is stable. The depth passed below is n - order: three rows of order 1, 2, 3 get 2, 1, 0 and so
  // rise by 4, 2 and 0.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
  const int n = static_cast<int>(rows.size());
  int shown = 0;
  for (const auto& [index, row] : rows) {
    if (!kickItemTemplate || !kickGrid) break;
    eng::GameObject* go = eng::Instantiate(kickItemTemplate, kickGrid);
    // Named by its place in the grid, which the grid's layout follows.
    go->setName("Row" + std::to_string(shown++));
    go->SetActive(true);
    if (HFloorsKickItem* item = go->GetComponent<HFloorsKickItem>()) {
      item->Initialization(row.materialSid, row.kickCount, row.count, row.bonus, row.buy, n - row.order,
                           [this](int kicks) { OnKick(kicks); });
      kickItems[index] = item;
    }
    objectsToClear.push_back(go);
  }
  Invoke("ResetGrid", kGridDelay, [this] { ResetGrid(); });
}

void HFloorsWindow::ResetGrid() {
  for (eng::GameObject* g : {kickGrid, rewardGrid})
    if (auto* grid = g ? g->GetComponent<eng::ui::Grid>() : nullptr) grid->Reposition();
}

// The previous picture is released before anything can fail, so a stage with an unusable name does
// not go on holding it.
void HFloorsWindow::LoadBS(const std::string& icon) {
  ReleasePicture();
  if (!stageSprite) return;
  // The name only picks among the game's own pictures: never a path out of the folder.
  const bool plain = !icon.empty() && icon.find("..") == std::string::npos && icon.front() != '/';
  const std::string path = std::string(kPictureFolder) + icon;
  if (!plain || !eng::Resources::Exists(path)) {
    eng::log::error("HFloorsWindow: no picture " + eng::log::cut(path) + " among the built-in pictures");
    return;
  }
  // The path is remembered only on success, and ReleasePicture relies on this to release just what
  // was loaded.
  if (stageSprite->Load(path)) spriteForLoad = path;
}

// Clearing the path makes a second call harmless: LoadBS and OnHidden may both come here for the
// same picture.
void HFloorsWindow::ReleasePicture() {
  if (stageSprite && !spriteForLoad.empty()) stageSprite->Release();
  spriteForLoad.clear();
}

// Compares capacity with the stage's "count". OnGetReward does not reset capacity, so thresholds
// are totals from the start: 120 points that passed a stage of 100 show as 120/250 on a next stage
// of 250.
void HFloorsWindow::UpdateProggresBar() {
  const HFloors* unit = curUnit.get();
  if (!unit) return;
  const float need = static_cast<float>(StageNeed());
  const float have = static_cast<float>(std::max(unit->capacity, 0));
  // Having is at least 0 here, so the other branch runs only with need above 0 and never divides
  // by zero. A stage without a threshold has need 0 and is complete at once. Points beyond the
  // threshold are not shown: 120 of 100 reads 100/100.
  if (have >= need) {
    SwitchReward(true);
    SwitchKickItems(false);
    SetText(progressBarCountLabel, Number(need) + "/" + Number(need));
    currentProggressBarFill = 1;
  } else {
    SwitchReward(false);
    SetText(progressBarCountLabel, Number(have) + "/" + Number(need));
    currentProggressBarFill = have / need;
  }
  // A running fill is left alone, since it reads currentProggressBarFill afresh each frame and
  // simply heads for the new target.
  if (!ProgressBarCoroutine) ProgressBarCoroutine = StartCoroutine(DelayedFillPB(), "DelayedFillPB");
}

// Moves the bar by kFillStep a frame, up or down. From 0 to 0.05 it goes 0.02, 0.04 and then
// straight to 0.05, because the remaining 0.01 is less than a step; without that final jump it
// would swing around the target.
eng::Routine HFloorsWindow::DelayedFillPB() {
  for (;;) {
    if (!proggresBarSprite) break;
    const float value = proggresBarSprite->fillAmount();
    if (std::fabs(value - currentProggressBarFill) < kFillStep) {
      proggresBarSprite->setFillAmount(currentProggressBarFill);
      break;
    }
    proggresBarSprite->setFillAmount(value + (currentProggressBarFill > value ? kFillStep : -kFillStep));
    co_await eng::NextFrame();
  }
  ProgressBarCoroutine = {};
}

// On the last stage the collect button takes the place of the rewards. On the others it stays grey
// and the reward items carry the state.
void HFloorsWindow::SwitchReward(bool value) {
  if (IsLastStage()) {
    isCollectButtonAvailable = value;
    SetLook(collectButton, value ? HFloorsKickItem::kKickLook : HFloorsKickItem::kOffLook);
    return;
  }
  SetLook(collectButton, HFloorsKickItem::kOffLook);
  for (const auto& [key, item] : rewardItems)
    if (item) item->SwitchCollectButton(value);
}

void HFloorsWindow::SwitchKickItems(bool value) {
  for (const auto& [index, item] : kickItems)
    if (item) item->RefreshItem(value);
}

// Receives the points of a kicked or bought row. They are added to the unit first, since both the
// bar and the save read them from there.
void HFloorsWindow::OnKick(int kickCount) {
  HFloors* unit = curUnit.get();
  if (!unit) return;
  unit->capacity += kickCount;
  UpdateProggresBar();
  unit->SaveUnit();
  TopPanel* top = TopPanel::instance();
  eng::GameObject* over = top ? top->gameObject() : gameObject();
  eng::Vec3 from = progressBarCountLabel ? progressBarCountLabel->gameObject()->position() : gameObject()->position();
  from.y += 0.1f;
  StartCoroutine(HUDText::PutTextOnGUIFlyUp("+" + std::to_string(kickCount), eng::Handle<eng::GameObject>(over), from, 0));
}

void HFloorsWindow::MakeFly(const std::map<int, int>& sidCount) {
  eng::GameObject* from = stageSprite ? stageSprite->gameObject() : gameObject();
  // Started on the window and not on the reward item, which is cleared moments later.
  StartCoroutine(Treasures::InstantiateBonus(sidCount, eng::Handle<eng::GameObject>(from), true));
}

// The one way from a stage to the next, for rewards and collect button alike. The new level is
// saved before the window is rebuilt. The maps hold raw pointers into the objects just cleared, so
// they are emptied along with them.
void HFloorsWindow::OnGetReward() {
  HFloors* unit = curUnit.get();
  if (!unit) return;
  ++unit->unitLevel;
  unit->SaveUnit();
  ClearObjects();
  kickItems.clear();
  rewardItems.clear();
  unit->SetLevelAnimation();
  if (QuestManager* q = QuestManager::instance()) {
    // The level was already raised, so collecting the first stage reports "reward1". The plain
    // "reward" that follows is the same for each stage.
    q->CheckAction(kController, "reward" + std::to_string(unit->unitLevel), unit->sid, 0.5);
    q->CheckAction(kController, "reward", unit->sid, 0.5);
  }
  if (unit->unitLevel >= unit->maxLevel) {
    if (QuestManager* q = QuestManager::instance()) q->CheckAction(kController, "upgrade", unit->sid, 0.5);
    unit->ChangesOnBuilt();
    CloseWindow();
    return;
  }
  StageInitialization();
  // Points already gathered may satisfy the new stage too, in which case its reward opens right
  // away.
  UpdateProggresBar();
}

void HFloorsWindow::CollectButtonPress() {
  // Both tests are needed: the flag is written only on the last stage, and on earlier ones the
  // button is drawn but does nothing.
  if (IsLastStage() && isCollectButtonAvailable) OnGetReward();
}

void HFloorsWindow::HelpButtonPress() {
  CloseWindow();
  const HFloors* unit = curUnit.get();
  WindowManager* wm = WindowManager::instance();
  HelpWindow* help = wm ? wm->GetTyped<HelpWindow>("HelpWindow") : nullptr;
  // Without a unit or a help window the press has still closed this one.
  if (!unit || !help) return;
  wm->openWindows.emplace_back(help->gameObject());
  help->gameObject()->SetActive(true);
  help->Initialization(eng::json::asInt(json::value(unit->sid)), false, {});
}

// Checks the clock once a second and ends itself by closing the window. The end moment itself
// counts as over, so the label never shows 0 or less.
eng::Routine HFloorsWindow::Tick() {
  for (;;) {
    const int now = static_cast<int>(UnixTime::CurrentTime());
    if (now >= endEventTime) {
      CloseWindow();
      co_return;
    }
    SetText(leftTimeLabel, EventIconManager::TimerText(endEventTime - now));
    co_await eng::Wait(1.0);
  }
}

void HFloorsWindow::CloseWindow() { Window::CloseWindow(); }

void HFloorsWindow::OnShown() {
  SwitchCamera(true);
  PlaySound(kOpenSound);
  Window::OnShown();
  PopIn();
  AddToOpenWindows();
}

// Undoes what showing and filling the window built up: the picture, the rows and rewards with
// their pointers, and the place among the open windows.
void HFloorsWindow::OnHidden() {
  ReleasePicture();
  Window::OnHidden();
  ClearObjects();
  kickItems.clear();
  rewardItems.clear();
  RemoveFromOpenWindows();
  // Forgets a fill cut short by closing, so that the next opening can start its own in
  // UpdateProggresBar.
  ProgressBarCoroutine = {};
}

}  // namespace sky
