/*
 * Shows the building as a row of level items with one progress bar and turns presses into kicks
 * and claims. Initialization picks a strategy by the building's type; the strategy loads the
 * levels, makes the items and walks the bar from level 1 up to the building's capacity. Later
 * kicks take the same path: the building changes first, then fillPB draws the bar and
 * CheckItemState moves currentFillItemIndex past the filled levels. Level keys start at 1, while
 * the index an item hands to a claim starts at 0. Hiding the window releases the picture and the
 * items.
 */
#include "kick_buildings/single_floors_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/resources.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/event_icon_manager.h"
#include "events/game_rating_manager.h"
#include "kick_buildings/single_floors.h"
#include "offers/purchase_window.h"
#include "progression/help_window.h"
#include "progression/helper.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/click_tip_on_collider.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

constexpr const char* kSingleTimeLeftKey = "flash:1382952380165";
constexpr const char* kSingleKickKey = "flash:1382952380010";
constexpr const char* kMaterialCountKey = "flash:1498136155020";
constexpr const char* kPurchaseTitleKey = "flash:1418655116398";
// The building whose help asks for another material than its kick material.
constexpr const char* kOtherHelpBuilding = "2772";
constexpr const char* kOtherHelpMaterial = "2753";

void SfText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

void SfShown(eng::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

// A missing value or an empty string reads as 0, so a level without a score counts as filled from
// the start.
int SfInt(const json::value* v) {
  if (!v) return 0;
  if (const json::string* s = v->if_string(); s && s->empty()) return 0;
  return eng::json::asInt(*v, 0);
}

// JSON object keys are strings, so the key is wrapped as a value to go through the same number
// reading as the fields: "12" gives 12.
int SfKeyInt(std::string_view key) { return eng::json::asInt(json::value(std::string(key)), 0); }

// The pointer leads into the building's own entry, so it must not be used after a claim has
// removed the building.
const json::object* SfLevels(const SingleFloors* unit) {
  const json::value* levels = unit && unit->data ? eng::json::find(*unit->data, "levels") : nullptr;
  return levels ? levels->if_object() : nullptr;
}

}  // namespace

namespace SingleFloorsWindowSystem {

const char* ItemEffectTypeName(ItemEffectType type) {
  switch (type) {
    case ItemEffectType::Enough: return "Enough";
    case ItemEffectType::AlredyComplete: return "AlredyComplete";
    case ItemEffectType::Actual: return "Actual";
    case ItemEffectType::StartComplete: return "StartComplete";
  }
  return "";
}

void SingleFloorsWindowItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("title", title);
  v.Field("buttonLabel", buttonLabel);
  v.Field("completeMark", completeMark);
  v.Field("itemSprite", itemSprite);
  v.Field("rewatdTip", rewatdTip);
  v.Field("backGround", backGround);
  v.Field("actualRotation", actualRotation);
  v.Field("completeRotation", completeRotation);
  v.Field("rotateObject", rotateObject);
  v.Field("blowParticle", blowParticle);
}

void SingleFloorsWindowItem::Awake() { BindClick(claimButton(), [this] { GetReward(); }); }

// The button is found through its label, as the label's parent, so moving the label in the
// template changes which object takes taps and gets hidden.
eng::GameObject* SingleFloorsWindowItem::claimButton() const {
  return buttonLabel && buttonLabel->gameObject() ? buttonLabel->gameObject()->parent() : nullptr;
}

void SingleFloorsWindowItem::Initialization(int /*needScore*/, const std::string& /*backGround*/, int rewardSid,
                                            const std::string& rewardSprite, int /*rewardCount*/,
                                            std::function<void(int)> getRewardAction, int itemIndex) {
  SfText(buttonLabel, Text(kClaimKey));
  getReward = std::move(getRewardAction);
  // The level key minus 1, handed back unchanged when the reward is claimed: the item of level 3
  // claims with 2.
  index = itemIndex;
  // The tip's window is the item's third ancestor: the window's root.
  eng::GameObject* ancestor = gameObject();
  for (int i = 0; i < 3 && ancestor && ancestor->parent(); ++i) ancestor = ancestor->parent();
  if (rewatdTip) rewatdTip->Initialization(ancestor, rewardSid, true, true);
  SfText(title, Text(StorageText(std::to_string(rewardSid), "title")));
  if (itemSprite) {
    // The picture is looked up in the sprite manager first; a name it does not know is used
    // directly as a sprite name.
    const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    if (const SpriteAsset* asset = sprites ? sprites->GetSpriteByNameFull(rewardSprite) : nullptr)
      asset->ApplyTo(*itemSprite);
    else
      itemSprite->setSpriteName(rewardSprite);
    itemSprite->MakePixelPerfect();
    MaterialSpriteManager::MakeSpritePerfect(itemSprite, kMaxPictureWidth, kMaxPictureHeight);
  }
}

void SingleFloorsWindowItem::ShowVisualEffect(ItemEffectType effectType, int itemIndex) {
  eng::log::info(std::string(ItemEffectTypeName(effectType)) + " " + std::to_string(itemIndex));
  shownEffect = effectType;
  effectShown = true;
  // Effects follow one another on the same item, so it is first put back to a neutral state. The
  // claim button appears only for Enough, so neither an unfilled nor a claimed level offers its
  // reward.
  SfShown(claimButton(), effectType == ItemEffectType::Enough);
  SfShown(completeMark, false);
  if (actualRotation) actualRotation->SetEnabled(false);
  if (completeRotation) completeRotation->SetEnabled(false);
  switch (effectType) {
    case ItemEffectType::Enough: StartCoroutine(StartEnoughVisual(), "StartEnoughVisual"); break;
    case ItemEffectType::Actual: StartCoroutine(StartActualVisual(), "StartActualVisual"); break;
    case ItemEffectType::AlredyComplete:
      StartCoroutine(StartAlreadyCompleteVisual(), "StartAlreadyCompleteVisual");
      break;
    case ItemEffectType::StartComplete: StartCoroutine(StartCompleteVisual(), "StartCompleteVisual"); break;
  }
}

eng::Routine SingleFloorsWindowItem::StartEnoughVisual() {
  if (blowParticle) blowParticle->Play();
  co_return;
}

eng::Routine SingleFloorsWindowItem::StartActualVisual() {
  if (actualRotation) {
    actualRotation->SetEnabled(true);
    actualRotation->ResetToBeginning();
    actualRotation->PlayForward();
  }
  co_return;
}

// A level claimed earlier plays the same turn and delayed mark as one claimed just now.
eng::Routine SingleFloorsWindowItem::StartAlreadyCompleteVisual() { return StartCompleteVisual(); }

eng::Routine SingleFloorsWindowItem::StartCompleteVisual() {
  if (completeRotation) {
    // Starts from the angle the object has at this moment rather than a fixed one, so the turn
    // begins without a jump.
    if (rotateObject) completeRotation->from = rotateObject->localEulerAngles();
    completeRotation->SetEnabled(true);
    completeRotation->ResetToBeginning();
    completeRotation->PlayForward();
  }
  co_await eng::Wait(kCompleteMarkDelay);
  SfShown(completeMark, true);
}

void SingleFloorsWindowItem::GetReward() {
  // Calls a copy of the callable: the claim can close the window, which clears the items, so the
  // member itself may not outlast the call.
  if (std::function<void(int)> claim = getReward) claim(index);
  // The claim may have closed the window; a hidden item shows nothing.
  if (gameObject()->activeInHierarchy()) ShowVisualEffect(ItemEffectType::StartComplete, index);
}

}  // namespace SingleFloorsWindowSystem

using SingleFloorsWindowSystem::ItemEffectType;
using SingleFloorsWindowSystem::SingleFloorsWindowItem;

// ---- the strategies ----

void SingleFloorsWindow::SFStrategy::CommonInitialization() {
  // The order matters: the levels must be loaded before items are made from them and before
  // LastScore is asked. Fill and index go back to 0 and 1 so that the walk over the filled levels
  // starts afresh for the building now shown.
  SingleFloorsWindow* w = SFW_ref;
  w->currentProggressBarFill = 0;
  w->currentFillItemIndex = 1;
  w->kickButton = w->kickButtonLabel && w->kickButtonLabel->gameObject() ? w->kickButtonLabel->gameObject()->parent()
                                                                         : w->kickButton;
  w->LoadItemsData();
  w->CreateItems();
  w->LoadBS();
  w->itemsCount = static_cast<int>(w->items.size());
  const SingleFloors* unit = w->curUnit.get();
  // Level 1 is marked here because CheckItemState marks only the level after a filled one. If
  // level 1 is already filled, the walk that follows replaces this effect.
  if (unit && 1 < unit->maxLevel) w->ShowItem(1, ItemEffectType::Actual);
}

void SingleFloorsWindow::SFStrategy::ShowCountAndBar() {
  SingleFloorsWindow* w = SFW_ref;
  if (w->kickMaterialSprite)
    if (const MaterialSpriteManager* sprites = MaterialSpriteManager::instance())
      if (const SpriteAsset* asset = sprites->GetSprite(w->kickMaterialSid)) asset->ApplyTo(*w->kickMaterialSprite);
  w->SetMaterialCount();
  // Draws the bar at 0 first; FillProgressBar then raises it to the building's capacity if that is
  // higher, passing the filled levels on the way.
  fillPB();
  w->FillProgressBar();
}

std::map<int, int> SingleFloorsWindow::SFStrategy::KickBuilding() {
  SingleFloorsWindow* w = SFW_ref;
  const Stock* stock = Stock::instance();
  if (!stock || stock->GetMaterialCount(w->kickMaterialSid) < 1) {
    w->ShowPurchaseWindow();
  } else if (w->fillCountLabelScale) {
    w->fillCountLabelScale->ResetToBeginning();
    w->fillCountLabelScale->PlayForward();
  }
  SingleFloors* unit = w->curUnit.get();
  // With no material left, Kick finds the same empty stock, so the bonus is empty and no kick is
  // counted.
  return unit ? unit->Kick() : std::map<int, int>{};
}

void SingleFloorsWindow::SFSimpleStrategy::Initialization() {
  SingleFloorsWindow* w = SFW_ref;
  CommonInitialization();
  const SingleFloors* unit = w->curUnit.get();
  // The simple building takes kicks only below the last level's score, so a window opened on a
  // filled building shows no kick button.
  SfShown(w->kickButton, unit && unit->capacity < w->LastScore());
  ShowCountAndBar();
  SfShown(w->RatingButton, false);
}

void SingleFloorsWindow::SFRateStrategy::Initialization() {
  SingleFloorsWindow* w = SFW_ref;
  CommonInitialization();
  const SingleFloors* unit = w->curUnit.get();
  // Set before ShowCountAndBar, because fillPB reads it to choose between a level's share and a
  // full bar.
  isEnd = unit && unit->capacity >= w->LastScore();
  SfShown(w->kickButton, true);
  ShowCountAndBar();
  SfShown(w->RatingButton, true);
}

void SingleFloorsWindow::SFSimpleStrategy::fillPB() {
  SingleFloorsWindow* w = SFW_ref;
  const int i = w->currentFillItemIndex;
  // Past the last level the index has no record. Returning here leaves the full bar and the last
  // label in place and ends the recursion through CheckItemState.
  if (!w->itemsData.contains(i)) return;
  // Scores are running totals, so a level's share is counted from the score before it. With scores
  // 10 and 30 and 20 kicks, level 2 gives (20 - 10) / (30 - 10) = 0.5, and with two items the bar
  // is 1/2 + 0.5/2 = 0.75 before the reduction.
  const int previous = i > 1 ? w->Score(i - 1) : 0;
  const float need = static_cast<float>(w->Score(i) - previous);
  const float fill = static_cast<float>(w->currentProggressBarFill - previous);
  const float n = static_cast<float>(std::max(w->itemsCount, 1));
  // Two levels of one score: the level counts as filled.
  const float share = need > 0 ? fill / need : 1.0f;
  float value = static_cast<float>(i - 1) / n + share / n;
  const SingleFloors* unit = w->curUnit.get();
  // The reduction ends when the last score is reached, so a finished bar is exactly full. For
  // level 1 it grows with the share, which keeps the bar at 0 without kicks instead of below it.
  if (unit && unit->capacity < w->LastScore()) value -= i == 1 ? share * kFirstLevelReduction : kSimpleReduction;
  w->SetBar(value);
  SfText(w->progressBarCountLabel, std::to_string(w->currentProggressBarFill) + "/" + std::to_string(w->Score(i)));
  // Comes last: if the level is filled, this moves on to the next one and calls fillPB again, and
  // the nested call's bar and label are the ones that must stay.
  w->CheckItemState();
}

void SingleFloorsWindow::SFRateStrategy::fillPB() {
  SingleFloorsWindow* w = SFW_ref;
  const int i = w->currentFillItemIndex;
  const int f = w->currentProggressBarFill;
  if (isEnd) {
    SfText(w->progressBarCountLabel, std::to_string(f));
    w->SetBar(1);
  } else {
    const int previous = i > 1 ? w->Score(i - 1) : 0;
    const float span = static_cast<float>(w->Score(i) - previous);
    const float share = span > 0 ? static_cast<float>(f - previous) / span : 1.0f;
    SfText(w->progressBarCountLabel, std::to_string(f) + "/" + std::to_string(w->Score(i)));
    // Divides by one more than the number of levels, the same split ResetGrid uses for the cell
    // width. With scores 10 and 30 and 20 kicks the bar is (1 + 0.5) / 3 = 0.5; the last third
    // fills only when isEnd sets the bar to 1.
    w->SetBar((static_cast<float>(i - 1) + share) / static_cast<float>(w->itemsData.size() + 1));
  }
  w->CheckItemState();
}

void SingleFloorsWindow::SFSimpleStrategy::Kick() {
  SingleFloorsWindow* w = SFW_ref;
  SingleFloors* unit = w->curUnit.get();
  const std::map<int, int> bonus = KickBuilding();
  w->SetMaterialCount();
  SfShown(w->kickButton, unit && unit->capacity < w->LastScore());
  w->DelayedFillProgressBar();
  w->GenerateKickRewardVisual(bonus);
}

void SingleFloorsWindow::SFRateStrategy::Kick() {
  SingleFloorsWindow* w = SFW_ref;
  SingleFloors* unit = w->curUnit.get();
  const std::map<int, int> bonus = KickBuilding();
  // Updated between the kick and the redraw, since the kick that reaches the last score must
  // already draw the bar as ended.
  isEnd = unit && unit->capacity >= w->LastScore();
  w->SetMaterialCount();
  w->DelayedFillProgressBar();
  w->GenerateKickRewardVisual(bonus);
}

// ---- the window ----

void SingleFloorsWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("descriptionlabel", descriptionlabel);
  v.Field("leftTimeDescriptionLabel", leftTimeDescriptionLabel);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("kickButtonLabel", kickButtonLabel);
  v.Field("kickMaterialCount", kickMaterialCount);
  v.Field("kickMaterialSprite", kickMaterialSprite);
  v.Field("materialCountDescription", materialCountDescription);
  v.Field("progressBarCountLabel", progressBarCountLabel);
  v.Field("proggresBarSprite", proggresBarSprite);
  v.Field("proggresBarBackSprite", proggresBarBackSprite);
  v.Field("proggresBarTweenScale", proggresBarTweenScale);
  v.Field("BS", BS);
  v.Field("exchageButtonLabelScale", exchageButtonLabelScale);
  v.Field("fillCountLabelScale", fillCountLabelScale);
  v.Field("RatingButton", RatingButton);
  v.Field("itemTemplate", itemTemplate);
  v.Field("TimerPanel", TimerPanel);
  v.Field("helpButton", helpButton);
  v.Field("materialHelpButton", materialHelpButton);
  v.Field("closeButton", closeButton);
}

void SingleFloorsWindow::Awake() {
  if (kickButtonLabel && kickButtonLabel->gameObject()) kickButton = kickButtonLabel->gameObject()->parent();
  if (kickButton) {
    auto* b = kickButton->GetComponent<eng::ui::Button>();
    if (!b) b = kickButton->AddComponent<eng::ui::Button>();
    // Listens to press and release rather than to clicks, so that holding the button keeps
    // kicking.
    b->onPress.Add([this](bool down) {
      if (down)
        OnKickPress();
      else
        OnKickReleased();
    });
  }
  BindClick(helpButton, [this] { ButtonHelpPress(); });
  BindClick(materialHelpButton, [this] { MaterialHelpButtonPress(); });
  BindClick(RatingButton, [this] { GoToRating(); });
  BindClick(closeButton, [this] { CloseWindow(); });
}

void SingleFloorsWindow::Start() { GetLocales(); }

void SingleFloorsWindow::GetLocales() {
  SfText(leftTimeDescriptionLabel, Text(kSingleTimeLeftKey));
  SfText(kickButtonLabel, Text(kSingleKickKey));
  SfText(materialCountDescription, Text(kMaterialCountKey));
}

int SingleFloorsWindow::Score(int key) const {
  const auto it = itemsData.find(key);
  return it == itemsData.end() ? 0 : it->second.needScore;
}

// Reads the score under the key equal to the level count, so the keys must run from 1 without
// gaps: with three levels it is the score of "3". A missing key gives 0, and the simple building's
// kick button then stays hidden.
int SingleFloorsWindow::LastScore() const {
  const SingleFloors* unit = curUnit.get();
  return unit ? Score(unit->maxLevel) : 0;
}

SingleFloorsWindowItem* SingleFloorsWindow::Item(int key) const {
  const auto it = items.find(key);
  return it == items.end() ? nullptr : it->second;
}

void SingleFloorsWindow::ShowItem(int key, ItemEffectType type) {
  if (SingleFloorsWindowItem* item = Item(key)) item->ShowVisualEffect(type, key - 1);
}

float SingleFloorsWindow::barValue() const { return proggresBarSprite ? proggresBarSprite->fillAmount() : 0; }

bool SingleFloorsWindow::kickButtonShown() const { return kickButton && kickButton->activeSelf(); }

bool SingleFloorsWindow::kicking() const { return speedup_ && IsRunning(speedup_); }

void SingleFloorsWindow::SetBar(float value) {
  if (proggresBarSprite) proggresBarSprite->setFillAmount(value);
}

void SingleFloorsWindow::Initialization(SingleFloors* unit) {
  curUnit = unit;
  if (!unit) return;
  const json::value* entry = unit->data;
  kickMaterialSid = entry ? SfInt(eng::json::find(*entry, "rootMaterial")) : 0;
  SfText(descriptionlabel, Text(entry ? eng::json::getString(*entry, "description") : ""));
  GetLocales();
  const json::value* fType = entry ? eng::json::find(*entry, "fType") : nullptr;
  curType_ = fType ? static_cast<SFtype>(SfInt(fType)) : SFtype::simple;
  // A new strategy each time: the last building's state stays with it.
  if (fType && SfInt(fType) == 1)
    sf_strategy = std::make_unique<SFRateStrategy>(this);
  else
    sf_strategy = std::make_unique<SFSimpleStrategy>(this);
  // The strategy must already be stored, because its Initialization comes back through
  // DelayedFillProgressBar, which does nothing without one.
  sf_strategy->Initialization();
  SfShown(TimerPanel, unit->isTimer);
  // Stops the countdown of an earlier showing so that two never run together. The end time has to
  // be read before Tick starts, since Tick compares it at once; a missing end time reads as 0 and
  // closes the window straight away.
  StopCoroutine("Tick");
  if (unit->isTimer) {
    GetEventEndTime();
    StartCoroutine(Tick(), "Tick");
  }
}

void SingleFloorsWindow::GetEventEndTime() {
  const SingleFloors* unit = curUnit.get();
  endEventTime = unit && unit->data ? SfInt(eng::json::find(*unit->data, "tendAndroid")) : 0;
}

void SingleFloorsWindow::LoadItemsData() {
  itemsData.clear();
  const json::object* levels = SfLevels(curUnit.get());
  if (!levels) return;
  for (const auto& [key, level] : *levels) {
    int rewardSid = 0, rewardCount = 0;
    const json::value* reward = eng::json::find(level, "reward");
    if (const json::object* r = reward ? reward->if_object() : nullptr; r && !r->empty()) {
      // The item shows the last entry; the claim pays them all.
      const auto last = std::prev(r->end());
      rewardSid = SfKeyInt(last->key());
      rewardCount = SfInt(&last->value());
    }
    itemsData[SfKeyInt(key)] = SingleFloorsItemData(SfInt(eng::json::find(level, "score")),
                                                    eng::json::getString(level, "background"), rewardSid,
                                                    eng::json::getString(level, "preview"), rewardCount);
  }
}

void SingleFloorsWindow::CreateItems() {
  items.clear();
  for (const auto& [key, record] : itemsData) {
    if (!itemTemplate || !grid) break;
    eng::GameObject* go = eng::Instantiate(itemTemplate, grid.get());
    go->setName("Level" + std::to_string(key));
    go->SetActive(true);
    if (auto* item = go->GetComponent<SingleFloorsWindowItem>()) {
      item->Initialization(record.needScore, record.backGround, record.rewardSid, record.rewardSprite,
                           record.rewardCount, [this](int index) { GetReward(index); }, key - 1);
      items[key] = item;
    }
    // The object is listed here for removal when the window hides; items holds only plain pointers
    // to the components.
    objectsToClear.push_back(go);
  }
  Invoke("ResetGrid", kGridDelay, [this] { ResetGrid(); });
}

void SingleFloorsWindow::ResetGrid() {
  auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr;
  if (!g) return;
  // Leaves room for one cell more than there are levels and rounds down to whole units: a bar 500
  // wide with five levels gives 500 / 6, so 83.
  if (proggresBarBackSprite)
    g->cellWidth = std::floor(proggresBarBackSprite->width() / static_cast<float>(itemsData.size() + 1));
  g->Reposition();
}

void SingleFloorsWindow::LoadBS() {
  UnLoadBS();
  const SingleFloors* unit = curUnit.get();
  const std::string name = unit && unit->data ? eng::json::getString(*unit->data, "BSView") : "";
  if (!BS) return;
  // The name only picks among the game's own pictures: never a path out of the folder.
  const bool plain = !name.empty() && name.find("..") == std::string::npos && name.front() != '/';
  const std::string path = std::string(kPictureFolder) + name;
  if (!plain || !eng::Resources::Exists(path)) {
    eng::log::error("SingleFloorsWindow: no picture " + eng::log::cut(path) + " among the built-in pictures");
    return;
  }
  // The path is remembered only after a successful load, so UnLoadBS has nothing to release after
  // a failed one.
  if (BS->Load(path)) spriteForLoad = path;
}

void SingleFloorsWindow::UnLoadBS() {
  if (BS && !spriteForLoad.empty()) BS->Release();
  spriteForLoad.clear();
}

void SingleFloorsWindow::SetMaterialCount() {
  const Stock* stock = Stock::instance();
  const int count = stock ? stock->GetMaterialCount(kickMaterialSid) : 0;
  SfText(kickMaterialCount, std::to_string(count));
  CheckKickButton(count);
}

void SingleFloorsWindow::CheckKickButton(int count) {
  // An empty stock changes only the look and the scale tween; the button still takes presses, and
  // a press then leads to the purchase window.
  const char* look = count < 1 ? kEmptyLook : kKickLook;
  if (kickButton) {
    if (auto* b = kickButton->GetComponent<eng::ui::Button>()) b->normalSprite = look;
    if (auto* s = kickButton->GetComponent<eng::ui::Sprite>()) s->setSpriteName(look);
  }
  if (exchageButtonLabelScale) exchageButtonLabelScale->SetEnabled(count > 0);
}

void SingleFloorsWindow::FillProgressBar() {
  const SingleFloors* unit = curUnit.get();
  if (unit && currentProggressBarFill < unit->capacity) DelayedFillProgressBar();
}

void SingleFloorsWindow::DelayedFillProgressBar() {
  const SingleFloors* unit = curUnit.get();
  if (!unit || !sf_strategy) return;
  if (proggresBarTweenScale) proggresBarTweenScale->SetEnabled(true);
  // Jumps straight to the building's count, however many kicks came since the last redraw. fillPB
  // reads this field, so it must be set first.
  currentProggressBarFill = unit->capacity;
  sf_strategy->fillPB();
  if (proggresBarTweenScale) proggresBarTweenScale->SetEnabled(false);
}

void SingleFloorsWindow::UpdateProggresBar() {
  if (sf_strategy) sf_strategy->fillPB();
}

void SingleFloorsWindow::CheckItemState() {
  const SingleFloors* unit = curUnit.get();
  const int i = currentFillItemIndex;
  // Passes one filled level per call and goes on through fillPB until a level is not reached or
  // has no record. With scores 10, 30 and 60 and 35 kicks, levels 1 and 2 show as claimed or
  // claimable, level 3 becomes Actual and the index stops at 3.
  if (!unit || !itemsData.contains(i) || currentProggressBarFill < Score(i)) return;
  if (i < unit->maxLevel) ShowItem(i + 1, ItemEffectType::Actual);
  ShowItem(i, unit->isGetRewardByIndex(i - 1) ? ItemEffectType::AlredyComplete : ItemEffectType::Enough);
  // Must move before fillPB runs; with the old index the same level would be found filled again
  // and the recursion would not end.
  currentFillItemIndex = i + 1;
  sf_strategy->fillPB();
  DelayedFillProgressBar();
}

void SingleFloorsWindow::OnKickPress() {
  // A second press without a release in between must not leave two kick loops running.
  if (speedup_) StopCoroutine(speedup_);
  speedup_ = StartCoroutine(KickSpeedup(), "KickSpeedup");
}

void SingleFloorsWindow::OnKickReleased() {
  if (speedup_) StopCoroutine(speedup_);
  speedup_ = {};
}

eng::Routine SingleFloorsWindow::KickSpeedup() {
  double interval = kFirstHoldInterval;
  for (;;) {
    // The stock is read again on each pass, since the last kick may have used the last piece: with
    // two pieces a long hold kicks twice, and the third pass opens the purchase window.
    const Stock* stock = Stock::instance();
    if (!stock || stock->GetMaterialCount(kickMaterialSid) < 1) {
      ShowPurchaseWindow();
      co_return;
    }
    if (!gameObject()->activeInHierarchy() || !sf_strategy) co_return;
    sf_strategy->Kick();
    co_await eng::Wait(interval);
    // The kick comes before the first wait, so a short tap still counts as one. Each further wait
    // is the last one times kHoldSpeedup, but not below kShortestHoldInterval.
    interval = std::max(interval * kHoldSpeedup, kShortestHoldInterval);
  }
}

void SingleFloorsWindow::ShowPurchaseWindow() {
  CloseWindow();
  SwitchCamera(true);
  if (PurchaseWindow* purchase = PurchaseWindow::instance()) {
    if (purchase->gameObject()) purchase->gameObject()->SetActive(true);
    // Hiding the window does not reset kickMaterialSid, so it still names the material to buy.
    purchase->Initialization(std::to_string(kickMaterialSid), Text(kPurchaseTitleKey), "");
  }
}

void SingleFloorsWindow::GenerateKickRewardVisual(const std::map<int, int>& bonus) {
  for (const auto& [item, count] : bonus) MakeFly(item, gameObject());
}

void SingleFloorsWindow::MakeFly(int rewardId, eng::GameObject* parent) {
  // Made at the window, scaled 1.6 and moved over the top panel with its shine on.
  if (CollectedItem* icon = CollectedItem::AtElement(rewardId, parent))
    icon->StartCoroutine(icon->boom(true, {}, 2.5f, 1), "boom");
}

void SingleFloorsWindow::GetReward(int index) {
  SingleFloors* unit = curUnit.get();
  if (!unit) return;
  // The level's rewards, read before the claim may remove the building with its entry.
  std::vector<int> rewards;
  if (const json::object* levels = SfLevels(unit))
    if (const json::value* level = levels->if_contains(std::to_string(index + 1)))
      if (const json::value* reward = eng::json::find(*level, "reward"); reward && reward->is_object())
        for (const auto& [item, count] : reward->as_object()) rewards.push_back(SfKeyInt(item));
  // When this returns true the building is gone, so from here on only the copied item ids are
  // used, not the unit or its entry.
  const bool removed = unit->GetReward(index);
  for (int item : rewards) MakeFly(item, gameObject());
  if (removed) CloseWindow();
}

void SingleFloorsWindow::ButtonHelpPress() {
  CloseWindow();
  // curUnit is not cleared on hiding, so the building's id can still be read after the window was
  // closed.
  const SingleFloors* unit = curUnit.get();
  WindowManager* wm = WindowManager::instance();
  HelpWindow* help = wm ? wm->GetTyped<HelpWindow>("HelpWindow") : nullptr;
  if (!unit || !help) return;
  wm->openWindows.emplace_back(help->gameObject());
  help->gameObject()->SetActive(true);
  help->Initialization(SfKeyInt(unit->sid), false, {});
}

void SingleFloorsWindow::MaterialHelpButtonPress() {
  const SingleFloors* unit = curUnit.get();
  Helper::ItemDoubleHelp(unit && unit->sid == kOtherHelpBuilding ? std::string(kOtherHelpMaterial)
                                                                 : std::to_string(kickMaterialSid));
}

void SingleFloorsWindow::GoToRating() {
  CloseWindow();
  if (GameRatingManager* rating = GameRatingManager::instance()) rating->OpenWindow();
}

eng::Routine SingleFloorsWindow::Tick() {
  for (;;) {
    const auto now = UnixTime::CurrentTime();
    // The end second itself already counts as over, so the label never gets a zero or negative
    // time. With an end of 1000, a check at 940 shows 60 seconds and one at 1000 closes the
    // window.
    if (now >= endEventTime) {
      CloseWindow();
      co_return;
    }
    SfText(leftTimeLabel, EventIconManager::TimerText(endEventTime - now));
    co_await eng::Wait(1.0);
  }
}

void SingleFloorsWindow::CloseWindow() { Window::CloseWindow(); }

void SingleFloorsWindow::OnShown() {
  SwitchCamera(true);
  PlaySound(kOpenSound);
  Window::OnShown();
  PopIn();
  AddToOpenWindows();
}

void SingleFloorsWindow::OnHidden() {
  UnLoadBS();
  Window::OnHidden();
  ClearObjects();
  // The pointers are dropped together with the objects behind them, so that Item cannot hand out a
  // removed one.
  items.clear();
  RemoveFromOpenWindows();
  RegrowLastOpenWindow();
  // Forgets the hold, so that the first press of the next showing does not try to stop a loop from
  // this one.
  speedup_ = {};
}

}  // namespace sky
