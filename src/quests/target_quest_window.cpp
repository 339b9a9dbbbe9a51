/*
 * Fills one quest's window from the "quests" configuration, counts its remaining seconds down and
 * cleans up when it is hidden. Initialization works out leftTime, lets ShowQuest set the texts,
 * picture and mission cells, and last starts the Check routine, which closes the window at zero.
 * ShowQuest leaves the cells in two lists: locMissions, whose emptiness OnHidden tests, and
 * refreshMissions, from which ClearMissions destroys them. The static events tell the rest of the
 * game about showing, filling and hiding, and may name the quest's first child when a window
 * without missions closes.
 */
#include "quests/target_quest_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <limits>

#include "core/app.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "quests/mission_item.h"
#include "quests/quest_manager.h"
#include "quests/quest_window.h"
#include "quests/timer_quest_controller.h"
#include "stock/stock_widgets.h"
#include "ui/window_manager.h"

namespace sky {
using namespace window_services;

namespace {

namespace json = boost::json;

constexpr const char* kBigSprites = "BigSprites/";

}  // namespace

// The event lives in a function-local static: it is made at the first call and shared by all
// windows of this type, so code can subscribe before a window exists. The three accessors below
// work the same way.
eng::Event<TargetQuestWindow*, const QuestEventArgs&>& TargetQuestWindow::WindowEnabledEvent() {
  static eng::Event<TargetQuestWindow*, const QuestEventArgs&> e;
  return e;
}
eng::Event<TargetQuestWindow*, const QuestEventArgs&>& TargetQuestWindow::WindowDisableEvent() {
  static eng::Event<TargetQuestWindow*, const QuestEventArgs&> e;
  return e;
}
eng::Event<TargetQuestWindow*>& TargetQuestWindow::MissionsInitEvent() {
  static eng::Event<TargetQuestWindow*> e;
  return e;
}
eng::Event<TargetQuestWindow*, const QuestEventArgs&>& TargetQuestWindow::NoneMissionsQuestCloseEvent() {
  static eng::Event<TargetQuestWindow*, const QuestEventArgs&> e;
  return e;
}

// The more missions, the narrower the cell. The grid width stays larger than the cell's, by 16, 12
// or 4. Zero missions take the widest pair, and four or more the same pair as three.
TargetQuestWindow::CellWidth TargetQuestWindow::CellWidthFor(int missions) {
  if (missions <= 1) return {294, 310};
  if (missions == 2) return {218, 230};
  return {176, 180};
}

// Compares NAME with what follows the 11 characters of the prefix, so "BigSprites/abc" matches
// "abc", and returns the full path. A path must be longer than the prefix, so an empty name
// matches nothing and ends in the logged "".
std::string TargetQuestWindow::KnownBigPicture(const std::string& name) {
  // The name comes from the configuration, which the server can change: it only picks one of the
  // pictures the game has.
  for (const std::string& path : eng::Resources::List("BigSprites"))
    if (path.size() > std::string_view(kBigSprites).size() && path.substr(std::string_view(kBigSprites).size()) == name)
      return path;
  eng::log::error("TargetQuestWindow: no picture " + eng::log::cut(name) + " among the big pictures");
  return {};
}

void TargetQuestWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("missionItem", missionItem);
  v.Field("missionsGrid", missionsGrid);
  v.Field("rewardSprite", rewardSprite);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("timeLabel", timeLabel);
  v.Field("timerCloud", timerCloud);
  v.Field("questTitle", questTitle);
  v.Field("questDescriptions", questDescriptions);
  v.Field("MissionsGridTitle", MissionsGridTitle);
  v.Field("closeButton", closeButton);
}

void TargetQuestWindow::Awake() {
  // missionItem is the pattern that ShowQuest clones. It stays switched off itself, and the clones
  // are switched on one by one.
  if (missionItem) missionItem->SetActive(false);
  BindClick(closeButton, [this] { CloseWindow(); });
}

// ---- Opening ----

void TargetQuestWindow::Initialization(const std::string& questId) {
  init_questID = questId;
  SwitchCamera(true);
  if (timeLabel) timeLabel->setText(Text(kTimeKey));
  if (MissionsGridTitle) MissionsGridTitle->setText(Text(kMissionsKey));
  questsData = App::GetJsonData("quests");
  questsId.clear();
  // Collects the open quests that are not finished, as numbers; an id that does not parse is left
  // out. ShowQuest looks the shown quest up in this list to set iterator.
  if (QuestManager* quests = QuestManager::instance())
    for (const auto& [id, record] : quests->openQuests)
      if (record.finish < 1)
        if (const auto n = eng::json::parseInt64(id)) questsId.push_back(int(*n));
  iterator = 0;
  const json::value* quest = questsData ? eng::json::find(*questsData, questId) : nullptr;
  const std::optional<std::int64_t> end = quest ? TimerQuestController::QuestEnd(*quest) : std::nullopt;
  if (!end) eng::log::error("TargetQuestWindow: quest " + eng::log::cut(questId) + " has no end; it closes at once");
  constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // The difference is taken in 64 bits and clamped, so an end 3000000000 seconds away becomes
  // 2147483647 instead of wrapping to a negative count. Without an end the count is 0, which Check
  // treats as already over.
  leftTime = end ? int(std::clamp<std::int64_t>(*end - UnixTime::CurrentTime(), lo, hi)) : 0;
  ShowLeftTime();
  const auto id = eng::json::parseInt64(questId);
  if (id && quest && quest->is_object())
    ShowQuest(int(*id));
  else
    eng::log::error("TargetQuestWindow: quest " + eng::log::cut(questId) + " is not configured");
  // Filled first: a quest that has ended closes the window at the routine's first step, and the
  // hidden window must not be filled afterwards.
  StartCoroutine(Check(), "Check");
}

// The alignment is chosen anew at each call, so it changes while the window is open: 93600 seconds
// (26 hours) are centred, 93599 are set to the left.
void TargetQuestWindow::ShowLeftTime() {
  if (!leftTimeLabel) return;
  leftTimeLabel->setAlignment(leftTime >= kDaysFrom ? eng::ui::Alignment::Center : eng::ui::Alignment::Left);
  leftTimeLabel->setText(TimeConverter::timeToDays(leftTime));
}

// Needs questsData, which Initialization sets. init_questID is rewritten from the number, and the
// later events and the child lookup use that text.
void TargetQuestWindow::ShowQuest(int id) {
  init_questID = std::to_string(id);
  const json::value* quest = questsData ? eng::json::find(*questsData, init_questID) : nullptr;
  if (!quest || !quest->is_object()) return;
  if (questTitle) questTitle->setText(eng::json::getString(*quest, "title"));
  const json::value* lines = eng::json::find(*quest, "flashLocales");
  const std::size_t count = lines && lines->is_array() ? lines->get_array().size() : 0;
  if (count > questDescriptions.size())
    eng::log::warning("TargetQuestWindow: quest " + init_questID + " has more description lines than the window");
  // Runs over the labels, not the lines: with two lines and three labels the third is emptied, so
  // no text of an earlier quest stays. Lines beyond the last label are dropped after the warning
  // above.
  for (std::size_t i = 0; i < questDescriptions.size(); ++i)
    if (eng::ui::Label* line = questDescriptions[i])
      line->setText(i < count ? Text(eng::json::asString(lines->get_array()[i])) : std::string());
  SetRewardSprite(eng::json::getString(*quest, "BsView"));
  if (rewardSprite && rewardSprite->loaded()) rewardSprite->MakePixelPerfect();

  locMissions.clear();
  const json::value* missions = eng::json::find(*quest, "missions");
  if (missions && missions->is_object() && missionItem) {
    const int n = int(missions->get_object().size());
    const CellWidth width = CellWidthFor(n);
    auto* grid = missionsGrid ? missionsGrid->GetComponent<eng::ui::Grid>() : nullptr;
    if (grid) grid->cellWidth = float(width.grid);
    // The cells are numbered from 1 for their name and label, but Init takes an index from 0: of
    // three missions the last cell is "3" and gets index 2.
    for (int k = 1; k <= n; ++k) {
      eng::GameObject* cell = eng::Instantiate(missionItem, missionsGrid ? missionsGrid : gameObject());
      cell->SetActive(true);
      cell->setName(std::to_string(k));
      auto* item = cell->GetComponent<TargetMissionItem>();
      if (!item) item = cell->AddComponent<TargetMissionItem>();
      locMissions.push_back(item);
      item->Init(id, k - 1);
      if (item->Number) item->Number->setText(std::to_string(k));
      item->SetWidth(width.cell);
      // Kept as a handle, not a bare pointer, because the cell may be destroyed before
      // ClearMissions runs; the handle then gives null and is skipped.
      refreshMissions.emplace_back(cell);
      objectsToClear.push_back(cell);
    }
    // Sent after the loop, so listeners find locMissions complete. It is not sent when the quest
    // has no "missions" object or the window has no pattern cell.
    MissionsInitEvent()(this);
  }
  // The place of the quest among the unfinished ones: for {12, 40, 7} and quest 40 it is 1. A
  // quest missing from the list gives -1.
  const auto at = std::find(questsId.begin(), questsId.end(), id);
  iterator = at == questsId.end() ? -1 : int(at - questsId.begin());
  ShowLeftTime();
  StartCoroutine(Reposition(), "Reposition");
}

void TargetQuestWindow::SetRewardSprite(const std::string& spriteName) {
  if (!rewardSprite) return;
  loadedSprite = KnownBigPicture(spriteName);
  // An unknown name releases the current picture, so that the one of an earlier quest does not
  // stay under the new title.
  if (loadedSprite.empty()) {
    rewardSprite->Release();
    return;
  }
  if (!rewardSprite->Load(loadedSprite)) eng::log::error("TargetQuestWindow: the picture " + loadedSprite + " did not load");
}

// Tests before it subtracts: from 2 it shows 1, waits, shows 0, waits and then closes, two seconds
// after the start. It leaves right after CloseWindow, so the hidden window is not touched again.
eng::Routine TargetQuestWindow::Check() {
  while (true) {
    if (leftTime <= 0) {
      CloseWindow();
      co_return;
    }
    --leftTime;
    ShowLeftTime();
    co_await eng::Wait(1.0);
  }
}

// Lays the row out at the end of the frame, once ShowQuest has added its cells and set the grid's
// width.
eng::Routine TargetQuestWindow::Reposition() {
  co_await eng::EndOfFrame();
  if (auto* grid = missionsGrid ? missionsGrid->GetComponent<eng::ui::Grid>() : nullptr) grid->Reposition();
}

void TargetQuestWindow::ClearMissions() {
  for (auto& h : refreshMissions)
    if (eng::GameObject* go = h.get()) {
      // Switched off before Destroy, so the cell is out of view whenever the object itself goes.
      go->SetActive(false);
      eng::Destroy(go);
    }
  refreshMissions.clear();
}

void TargetQuestWindow::ClearObjects() {
  Window::ClearObjects();
  ClearMissions();
}

void TargetQuestWindow::OpenChildTargetQuestWindow() {
  const std::string child = QuestWindow::FirstChildOf(init_questID);
  if (!child.empty()) NoneMissionsQuestCloseEvent()(this, QuestEventArgs{child, nullptr, {}});
}

// ---- Showing and hiding ----

void TargetQuestWindow::OnShown() {
  QuestWindow::CloseOtherWindows(*this);
  WindowEnabledEvent()(this, QuestEventArgs{init_questID, nullptr, {}});
  PlaySound(kOpenSound);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
}

void TargetQuestWindow::OnHidden() {
  if (rewardSprite) rewardSprite->Release();
  loadedSprite.clear();
  // Hidden with the rest of its scene, not closed: nothing follows.
  if (locMissions.empty() && !gameObject()->activeSelf()) OpenChildTargetQuestWindow();
  // Cleared after the test above, which reads an empty list as a quest that showed no missions;
  // clearing it earlier would announce the child for quests with missions too.
  locMissions.clear();
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  RemoveFromOpenWindows();
  // This window has just left the open list, so the test concerns the others. The camera switched
  // in Initialization is switched back when the last window goes, not while another one is open.
  if (NoWindowOpen()) {
    Window::OnHidden();
    SwitchCamera(false);
  }
  ClearObjects();
  WindowDisableEvent()(this, QuestEventArgs{init_questID, nullptr, {}});
}

}  // namespace sky
