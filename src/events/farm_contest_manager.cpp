/*
 * Runs the farm contest on the client: it loads the configuration, shows the HUD icon with a
 * countdown, opens the contest windows and grants the rewards after the end. Initialization picks
 * the running path (Init, then Tick) or the ended path (EndContest, then TryGetReward).
 * CreateFullModel turns the configuration into window models; server numbers arrive through the
 * statistic, whose end-of-update event makes EndStatisticUpdate refresh the models and then the
 * open window. The windows share fullModel, currentOpenWindow and currentCategoryWindowIndex.
 * Categories are counted from 0 here and from 1 in the server requests.
 */
#include "events/farm_contest_manager.h"

#include <boost/json.hpp>

#include <algorithm>
#include <charconv>
#include <exception>

#include "core/locale.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/farm_contest_windows.h"
#include "offers/purchase_window.h"
#include "periphery/login_notice_window.h"
#include "periphery/statistics_collector.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "core/app.h"
#include "trade/exchange_journal.h"
#include "ui/territory_help_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

constexpr int kContestDay = 86400;

// With no stock the count is 0, so a mission that needs at least one item then counts as not
// affordable instead of failing.
int Held(int sid) {
  const Stock* stock = Stock::instance();
  return stock ? stock->GetMaterialCount(sid) : 0;
}

}  // namespace

FarmContestManager* FarmContestManager::instance() {
  return eng::SceneInstance<FarmContestManager>::GetOrCreate("FarmContestManager");
}

std::int64_t FarmContestManager::Now() { return UnixTime::CurrentTime(); }

std::string FarmContestManager::TitleText() const { return dataAsset ? Text(dataAsset->title) : std::string(); }

// ---- Start and end ----

void FarmContestManager::FindHudIcon() {
  // The found icon is kept, so a repeated call neither searches again nor binds a second click
  // handler.
  if (icon) return;
  eng::ForEachObject(
      [this](eng::GameObject& go) {
        if (!icon && go.name() == kIconObject) icon = &go;
      },
      true);
  eng::GameObject* go = icon.get();
  if (!go) return;
  // Only direct children of the icon are looked at; a timer object nested deeper would not be
  // found, and UpdateTimerText then does nothing.
  if (!timerLabel)
    for (std::size_t i = 0; i < go->childCount(); ++i)
      if (go->child(i)->name() == kTimerObject) timerLabel = go->child(i)->GetComponent<eng::ui::Label>();
  // The handler captures nothing and asks for the manager at click time, so it does not depend on
  // this object still being alive.
  BindClick(go, [] { FarmContestManager::instance()->OpenMainWindow(); });
}

void FarmContestManager::Initialization() {
  FindHudIcon();
  // Hidden before any of the early returns below, so the icon stays off unless Init turns it on.
  if (icon) icon->SetActive(false);
  const std::string scene = eng::SceneManager::ActiveSceneName();
  // In these scenes and in a friend's world dataAsset stays unset, and the methods that need it
  // return early.
  if (scene == "790" || scene == "2083" || App::InFriendWorld()) return;
  dataAsset = FarmContestDataAsset::Load();
  if (!dataAsset) return;
  // The end is tested before the player's level: a finished contest goes to the reward check
  // whatever the level is now.
  if (Now() >= dataAsset->androidEndTime) {
    EndContest();
    return;
  }
  const UserController* uc = UserController::instance();
  if (uc && uc->userLevel >= dataAsset->startLevel && Now() >= dataAsset->androidStartTime) {
    Init();
    return;
  }
  StartCoroutine(CheckStart(), "CheckStart");
}

// Waits for the two conditions that can become true during play, the level and the start time, by
// looking once a second. It calls Init a single time and then finishes.
eng::Routine FarmContestManager::CheckStart() {
  for (;;) {
    co_await eng::Wait(1.0);
    const UserController* uc = UserController::instance();
    if (dataAsset && uc && uc->userLevel >= dataAsset->startLevel && Now() >= dataAsset->androidStartTime) {
      Init();
      co_return;
    }
  }
}

// Both Init and EndContest call this, and EndContest can run twice, so an existing statistic is
// kept and its events are subscribed to once. The tokens are kept for OnDestroy.
void FarmContestManager::CreateStatistic() {
  if (statistic) return;
  statistic = FarmContestStatistic::Create();
  updateToken_ = statistic->OnStatisticUpdate.Add({this, "StartStatisticUpdate"}, [this] { StartStatisticUpdate(); });
  endUpdateToken_ = statistic->OnEndStatisticUpdate.Add({this, "EndStatisticUpdate"}, [this] { EndStatisticUpdate(); });
}

// The order matters: the statistic has to exist before CreateFullModel, which reads the player's
// places from it, and Tick comes last because it may end the contest on its first pass.
void FarmContestManager::Init() {
  if (!dataAsset) return;
  started_ = true;
  SetIconSPrite(dataAsset->iconView);
  if (icon) icon->SetActive(true);
  CreateStatistic();
  CreateFullModel();
  StartCoroutine(Tick(), "Tick");
}

eng::Routine FarmContestManager::Tick() {
  for (;;) {
    if (!dataAsset) co_return;
    // The comparison is strict: in the exact end second the label still shows zero time left, and
    // the contest is ended on the next pass, a second later.
    if (dataAsset->androidEndTime < Now()) {
      EndContest();
      co_return;
    }
    UpdateTimerText(static_cast<int>(dataAsset->androidEndTime - Now()));
    co_await eng::Wait(1.0);
  }
}

// More than one day left shows whole days, rounded down: 200000 seconds give 2 and the days text.
// Exactly 86400 is not more than a day, so it is shown as a clock time. A negative value is raised
// to 0.
std::string FarmContestManager::TimerText(int time) {
  if (time > kContestDay) return std::to_string(time / kContestDay) + Text(kDaysKey);
  return TimeConverter::timeToString(std::max(time, 0));
}

void FarmContestManager::UpdateTimerText(int time) {
  if (eng::ui::Label* label = timerLabel.get()) label->setText(TimerText(time));
}

void FarmContestManager::SetIconSPrite(const std::string& spriteName) {
  eng::GameObject* go = icon.get();
  if (!go) return;
  for (std::size_t i = 0; i < go->childCount(); ++i)
    if (go->child(i)->name() == kIconSprite)
      if (auto* sprite = go->child(i)->GetComponent<eng::ui::Sprite>()) sprite->setSpriteName(spriteName);
}

// Reached from Initialization when the contest was already over at start, from Tick when it runs
// out during play, and again from OnFBConnect. It therefore cannot assume that Init has run, and
// creates the statistic itself.
void FarmContestManager::EndContest() {
  eng::log::info("FarmContestIsEnd");
  if (icon) icon->SetActive(false);
  CloseShownWindow();
  CreateStatistic();
  SocialNetworking* social = SocialNetworking::instance();
  // Without a non-empty FK the reward check is put off until OnFBConnect fires and runs this
  // method again. The fbEndToken_ test keeps it to one subscription however often this point is
  // reached; 0 means not subscribed.
  if (!statistic->FK || statistic->FK->empty()) {
    if (social && !fbEndToken_)
      fbEndToken_ = social->OnFBConnect.Add({this, "EndContest"}, [this] { EndContest(); });
    return;
  }
  // TryGetReward is passed as a callback, so no reward window is opened directly from here.
  if (dataAsset) statistic->CheckRewardGet(dataAsset->ID, [this] { TryGetReward(); });
  if (social && fbEndToken_) social->OnFBConnect.Remove(fbEndToken_);
  fbEndToken_ = 0;
}

// The final window is offered only in the player's own home scene. If the contest was over before
// the game started, Init never built the models, so they are built here.
void FarmContestManager::TryGetReward() {
  if (App::InFriendWorld() || eng::SceneManager::ActiveSceneName() != kHomeScene) return;
  if (!fullModel) CreateFullModel();
  StartCoroutine(WaitForWindowClose(), "WaitForWindowClose");
}

// Looks every half second until no window is open, so that the final reward window does not appear
// on top of something the player is using.
eng::Routine FarmContestManager::WaitForWindowClose() {
  for (;;) {
    co_await eng::Wait(0.5);
    if (NoWindowOpen()) break;
  }
  OpenFinalRewardWindow();
}

// ---- Models ----

void FarmContestManager::CreateFullModel() {
  if (!dataAsset) return;
  FarmContestModel m;
  m.ID = dataAsset->ID;
  // A place of -1 means that no place is known; the reward code below tests for the same value.
  const auto place = [this](int c) { return statistic ? statistic->GetPlayerPlace(c) : -1; };

  FarmContestMainWindowModel& main = m.mainWindowModel;
  main.helpButtonAction = [this] { OpenHelpWindow(); };
  main.rewardOpenAction = [this] { OpenRewardWindow(); };
  main.statisticOpenAction = [this] { OpenStatisticWindow(); };
  main.title = TitleText();
  main.description = Text(dataAsset->description);
  for (const FarmContestDataAsset::Category& c : dataAsset->categories)
    main.categoriesModels[c.ID] = FarmContestMainWindowCategoryModel{
        c.ID, place(c.ID), Text(c.categoryName), c.bSView, [this](int id) { OpenCategoryWindow(id); }};

  for (std::size_t i = 0; i < dataAsset->categories.size(); ++i) {
    const FarmContestDataAsset::Category& c = dataAsset->categories[i];
    FarmContestCategoryWindowModel cm;
    cm.helpButtonAction = [this] { OpenHelpWindow(); };
    cm.rewardOpenAction = [this] { OpenRewardWindow(); };
    cm.mainWindowOpenAction = [this] { OpenMainWindow(); };
    cm.buyAdditionalMaterialWindowAction = [this] { OpenAdditionalMaterialBuyWindow(); };
    cm.statisticWindowOpenAction = [this] { OpenStatisticWindow(); };
    // The window's ID is the category's position from 0. Requests send it plus one, so the first
    // category goes out as 1, and CompleteMissionReply takes the one off again.
    cm.ID = static_cast<int>(i);
    cm.title = TitleText();
    cm.additionalMaterialSid = c.additionalMaterialSid;
    for (const FarmContestDataAsset::Category::Mission& mission : c.missions) {
      FarmContestCategoryItem item;
      item.ID = mission.ID;
      item.pointsCount = mission.pointsToAdd;
      item.needMaterialSid = mission.needMaterialSid;
      item.needMaterialCount = mission.needMaterialCount;
      item.additionalMaterialSid = c.additionalMaterialSid;
      item.additionalMaterialCount = mission.additionalMaterialCount;
      // The item's callbacks pass only an id; CompleteMission finds the category through
      // currentCategoryWindowIndex, so that index has to name the category whose window is shown.
      item.completeConcreteMission = [this](int id) { CompleteMission(id); };
      item.buyMaterial = [this](int sid) { return BuyAdditionalMeterialBySid(sid); };
      cm.missions.push_back(std::move(item));
    }
    m.categoryWindows.push_back(std::move(cm));
  }

  FarmContestStatisticWindowModel& board = m.statisticWindow;
  board.helpButtonAction = [this] { OpenHelpWindow(); };
  board.mainWindowOpenAction = [this] { OpenMainWindow(); };
  board.updateButtonAction = [this] { UpdateStatisticWindowCall(); };
  board.rewardWindowOpenAction = [this] { OpenRewardWindow(); };
  board.title = TitleText();
  const UserController* uc = UserController::instance();
  SocialNetworking* social = SocialNetworking::instance();
  for (const FarmContestDataAsset::Category& c : dataAsset->categories) {
    FarmContestStatisticWindowModel::FarmContestStatisticCategory entry;
    entry.categoryName = Text(c.categoryName);
    entry.currentPlayer.ID = uc ? uc->userID : std::string();
    entry.currentPlayer.playerName = social ? social->GetAka() : std::string("user");
    board.categories.push_back(std::move(entry));
  }
  // Fills the rewards part of the local model, which is why the model is passed in: fullModel is
  // not assigned yet at this point.
  CreateRewardsWindowsModel(m);
  fullModel = std::move(m);
}

// Reads dataAsset without a test of its own; the caller has to make sure that it is set, as
// CreateFullModel does.
void FarmContestManager::CreateRewardsWindowsModel(FarmContestModel& m) {
  FarmContestRewardsWindowModel& rw = m.rewardWindow;
  rw.helpButtonAction = [this] { OpenHelpWindow(); };
  rw.mainWindowOpenAction = [this] { OpenMainWindow(); };
  rw.statisticOpenAction = [this] { OpenStatisticWindow(); };
  rw.title = TitleText();
  rw.description = Text(kRewardsDescriptionKey);
  rw.rewardCategories.clear();
  for (const FarmContestDataAsset::Category& c : dataAsset->categories) {
    FarmContestRewardsWindowModel::FarmContestRewardsWindowCategory category;
    category.categoryName = Text(c.categoryName);
    for (std::size_t t = 0; t < c.rewards.size(); ++t) {
      const FarmContestDataAsset::Category::CategoryReward& tier = c.rewards[t];
      // Tiers are keyed by their position in the configuration, the same key that
      // UpdateRewardWindowModel uses to mark the reached one.
      auto& item = category.rewards[static_cast<int>(t)];
      item.topLabelText = Locale::e_(kTierPlacesKey, {std::to_string(tier.needPlace)});
      // A tier without materials gets sid 0; with several materials only the first one is handed
      // to the window.
      item.firstRewardSid = tier.rewardsSid.empty() ? 0 : tier.rewardsSid.front();
      item.spriteName = tier.rewardSpriteName;
      item.description = Text(tier.additionalRewardDescription);
    }
    rw.rewardCategories.push_back(std::move(category));
  }
}

// Marks the best tier a known place has reached. It relies on tiers going from the largest
// needPlace to the smallest. With tiers 100, 50, 10 and place 30, the first is marked, the second
// is marked and clears the first, and the third is not reached, so only the tier for 50 stays
// marked.
void FarmContestManager::UpdateRewardWindowModel() {
  if (!fullModel || !dataAsset) return;
  for (std::size_t i = 0; i < dataAsset->categories.size() && i < fullModel->rewardWindow.rewardCategories.size(); ++i) {
    const int p = statistic ? statistic->GetPlayerPlace(static_cast<int>(i)) : -1;
    auto& tiers = fullModel->rewardWindow.rewardCategories[i].rewards;
    const auto& config = dataAsset->categories[i].rewards;
    for (std::size_t t = 0; t < config.size(); ++t) {
      if (p != -1) tiers[static_cast<int>(t)].isHasReached = p <= config[t].needPlace;
      if (t > 0 && p <= config[t].needPlace) tiers[static_cast<int>(t) - 1].isHasReached = false;
    }
  }
}

// Sets up the texts and the button of a fresh model without reward rows; UpdateFinalRewardWindow
// adds those once the places are known.
void FarmContestManager::CreateFinalRewardsWindowsModel() {
  if (!fullModel) return;
  FarmContestFinalRewardWindowModel& f = fullModel->finalRewardWindow.emplace();
  f.title = TitleText();
  f.description = Text(kFinalDescriptionKey);
  f.statisticOpenAction = [this] { OpenStatisticWindow(); };
}

void FarmContestManager::UpdateFinalRewardWindow() {
  if (!fullModel || !fullModel->finalRewardWindow || !dataAsset) return;
  for (std::size_t i = 0; i < dataAsset->categories.size(); ++i) {
    const FarmContestDataAsset::Category& c = dataAsset->categories[i];
    const int place = statistic ? statistic->GetPlayerPlace(static_cast<int>(i)) : -1;
    const int k = GetRewardIndexInCategory(static_cast<int>(i));
    FarmContestFinalRewardWindowModel::Reward row;
    row.categoryName = Text(c.categoryName);
    row.placeInTop = std::to_string(place);
    // The index one past the last tier stands for a place below all the tiers. It has to be tested
    // before the tiers are indexed, since it would read past the end of the list. Such a row gets
    // the consolation picture and no description.
    if (k == static_cast<int>(c.rewards.size())) {
      row.rewardSpriteName = kConsolationPicture;
    } else if (k != -1) {
      row.rewardDescription = Text(c.rewards[std::size_t(k)].additionalRewardDescription);
      row.rewardSpriteName = c.rewards[std::size_t(k)].rewardSpriteName;
    }
    // Known places up to 10 get the golden label, 11 does not. The shine depends on the tier index
    // instead, so a consolation row shines too, and only a row with index -1 stays plain.
    row.needGoldenLabel = place != -1 && place < 11;
    row.needShine = k != -1;
    fullModel->finalRewardWindow->rewards.push_back(std::move(row));
  }
}

void FarmContestManager::UpdateMainWindowModel() {
  if (!fullModel || !statistic || !dataAsset) return;
  for (int c = 0; c < static_cast<int>(dataAsset->categories.size()); ++c)
    fullModel->mainWindowModel.UpdateStatistic(c, statistic->GetPlayerPlace(c));
}

void FarmContestManager::UpdateCategoryWindowModel() {
  if (!fullModel || !statistic) return;
  // The index has to be checked against the current model, because it is kept separately from the
  // list it points into.
  if (currentCategoryWindowIndex < 0 || currentCategoryWindowIndex >= static_cast<int>(fullModel->categoryWindows.size()))
    return;
  fullModel->categoryWindows[static_cast<std::size_t>(currentCategoryWindowIndex)].points =
      statistic->GetPlayerPoints(currentCategoryWindowIndex);
}

// Puts the missions whose main material is in stock first, and sorts each group by points, highest
// first. Affordable missions of 10 and 30 points and an unaffordable one of 50 end up as 30, 10,
// 50. The additional material plays no part. The sort is stable, so missions with equal points
// keep their order.
void FarmContestManager::SortMissions(std::vector<FarmContestCategoryItem>& missions,
                                      const std::function<int(int)>& held) {
  const auto byPoints = [](const FarmContestCategoryItem& a, const FarmContestCategoryItem& b) {
    return a.pointsCount > b.pointsCount;
  };
  std::vector<FarmContestCategoryItem> available, others;
  // The items are moved out, so the list holds emptied entries until it is assigned again below.
  for (FarmContestCategoryItem& m : missions)
    (held(m.needMaterialSid) >= m.needMaterialCount ? available : others).push_back(std::move(m));
  std::stable_sort(available.begin(), available.end(), byPoints);
  std::stable_sort(others.begin(), others.end(), byPoints);
  missions = std::move(available);
  for (FarmContestCategoryItem& m : others) missions.push_back(std::move(m));
}

void FarmContestManager::SortMissionsGridInCurrentCategory() {
  if (!fullModel || currentCategoryWindowIndex >= static_cast<int>(fullModel->categoryWindows.size())) return;
  SortMissions(fullModel->categoryWindows[static_cast<std::size_t>(currentCategoryWindowIndex)].missions, Held);
}

// Works only while the statistic window is open, because the window itself holds the chosen
// category and page.
void FarmContestManager::UpdateStatisticWindow() {
  if (!fullModel || !statistic) return;
  auto* board = dynamic_cast<FarmContestStatisticWindow*>(currentOpenWindow.get());
  if (!board) return;
  const int c = board->currentCategoryIndex, p = board->currentPage;
  if (c < 0 || c >= static_cast<int>(fullModel->statisticWindow.categories.size())) return;
  auto& entry = fullModel->statisticWindow.categories[static_cast<std::size_t>(c)];
  const FarmContestStatistic::Page* rows = statistic->GetTopPlayers(c, p);
  // The page is copied into the model; a page the statistic does not have is stored as an empty
  // optional, which differs from a page with no rows.
  entry.players[p] = rows ? std::optional<FarmContestStatistic::Page>(*rows) : std::nullopt;
  entry.currentPlayer.playerPlace = statistic->GetPlayerPlace(c);
  entry.currentPlayer.playerPoints = statistic->GetPlayerPoints(c);
}

bool FarmContestManager::StatisticWindowShown() const {
  return dynamic_cast<FarmContestStatisticWindow*>(currentOpenWindow.get()) != nullptr;
}

void FarmContestManager::UpdateStatisticWindowCall() {
  auto* board = dynamic_cast<FarmContestStatisticWindow*>(currentOpenWindow.get());
  if (!board || !statistic || !dataAsset) return;
  // The window counts categories and pages from 0 and the request from 1: category 0, page 2 is
  // asked for as 1 and 3. The rows reach the model later, through UpdateStatisticWindow.
  statistic->GetTopPlayersWebRequest(dataAsset->ID, board->currentCategoryIndex + 1, board->currentPage + 1);
}

// ---- Opening the windows ----

void FarmContestManager::CloseShownWindow() {
  if (Window* w = currentOpenWindow.get(); w && w->isShown()) w->CloseWindow();
  // The handle is cleared even if the window was already hidden, so that a statistic update
  // arriving afterwards finds no window to refresh.
  currentOpenWindow.reset();
}

// Fetches a window by its template, activates it, fills it from the model and records it as the
// current one. A missing window is logged and gives null; the callers then return before sending
// their requests. As the template is defined here, other source files cannot instantiate it.
template <class W, class M>
W* FarmContestManager::ShowWindow(const char* templateName, M& model) {
  WindowManager* wm = WindowManager::instance();
  W* w = wm ? wm->GetTyped<W>(templateName) : nullptr;
  if (!w) {
    eng::log::error(std::string("FarmContestManager: no window ") + templateName);
    return nullptr;
  }
  w->gameObject()->SetActive(true);
  w->Initialization(model);
  currentOpenWindow = w;
  return w;
}

// The start second belongs to the contest and the end second does not: with start 100 and end 200,
// the times 100 and 199 pass and 200 fails. Like the other time checks here, it reads the android
// pair of times.
bool FarmContestManager::CheckFarmContestValid() const {
  if (!dataAsset) return false;
  const std::int64_t now = Now();
  return dataAsset->androidStartTime <= now && now < dataAsset->androidEndTime;
}

void FarmContestManager::OpenMainWindow() {
  SocialNetworking* social = SocialNetworking::instance();
  // A player who is not logged in gets the login notice instead, and a contest window that is
  // already open is left alone.
  if (!social || !social->IsLoggedToFB()) {
    WindowManager* wm = WindowManager::instance();
    if (LoginNoticeWindow* notice = wm ? wm->loginNoticeWindow() : nullptr) {
      notice->gameObject()->SetActive(true);
      notice->Initialization(false, false);
    }
    return;
  }
  CloseShownWindow();
  if (!CheckFarmContestValid() || !fullModel) return;
  eng::log::info("OpenMainWindow");
  if (!ShowWindow<FarmContestMainWindow>(FarmContestMainWindow::kTemplateName, fullModel->mainWindowModel)) return;
  // The statistic is used without a test because both places that build fullModel run after
  // CreateStatistic. One request goes out for each category, since the window shows the places of
  // all of them.
  for (const FarmContestCategoryWindowModel& c : fullModel->categoryWindows)
    statistic->PlayerInfoWebRequest(dataAsset->ID, c.ID + 1);
  if (QuestManager* quests = QuestManager::instance()) quests->CheckAction("farmcontest", "open", "2410", 0.5);
}

void FarmContestManager::OpenRewardWindow() {
  eng::log::info("OpenRewardWindow");
  CloseShownWindow();
  if (!CheckFarmContestValid() || !fullModel) return;
  if (!ShowWindow<FarmContestRewardsWindow>(FarmContestRewardsWindow::kTemplateName, fullModel->rewardWindow)) return;
  for (const FarmContestCategoryWindowModel& c : fullModel->categoryWindows)
    statistic->PlayerInfoWebRequest(dataAsset->ID, c.ID + 1);
}

// Unlike the main and reward windows, this one does not require a running contest, because the
// final reward window has a button that leads here after the end.
void FarmContestManager::OpenStatisticWindow() {
  eng::log::info("OpenStatisticWindow");
  CloseShownWindow();
  if (!fullModel || !statistic) return;
  if (!ShowWindow<FarmContestStatisticWindow>(FarmContestStatisticWindow::kTemplateName, fullModel->statisticWindow))
    return;
  // Asks for the first page of the first category, both counted from 1.
  statistic->GetTopPlayersWebRequest(dataAsset->ID, 1, 1);
}

void FarmContestManager::OpenCategoryWindow(int ID) {
  // Tested before anything is closed, so a call outside the contest leaves the current window as
  // it is.
  if (!CheckFarmContestValid() || !fullModel) return;
  eng::log::info("OpenCategoryWindow " + std::to_string(ID));
  CloseShownWindow();
  if (!CheckFarmContestValid()) return;
  // An unknown category falls back to the first one: 7 with three categories becomes 0. The test
  // for an empty list has to follow, because even 0 is no valid position there.
  if (ID < 0 || ID >= static_cast<int>(fullModel->categoryWindows.size())) {
    eng::log::error("CategoryID Error");
    ID = 0;
  }
  if (fullModel->categoryWindows.empty()) return;
  // Set before the calls below, since sorting and UpdateCategoryWindowModel both work on the
  // category that this index names. Sorting comes before ShowWindow so that the window is filled
  // from the sorted list.
  currentCategoryWindowIndex = ID;
  SortMissionsGridInCurrentCategory();
  FarmContestCategoryWindowModel& model = fullModel->categoryWindows[static_cast<std::size_t>(ID)];
  if (!ShowWindow<FarmContestCategoryWindow>(FarmContestCategoryWindow::kTemplateName, model)) return;
  statistic->PlayerInfoWebRequest(dataAsset->ID, ID + 1);
  UpdateCategoryWindowModel();
}

// Creates the final model on first use and asks the server for the rewards only while none are
// held. The rows and the granting follow in UpdateStatisticInModel when the statistic update ends.
void FarmContestManager::OpenFinalRewardWindow() {
  eng::log::info("OpenFinalRewardWindow ");
  CloseShownWindow();
  if (!fullModel || !statistic || !dataAsset) return;
  if (!fullModel->finalRewardWindow) CreateFinalRewardsWindowsModel();
  if (!ShowWindow<FarmContestFinalRewardWindow>(FarmContestFinalRewardWindow::kTemplateName,
                                                *fullModel->finalRewardWindow))
    return;
  if (!statistic->rewards) statistic->GetRewardWebRequest(dataAsset->ID);
}

// The help window is not recorded in currentOpenWindow, so the contest window below it stays open
// and keeps receiving updates.
void FarmContestManager::OpenHelpWindow() {
  eng::log::info("OpenHelpWindow");
  WindowManager* wm = WindowManager::instance();
  TerritoryHelpWindow* help = wm ? wm->territoryHelpWindow() : nullptr;
  if (!help) return;
  help->gameObject()->SetActive(true);
  help->Init(kHelpType);
}

void FarmContestManager::OpenAdditionalMaterialBuyWindow() {
  CloseShownWindow();
  eng::log::info("OpenAdditionalMaterialBuyWindow");
  SwitchCamera(true);
  if (!fullModel || currentCategoryWindowIndex >= static_cast<int>(fullModel->categoryWindows.size())) return;
  // The material belongs to the category opened last; its index is still set although the window
  // has just been closed.
  const int sid = fullModel->categoryWindows[static_cast<std::size_t>(currentCategoryWindowIndex)].additionalMaterialSid;
  if (PurchaseWindow* purchase = PurchaseWindow::instance())
    purchase->Initialization(std::to_string(sid), Text(kBuyTitleKey), "");
}

std::string FarmContestManager::GetSpriteNameByIndex(int index) const {
  if (!dataAsset || index < 0 || index >= static_cast<int>(dataAsset->help.size())) return {};
  return dataAsset->help[static_cast<std::size_t>(index)].img;
}

// Returns the text as the configuration holds it, without passing it through Text as the titles
// are. An index outside the help pages gives an empty string.
std::string FarmContestManager::GetTextByIndex(int index) const {
  if (!dataAsset || index < 0 || index >= static_cast<int>(dataAsset->help.size())) return {};
  return dataAsset->help[static_cast<std::size_t>(index)].text;
}

// ---- Missions ----

FarmContestCategoryItem* FarmContestManager::GetCategoryMission(int categoryID, int missionID) {
  if (!fullModel || categoryID < 0 || categoryID >= static_cast<int>(fullModel->categoryWindows.size())) return nullptr;
  for (FarmContestCategoryItem& m : fullModel->categoryWindows[static_cast<std::size_t>(categoryID)].missions)
    if (m.ID == missionID) return &m;
  return nullptr;
}

void FarmContestManager::CompleteMission(int missionID) {
  // One set of items backs one request: a second tap before the reply would earn points twice.
  if (isStatisticUpdateNow || sendingMaterials_ || !dataAsset) return;
  const FarmContestCategoryItem* m = GetCategoryMission(currentCategoryWindowIndex, missionID);
  if (!m) return;
  // Both materials have to be in stock before the request is sent, but nothing is taken yet; that
  // happens when the reply is handled.
  if (Held(m->needMaterialSid) < m->needMaterialCount || Held(m->additionalMaterialSid) < m->additionalMaterialCount)
    return;
  AddPointsWebRequest(dataAsset->ID, currentCategoryWindowIndex + 1, missionID);
}

// Takes the category counted from 1, as the server does, and turns it back for the local lookups.
// From here until the reply, sendingMaterials_ blocks another mission.
void FarmContestManager::AddPointsWebRequest(int rateID, int categoryID, int missionID) {
  if (!statistic) return;
  RequestFields f = statistic->Head("sendmaterials", rateID, std::to_string(categoryID));
  f.Add("tID", std::to_string(missionID));
  lastMaterialsRequest = f;
  sendingMaterials_ = true;
  const int category = categoryID - 1;
  const FarmContestCategoryItem* m = GetCategoryMission(category, missionID);
  // The key joins contest, category, mission and the current time, for example 1/2/5/ followed by
  // the time, so that the same mission sent again later gets its own journal entry.
  const std::string key = std::to_string(rateID) + "/" + std::to_string(categoryID) + "/" + std::to_string(missionID) +
                          "/" + std::to_string(UnixTime::CurrentTime());
  // The entry is opened before the request goes out, so a reply that never comes still leaves a
  // trace. It stores the points and the number of player info answers as they are now, which
  // SettleAwaitedMissions compares with later values.
  ExchangeJournal::Open(kMissionKind, key,
                        {{"category", category}, {"mission", missionID}, {"points", m ? m->pointsCount : 0},
                         {"before", statistic->GetPlayerPoints(category)},
                         {"answers", statistic->playerInfoAnswers[category]}});
  // The reply may arrive after the manager is gone; the handle then gives null and the reply is
  // dropped.
  eng::Handle<FarmContestManager> self(this);
  WebRequestPost::StartSocketWebRequest(
      f, WebRequestPost::RouteType::NULL_,
      WebRequestPost::OnResult([self, key](const WebRequestPost::WebRequestCallBackResult& r) {
        if (FarmContestManager* m = self.get()) m->CompleteMissionReply(r.ResultString, key);
      }));
}

// Decides missions whose reply stayed unknown by looking at the player's points. If 100 points
// were held and the mission gives 20, a newer count of 120 or more means it was counted and the
// materials are taken; 110 means it was not, and the entry is dropped. An entry without a newer
// answer stays open for the next update.
void FarmContestManager::SettleAwaitedMissions() {
  if (!statistic) return;
  bool taken = false;
  for (const ExchangeJournal::Entry& e : ExchangeJournal::Awaiting(kMissionKind)) {
    const int category = eng::json::getInt(e.data, "category");
    // Only a count read after the mission went out tells.
    if (statistic->playerInfoAnswers[category] <= eng::json::getInt(e.data, "answers")) continue;
    // Closed before the result is judged, so either outcome settles the entry and it is not
    // handled again by a later update.
    ExchangeJournal::Close(e.kind, e.key);
    const int points = statistic->GetPlayerPoints(category);
    if (points < eng::json::getInt(e.data, "before") + eng::json::getInt(e.data, "points")) {
      eng::log::info("FarmContestManager: a mission whose answer never came is not in the points; it is forgotten");
      continue;
    }
    eng::log::info("FarmContestManager: the points show a mission whose answer never came; its materials are taken now");
    CompleteMission(category, eng::json::getInt(e.data, "mission"), 0);
    taken = true;
  }
  if (taken) ExchangeJournal::KeepApplied();
}

void FarmContestManager::CompleteMissionReply(const std::string& reply, const std::string& key) {
  // Cleared first, so that an unreadable reply does not block further missions.
  sendingMaterials_ = false;
  // No answer: the next "getplayerinfo" tells whether the server counted it.
  const ReplyOutcome outcome = OutcomeOf(reply);
  if (!key.empty() && outcome != ReplyOutcome::Unknown) ExchangeJournal::Close(kMissionKind, key);
  try {
    using S = FarmContestStatistic;
    const json::value data = S::ReplyData(reply);
    // The value is not used; reading it makes a reply without valid points throw before any
    // materials are taken.
    S::ReplyInt(S::ReplyMember(data, "points"));
    const int category = S::ReplyInt(S::ReplyMember(data, "mID")) - 1;
    const int mission = S::ReplyInt(S::ReplyMember(data, "tID"));
    const FarmContestCategoryItem* m = GetCategoryMission(category, mission);
    CompleteMission(category, mission, m ? m->pointsCount : 0);
    if (!key.empty()) ExchangeJournal::KeepApplied();
  } catch (const std::exception& e) {
    eng::log::warning(std::string("FarmContestManager: the \"sendmaterials\" reply cannot be read (") + e.what() + ")");
  }
}

// Takes the materials of a mission the server has counted. The points argument is ignored, which
// is why SettleAwaitedMissions can pass 0: the shown points come from the statistic.
void FarmContestManager::CompleteMission(int categoryID, int missionID, int /*pointsToAdd*/) {
  const FarmContestCategoryItem* m = GetCategoryMission(categoryID, missionID);
  if (!m) return;
  const std::map<int, int> take = {{m->needMaterialSid, m->needMaterialCount},
                                   {m->additionalMaterialSid, m->additionalMaterialCount}};
  // Checked again because the stock may have changed between sending and the reply. All counts are
  // tested before any is taken, so a shortage leaves the stock untouched.
  for (const auto& [sid, count] : take)
    if (Held(sid) < count) return;
  // Materials with a count of 0 are left out, so a mission without an additional material takes
  // only its main one.
  std::map<int, int> nonZero;
  for (const auto& [sid, count] : take)
    if (count > 0) nonZero[sid] = count;
  if (Stock* stock = Stock::instance()) stock->TakeAll(nonZero);
  AddPoints(categoryID, m->pointsCount);
}

// Adds nothing locally: it asks the server for the player's new numbers, and meanwhile the window
// model gets the points the statistic already holds.
void FarmContestManager::AddPoints(int categoryID, int /*count*/) {
  if (!statistic || !dataAsset) return;
  statistic->PlayerInfoWebRequest(dataAsset->ID, categoryID + 1);
  UpdateCategoryWindowModel();
}

// Adds one unit per call, and only after the gem check for kGemPerItem passes. False tells the
// caller that nothing was added.
bool FarmContestManager::BuyAdditionalMeterialBySid(int sid) {
  Stock* stock = Stock::instance();
  if (!stock || !stock->IsEnoughBuyValute(kGemPerItem, Stock::GEMS, StatisticType::Object, "buy", std::to_string(sid)))
    return false;
  stock->Add(sid, 1, false);
  return true;
}

// ---- Statistics updates ----

void FarmContestManager::StartStatisticUpdate() {
  auto* shown = dynamic_cast<IFarmContestStatisticUpdatableWindow*>(currentOpenWindow.get());
  if (!shown) return;
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->OpenWindow(false);
  isStatisticUpdateNow = true;
  shown->BlockWindow();
}

// The steps build on each other: journal entries are settled against the new numbers, the models
// are filled, and only then does the open window redraw from them. The first two also happen with
// no window open.
void FarmContestManager::EndStatisticUpdate() {
  SettleAwaitedMissions();
  UpdateStatisticInModel();
  auto* shown = dynamic_cast<IFarmContestStatisticUpdatableWindow*>(currentOpenWindow.get());
  if (!shown) return;
  shown->UpdateStatisticElements();
  isStatisticUpdateNow = false;
  if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
}

void FarmContestManager::UpdateStatisticInModel() {
  if (!fullModel || !statistic || !dataAsset) return;
  for (int c = 0; c < static_cast<int>(dataAsset->categories.size()); ++c)
    fullModel->mainWindowModel.UpdateStatistic(c, statistic->GetPlayerPlace(c));
  UpdateCategoryWindowModel();
  Window* shown = currentOpenWindow.get();
  if (dynamic_cast<FarmContestMainWindow*>(shown)) UpdateMainWindowModel();
  if (dynamic_cast<FarmContestStatisticWindow*>(shown)) UpdateStatisticWindow();
  if (dynamic_cast<FarmContestRewardsWindow*>(shown)) UpdateRewardWindowModel();
  if (dynamic_cast<FarmContestFinalRewardWindow*>(shown)) {
    UpdateFinalRewardWindow();
    // A failed "getreward" still shows the rows of the places known; nothing is granted.
    if (statistic->rewards) GetFinalRewards();
  }
}

// Gives the position of the best tier for a place, with tiers ordered from the largest needPlace
// down. For 100, 50, 10, place 30 gives 1, place 5 gives 2 and place 100 gives 0. Place 150 misses
// even the widest tier and gives 3, the number of tiers, which stands for the consolation. An
// unknown place or an empty list gives -1.
int FarmContestManager::RewardTierIndex(int place, const std::vector<int>& needPlaces) {
  if (place == -1 || needPlaces.empty()) return -1;
  if (place > needPlaces.front()) return static_cast<int>(needPlaces.size());
  int k = 0;
  for (std::size_t i = 0; i < needPlaces.size() && needPlaces[i] >= place; ++i) k = static_cast<int>(i);
  return k;
}

int FarmContestManager::GetRewardIndexInCategory(int categoryIndex) const {
  if (!dataAsset || !statistic || categoryIndex < 0 || categoryIndex >= static_cast<int>(dataAsset->categories.size()))
    return -1;
  std::vector<int> places;
  for (const auto& tier : dataAsset->categories[static_cast<std::size_t>(categoryIndex)].rewards)
    places.push_back(tier.needPlace);
  return RewardTierIndex(statistic->GetPlayerPlace(categoryIndex), places);
}

void FarmContestManager::GetFinalRewards() {
  // One reply's rewards are granted once, whatever statistics replies end while the window shows.
  if (rewardsGranted_ || !statistic || !statistic->rewards) return;
  // Set before the stock changes, and also when the reply holds no items, so an empty reply counts
  // as handled too.
  rewardsGranted_ = true;
  // The categories are added up per material: 2 of one material from one category and 3 from
  // another become a single entry of 5.
  std::map<int, int> sums;
  for (const auto& [category, items] : *statistic->rewards)
    for (const auto& [sid, count] : items) sums[sid] += count;
  if (sums.empty()) return;
  // The stock is credited at once; the flying items are only a display and may wait for windows to
  // close.
  if (Stock* stock = Stock::instance()) stock->AddAll(sums);
  StartCoroutine(GenerateVisualReward(sums), "GenerateVisualReward");
}

// The map is taken by value because the coroutine goes on after GetFinalRewards has returned and
// its local sums are gone.
eng::Routine FarmContestManager::GenerateVisualReward(std::map<int, int> rewards) {
  while (!NoWindowOpen()) co_await eng::NextFrame();
  WindowManager* wm = WindowManager::instance();
  Window* from = wm ? wm->GetWindow("ClickerNotificationWindow") : nullptr;
  for (const auto& [sid, count] : rewards) MakeFly(sid, from ? from->gameObject() : nullptr);
}

void FarmContestManager::MakeFly(int rewardId, eng::GameObject* parentTrans) {
  CollectedItem* item = parentTrans ? CollectedItem::AtElement(rewardId, parentTrans) : CollectedItem::Create(rewardId, nullptr);
  if (!item) return;
  item->achievement = true;
  item->StartCoroutine(item->boom(true, {0, 0, 0}, 2.5f, 1), "boom");
}

void FarmContestManager::OpenQuest() {
  UserController* uc = UserController::instance();
  // An empty openQuestID means that the contest has no quest to open. A quest already in questData
  // is skipped below.
  if (!uc || !dataAsset || dataAsset->openQuestID.empty()) return;
  if (uc->questData.ContainsKey(dataAsset->openQuestID)) return;
  if (QuestManager* quests = QuestManager::instance()) quests->OpenChildQuests(dataAsset->openQuestID);
}

void FarmContestManager::FBConnected() {
  if (statistic) statistic->GetFk();
}

// The event callbacks hold a plain pointer to this object, so they have to be removed before it
// goes away; otherwise a later event would call into a destroyed manager.
void FarmContestManager::OnDestroy() {
  if (statistic) {
    statistic->OnStatisticUpdate.Remove(updateToken_);
    statistic->OnEndStatisticUpdate.Remove(endUpdateToken_);
  }
  if (fbEndToken_)
    if (SocialNetworking* social = SocialNetworking::instance()) social->OnFBConnect.Remove(fbEndToken_);
}

void RegisterFarmContestComponents() {
  eng::ComponentTypes::Register<FarmContestManager>();
  eng::ComponentTypes::Register<FarmContestMainWindow>();
  eng::ComponentTypes::Register<FarmContestMainWindowCategoryItem>();
  eng::ComponentTypes::Register<FarmContestCategoryWindow>();
  eng::ComponentTypes::Register<FarmContestCategoryWindowItem>();
  eng::ComponentTypes::Register<FarmContestStatisticWindow>();
  eng::ComponentTypes::Register<FarmContestStatisticWindowItem>();
  eng::ComponentTypes::Register<FarmContestRewardsWindow>();
  eng::ComponentTypes::Register<FarmContestRewardCategoryItemRewardItem>();
  eng::ComponentTypes::Register<FarmContestFinalRewardWindow>();
  eng::ComponentTypes::Register<FarmContestFinalRewardWindowItem>();
}

}  // namespace sky
