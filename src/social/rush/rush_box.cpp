/*
 * Runs the chest panel of the rush: the player pays a material to open the chest, each opening
 * gives one puzzle piece, and a full set of six gives the week's reward. InitForWeek reads the
 * week's record from the rush window, chooses the active or the waiting layout and starts a
 * countdown whose callback changes the layout. An opening is a chain of tweens from OnBoxOpen to
 * OnHidePuzzle, each step started by the end of the one before, with opening_ set throughout. The
 * stock and the saved count of openings change in one step of that chain, OnBoxShakeComplete.
 */
#include "social/rush/rush_box.h"

#include "core/app.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "production/production_ui.h"
#include "quests/quest_manager.h"
#include "social/rush/rush.h"
#include "social/rush/rush_cards.h"
#include "social/rush/rush_ui.h"
#include "social/rush/rush_window.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using window_services::Text;

namespace {

// Entry i is the field name visited for puzzles[i]; the same index serves puzzlesSids and the
// slots in tryRusults.
constexpr const char* kRushPuzzleFields[RushBox::MAX_PAZZLES] = {"puzzle1", "puzzle2", "puzzle3",
                                                             "puzzle4", "puzzle5", "puzzle6"};
constexpr const char* kRushEffectName = "RushChestEffect";
constexpr int kRushRaise = 100;  // the chest is drawn this many levels higher while it moves and shakes

void ShowBoxGood(eng::ui::Sprite* sprite, int sid) {
  if (sprite) production_ui::ShowItem(sprite, std::to_string(sid), sprite->width(), sprite->height());
}

// A picture of the Shop atlas by its name (the reward cards' "bsview").
void ShowBoxView(eng::ui::Sprite* sprite, const std::string& name) {
  if (!sprite) return;
  sprite->setSpriteName(name);
}

void SetBoxAlpha(eng::ui::Widget* w, float a) {
  if (w) w->setAlpha(a);
}

// The chest opened for the quests, three seconds later, on the building (it outlives the panel).
eng::Routine ReportChestBuy() {
  co_await eng::Wait(RushBox::kQuestDelay);
  if (QuestManager* quests = QuestManager::instance()) quests->CheckAction("rush", "chestbuy", "2931", 0.5);
}

}  // namespace

void RushBox::VisitFields(eng::FieldVisitor& v) {
  v.Field("Title", Title);
  v.Field("TimerDescription", TimerDescription);
  v.Field("description", description);
  v.Field("matCounter", matCounter);
  v.Field("counter", counter);
  v.Field("matButton", matButton);
  v.Field("countButton", countButton);
  v.Field("fade", fade);
  v.Field("orange", orange);
  v.Field("orangeGlow", orangeGlow);
  v.Field("openButton", openButton);
  v.Field("buttonSprite", buttonSprite);
  v.Field("box", box);
  v.Field("timer", timer);
  for (int i = 0; i < MAX_PAZZLES; ++i) v.Field(kRushPuzzleFields[i], puzzles[i]);
  v.Field("pazzle", pazzle);
  v.Field("targetCard", targetCard);
  v.Field("boxBlock", boxBlock);
  v.Field("cardView", cardView);
  v.Field("timerBlock", timerBlock);
}

void RushBox::Awake() {
  production_ui::OnButton(openButton, [this] { OnBoxOpen(); });
  // Read before an opening can raise the chest; OnBoxShakeComplete and SetDefaultState go back to
  // this depth.
  if (box) baseDepth_ = box->depth();
}

void RushBox::OnEnable() {
  rush_ui::SetText(Title, Text(kTitle));
  rush_ui::SetText(TimerDescription, Text(kTimerCaption));
  InitForWeek();
}

// Closing the panel in the middle of an opening ends the opening here. The countdown stops too,
// and OnEnable starts it afresh from the current time.
void RushBox::OnDisable() {
  SetDefaultState();
  StopAllCoroutines();
}

int RushBox::Week() const { return rushWindow ? rushWindow->GetWeek() : 1; }

// Sets up the whole panel and can be run again at any week change. The pieces, the saved count and
// the tries list must be loaded before the final CanOpen, which reads all three.
void RushBox::InitForWeek() {
  if (!rushWindow) return;
  data = rushWindow->GetData();
  rush_ui::Show(fade, false);
  const int week = Week();
  const std::string n = std::to_string(week);
  // The waiting layout serves two cases: no week runs now, or this week's reward is already won.
  if (!rushWindow->CheckCurWeekTime(rush_ui::Now()) || rushWindow->IsRewardRecived()) {
    BetweenWeeks(week);
  } else {
    ActiveLayout();
    StartCountdown(rushWindow->CalcLeftTime(), [this] { WeekEnded(); });
  }
  if (const json::value* view = eng::json::path(data, {"reward", n}))
    ShowBoxView(targetCard, eng::json::getString(*view, "bsview"));
  rush_ui::SetGrey(targetCard, true);

  costBox = 0;
  // The cost is the value of the object's first entry, whatever its key; the material itself comes
  // from BoxMaterial. Without an entry the cost stays 0.
  if (const json::value* cost = eng::json::path(data, {"chest", n, "cost"});
      cost && cost->is_object() && !cost->as_object().empty())
    costBox = eng::json::asInt(cost->as_object().begin()->value());
  rush_ui::SetText(countButton, std::to_string(costBox));
  sidMat = rushWindow->BoxMaterial();
  sidCurReward = 0;
  if (const json::value* reward = eng::json::path(data, {"reward", n, "reward"});
      reward && reward->is_array() && !reward->as_array().empty())
    sidCurReward = eng::json::asInt(reward->as_array().front());
  ShowBoxGood(matCounter, sidMat);
  ShowBoxGood(matButton, sidMat);
  rush_ui::SetText(counter, std::to_string(rush_ui::Held(sidMat)));

  InitPuzzles();
  curTry = eng::Prefs::GetInt(kLastKick, 0);
  // The saved count holds only for the week of the last opening. If the player opened twice in
  // week 1 and comes back in week 2, the saved time fails this test and the count goes from 2 to
  // 0, so the tries list starts from its beginning.
  if (!rushWindow->CheckCurWeekTime(eng::Prefs::GetInt(kTimeOfLastKick, 0))) {
    curTry = 0;
    eng::Prefs::SetInt(kLastKick, 0);
  }
  InitTries();
  CanOpen();
}

void RushBox::BetweenWeeks(int week) {
  if (boxBlock) boxBlock->setLocalPosition(POS_BOX_CD);
  if (timerBlock) timerBlock->setLocalPosition(POS_TIMER_CD);
  rush_ui::Show(openButton, false);
  rush_ui::ShowWidget(box, false);
  rush_ui::ShowWidget(cardView, true);
  // The three weeks go round: week 1 shows the card of week 2, week 2 that of week 3, and week 3
  // that of week 1.
  const std::string next = std::to_string(week % 3 + 1);
  if (const json::value* view = eng::json::path(data, {"reward", next}))
    ShowBoxView(cardView, eng::json::getString(*view, "bsview"));
  rush_ui::SetText(description, Text(kBetweenWeeks));
  const int left = rushWindow ? rushWindow->CalcLeftTimeToStart() : 0;
  if (left < 1) {
    // No week start ahead and the event's end passed: nothing to count down to, and no new week.
    eng::log::info("RushBox: no rush week lies ahead");
    // An older countdown could otherwise still run its callback on this layout.
    StopCoroutine("WaitToBlockk");
    rush_ui::ShowWidget(timer, false);
    return;
  }
  StartCountdown(left, [this] { WeekStart(); });
}

void RushBox::ActiveLayout() {
  if (boxBlock) boxBlock->setLocalPosition(DEF_POS_BOX);
  if (timerBlock) timerBlock->setLocalPosition(DEF_POS_TIMER);
  rush_ui::ShowWidget(cardView, false);
  rush_ui::ShowWidget(box, true);
  rush_ui::SetText(description, Text(kActiveWeek));
}

void RushBox::InitPuzzles() {
  const json::value* pieces =
      eng::json::path(data, {"chest", std::to_string(Week()), "puzzleElem", "materials"});
  const json::array* list = pieces && pieces->is_array() ? &pieces->as_array() : nullptr;
  if (!list || list->size() != MAX_PAZZLES)
    eng::log::error("RushBox: week " + std::to_string(Week()) + " does not list six puzzle pieces");
  // Goes on even when the list is not of length six: with four entries, slots 4 and 5 get sid 0
  // and stay invisible. Each entry is itself a list, whose first element is the piece's sid. A
  // piece not yet held is hidden by its alpha, so FadeIn can bring it up later.
  for (int i = 0; i < MAX_PAZZLES; ++i) {
    const json::value* piece = list && i < static_cast<int>(list->size()) ? &(*list)[i] : nullptr;
    puzzlesSids[i] = piece && piece->is_array() && !piece->as_array().empty()
                         ? eng::json::asInt(piece->as_array().front())
                         : 0;
    eng::ui::Sprite* slot = puzzles[i];
    if (!slot) continue;
    ShowBoxGood(slot, puzzlesSids[i]);
    SetBoxAlpha(slot, puzzlesSids[i] && rush_ui::Held(puzzlesSids[i]) >= 1 ? 1.f : 0.f);
  }
}

void RushBox::InitTries() {
  tryRusults.clear();
  const json::value* tries = eng::json::path(data, {"chest", std::to_string(Week()), "tries", "material"});
  if (!tries || !tries->is_array()) return;
  // The record counts pieces from 1 and the slots count from 0: a 4 in the list becomes slot 3,
  // which is puzzle4.
  for (const json::value& t : tries->as_array()) tryRusults.push_back(eng::json::asInt(t) - 1);
}

// Gives the slot the coming opening will fill, or -1 when the list has ended or names a piece out
// of range. It changes nothing, so CanOpen, OnBoxOpen and OnBoxShakeComplete can each ask again;
// curTry 0 stands for the first opening.
int RushBox::NextSlot() const {
  if (curTry < 0 || curTry >= static_cast<int>(tryRusults.size())) {
    eng::log::error("RushBox: the tries list of week " + std::to_string(Week()) + " has no entry for opening " +
                    std::to_string(curTry + 1));
    return -1;
  }
  const int slot = tryRusults[curTry];
  if (slot < 0 || slot >= MAX_PAZZLES) {
    eng::log::error("RushBox: opening " + std::to_string(curTry + 1) + " names piece " + std::to_string(slot + 1) +
                    ", not one of 1 to 6");
    return -1;
  }
  return slot;
}

// True once at least one of each piece is held. It looks at the stock at the moment of the call,
// so the answer can change within OnBoxShakeComplete when the new piece is added.
bool RushBox::IsRewardRecive() const {
  for (int sid : puzzlesSids)
    if (rush_ui::Held(sid) == 0) return false;
  return true;
}

// Undoes what an opening leaves on the chest: the open picture, the move to kOpenPlace and the
// scale, which is 1.2 after the shake and 0 after OnPuzzleShow.
void RushBox::ResetChest() {
  if (!box) return;
  box->setSpriteName(kClosedChest);
  box->gameObject()->setLocalPosition({0, 0, 0});
  box->gameObject()->setLocalScale({1, 1, 1});
}

void RushBox::CanOpen() {
  rush_ui::SetText(counter, std::to_string(rush_ui::Held(sidMat)));
  const bool complete = IsRewardRecive();
  // The opening's light goes; the glow below comes back only when the chest can open again.
  ClearEffects();
  if (rush_ui::Held(sidMat) < costBox || complete) {
    rush_ui::Show(openButton, true);
    if (buttonSprite) buttonSprite->setSpriteName(kGreyButton);
    ResetChest();
  } else {
    rush_ui::Show(openButton, true);
    if (buttonSprite) buttonSprite->setSpriteName(kYellowButton);
    rush_ui::ShowWidget(box, true);
    // The sprite still shows the open chest only when an opening has just ended, so the glow marks
    // that the next one can be paid for. The test must come before ResetChest, which sets the
    // closed picture.
    if (box && box->spriteName() != kClosedChest) AddEffect(orangeGlow);
    ResetChest();
  }
  // The button keeps a normal sprite name of its own, which has to follow the grey or yellow
  // picture chosen above.
  if (eng::ui::Button* b = openButton ? openButton->GetComponent<eng::ui::Button>() : nullptr)
    b->normalSprite = buttonSprite ? buttonSprite->spriteName() : std::string();
  const bool active = rushWindow && rushWindow->IsActiveWeek();
  // An opening the tries list names no piece for keeps the chest shut (logged by NextSlot).
  if (complete || !active || NextSlot() < 0) rush_ui::Show(openButton, false);
}

void RushBox::OnBoxOpen() {
  // Further taps during the animation are dropped, so one opening cannot start a second and pay
  // twice.
  if (opening_) return;
  if (rush_ui::Held(sidMat) >= costBox && NextSlot() >= 0) {
    opening_ = true;
    rush_ui::Show(openButton, false);
    rush_ui::Show(fade, true);
    PrepareToOpen();
    return;
  }
  if (!counter) return;
  eng::GameObject* c = counter->gameObject();
  // The running bounce is stopped first, so quick taps each start again from the 0.8 scale.
  // Nothing is paid on this path.
  eng::Tweens::Stop(c);
  c->setLocalScale({0.8f, 0.8f, 1});
  eng::Tweens::ScaleTo(c, {1, 1.25f, 1}, 2).ease(eng::Ease::OutElastic).owner(this);
}

void RushBox::PrepareToOpen() {
  if (pazzle) pazzle->gameObject()->setLocalScale({0, 0, 0});
  if (!box) return;
  ClearEffects();
  // Lifts the chest above its neighbours while it moves and shakes; OnBoxShakeComplete puts it
  // back.
  box->setDepth(baseDepth_ + kRushRaise);
  eng::Tweens::MoveTo(box->gameObject(), kOpenPlace, kMoveSeconds, eng::Space::Local)
      .ease(eng::Ease::OutQuad)
      .owner(this)
      .onComplete([this] { OnPrepareComplete(); });
}

void RushBox::OnPrepareComplete() {
  if (!box) return;
  eng::GameObject* go = box->gameObject();
  eng::Tweens::PunchRotation(go, {0, 0, 12}, kShakeSeconds).name("shake").owner(this);
  // The chest already stands at kOpenPlace, so this move shows nothing and serves as the timer
  // that ends the shake after kShakeSeconds.
  eng::Tweens::MoveTo(go, kOpenPlace, kShakeSeconds, eng::Space::Local)
      .ease(eng::Ease::OutQuad)
      .owner(this)
      .onComplete([this] { OnBoxShakeComplete(); });
}

void RushBox::OnBoxShakeComplete() {
  // Asked again because the slot is not carried over from the tap. If there is none now, the
  // opening is given up before anything is paid.
  const int slot = NextSlot();
  if (!box || slot < 0) {
    opening_ = false;
    CanOpen();
    return;
  }
  eng::GameObject* chest = box->gameObject();
  box->setDepth(baseDepth_);
  rush_ui::Show(fade, false);
  // Stopped by name, and the angle set to zero, since a shake cut short can leave the chest
  // tilted.
  eng::Tweens::Stop(chest, "shake");
  chest->setLocalEulerAngles({0, 0, 0});
  AddEffect(orange);
  chest->setLocalScale({1.2f, 1.2f, 1});
  box->setSpriteName(kOpenChest);
  const int piece = puzzlesSids[slot];
  if (pazzle) {
    eng::GameObject* p = pazzle->gameObject();
    p->setPosition(chest->position());
    production_ui::ShowItem(pazzle, std::to_string(piece), 128, 128);
    p->setLocalScale({0, 0, 0});
  }
  if (Stock* stock = Stock::instance()) {
    // The material is taken here and not at the tap, together with the gift of the piece. The set
    // is tested after the piece is added, so the sixth different piece brings the reward in the
    // same step. All this comes before the piece's animation, which only shows what the stock
    // already holds.
    stock->Take(sidMat, costBox);
    stock->Add(piece, 1, false);
    if (IsRewardRecive() && sidCurReward) stock->Add(sidCurReward, 1, false);
  }
  // Raised only after the slot was read from the old value. From here on, the opening just made is
  // curTry - 1.
  ++curTry;
  eng::Prefs::SetInt(kLastKick, curTry);
  eng::Prefs::SetInt(kTimeOfLastKick, rush_ui::Now());
  Rush* building = nullptr;
  if (App* app = App::instance(); app && app->pickedUnit) building = app->pickedUnit->GetComponent<Rush>();
  // The report waits some seconds, and a coroutine of this panel would be stopped by OnDisable if
  // the player closed the window meanwhile.
  if (building && building->isActiveAndEnabled())
    building->StartCoroutine(ReportChestBuy(), "CheckQuest");
  else
    eng::log::warning("RushBox: no rush building picked; the chest's quest report is left out");
  rush_ui::SetText(counter, std::to_string(rush_ui::Held(sidMat)));
  // Without the flying sprite its two tweens are skipped, and the chain goes straight to the slot.
  if (!pazzle) {
    OnHidePuzzle();
    return;
  }
  eng::GameObject* p = pazzle->gameObject();
  const eng::Vec3 at = p->localPosition();
  eng::Tweens::MoveTo(p, {at.x, at.y + 10, at.z}, 1, eng::Space::Local).owner(this);
  eng::Tweens::ScaleTo(p, {1, 1, 1}, 1).owner(this).onComplete([this] { OnPuzzleShow(); });
}

void RushBox::OnPuzzleShow() {
  // The chest vanishes while the piece shrinks; ResetChest, called from CanOpen, brings it back to
  // full size.
  if (box) box->gameObject()->setLocalScale({0, 0, 0});
  if (!pazzle) {
    OnHidePuzzle();
    return;
  }
  eng::Tweens::ScaleTo(pazzle->gameObject(), {0, 0, 0}, 0.5f)
      .ease(eng::Ease::InExpo)
      .owner(this)
      .onComplete([this] { OnHidePuzzle(); });
}

void RushBox::OnHidePuzzle() {
  // curTry already counts this opening: after the first it is 1, so entry 0 names the slot to
  // fill.
  const int slot = curTry >= 1 && curTry - 1 < static_cast<int>(tryRusults.size()) ? tryRusults[curTry - 1] : -1;
  eng::ui::Sprite* target = slot >= 0 && slot < MAX_PAZZLES ? puzzles[slot] : nullptr;
  if (!target) {
    opening_ = false;
    CanOpen();
    CheckReward();
    return;
  }
  ShowBoxGood(target, puzzlesSids[slot]);
  // Two tweens of one second run side by side: the end of the fade frees the chest for the next
  // opening, and the end of the scaling checks the full set.
  FadeIn(target, 1, eng::Ease::Linear, 0, [this] {
    opening_ = false;
    CanOpen();
  });
  eng::GameObject* go = target->gameObject();
  go->setLocalScale({0, 0, 0});
  eng::Tweens::ScaleTo(go, {1, 1, 1}, 1).ease(eng::Ease::OutElastic).owner(this).onComplete([this] {
    CheckReward();
  });
}

void RushBox::CheckReward() {
  // The reward went into the stock in OnBoxShakeComplete; this starts its flight to the target
  // card.
  if (IsRewardRecive() && sidCurReward) MakeFly(sidCurReward, targetCard ? targetCard->gameObject() : nullptr);
}

void RushBox::MakeFly(int sid, eng::GameObject* place) { rush_ui::FlyReward(sid, place); }

void RushBox::StartCountdown(int left, std::function<void()> callback) {
  // Countdowns and the wait in WeekStart share this one name, so starting either replaces
  // whichever was running.
  StopCoroutine("WaitToBlockk");
  rush_ui::ShowWidget(timer, true);
  StartCoroutine(WaitToBlockk(left, std::move(callback)), "WaitToBlockk");
}

eng::Routine RushBox::WaitToBlockk(int left, std::function<void()> callback) {
  leftTime = left;
  // A countdown that starts at its end still takes a second: its callback sets up the panel again,
  // which must not come round to this same countdown within the same moment.
  if (leftTime <= 1) co_await eng::Wait(1);
  // Stops with one second left: a start value of 5 shows 5, 4, 3 and 2 and calls back after four
  // seconds.
  while (leftTime > 1) {
    rush_ui::SetText(timer, TimeConverter::timeToDays(leftTime));
    co_await eng::Wait(1);
    --leftTime;
  }
  callback();
}

void RushBox::WeekEnded() { BetweenWeeks(Week()); }

void RushBox::WeekStart() {
  // A depth above 100 is taken as one raised by an opening and lowered by the same amount, so 105
  // becomes 5.
  if (box && box->depth() > kRushRaise) box->setDepth(box->depth() - kRushRaise);
  rush_ui::Show(fade, false);
  StopCoroutine("WaitToBlockk");
  StartCoroutine(WaitForWeek(), "WaitToBlockk");
}

eng::Routine RushBox::WaitForWeek() {
  // The countdown ends a second before the start, and a week runs only from the second after it
  // (the comparisons are strict): the panel is set up once the week runs, or after a few seconds.
  for (int i = 0; i < kWeekStartWait && rushWindow && !rushWindow->IsActiveWeek(); ++i) co_await eng::Wait(1);
  ActiveLayout();
  // If the week still does not run after the wait, InitForWeek turns the active layout back into
  // the waiting one.
  InitForWeek();
}

void RushBox::AddEffect(eng::GameObject* tmpl) {
  if (!tmpl || !box) return;
  eng::GameObject* fx = eng::Instantiate(tmpl, box->gameObject());
  // ClearEffects finds the lights by this name among the chest's children, so both must use the
  // same constant.
  fx->setName(kRushEffectName);
  fx->setLocalPosition({0, 0, 0});
  fx->SetActive(true);
}

void RushBox::ClearEffects() {
  if (!box) return;
  for (eng::GameObject* child : box->gameObject()->children())
    if (child->name() == kRushEffectName) {
      // Switched off first, so the light is gone from view at once, whenever the object itself is
      // removed.
      child->SetActive(false);
      eng::Destroy(child);
    }
}

// Brings the panel to rest from whatever step of an opening it was in. The chest's place, picture
// and scale are not restored here; ResetChest does that when InitForWeek next runs.
void RushBox::SetDefaultState() {
  if (box) {
    eng::Tweens::Stop(box->gameObject());
    box->gameObject()->setLocalEulerAngles({0, 0, 0});
    box->setDepth(baseDepth_);
  }
  if (pazzle) {
    eng::Tweens::Stop(pazzle->gameObject());
    pazzle->gameObject()->setLocalScale({0, 0, 0});
  }
  for (eng::ui::Sprite* slot : puzzles)
    if (slot) {
      eng::Tweens::Stop(slot->gameObject());
      // OnHidePuzzle grows a slot from scale 0, and stopping that tween midway would leave the
      // slot small.
      slot->gameObject()->setLocalScale({1, 1, 1});
    }
  ClearEffects();
  opening_ = false;
}

void RushBox::FadeIn(eng::ui::Widget* w, float time, eng::Ease curve, float startAlpha,
                     std::function<void()> onComplete) {
  if (!w) return;
  // A negative startAlpha keeps the widget's present alpha; OnHidePuzzle passes 0, so the piece
  // appears from nothing.
  if (startAlpha >= 0) w->setAlpha(startAlpha);
  eng::Tweens::FadeTo(w->gameObject(), 1, time, false)
      .ease(curve)
      .owner(w)
      .onComplete([done = std::move(onComplete)] {
        if (done) done();
      });
}

// Starts from whatever alpha the widget has now. As in FadeIn, a null widget means onComplete is
// not called, and onComplete itself may be empty.
void RushBox::FadeOut(eng::ui::Widget* w, float time, eng::Ease curve, std::function<void()> onComplete) {
  if (!w) return;
  eng::Tweens::FadeTo(w->gameObject(), 0, time, false)
      .ease(curve)
      .owner(w)
      .onComplete([done = std::move(onComplete)] {
        if (done) done();
      });
}

}  // namespace sky
