/*
 * Runs a reward ladder for invited friends, from its data to the cells that show it. A
 * configuration document is turned into stage lists, written out as an asset, and read back when
 * the ladder starts. The ladder keeps one progress index, lastReward, and a friend count; each
 * change of the count raises an event that makes the cells redraw, then recounts the waiting
 * rewards. A tap on a cell goes back to the ladder, which moves the index, tells its listeners and
 * pays the stock. The index must be read from the save before it may be saved again.
 */
#include "social/freebie_manager.h"

#include <boost/json.hpp>

#include <random>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/random.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/singleton.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "save/user_controller.h"
#include "social/invites_window.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/click_tip_on_collider.h"
#include "ui/reward_button.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;

namespace {

// Takes an integer or a string that parses as one, so 5 and "5" both give 5. A floating-point
// value, a null pointer or another kind of value gives nothing, which lets callers choose between
// skipping and a default.
std::optional<int> wholeNumber(const json::value* v) {
  if (!v) return std::nullopt;
  if (v->is_int64()) return static_cast<int>(v->get_int64());
  if (v->is_uint64()) return static_cast<int>(v->get_uint64());
  if (v->is_string()) {
    auto n = eng::json::parseInt64(v->get_string());
    if (n) return static_cast<int>(*n);
  }
  return std::nullopt;
}

std::optional<std::string> text(const json::value* v) {
  if (v && v->is_string()) return std::string(v->get_string());
  return std::nullopt;
}

json::array intsToJson(const std::vector<int>& list) {
  json::array out;
  for (int n : list) out.emplace_back(n);
  return out;
}

}  // namespace

// ---- the ladder's data ----

std::string FreebieStage::ToText() const {
  std::string out = "countFriend " + std::to_string(countFriend) + "; ";
  // Stops at the shorter list, so lists of unequal length are never read past their end. A stage
  // for 5 friends that pays 2 of item 7 reads "countFriend 5; 7 : 2; ".
  for (std::size_t i = 0; i < sidReward.size() && i < countReward.size(); ++i)
    out += std::to_string(sidReward[i]) + " : " + std::to_string(countReward[i]) + "; ";
  return out;
}

std::string FreebieDataAsset::ToText() const {
  std::string out = "title: " + title + ", description: " + description + " ";
  for (const FreebieStage& s : friebeLevelPool) out += s.ToText() + "\n";
  return out;
}

void FreebieDataAsset::UpdateData(const json::value& config) {
  *this = FreebieDataAsset();
  const json::value* ladder = eng::json::path(config, {"freebie", "1"});
  // The reset above has already emptied every list, so a document without the ladder leaves no
  // stages from an earlier call; only the two placeholder texts are set before leaving.
  if (!ladder || !ladder->is_object()) {
    eng::log::error("FreebieDataAsset: the configuration has no \"freebie\".\"1\"; the ladder is empty");
    title = "title";
    description = "description";
    return;
  }
  const auto t = text(eng::json::find(*ladder, "title"));
  const auto d = text(eng::json::find(*ladder, "description"));
  // Title and description are taken as a pair: if either is missing or is no string, both fall
  // back to their placeholders.
  title = t && d ? *t : "title";
  description = t && d ? *d : "description";
  if (const json::value* stages = eng::json::find(*ladder, "stage"); stages && stages->is_object()) {
    // Stages are appended in the order the document holds them, and that position becomes the
    // index that lastReward counts. The member's key serves only the log and does not sort
    // anything.
    for (const auto& [key, member] : stages->get_object()) {
      const auto friends = wholeNumber(eng::json::find(member, "friends"));
      if (!friends) {
        eng::log::error("FreebieDataAsset: stage " + std::string(key) + " has no \"friends\"; skipped");
        continue;
      }
      FreebieStage stage;
      stage.countFriend = *friends;
      if (const json::value* reward = eng::json::find(member, "reward"); reward && reward->is_object())
        for (const auto& [sid, count] : reward->get_object()) {
          const auto id = eng::json::parseInt64(sid);
          const auto n = wholeNumber(&count);
          // Only the unreadable reward is dropped; the stage stays with its other rewards. Item
          // and count are pushed together after this check, so the two lists keep the same length
          // and index.
          if (!id || !n) {
            eng::log::error("FreebieDataAsset: stage " + std::string(key) + " has a reward that is no number; skipped");
            continue;
          }
          stage.sidReward.push_back(static_cast<int>(*id));
          stage.countReward.push_back(*n);
        }
      friebeLevelPool.push_back(std::move(stage));
    }
  }
  if (const json::value* help = eng::json::find(*ladder, "help"); help && help->is_object()) {
    for (const auto& [key, member] : help->get_object()) {
      const auto order = wholeNumber(eng::json::find(member, "order"));
      const auto picture = text(eng::json::find(member, "BSView"));
      const auto key2 = text(eng::json::find(member, "text"));
      // The three help lists are parallel: entry i of each belongs to the same page. A page
      // therefore has to be complete before anything is pushed, or the later entries would no
      // longer line up.
      if (!order || !picture || !key2) {
        eng::log::error("FreebieDataAsset: help page " + std::string(key) + " is incomplete; skipped");
        continue;
      }
      helpOrder.push_back(*order);
      helpBSView.push_back(*picture);
      helpText.push_back(*key2);
    }
  }
}

// Writes the layout that FromJson reads, with arrays where the configuration has keyed objects. A
// key changed here has to change there too, or the value comes back as its default.
json::value FreebieDataAsset::ToJson() const {
  json::array stages;
  for (const FreebieStage& s : friebeLevelPool)
    stages.push_back(json::object{{"countFriend", s.countFriend},
                                  {"sidReward", intsToJson(s.sidReward)},
                                  {"countReward", intsToJson(s.countReward)}});
  json::array pictures, texts;
  for (const std::string& p : helpBSView) pictures.emplace_back(p);
  for (const std::string& t : helpText) texts.emplace_back(t);
  return json::object{{"friebeLevelPool", std::move(stages)}, {"title", title},
                      {"description", description}, {"helpOrder", intsToJson(helpOrder)},
                      {"helpBSView", std::move(pictures)}, {"helpText", std::move(texts)}};
}

std::string FreebieDataAsset::ToJsonText() const { return json::serialize(ToJson()) + "\n"; }

FreebieDataAsset FreebieDataAsset::FromJson(const json::value& asset) {
  FreebieDataAsset d;
  if (!asset.is_object()) {
    eng::log::error("FreebieDataAsset: the asset is no object; the ladder is empty");
    return d;
  }
  d.title = text(eng::json::find(asset, "title")).value_or("title");
  d.description = text(eng::json::find(asset, "description")).value_or("description");
  // A missing list, or a value that is no array, becomes an empty list; elements that are no whole
  // numbers are left out.
  auto ints = [](const json::value* list) {
    std::vector<int> out;
    if (list && list->is_array())
      for (const json::value& v : list->get_array())
        if (auto n = wholeNumber(&v)) out.push_back(*n);
    return out;
  };
  auto texts = [](const json::value* list) {
    std::vector<std::string> out;
    if (list && list->is_array())
      for (const json::value& v : list->get_array())
        if (auto t = text(&v)) out.push_back(*t);
    return out;
  };
  if (const json::value* pool = eng::json::find(asset, "friebeLevelPool"); pool && pool->is_array())
    for (const json::value& s : pool->get_array()) {
      FreebieStage stage;
      stage.countFriend = wholeNumber(eng::json::find(s, "countFriend")).value_or(0);
      stage.sidReward = ints(eng::json::find(s, "sidReward"));
      stage.countReward = ints(eng::json::find(s, "countReward"));
      // Code that pays or shows rewards pairs the lists by index, so they are made equal here.
      // Three items [7, 8, 9] with two counts [1, 2] become items [7, 8] with counts [1, 2].
      if (stage.sidReward.size() != stage.countReward.size()) {
        eng::log::error("FreebieDataAsset: a stage's items and counts differ in number; cut to the shorter");
        const std::size_t n = std::min(stage.sidReward.size(), stage.countReward.size());
        stage.sidReward.resize(n);
        stage.countReward.resize(n);
      }
      d.friebeLevelPool.push_back(std::move(stage));
    }
  d.helpOrder = ints(eng::json::find(asset, "helpOrder"));
  d.helpBSView = texts(eng::json::find(asset, "helpBSView"));
  d.helpText = texts(eng::json::find(asset, "helpText"));
  return d;
}

FreebieDataAsset FreebieDataAsset::Load() {
  // A missing asset and one that does not parse both end as an empty optional, so one branch
  // handles both.
  const auto doc = eng::Resources::Exists(kAssetPath) ? eng::Resources::LoadJson(kAssetPath) : std::nullopt;
  if (!doc) {
    eng::log::error(std::string("FreebieManager: the data asset ") + kAssetPath + " is missing or no JSON; no ladder");
    return {};
  }
  return FromJson(*doc);
}

int ParseLastReward(const json::value* saved) {
  // The result of -1 means that nothing has been collected, which makes stage 0 the next one. A
  // saved "2" gives 2, while -5 or a null pointer gives -1.
  const auto n = wholeNumber(saved);
  return n && *n >= 0 ? *n : -1;
}

// ---- the ladder ----

FreebieManager* FreebieManager::instance() { return eng::SceneInstance<FreebieManager>::Get(); }

FreebieManager::FreebieManager() {
  // Raising an event never meets an empty list.
  friendsCountChanged.Add([](FreebieManager*) {});
  reciveRevard.Add([](FreebieManager*) {});
  completeReward.Add([](FreebieManager*) {});
}

FreebieManager::~FreebieManager() = default;

void FreebieManager::Start() {
  friendsCount = 0;
  UserController* uc = UserController::instance();
  // Without a user controller a null pointer is passed on, and progress starts at -1.
  lastReward = ParseLastReward(uc ? eng::json::find(uc->userJsonFile(), "freebie") : nullptr);
  freebieData = FreebieDataAsset::Load();
  // Set only after lastReward has been read. Until then GetLastRewardToSave gives nothing, so the
  // default -1 cannot replace the stored progress.
  started_ = true;
  if (SocialNetworking* sn = SocialNetworking::instance())
    socialToken_ = static_cast<int>(sn->countOfFreebieChanged.Add([this](SocialNetworking*) { OnCountFriendChanged(); }));
  TopPanel* top = TopPanel::instance();
  rewardButton = eng::Handle<RewardButton>(top ? top->rewardButton : nullptr);
  StartCoroutine(DelayedStart(), "DelayedStart");
}

// The subscribed callback holds a bare pointer to this component, so it has to be removed before
// the component goes away. A token of 0 stands for no subscription.
void FreebieManager::OnDestroy() {
  if (SocialNetworking* sn = SocialNetworking::instance(); sn && socialToken_)
    sn->countOfFreebieChanged.Remove(static_cast<eng::EventToken>(socialToken_));
  socialToken_ = 0;
}

RewardButton* FreebieManager::Button() { return rewardButton.get(); }

void FreebieManager::DropFromButton() {
  RewardButton* b = Button();
  if (!b) return;
  // The callback runs later, when the button may be gone. It captures a handle and asks it again
  // instead of keeping the raw pointer.
  eng::Handle<RewardButton> button(b);
  b->AddRequest(kPriority, false, "", {}, [button] {
    if (RewardButton* rb = button.get()) rb->ClearRequest(kPriority);
  });
}

// Looks the button up a second time after the wait, since the top panel may not have existed when
// Start ran. A finished ladder takes its request off the button; an unfinished one asks for the
// button only outside a friend's world, the treasure island and the tutorial.
eng::Routine FreebieManager::DelayedStart() {
  co_await eng::Wait(kStartDelay);
  TopPanel* top = TopPanel::instance();
  rewardButton = eng::Handle<RewardButton>(top ? top->rewardButton : nullptr);
  if (IsDone()) {
    DropFromButton();
    co_return;
  }
  if (App::InFriendWorld() || UserController::OnTreasureIsland() || UserController::TutorialRuns()) co_return;
  if (RewardButton* b = Button())
    b->AddRequest(kPriority, true, kSprite, [this] { OpenWindow(); }, {}, IsFriendsEnoughToReward(), false, "");
}

// The count is stored before the event is raised because listening cells read it back through
// getFriendsCount. CheckReward comes last and also relies on the new count. Without a friends
// manager the count is 0.
void FreebieManager::OnCountFriendChanged() {
  const SocialFriendsManager* friends = SocialFriendsManager::instance();
  friendsCount = friends ? static_cast<int>(friends->GetAllFriends().Count()) : 0;
  friendsCountChanged.Invoke(this);
  CheckReward();
}

// Follows the same path as OnCountFriendChanged with a number given by the caller. The value lasts
// until the next social change, which counts the friends afresh.
void FreebieManager::SetFriendsCount(int count) {
  friendsCount = count;
  eng::log::info("added friend");
  friendsCountChanged.Invoke(this);
  CheckReward();
}

// The next stage is lastReward + 1. With three stages the ladder is done at lastReward 2, as 3 >=
// 3; an empty ladder is done from the start, as 0 >= 0.
bool FreebieManager::IsDone() const {
  return lastReward + 1 >= static_cast<int>(freebieData.friebeLevelPool.size());
}

bool FreebieManager::IsFriendsEnoughToReward() const {
  // Also guards the index below: once this check is passed, lastReward + 1 lies inside the pool.
  if (IsDone()) return false;
  return friendsCount >= freebieData.friebeLevelPool[static_cast<std::size_t>(lastReward + 1)].countFriend;
}

// Recounts the stages that are reached but not collected, sets the HUD mark and, if some wait,
// opens the ladder page. The completeReward event is raised at the end in either case, even when
// nothing waits.
void FreebieManager::CheckReward() {
  countReward = 0;
  // The index is cast to int because lastReward can be -1, which would turn into a huge number in
  // an unsigned comparison. With stages at 1, 3, 5 and 10 friends, lastReward 0 and 5 friends,
  // stages 1 and 2 count, so countReward is 2.
  for (std::size_t i = 0; i < freebieData.friebeLevelPool.size(); ++i)
    if (static_cast<int>(i) > lastReward && freebieData.friebeLevelPool[i].countFriend <= friendsCount) ++countReward;
  TopPanel* top = TopPanel::instance();
  if (countReward < 1) {
    if (top) top->ShowCountReward(false);
  } else {
    if (top) top->ShowCountReward(true);
    WindowManager* wm = WindowManager::instance();
    InvitesWindow* invites = wm ? wm->invitesWindow() : nullptr;
    // Leaves the window alone when it already shows the ladder, so a change of the count does not
    // bring it up again over itself.
    if (!invites || !invites->isShown() || !invites->LadderShown()) BringUpLadder();
  }
  completeReward.Invoke(this);
}

void FreebieManager::BringUpLadder() {
  WindowManager* wm = WindowManager::instance();
  InvitesWindow* invites = wm ? wm->invitesWindow() : nullptr;
  // Checked before the camera is switched, so a scene without the invites window keeps its camera
  // as it was.
  if (!invites) return;
  window_services::SwitchCamera(true);
  invites->gameObject()->SetActive(true);
  invites->Initialization();
  invites->OnChangeWindows();
}

void FreebieManager::OpenWindow() { BringUpLadder(); }

// Finds the stage by address, not by value: the argument must refer to an element of this ladder's
// own pool, and an equal copy collects nothing. Friend count and order are not tested here;
// OnButtonGetReward does that before calling.
void FreebieManager::ReciveReward(const FreebieStage& stage) {
  const auto& pool = freebieData.friebeLevelPool;
  for (std::size_t i = 0; i < pool.size(); ++i) {
    if (&pool[i] != &stage) continue;
    // Moved before the event and CheckReward, so both already see the stage as collected and do
    // not count it as waiting.
    lastReward = static_cast<int>(i);
    eng::log::info("Recive REWARD " + pool[i].ToText());
    // The payment below reads this copy, so it does not depend on what listeners do to the pool in
    // between.
    const FreebieStage paid = pool[i];
    reciveRevard.Invoke(this);
    CheckReward();
    if (Stock* stock = Stock::instance())
      for (std::size_t r = 0; r < paid.sidReward.size(); ++r) stock->Add(paid.sidReward[r], paid.countReward[r], false);
    break;
  }
  // Renews the request at the same priority with the answer for the stage that is next now. After
  // the last stage the request is then dropped.
  if (RewardButton* b = Button()) b->AddRequest(kPriority, std::nullopt, "", {}, {}, IsFriendsEnoughToReward());
  if (IsDone()) DropFromButton();
}

std::optional<std::string> FreebieManager::GetLastRewardToSave() const {
  if (!started_) return std::nullopt;
  // Saved as text, which ParseLastReward accepts: 3 is written as "3" and read back as 3, and "-1"
  // comes back as -1.
  return std::to_string(lastReward);
}

// ---- a stage cell ----

void FreebieItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("buyedItem", buyedItem);
  v.Field("getRewardButton", getRewardButton);
  v.Field("titleLabel", titleLabel);
  v.Field("progressLabel", progressLabel);
  v.Field("countLabel", countLabel);
  v.Field("rewardSprite", rewardSprite);
  v.Field("buttonSprite", buttonSprite);
  v.Field("buttonLabel", buttonLabel);
  v.Field("checkLabel", checkLabel);
  v.Field("tweenScaleBack", tweenScaleBack);
  v.Field("front", front);
  v.Field("glow", glow);
  v.Field("panel", panel);
  v.Field("MinDepth", MinDepth);
  v.Field("CountItems", CountItems);
  v.Field("background", background);
  v.Field("rewatdTip", rewatdTip);
}

void FreebieItem::Awake() {
  if (!getRewardButton) return;
  auto* b = getRewardButton->GetComponent<eng::ui::Button>();
  // The scene object may come without a button component; one is added so that the tap has
  // somewhere to arrive.
  if (!b) b = getRewardButton->AddComponent<eng::ui::Button>();
  b->onClick.Add([this] { OnButtonGetReward(); });
}

void FreebieItem::Start() {
  // A second call must not subscribe again: the first token would be overwritten and OnDestroy
  // could remove only the later subscription.
  if (started_) return;
  started_ = true;
  if (FreebieManager* ladder = FreebieManager::instance())
    token_ = static_cast<int>(ladder->friendsCountChanged.Add([this](FreebieManager*) { Refresh(); }));
  if (titleLabel) titleLabel->setText(Locale::e_(kTitleKey));
  if (buttonLabel) buttonLabel->setText(Locale::e_(kButtonKey));
}

void FreebieItem::OnDestroy() {
  if (FreebieManager* ladder = FreebieManager::instance(); ladder && token_)
    ladder->friendsCountChanged.Remove(static_cast<eng::EventToken>(token_));
  token_ = 0;
}

// Keeps a copy of the stage, which OnButtonGetReward later compares with the ladder's own. The tip
// is set up for the first reward only, as are the picture and the count on the cell.
void FreebieItem::SetData(const FreebieStage& stage) {
  data = stage;
  if (rewatdTip && !data.sidReward.empty()) rewatdTip->Initialization(gameObject(), data.sidReward.front(), true, true);
  Refresh();
}

void FreebieItem::SetDepth(int depth) {
  // With the default values a depth of 10 gives 10 + 25 - 5 = 30.
  if (panel) panel->depth = depth + MinDepth - CountItems;
}

void FreebieItem::PlayTweens(bool forward) {
  for (eng::GameObject* go : {tweenScaleBack, front}) {
    if (!go) continue;
    for (auto* t : go->GetComponents<eng::ui::Tweener>()) t->Play(forward);
  }
}

// Compares the new state with the old one to choose the animation, so the field is assigned only
// after both tests. Refresh runs last because button, glow and progress text depend on the new
// state.
void FreebieItem::SetState(ItemFreebieState s) {
  if (buttonSprite) buttonSprite->setAlpha(1);
  if (checkLabel) checkLabel->SetActive(s == ItemFreebieState::ResivedItem);
  if (glow) glow->SetActive(false);
  if (rewardSprite && !data.sidReward.empty())
    if (MaterialSpriteManager* sprites = MaterialSpriteManager::instance())
      if (const SpriteAsset* a = sprites->GetSprite(data.sidReward.front())) a->ApplyTo(*rewardSprite);
  // Stopping the tweens has to come before the two tests below, or it would halt what they start.
  // Entering CurItem plays forward and leaving it plays backward; setting the same state again
  // plays nothing.
  for (eng::GameObject* go : {tweenScaleBack, front})
    if (go)
      for (auto* t : go->GetComponents<eng::ui::Tweener>()) t->SetEnabled(false);
  if (s == ItemFreebieState::CurItem && state != ItemFreebieState::CurItem) PlayTweens(true);
  if (s != ItemFreebieState::CurItem && state == ItemFreebieState::CurItem) PlayTweens(false);
  state = s;
  Refresh();
}

// A stage still short of friends shows its count in another colour: 2 of 5 gives
// "[FFFFFF]2/[FDEC3F]5". With 5 of 5, or once collected whatever the count, a single colour is
// used, as in "[FDEC3F]5/5".
std::string FreebieItem::ProgressText(ItemFreebieState state, int count, int need) {
  if (state != ItemFreebieState::ResivedItem && count < need)
    return "[FFFFFF]" + std::to_string(count) + "/[FDEC3F]" + std::to_string(need);
  return "[FDEC3F]" + std::to_string(count) + "/" + std::to_string(need);
}

void FreebieItem::Refresh() {
  const FreebieManager* ladder = FreebieManager::instance();
  // Read from the ladder on each refresh, which replaces a number set through SetCountFrineds.
  countFriend = ladder ? ladder->getFriendsCount() : 0;
  const bool short_ = state != ItemFreebieState::ResivedItem && countFriend < data.countFriend;
  if (progressLabel) progressLabel->setText(ProgressText(state, countFriend, data.countFriend));
  if (countLabel) countLabel->setText(data.countReward.empty() ? "" : "x" + std::to_string(data.countReward.front()));
  if (rewardSprite) rewardSprite->setAlpha(short_ ? 0.5f : 1.f);
  // Button and glow are switched off first, so only the CurItem branch has to turn them on again.
  if (getRewardButton) getRewardButton->SetActive(false);
  if (glow) glow->SetActive(false);
  if (state == ItemFreebieState::CurItem) {
    if (getRewardButton) {
      getRewardButton->SetActive(true);
      // The grey button stays active; OnButtonGetReward turns the tap away while friends are
      // lacking.
      const char* look = countFriend < data.countFriend ? kGreyButton : kYellowButton;
      if (buttonSprite) buttonSprite->setSpriteName(look);
      // The button component holds its own normal sprite name, so it is given the same look as the
      // sprite to keep the two in agreement.
      if (auto* b = getRewardButton->GetComponent<eng::ui::Button>()) b->normalSprite = look;
    }
    if (glow) glow->SetActive(true);
  }
}

void FreebieItem::OnButtonGetReward() {
  // Uses the count and stage as the cell last showed them, so the answer to a tap matches the
  // button's colour.
  if (countFriend < data.countFriend) {
    eng::log::info("No Reward: countFriend: " + std::to_string(countFriend) +
                   "/ need countFriend: " + std::to_string(data.countFriend));
    return;
  }
  FreebieManager* ladder = FreebieManager::instance();
  if (!ladder) return;
  // Only the next stage is collected; the cell holds a copy of it, the ladder pays its own.
  const auto& pool = ladder->freebieData.friebeLevelPool;
  const std::size_t next = static_cast<std::size_t>(ladder->lastReward + 1);
  // The bounds test comes first because lastReward + 1 equals the pool size on a finished ladder.
  // The stage is compared by value, then the pool's own element is passed on, as ReciveReward
  // needs its address.
  if (next >= pool.size() || !(pool[next] == data)) {
    eng::log::warning("FreebieItem: the stage is not the ladder's next one; nothing collected");
    return;
  }
  ladder->ReciveReward(pool[next]);
  FlyIcons();
}

void FreebieItem::FlyIcons() {
  TopPanel* top = TopPanel::instance();
  std::uniform_real_distribution<float> spread(-kIconSpread, kIconSpread);
  for (std::size_t r = 0; r < data.sidReward.size() && r < data.countReward.size(); ++r) {
    // The number of icons comes from FindDropCount and need not equal the number of items paid.
    const int icons = Treasures::FindDropCount(data.countReward[r], true);
    for (int k = 0; k < icons; ++k) {
      CollectedItem* icon = CollectedItem::Copy(buyedItem, data.sidReward[r], top ? top->gameObject() : nullptr);
      if (!icon) continue;
      icon->achievement = false;
      const eng::Vec3 at = gameObject()->position();
      icon->gameObject()->SetActive(true);
      // Each icon is shifted at random by up to 0.2 in x and y, so the icons of one reward do not
      // lie exactly on each other; z stays that of the cell.
      icon->gameObject()->setPosition({at.x + spread(Rng()), at.y + spread(Rng()), at.z});
      icon->StartCoroutine(icon->boom(false, {0, 0, 0}, kFirstWait, 0), "boom");
    }
  }
}

}  // namespace sky
