/*
 * Builds the tap game's windows and their rows, and hands the player's presses to callbacks given
 * through Init. The switch window makes a row for each clicker and closes when its callback
 * returns true; the play window makes a row for each booster, and these rows also follow the
 * stock. The play logic feeds the play window through setters and keeps the saved times there
 * current, since rows are rebuilt from them. Rows are made by Init and given up when the window
 * hides, so pointers to them must not be kept beyond that.
 */
#include "minigames/clicker_windows.h"

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "minigames/clicker_sender.h"
#include "production/production_ui.h"
#include "shop/unique_shop_window.h"
#include "stock/stock.h"
#include "ui/interface_manager.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"

namespace sky {
using namespace window_services;

namespace {

void RepositionGrid(eng::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

}  // namespace

// ---- the choice of a clicker ----

void ClickerSwitchItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("storeLabel", storeLabel);
}

void ClickerSwitchItem::Awake() { production_ui::OnButton(gameObject(), [this] { ChangeClicker(); }); }

void ClickerSwitchItem::Start() { production_ui::SetText(storeLabel, Text(kStoreText)); }

void ClickerSwitchItem::Init(std::function<bool(int)> callback, int clickerSid, const std::string& spriteName,
                             bool available) {
  buttonPresMethod = std::move(callback);
  sid = clickerSid;
  if (sprite) sprite->setSpriteName(spriteName);
  // The store text's parent object appears when the clicker is used up. The button keeps working
  // either way, and ClickerManager then opens the shop instead of the game.
  if (storeLabel && storeLabel->gameObject()->parent()) storeLabel->gameObject()->parent()->SetActive(!available);
}

void ClickerSwitchItem::ChangeClicker() {
  if (buttonPresMethod) buttonPresMethod(sid);
}

void ClickerSwitchWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("clickerSwitchItem", clickerSwitchItem);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("completeDescriptionGO", completeDescriptionGO);
  v.Field("closeButton", closeButton);
}

void ClickerSwitchWindow::Awake() { production_ui::OnButton(closeButton, [this] { CloseWindow(); }); }

void ClickerSwitchWindow::Start() {
  production_ui::SetText(descriptionLabel, Text(kDescription));
  if (completeDescriptionGO) {
    const auto& children = completeDescriptionGO->children();
    // Counts labels, not children: a child without a Label is skipped and uses up no text. With
    // children picture, label, label, the two labels get the first and second text.
    int n = 0;
    for (eng::GameObject* c : children) {
      auto* l = c->GetComponent<eng::ui::Label>();
      if (!l) continue;
      l->setText(Text(n == 0 ? kCompleteFirst : kCompleteSecond));
      if (++n == 2) break;
    }
  }
}

// Appends rows without clearing earlier ones; OnHidden does the clearing, so this is meant to run
// once per showing.
void ClickerSwitchWindow::Init(const ClickerDataAsset& data, std::function<bool(int)> callback,
                               const std::vector<bool>& avalibleClickers) {
  clickerData = data;
  openClickerMethod = std::move(callback);
  production_ui::SetText(titleLabel, Text(data.title));
  // True as soon as one clicker is used up: {true, false, true} shows the completion text, while
  // {true, true} or an empty list hides it.
  bool anyDone = false;
  for (bool a : avalibleClickers) anyDone = anyDone || !a;
  if (completeDescriptionGO) completeDescriptionGO->SetActive(anyDone);
  eng::GameObject* parent = grid.get();
  for (std::size_t i = 0; i < data.clickers.size(); ++i) {
    if (!clickerSwitchItem || !parent) break;
    const ClickerSOData& c = data.clickers[i];
    eng::GameObject* go = eng::Instantiate(clickerSwitchItem, parent);
    go->setName("Clicker" + std::to_string(c.sid));
    go->SetActive(true);
    // Listed before the component check, so an object whose template lacks ClickerSwitchItem is
    // still handed over for clearing.
    objectsToClear.push_back(go);
    auto* item = go->GetComponent<ClickerSwitchItem>();
    if (!item) continue;
    clickerSwitchItems.push_back(item);
    // A flag list shorter than the asset leaves the remaining clickers available.
    const bool available = i < avalibleClickers.size() ? avalibleClickers[i] : true;
    item->Init([this](int sid) { return ChangeClicker(sid); }, c.sid, c.switchItemSprite, available);
  }
  RepositionGrid(parent);
}

// The callback runs before the window closes, so whatever it opens at once opens while this window
// is still up. Without a callback the result is false and the window stays.
bool ClickerSwitchWindow::ChangeClicker(int sid) {
  const bool close = openClickerMethod && openClickerMethod(sid);
  if (close) CloseWindow();
  return close;
}

void ClickerSwitchWindow::OnShown() {
  SwitchCamera(true);
  Window::OnShown();
  PlaySound(kOpenSound);
  PopIn();
  // Opened over others, the first of them shrinks to half; it grows back when this one hides.
  if (!NoWindowOpen()) ShrinkFirstOpenWindow();
  // Comes last because the NoWindowOpen test above must answer for the other windows, not for this
  // one.
  AddToOpenWindows();
}

void ClickerSwitchWindow::OnHidden() {
  Window::OnHidden();
  ClearObjects();
  // These are plain pointers to components of the cleared objects, so they must go along with
  // them.
  clickerSwitchItems.clear();
  if (!NoWindowOpen()) RegrowLastOpenWindow();
}

// ---- a booster row ----

void NewClickerImprovement::VisitFields(eng::FieldVisitor& v) {
  v.Field("buyButton", buyButton);
  v.Field("useElement", useElement);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("buyButtonCountLabel", buyButtonCountLabel);
  v.Field("useButton", useButton);
  v.Field("useButtonLabel", useButtonLabel);
  v.Field("title", title);
  v.Field("countLabel", countLabel);
  v.Field("sprite", sprite);
  v.Field("progressBar", progressBar);
  v.Field("bestChoiseLabel", bestChoiseLabel);
}

void NewClickerImprovement::Awake() {
  production_ui::OnButton(buyButton, [this] { Buy(); });
  production_ui::OnButton(useButton, [this] { Use(); });
  production_ui::OnButton(gameObject(), [this] { ShowTip(); });
}

void NewClickerImprovement::Start() {
  production_ui::SetText(buyButtonLabel, Text(kBuyText));
  production_ui::SetText(useButtonLabel, Text(kUseText));
}

// Serves a new row and also refreshes an existing one, as UpdateItemBySid does. leftTime is in the
// same unit as data.time, and 0 means the booster is not running.
void NewClickerImprovement::Init(const ClickerImprovementData& data, std::function<bool(int)> use,
                                 std::function<bool(int)> buy, int leftTime) {
  thisData = data;
  useMethod = std::move(use);
  buyMethod = std::move(buy);
  sid = data.sid;
  useLeftTime = leftTime;
  if (sprite) {
    const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    if (const SpriteAsset* a = sprites ? sprites->GetSpriteByNameFull(data.preview) : nullptr) a->ApplyTo(*sprite);
    MaterialSpriteManager::MakeSpritePerfect(sprite, kPictureSize, kPictureSize);
  }
  if (bestChoiseLabel) {
    // label names a sprite, not a text; when it is empty the badge is hidden and its old sprite
    // stays untouched.
    if (!data.label.empty()) bestChoiseLabel->setSpriteName(data.label);
    bestChoiseLabel->gameObject()->SetActive(!data.label.empty());
  }
  production_ui::SetText(buyButtonCountLabel, std::to_string(data.rubyCost));
  production_ui::SetText(title, Text(data.title));
  // The token guard keeps a refreshed row from subscribing a second time.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] { CheckCountOnStock(); });
  if (useLeftTime > 0) tick_ = StartCoroutine(Tick(), "Tick");
  UpdateUseElement();
}

void NewClickerImprovement::UpdateUseElement() {
  const bool runs = useLeftTime > 0;
  if (useElement) useElement->SetActive(runs);
  if (progressBar) progressBar->gameObject()->SetActive(runs);
  CheckCountOnStock();
}

// Chooses among three states. A running booster shows neither button; an idle one shows the use
// button if the stock holds the item, otherwise the buy button. With 3 held and no time left the
// row reads "x3" and offers use; without a stock it reads "x0" and offers buy.
void NewClickerImprovement::CheckCountOnStock() {
  const Stock* stock = Stock::instance();
  production_ui::SetText(countLabel, "x" + std::to_string(stock ? stock->GetMaterialCount(sid) : 0));
  if (useLeftTime < 1) {
    const bool held = stock && stock->CheckMaterial(sid);
    production_ui::SetShown(buyButton, !held);
    production_ui::SetShown(useButton, held);
  } else {
    production_ui::SetShown(buyButton, false);
    production_ui::SetShown(useButton, false);
  }
}

// The bar shows the share of time left: 15 of 60 fills 0.25. The test on thisData.time prevents a
// division by zero for boosters without a duration.
void NewClickerImprovement::UpdateProgresBar() {
  if (progressBar && thisData.time > 0)
    progressBar->setFillAmount(static_cast<float>(useLeftTime) / static_cast<float>(thisData.time));
}

// Draws the bar once a frame but does not lower useLeftTime; that must happen elsewhere, and the
// loop ends when the value reaches 0. The last call then hides the bar and brings a button back.
eng::Routine NewClickerImprovement::Tick() {
  while (useLeftTime > 0) {
    UpdateProgresBar();
    co_await eng::NextFrame();
  }
  UpdateUseElement();
}

void NewClickerImprovement::Use() {
  // The callback decides: if it returns false, or none is set, the row stays idle and no time
  // starts.
  if (useMethod && useMethod(sid)) Activate();
}

void NewClickerImprovement::Activate() {
  useLeftTime = thisData.time;
  UpdateProgresBar();
  UpdateUseElement();
}

// The callback's result is not used here; the count and buttons change when Stock::OnUpdate fires.
void NewClickerImprovement::Buy() {
  if (buyMethod) buyMethod(sid);
}

void NewClickerImprovement::ShowTip() { ShowTipOf(gameObject(), sid); }

// Takes the row and sid as arguments, so it needs no booster row of this class. The tip is
// attached to the row's grandparent, or to null when the row has no parent.
void NewClickerImprovement::ShowTipOf(eng::GameObject* row, int sid) {
  ToolTipManager* tips = ToolTipManager::instance();
  if (!tips || !row) return;
  eng::GameObject* parent = row->parent();
  tips->setShowTime(kTipSeconds);
  tips->ShowToolTipBySidAuto(parent ? parent->parent() : nullptr, row, std::to_string(sid), {1, 1}, {0, 50}, true, 28,
                             true);
}

// Unsubscribes before destroying, because the stock callback captures this. OnDestroy repeats the
// step for a row that is destroyed without passing through here.
void NewClickerImprovement::Remove() {
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
  eng::Destroy(gameObject());
}

void NewClickerImprovement::OnDestroy() {
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

// ---- the play window ----

void ClickerSystemWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("clicksCount", clicksCount);
  v.Field("timer", timer);
  v.Field("progressBar", progressBar);
  v.Field("title", title);
  v.Field("clickTitle", clickTitle);
  v.Field("buttonLabel", buttonLabel);
  v.Field("hint", hint);
  v.Field("shopButton", shopButton);
  v.Field("closeButton", closeButton);
  v.Field("alphaBack", alphaBack);
  v.Field("backs", backs);
  v.Field("ImprovementItem", ImprovementItem);
}

void ClickerSystemWindow::Awake() {
  production_ui::OnButton(shopButton, [this] { OpenShop(); });
  production_ui::OnButton(closeButton, [this] { CloseWindow(); });
}

void ClickerSystemWindow::Start() {
  production_ui::SetText(title, Text(kTitle));
  production_ui::SetText(clickTitle, Text(kClickTitle));
  production_ui::SetText(buttonLabel, Text(kButtonText));
}

// Rebuilds the window's content and returns the live list of rows. The reference is to the member
// itself, so the next Init or OnHidden empties it and the row pointers taken from it become stale.
std::vector<NewClickerImprovement*>& ClickerSystemWindow::Init(const ClickerSOData& data, std::function<bool(int)> use,
                                                                std::function<bool(int)> buy,
                                                                std::function<void()> openShop,
                                                                const ClickerConcreteSaveData* record,
                                                                std::function<void()> closing) {
  clickerData = data;
  boosterUseMethod = std::move(use);
  boosterBuyMethod = std::move(buy);
  openShopMethod = std::move(openShop);
  onWindowClose = std::move(closing);
  // Keeps "no record" apart from an empty one, since save has a value in both cases; without a
  // record the rows start with no time left.
  hasSave = record != nullptr;
  save = record ? *record : ClickerConcreteSaveData{};
  hintLocale = data.description;
  // Old rows go first, so a repeated Init does not stack new rows on top of them.
  RemoveRows();
  eng::GameObject* parent = grid.get();
  for (const ClickerImprovementData& b : data.improvements) {
    if (!ImprovementItem || !parent) break;
    eng::GameObject* go = eng::Instantiate(ImprovementItem, parent);
    go->setName("Booster" + std::to_string(b.sid));
    go->SetActive(true);
    auto* row = go->GetComponent<NewClickerImprovement>();
    if (!row) continue;
    row->Init(b, boosterUseMethod, boosterBuyMethod, hasSave ? save.GetUseTimeBySid(b.sid) : 0);
    boosters.push_back(row);
  }
  if (auto* g = parent ? parent->GetComponent<eng::ui::Grid>() : nullptr) {
    // Four rows still get the tall or short spacing of kFewRowsHeight; from five on
    // kManyRowsHeight applies.
    g->cellHeight = boosters.size() < 5 ? kFewRowsHeight : kManyRowsHeight;
    g->Reposition();
  }
  return boosters;
}

// Rebuilds the rows from the stored state. The callbacks are copied into the parameters before
// Init assigns them back, and clickerData and save are merely assigned to themselves, so nothing
// is lost on the way.
void ClickerSystemWindow::NewInit() {
  Init(clickerData, boosterUseMethod, boosterBuyMethod, openShopMethod, hasSave ? &save : nullptr, onWindowClose);
}

void ClickerSystemWindow::RemoveRows() {
  for (NewClickerImprovement* row : boosters)
    if (row) row->Remove();
  boosters.clear();
}

void ClickerSystemWindow::SetHint(const std::string& taps) {
  if (!hint) return;
  // The clicker's hint must take the count; a key the table lacks, or a text without a place
  // for it, gives way to our own.
  std::string text;
  if (!hintLocale.empty()) {
    text = Locale::e_(hintLocale, {taps});
    // The count itself is searched for in the finished text: with taps "30", "Tap 30 times" is
    // kept, while "Tap fast" is dropped for the fallback.
    if (text == hintLocale || text.find(taps) == std::string::npos) text.clear();
  }
  if (text.empty()) text = Locale::e_(kHintFallback, {taps});
  hint->setText(text);
}

void ClickerSystemWindow::SetBack(const std::string& spriteName) {
  for (eng::ui::Sprite* s : backs)
    if (s) s->setSpriteName(spriteName);
}

void ClickerSystemWindow::SetAlphaBack(const std::string& spriteName) {
  if (alphaBack) alphaBack->setSpriteName(spriteName);
}

// Leaves the rows as they are. Call it before UpdateItemBySid or NewInit, which take the boosters'
// remaining times from this copy.
void ClickerSystemWindow::UpdateSaveData(const ClickerConcreteSaveData& record) {
  save = record;
  hasSave = true;
}

void ClickerSystemWindow::UpdateClickCount(const std::string& text) { production_ui::SetText(clicksCount, text); }

void ClickerSystemWindow::UpdateTimer(const std::string& text) { production_ui::SetText(timer, text); }

// Refreshes the rows of one booster. With activate false the time left is 0, so the row returns to
// its idle buttons.
void ClickerSystemWindow::UpdateItemBySid(int sid, bool activate) {
  for (NewClickerImprovement* row : boosters) {
    if (!row || row->sid != sid) continue;
    int left = 0;
    if (activate) {
      // The source of the time depends on the type: holder starts at its full time, so a time of
      // 20 gives 20; multy and sum take what the saved record says, or 0 without one; bonusTime
      // has no running time to show.
      switch (row->thisData.boostType) {
        case ClickerImprovementData::BoostType::holder: left = row->thisData.time; break;
        case ClickerImprovementData::BoostType::multy:
        case ClickerImprovementData::BoostType::sum: left = hasSave ? save.GetUseTimeBySid(sid) : 0; break;
        case ClickerImprovementData::BoostType::bonusTime: left = 0; break;
      }
    }
    row->Init(row->thisData, boosterUseMethod, boosterBuyMethod, left);
  }
}

void ClickerSystemWindow::OpenShop() {
  if (openShopMethod) openShopMethod();
}

void ClickerSystemWindow::OnShown() {
  SwitchCamera(true);
  PlaySound(kOpenSound);
  Window::OnShown();
  PopIn();
  AddToOpenWindows();
}

void ClickerSystemWindow::OnHidden() {
  // The play logic saves the boosters' times while the rows still exist.
  if (onWindowClose) onWindowClose();
  Window::OnHidden();
  ClearObjects();
  // Init does not list the booster rows in objectsToClear, so they need their own removal, which
  // also ends their stock subscriptions.
  RemoveRows();
  if (!NoWindowOpen()) RegrowLastOpenWindow();
}

// ---- the message window ----

void ClickerNotificationWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("marlouSprite", marlouSprite);
  v.Field("title", title);
  v.Field("messege", messege);
  v.Field("shopLabel", shopLabel);
  v.Field("shopButton", shopButton);
  v.Field("okLabel", okLabel);
  v.Field("okButton", okButton);
  v.Field("closeButton", closeButton);
}

void ClickerNotificationWindow::Awake() {
  production_ui::OnButton(okButton, [this] { ClickOk(); });
  production_ui::OnButton(shopButton, [this] { ClickOpenShop(); });
  production_ui::OnButton(closeButton, [this] { Window::CloseWindow(); });
}

void ClickerNotificationWindow::Start() {
  production_ui::SetText(shopLabel, Text(kShopText));
  production_ui::SetText(okLabel, Text(kOkText));
}

void ClickerNotificationWindow::Init(const std::string& titleText, const std::string& message, bool needShopButton,
                                     bool needOkButton) {
  production_ui::SetText(title, titleText);
  production_ui::SetText(messege, message);
  production_ui::SetShown(shopButton, needShopButton);
  production_ui::SetShown(okButton, needOkButton);
}

// OK closes the message and then moves the camera to the character, found as the first child of
// the object named by kCharacter. If that object, its child or the component is absent, the window
// just closes.
void ClickerNotificationWindow::ClickOk() {
  Window::CloseWindow();
  eng::GameObject* character = eng::FindObject(kCharacter);
  const std::vector<eng::GameObject*> children = character ? character->children() : std::vector<eng::GameObject*>{};
  if (!children.empty())
    if (auto* sender = children.front()->GetComponent<ClickerSender>()) sender->OnHelp(nullptr);
}

void ClickerNotificationWindow::ClickOpenShop() {
  Window::CloseWindow();
  WindowManager* wm = WindowManager::instance();
  auto* shop = wm ? wm->GetTyped<UniqueShopWindow>("UniqueShopWindow") : nullptr;
  if (!shop) return;
  shop->gameObject()->SetActive(true);
  shop->InitWindow(kShopCurrency, kShopText, "storage:2245:title", nullptr, "", "");
}

void ClickerNotificationWindow::OnShown() {
  if (marlouSprite) {
    loadedSprite = kPicture;
    // The size is fitted only after a successful load, since it depends on the picture.
    if (marlouSprite->Load(loadedSprite)) marlouSprite->MakePixelPerfect();
  }
  SwitchCamera(true);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface();
  PlaySound(kOpenSound);
  AddToOpenWindows();
}

// Gives back the picture taken in OnShown. This window must leave the open list before
// NoWindowOpen is asked, or it would count itself; the base class's hiding steps then run only
// when no other window remains.
void ClickerNotificationWindow::OnHidden() {
  if (marlouSprite) marlouSprite->Release();
  loadedSprite.clear();
  RemoveFromOpenWindows();
  if (NoWindowOpen()) Window::OnHidden();
}

}  // namespace sky
