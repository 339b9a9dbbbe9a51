/*
 * Shows the achievements as a list of entries and pays out the stages the player collects. The
 * progress itself stays in AchivementManager: the window copies it into one entry per achievement,
 * and an entry redraws itself from that copy together with the mission found in the manager's
 * configuration. Start fills the list once, and later showings refresh it through
 * UpdateAchivements. Entries raise the window's completedAchivements while they redraw, so a full
 * refresh has to zero that count first. Collecting works on the manager's live progress, then runs
 * the refresh so that copies, totals and the stored count follow.
 */
#include "progression/achivement_window.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "engine/store.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/hud_text.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

// The window starts at local y 771 and slides to 0 in half a second; its close buttons stay dead
// until the slide ends.
constexpr float kAchSlideSeconds = 0.5f;
constexpr float kAchSlideFromY = 771;
// Local places for the title and the bar's parent once an achievement has no stage left; the
// reward group is hidden then.
constexpr eng::Vec3 kFinishedTitleAt{-3, -0.9f, 0};
constexpr eng::Vec3 kFinishedBarAt{224, 0, 0};

void achShow(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void achText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

// The configuration is keyed by the id in decimal text. Null comes back when the entry, its
// "missions" or the array is absent, and the callers treat that as no missions.
const json::array* missionsOf(int id) {
  const json::value* entry = eng::json::find(AchivementManager::instance()->data, std::to_string(id));
  const json::value* missions = entry ? eng::json::find(*entry, "missions") : nullptr;
  return missions ? missions->if_array() : nullptr;
}

// With 0 missions an entry counts as finished, since its bounded stage 0 is not below 0, and
// nothing can be collected from it.
int missionCount(int id) {
  const json::array* list = missionsOf(id);
  return list ? int(list->size()) : 0;
}

// A saved stage read within the achievement's missions: never below 0 nor past the last.
int boundedStage(int id, int stage) { return std::clamp(stage, 0, missionCount(id)); }

// A mission without "need" yields 0, so any count from 0 up completes it and its bar is drawn
// full.
int needOf(const json::value& mission) {
  const json::value* need = eng::json::find(mission, "need");
  return need ? eng::json::asInt(*need, 0) : 0;
}

// A stage can be collected while it has a mission and the count reached its need.
bool collectable(int id, const AchivementItemData& progress) {
  const int stage = std::max(0, progress.stage);
  // This check must come before MissionOf, which falls back to the last mission: without it a
  // finished achievement could be paid for its last stage again and again.
  if (stage >= missionCount(id)) return false;
  const json::value* mission = AchivementItem::MissionOf(id, stage);
  return mission && progress.count >= needOf(*mission);
}

// Reads the "bonus" object as pairs of item id and count: {"15": 3} becomes (15, 3). Keys that do
// not parse as integers are skipped, and a missing bonus gives an empty list.
std::vector<std::pair<int, int>> bonusOf(const json::value& mission) {
  std::vector<std::pair<int, int>> out;
  const json::value* bonus = eng::json::find(mission, "bonus");
  if (const json::object* o = bonus ? bonus->if_object() : nullptr)
    for (const auto& [key, count] : *o)
      if (auto sid = eng::json::parseInt64(key)) out.emplace_back(int(*sid), eng::json::asInt(count, 0));
  return out;
}

}  // namespace

// ---- one entry

const json::value* AchivementItem::MissionOf(int id, int stage) {
  const json::array* list = missionsOf(id);
  if (!list || list->empty()) return nullptr;
  // With three missions, stage 1 gives the second and stage 3, all collected, gives the third, so
  // a finished entry still has a title to show.
  const std::size_t at = std::size_t(std::clamp(stage, 0, int(list->size()) - 1));
  return &(*list)[at];
}

void AchivementItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("stars", stars);
  v.Field("buyedItem", buyedItem);
  v.Field("getRewardButton", getRewardButton);
  v.Field("getRewardLabel", getRewardLabel);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("progressBarLabel", progressBarLabel);
  v.Field("progressBar", progressBar);
  v.Field("rewardSprite", rewardSprite);
  v.Field("rewardLabel", rewardLabel);
  v.Field("countLabel", countLabel);
}

// The button's handler is added once here. buyedItem is hidden because it serves as the template
// from which CollectReward copies the flying icons.
void AchivementItem::Awake() {
  if (getRewardButton) {
    auto* b = getRewardButton->GetComponent<eng::ui::Button>();
    if (!b) b = getRewardButton->AddComponent<eng::ui::Button>();
    b->onClick.Add([this] {
      PlaySound(Window::kCloseSound);
      CollectReward();
    });
  }
  achShow(buyedItem, false);
}

// Keeps a copy of the progress, so a change in the manager shows up after another call. The redraw
// may raise the window's count of collectable entries; whoever refreshes the whole list zeroes it
// beforehand.
void AchivementItem::Initialization(int id_, const AchivementItemData& progress) {
  achText(getRewardLabel, Text(kCollectKey));
  achText(rewardLabel, Text(kRewardKey));
  id = id_;
  achData = progress;
  UpdateItem();
}

void AchivementItem::UpdateItem() {
  // The original places are kept at the first redraw, before the finished layout can move the
  // title and the bar; taken later, they could be the finished places.
  if (!placesKept_) {
    placesKept_ = true;
    if (titleLabel) titleAt_ = titleLabel->gameObject()->localPosition();
    if (eng::GameObject* bar = progressBar ? progressBar->gameObject()->parent() : nullptr) barAt_ = bar->localPosition();
  }
  // The stage may equal the mission count, which is what marks the achievement as finished.
  const int stage = boundedStage(id, achData.stage);
  const bool finished = stage >= missionCount(id);

  bool burst = buttonWasPressed;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    eng::GameObject* star = stars[i];
    if (!star) continue;
    // Stage 2 lights the stars at 0 and 1.
    const bool shown = int(i) < stage;
    star->SetActive(shown);
    // The star's first child is its effect object; a star without children shows no effect.
    eng::GameObject* effect = star->children().empty() ? nullptr : star->children().front();
    if (!shown) continue;
    if (burst) {
      // The first star bursts, whichever stage was collected.
      burst = false;
      buttonWasPressed = false;
      // Growth starts from zero scale and lasts 2 seconds, while StopEffect ends the particles
      // after 0.7 seconds.
      star->setLocalScale({0, 0, 0});
      eng::ui::TweenScale* grow = eng::ui::TweenScale::Begin(star, kStarGrowSeconds, {1, 1, 1});
      grow->method = eng::Ease::OutElastic;
      achShow(effect, true);
      if (effect)
        if (auto* particles = effect->GetComponent<eng::ParticleEmitter>()) particles->Play();
      currentEffectStar = eng::Handle<eng::GameObject>(star);
      Invoke("StopEffect", kStopEffectAfter, [this] { StopEffect(); });
    } else {
      achShow(effect, false);
    }
  }
  // Cleared even if no star was shown, so that a later refresh does not start a burst by itself.
  buttonWasPressed = false;

  const json::value* mission = MissionOf(id, stage);
  const int need = mission ? needOf(*mission) : 0;
  if (mission) {
    achText(titleLabel, Text(eng::json::getString(*mission, "title")));
    achText(descriptionLabel, Text(eng::json::getString(*mission, "description")));
  }
  // The float casts keep the fraction: 5 of 20 fills 0.25, and 25 of 20 is held at 1. A need of 0
  // skips the division and fills the bar.
  if (progressBar) progressBar->setFillAmount(need > 0 ? std::clamp(float(achData.count) / float(need), 0.f, 1.f) : 1.f);

  const auto bonus = mission ? bonusOf(*mission) : std::vector<std::pair<int, int>>{};
  // One sprite and one label serve the whole bonus, so with several entries the last count is the
  // one left standing.
  for (const auto& [sid, count] : bonus) {
    if (rewardSprite)
      if (MaterialSpriteManager* sprites = MaterialSpriteManager::instance())
        if (const SpriteAsset* s = sprites->GetSprite(std::to_string(sid))) s->ApplyTo(*rewardSprite);
    achText(countLabel, std::to_string(count));
  }
  if (bonus.empty()) achText(countLabel, std::to_string(achData.count));

  // A count of 12 against a need of 20 reads "12/20" and hides the button. At 25 the text stops at
  // "20/20" and the entry adds itself to the window's collectable count.
  if (achData.count < need) {
    isGetReward = false;
    achShow(getRewardButton, false);
    achText(progressBarLabel, std::to_string(achData.count) + "/" + std::to_string(need));
  } else {
    isGetReward = true;
    achShow(getRewardButton, true);
    if (window) ++window->completedAchivements;
    achText(descriptionLabel, "");
    achText(progressBarLabel, std::to_string(need) + "/" + std::to_string(need));
  }

  eng::GameObject* rewardGroup = rewardLabel ? rewardLabel->gameObject()->parent() : nullptr;
  eng::GameObject* barGroup = progressBar ? progressBar->gameObject()->parent() : nullptr;
  if (finished) {
    achShow(getRewardButton, false);
    // A finished entry is measured against its last mission, so it usually passed the branch above
    // and was counted. The count is taken back, but just when isGetReward says it was raised.
    if (isGetReward && window) --window->completedAchivements;
    isGetReward = false;
    achText(descriptionLabel, "");
    if (titleLabel) titleLabel->gameObject()->setLocalPosition(kFinishedTitleAt);
    achShow(rewardGroup, false);
    if (barGroup) barGroup->setLocalPosition(kFinishedBarAt);
  } else {
    // An entry with a stage left goes back to the places kept at the first redraw.
    if (titleLabel) titleLabel->gameObject()->setLocalPosition(titleAt_);
    achShow(rewardGroup, true);
    if (barGroup) barGroup->setLocalPosition(barAt_);
  }
}

void AchivementItem::CollectReward() {
  AchivementManager* manager = AchivementManager::instance();
  // Works on the manager's own record, not on achData, so the new stage is kept in the manager's
  // progress and a stale button is refused by the check below.
  AchivementItemData* progress = manager->Find(id);
  if (!progress || !collectable(id, *progress)) return;
  // collectable has already found this mission, so the dereference below does not meet null.
  const json::value* mission = MissionOf(id, std::max(0, progress->stage));
  TopPanel* topPanel = TopPanel::instance();
  Stock* stock = Stock::instance();
  int i = 0;
  for (const auto& [sid, amount] : bonusOf(*mission)) {
    if (stock) stock->Add(sid, amount, false);
    eng::GameObject* panel = topPanel ? topPanel->gameObject() : nullptr;
    if (CollectedItem* icon = CollectedItem::Copy(buyedItem, sid, panel)) {
      icon->achievement = false;
      eng::GameObject* go = icon->gameObject();
      go->setLocalScale({1.2f, 1.2f, 1.2f});
      go->setPosition(gameObject()->position());
      icon->StartCoroutine(icon->boom(true, {}, 1.5f, 0), "boom");
    }
    // Run by the entry: the top panel's object may be switched off while the window shows.
    if (panel)
      StartCoroutine(HUDText::PutTextOnGUIFlyUp("+" + std::to_string(amount), eng::Handle<eng::GameObject>(panel),
                                                panel->position(), 0.5f * float(i)));
    // Spaces the flying texts: their last argument is 0 for the first reward, 0.5 for the second,
    // 1 for the third.
    ++i;
  }
  // The stage rises before the redraws below, which would otherwise show the paid stage as still
  // collectable.
  progress->stage = std::max(0, progress->stage) + 1;
  Initialization(id, *progress);
  if (window) window->UpdateAchivements();
  manager->complAchCount = std::max(0, manager->complAchCount - 1);
  // UpdateAchivements has just stored its recount under the same key; this later write leaves the
  // manager's count there, the number the top panel receives too.
  eng::Prefs::SetInt(AchivementManager::kCountKey, manager->complAchCount);
  if (topPanel) topPanel->CheckAchLabel(manager->complAchCount);
  // Set after the refreshes above on purpose. Set earlier, the first redraw would use up the flag,
  // and the next one would switch the star's effect off again at once.
  buttonWasPressed = true;
  UpdateItem();
}

void AchivementItem::StopEffect() {
  // The handle may have nothing to give by the time this delayed call runs, for instance when no
  // star is left.
  eng::GameObject* star = currentEffectStar.get();
  if (!star) return;
  if (auto* particles = star->GetComponentInChildren<eng::ParticleEmitter>(true)) particles->Stop();
}

// ---- the window

AchivementWindow* AchivementWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->achivementWindow() : nullptr;
}

void AchivementWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("achivementItem", achivementItem);
  v.Field("closeColliders", closeColliders);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("countLabel", countLabel);
  v.Field("scrollBar", scrollBar);
  v.Field("tween", tween);
}

void AchivementWindow::Awake() {
  for (eng::GameObject* close : closeColliders) {
    if (!close) continue;
    auto* b = close->GetComponent<eng::ui::Button>();
    if (!b) b = close->AddComponent<eng::ui::Button>();
    b->onClick.Add([this] { CloseWindow(); });
  }
  achShow(achivementItem, false);
}

void AchivementWindow::GetLocales() {
  achText(titleLabel, Text(kTitleKey));
  achText(descriptionLabel, Text(kDescriptionKey));
}

// Filling comes before sorting because the comparison reads isGetReward, which the entries set as
// they are first drawn.
void AchivementWindow::Start() {
  GetLocales();
  Initialization();
  if (eng::ui::Grid* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) {
    g->SortBy([](eng::GameObject* a, eng::GameObject* b) {
      return achiveSort(a->GetComponent<AchivementItem>(), b->GetComponent<AchivementItem>()) < 0;
    });
    g->Reposition();
  }
}

void AchivementWindow::Initialization() {
  if (isFilled) return;
  // Zeroed before the loop, since collectable entries add themselves to it while being
  // initialized.
  completedAchivements = 0;
  int stages = 0;
  for (const auto& [id, progress] : AchivementManager::instance()->achivements) {
    if (!achivementItem || !grid) break;
    eng::GameObject* go = eng::Instantiate(achivementItem, grid.get());
    go->SetActive(true);
    go->setName("Ach" + std::to_string(id));
    auto* item = go->GetComponent<AchivementItem>();
    if (!item) continue;
    // The window must be set before Initialization, or the entry's first redraw would have nowhere
    // to count itself.
    item->window = this;
    item->Initialization(id, progress);
    achivementsItems[id] = item;
    stages += boundedStage(id, progress.stage);
  }
  isFilled = true;
  ShowTotal(stages);
}

// Stages collected against three per achievement: 7 stages over 12 achievements read "7/36".
void AchivementWindow::ShowTotal(int stages) {
  const std::size_t n = AchivementManager::instance()->achivements.size();
  achText(countLabel, std::to_string(stages) + "/" + std::to_string(n * kStages));
}

// Redraws the entries from the manager and recounts from zero both the stages and the collectable
// entries, the latter stored for the HUD counter.
void AchivementWindow::UpdateAchivements() {
  completedAchivements = 0;
  int stages = 0;
  for (const auto& [id, progress] : AchivementManager::instance()->achivements) {
    auto it = achivementsItems.find(id);
    if (it != achivementsItems.end() && it->second) it->second->Initialization(id, progress);
    stages += boundedStage(id, progress.stage);
  }
  ShowTotal(stages);
  eng::Prefs::SetInt(AchivementManager::kCountKey, completedAchivements);
}

// Three-way comparison that puts collectable entries first: -1 when just A is collectable, 1 when
// just B is, 0 for a tie. Null ranks as not collectable.
int AchivementWindow::achiveSort(const AchivementItem* a, const AchivementItem* b) {
  const bool ra = a && a->isGetReward, rb = b && b->isGetReward;
  if (ra == rb) return 0;
  return ra ? -1 : 1;
}

std::vector<AchivementItem*> AchivementWindow::listed() const {
  std::vector<AchivementItem*> out;
  eng::ui::Grid* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr;
  if (!g) return out;
  std::vector<eng::GameObject*> children = g->GetChildList();
  for (eng::GameObject* go : children)
    if (auto* item = go->GetComponent<AchivementItem>()) out.push_back(item);
  return out;
}

eng::Routine AchivementWindow::SortGrid() {
  // OnShown starts this routine before it refreshes the entries; waiting for the frame's end lets
  // the refresh finish before the grid is laid out.
  co_await eng::EndOfFrame();
  if (eng::ui::Grid* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
}

void AchivementWindow::OnShown() {
  if (scrollBar)
    if (auto* bar = scrollBar->GetComponent<eng::ui::ProgressBar>()) bar->setValue(0);
  if (grid)
    if (auto* view = grid->parent() ? grid->parent()->GetComponent<eng::ui::ScrollView>() : nullptr)
      view->ResetPosition();
  eng::GameObject* go = gameObject();
  go->setLocalPosition({0, kAchSlideFromY, 0});
  // Closing becomes possible when the slide is over, so a click does not catch the window halfway.
  eng::ui::TweenPosition::Begin(go, kAchSlideSeconds, {0, 0, 0})->SetOnFinished([this] { EnableCloseColliders(); });
  PlaySound(kOpenSound);
  StartCoroutine(SortGrid(), "SortGrid");
  // At the first showing the list may still be empty; Start then fills it from the manager's
  // progress.
  if (isFilled) UpdateAchivements();
  SwitchCamera(true);
  HudOff();
  AddToOpenWindows();
  AchivementManager::instance()->CheckAchivementComplete();
}

void AchivementWindow::OnHidden() {
  SwitchCamera(false);
  HudOn();
  RemoveFromOpenWindows();
  // Switched off for the next showing, whose slide must again begin with dead close buttons.
  SwitchCloseColliders(false);
}

void AchivementWindow::EnableCloseColliders() { SwitchCloseColliders(true); }

void AchivementWindow::SwitchCloseColliders(bool on) {
  for (eng::GameObject* close : closeColliders)
    if (auto* b = close ? close->GetComponent<eng::ui::Button>() : nullptr) b->SetColliderEnabled(on);
}

}  // namespace sky
