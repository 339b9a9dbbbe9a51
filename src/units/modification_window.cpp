/*
 * Fills the window of the picked Modification with a row per material and passes the player's puts
 * on to the unit. Init must run after a unit is picked; it reads the unit's progress and rebuilds
 * the rows from the level entries in its data. A row's put button asks the unit to accept the
 * material, then takes one piece from the stock and marks the row. Stock updates recompute
 * enoughToComplete from the rows, and Click reads it: false makes unput rows draw attention
 * through a shared event, true closes the window and completes the unit.
 */
#include "units/modification_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "progression/helper.h"
#include "shop/shop_look.h"
#include "stock/stock.h"
#include "ui/tabs.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/modification.h"
#include "units/unit_window_look.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {
// Base depth of the window; pieces add small offsets to it, so a row's Back is at 130, its Picture
// at 132, the put button at 134 and the search button at 136.
constexpr int kModificationWindowDepth = 130;
}

// The event is a function-local static, built on the first call, so the window and its rows share
// one instance and rows need no pointer to their window.
eng::Event<>& ModificationWindow::InactiveButtonClick() {
  static eng::Event<> e;
  return e;
}

// ---- ModificationItem ----

ModificationItem* ModificationItem::Create(eng::GameObject* parent) {
  eng::GameObject* row = shop_look::Node("ModificationItem", parent, {0, 0, 0});
  row->AddComponent<eng::ui::Widget>()->SetDimensions(150, 230);
  row->AddComponent<eng::ui::WidgetCollider>();
  auto* item = row->AddComponent<ModificationItem>();
  shop_look::Plate("Back", row, {0, 0, 0}, "PictureFrame", 150, 230, kModificationWindowDepth);
  item->itemSprite = shop_look::Plate("Picture", row, {0, 40, 0}, "PictureFrame", 98, 84, kModificationWindowDepth + 2);
  item->nameLabel = shop_look::Text("Name", row, {0, 100, 0}, 150, 18, kModificationWindowDepth + 4);
  item->glow = shop_look::Plate("Glow", row, {0, -75, 0}, "YellowBttnSliced", 150, 70, kModificationWindowDepth + 3)->gameObject();
  item->glow->SetActive(false);
  eng::ui::Label* caption = nullptr;
  item->replaceButton = shop_look::Button("PutButton", row, {0, -75, 0}, "GreenBttnSliced", 130, 56, kModificationWindowDepth + 4,
                                          [item] { item->RepleceMaterial(); }, &caption);
  item->replaceButtonLabel = caption;
  // Sits at the same spot as the put button, so UpdateUiElements must not show both.
  item->completeSpriteGo = shop_look::Plate("Put", row, {0, -75, 0}, "GreenBTTNCon", 56, 56, kModificationWindowDepth + 4)->gameObject();
  item->completeSpriteGo->GetComponent<eng::ui::Widget>();
  shop_look::Text("Mark", item->completeSpriteGo.get(), {0, 0, 0}, 50, 30, kModificationWindowDepth + 5)->setText("V");
  shop_look::Button("SearchButton", row, {55, 40, 0}, "YellowBttnSliced", 40, 40, kModificationWindowDepth + 6, [item] { item->Search(); })
      ->GetComponentInChildren<eng::ui::Label>()
      ->setText("?");
  return item;
}

void ModificationItem::Initialization(int sid_, bool isEnough_, bool isReplace_) {
  if (replaceButtonLabel) replaceButtonLabel->setText(Text("flash:1490181828344"));
  sid = sid_;
  isEnough = isEnough_;
  isReplace = isReplace_;
  // The token check keeps a second Initialization from subscribing the row twice; a row that is
  // already put has nothing to punch and does not subscribe.
  if (!isReplace && !inactiveToken_)
    inactiveToken_ = ModificationWindow::InactiveButtonClick().Add([this] { PunchButton(); });
  UpdateUiElements();
  if (eng::ui::Sprite* s = itemSprite.get()) UI2DSpriteSetter::Instance().SetSpriteByID(s, std::to_string(sid));
  const json::value* storage = App::GetJsonData("storage");
  const json::value* entry = storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
  if (nameLabel) nameLabel->setText(entry ? eng::json::getString(*entry, "title") : std::string());
}

// A row has three states: put shows the mark, enough stock shows the put button, and otherwise
// there is just the picture at 0.3 alpha. Colour and button are reset first, so a row that changes
// state keeps nothing of its former look.
void ModificationItem::UpdateUiElements() {
  if (eng::ui::Sprite* s = itemSprite.get()) s->setColor({1, 1, 1, 1});
  if (replaceButton) replaceButton->SetActive(false);
  if (completeSpriteGo) completeSpriteGo->SetActive(isReplace);
  if (isReplace) return;
  if (isEnough) {
    if (replaceButton) replaceButton->SetActive(true);
  } else if (eng::ui::Sprite* s = itemSprite.get()) {
    s->setColor({1, 1, 1, 0.3f});
  }
}

void ModificationItem::PunchButton() {
  // A row subscribed while unput keeps its subscription after the material goes in, hence this
  // test.
  if (isReplace) return;
  if (replaceButton) eng::Tweens::PunchScale(replaceButton.get(), {0.2f, 0.2f, 0}, 1).ease(eng::Ease::OutElastic).owner(this);
  if (glow) glow->SetActive(true);
}

void ModificationItem::OffShine() {
  if (glow) glow->SetActive(false);
}

void ModificationItem::RepleceMaterial() {
  Modification* unit = ModificationWindow::PickedModification();
  Stock* stock = Stock::instance();
  if (!unit || !stock || stock->GetMaterialCount(sid) < 1) return;
  // The unit is asked before the stock is charged, so a material that is not the current stage's
  // leaves the stock untouched.
  if (!unit->AddMaterial(std::to_string(sid))) return;
  stock->Take(sid, 1);
  isReplace = true;
  UpdateUiElements();
}

void ModificationItem::Search() { Helper::ItemDoubleHelp(std::to_string(sid)); }

void ModificationItem::OnPress(bool isDown) {
  if (!isDown) {
    isPressed = false;
    return;
  }
  isPressed = true;
  const json::value* storage = App::GetJsonData("storage");
  const json::value* entry = storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
  ToolTipManager* tips = ToolTipManager::instance();
  if (entry && tips && eng::json::getString(*entry, "visible") == "1") {
    tips->setShowTime(60);
    eng::GameObject* parent = gameObject()->parent();
    eng::GameObject* grand = parent ? parent->parent() : nullptr;
    // These three ids anchor the tip to the row's parent; other items use the object two levels
    // above that parent, or null where the chain ends sooner.
    const bool currency = sid == Stock::FANTASY || sid == Stock::COINS || sid == Stock::GEMS;
    eng::GameObject* at = currency ? parent : (grand ? grand->parent() : nullptr);
    tips->ShowToolTipBySidAuto(grand, at, std::to_string(sid), {1, 1}, {0, 0}, !currency, -1, false);
  }
  StopCoroutine("ClickWait");
  StartCoroutine(ClickWait(), "ClickWait");
}

eng::Routine ModificationItem::ClickWait() { co_await eng::Wait(0.1); }

// The subscribed lambda holds this row, so it must leave the static event, which outlives the row.
void ModificationItem::OnDestroy() { ModificationWindow::InactiveButtonClick().Remove(inactiveToken_); }

// ---- ModificationWindow ----

Modification* ModificationWindow::PickedModification() { return PickedOf<Modification>(); }

void ModificationWindow::Awake() {
  unfocusOnlyWhenAlone = true;
  // BuildLook runs only while no complete button is set, so an existing look is not built over.
  if (!completeButton) BuildLook();
}

void ModificationWindow::BuildLook() {
  eng::GameObject* root = gameObject();
  const MaterialsFrame frame = BuildMaterialsFrame(this, kModificationWindowDepth, [this] { CloseWindow(); });
  titleLabel = frame.title;
  levelLabel = frame.caption;
  eng::ui::Label* caption = nullptr;
  completeButton = shop_look::Button("CompleteButton", root, {0, -230, 0}, "GreyBttn50", 280, 90, kModificationWindowDepth + 4,
                                     [this] { Click(); }, &caption);
  completeButtonLabel = caption;
  buttonBackSprite = completeButton->GetComponent<eng::ui::Sprite>();
}

void ModificationWindow::Start() {
  if (levelLabel) levelLabel->setText(Text("flash:1449051588959"));
  if (completeButtonLabel) completeButtonLabel->setText(Text("flash:1490181884407"));
}

void ModificationWindow::Init(const json::value& data) {
  Modification* unit = PickedModification();
  if (!unit) return;
  isComplete = unit->isComplete;
  // This flag and completeButtonActive start true and a single unput row clears both, so data
  // without rows leaves the unit ready to complete.
  enoughToComplete = true;
  Unit::FocusPicked();
  if (titleLabel) titleLabel->setText(unit->unitName);
  need.clear();
  completeButtonActive = true;
  counter = 0;
  // rows holds plain pointers, so it is emptied before the objects behind them are cleared.
  rows.clear();
  ClearObjects();
  Stock* stock = Stock::instance();
  // Levels are read from 0 until LevelEntry finds none; an entry that is no object is skipped
  // without ending the walk.
  for (int i = 0;; ++i) {
    const json::value* entry = LevelEntry(&data, i);
    if (!entry) break;
    const json::object* pairs = entry->if_object();
    if (!pairs) continue;
    for (const auto& [key, value] : *pairs) {
      const int id = eng::json::asInt(json::value(key));
      const int n = eng::json::asInt(value);
      need[id] = n;
      const bool enough = stock && stock->CheckMaterial(id, n);
      const bool put = unit->isAlreadyReplace(std::string(key));
      if (!put) completeButtonActive = enoughToComplete = false;
      ModificationItem* row = ModificationItem::Create(grid.get());
      row->Initialization(id, enough, put);
      rows.push_back(row);
      objectsToClear.push_back(row->gameObject());
      ++counter;
    }
  }
  const char* look = completeButtonActive ? "GreenBTTNCon" : "GreyBttn50";
  if (eng::ui::Sprite* s = buttonBackSprite.get()) s->setSpriteName(look);
  if (completeButton) {
    if (auto* b = completeButton->GetComponent<eng::ui::Button>()) b->normalSprite = look;
    completeButton->SetActive(!isComplete);
  }
  CentreRows(rows);
  // Init can run again for another unit; the token keeps the window to one stock subscription.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] { CheckButtonColor(); });
}

void ModificationWindow::CheckButtonColor() {
  enoughToComplete = std::all_of(rows.begin(), rows.end(), [](ModificationItem* r) { return r->isReplace; });
}

void ModificationWindow::Click() {
  PlaySound(kCloseSound);
  if (!enoughToComplete) {
    InactiveButtonClick().Invoke();
    return;
  }
  // Fetched before CloseWindow, so completing the unit does not depend on what closing does to the
  // pick.
  Modification* unit = PickedModification();
  CloseWindow();
  rows.clear();
  ClearObjects();
  if (unit) unit->Complete();
  shop_look::DeactivateOpenWindows();
}

void ModificationWindow::OnShown() {
  SwitchCamera(true);
  MaterialsWindow::OnShown();
}

}  // namespace sky
