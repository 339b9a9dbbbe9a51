/*
 * Plays one rush flight from the choice panel to the closing of the reward window. RushChooseFly
 * checks the record, switches the window to the flight and hands RushFly the number of obstacles.
 * RushFly builds the cards and points, then moves by callbacks: the ship's tween ends and the
 * point shows its obstacle, after which either a card strikes or a skip is bought, and both ways
 * meet in OnHitComplete, which starts the next leg or finishes. curObstacle and curCard carry the
 * state between these steps, so a callback that never arrives leaves the flight standing. Clear
 * has to run before a new flight is built, since it drops the pending start, the tweens and the
 * old objects.
 */
#include "social/rush/rush_fly.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "core/app.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "quests/quest_manager.h"
#include "quests/quest_reward_window.h"
#include "social/rush/rush_box.h"
#include "social/rush/rush_cards.h"
#include "social/rush/rush_records.h"
#include "social/rush/rush_ui.h"
#include "social/rush/rush_window.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using window_services::Text;

namespace {

// The result points into v, so it lives only as long as v stays alive and unchanged. A missing
// path and a value of another type both give null, and callers treat that as an empty list.
const json::array* ArrayAt(const json::value& v, std::initializer_list<std::string_view> keys) {
  const json::value* found = eng::json::path(v, keys);
  return found && found->is_array() ? &found->as_array() : nullptr;
}

// The entries of a "reward" object: item id to count; keys or counts that are no numbers are skipped.
std::map<int, int> RewardOf(const json::value* reward) {
  std::map<int, int> out;
  if (!reward || !reward->is_object()) return out;
  for (const auto& [key, count] : reward->as_object()) {
    const std::optional<std::int64_t> sid = eng::json::parseInt64(key);
    if (!sid) {
      eng::log::error("RushFly: a room reward names " + std::string(key) + ", no item id; skipped");
      continue;
    }
    out[static_cast<int>(*sid)] = eng::json::asInt(count);
  }
  return out;
}

// The shift is relative, so each raise needs one equal lowering, or the widget drifts in depth
// from flight to flight.
void SetDepth(eng::ui::Widget* w, int delta) {
  if (w) w->setDepth(w->depth() + delta);
}

// The test makes a second call harmless: with a raise of 100, a widget at 105 goes to 5, and the
// next call leaves it at 5. This holds for widgets whose resting depth is not above the raise.
void LowerIfRaised(eng::ui::Widget* w, int raise) {
  if (w && w->depth() > raise) w->setDepth(w->depth() - raise);
}

// The record's rooms are keyed by text. 3 obstacles give "1"; any other count, such as 8, gives
// "2".
std::string RoomOf(int count) { return count == RushFly::COUNT_SMALL_FLY ? "1" : "2"; }

}  // namespace

// ---- a point ----

void RushFlyPoint::VisitFields(eng::FieldVisitor& v) { v.Field("background", background); }

// All points of a flight get the same target picture, so just one point at a time may be showing
// its obstacle. index is the place in the record's lists, not the place in the row.
void RushFlyPoint::Initialization(int sid_, eng::ui::Sprite* target_, eng::Vec3 targetPos_,
                                  std::function<void()> showFinished_, int index) {
  sid = sid_;
  target = target_;
  targetPos = targetPos_;
  showFinished = std::move(showFinished_);
  indexInJson = index;
}

void RushFlyPoint::Current() {
  if (background) background->setSpriteName(kCurrent);
}

void RushFlyPoint::Complete() {
  if (background) background->setSpriteName(kPassed);
}

// Grows the shared picture out of this point and moves it to targetPos. Running tweens are stopped
// first, because the shrinking of the previous obstacle works on the same object and would fight
// the new scale.
void RushFlyPoint::ShowObstacle() {
  if (!target) return;
  eng::GameObject* go = target->gameObject();
  eng::Tweens::Stop(go);
  go->setPosition(gameObject()->position());
  go->setLocalScale({0, 0, 0});
  production_ui::ShowItem(target, std::to_string(sid), target->width(), target->height());
  target->setDepth(target->depth() + kRaise);
  eng::Tweens::MoveTo(go, targetPos, 1, eng::Space::Local).ease(eng::Ease::InOutCubic).owner(this);
  // Only the scale tween reports back. Both tweens last 1 second, so the picture has also arrived
  // when OnShown runs; if the durations are changed, keep them equal.
  eng::Tweens::ScaleTo(go, {1, 1, 1}, 1).ease(eng::Ease::InOutCubic).owner(this).onComplete([this] { OnShown(); });
}

void RushFlyPoint::OnShown() {
  LowerIfRaised(target, kRaise);
  if (showFinished) showFinished();
}

// A point destroyed while its obstacle is still appearing would leave the shared picture raised
// for the next flight. Of three points destroyed with the picture at 105, the first brings it to 5
// and the others find nothing to lower.
void RushFlyPoint::OnDestroy() { LowerIfRaised(target, kRaise); }

// ---- a card ----

void RushItem::VisitFields(eng::FieldVisitor& v) { v.Field("background", background); }

void RushItem::Initialization(int sid_, bool exist_, eng::Vec3 target_, std::function<void()> onHitComplete,
                              std::function<void()> hit) {
  sid = sid_;
  exist = exist_;
  target = target_;
  OnHitComplete = std::move(onHitComplete);
  Hit = std::move(hit);
  production_ui::ShowItem(background, std::to_string(sid), background ? background->width() : 0,
                          background ? background->height() : 0);
  rush_ui::SetGrey(background, !exist);
  StartCoroutine(InitLater(), "Init");
}

// startPosition must be read after the layout but before the card first moves. The earliest move
// comes after the 0.5 s start delay, the ship's 1.2 s and the obstacle's 1 s, well past this 0.2 s
// wait.
eng::Routine RushItem::InitLater() {
  co_await eng::Wait(kInitDelay);  // the row has laid itself out by then
  Init();
}

void RushItem::Init() { startPosition = gameObject()->localPosition(); }

void RushItem::SetDepthBy(int delta) {
  SetDepth(gameObject()->GetComponent<eng::ui::Widget>(), delta);
  SetDepth(background, delta);
}

// The hit button is shown together with this move, so the player may strike before the 2 seconds
// are over.
void RushItem::PrepareToAtack() {
  eng::GameObject* go = gameObject();
  SetDepthBy(kRaise);
  eng::Tweens::MoveTo(go, PrepeareToAtack, timeStart, eng::Space::Local).ease(eng::Ease::InOutQuad).owner(this);
  eng::Tweens::ScaleTo(go, {kRaisedScale, kRaisedScale, 1}, timeScaleAtack).ease(eng::Ease::InOutQuad).owner(this);
}

void RushItem::HitTarget() {
  eng::GameObject* go = gameObject();
  // Ends the raise if it is still running; otherwise two moves would pull the card at once. The
  // card then strikes from wherever it is, at whatever scale it has reached.
  eng::Tweens::Stop(go);
  eng::Tweens::MoveTo(go, target, timeAtack, eng::Space::Local).ease(eng::Ease::InOutBack).owner(this).onComplete([this] {
    // The obstacle shrinks while the card flies home. The shrink takes 1 s and the return 2 s, so
    // the picture is gone before Finish lets the next obstacle begin.
    if (Hit) Hit();
    TweenPositionAfterAttack();
  });
}

void RushItem::TweenPositionAfterAttack() {
  eng::GameObject* go = gameObject();
  // The flight goes on when this move ends; the scale tween beside it has no callback, so
  // timeScaleBack should not exceed timeBack.
  eng::Tweens::MoveTo(go, startPosition, timeBack, eng::Space::Local).ease(eng::Ease::InOutCubic).owner(this)
      .onComplete([this] { Finish(); });
  eng::Tweens::ScaleTo(go, {1, 1, 1}, timeScaleBack).ease(eng::Ease::InOutCubic).owner(this);
}

// Clearing exist keeps showFinished from choosing this card again, while another ready card with
// the same sid can still serve. The callback comes last because it moves the flight on, and the
// card should be back in its resting state by then.
void RushItem::Finish() {
  exist = false;
  SetDepthBy(-kRaise);
  rush_ui::SetGrey(background, true);
  if (OnHitComplete) OnHitComplete();
}

// ---- the flight ----

void RushFly::VisitFields(eng::FieldVisitor& v) {
  // rushWindow is not among these fields, so it has to be set separately before Initialization,
  // which otherwise works on an empty record and returns false.
  v.Field("Box", Box);
  v.Field("Cards", Cards);
  v.Field("Title", Title);
  v.Field("gridCards", gridCards);
  v.Field("gridPoints", gridPoints);
  v.Field("point", point);
  v.Field("cardItem", cardItem);
  v.Field("cardTarget", cardTarget);
  v.Field("targetHit", targetHit);
  v.Field("targetStartPosition", targetStartPosition);
  v.Field("ship", ship);
  v.Field("StartShipPosition", StartShipPosition);
  v.Field("ShipOffset", ShipOffset);
  v.Field("PrepeareToAtack", PrepeareToAtack);
  v.Field("hitButton", hitButton);
  v.Field("skipButton", skipButton);
  v.Field("skipButtonSprite", skipButtonSprite);
  v.Field("hitLabel", hitLabel);
  v.Field("skipLabel", skipLabel);
  v.Field("skipCostLabel", skipCostLabel);
}

void RushFly::Awake() {
  production_ui::OnButton(hitButton, [this] { HitTarget(); });
  production_ui::OnButton(skipButton, [this] { SkipTarget(); });
}

// Checks the whole obstacle list, not just count entries, because the draw may pick any index.
// With ten cards, nine entries in sid1 and eight in sid2, a flight of 8 is refused: index 8 could
// be drawn and has no card named for it.
std::string RushFly::CannotFly(const json::value& record, int count) {
  const json::array* cardList = ArrayAt(record, {"cards"});
  if (!cardList || cardList->size() < std::size_t(MAX_CARDS))
    return "the record lists " + std::to_string(cardList ? cardList->size() : 0) + " of its ten cards";
  const json::array* sid1 = ArrayAt(record, {"obstacle", "sid1"});
  const json::array* sid2 = ArrayAt(record, {"obstacle", "sid2"});
  const std::size_t obstacles = sid1 ? sid1->size() : 0, needs = sid2 ? sid2->size() : 0;
  if (obstacles < std::size_t(count))
    return "the record holds " + std::to_string(obstacles) + " obstacles for a flight of " + std::to_string(count);
  // Every obstacle that may be drawn needs its card.
  if (needs < obstacles)
    return "the record names the cards of " + std::to_string(needs) + " of its " + std::to_string(obstacles) +
           " obstacles";
  return {};
}

// Clear runs before the check, so a refused call still removes the earlier flight. data holds the
// flight's own copy of the record, which keeps the indices stored in the points valid until the
// end.
bool RushFly::Initialization(int count) {
  Clear();
  data = rushWindow ? rushWindow->GetData() : json::value();
  if (const std::string why = CannotFly(data, count); !why.empty()) {
    eng::log::error("RushFly: no flight: " + why);
    return false;
  }
  // Three points at 160 span 480 units, eight at 80 span 640.
  if (eng::ui::Grid* g = gridPoints ? gridPoints->GetComponent<eng::ui::Grid>() : nullptr)
    g->cellWidth = count == COUNT_SMALL_FLY ? 160.f : 80.f;
  curObstacle = 0;
  countBlocks = count;
  const std::string room = RoomOf(count);
  const json::value* name = eng::json::path(data, {"rooms", room, "name"});
  rush_ui::SetText(Title, Text(name ? eng::json::asString(*name) : std::string()));
  const json::array* trObst = ArrayAt(data, {"rooms", room, "trObst"});
  obstacleTreasure = trObst && !trObst->empty() ? eng::json::asString(trObst->front()) : std::string();
  treasureFinal.clear();
  // The final reward is settled here, at the start, and handed out at the end, so a week that ends
  // during the flight does not change it. The room's fixed reward needs an active week and a
  // reward not yet received; otherwise a treasure is generated from the first trRoom entry. If
  // neither source yields anything, the map stays empty.
  if (!rushWindow || !rushWindow->IsActiveWeek() || rushWindow->IsRewardRecived()) {
    const json::array* trRoom = ArrayAt(data, {"rooms", room, "trRoom"});
    Treasures* treasures = Treasures::instance();
    if (trRoom && !trRoom->empty() && treasures)
      treasureFinal = treasures->Generate(eng::json::asString(trRoom->front()), false).value_or(std::map<int, int>());
  } else {
    treasureFinal = RewardOf(eng::json::path(data, {"rooms", room, "reward"}));
  }
  rush_ui::SetText(hitLabel, Text(kHitText));
  rush_ui::SetText(skipLabel, Text(kSkipText));
  SetSpriteShip();
  // countBlocks must be set by now, since the ship's look and the number of points depend on it.
  InitCards();
  InitPoints();
  rush_ui::Show(hitButton, false);
  rush_ui::Show(skipButton, false);
  if (ship) ship->gameObject()->setLocalPosition(StartShipPosition);
  if (cardTarget) {
    cardTarget->gameObject()->setLocalScale({0, 0, 0});
    cardTarget->setSpriteName("");
  }
  // Needs the skipCost that InitPoints has just read.
  SetSpriteToSkipButtin();
  // Clear stops this coroutine by its name, so the two strings must match.
  StartCoroutine(StartLater(), "StartFly");
  return true;
}

eng::Routine RushFly::StartLater() {
  co_await eng::Wait(kStartDelay);
  StartFly();
}

void RushFly::SetSpriteShip() {
  if (!ship) return;
  const bool small = countBlocks == COUNT_SMALL_FLY;
  ship->setSpriteName(small ? kSmallShip : kBigShip);
  ship->SetDimensions(small ? 96.f : 84.f, small ? 105.f : 118.f);
  ship->setFlip(small ? eng::ui::Flip::Nothing : eng::ui::Flip::Horizontally);
}

// A card is ready when a chosen friend stands for its item or the stock holds at least one; the
// rest are shown grey and are never picked. HitTarget later decides which of the two is spent.
void RushFly::InitCards() {
  const json::array* list = ArrayAt(data, {"cards"});
  if (!list || !cardItem || !gridCards) return;
  const RushRecord chosen = RushRecord::Load(RushRecord::kChosen);
  const eng::Vec3 grid = gridCards->localPosition();
  for (int i = 0; i < MAX_CARDS && i < static_cast<int>(list->size()); ++i) {
    const int sid = eng::json::asInt((*list)[i]);
    bool friendFor = false;
    for (const auto& [key, card] : chosen.entries()) friendFor = friendFor || card == sid;
    eng::GameObject* go = eng::Instantiate(cardItem, gridCards);
    go->setName("Card" + std::string(i < 10 ? "0" : "") + std::to_string(i));  // the grid lays out by name
    go->SetActive(true);
    RushItem* card = go->GetComponent<RushItem>();
    if (!card) continue;
    // Turns a panel-space place into the card row's space by taking off the row's position: with
    // the row at (-300, -200), the place (0, 50) becomes (300, 250). targetHit is converted the
    // same way. This presumes a row that is neither scaled nor rotated.
    card->PrepeareToAtack = PrepeareToAtack - grid;
    card->Initialization(sid, friendFor || rush_ui::Held(sid) > 0, targetHit - grid, [this] { OnHitComplete(); },
                         [this] { TweenHit(); });
    cards.push_back(card);
  }
  if (eng::ui::Grid* g = gridCards->GetComponent<eng::ui::Grid>()) g->Reposition();
}

// Shuffles indices rather than sids, so that each obstacle keeps its link to the entry of sid2 at
// the same index. The first countBlocks indices become the points, and no index is used twice in a
// flight.
void RushFly::InitPoints() {
  const json::array* sid1 = ArrayAt(data, {"obstacle", "sid1"});
  if (!sid1 || !point || !gridPoints) return;
  std::vector<int> order(sid1->size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  const std::uint32_t seed = seedOverride.value_or(static_cast<std::uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^
      std::chrono::system_clock::now().time_since_epoch().count()));
  // The standard fixes the output of mt19937 exactly, and the shuffle below is written out, so a
  // given seed gives the same order with every library. std::shuffle would not promise that.
  std::mt19937 random(seed);
  // Each pass settles the last open slot. With three entries, m = 3 swaps slot 2 with one of slots
  // 0 to 2, then m = 2 swaps slot 1 with slot 0 or itself.
  for (std::size_t m = order.size(); m >= 2; --m) {
    const std::size_t k = random() % m;
    std::swap(order[k], order[m - 1]);
  }
  for (int i = 0; i < countBlocks && i < static_cast<int>(order.size()); ++i) {
    const int index = order[i];
    const int sid = eng::json::asInt((*sid1)[index]);
    eng::GameObject* go = eng::Instantiate(point, gridPoints);
    // The position leads the name so that sorting by name keeps the drawn order. This works for
    // single digits; with more than ten points, "10" would sort before "2".
    go->setName(std::to_string(i) + " " + std::to_string(sid));
    go->SetActive(true);
    RushFlyPoint* p = go->GetComponent<RushFlyPoint>();
    if (!p) continue;
    p->Initialization(sid, cardTarget, targetStartPosition, [this] { showFinished(); }, index);
    obstacles.push_back(p);
  }
  if (eng::ui::Grid* g = gridPoints->GetComponent<eng::ui::Grid>()) g->Reposition();
  // Must follow the loop, because the price is looked up from the first point.
  skipCost = ReadSkipCost(kFirstPrice);
  rush_ui::SetText(skipCostLabel, std::to_string(skipCost));
}

// The price comes from the first point whatever obstacle is current, so a valid price holds for
// the whole flight. {"5": 4} gives 4; {"3": 10, "5": 4} gives the fallback, as the first key is
// another. With fallbacks, the first skip costs 2 and later ones 3. A price of zero is accepted.
int RushFly::ReadSkipCost(int fallback) const {
  if (obstacles.empty()) return fallback;
  const json::value* storage = App::GetJsonData("storage");
  const json::value* price =
      storage ? eng::json::path(*storage, {std::to_string(obstacles.front()->GetSid()), "price"}) : nullptr;
  if (!price || !price->is_object() || price->as_object().empty() || price->as_object().begin()->key() != "5")
    return fallback;
  const int cost = eng::json::asInt(price->as_object().begin()->value());
  if (cost < 0) {
    eng::log::error("RushFly: obstacle " + std::to_string(obstacles.front()->GetSid()) + " has a negative price");
    return fallback;
  }
  return cost;
}

// Changes the look alone; a grey button still takes presses, and SkipTarget decides whether the
// skip goes through. Holding exactly the cost shows green.
void RushFly::SetSpriteToSkipButtin() {
  if (skipButtonSprite) skipButtonSprite->setSpriteName(rush_ui::Held(kGems) < skipCost ? kGreyButton : kGreenButton);
}

void RushFly::SetHitButton() {
  rush_ui::Show(hitButton, true);
  rush_ui::Show(skipButton, false);
}

// The gem count may have changed since the button was last shown, so its colour is worked out
// again.
void RushFly::SetRubinButton() {
  rush_ui::Show(skipButton, true);
  rush_ui::Show(hitButton, false);
  SetSpriteToSkipButtin();
}

void RushFly::StartFly() {
  curObstacle = 0;
  ShipFlyToObstacle(curObstacle);
}

// Without a ship, or with an index out of range, no tween starts and the flight goes no further.
// gridPoints needs no test here, as points exist only if it was set.
void RushFly::ShipFlyToObstacle(int index) {
  if (index < 0 || index >= static_cast<int>(obstacles.size()) || !ship) return;
  RushFlyPoint* p = obstacles[index];
  p->Current();
  // Adds the row's position to the point's place within it, giving panel space. A row at (-240,
  // 100), a point at (160, 0) and an offset of (0, 40) send the ship to (-80, 140).
  const eng::Vec3 to = gridPoints->localPosition() + p->gameObject()->localPosition() + ShipOffset;
  eng::Tweens::MoveTo(ship->gameObject(), to, flyingTime, eng::Space::Local).ease(eng::Ease::Linear).owner(this)
      .onComplete([this] { FlyingCopmlete(); });
}

void RushFly::FlyingCopmlete() {
  if (curObstacle < static_cast<int>(obstacles.size())) obstacles[curObstacle]->ShowObstacle();
}

// Decides between strike and skip once the obstacle is in place. If the point was drawn from index
// 4 and sid2[4] is 812, the first ready card with sid 812 is raised and the hit button shown; with
// no such card the skip button appears.
void RushFly::showFinished() {
  if (curObstacle >= static_cast<int>(obstacles.size())) return;
  const json::array* sid2 = ArrayAt(data, {"obstacle", "sid2"});
  const int index = obstacles[curObstacle]->GetIndexInJson();
  const int need = sid2 && index < static_cast<int>(sid2->size()) ? eng::json::asInt((*sid2)[index]) : 0;
  // Reset first, so that a card from an earlier obstacle cannot be struck again.
  curCard = nullptr;
  for (RushItem* card : cards)
    if (card->isExist() && card->GetSid() == need) {
      curCard = card;
      break;
    }
  if (curCard) {
    curCard->PrepareToAtack();
    SetHitButton();
  } else {
    SetRubinButton();
  }
}

// Hiding the button at once and testing it on entry makes a second press do nothing. The friend or
// stock card is spent at the press, not when the strike lands.
void RushFly::HitTarget() {
  if (!curCard || !hitButton || !hitButton->activeSelf()) return;
  rush_ui::Show(hitButton, false);
  curCard->HitTarget();
  const int sid = curCard->GetSid();
  RushRecord chosen = RushRecord::Load(RushRecord::kChosen);
  std::string friendKey;
  for (const auto& [key, card] : chosen.entries())
    if (card == sid) {
      friendKey = key;
      break;
    }
  // A chosen friend goes before the stock card, and exactly one of them is spent. The key was
  // copied out of the loop, so erasing does not disturb the iteration.
  if (!friendKey.empty()) {
    chosen.Erase(friendKey);
    chosen.Save(RushRecord::kChosen);
    RushRecord cooldown = RushRecord::Load(RushRecord::kCooldown);
    // A cooldown already recorded for this friend is kept, not restarted.
    if (!cooldown.Get(friendKey)) cooldown.Set(friendKey, rush_ui::Now());
    cooldown.Save(RushRecord::kCooldown);
  } else if (Stock* stock = Stock::instance()) {
    stock->Take(sid, 1);
  }
}

// Has no completion callback, as the card's return moves the flight on. A callback here would
// advance it twice.
void RushFly::TweenHit() {
  if (!cardTarget) return;
  eng::Tweens::ScaleTo(cardTarget->gameObject(), {0, 0, 0}, disappearTime).ease(eng::Ease::InBack).owner(this);
}

void RushFly::SkipTarget() {
  if (!skipButton || !skipButton->activeSelf() || curObstacle >= static_cast<int>(obstacles.size())) return;
  Stock* stock = Stock::instance();
  const std::string what = std::to_string(obstacles[curObstacle]->GetSid());
  // The skip goes ahead only if this call returns true; no other step here takes the gems. On
  // refusal the button stays up for another try and the line after the block refreshes its colour.
  if (stock && stock->IsEnoughBuyValute(skipCost, kGems, StatisticType::Object, "buy", what)) {
    rush_ui::Show(skipButton, false);
    TweenSkipRubin();
  }
  SetSpriteToSkipButtin();
}

// No card is involved in a skip, so here the end of the shrink has to move the flight on. Without
// a picture there would be no tween to wait for, hence the direct call.
void RushFly::TweenSkipRubin() {
  if (!cardTarget) {
    SkipComplete();
    return;
  }
  eng::Tweens::ScaleTo(cardTarget->gameObject(), {0, 0, 0}, disappearTime).ease(eng::Ease::InBack).owner(this)
      .onComplete([this] { SkipComplete(); });
}

void RushFly::SkipComplete() { OnHitComplete(); }

// The common end of a strike and a skip. The treasure and the passed mark use curObstacle, so they
// must come before the increment. In a flight of 3 it goes 0, 1, 2, and on reaching 3 Finish runs;
// from then on the range checks turn late calls away.
void RushFly::OnHitComplete() {
  if (curObstacle >= static_cast<int>(obstacles.size())) return;
  GenerateTreasureCurObstacle();
  obstacles[curObstacle]->Complete();
  skipCost = ReadSkipCost(kLaterPrice);
  rush_ui::SetText(skipCostLabel, std::to_string(skipCost));
  ++curObstacle;
  if (curObstacle < static_cast<int>(obstacles.size()))
    ShipFlyToObstacle(curObstacle);
  else
    Finish();
}

void RushFly::GenerateTreasureCurObstacle() {
  Treasures* treasures = Treasures::instance();
  Stock* stock = Stock::instance();
  if (!treasures || !stock || obstacleTreasure.empty()) return;
  const std::map<int, int> drop = treasures->Generate(obstacleTreasure, false).value_or(std::map<int, int>());
  // The stock is credited before the icons fly, so leaving during the animation loses nothing.
  stock->AddAll(drop);
  for (const auto& [sid, count] : drop) MakeFly(sid, obstacles[curObstacle]->gameObject());
}

void RushFly::MakeFly(int sid, eng::GameObject* place) { rush_ui::FlyReward(sid, place); }

// With a window present, the reward is handed to it and not added to the stock here; paying in
// both places would double it.
void RushFly::Finish() {
  WindowManager* wm = WindowManager::instance();
  QuestRewardWindow* window = wm ? wm->questRewardWindow() : nullptr;
  if (!window) {
    // A scene without the window still pays.
    eng::log::error("RushFly: no reward window; the flight's reward is paid at once");
    if (Stock* stock = Stock::instance()) stock->RecieveReward(treasureFinal);
    OnCloseRewardWindow(nullptr);
    return;
  }
  // Drops any earlier subscription, so one closing cannot be handled twice.
  StopListening();
  window->Initialization("", treasureFinal, true, false);
  window->gameObject()->SetActive(true);
  rewardWindow_ = window;
  // A nonzero token is what Finishing reports, so it must be set just while the close is awaited.
  rewardToken_ = window->CloseWindowEvent.Add([this](Window* sender) { OnCloseRewardWindow(sender); });
}

// The window may be gone by now, in which case the handle gives null and there is nothing to
// unsubscribe from. The token is cleared either way, so repeated calls are harmless.
void RushFly::StopListening() {
  if (Window* w = rewardWindow_.get(); w && rewardToken_) w->CloseWindowEvent.Remove(rewardToken_);
  rewardToken_ = 0;
  rewardWindow_ = nullptr;
}

void RushFly::OnCloseRewardWindow(Window*) {
  // Unsubscribes before switching tabs, since the switch may disable this panel and come back
  // through OnDisable.
  StopListening();
  if (rushWindow) {
    // The box is offered when the week is active, its reward is still open and a box can be
    // bought; in all other cases the player returns to the cards. The quest action below is
    // reported in both cases.
    if (!rushWindow->IsRewardRecived() && rushWindow->CanBuyBox() && rushWindow->IsActiveWeek()) {
      rushWindow->ToBox();
    } else {
      rushWindow->ToCards();
    }
  }
  if (QuestManager* quests = QuestManager::instance()) quests->CheckAction("rush", "finish", "2931", 0.5);
}

// Also stops what would act after the teardown: the delayed start and the tweens of the ship and
// the obstacle picture, which outlive a flight and are used again.
void RushFly::Clear() {
  StopCoroutine("StartFly");
  if (ship) eng::Tweens::Stop(ship->gameObject());
  if (cardTarget) {
    eng::Tweens::Stop(cardTarget->gameObject());
    cardTarget->gameObject()->setLocalScale({0, 0, 0});
  }
  for (RushItem* card : cards) {
    // Deactivated first, so the card is off at once, whenever the destruction takes effect.
    card->gameObject()->SetActive(false);
    eng::Destroy(card->gameObject());
  }
  for (RushFlyPoint* p : obstacles) {
    p->gameObject()->SetActive(false);
    eng::Destroy(p->gameObject());
  }
  cards.clear();
  obstacles.clear();
  // curCard points at an element of cards and must be dropped together with them.
  curCard = nullptr;
  curObstacle = 0;
}

// If the reward window is still open, its closing no longer switches the tab or reports the quest
// action.
void RushFly::OnDisable() {
  // A flight left early keeps what it paid and spent; its reward is not given.
  StopListening();
  Clear();
}

// ---- the choice ----

void RushChooseFly::VisitFields(eng::FieldVisitor& v) {
  v.Field("smallDesReward", smallDesReward);
  v.Field("bigDesReward", bigDesReward);
  v.Field("smallCountObst", smallCountObst);
  v.Field("smallObstDes", smallObstDes);
  v.Field("bigCountObst", bigCountObst);
  v.Field("bigObstDes", bigObstDes);
  v.Field("rushFlyTab", rushFlyTab);
  v.Field("smallTitle", smallTitle);
  v.Field("bigTitle", bigTitle);
  v.Field("smallReward", smallReward);
  v.Field("smallRewardCount", smallRewardCount);
  v.Field("bigReward", bigReward);
  v.Field("bigRewardCount", bigRewardCount);
  v.Field("smallBS", smallBS);
  v.Field("bigBS", bigBS);
  v.Field("smallButtonLabel", smallButtonLabel);
  v.Field("bigButtonLabel", bigButtonLabel);
  v.Field("smallRewardIcon", smallRewardIcon);
  v.Field("bigRewardIcon", bigRewardIcon);
  v.Field("Title", Title);
  v.Field("smallButton", smallButton);
  v.Field("bigButton", bigButton);
}

void RushChooseFly::Awake() {
  production_ui::OnButton(smallButton, [this] { OnSmall(); });
  production_ui::OnButton(bigButton, [this] { OnBig(); });
}

// Filled anew at each showing, because the record and the received state may have changed since
// the last one.
void RushChooseFly::OnEnable() { Fill(); }

void RushChooseFly::Fill() {
  data = rushWindow ? rushWindow->GetData() : json::value();
  rush_ui::SetText(Title, Text(kTitle));
  rush_ui::SetText(smallReward, Text(kRewardCaption));
  rush_ui::SetText(bigReward, Text(kRewardCaption));
  rush_ui::SetText(smallButtonLabel, Text(kButton));
  rush_ui::SetText(bigButtonLabel, Text(kButton));
  if (smallBS) smallBS->setSpriteName(RushFly::kSmallShip);
  if (bigBS) bigBS->setSpriteName(RushFly::kBigShip);
  rush_ui::SetText(smallObstDes, Text(kSmallDescription));
  rush_ui::SetText(bigObstDes, Text(kBigDescription));
  FillRoom("1", smallTitle, smallCountObst, smallRewardCount, smallRewardIcon);
  FillRoom("2", bigTitle, bigCountObst, bigRewardCount, bigRewardIcon);
  // Without a window the reward counts as not received, so both reward blocks stay visible.
  const bool received = rushWindow && rushWindow->IsRewardRecived();
  rush_ui::Show(smallDesReward, !received);
  rush_ui::Show(bigDesReward, !received);
}

// A missing room is logged and leaves its labels as they were, while the other room is still
// filled.
void RushChooseFly::FillRoom(const char* room, eng::ui::Label* title, eng::ui::Label* count,
                             eng::ui::Label* rewardCount, eng::ui::Sprite* rewardIcon) {
  const json::value* r = eng::json::path(data, {"rooms", room});
  if (!r) {
    eng::log::error(std::string("RushChooseFly: the record has no room ") + room);
    return;
  }
  rush_ui::SetText(title, Text(eng::json::getString(*r, "name")));
  // This is the record's own text; the length of the flight comes from SMALL and BIG.
  const json::value* n = eng::json::find(*r, "count");
  rush_ui::SetText(count, n ? eng::json::asString(*n) : std::string());
  const json::value* reward = eng::json::find(*r, "reward");
  if (reward && reward->is_object() && !reward->as_object().empty()) {
    // Shows the first entry alone: {"5": 10, "7": 2} gives the icon of item 5 and the count 10.
    const auto& first = *reward->as_object().begin();
    rush_ui::SetText(rewardCount, eng::json::asString(first.value()));
    production_ui::ShowItem(rewardIcon, std::string(first.key()), rewardIcon ? rewardIcon->width() : 0,
                            rewardIcon ? rewardIcon->height() : 0);
  }
}

// SMALL must stay equal to RushFly::COUNT_SMALL_FLY, by which the flight tells room "1" from room
// "2".
void RushChooseFly::OnSmall() { Fly(SMALL); }
void RushChooseFly::OnBig() { Fly(BIG); }

// RushFly reads the record through its own rushWindow, which must be set to the same window as
// this panel's.
void RushChooseFly::Fly(int count) {
  RushFly* fly = rushFlyTab ? rushFlyTab->GetComponent<RushFly>() : nullptr;
  if (!fly || !rushWindow) return;
  // A record that cannot carry the flight leaves the choice where it is.
  if (const std::string why = RushFly::CannotFly(rushWindow->GetData(), count); !why.empty()) {
    eng::log::error("RushChooseFly: no flight of " + std::to_string(count) + ": " + why);
    return;
  }
  rushWindow->SwitchTo(CurSateOfRush::Flying);
  rush_ui::Show(gameObject(), false);
  rush_ui::Show(rushFlyTab, true);
  // Comes last, with the tab already shown: disabling the tab runs Clear, which would wipe a
  // flight set up earlier. The same record was checked above, so the result is not looked at.
  fly->Initialization(count);
}

}  // namespace sky
