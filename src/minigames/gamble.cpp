/*
 * Runs the wheel of fortune from the tap on its unit to the payout. Gamble opens GambleWindow,
 * which takes the picked unit from App, fills the sectors from the storage entry's items and shows
 * either the free button or the paid one with a countdown. Both spins are coroutines that start
 * one tween, wait spinTime and let TakeReward read the prize off the angle where the wheel rests.
 * The unit's crafted field ties it together: it holds the local midnight from which a free spin is
 * due, and GambleClock is the one source of time it is compared with. spinning_ bars a second spin
 * and holds back the countdown's end while the wheel turns.
 */
#include "minigames/gamble.h"

#include <boost/json/value.hpp>

#include <cmath>
#include <ctime>
#include <random>

#include "core/app.h"
#include "core/random.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "input/replace.h"
#include "production/production_ui.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/tabs.h"
#include "ui/window_manager.h"

namespace sky {
using namespace window_services;
namespace json = boost::json;

// ---- the clock ----

std::function<std::int64_t()>& GambleClock::UtcOffset() {
  // Only the offset comes from the device's clock, not the time itself. It is worked out anew at
  // each call, so a change to or from summer time moves the local day at once.
  static std::function<std::int64_t()> offset = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff);
  };
  return offset;
}

// An emptied offset function counts as 0, and so does a missing UnixTime. With no UnixTime and an
// offset of 10800 the result is 10800, which DayKey turns into day 0.
std::int64_t GambleClock::LocalNow() {
  const UnixTime* clock = UnixTime::instance();
  return (clock ? clock->GetNowTime() : 0) + (UtcOffset() ? UtcOffset()() : 0);
}

// Rounds down to a whole day: 100000 gives 86400, and -1 gives -((1 + 86399) / 86400) = -1 day, so
// -86400, where plain division would give 0.
std::int64_t GambleClock::DayKey() {
  const std::int64_t local = LocalNow();
  // Floor, not truncation: a day before 1970 still starts at its own midnight.
  const std::int64_t days = local >= 0 ? local / kDay : -((-local + kDay - 1) / kDay);
  return days * kDay;
}

// ---- the unit ----

void Gamble::Start() {
  // A second run would put the loaded crafted back over the one UpdateUse has moved on, and the
  // free spin would be there again.
  if (started_) return;
  started_ = true;
  data = App::GetJsonData("storage");
  if (!animator) animator = eng::Handle<eng::Animator>(GetComponent<eng::Animator>());
  const Replace* rep = replace();
  // A unit fresh from the shop gets today's key, so FreeSpinReady holds from the start. A loaded
  // one keeps its saved value, which may still lie ahead.
  crafted = rep && rep->fromShop ? static_cast<int>(GambleClock::DayKey()) : initializationData.crafted;
  ReadNameAndType();
}

void Gamble::Clicked() {
  if (FriendWorld()) return;
  WindowManager* wm = WindowManager::instance();
  auto* w = wm ? wm->GetTyped<GambleWindow>("GambleWindow") : nullptr;
  if (!w) return;  // no window: the camera stays free
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  w->gameObject()->SetActive(true);
  unitWindow = eng::Handle<eng::GameObject>(w->gameObject());
  const json::value* entry = StorageEntry();
  // Static because Initialization takes a reference. A unit without a storage entry still opens
  // the window, with no items found in this null value.
  static const json::value none;
  w->Initialization(entry ? *entry : none);
}

// crafted becomes the coming local midnight, not now plus 24 hours: a spin at 23:00 is followed by
// the next free one an hour later. It is saved at once so that a reload keeps it.
void Gamble::UpdateUse() {
  crafted = static_cast<int>(GambleClock::DayKey() + GambleClock::kDay);
  SaveUnit();
}

// ---- one sector ----

void GambleWheelItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("countLabel", countLabel);
}

void GambleWheelItem::Initialization(int itemSid, int itemCount) {
  sid = itemSid;
  count = itemCount;
  UI2DSpriteSetter::Instance().SetSpriteByID(sprite, std::to_string(itemSid));
  if (countLabel) countLabel->setText(std::to_string(itemCount));
}

// ---- the window ----

std::function<float(float, float)>& GambleWindow::Random() {
  static std::function<float(float, float)> draw = [](float lo, float hi) {
    // The distribution leaves out its upper bound, so the bound is moved up to the next float and
    // hi itself can be drawn.
    return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1))(Rng());
  };
  return draw;
}

// Sector k covers the angles from 30k up to, but not including, 30(k + 1): 95 gives 3, and -30
// becomes 330 and gives 11. A tiny negative angle can round to exactly 360 when 360 is added,
// which would give 12; the last line brings it back to 11.
int GambleWindow::SectorAt(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  const int sector = static_cast<int>(a) / static_cast<int>(kSectorDegrees);
  return sector < kSectors ? sector : kSectors - 1;
}

// leftTime, time, needTick and unit are not listed, since Initialization sets them at each
// opening.
void GambleWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("spinTime", spinTime);
  v.Field("rewardItem", rewardItem);
  v.Field("gambleWheelItems", gambleWheelItems);
  v.Field("gambleWheel", gambleWheel);
  v.Field("closeButton", closeButton);
  v.Field("cioseButtonTouch", cioseButtonTouch);
  v.Field("freeSpinButton", freeSpinButton);
  v.Field("freeSpinButtonLabel", freeSpinButtonLabel);
  v.Field("freeSpinSprite", freeSpinSprite);
  v.Field("paidSpinButton", paidSpinButton);
  v.Field("paidSpinButtonLabel", paidSpinButtonLabel);
  v.Field("paidSpinPriceLabel", paidSpinPriceLabel);
  v.Field("paidSpinSprite", paidSpinSprite);
  v.Field("paidSpinSpriteRuby", paidSpinSpriteRuby);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("freeAfterLabel", freeAfterLabel);
  v.Field("leftTimeLabel", leftTimeLabel);
}

void GambleWindow::Awake() {
  production_ui::OnButton(closeButton, [this] { CloseWindow(); });
  production_ui::OnButton(cioseButtonTouch, [this] { CloseWindow(); });
  production_ui::OnButton(freeSpinButton, [this] { FreeSpin(); });
  production_ui::OnButton(paidSpinButton, [this] { PaidSpin(); });
}

void GambleWindow::Start() {
  if (titleLabel) titleLabel->setText(Text(kTitle));
  if (descriptionLabel) descriptionLabel->setText(Text(kDescription));
  if (freeSpinButtonLabel) freeSpinButtonLabel->setText(Text(kFreeText));
  if (paidSpinButtonLabel) paidSpinButtonLabel->setText(Text(kPaidText));
  if (freeAfterLabel) freeAfterLabel->setText(Text(kFreeAfterText));
  if (paidSpinPriceLabel) paidSpinPriceLabel->setText(std::to_string(kSpinPrice));
}

// Looked up through the handle at each use, because the unit may go while the window is open or
// the wheel turns. Callers must cope with null.
Gamble* GambleWindow::PickedGamble() const {
  eng::GameObject* go = unit.get();
  return go ? go->GetComponentInChildren<Gamble>() : nullptr;
}

void GambleWindow::Initialization(const json::value& data) {
  App* app = App::instance();
  unit = app ? app->pickedUnit : eng::Handle<eng::GameObject>();
  const Gamble* g = PickedGamble();
  const int crafted = g ? g->crafted : 0;
  leftTime = static_cast<int>(crafted - GambleClock::LocalNow());
  ShowLeftTime();
  time = 0;
  // True until the local date reaches crafted. It picks the button to show and also switches the
  // countdown in FixedUpdate on.
  needTick = GambleClock::DayKey() < crafted;
  ShowFreeTaken(needTick);
  const json::value* items = eng::json::find(data, "items");
  const json::array* list = items ? items->if_array() : nullptr;
  if (!list || list->size() < static_cast<std::size_t>(kSectors))
    eng::log::warning("GambleWindow: the wheel's \"items\" give " + std::to_string(list ? list->size() : 0) +
                      " of its 12 sectors");
  // Stops at the shorter of the two lists. An entry that is no object or is empty is passed over,
  // and that sector keeps what it held before.
  for (std::size_t i = 0; list && i < list->size() && i < gambleWheelItems.size(); ++i) {
    const json::object* entry = (*list)[i].if_object();
    if (!entry || entry->empty() || !gambleWheelItems[i]) continue;
    // Only the first pair of an entry counts, its key being the item and its value the count:
    // {"12": 3} gives sid 12 and count 3.
    const auto& first = *entry->begin();
    const int sid = eng::json::asInt(json::value(std::string(first.key())));
    gambleWheelItems[i]->Initialization(sid, eng::json::asInt(first.value()));
  }
}

// leftTime goes below zero when crafted has passed, so the label is held at zero.
void GambleWindow::ShowLeftTime() {
  if (leftTimeLabel) leftTimeLabel->setText(TimeConverter::timeToString(leftTime < 0 ? 0 : leftTime));
}

void GambleWindow::ShowFreeTaken(bool taken) {
  production_ui::SetShown(freeSpinButton, !taken);
  production_ui::SetShown(paidSpinButton, taken);
  if (freeAfterLabel) production_ui::SetShown(freeAfterLabel->gameObject(), taken);
  if (leftTimeLabel) production_ui::SetShown(leftTimeLabel->gameObject(), taken);
}

void GambleWindow::FixedUpdate() {
  if (!needTick) return;
  time += eng::Time::fixedDeltaTime();
  if (time < 1) return;
  // Takes one second off instead of clearing, so the rest carries over: at 1.02 the next second
  // starts from 0.02 and the ticks don't drift.
  time -= 1;
  // Read off the clock rather than counted down: a clock that jumps (a resync, a long pause)
  // moves the countdown with it.
  const Gamble* g = PickedGamble();
  leftTime = g ? static_cast<int>(g->crafted - GambleClock::LocalNow()) : leftTime - 1;
  ShowLeftTime();
  // During a free spin crafted is still the old, passed one, so leftTime is not above zero here.
  // Without the test on spinning_ the free button would be handled as due again in mid-spin.
  if (leftTime > 0 || spinning_) return;
  needTick = false;
  ShowFreeTaken(false);
}

namespace {
// The look goes both to the sprite shown now and to the button's normal state, so the two agree.
// Button and collider are switched together, and each part may be missing.
void SetLook(eng::GameObject* button, eng::ui::Sprite* back, const char* look, bool tappable) {
  if (back) back->setSpriteName(look);
  if (auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr) {
    b->normalSprite = look;
    b->setIsEnabled(tappable);
  }
  if (auto* c = button ? button->GetComponent<eng::ui::WidgetCollider>() : nullptr) c->SetEnabled(tappable);
}
}  // namespace

void GambleWindow::SetFreeLook(bool ready) {
  SetLook(freeSpinButton, freeSpinSprite, ready ? "YellowBttnSliced" : "GreyBttnSliced", ready);
  SetFontToLabel(freeSpinButtonLabel, ready ? yellowFont : greyFont);
}

void GambleWindow::SetPaidLook(bool ready) {
  SetLook(paidSpinButton, paidSpinSprite, ready ? "GreenBttnSliced" : "GreyBttnSliced", ready);
  if (paidSpinSpriteRuby) paidSpinSpriteRuby->setAlpha(ready ? 1.0f : 80 / 255.0f);
  if (paidSpinPriceLabel)
    paidSpinPriceLabel->setEffectColor(ready ? eng::Color{82 / 255.f, 132 / 255.f, 17 / 255.f, 1}
                                             : eng::Color{118 / 255.f, 118 / 255.f, 118 / 255.f, 1});
  SetFontToLabel(paidSpinButtonLabel, ready ? greenFont : greyFont);
}

void GambleWindow::ShowClosing(bool shown) {
  production_ui::SetShown(closeButton, shown);
  production_ui::SetShown(cioseButtonTouch, shown);
}

void GambleWindow::FreeSpin() {
  if (spinning_) return;
  // Set before the spin so that the countdown runs on afterwards.
  needTick = true;
  StartCoroutine(FreeSpinRoutine(), "FreeSpinRoutine");
}

void GambleWindow::PaidSpin() {
  if (spinning_) return;
  Stock* stock = Stock::instance();
  if (!stock || stock->GetMaterialCount(Stock::GEMS) <= kSpinPrice) return;
  stock->Take(Stock::GEMS, kSpinPrice);
  StartCoroutine(PaidSpinRoutine(), "PaidSpinRoutine");
}

// Everything after the wait runs without another pause, so FixedUpdate can't see spinning_ cleared
// while crafted is still the old one. UpdateUse must come before leftTime is worked out, as it
// moves crafted to the next midnight.
eng::Routine GambleWindow::FreeSpinRoutine() {
  Spin();
  ShowClosing(false);
  SetFreeLook(false);
  co_await eng::Wait(spinTime);
  SetFreeLook(true);
  ShowFreeTaken(true);
  ShowClosing(true);
  TakeReward();
  Gamble* g = PickedGamble();
  if (g) g->UpdateUse();
  leftTime = g ? static_cast<int>(g->crafted - GambleClock::LocalNow()) : 0;
  time = 0;
  ShowLeftTime();
}

eng::Routine GambleWindow::PaidSpinRoutine() {
  Spin();
  ShowClosing(false);
  SetPaidLook(false);
  co_await eng::Wait(spinTime);
  SetPaidLook(true);
  ShowClosing(true);
  TakeReward();
}

void GambleWindow::Spin() {
  PlaySound(kSpinSound);
  PlaySound(kRewardSound);
  if (!gambleWheel) return;
  spinning_ = true;
  const float turns = Random()(kMinTurns, kMaxTurns);
  // An earlier turn still running would pull at the same angle.
  eng::Tweens::Stop(gambleWheel);
  // The fraction of the turns decides the sector: 4.25 turns from angle 0 is -1530 degrees, which
  // rests at 270, sector 9. The duration must stay the same as the wait in both spin routines.
  eng::Tweens::RotateBy(gambleWheel, {0, 0, -360.0f * turns}, spinTime).ease(eng::Ease::OutExpo).owner(this);
}

void GambleWindow::TakeReward() {
  // Cleared ahead of the early returns, so that no outcome leaves the buttons dead.
  spinning_ = false;
  if (!gambleWheel) return;
  // The tween may still be a frame short of its end; land where it was going.
  eng::Tweens::Complete(gambleWheel);
  eng::Vec3 e = gambleWheel->localEulerAngles();
  e.z = std::fmod(e.z, 360.0f);
  if (e.z < 0) e.z += 360.0f;
  // The angle is written back within 0 to 360, so it doesn't grow from spin to spin and the next
  // one starts where this one rests.
  gambleWheel->setLocalEulerAngles(e);
  const int sector = SectorAt(e.z);
  const GambleWheelItem* item =
      sector < static_cast<int>(gambleWheelItems.size()) ? gambleWheelItems[static_cast<std::size_t>(sector)] : nullptr;
  // A sid of 0 marks a sector that Initialization never filled.
  if (!item || item->sid == 0) {
    eng::log::warning("GambleWindow: sector " + std::to_string(sector) + " holds no item");
    return;
  }
  // The stock is paid before the flying icon is made, so a missing icon costs the player only the
  // picture.
  if (Stock* stock = Stock::instance()) stock->Add(item->sid, item->count, false);
  CollectedItem* icon = CollectedItem::Copy(rewardItem, item->sid, gameObject());
  if (!icon) return;
  if (auto* w = icon->GetComponent<eng::ui::Widget>()) w->setDepth(kRewardDepth);
  icon->gameObject()->setPosition(gambleWheel->position());
  icon->Fly();
}

void GambleWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
}

void GambleWindow::OnHidden() {
  Window::OnHidden();
  RemoveFromOpenWindows();
}

}  // namespace sky
