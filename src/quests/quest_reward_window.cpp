/*
 * Shows the reward of a finished quest or daily stage and pays it when the window closes. A reward
 * is first kept in QuestManager under a token; ShowWhenClear then polls until neither this window
 * nor a cutscene is open, fills the window through Initialization and activates it. Activation
 * leads to OnShown, and switching the window off leads to OnHidden, which pays the stock, drops
 * the kept entry and sends the icons flying. The token ties these steps together: while its entry
 * is kept, the reward can be queued again by QueueKeptRewards.
 */
#include "quests/quest_reward_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <exception>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "quests/daily_quest_window.h"
#include "quests/newbie_quest_reminder.h"
#include "engine/tween/tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "offers/sales_manager.h"
#include "progression/level_up_item.h"
#include "quests/mission_item.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "quests/dialogue_window.h"
#include "quests/target_quest_window.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/click_tip_on_collider.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {
using namespace window_services;

namespace {

// The quest whose reward the rating button already paid.
constexpr const char* kRateQuest = "806";
// A stored 1 makes ShowWhenClear drop this quest's reward unpaid; an absent key reads as 0, so the
// reward is shown as usual.
constexpr const char* kRateKey = "clickRateButton?";
// Windows the reward shows beside.
constexpr const char* kStaysOpen[] = {"ShipWindow", "SettingsWindow"};
constexpr int kPanelDepth = 400;

// Whether the cutscene window is open (its object is named after its template, "(Clone)" added).
bool CutsceneOpen(const WindowManager& wm) {
  // Looks for the component rather than the name, which the suffix would make unreliable, and
  // skips empty handles.
  return std::any_of(wm.openWindows.begin(), wm.openWindows.end(),
                     [](const auto& h) { return h && h->template GetComponent<DialogueWindow>() != nullptr; });
}

}  // namespace

// Each entry gives the quest's "character" value, the sprite, its width and height, and its local
// position. Character "3", for example, shows "dragon" at 104 by 167, placed at (0.79, 222). The
// list is built on the first call and shared afterwards.
const std::vector<QuestRewardWindow::Head>& QuestRewardWindow::Heads() {
  static const std::vector<Head> heads = {
      {"1", "druid", 103, 110, {0, 193}},
      {"2", "minion", 115, 115, {5.43f, 195}},
      {"3", "dragon", 104, 167, {0.79f, 222}},
      {"4", "engineer", 107, 114, {4, 195}},
      {"5", "ranger", 116, 130, {-9.1f, 202}},
      {"6", "evil", 108, 134, {-2.4f, 209.35f}},
      {"7", "KingIco", 90, 114, {0.7f, 195}},
      {"8", "FrostWitchIco", 104, 150, {4, 229}},
      {"9", "kitsuneIco", 135, 122, {4, 215}},
      {"10", "HeadPrince2", 91, 91, {-3.8f, 183}},
      {"11", "HeadPrincess2", 86, 110, {-1.1f, 191}},
      {"12", "SantaClaus_ico", 89, 105, {-1, 181}},
      {"13", "Traitor_ico", 100, 94, {-1, 180.3f}},
  };
  return heads;
}

// ---- The queue ----

eng::Routine QuestRewardWindow::waitToClosePrewiousRewardWindow(std::string qId, std::map<int, int> bonuses,
                                                                bool dailycs) {
  // Kept before the routine first runs: a routine that never starts loses nothing.
  const std::uint64_t token = QuestManager::instance()->KeepReward(qId, dailycs, bonuses);
  // This function is not a coroutine itself, which is why KeepReward above runs at the call and
  // not at the routine's first step.
  return ShowWhenClear(token, std::move(qId), std::move(bonuses), dailycs);
}

// Restarts the wait for rewards that are already kept. It goes straight to ShowWhenClear with the
// existing token, because waitToClosePrewiousRewardWindow would keep each reward a second time.
void QuestRewardWindow::QueueKeptRewards() {
  QuestManager* quests = QuestManager::instance();
  eng::Component* registry = WindowManager::instance();
  if (!registry || !registry->gameObject()->activeInHierarchy()) registry = quests;
  if (!registry->gameObject()->activeInHierarchy()) return;  // they wait for the next start
  // Walks a copy, since a started routine can drop its entry from keptRewards while the loop is
  // still running.
  for (const QuestManager::KeptReward& kept : std::vector(quests->keptRewards))
    registry->StartCoroutine(ShowWhenClear(kept.token, kept.id, kept.items, kept.daily), "waitToClosePrewiousRewardWindow");
}

// The parameters are taken by value because the routine outlives its caller's strings and maps
// across the waits.
eng::Routine QuestRewardWindow::ShowWhenClear(std::uint64_t token, std::string qId, std::map<int, int> bonuses,
                                              bool dailycs) {
  if (qId == kRateQuest && eng::Prefs::GetInt(kRateKey, 0) == 1) {
    QuestManager::instance()->DropKeptReward(token);
    co_return;
  }
  while (true) {
    // Manager and window are looked up again on every pass, so no pointer is held across a wait
    // during which the scene may change.
    WindowManager* wm = WindowManager::instance();
    QuestRewardWindow* window = wm ? wm->questRewardWindow() : nullptr;
    if (!window) {
      // A scene without the window still pays.
      eng::log::error("QuestRewardWindow: no reward window; the reward of " + eng::log::cut(qId) + " is paid at once");
      if (Stock* stock = Stock::instance()) stock->RecieveReward(bonuses);
      QuestManager::instance()->DropKeptReward(token);
      co_return;
    }
    // There is no wait between this check and SetActive, so when several rewards are queued, one
    // routine takes the window and the others keep polling until it is closed.
    if (!wm->IsOpen(window->gameObject()) && !CutsceneOpen(*wm)) {
      wm->CloseAllWindows();
      window->Initialization(qId, bonuses, dailycs, true);
      // Must follow Initialization, which resets the token to 0, and precede activation, so that
      // the window knows its kept entry whenever it is hidden.
      window->keptToken_ = token;
      window->gameObject()->SetActive(true);
      co_return;
    }
    co_await eng::Wait(kPollSeconds);
  }
}

// ---- Filling ----

void QuestRewardWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("collectedItem", collectedItem);
  v.Field("rewardItem", rewardItem);
  v.Field("rewardGrid", rewardGrid);
  v.Field("characterSprite", characterSprite);
  v.Field("background", background);
  v.Field("body", body);
  v.Field("titleLabel", titleLabel);
  v.Field("thanksLabel", thanksLabel);
  v.Field("goodLabel", goodLabel);
  v.Field("questName", questName);
  v.Field("goodButton", goodButton);
  v.Field("dailyCharacter", dailyCharacter);
}

void QuestRewardWindow::Awake() {
  if (rewardItem) rewardItem->SetActive(false);
  if (collectedItem) collectedItem->SetActive(false);
  BindClick(goodButton, [this] { CloseWindow(); });
}

void QuestRewardWindow::Start() {
  if (titleLabel) titleLabel->setText(Text("flash:1414160740806"));
  if (thanksLabel) thanksLabel->setText(Text("flash:1404394519330"));
  if (goodLabel) goodLabel->setText(Text("flash:1382952380298"));
}

// Fills the window while it may still be inactive. A daily reward uses dailyCharacter and an empty
// title; otherwise both come from the quest's record, and a missing record gives empty texts. A
// character without an entry in Heads leaves the portrait unchanged.
void QuestRewardWindow::Initialization(const std::string& qId, const std::map<int, int>& bonuses, bool dailycs,
                                       bool hideOthers) {
  hideOtherWindow = hideOthers;
  // Held until OnHidden pays it; the rows below are only its display.
  reward = bonuses;
  keptToken_ = 0;
  ClearRows();
  std::string character = dailyCharacter;
  std::string title;
  if (!dailycs) {
    const boost::json::value* quests = App::GetJsonData("quests");
    const boost::json::value* quest = quests ? eng::json::find(*quests, qId) : nullptr;
    title = quest ? eng::json::getString(*quest, "title") : "";
    character = quest ? eng::json::getString(*quest, "character") : "";
  }
  if (questName) questName->setText(title);
  for (const Head& h : Heads())
    if (character == h.character) SetCharackterSprite(h.sprite, h.width, h.height, {h.position.x, h.position.y, 0});
  if (thanksLabel) thanksLabel->gameObject()->SetActive(bonuses.empty());
  if (titleLabel) titleLabel->gameObject()->SetActive(!bonuses.empty());
  // An empty reward shows the thanks label in place of the title and needs no rows.
  if (bonuses.empty()) return;
  eng::GameObject* parent = rewardGrid ? rewardGrid : gameObject();
  // Rows follow the map's order, ascending by item id. For {3: 50} there is one row named "3" with
  // the label "50".
  for (const auto& [sid, count] : bonuses) {
    if (!rewardItem) break;
    eng::GameObject* row = eng::Instantiate(rewardItem, parent);
    // The template is hidden in Awake, so each copy has to be switched on explicitly.
    row->SetActive(true);
    row->setName(std::to_string(sid));
    auto* item = row->GetComponent<LevelUpItem>();
    if (!item) item = row->AddComponent<LevelUpItem>();
    item->sid = std::to_string(sid);
    ShowItemPicture(item->sprite, item->sid, kRowPicture, kRowPicture);
    if (item->titleLabel) item->titleLabel->setText(std::to_string(count));
    auto* tip = row->GetComponent<ClickTipOnCollider>();
    if (!tip) tip = row->AddComponent<ClickTipOnCollider>();
    tip->Initialization(gameObject(), sid, false, false);
    levelUps.push_back(item);
    objectsToClear.push_back(row);
  }
  Repos();
}

void QuestRewardWindow::SetCharackterSprite(const std::string& spriteName, float spriteWidth, float spriteHeigth,
                                            eng::Vec3 position) {
  if (!characterSprite) return;
  characterSprite->setSpriteName(spriteName);
  characterSprite->SetDimensions(spriteWidth, spriteHeigth);
  characterSprite->gameObject()->setLocalPosition(position);
}

void QuestRewardWindow::Repos() {
  auto* grid = rewardGrid ? rewardGrid->GetComponent<eng::ui::Grid>() : nullptr;
  if (!grid) return;
  grid->Reposition();
  grid->repositionNow = true;
}

void QuestRewardWindow::ClearRows() {
  // Emptied before the row objects go, so that makeFly never meets a pointer to a removed row.
  levelUps.clear();
  // Hidden at once, so the grid lays out only the new rows until the old ones go at the frame's end.
  for (eng::GameObject* old : objectsToClear)
    if (old) old->SetActive(false);
  ClearObjects();
}

// ---- Showing and hiding ----

void QuestRewardWindow::OnShown() {
  WindowManager* wm = WindowManager::instance();
  if (hideOtherWindow && wm) {
    // Walks a copy, because closing a window can change openWindows during the loop.
    for (const auto& h : std::vector(wm->openWindows)) {
      eng::GameObject* go = h.get();
      if (!go || go == gameObject()) continue;
      if (std::find(std::begin(kStaysOpen), std::end(kStaysOpen), go->name()) != std::end(kStaysOpen)) continue;
      if (Window* w = go->GetComponent<Window>()) w->CloseWindow();
    }
    SwitchCamera(true);
  }
  Window::OnShown();
  PlaySound(kShowSound);
  if (gameObject()->localScale().x < 0.99f) gameObject()->setLocalScale({1, 1, 1});
  PopIn();
  AddToOpenWindows();
  // Grows with the number of open windows: a count of 2 gives 400 + 2 + 10 = 412.
  if (auto* panel = GetComponent<eng::ui::Panel>()) panel->depth = kPanelDepth + int(OpenWindowCount()) + 10;
}

void QuestRewardWindow::OnHidden() {
  // Deactivated with the rest of its scene, not closed: the save keeps the reward for the next start.
  const bool closed = !gameObject()->activeSelf();
  if (closed) {
    if (hideOtherWindow)
      if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
    // The exchange empties the member, so hiding the window again cannot pay the same reward
    // twice.
    const std::map<int, int> paid = std::exchange(reward, {});
    if (Stock* stock = Stock::instance()) stock->RecieveReward(paid);
    // Dropped only after the payment; a token of 0 means the window was filled without a kept
    // entry.
    if (keptToken_) QuestManager::instance()->DropKeptReward(std::exchange(keptToken_, 0));
  }
  RemoveFromOpenWindows();
  // Tested after this window has left the list, so it does not count itself.
  if (NoWindowOpen()) Window::OnHidden();
  // Has to run before ClearRows, which empties the rows it reads.
  if (closed) makeFly();
  ClearRows();
}

// Purely visual, as OnHidden has already paid. The icons get a parent outside this window, which
// is inactive by now and would hide them.
void QuestRewardWindow::makeFly() {
  eng::GameObject* parent = eng::FindObject("MainPanel");
  if (!parent)
    if (TopPanel* top = TopPanel::instance()) parent = top->gameObject();
  for (const LevelUpItem* row : levelUps) {
    if (!row) continue;
    CollectedItem* icon = nullptr;
    // Caught per row, so a bad id costs one icon and the remaining ones still fly.
    try {
      icon = CollectedItem::Copy(collectedItem, std::stoi(row->sid), parent);
      eng::GameObject* go = icon->gameObject();
      go->setLocalPosition({0, 0, 0});
      go->setLocalScale({2, 2, 1});
      icon->Fly();
      // After the flight's own scale, which this one replaces.
      eng::Tweens::ScaleTo(go, {1, 1, 1}, kIconFlightSeconds).owner(icon);
    } catch (const std::exception& e) {
      if (icon) eng::Destroy(icon->gameObject());
      eng::log::error(std::string("(catch)QuestRewardWindow.makeFly: ") + e.what());
    }
  }
}

// Pays nothing itself: payment hangs on the object being switched off, so other ways of closing
// the window pay as well.
void QuestRewardWindow::CloseWindow() {
  Window::CloseWindow();
  SalesManager::instance()->OpenLastAction();
}

void RegisterQuestComponents() {
  RegisterDailyQuestComponents();
  eng::ComponentTypes::Register<QuestRewardWindow>();
  eng::ComponentTypes::Register<NewbieQuestReminder>();
  eng::ComponentTypes::Register<LevelUpItem>();
  eng::ComponentTypes::Register<MissionItem>();
  eng::ComponentTypes::Register<TargetMissionItem>();
  eng::ComponentTypes::Register<QuestButton>();
  eng::ComponentTypes::Register<QuestDrag>();
  eng::ComponentTypes::Register<QuestWindowController>();
  eng::ComponentTypes::Register<TargetQuestWindow>();
  eng::ComponentTypes::Register<DialogueWindow>();
  eng::ComponentTypes::Register<DialogueItem>();
}

}  // namespace sky
