/*
 * Fills the quest window from the "quests" configuration and runs its browsing, its character
 * effects and its closing. Initialization and InitDialogQuest both lead to ShowQuest, which sets
 * the texts, picture, reward cells and mission rows and then fits the frame to the number of rows.
 * Rows and cells made for a showing are kept in refreshMissions, and lasting particles in
 * particlesList, so that browsing or hiding can remove them. needEffect is the flag that the
 * repeating particle routines watch. Hiding a quest without missions announces its first child.
 * The arrow, swipe and hint components at the end reach the window through PrevNextQuest and
 * Initialization.
 */
#include "quests/quest_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <array>
#include <random>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/network_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/device.h"
#include "engine/tween/tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "periphery/login_notice_window.h"
#include "quests/mission_item.h"
#include "quests/quest_manager.h"
#include "stock/stock_widgets.h"
#include "ui/click_tip_on_collider.h"
#include "ui/interface_manager.h"
#include "ui/no_internet_window.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {
using namespace window_services;

namespace {

namespace json = boost::json;

constexpr const char* kUnderLayer = "UnderAll";

// One generator, seeded at its first use, serves all the effects, so their order differs from run
// to run.
std::mt19937& EffectRandom() {
  static std::mt19937 r{std::random_device{}()};
  return r;
}
// The distribution includes both ends, hence n - 1: RandomBelow(3) gives 0, 1 or 2. N must be at
// least 1.
int RandomBelow(int n) { return std::uniform_int_distribution<int>(0, n - 1)(EffectRandom()); }

// A member that is JSON null counts as missing, so callers have a single null pointer to test.
const json::value* Member(const json::value& quest, std::string_view key) {
  const json::value* v = eng::json::find(quest, key);
  return v && !v->is_null() ? v : nullptr;
}

void Show(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

// ---- Tables ----

const std::vector<QuestWindow::Character>& QuestWindow::Characters() {
  // The code is compared as text with the quest's "character". The position is local to the
  // picture's parent, and the one-shot effects start from it too.
  static const std::vector<Character> table = {
      {"1", "druid", {-264, 0}, Effect::Zozuda},        {"2", "minion", {-285, 0}, Effect::Marlow},
      {"3", "dragon", {-320, 0}, Effect::Csander},      {"4", "engineer", {-270, 0}, Effect::Bronko},
      {"5", "ranger", {-254, 0}, Effect::Priscilla},    {"6", "evil", {-276, 0}, Effect::None},
      {"7", "king", {-256, 0}, Effect::King},           {"8", "FrostWitch", {-220, -14}, Effect::Witch},
      {"9", "kitsune", {-274, -14}, Effect::Mari},      {"10", "Char10", {-202, -27}, Effect::None},
      {"11", "Char11", {-269.55f, -16.5f}, Effect::None}, {"12", "SantaClaus", {-326, 0}, Effect::None},
      {"13", "Traitor", {-312, 0}, Effect::None},
  };
  return table;
}

// The number of missions is the row index: two missions take the third row, a frame of 673 by 578
// with the reward panel at (135, 76). The -1 of a quest without "missions" is raised to 0, and 4
// or more gives null.
const QuestWindow::Layout* QuestWindow::LayoutFor(int missions) {
  static const Layout layouts[] = {
      {true, false, {693, 325}, {750, 390}, {0, 0}, {138, 6.5f}, {490, 132}},
      {false, true, {673, 450}, {750, 522}, {135, 10}, {138, 104}, {490, 100}},
      {false, true, {673, 578}, {750, 660}, {135, 76}, {138, 169}, {490, 90}},
      {false, true, {673, 728}, {750, 800}, {135, 97.5f}, {138, 209}, {490, 90}},
  };
  if (missions < 0) missions = 0;
  return missions < 4 ? &layouts[missions] : nullptr;
}

eng::Event<QuestWindow*, const QuestEventArgs&>& QuestWindow::WindowDisableEvent() {
  // A function-local static is made at the first call, so a listener can subscribe before any
  // quest window exists. The event is shared by all instances and the sender tells them apart. The
  // three events below work the same way.
  static eng::Event<QuestWindow*, const QuestEventArgs&> e;
  return e;
}
eng::Event<QuestWindow*, const QuestEventArgs&>& QuestWindow::WindowEnabledEvent() {
  static eng::Event<QuestWindow*, const QuestEventArgs&> e;
  return e;
}
eng::Event<QuestWindow*>& QuestWindow::MissionsInitEvent() {
  static eng::Event<QuestWindow*> e;
  return e;
}
eng::Event<QuestWindow*, const QuestEventArgs&>& QuestWindow::NoneMissionsQuestCloseEvent() {
  static eng::Event<QuestWindow*, const QuestEventArgs&> e;
  return e;
}

// ---- Set-up ----

void QuestWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("scrollArrows", scrollArrows);
  v.Field("particlesForPersonage", particlesForPersonage);
  v.Field("pathCsanderEff", pathCsanderEff);
  v.Field("pathWitchEff", pathWitchEff);
  v.Field("rewardItem", rewardItem);
  v.Field("missionItem", missionItem);
  v.Field("missionsGrid", missionsGrid);
  v.Field("rewardGrid", rewardGrid);
  v.Field("characterSprite", characterSprite);
  v.Field("questTitle", questTitle);
  v.Field("questDescription", questDescription);
  v.Field("okButton", okButton);
  v.Field("okButtonLabel", okButtonLabel);
  v.Field("backgroundSprite", backgroundSprite);
  v.Field("bodySprite", bodySprite);
  v.Field("questRewardBacking", questRewardBacking);
  v.Field("questRewardLabel", questRewardLabel);
}

void QuestWindow::Awake() {
  // The templates are switched off so that only their copies show; whoever makes a copy must
  // activate it.
  Show(rewardItem, false);
  Show(missionItem, false);
  for (eng::GameObject* p : particlesForPersonage) Show(p, false);
  // Taken here, before ShowMissions can point okButton at a row's help button. The click and the
  // later placing stay with this object.
  okButtonObject_ = okButton.get();
  BindClick(okButtonObject_, [this] { ClickOkButton(); });
}

// ---- Opening ----

void QuestWindow::Initialization(const std::string& questId) {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({"coins", "exp", "furry"});
  if (okButtonLabel) okButtonLabel->setText(Text(kOkKey));
  if (questRewardLabel) questRewardLabel->setText(Text(kRewardKey));
  init_questID = questId;
  // Has to be set before ShowQuest: the repeating effect routines end as soon as they wake and
  // find it false.
  needEffect = true;
  SwitchCamera(true);
  questsData = App::GetJsonData("quests");
  // Rebuilt at each opening from the open quests whose finish is below 1. Ids that are not numbers
  // are left out, as the list holds integers.
  questsId.clear();
  if (QuestManager* quests = QuestManager::instance())
    for (const auto& [id, record] : quests->openQuests)
      if (record.finish < 1)
        if (const auto n = eng::json::parseInt64(id)) questsId.push_back(int(*n));
  // Only a starting value; ShowQuest sets it to the place of the shown quest in the list.
  iterator = 0;
  const auto id = eng::json::parseInt64(questId);
  if (!id) {
    eng::log::error("QuestWindow: no quest " + eng::log::cut(questId));
    return;
  }
  ShowQuest(int(*id));
}

// Unlike Initialization, this neither rebuilds questsId nor switches the interface. An id that is
// not a number leaves the previous content in place.
void QuestWindow::InitDialogQuest(const std::string& questId) {
  if (okButtonLabel) okButtonLabel->setText(Text(kOkKey));
  init_questID = questId;
  SwitchCamera(true);
  questsData = App::GetJsonData("quests");
  if (const auto id = eng::json::parseInt64(questId)) ShowQuest(int(*id));
}

// Shared by opening and browsing. The rows are made before the layout because their number selects
// it. A quest that is not configured returns early, with init_questID already changed but the old
// content kept.
void QuestWindow::ShowQuest(int id) {
  init_questID = std::to_string(id);
  // A first decision by the length of the list; ApplyLayout comes later and may hide the arrows
  // again for a quest without missions.
  for (eng::GameObject* arrow : scrollArrows) Show(arrow, questsId.size() >= 2);
  const json::value* quest = questsData ? eng::json::find(*questsData, init_questID) : nullptr;
  if (!quest || !quest->is_object()) {
    eng::log::error("QuestWindow: quest " + init_questID + " is not configured");
    return;
  }
  if (questTitle) questTitle->setText(eng::json::getString(*quest, "title"));
  if (questDescription) questDescription->setText(eng::json::getString(*quest, "description"));
  ShowCharacter(*quest);
  ShowRewards(*quest);
  const int rows = ShowMissions(id, *quest);
  ApplyLayout(id, rows);
  const auto at = std::find(questsId.begin(), questsId.end(), id);
  // A quest outside the list gets -1. From there a step forward gives index 0 and a step backward
  // the last index, so browsing still works.
  iterator = at == questsId.end() ? -1 : int(at - questsId.begin());
  StartCoroutine(Reposition(), "Reposition");
  FitTitle();
}

// An empty or unknown code also leaves the effect alone, since StartEffect is reached only with a
// row of the table.
void QuestWindow::ShowCharacter(const json::value& quest) {
  if (!characterSprite) return;
  const std::string code = eng::json::getString(quest, "character");
  const auto row = std::find_if(Characters().begin(), Characters().end(),
                                [&](const Character& c) { return code == c.code; });
  if (code.empty() || row == Characters().end()) return;  // the last picture stays
  loadedSprite = std::string("BigSprites/") + row->sprite;
  if (!characterSprite->Load(loadedSprite)) eng::log::warning("QuestWindow: no picture " + loadedSprite);
  // The picture is placed before StartEffect, which reads this position for the one-shot
  // particles.
  characterSprite->gameObject()->setLocalPosition({row->position.x, row->position.y, 0});
  characterSprite->MakePixelPerfect();
  StartEffect(row->effect);
}

// Makes one cell per entry of "bonus" / "materials", where the key is the item's id and the value
// its amount. A quest without them gets no cells.
void QuestWindow::ShowRewards(const json::value& quest) {
  const json::value* bonus = Member(quest, "bonus");
  const json::value* materials = bonus ? Member(*bonus, "materials") : nullptr;
  if (!materials || !materials->is_object() || !rewardItem) return;
  eng::GameObject* parent = rewardGrid ? rewardGrid : gameObject();
  for (const auto& [key, count] : materials->get_object()) {
    const std::string sid(key);
    eng::GameObject* cell = eng::Instantiate(rewardItem, parent);
    cell->SetActive(true);
    cell->setName(sid);
    ShowItemPicture(cell->GetComponentInChildren<eng::ui::Sprite>(), sid, kRewardPicture, kRewardPicture);
    if (auto* label = cell->GetComponentInChildren<eng::ui::Label>()) label->setText(eng::json::asString(count));
    auto* tip = cell->GetComponent<ClickTipOnCollider>();
    if (!tip) tip = cell->AddComponent<ClickTipOnCollider>();
    // A key that is not a number gives the tip item 0.
    tip->Initialization(gameObject(), int(eng::json::parseInt64(sid).value_or(0)), false, false);
    // Reward cells share this list with the mission rows, so ClearMissions removes both.
    refreshMissions.emplace_back(cell);
  }
}

int QuestWindow::ShowMissions(int id, const json::value& quest) {
  // Cleared before the early return, because OnHidden takes an empty list as the sign of a plain
  // dialogue whose child quest should follow.
  locMissions.clear();
  const json::value* missions = Member(quest, "missions");
  if (!missions || !missions->is_object()) return -1;
  // Reached only by quests with missions; a dialogue leaves okButton as it was.
  okButton.reset();
  const int count = int(missions->get_object().size());
  // Rows are named from 1 but initialised from 0: the first is "1" with index 0. Without the row
  // template no row is made, yet the configured number is still returned and sets the layout.
  for (int k = 0; k < count && missionItem; ++k) {
    eng::GameObject* row = eng::Instantiate(missionItem, missionsGrid ? missionsGrid : gameObject());
    row->SetActive(true);
    row->setName(std::to_string(k + 1));
    auto* item = row->GetComponent<MissionItem>();
    if (!item) item = row->AddComponent<MissionItem>();
    locMissions.push_back(item);
    item->Init(id, k);
    // Checked after Init, which receives the quest and the mission's index. The first unfinished
    // row wins: with 3 of 3, 1 of 5 and 0 of 2, okButton becomes the second row's help button.
    if (!okButton && item->have < item->need) okButton = item->buttonHelp;
    refreshMissions.emplace_back(row);
  }
  // Raised once all rows exist, so a listener can read locMissions and okButton. A quest without
  // "missions" returns earlier and does not raise it.
  MissionsInitEvent()(this);
  return count;
}

void QuestWindow::ApplyLayout(int id, int missions) {
  const Layout* layout = LayoutFor(missions);
  if (!layout) return;  // four or more keep the last showing's frame
  // The layout can only hide the arrows. Showing them is left to ShowQuest, which knows the length
  // of the list.
  if (layout->arrowsHidden)
    for (eng::GameObject* arrow : scrollArrows) Show(arrow, false);
  eng::GameObject* panel = questRewardBacking ? questRewardBacking->gameObject() : nullptr;
  Show(panel, layout->rewardShown);
  if (backgroundSprite) backgroundSprite->SetDimensions(layout->frame.x, layout->frame.y);
  if (bodySprite) bodySprite->SetDimensions(layout->body.x, layout->body.y);
  if (panel && layout->rewardShown) panel->setLocalPosition({layout->rewardAt.x, layout->rewardAt.y, 0});
  eng::Vec2 descriptionAt = layout->descriptionAt;
  // This must follow the general showing of the panel above, or the panel would be switched on
  // again.
  if (id == kRateQuest && missions == 1) {
    descriptionAt = {138, 90};
    Show(panel, false);
  }
  if (questDescription) {
    questDescription->gameObject()->setLocalPosition({descriptionAt.x, descriptionAt.y, 0});
    questDescription->SetDimensions(layout->descriptionSize.x, layout->descriptionSize.y);
  }
  // The title on the frame's top edge, OK on its bottom edge, the rows under the reward panel.
  const float top = layout->frame.y / 2;
  // Worked for one mission: the frame is 450 high, so top is 225, the title bar stands at 217, the
  // OK button at -229 and the rows at 10 - 119 = -109. Only y changes; each object keeps its own
  // x.
  if (eng::GameObject* bar = questTitle ? questTitle->gameObject()->parent() : nullptr)
    bar->setLocalPosition({bar->localPosition().x, top - 8, 0});
  if (okButtonObject_) okButtonObject_->setLocalPosition({okButtonObject_->localPosition().x, -top - 4, 0});
  if (missionsGrid)
    missionsGrid->setLocalPosition({missionsGrid->localPosition().x, layout->rewardAt.y - kRowsBelowReward, 0});
}

void QuestWindow::FitTitle() {
  if (!questTitle) return;
  // Back to the full size before measuring, since TitleFontSize expects the width at that size. A
  // title measured while still small could seem to fit. A width of 500 gives size 42; exactly 450
  // keeps 55.
  questTitle->setFontSize(kTitleSize);
  questTitle->setFontSize(TitleFontSize(questTitle->layout().printedSize.x));
}

eng::Routine QuestWindow::Reposition() {
  // Waiting for the end of the frame lets the grids lay out the rows and cells made during it,
  // with the old ones already inactive.
  co_await eng::EndOfFrame();
  for (eng::GameObject* g : {missionsGrid, rewardGrid})
    if (auto* grid = g ? g->GetComponent<eng::ui::Grid>() : nullptr) grid->Reposition();
}

// ---- Browsing ----

void QuestWindow::PrevNextQuest(int direction) {
  const int n = int(questsId.size());
  if (n < 2) return;
  QuestManager* quests = QuestManager::instance();
  auto here = [&](int i) { return quests && quests->ShowThisQuestInThisWorld(std::to_string(questsId[i])); };
  // Wraps at both ends. With four quests, forward from 3 gives 0 and backward from 0 gives 3; an
  // iterator of -1 gives 0 forward and 3 backward.
  auto step = [&](int i) { return direction == 1 ? (i + 1) % n : (i <= 0 ? n - 1 : i - 1); };
  // One round at most: a list without a quest of this island keeps the shown quest.
  int i = iterator;
  bool found = false;
  // Starting from a listed quest, the last of the n tries comes back to it, so if it alone belongs
  // to this island it is found and shown again.
  for (int tries = 0; tries < n && !found; ++tries) {
    i = step(i);
    found = here(i);
  }
  if (!found) return;
  // A target quest has its own window: one step further.
  const json::value* quest = questsData ? eng::json::find(*questsData, std::to_string(questsId[i])) : nullptr;
  if (quest && eng::json::getString(*quest, "type") == "10") i = step(i);

  // The old rows go first, because ShowQuest appends the new ones to the same list.
  ClearMissions();
  eng::Tweens::Stop(gameObject());
  needEffect = false;
  // Stopping the tweens can leave a pop-in halfway, with the scale below 1. Full scale is restored
  // before the next PopIn starts.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  PopIn();
  iterator = i;
  ShowQuest(questsId[i]);
  // ShowQuest has just started the new character's effect. Stopping here ends it together with the
  // previous one, so a browsed quest shows its picture without the particle show.
  StopEffects();
}

void QuestWindow::ClearMissions() {
  // The list holds handles, as an object may have been destroyed elsewhere in the meantime; those
  // entries are skipped.
  for (auto& h : refreshMissions)
    if (eng::GameObject* go = h.get()) {
      go->SetActive(false);  // the grid lays out only the new ones before these go
      eng::Destroy(go);
    }
  refreshMissions.clear();
}

void QuestWindow::ClearObjects() {
  Window::ClearObjects();
  ClearMissions();
}

// ---- Buttons ----

void QuestWindow::ClickOkButton() {
  // The ids are compared as text, so only "805" takes the login path. Any other quest just closes.
  if (init_questID != std::to_string(kLoginQuest)) {
    CloseWindow();
    return;
  }
  CloseWindow();
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  // With a connection the login notice opens, otherwise the offline window. Either may be
  // unavailable, and then closing is all that happens.
  if (NetworkManager::checkInternetQuick()) {
    if (LoginNoticeWindow* notice = wm->loginNoticeWindow()) {
      notice->gameObject()->SetActive(true);
      notice->Initialization(false, true);
    }
  } else if (NoInternetWindow* offline = wm->noInternetWindow()) {
    offline->gameObject()->SetActive(true);
  }
}

// ---- Showing and hiding ----

void QuestWindow::CloseOtherWindows(const Window& keep) {
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  // Walks a copy, because closing a window takes it off openWindows and would disturb a loop over
  // the list itself.
  for (const auto& h : std::vector(wm->openWindows)) {
    // Since the match is by name, another window whose object has the same name as KEEP stays open
    // too.
    eng::GameObject* go = h.get();
    if (!go || go->name() == keep.gameObject()->name()) continue;
    if (Window* w = go->GetComponent<Window>()) w->CloseWindow();
  }
}

void QuestWindow::OnShown() {
  // The others close before this window enters the open list at the end, so the list then starts
  // from what could not be closed.
  CloseOtherWindows(*this);
  WindowEnabledEvent()(this, QuestEventArgs{init_questID, nullptr, {}});
  PlaySound(kOpenSound);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
}

void QuestWindow::OnHidden() {
  // The picture is released at each hiding; ShowCharacter loads it again from its path at the next
  // showing.
  if (characterSprite) characterSprite->Release();
  loadedSprite.clear();
  // Hidden with the rest of its scene (a travel, the quit), not closed: no dialogue is due.
  if (locMissions.empty() && !gameObject()->activeSelf()) AnnounceNextQuest();
  // A window closed during its pop-in would otherwise keep the reduced scale for its next showing.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  // The window leaves the list before the question whether any is open, so that it does not count
  // itself.
  RemoveFromOpenWindows();
  // The base class's hiding and the camera's return wait for the last window. While another is
  // open, both are skipped and only this window's own clean-up runs.
  if (NoWindowOpen()) {
    Window::OnHidden();
    SwitchCamera(false);
  }
  ClearObjects();
  StopEffects();
  // Raised last, when the rows are already cleared and the effects stopped; init_questID still
  // names the quest that was shown.
  WindowDisableEvent()(this, QuestEventArgs{init_questID, nullptr, {}});
}

// Without a child quest nothing is announced. Otherwise QuestViewManager receives the child's id
// and shows it when no window is open.
void QuestWindow::AnnounceNextQuest() {
  const std::string child = FirstChildOf(init_questID);
  if (!child.empty()) NoneMissionsQuestCloseEvent()(this, QuestEventArgs{child, nullptr, {}});
}

std::string QuestWindow::FirstChildOf(const std::string& parentId) {
  // Read afresh: the window may outlive the configuration it was shown from (a new configuration
  // from the server, or the game's data cleared before its scene is taken down).
  const json::value* quests = App::GetJsonData("quests");
  if (!quests || !quests->is_object()) return {};
  // Scans the whole configuration in its order and stops at the first match, so of several
  // children only the first follows. The parent is compared as text, and a null parent matches
  // nothing.
  for (const auto& [id, quest] : quests->get_object()) {
    const json::value* parent = eng::json::find(quest, "parent");
    if (parent && !parent->is_null() && eng::json::asString(*parent) == parentId) return std::string(id);
  }
  return {};
}

// ---- The character's show ----

void QuestWindow::StopEffects() {
  // The routine stops before the particles go, so it cannot add another. Only listed particles are
  // destroyed here; those of the repeating routines are not in the list and remove themselves when
  // done.
  StopCoroutine(effectCor);
  effectCor = {};
  for (auto& h : particlesList)
    if (eng::GameObject* go = h.get()) eng::Destroy(go);
  particlesList.clear();
}

eng::GameObject* QuestWindow::Particle(int n, eng::GameObject* parent, bool under) {
  // An index outside the list or an empty slot gives null. Sparkle, OneShot and AlongPath accept
  // that, so a missing template only leaves out its particle.
  if (n < 0 || n >= int(particlesForPersonage.size()) || !particlesForPersonage[n]) return nullptr;
  eng::GameObject* go = eng::Instantiate(particlesForPersonage[n], parent ? parent : gameObject());
  go->SetActive(true);
  if (under)
    if (auto* fx = go->GetComponent<eng::ParticleEmitter>()) fx->sortingLayer = kUnderLayer;
  return go;
}

eng::GameObject* QuestWindow::OneShot(int n, eng::Vec3 local, bool under) {
  eng::GameObject* go = Particle(n, nullptr, under);
  if (!go) return nullptr;
  go->setLocalPosition(local);
  // Listed so that StopEffects can destroy it; these particles are not set to remove themselves.
  particlesList.emplace_back(go);
  return go;
}

// The flat list is read in threes and an incomplete end is ignored: seven numbers give two points.
// With fewer than three the particle stays where it is. The move repeats without end and is owned
// by the particle.
void QuestWindow::AlongPath(eng::GameObject* go, const std::vector<float>& path, float seconds) {
  if (!go || path.size() < 3) return;
  std::vector<eng::Vec3> points;
  // Written as i + 2 < size rather than i < size - 2, which would wrap round for an unsigned size
  // below 2.
  for (std::size_t i = 0; i + 2 < path.size(); i += 3) points.push_back({path[i], path[i + 1], path[i + 2]});
  go->setLocalPosition(points.front());
  eng::Tweens::MovePath(go, points, seconds, eng::Space::Local, eng::PathType::Linear)
      .ease(eng::Ease::Linear)
      .loops(-1)
      .owner(go);
}

// The one-shot particles stand on the character's picture.
void QuestWindow::StartEffect(Effect effect) {
  const eng::Vec3 at = characterSprite ? characterSprite->gameObject()->localPosition() : eng::Vec3{};
  switch (effect) {
    case Effect::None: break;
    case Effect::Zozuda: OneShot(6, at); break;
    case Effect::Mari: OneShot(9, at); break;
    case Effect::Priscilla:
      // Two copies of one template at the same place, the second on the layer under the rest.
      OneShot(5, at);
      OneShot(5, at, true);
      break;
    case Effect::Csander:
      // The two copies follow the same path in 3 and 4 seconds a round, so they drift apart
      // instead of moving as one.
      AlongPath(OneShot(3, at, true), pathCsanderEff, 3);
      AlongPath(OneShot(3, at, true), pathCsanderEff, 4);
      OneShot(4, at);
      effectCor = StartCoroutine(CsanderCor(), "CsanderCor");
      break;
    case Effect::Witch:
      // Made a child of the picture, unlike the other particles, so its place and path are
      // relative to the picture. The place set here holds only if the path has no point; otherwise
      // AlongPath moves it to the first one.
      if (eng::GameObject* go = Particle(8, characterSprite ? characterSprite->gameObject() : nullptr, true)) {
        go->setLocalPosition({79.4f, 125.4f, 0});
        particlesList.emplace_back(go);
        AlongPath(go, pathWitchEff, 6);
      }
      break;
    // The handle is kept so that StopEffects can end the routine between two particles.
    case Effect::Marlow: effectCor = StartCoroutine(MarlowCor(), "MarlowCor"); break;
    case Effect::Bronko: effectCor = StartCoroutine(BronkoCor(), "BronkoCor"); break;
    case Effect::King: effectCor = StartCoroutine(KingCor(), "KingCor"); break;
  }
}

namespace {
// A repeating routine's particle: a child of the window, under the rest, gone when it is done.
void Sparkle(eng::GameObject* go, eng::Vec3 local) {
  if (!go) return;
  go->setLocalPosition(local);
  if (auto* fx = go->GetComponent<eng::ParticleEmitter>()) fx->destroyWhenDone = true;
}
}  // namespace

// Every 2 seconds one of three particles at its own place, while the show goes on.
eng::Routine QuestWindow::RandomSparkles(std::array<eng::Vec3, 3> at) {
  do {
    co_await eng::Wait(2);
    // Tested again after the wait, as browsing may have cleared the flag in those two seconds.
    // Without this one more particle would appear.
    if (!needEffect) break;
    const int k = RandomBelow(3);
    // The same number picks the template and its place, so templates 0 to 2 must stand in the
    // order of the places.
    Sparkle(Particle(k, nullptr, true), at[std::size_t(k)]);
  } while (needEffect);
}

// The places are passed by value, so the routine holds its own copy after this call returns.
eng::Routine QuestWindow::MarlowCor() { return RandomSparkles({{{-268, 7.3f, 0}, {-109, 32.3f, 0}, {-233.7f, 108.5f, 0}}}); }

eng::Routine QuestWindow::BronkoCor() { return RandomSparkles({{{-240.6f, 42.9f, 0}, {-220.4f, 208, 0}, {-322.9f, 4, 0}}}); }

// A single particle, template 2, at a fixed place every 3 seconds, beside the moving ones that
// StartEffect has already made.
eng::Routine QuestWindow::CsanderCor() {
  do {
    co_await eng::Wait(3);
    if (!needEffect) break;
    Sparkle(Particle(2, nullptr, true), {-188.1f, 50.1f, 0});
  } while (needEffect);
}

eng::Routine QuestWindow::KingCor() {
  static constexpr eng::Vec3 kCrown[] = {{-321.1f, 234.5f, 0}, {-302.6f, 248.8f, 0}, {-276.4f, 255.8f, 0}, {-257.3f, 254, 0}};
  do {
    co_await eng::Wait(3.5);
    if (!needEffect) break;
    // Half of the rounds show one particle and the others run along the four points of kCrown. The
    // continue goes to the loop's condition, so the flag is tested on that path as well.
    if (RandomBelow(2) == 0) {
      Sparkle(Particle(0, nullptr, true), {-226.9f, 42.9f, 0});
      continue;
    }
    // The four points take 0.7 seconds each, 2.8 in all; with the next wait of 3.5, a new round
    // comes 6.3 seconds after this one began.
    for (const eng::Vec3& at : kCrown) {
      Sparkle(Particle(7, nullptr, true), at);
      co_await eng::Wait(0.7);
      // Leaves only the inner loop; the outer condition then finds the flag false and ends the
      // routine.
      if (!needEffect) break;
    }
  } while (needEffect);
}

// ---- Arrows and swipe ----

void QuestButton::VisitFields(eng::FieldVisitor& v) {
  v.Field("isArrow", isArrow);
  v.Field("direction", direction);
  v.Field("id", id);
}

void QuestButton::OnClick() {
  // The sound plays even when PrevNextQuest finds nothing to browse to.
  PlaySound(QuestWindow::kArrowSound);
  if (auto* window = GetComponentInParent<QuestWindow>()) window->PrevNextQuest(direction);
}

void QuestDrag::OnPress(bool pressed) {
  TopPanel* top = TopPanel::instance();
  // Swipes count only when the top panel lists at least two quests; the press and the release are
  // both ignored otherwise.
  if (!top || top->questScrollItems.size() < 2) return;
  const eng::ui::Touch* touch = eng::ui::Events::currentTouch();
  // There may be no current touch, in which case the last known position stands in for it.
  const eng::Vec2 at = touch ? touch->position : eng::ui::Events::lastTouchPosition();
  if (pressed) {
    time = 0;
    tempPos = at;
    // A routine left from an earlier press is stopped first, or two of them would add to time and
    // a swipe would seem twice as slow.
    StopCoroutine("sampletime");
    StartCoroutine(sampletime(), "sampletime");
    return;
  }
  StopCoroutine("sampletime");
  // Zero means that no frame was measured between press and release. A press of exactly 0.5
  // seconds is already too slow.
  if (time == 0 || time >= kQuickSeconds) return;
  const float dx = at.x - tempPos.x;
  // The finger must travel more than a twentieth of the screen's width: on a width of 1000, 50 is
  // still ignored and 51 browses.
  if (std::abs(dx) <= kScreenShare * float(eng::Device::ScreenWidth())) return;
  // A swipe to the left goes backward, one to the right forward.
  if (auto* window = GetComponentInParent<QuestWindow>()) window->PrevNextQuest(dx < 0 ? -1 : 1);
}

// Runs until OnPress stops it; time grows by each frame's length, starting with the frame after
// the press.
eng::Routine QuestDrag::sampletime() {
  while (true) {
    co_await eng::NextFrame();
    time += eng::Time::deltaTime();
  }
}

// ---- The hint controller ----

void QuestWindowController::VisitFields(eng::FieldVisitor& v) {
  v.Field("ID", ID);
  v.Field("QuestSids", QuestSids);
  v.Field("qw", qw);
}

void QuestWindowController::Start() {
  // Each id is its own key and value, so repeated ids fall together into one entry.
  for (const std::string& sid : QuestSids) quest_sids.emplace(sid, sid);
}

void QuestWindowController::Handle(eng::Object*, const std::string&) {}

eng::Routine QuestWindowController::waitForWindow(std::string id) {
  while (true) {
    // The wait comes first, so the window opens after one second at the earliest, even when
    // nothing is open.
    co_await eng::Wait(1);
    if (!NoWindowOpen()) continue;
    WindowManager* wm = WindowManager::instance();
    QuestWindow* window = wm ? wm->questWIndow() : nullptr;
    // Without a window manager or a quest window the routine gives up instead of polling on.
    if (!window) co_return;
    window->gameObject()->SetActive(true);
    window->Initialization(id);
    co_return;
  }
}

}  // namespace sky
