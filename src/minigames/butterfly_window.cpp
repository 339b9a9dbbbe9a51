/*
 * Runs the butterfly catcher's window from opening to payout. Initialization ties the window to
 * the picked TaskBarter and keeps pointers to the missions and recipes of its storage entry;
 * SwitchTo then clears the listed rows and fills the tab asked for from that data. CurLevel picks
 * the mission on show, and IsChestAvailable, worked out while the mission's rows are built,
 * decides whether the chest can be opened. Opening it pays the mission, raises CurLevel, saves the
 * unit and refills the quests tab after a pause. On the catching tab a net row buys missing nets
 * or spends them to start the unit's work, which closes the window.
 */
#include "minigames/butterfly_window.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "core/time_converter.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "minigames/task_barter.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "progression/help_window.h"
#include "progression/helper.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "stock/treasures.h"
#include "ui/interface_manager.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

void ShowIf(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Activates the grid before placing its children, so the rows must already be in it when this is
// called. A grid object without a Grid component is just shown.
void LayOut(eng::GameObject* grid) {
  if (!grid) return;
  grid->SetActive(true);
  if (auto* g = grid->GetComponent<eng::ui::Grid>()) g->Reposition();
}

// Text that does not parse becomes 0, which Pairs relies on to drop keys that are no ids.
int ToInt(const std::string& s) { return static_cast<int>(eng::json::parseInt64(s).value_or(0)); }

// "require" of a mission or a recipe as pairs in their order; pairs that are no counts are skipped.
std::vector<std::pair<int, int>> Pairs(const json::value* require) {
  std::vector<std::pair<int, int>> out;
  const json::object* o = require ? require->if_object() : nullptr;
  if (!o) return out;
  for (const auto& kv : *o) {
    const int id = ToInt(std::string(kv.key()));
    // The key alone decides: {"12": 3, "x": 1} gives the single pair (12, 3), because "x" reads as
    // 0.
    if (id > 0) out.emplace_back(id, eng::json::asInt(kv.value()));
  }
  return out;
}

Stock* TheStock() { return Stock::instance(); }

}  // namespace

// ---- the rows ----

int ButterflyRow::Have() const {
  const Stock* stock = TheStock();
  return stock ? stock->GetMaterialCount(sid) : 0;
}

void ButterflyRow::VisitFields(eng::FieldVisitor& v) {
  v.Field("searchButton", searchButton);
  v.Field("itemSprite", itemSprite);
  v.Field("haveNeedCountLabel", haveNeedCountLabel);
  v.Field("nameLabel", nameLabel);
  v.Field("redColor", redColor);
  v.Field("greenColor", greenColor);
}

// Works out isEnough, which the net row's buttons and the mission's chest then go by, so it has to
// run before either is decided. With 3 held of 5 the label reads "3/5" in red and the search
// button shows; at 5 or more it turns green and the button goes. A need of 0 counts as met even
// with nothing held.
int ButterflyRow::RefreshCommon() {
  const int have = Have();
  isEnough = have >= needCount;
  if (haveNeedCountLabel) {
    haveNeedCountLabel->setText(std::to_string(have) + "/" + std::to_string(needCount));
    haveNeedCountLabel->setColor(isEnough ? greenColor : redColor);
  }
  ShowIf(searchButton, !isEnough);
  const std::string id = std::to_string(sid);
  production_ui::SetText(nameLabel, StorageText(id, "title"));
  ShowItemPicture(itemSprite, id, kPictureSide, kPictureSide);
  return have;
}

// Acts on the press and ignores the release. The tooltip gets the row's grandparent, which is null
// when the row has no parent or sits at the top, and the three currencies pass the opposite flag
// to other items.
void ButterflyRow::OnPress(bool isDown) {
  if (!isDown) return;
  ToolTipManager* tips = ToolTipManager::instance();
  if (!tips) return;
  eng::GameObject* parent = gameObject()->parent();
  eng::GameObject* grand = parent ? parent->parent() : nullptr;
  tips->setShowTime(kTipSeconds);
  const bool currency = sid == Stock::FANTASY || sid == Stock::COINS || sid == Stock::GEMS;
  tips->ShowToolTipBySidAuto(grand, gameObject(), std::to_string(sid), {1, 1}, {0, 0}, !currency, 0, false);
}

// The handler reads sid when clicked, not when bound, so binding may come before Initialization
// has set it.
void ButterflyItem::Awake() { BindClick(searchButton, [this] { HelpButtonClick(); }); }

void ButterflyItem::Initialization(int itemSid, int need, int sort) {
  sid = itemSid;
  needCount = need;
  SortOrder = sort;
  RefreshItem();
}

void ButterflyItem::RefreshItem() { RefreshCommon(); }

void ButterflyItem::HelpButtonClick() {
  if (onSearch) onSearch(sid);
}

void ButterflyNetItem::VisitFields(eng::FieldVisitor& v) {
  ButterflyRow::VisitFields(v);
  v.Field("buyPriceLabel", buyPriceLabel);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("buyButton", buyButton);
  v.Field("collectButton", collectButton);
  v.Field("collectButtonLabel", collectButtonLabel);
  v.Field("timeLabel", timeLabel);
  v.Field("shine", shine);
}

void ButterflyNetItem::Awake() {
  BindClick(searchButton, [this] { HelpButtonClick(); });
  BindClick(buyButton, [this] { BuyMaterials(); });
  BindClick(collectButton, [this] { OnCollectBttnClick(); });
}

// The sid and the need must be set before RefreshItem, which counts the stock against them and
// looks the price up by sid.
void ButterflyNetItem::Initialization(int netSid, int need, int number, int timeToCollect, int sort) {
  sid = netSid;
  needCount = need;
  formulaNumber = number;
  leftTime = timeToCollect;
  SortOrder = sort;
  RefreshItem();
  production_ui::SetText(collectButtonLabel, Text(kStartKey));
  production_ui::SetText(buyButtonLabel, Text(kBuyKey));
}

// Prices the shortage, not the whole need: at 4 gems a net, 5 needed and 3 held, it gives 8.
// Holding more than needed gives 0 instead of a negative cost. Depends on buyPrice, so RefreshItem
// has to have run.
int ButterflyNetItem::MissingCost() const { return buyPrice * std::max(0, needCount - Have()); }

void ButterflyNetItem::RefreshItem() {
  RefreshCommon();
  // Buying and starting exclude each other: the row offers the purchase while nets are short and
  // the start once there are enough.
  ShowIf(buyButton, !isEnough);
  ShowIf(collectButton, isEnough);
  production_ui::SetText(timeLabel, TimeConverter::timeToCuts(leftTime));
  const json::value* entry = StorageEntry(std::to_string(sid));
  const std::string price = FirstEntryText(entry ? eng::json::find(*entry, "price") : nullptr);
  buyPrice = price.empty() || price == "0" ? 0 : ToInt(price);
  // Has to follow the general rule above, since it takes back the buy button of a net without a
  // price.
  if (buyPrice <= 0) ShowIf(buyButton, false);
  production_ui::SetText(buyPriceLabel, std::to_string(MissingCost()));
}

// Buys exactly the nets still missing, paid in gems. Too few gems lead to the bank and close this
// window; a row whose item is FANTASY opens the energy purchase window instead of adding to the
// stock.
void ButterflyNetItem::BuyMaterials() {
  PlaySound(Window::kCloseSound);
  Stock* stock = TheStock();
  if (!stock) return;
  const int have = Have();
  const int cost = MissingCost();
  // A cost of 0, from a full count or a net without a price, passes this test and is stopped by
  // the check on have and buyPrice further down.
  if (stock->GetMaterialCount(Stock::GEMS) < cost) {
    OpenBankSpecial("Gems");
    if (ButterflyWindow* w = ButterflyWindow::instance()) w->CloseWindow();
    return;
  }
  if (sid == Stock::FANTASY) {
    WindowManager* wm = WindowManager::instance();
    if (PurchaseWindow* p = wm ? wm->purchaseWindow() : nullptr) {
      p->gameObject()->SetActive(true);
      p->Initialization("Energy", Text(kEnergyTitleKey), "");
    }
    return;
  }
  // Nothing to buy: the button shows only while nets are missing.
  if (have >= needCount || buyPrice <= 0) return;
  if (!stock->CheckMaterial(sid)) stock->Add(sid, 0, false);
  // The nets are added only after this call agrees, so a refusal leaves the count as it was.
  if (!stock->IsEnoughBuyValute(cost, Stock::GEMS, StatisticType::Object, "buy", std::to_string(sid))) return;
  // Uses the count read at the top, the same shortage the cost was worked out from, so what is
  // paid for and what is added match.
  const int bought = needCount - have;
  stock->Add(sid, bought, false);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Action, cost, {"stock", "buy", "5"}, bought, true);
  RefreshItem();
}

// Counts the nets again instead of going by isEnough, since the stock may have changed after the
// row was last refreshed; a stale row is redrawn and nothing is taken. onStarted comes last
// because it closes the window, and hiding the window clears the rows, this one included.
void ButterflyNetItem::OnCollectBttnClick() {
  Stock* stock = TheStock();
  // The catch never starts without its nets.
  if (!stock || Have() < needCount) {
    RefreshItem();
    return;
  }
  stock->Take(sid, needCount);
  RefreshItem();
  if (auto* barter = dynamic_cast<TaskBarter*>(Unit::Picked())) barter->StartWork(std::to_string(formulaNumber));
  if (onStarted) onStarted();
}

void ButterflyNetItem::HelpButtonClick() { Helper::ItemDoubleHelp(std::to_string(sid)); }

void ButterflyNetItem::SetShine(bool on) { ShowIf(shine, on); }

bool ButterflyNetItem::Shining() const { return shine && shine->activeSelf(); }

// ---- the window ----

ButterflyWindow* ButterflyWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<ButterflyWindow>(kTemplateName) : nullptr;
}

void ButterflyWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("WindowTitle", WindowTitle);
  v.Field("questCounter", questCounter);
  v.Field("questDescription", questDescription);
  v.Field("rewardTitle", rewardTitle);
  v.Field("OpenChestLabel", OpenChestLabel);
  v.Field("CathingButtonLabel", CathingButtonLabel);
  v.Field("QuestButtonLabel", QuestButtonLabel);
  v.Field("OpenChestButton", OpenChestButton);
  v.Field("ChestSprite", ChestSprite);
  v.Field("ChestAnimator", ChestAnimator);
  v.Field("characterSprite", characterSprite);
  v.Field("QuestsPanel", QuestsPanel);
  v.Field("CatchingPanel", CatchingPanel);
  v.Field("QuestPanelGrid", QuestPanelGrid);
  v.Field("CatchingPanelGrid", CatchingPanelGrid);
  v.Field("ButterflyItemTemplate", ButterflyItemTemplate);
  v.Field("ButterflyNetItemTemplate", ButterflyNetItemTemplate);
  v.Field("QuestsButton", QuestsButton);
  v.Field("CatchingButton", CatchingButton);
  v.Field("HelpButton", HelpButton);
  v.Field("CloseButton", CloseButton);
}

void ButterflyWindow::Awake() {
  production_ui::OnButton(CloseButton, [this] { CloseWindow(); });
  production_ui::OnButton(QuestsButton, [this] { OnQuestsSwitch(); });
  production_ui::OnButton(CatchingButton, [this] { OnCathingSwitch(); });
  production_ui::OnButton(HelpButton, [this] { HelpButtonPress(); });
  production_ui::OnButton(OpenChestButton, [this] { OnChestClick(); });
  // The templates are hidden so that just their clones show; each clone is therefore activated by
  // hand after Instantiate.
  ShowIf(ButterflyItemTemplate, false);
  ShowIf(ButterflyNetItemTemplate, false);
}

// Missions are keyed by their number as text, so mission 3 is the member "3". Null when there is
// no data or no such member.
const json::value* ButterflyWindow::Mission(int n) const {
  return missionsData ? eng::json::find(*missionsData, std::to_string(n)) : nullptr;
}

// Callers compare this size with CurLevel as if it were the last mission's number, so the keys
// have to run from 1 without gaps.
int ButterflyWindow::MissionCount() const {
  const json::object* o = missionsData ? missionsData->if_object() : nullptr;
  return o ? static_cast<int>(o->size()) : 0;
}

void ButterflyWindow::Initialization(const std::string& StorageId, TaskBarter* unit) {
  sid = StorageId;
  const json::value* entry = StorageEntry(sid);
  // An entry with recipes but no missions is refused before the unit, the level or the panels
  // change.
  if (entry && !eng::json::find(*entry, "mission") && eng::json::find(*entry, "formula")) {
    eng::log::error(kWrongData);
    return;
  }
  // The unit must be the picked one, because a net row later looks up the unit to start through
  // Unit::Picked().
  if (!unit || Unit::Picked() != unit) {
    CloseWindow();
    return;
  }
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface();
  taskBarter = unit;
  // unitLevel holds the missions finished and CurLevel the one in progress, counted from 1: a unit
  // at level 0 shows mission 1.
  CurLevel = unit->unitLevel + 1;
  // Both pointers lead into the storage entry and are not copies, so the entry has to outlive
  // their use by the tabs.
  missionsData = entry ? eng::json::find(*entry, "mission") : nullptr;
  butterflyNetData = entry ? eng::json::find(*entry, "formula") : nullptr;
  production_ui::SetText(WindowTitle, Text("flash:1522846389277"));
  production_ui::SetText(OpenChestLabel, Text("flash:1382952379890"));
  production_ui::SetText(CathingButtonLabel, Text("flash:1522845918839"));
  production_ui::SetText(questDescription, Text("flash:1523538882780"));
  production_ui::SetText(rewardTitle, Text("flash:1523538899462"));
  production_ui::SetText(QuestButtonLabel, Text("flash:1522845902369"));
  questDescriptionText = Text(kCounterKey);
  if (characterSprite) {
    if (eng::Resources::Exists(kCharacterPicture) && characterSprite->Load(kCharacterPicture))
      loadedSprite = kCharacterPicture;
    else
      eng::log::warning(std::string("ButterflyWindow: no picture ") + kCharacterPicture);
    characterSprite->gameObject()->setLocalPosition(kCharacterAt);
  }
  // Comes last because filling the tab needs the level, the mission data and the counter text set
  // above.
  SwitchTo(CurSateOfButterflyWindow::Quests);
}

void ButterflyWindow::CloseCurrent() {
  ShowIf(state == CurSateOfButterflyWindow::Quests ? QuestsPanel : CatchingPanel, false);
}

// CloseCurrent hides the panel that state still names, so state may change only after it; the
// other way round the old panel would stay visible. Clearing the rows first keeps those of the two
// tabs from mixing in objectsToClear.
void ButterflyWindow::SwitchTo(CurSateOfButterflyWindow st) {
  CloseCurrent();
  ClearObjects();
  if (st == CurSateOfButterflyWindow::Quests) {
    ShowIf(QuestsPanel, true);
    FillQuestsPanelGrid();
  } else {
    ShowIf(CatchingPanel, true);
    FillCatchingPanelGrid();
  }
  state = st;
}

void ButterflyWindow::FillQuestsPanelGrid() {
  const int missions = MissionCount();
  // With 5 missions and CurLevel 6 all are done, nothing is left to list and the window closes.
  if (missions < CurLevel) {
    CloseWindow();
    return;
  }
  // Starts true and is lowered by the first row that is short, so a mission that requires nothing
  // leaves the chest open to click.
  IsChestAvailable = true;
  production_ui::SetText(questCounter, questDescriptionText + " " + std::to_string(CurLevel) + "/" + std::to_string(missions));
  const json::value* mission = Mission(CurLevel);
  for (const auto& [item, count] : Pairs(mission ? eng::json::find(*mission, "require") : nullptr)) {
    if (!ButterflyItemTemplate || !QuestPanelGrid) break;
    eng::GameObject* go = eng::Instantiate(ButterflyItemTemplate, QuestPanelGrid);
    go->setName("Butterfly" + std::to_string(item));
    go->SetActive(true);
    // Recorded before the row component is looked up, so a clone without one is still cleared
    // later.
    objectsToClear.push_back(go);
    auto* row = go->GetComponent<ButterflyItem>();
    if (!row) continue;
    // The tab has to be switched first: the net rows do not exist before that, and
    // FindButterflyNetItem looks for them only while state is Catching.
    row->onSearch = [this](int butterfly) {
      SwitchTo(CurSateOfButterflyWindow::Catching);
      LightButterflyNetItem(butterfly);
    };
    row->Initialization(item, count, 0);
    if (!row->IsEnough()) IsChestAvailable = false;
  }
  if (ChestAnimator) {
    // OnChestClick leaves the animator disabled, so a refill has to turn it on again before
    // setting its state.
    ChestAnimator->SetEnabled(false);
    ChestAnimator->SetEnabled(true);
    ChestAnimator->SetInteger("State", IsChestAvailable ? 2 : 1);
  }
  ShowIf(OpenChestButton, IsChestAvailable);
  if (ChestSprite) {
    // Puts the closed picture back after the open one that OnChestClick set for the previous
    // mission.
    ChestSprite->setSpriteName(kClosedChest);
    ChestSprite->SetDimensions(95, 79);
  }
  LayOut(QuestPanelGrid);
}

void ButterflyWindow::FillCatchingPanelGrid() {
  if (MissionCount() < CurLevel) {
    CloseWindow();
    return;
  }
  const json::object* recipes = butterflyNetData ? butterflyNetData->if_object() : nullptr;
  if (recipes)
    for (const auto& kv : *recipes) {
      if (!ButterflyNetItemTemplate || !CatchingPanelGrid) break;
      // The row stands for the first net of "require"; further entries are not shown or charged.
      const std::vector<std::pair<int, int>> nets = Pairs(eng::json::find(kv.value(), "require"));
      if (nets.empty()) {
        eng::log::warning("ButterflyWindow: recipe " + eng::log::cut(std::string(kv.key())) + " names no net");
        continue;
      }
      eng::GameObject* go = eng::Instantiate(ButterflyNetItemTemplate, CatchingPanelGrid);
      go->setName("Net" + std::string(kv.key()));
      go->SetActive(true);
      objectsToClear.push_back(go);
      auto* row = go->GetComponent<ButterflyNetItem>();
      if (!row) continue;
      row->onStarted = [this] { CloseWindow(); };
      // The recipe's key goes along as the formula number, which the start button hands to
      // StartWork.
      row->Initialization(nets.front().first, nets.front().second, ToInt(std::string(kv.key())),
                          eng::json::getInt(kv.value(), "time"), 0);
    }
  LayOut(CatchingPanelGrid);
}

std::vector<ButterflyItem*> ButterflyWindow::Items() const {
  std::vector<ButterflyItem*> out;
  for (eng::GameObject* go : objectsToClear)
    if (auto* row = go ? go->GetComponent<ButterflyItem>() : nullptr) out.push_back(row);
  return out;
}

std::vector<ButterflyNetItem*> ButterflyWindow::NetItems() const {
  std::vector<ButterflyNetItem*> out;
  for (eng::GameObject* go : objectsToClear)
    if (auto* row = go ? go->GetComponent<ButterflyNetItem>() : nullptr) out.push_back(row);
  return out;
}

// Succeeds only on exactly one match. Another tab, no such net, or two recipes listed with the
// same net all log the error and give null.
ButterflyNetItem* ButterflyWindow::FindButterflyNetItem(int netSid) const {
  ButterflyNetItem* found = nullptr;
  int matches = 0;
  if (state == CurSateOfButterflyWindow::Catching)
    for (ButterflyNetItem* row : NetItems())
      if (row->Sid() == netSid) {
        found = row;
        ++matches;
      }
  if (matches == 1) return found;
  eng::log::error("NetItem does not exit");
  return nullptr;
}

void ButterflyWindow::LightButterflyNetItem(int butterflySid) {
  const json::object* recipes = butterflyNetData ? butterflyNetData->if_object() : nullptr;
  Treasures* t = Treasures::instance();
  if (!recipes || !t) return;
  int bestNet = 0;
  int best = -1;
  for (const auto& kv : *recipes) {
    const std::vector<std::pair<int, int>> nets = Pairs(eng::json::find(kv.value(), "require"));
    if (nets.empty()) continue;
    const std::string table = FirstEntryText(eng::json::find(kv.value(), "treasure"));
    const int p = t->GetProbabilitySidFromTreasure(table, butterflySid);
    // The first of equals in recipe order.
    if (p > best) {
      best = p;
      bestNet = nets.front().first;
    }
  }
  // A butterfly no recipe gives lights nothing.
  if (best < 0) return;
  if (ButterflyNetItem* row = FindButterflyNetItem(bestNet)) row->SetShine(true);
}

// Pays the current mission: takes what it requires, adds the reward, then moves to the next one.
// The flag drops before anything else, so a second click while the chest stands open does nothing.
void ButterflyWindow::OnChestClick() {
  if (!IsChestAvailable) return;
  IsChestAvailable = false;
  if (ChestSprite) {
    ChestSprite->setSpriteName(kOpenChest);
    ChestSprite->SetDimensions(108, 90);
  }
  if (ChestAnimator) ChestAnimator->SetEnabled(false);
  // Fetched before CurLevel goes up; afterwards the lookup would give the next mission's reward
  // and requirements.
  const json::value* mission = Mission(CurLevel);
  const std::string table = FirstEntryText(mission ? eng::json::find(*mission, "revard") : nullptr);
  Treasures* t = Treasures::instance();
  // Without Treasures or a generated result the reward is an empty map. It is drawn once, so the
  // rising icons and the stock get the same items.
  const std::map<int, int> reward = t ? t->Generate(table, false).value_or(std::map<int, int>{}) : std::map<int, int>{};
  if (ChestSprite)
    StartCoroutine(Treasures::InstantiateBonus(reward, eng::Handle<eng::GameObject>(ChestSprite->gameObject()), true),
                   "rewardFountainRoutine");
  Stock* stock = TheStock();
  if (stock) {
    for (const auto& [item, count] : Pairs(mission ? eng::json::find(*mission, "require") : nullptr))
      stock->Take(item, count);
    stock->AddAll(reward);
  }
  // Finishing mission 2 makes CurLevel 3 and unitLevel 2, which a later Initialization turns back
  // into 3. The unit is saved here, ahead of the pause, so progress does not depend on the window
  // staying open.
  ++CurLevel;
  if (taskBarter) {
    taskBarter->unitLevel = CurLevel - 1;
    taskBarter->SaveUnit();
  }
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("taskbarter", "reward", sid, 0.5);
  ShowIf(OpenChestButton, false);
  // Stops a refresh still waiting, so that one at most is pending.
  StopCoroutine("RefreshQuestPanel");
  StartCoroutine(RefreshQuestPanel(), "RefreshQuestPanel");
}

eng::Routine ButterflyWindow::RefreshQuestPanel() {
  co_await eng::Wait(kNextMissionSeconds);
  // If the player went to the catching tab during the wait, its rows are left alone; switching
  // back fills the quests tab with the new CurLevel anyway.
  if (state != CurSateOfButterflyWindow::Quests) co_return;
  ClearObjects();
  FillQuestsPanelGrid();
}

void ButterflyWindow::HelpButtonPress() {
  WindowManager* wm = WindowManager::instance();
  HelpWindow* help = wm ? wm->GetTyped<HelpWindow>("HelpWindow") : nullptr;
  if (!help) return;
  wm->AddWindow(help);
  help->gameObject()->SetActive(true);
  help->Initialization(ToInt(sid), false, nullptr);
}

void ButterflyWindow::OnShown() {
  Window::OnShown();
  PlaySound(kOpenSound);
  eng::GameObject* go = gameObject();
  const eng::Vec3 s = go->localScale();
  if (s.x < 1) go->setLocalScale({1, 1, 1});
  AddToOpenWindows();
}

void ButterflyWindow::OnHidden() {
  // Both routines are stopped before the rows are cleared; a refresh still waiting would otherwise
  // fill the hidden window again.
  StopCoroutine("rewardFountainRoutine");
  StopCoroutine("RefreshQuestPanel");
  if (characterSprite) characterSprite->Release();
  loadedSprite.clear();
  ClearObjects();
  SwitchCamera(false);
  RemoveFromOpenWindows();
  Window::OnHidden();
}

}  // namespace sky
