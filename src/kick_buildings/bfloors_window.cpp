/*
 * Shows a tower's fill screen: its materials, its level pictures, the progress, and the buttons
 * that fill it with materials or gems. Initialization ties the window to a tower through a handle
 * and draws all parts. Item buttons hand their material id to the window, which acts on the stock
 * or the tower. Item looks are refreshed by the Stock::OnUpdate subscription, while the code that
 * runs a fill redraws the progress itself. OnHidden releases the pictures and the subscription,
 * and the next Initialization creates them again.
 */
#include "kick_buildings/bfloors_window.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "kick_buildings/kick_tower_parts.h"
#include "periphery/statistics_collector.h"
#include "progression/helper.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/simple_window.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"

namespace sky {
using namespace window_services;

namespace {

constexpr const char* kFindSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
constexpr const char* kCanFillLook = "YellowBttn65";
constexpr const char* kCannotFillLook = "GreyBttn65";

// Like Show below, this tolerates a widget that the template left unset.
void Say(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

void Show(eng::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

int MaterialId(const std::string& text) { return eng::json::asInt(boost::json::value(text)); }

}  // namespace

// ---- BFloorsItem ----

void BFloorsItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("findButton", findButton);
  v.Field("addButton", addButton);
  v.Field("buyButton", buyButton);
  v.Field("completeGO", completeGO);
  v.Field("particleGO", particleGO);
  v.Field("title", title);
  v.Field("findButtonLabel", findButtonLabel);
  v.Field("addButtonLabel", addButtonLabel);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("buyButtonPriceLabel", buyButtonPriceLabel);
  v.Field("itemSprite", itemSprite);
  v.Field("particleTravelPath", particleTravelPath);
}

void BFloorsItem::Awake() {
  BindClick(findButton, [this] { FindButtonPress(); });
  BindClick(buyButton, [this] { BuyButtonPress(); });
  BindClick(addButton, [this] { AddButtonPress(); });
}

void BFloorsItem::Start() {
  Say(buyButtonLabel, Text("flash:1382952379751"));
  Say(addButtonLabel, Text("flash:1490181828344"));
}

// The price is an object and its first entry counts, as a number or as text: a value of 3 and a
// value of "3" both give 3. A missing or empty object, or text that is no number, gives no price,
// which callers must keep apart from a price of 0.
std::optional<int> BFloorsItem::FirstPrice(const boost::json::value* material) {
  const boost::json::value* price = material ? eng::json::find(*material, "price") : nullptr;
  const boost::json::object* o = price ? price->if_object() : nullptr;
  if (!o || o->empty()) return std::nullopt;
  const boost::json::value& first = o->begin()->value();
  if (first.is_int64()) return int(first.as_int64());
  if (const boost::json::string* s = first.if_string())
    if (const auto n = eng::json::parseInt64(std::string(*s))) return int(*n);
  return std::nullopt;
}

// sid has to be set before UpdateElements, which looks up the stock by it. The owner is kept as a
// plain pointer for the button handlers.
void BFloorsItem::Initialization(int materialSid, bool isAlreadyAdd, BFloorsWindow* owner) {
  data = StorageEntry(std::to_string(materialSid));
  window = owner;
  sid = materialSid;
  SetParticleState(0);
  priceCount = FirstPrice(data).value_or(kUnreadablePrice);
  const std::string name = StorageText(std::to_string(sid), "title");
  Say(title, name.empty() ? std::string() : Text(name));
  Say(buyButtonPriceLabel, std::to_string(priceCount));
  if (itemSprite) {
    if (const MaterialSpriteManager* sprites = MaterialSpriteManager::instance())
      if (const SpriteAsset* asset = sprites->GetSprite(sid)) asset->ApplyTo(*itemSprite);
    MaterialSpriteManager::MakeSpritePerfect(itemSprite, 128, 128);
  }
  UpdateElements(isAlreadyAdd);
}

// Picks one of three looks: already put in, none held, or at least one held.
void BFloorsItem::UpdateElements(bool isAlreadyAdd) {
  SetParticleState(0);
  // Tested before the stock, because putting the piece in took it out: with the last one used, the
  // item would otherwise offer to find or buy it again.
  if (isAlreadyAdd) {
    Show(findButton, false);
    Show(addButton, false);
    Show(buyButton, false);
    Show(completeGO, true);
    Show(particleGO, true);
    return;
  }
  const Stock* stock = Stock::instance();
  const int held = stock ? stock->GetMaterialCount(sid) : 0;
  // One piece held shows the put-in button; whether the tower takes it is AddMaterial's call.
  Show(findButton, held < 1);
  Show(buyButton, held < 1);
  Show(addButton, held > 0);
  Show(completeGO, false);
  Show(particleGO, false);
}

// 1 sends the particle along its path and 0 brings it home; other values do nothing.
void BFloorsItem::SetParticleState(int state) {
  if (!particleGO) return;
  if (state == 1) {
    eng::Tweens::MoveTo(particleGO, particleTravelPath, kParticleSeconds, eng::Space::Local);
  } else if (state == 0) {
    // The tween is stopped before the position is reset, or it would go on moving the particle
    // away from home.
    eng::Tweens::Stop(particleGO);
    particleGO->setLocalPosition(kParticleHome);
  }
}

void BFloorsItem::FindButtonPress() {
  if (window) window->Find(std::to_string(sid));
}

void BFloorsItem::BuyButtonPress() {
  if (window) window->BuyConcreteItem(std::to_string(sid));
}

void BFloorsItem::AddButtonPress() {
  if (window) window->AddConcreteItem(std::to_string(sid));
}

// ---- BFloorsWindow ----

void BFloorsWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("title", title);
  v.Field("fillCountLabel", fillCountLabel);
  v.Field("exchangeButtonLabel", exchangeButtonLabel);
  v.Field("exchangeButtongGO", exchangeButtongGO);
  v.Field("rubyExchangeButtonLabel", rubyExchangeButtonLabel);
  v.Field("rubyExchangePriceLabel", rubyExchangePriceLabel);
  v.Field("stateLabel", stateLabel);
  v.Field("fillSprite", fillSprite);
  v.Field("materialsItems", materialsItems);
  v.Field("spriteAnchor", spriteAnchor);
  v.Field("particle", particle);
  v.Field("rubyExchangeButton", rubyExchangeButton);
  v.Field("helpButton", helpButton);
  v.Field("tipButton", tipButton);
  v.Field("closeButton", closeButton);
}

void BFloorsWindow::Awake() {
  BindClick(exchangeButtongGO, [this] { CompleteWithEffect(); });
  BindClick(rubyExchangeButton, [this] { BuyAll(); });
  BindClick(helpButton, [this] { HelpButtonPress(); });
  BindClick(tipButton, [this] { OpenTipWindow(); });
  BindClick(closeButton, [this] { CloseWindow(); });
}

void BFloorsWindow::Start() { GetLocales(); }

// Called from Start and again from Initialization, because the title needs a tower and Start may
// run before one is set.
void BFloorsWindow::GetLocales() {
  if (BFloors* unit = curUnit.get()) Say(title, Text(unit->unitName));
  Say(exchangeButtonLabel, Text("flash:1382952379806"));
  Say(rubyExchangeButtonLabel, Text("flash:1415974433785"));
}

void BFloorsWindow::Initialization(BFloors* unit) {
  // The handle is replaced on each opening, and the stock callback reads it when it fires, so one
  // subscription serves whichever tower is shown.
  curUnit = unit;
  if (!unit) return;
  Say(rubyExchangePriceLabel, std::to_string(unit->skipCost));
  CreateItems();
  LoadItemSprite();
  UpdateButtons();
  UpdateProgressBar();
  UpdateStateText();
  GetLocales();
  // A nonzero token means the window already listens; adding again would lose the first token and
  // redraw the items twice per update.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] { UpdateAllMaterialItems(); });
}

// formulaId keeps ids as text, so the number is converted before the search.
bool BFloorsWindow::IsAdded(int materialSid) const {
  const BFloors* unit = curUnit.get();
  if (!unit) return false;
  const std::string text = std::to_string(materialSid);
  return std::find(unit->formulaId.begin(), unit->formulaId.end(), text) != unit->formulaId.end();
}

void BFloorsWindow::CreateItems() {
  // Not tested for null here, because Initialization returns before this call when there is no
  // tower.
  const BFloors* unit = curUnit.get();
  std::size_t i = 0;
  // Items beyond the set stay as the template left them.
  for (const int material : unit->materialsOrder) {
    if (i >= materialsItems.size()) break;
    if (BFloorsItem* item = materialsItems[i]) item->Initialization(material, IsAdded(material), this);
    ++i;
  }
}

std::string BFloorsWindow::KnownPicture(const std::string& name) const {
  // The folder is the tower's item id from the configuration: the name only picks among the
  // pictures the game has, and is never a file path.
  const BFloors* unit = curUnit.get();
  const std::string& sid = unit ? unit->sid : std::string();
  // With digits alone the id cannot add a folder step or a separator to the path; an empty id
  // fails as well.
  const bool digits = !sid.empty() && std::all_of(sid.begin(), sid.end(), [](char c) { return c >= '0' && c <= '9'; });
  const std::string path = std::string(kPictureFolder) + sid + "/" + name;
  if (digits && eng::Resources::Exists(path)) return path;
  eng::log::error("BFloorsWindow: no picture " + eng::log::cut(path) + " among the built-in pictures");
  return {};
}

// An empty path still creates a picture object, so the positions in itemSprites keep matching the
// levels when one image is missing.
eng::ui::Texture* BFloorsWindow::AddPicture(const std::string& path, int depth, eng::Vec3 at) {
  eng::GameObject* go = eng::GameObject::Create("Picture", spriteAnchor);
  go->setLayer(spriteAnchor->layer());
  go->setLocalPosition(at);
  auto* picture = go->AddComponent<eng::ui::Texture>();
  picture->setDepth(depth);
  if (!path.empty() && picture->Load(path)) picture->MakePixelPerfect();
  // Comes after MakePixelPerfect so that the common square size wins over the image's own.
  picture->SetDimensions(kPictureSize, kPictureSize);
  spritesForLoad.push_back(path);
  return picture;
}

void BFloorsWindow::LoadItemSprite() {
  ClearPictures();
  const BFloors* unit = curUnit.get();
  if (!unit || !spriteAnchor) return;
  // One picture for each level that can be filled: a maxLevel of 4 gives three, at depths 3, 4 and
  // 5 above the base at 2.
  for (int a = 1; a < unit->maxLevel; ++a) {
    eng::ui::Texture* picture = AddPicture(KnownPicture(std::to_string(a)), a + 2, kLevelPictureAt);
    // Finished levels are opaque and the rest start invisible. UpdateProgressBar, called later in
    // Initialization, then fades in the current one, so it has to run after this.
    picture->setAlpha(a < unit->unitLevel ? 1.f : 0.f);
    itemSprites.push_back(picture);
  }
  baseSprite = AddPicture(KnownPicture("base"), 2, kBasePictureAt);
}

// Releases each texture before destroying its object and then forgets the pointers. A second call
// finds nothing to do, which matters because both LoadItemSprite and OnHidden use it.
void BFloorsWindow::ClearPictures() {
  for (eng::ui::Texture* t : itemSprites)
    if (t) {
      t->Release();
      eng::Destroy(t->gameObject());
    }
  if (baseSprite) {
    baseSprite->Release();
    eng::Destroy(baseSprite->gameObject());
  }
  itemSprites.clear();
  baseSprite = nullptr;
  spritesForLoad.clear();
}

// Changes only the look. A press on the grey button still arrives and is turned away by
// CompleteWithEffect.
void BFloorsWindow::UpdateButtons() {
  const BFloors* unit = curUnit.get();
  const char* look = unit && unit->IsCanFill() ? kCanFillLook : kCannotFillLook;
  if (!exchangeButtongGO) return;
  // Both places are set: the button keeps the name as its normal look, and the sprite shows it
  // right away.
  if (auto* button = exchangeButtongGO->GetComponent<eng::ui::Button>()) button->normalSprite = look;
  if (auto* sprite = exchangeButtongGO->GetComponent<eng::ui::Sprite>()) sprite->setSpriteName(look);
}

// The share of the current level alone: with thresholds 100 and 250 and 160 points it is 60 / 150,
// or 0.4. Surplus points can take it above 1.
float BFloorsWindow::LevelFraction() const {
  const BFloors* unit = curUnit.get();
  if (!unit) return 0;
  const int prev = unit->GetPreviousLevelFillCount();
  const int span = unit->needFillCount - prev;
  // A level whose threshold does not rise (a broken configuration) counts as full.
  if (span <= 0) return 1;
  return float(unit->capacity - prev) / float(span);
}

void BFloorsWindow::UpdateProgressBar() {
  const BFloors* unit = curUnit.get();
  if (!unit) return;
  // The label shows cumulative totals, 160/250 in the same case, while the bar beside it shows the
  // level's own 0.4.
  Say(fillCountLabel, std::to_string(unit->capacity) + "/" + std::to_string(unit->needFillCount));
  if (fillSprite) fillSprite->setFillAmount(LevelFraction());
  UpdateFillSprite();
}

void BFloorsWindow::UpdateFillSprite() {
  const BFloors* unit = curUnit.get();
  if (!unit) return;
  // Level 1 belongs to the first picture, hence the shift by one. The test below covers a tower at
  // level 0, a finished tower, and a list that ClearPictures has emptied.
  const int index = unit->unitLevel - 1;
  if (index < 0 || index >= int(itemSprites.size()) || !itemSprites[index]) return;
  // Clamped because the fraction can exceed 1 when the points run past the threshold.
  itemSprites[index]->setAlpha(std::clamp(LevelFraction(), 0.f, 1.f));
}

// Counts completed levels and not the current one: level 2 with a maxLevel of 4 shows 1/3.
void BFloorsWindow::UpdateStateText() {
  const BFloors* unit = curUnit.get();
  if (!unit) return;
  Say(stateLabel, Text("flash:1382952380233") + " " + std::to_string(unit->unitLevel - 1) + "/" +
                      std::to_string(unit->maxLevel - 1));
}

void BFloorsWindow::UpdateAllMaterialItems() {
  for (BFloorsItem* item : materialsItems)
    if (item && item->sid) UpdateConcreteMaterialItem(std::to_string(item->sid));
}

void BFloorsWindow::UpdateConcreteMaterialItem(const std::string& materialSid) {
  const int material = MaterialId(materialSid);
  const bool added = IsAdded(material);
  for (BFloorsItem* item : materialsItems)
    if (item && item->sid == material) item->UpdateElements(added);
}

void BFloorsWindow::Find(const std::string& materialSid) {
  PlaySound(kFindSound);
  Helper::ItemDoubleHelp(materialSid);
}

// Buys one piece into the stock, not into the tower; the player still has to put it in. The item
// is not redrawn here but by the stock callback.
void BFloorsWindow::BuyConcreteItem(const std::string& materialSid) {
  Stock* stock = Stock::instance();
  const std::optional<int> price = BFloorsItem::FirstPrice(StorageEntry(materialSid));
  // A piece without a readable price cannot be bought.
  if (!stock || !price) return;
  if (stock->IsEnoughBuyValute(*price, 5, StatisticType::Object, "buy", materialSid))
    stock->Add(MaterialId(materialSid), 1, false);
}

void BFloorsWindow::AddConcreteItem(const std::string& materialSid) {
  BFloors* unit = curUnit.get();
  // The add button shows from one held piece, but AddMaterial may want more in stock and refuse;
  // then nothing changes.
  if (unit && unit->AddMaterial(materialSid)) UpdateButtons();
}

void BFloorsWindow::CompleteWithEffect() {
  const BFloors* unit = curUnit.get();
  if (!unit || !unit->IsCanFill()) return;
  // A second press during the effect restarts it, so two presses do not lead to two fills.
  StopCoroutine("CompleteWithEffectCoro");
  StartCoroutine(CompleteWithEffectCoro(), "CompleteWithEffectCoro");
}

eng::Routine BFloorsWindow::CompleteWithEffectCoro() {
  for (BFloorsItem* item : materialsItems)
    if (item) item->SetParticleState(1);
  // The fill waits until the particles have had their time to travel.
  co_await eng::Wait(kEffectSeconds);
  if (particle) particle->Play();
  CompleteAll();
}

// Repeats the check made before the effect, because the tower may have changed during the wait. A
// gem fill in that time, for example, empties formulaId, and this call then does nothing when the
// set has materials.
void BFloorsWindow::CompleteAll() {
  BFloors* unit = curUnit.get();
  if (!unit || !unit->IsCanFill()) return;
  // True means the tower became a producer and there is nothing left to fill, so the window closes
  // without redrawing.
  if (unit->AddFillPoints()) {
    CloseWindow();
    return;
  }
  UpdateButtons();
  UpdateProgressBar();
  UpdateStateText();
}

// A paid fill does not ask IsCanFill, so it works with no materials put in. AddFillPoints empties
// the list in this case too, and pieces already inside are used up with the fill.
void BFloorsWindow::BuyAll() {
  BFloors* unit = curUnit.get();
  Stock* stock = Stock::instance();
  if (!unit || !stock || !stock->IsEnoughBuyValute(unit->skipCost, 5, StatisticType::Action, "buy", "BFloors")) return;
  if (unit->AddFillPoints()) {
    CloseWindow();
    return;
  }
  if (particle) particle->Play();
  CompleteWithEffect();
  UpdateProgressBar();
  UpdateStateText();
}

void BFloorsWindow::HelpButtonPress() {
  WindowManager* wm = WindowManager::instance();
  TerritoryHelpWindow* help = wm ? wm->territoryHelpWindow() : nullptr;
  if (!help) return;
  help->gameObject()->SetActive(true);
  help->Init("BFloorsHelp");
}

void BFloorsWindow::OpenTipWindow() { ShowOwnGoodsTip(); }

void BFloorsWindow::CloseWindow() { Window::CloseWindow(); }

void BFloorsWindow::OnShown() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  HudOff();
  AddToOpenWindows();
}

// Covers a window destroyed while still subscribed, whose callback would otherwise point at a dead
// object. After OnHidden the token is 0 and the removal is skipped.
void BFloorsWindow::OnDestroy() {
  if (stockToken_) Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
  Window::OnDestroy();
}

// Undoes OnShown by giving back the camera and the HUD, and also drops what Initialization
// created.
void BFloorsWindow::OnHidden() {
  ClearObjects();
  ClearPictures();
  SwitchCamera(false);
  HudOn();
  if (stockToken_) Stock::OnUpdate().Remove(stockToken_);
  // Back to 0 so that the next Initialization subscribes again.
  stockToken_ = 0;
  RemoveFromOpenWindows();
}

}  // namespace sky
