/*
 * Runs the in-game bank, where gem and coin packs are sold for real money in a short special
 * window and a full one. Opening a window works out the current bonus, builds the pack items once
 * from the "storage" data, shows the page of the wanted currency and raises a focus event. The
 * items listen for that event to refresh their counts and start or pause their stars, and they
 * read the bonus state from the special window. A press on an item's button goes through its pack
 * object to the store purchase, or to the no-internet window when offline. The bonus timer belongs
 * to the window, follows server time and closes the window when it runs out.
 */
#include "offers/bank_windows.h"

#include <boost/json.hpp>

#include <algorithm>
#include <charconv>
#include <random>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/network_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "offers/offer_cards.h"
#include "offers/reward_controller.h"
#include "save/user_controller.h"
#include "ui/no_internet_window.h"
#include "ui/sharp_scroll.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

// Seeded once, on first use, and shared by the star waits and the random marks.
std::mt19937& rng() {
  static std::mt19937 r{std::random_device{}()};
  return r;
}

std::int64_t serverNow() {
  const UnixTime* clock = UnixTime::instance();
  return clock ? clock->GetNowTime() : 0;
}

// A whole number written as text or as a number (0 when it is neither).
std::int64_t wholeOf(const json::value* v) {
  if (!v || v->is_null()) return 0;
  return eng::json::parseInt64(eng::json::asString(*v)).value_or(0);
}

// The first value of a goods node ("price", "extra") as a count.
int firstCount(const json::value& entry, const char* key) {
  // Only the first pair counts, and boost::json keeps an object in insertion order, so {"3":
  // "500", "5": "7"} gives 500. A node that is missing, empty or not an object gives 0.
  const json::value* node = eng::json::find(entry, key);
  if (!node || !node->is_object() || node->as_object().empty()) return 0;
  return int(wholeOf(&node->as_object().begin()->value()));
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte Cyrillic letter
// counts once where size() would say two.
std::size_t charCount(std::string_view s) {
  return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void setActive(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void moveTo(eng::GameObject* go, eng::Vec3 at) {
  if (go) go->setLocalPosition(at);
}

// Takes channels of 0 to 255; the engine colour wants 0 to 1, so 255 becomes 1 and alpha is fixed
// at opaque.
eng::Color rgb(int r, int g, int b) { return eng::Color(r / 255.f, g / 255.f, b / 255.f, 1); }

void paintLabel(eng::ui::Label* label, eng::Color outline) {
  if (!label) return;
  label->setColor(eng::Color::white());
  label->setEffectColor(outline);
}

// The bank packs of "storage" of TYPE ("Reals", "Coins") in key order.
std::vector<std::pair<std::string, const json::value*>> packsOf(const json::value& storage, std::string_view type) {
  // The pointers lead into STORAGE, so it must stay alive and unchanged while the result is in
  // use. The order is the one the object holds, and the special window hands out its ribbons by
  // it.
  std::vector<std::pair<std::string, const json::value*>> out;
  if (!storage.is_object()) return out;
  for (const auto& [key, entry] : storage.as_object())
    if (entry.is_object() && eng::json::getString(entry, "type") == type) out.emplace_back(std::string(key), &entry);
  return out;
}

const json::value* firstMoney() {
  const json::value* m = App::GetJsonData("money");
  if (!m) return nullptr;
  // The money data may be a list or an object keyed by number; its first entry is element 0 in one
  // form and the key "0" in the other.
  if (m->is_array()) return m->as_array().empty() ? nullptr : &m->as_array()[0];
  return eng::json::find(*m, "0");
}

}  // namespace

// ---- the bonus ----

BankBonus BankBonus::Check(const json::value* money, std::int64_t taken, std::int64_t now, int level) {
  // The bonus after a level-up is tried first and wins over the dated one. With taken = 1000 and a
  // duration of 2 hours, endTime is 1000 + 7200 = 8200; at now = 8000 an enabled bonus shows with
  // 200 seconds left. When neither applies, show keeps its default and endTime still holds the
  // level-up sum.
  BankBonus b;
  const auto get = [money](const char* key) { return money ? wholeOf(eng::json::find(*money, key)) : 0; };
  b.endTime = taken + get("duration") * 3600;
  if (get("enabled") == 1 && now < b.endTime) {
    b.show = b.afterLevel = true;
    b.leftTime = std::int32_t(b.endTime - now);
    return b;
  }
  // The level gate applies to the dated bonus only; a missing "clevel" reads as 0 and so lets
  // level 0 and up through.
  if (level < get("clevel")) return b;
  const std::int64_t from = get("date_from"), to = get("date_to");
  // Both ends are exclusive: at exactly date_from or date_to there is no bonus. This branch leaves
  // afterLevel alone, which is how the full window tells the two bonuses apart for its title.
  if (from < now && now < to) {
    b.show = true;
    b.endTime = to;
    b.leftTime = std::int32_t(to - now);
  }
  return b;
}

BankBonus BankBonus::Now() {
  // Written as a number by the level-up window; a text form is read too.
  const std::int64_t taken = eng::json::parseInt64(eng::Prefs::GetString("TimeWhenBonusLevelTake", ""))
                                 .value_or(eng::Prefs::GetInt("TimeWhenBonusLevelTake", 0));
  // Without a user controller the level counts as 0, so a dated bonus with a positive "clevel"
  // stays hidden.
  const UserController* uc = UserController::instance();
  return Check(firstMoney(), taken, serverNow(), uc ? uc->userLevel : 0);
}

// ---- a pack ----

BankIAPItem::BankIAPItem(std::string sid_, int outSid_, std::string price_)
    : sid(std::move(sid_)), outSid(outSid_), price(std::move(price_)) {
  // Reads the member, since the parameter of almost the same name has been moved from. from_chars
  // stops at the first character that is no digit and leaves n at 0 on failure: "12" gives 12,
  // "abc" gives 0.
  int n = 0;
  std::from_chars(sid.data(), sid.data() + sid.size(), n);
  itemSid = BankItemSid(n);
}

// Finds the store type by a name put together from currency and price: outSid 5 with price "20"
// looks for "Gems20". An outSid of 3 means coins, and any other value falls to the gems table. No
// match logs an error and returns an empty type, so callers must test Name() before using the
// result.
IapType BankIAPItem::GetIapType() const {
  const std::vector<IapType>& table = outSid == 3 ? IapCoinsTypes::All() : IapGemsTypes::All();
  const std::string name = std::string(outSid == 3 ? "Coins" : "Gems") + price;
  for (const IapType& t : table)
    if (t.Name() == name) return t;
  eng::log::error("BankIAPItem: the pack " + eng::log::cut(sid) + " has the price tier '" + eng::log::cut(price) +
                  "', which names no pack; it cannot be shown or bought");
  return IapType();
}

void BankIAPItem::BuyIapWithReward() {
  const IapType type = GetIapType();
  if (type.Name().empty()) return;
  // Every window closes once the store takes the buy; the goods come with its answer.
  IapPurchase::Buy(type.IapName(), *this);
}

// Empty text has two causes: a tier that names no pack, or a pack the store does not list. Neither
// stops the item from being built by this call.
std::string BankIAPItem::GetPriceText() const {
  const IapType type = GetIapType();
  if (type.Name().empty()) return {};
  auto product = IapProductStoreExtension::Find(type.IapName());
  if (!product) {
    eng::log::warning("BankIAPItem: the store does not sell " + type.IapName() + "; the pack shows no price");
    return {};
  }
  return PromoIAPItem::ButtonPriceText(product->Price);
}

// ---- the items ----

eng::Event<>& BankItemBase::GemsBuyed() {
  static eng::Event<> e;
  return e;
}
eng::Event<>& BankItemBase::CoinsBuyed() {
  static eng::Event<> e;
  return e;
}

// Ids are the ones SetKind puts together, so gem packs end in "_gems" although their view is
// "crystal". The flag picks the purple star for gems and the yellow one for coins, and the numbers
// are the star's position on the picture. An id without a row, such as "2_coins", gives nullopt
// and its item makes no stars.
std::optional<BankItemBase::StarPlace> BankItemBase::StarOf(std::string_view id) {
  struct Row {
    std::string_view id;
    StarPlace place;
  };
  static constexpr Row kRows[] = {
      {"100_coins", {false, -19.9f, 29.6f}}, {"100_gems", {true, 14.6f, -11.7f}},
      {"50_coins", {false, -31.3f, -62.7f}}, {"50_gems", {true, -47.2f, 44.3f}},
      {"20_coins", {false, 0, 22.8f}},       {"20_gems", {true, -45.1f, -43}},
      {"10_coins", {false, -8.5f, 24.5f}},   {"10_gems", {true, 6.7f, 30.1f}},
      {"5_coins", {false, -3.4f, 41.7f}},    {"5_gems", {true, 19.2f, 31.3f}},
      {"3_coins", {false, -8, 33}},          {"3_gems", {true, -17.5f, 0}},
  };
  for (const Row& r : kRows)
    if (r.id == id) return r.place;
  return std::nullopt;
}

std::string BankItemBase::TierOf(const json::value& entry) {
  const json::value* tier = eng::json::path(entry, {"socialprice", "Android"});
  return tier && !tier->is_null() ? eng::json::asString(*tier) : std::string();
}

// Tests a pack before an item is touched, using a throwaway BankIAPItem to see whether the tier
// names a store type. The pairing of views with 3 and 5 must match SetKind, because Initialize
// relies on a pack that passes here getting its iapItem there.
bool BankItemBase::Showable(const std::string& sid, const json::value& entry) {
  const std::string view = eng::json::getString(entry, "view");
  if (view != "coins" && view != "crystal") {
    eng::log::error("Bank: the pack " + eng::log::cut(sid) + " has the view '" + eng::log::cut(view) +
                    "', neither coins nor crystal; it is not shown");
    return false;
  }
  return !BankIAPItem(sid, view == "coins" ? 3 : 5, TierOf(entry)).GetIapType().Name().empty();
}

void BankItemBase::VisitFields(eng::FieldVisitor& v) {
  v.Field("titleLabel", titleLabel);
  v.Field("priceLabel", priceLabel);
  v.Field("countLabel", countLabel);
  v.Field("sprite", sprite);
  v.Field("currencySprite", currencySprite);
  v.Field("buttonSprite", buttonSprite);
  v.Field("currencyObj", currencyObj);
  v.Field("purpleStar", purpleStar);
  v.Field("yellowStar", yellowStar);
  v.Field("bestDeal", bestDeal);
  v.Field("bonusLabel", bonusLabel);
  v.Field("usersChoice", usersChoice);
  v.Field("buyButton", buyButton);
}

void BankItemBase::Awake() {
  // The two star objects are only patterns for cloning in EffectStarCor, so they stay hidden
  // themselves.
  setActive(purpleStar, false);
  setActive(yellowStar, false);
  offer_cards::Bind(buyButton, [this] { BuyItem(); });
  for (auto [markGo, key] : {std::pair{bestDeal, kBestDealKey}, std::pair{usersChoice, kUsersChoiceKey}})
    if (markGo)
      if (auto* text = markGo->GetComponentInChildren<eng::ui::Label>(true)) text->setText(Text(key));
}

// Reads data and sid, so both must be set before the call. With view "crystal" and tier "20" the
// type becomes "_crystal" and the id "20_gems". An unknown view changes type but leaves id and
// iapItem as they were.
bool BankItemBase::SetKind(const std::string& view) {
  type = "_" + view;
  const std::string tier = TierOf(data);
  if (type == "_coins") {
    id = tier + "_coins";
    iapItem = std::make_unique<BankIAPItem>(sid, 3, tier);
    return true;
  }
  if (type == "_crystal") {
    id = tier + "_gems";
    iapItem = std::make_unique<BankIAPItem>(sid, 5, tier);
    return true;
  }
  return false;
}

bool BankItemBase::Initialize(const json::value& entry, const std::string& sid_) {
  // The check comes before any change, so a refused pack leaves the item untouched; MakeItem then
  // destroys the clone.
  if (!Showable(sid_, entry)) return false;
  setActive(bestDeal, false);
  setActive(usersChoice, false);
  data = entry;
  sid = sid_;
  gameObject()->setName(eng::json::getString(entry, "order"));
  // Must come after data and sid are set and before the price text, which goes through the iapItem
  // made here.
  SetKind(eng::json::getString(entry, "view"));
  count = firstCount(entry, "price");
  extraCount = firstCount(entry, "extra");
  offer_cards::SetText(titleLabel, eng::json::getString(entry, "title"));
  offer_cards::SetText(priceLabel, iapItem->GetPriceText());
  if (sprite) {
    MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    const std::string preview = eng::json::getString(entry, "preview");
    // A missing picture is only logged: the item still counts as initialized and can be sold.
    if (const SpriteAsset* s = sprites ? sprites->GetSpriteByNameFull(preview) : nullptr)
      s->ApplyTo(*sprite);
    else
      eng::log::warning("Bank: no picture '" + eng::log::cut(preview) + "' for the pack " + sid);
  }
  return true;
}

void BankItemBase::ShowCount(const std::string& text) { offer_cards::SetText(countLabel, text); }

void BankItemBase::OnEnable() {
  // An item with no pack yet has nothing to show or sell, so it neither subscribes nor starts its
  // stars. MakeItem therefore initializes first and activates afterwards.
  if (!iapItem) return;
  CheckBonuses();
  focusToken_ = FocusEvent().Add([this](bool rubies) { ChooseFocus(rubies); });
  StartCoroutine(ChooseStarVariant(), "ChooseStarVariant");
}

void BankItemBase::OnDisable() {
  // A token of 0 means not subscribed, which is the case after an OnEnable that returned early.
  // Without the removal, the event would go on calling into a disabled item and a second enable
  // would subscribe it twice.
  if (focusToken_) FocusEvent().Remove(focusToken_);
  focusToken_ = 0;
}

// The bonus is checked again with each focus, as it may have changed since the item was enabled.
// Stars play only on the visible page: a gem item plays when rubies is true, a coin item when it
// is false.
void BankItemBase::ChooseFocus(bool rubies) {
  CheckBonuses();
  play = isGems() ? rubies : !rubies;
}

eng::Routine BankItemBase::ChooseStarVariant() {
  co_await eng::Wait(kStarFirstWait);
  const std::optional<StarPlace> place = StarOf(id);
  if (!place) co_return;
  co_await EffectStarCor({place->x, place->y, 0}, place->purple ? purpleStar : yellowStar);
}

// Makes stars one at a time until the item goes inactive. While its page is not in focus it checks
// again each frame, so stars resume soon after the focus returns. The stars need no tracking here
// because BankStar destroys itself.
eng::Routine BankItemBase::EffectStarCor(eng::Vec3 position, eng::GameObject* starVariant) {
  while (gameObject()->activeInHierarchy()) {
    if (!play || !starVariant || !sprite) {
      co_await eng::NextFrame();
      continue;
    }
    eng::GameObject* star = eng::Instantiate(starVariant, sprite->gameObject());
    // Position and layer are set before the star is activated, so it does not appear in the wrong
    // place.
    star->setLocalPosition(position);
    if (auto* s = star->GetComponent<BankStar>()) s->sortingLayer = kStarLayer;
    star->SetActive(true);
    ++starsMade;
    co_await eng::Wait(std::uniform_real_distribution<double>(kStarWaitMin, kStarWaitMax)(rng()));
  }
}

void BankItemBase::BuyItem() {
  PlaySound(Window::kCloseSound);
  if (NetworkManager::checkInternetQuick()) {
    if (!iapItem) return;
    // Hands the bonus state last shown on the item to the purchase, so it has to be set before the
    // buy starts.
    iapItem->bonusLevelNow = bonusLevelNow;
    iapItem->BuyIapWithReward();
    return;
  }
  // Offline, the bank closes first and the no-internet window takes its place; no purchase is
  // started.
  if (Window* own = OwnWindow()) own->CloseWindow();
  if (WindowManager* wm = WindowManager::instance())
    if (NoInternetWindow* w = wm->noInternetWindow()) w->gameObject()->SetActive(true);
}

void BankItemBase::SetPrivilege() {
  // Both ends of the range are included, so each outcome has one chance in three: 0 marks the best
  // deal, 2 the users' choice, and 1 leaves the item unmarked.
  const int pick = std::uniform_int_distribution<int>(0, 2)(rng());
  setActive(bestDeal, pick == 0);
  setActive(usersChoice, pick == 2);
}

// ---- the special window's item ----

void BankItemSpecial::VisitFields(eng::FieldVisitor& v) {
  BankItemBase::VisitFields(v);
  v.Field("frame", frame);
  v.Field("ribbon", ribbon);
  v.Field("ribbonLabel", ribbonLabel);
  v.Field("bonus", bonus);
}

bool BankItemSpecial::Initialize(const json::value& entry, const std::string& sid_) {
  if (!BankItemBase::Initialize(entry, sid_)) return false;
  // The type is known only after the base has run SetKind.
  const bool coins = type == "_coins";
  if (buttonSprite) buttonSprite->setSpriteName(coins ? "YellowBttnSliced" : "BankGemBttn");
  if (currencySprite) {
    currencySprite->setAtlas("Materials");
    currencySprite->setSpriteName(coins ? "coins" : "RubyIco");
  }
  paintLabel(countLabel, rgb(120, 89, 38));
  paintLabel(priceLabel, coins ? rgb(120, 68, 8) : rgb(165, 62, 66));
  offer_cards::SetText(bonusLabel, "+ " + std::to_string(extraCount));
  if (sprite) {
    sprite->MakePixelPerfect();
    // Width and height are read before either is changed, so the ratio holds: a 300 by 200 picture
    // becomes 225 by 150. A height of 0 skips the scaling and with it a division by zero.
    const float w = sprite->width(), h = sprite->height();
    if (h > 0) {
      sprite->setWidth(w * 150 / h);
      sprite->setHeight(150);
    }
  }
  return true;
}

// With a bonus the extra amount is joined to the count in colour tags: 500 gems with 50 extra
// become "500 +[FF76D6]50[-]". The currency object then moves left from x = 70 to go with the
// longer text. bonusLevelNow must follow the same branch, since BuyItem passes it on.
void BankItemSpecial::CheckBonuses() {
  const BankWindowSpecial* bank = BankWindowSpecial::instance();
  if (!bank || !bank->showBonus) {
    moveTo(currencyObj, {70, -125, 0});
    ShowCount(std::to_string(count));
    bonusLevelNow = false;
    return;
  }
  bonusLevelNow = true;
  const bool gems = isGems();
  ShowCount(std::to_string(count) + (gems ? " +[FF76D6]" : " +[F9F480]") + std::to_string(extraCount) + "[-]");
  moveTo(currencyObj, gems ? eng::Vec3{62.2f, -125, 0} : eng::Vec3{31.71f, -125, 0});
}

// Each item class listens to the event of its own window, so turning a page in one window does not
// start stars in the other.
eng::Event<bool>& BankItemSpecial::FocusEvent() { return BankWindowSpecial::OnFocusUpdateSp(); }
Window* BankItemSpecial::OwnWindow() { return BankWindowSpecial::instance(); }

// ---- the full window's item ----

void BankItem::VisitFields(eng::FieldVisitor& v) {
  BankItemBase::VisitFields(v);
  v.Field("extraCountLabel", extraCountLabel);
  v.Field("discountLabel", discountLabel);
}

// Sets the last three digits apart: 1500 gives " 1 500" and 1234567 gives " 1234 567". Up to three
// digits leave the first group empty, so 500 gets two leading spaces, and a cost of 0 or less
// gives just the two spaces.
std::string BankItem::GetFormattedString(int cost) {
  const std::string digits = cost > 0 ? std::to_string(cost) : std::string();
  const std::size_t cut = digits.size() > 3 ? digits.size() - 3 : 0;
  return " " + digits.substr(0, cut) + " " + digits.substr(cut);
}

bool BankItem::Initialize(const json::value& entry, const std::string& sid_) {
  if (!BankItemBase::Initialize(entry, sid_)) return false;
  offer_cards::SetText(discountLabel, "+" + eng::json::getString(entry, "discount") + " %");
  if (currencySprite) {
    currencySprite->setAtlas("Materials");
    currencySprite->setSpriteName(type == "_coins" ? "CoinIco" : "GemIco");
  }
  if (priceLabel) priceLabel->setColor(eng::Color::white());
  offer_cards::SetText(bonusLabel, "+" + std::to_string(extraCount));
  if (sprite) {
    sprite->MakePixelPerfect();
    const float box = eng::json::getString(entry, "preview") == "crystal_06" ? 120.f : 160.f;
    MaterialSpriteManager::MakeSpritePerfect(sprite, box, box);
  }
  return true;
}

void BankItem::CheckBonuses() {
  const BankWindowSpecial* bank = BankWindowSpecial::instance();
  const bool gems = isGems();
  // The badge is the parent of the discount label, so hiding it takes its background along with
  // the text.
  eng::GameObject* badge = discountLabel && discountLabel->gameObject() ? discountLabel->gameObject()->parent() : nullptr;
  eng::GameObject* extra = extraCountLabel ? extraCountLabel->gameObject() : nullptr;
  if (bank && bank->showBonus) {
    setActive(extra, true);
    setActive(badge, true);
    // The discount badge and the two marks exclude each other: during a bonus the marks are off,
    // and without one the 100 tier is the best deal and the 20 tier the users' choice.
    setActive(usersChoice, false);
    setActive(bestDeal, false);
    bonusLevelNow = true;
    moveTo(currencySprite ? currencySprite->gameObject() : nullptr, {-77.5f, -78.64f, 0});
    ShowCount(GetFormattedString(count));
    offer_cards::SetText(extraCountLabel, "+" + GetFormattedString(extraCount));
    moveTo(currencyObj, gems ? eng::Vec3{42, 130, 0} : eng::Vec3{18, 130, 0});
    return;
  }
  setActive(extra, false);
  setActive(badge, false);
  setActive(bestDeal, id == "100_coins" || id == "100_gems");
  setActive(usersChoice, id == "20_coins" || id == "20_gems");
  moveTo(currencySprite ? currencySprite->gameObject() : nullptr, {-77.5f, -65, 0});
  ShowCount(GetFormattedString(count));
  bonusLevelNow = false;
  moveTo(currencyObj, gems ? eng::Vec3{35, 115, 0} : eng::Vec3{27, 115, 0});
}

eng::Event<bool>& BankItem::FocusEvent() { return BankWindow::OnFocusUpdate(); }
Window* BankItem::OwnWindow() { return BankWindow::instance(); }

// ---- what the two windows share ----

void BankWindowBase::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("bankItemTemplate", bankItemTemplate);
  v.Field("realsGrid", realsGrid);
  v.Field("coinsGrid", coinsGrid);
  v.Field("sharpScroll", sharpScroll);
  v.Field("center", center);
  v.Field("panel", panel);
  v.Field("reals", reals);
  v.Field("coins", coins);
  v.Field("arrows", arrows);
  v.Field("windowTitle", windowTitle);
  v.Field("timer", timer);
  v.Field("timerLabel", timerLabel);
  v.Field("timerTitle", timerTitle);
  v.Field("closeButton", closeButton);
  v.Field("versionButton", versionButton);
}

void BankWindowBase::Awake() {
  setActive(bankItemTemplate, false);
  offer_cards::Bind(closeButton, [this] { CloseWindow(); });
  for (eng::GameObject* arrow : arrows) offer_cards::Bind(arrow, [this, arrow] { Scroll(arrow); });
  // When scrolling stops, the page is worked out from where the view came to rest, so a swipe
  // updates the arrows and focus just as an arrow press does.
  if (auto* view = panel ? panel->GetComponent<eng::ui::ScrollView>() : nullptr)
    view->onStoppedMoving.Add([this, view] {
      CheckArrow(view->gameObject()->localPosition().x + (center ? center->localPosition().x : 0));
    });
}

void BankWindowBase::Start() { Build(); }

// Reached from both Start and OpenBankRoutine; built_ lets whichever comes first do the work, so
// the packs are not made twice.
void BankWindowBase::Build() {
  if (built_) return;
  built_ = true;
  bankItems.clear();
  if (arrows.size() > 1) setActive(arrows[1], false);
  const json::value* storage = App::GetJsonData("storage");
  // Missing storage becomes an empty object, from which packsOf returns no packs, so the window
  // opens empty.
  data = storage ? *storage : json::value(json::object());
  BuildItems();
  offer_cards::LayOut(coinsGrid);
  offer_cards::LayOut(realsGrid);
  if (!timeSync_) timeSync_ = UnixTime::OnServerTimeSync().Add({this, "RefreshTime"}, [this] { RefreshTime(); });
}

// The time subscription lasts as long as the window does, hidden or not, and its callback uses
// this object, so it has to be removed here.
void BankWindowBase::OnDestroy() {
  if (timeSync_) UnixTime::OnServerTimeSync().Remove(timeSync_);
  timeSync_ = 0;
}

template <class Item>
Item* BankWindowBase::MakeItem(eng::GameObject* grid, const std::string& sid, const json::value& entry) {
  // Returns null when the template or grid is missing, the clone lacks the wanted component or the
  // pack is refused; callers must check before using the item. bankItems receives only items that
  // were initialized.
  if (!bankItemTemplate || !grid) return nullptr;
  eng::GameObject* go = eng::Instantiate(bankItemTemplate, grid);
  Item* item = go->GetComponent<Item>();
  if (!item || !item->Initialize(entry, sid)) {
    eng::Destroy(go);
    return nullptr;
  }
  bankItems.push_back(item);
  // Activation comes last because OnEnable needs the pack and count that Initialize sets.
  go->SetActive(true);
  return item;
}

void BankWindowBase::OpenBank(const std::string& currency) {
  BeforeOpening(currency);
  eng::GameObject* go = gameObject();
  if (!go) return;
  if (!go->activeSelf()) go->SetActive(true);
  // The routine is started only after the window has been activated. BeforeOpening runs even when
  // there is no game object and nothing can open.
  StartCoroutine(OpenBankRoutine(currency), "OpenBank");
}

// Takes the currency by value, because the routine goes on after the caller's string may be gone.
// The bonus is checked before Build, as items read it when they are activated there. ShowPage
// follows Build so that the new items are already subscribed when the focus event is raised.
eng::Routine BankWindowBase::OpenBankRoutine(std::string currency) {
  CheckBonuseLevels();
  co_await eng::EndOfFrame();
  Build();
  // Only the exact text "Coins" opens the coin page; any other value opens gems.
  ShowPage(currency != "Coins", true);
  AfterOpening();
}

// The first arrow shows on the gem page and the second on the coin page. The focus event is raised
// even if the page stays the same, which makes the items refresh their bonus display.
void BankWindowBase::ShowPage(bool gems, bool centre) {
  currentView = gems ? "gems" : "coins";
  if (!arrows.empty()) setActive(arrows[0], gems);
  if (arrows.size() > 1) setActive(arrows[1], !gems);
  if (centre)
    if (auto* c = center ? center->GetComponent<eng::ui::CenterOnChild>() : nullptr) c->CenterOn(gems ? reals : coins);
  RaiseFocus(gems);
}

void BankWindowBase::Scroll(eng::GameObject* arrow) {
  PlaySound(kArrowSound);
  // The arrow named "ToRight" leads to coins; any other arrow, or none, leads to gems.
  ShowPage(!(arrow && arrow->name() == "ToRight"), true);
}

// Does not centre again, since the scroll has just come to rest and centring would start a new
// movement.
void BankWindowBase::CheckArrow(float x) { ShowPage(x > kCoinPageFrom, false); }

void BankWindowBase::CheckBonuseLevels() {
  const BankBonus bonus = BankBonus::Now();
  endTime = bonus.endTime;
  showBonus = bonus.show;
  // The old countdown must stop before a new one starts; two running at once would both take
  // seconds off leftTime.
  StopCoroutine(timer_);
  if (bonus.show) leftTime = bonus.leftTime;
  setActive(timer, bonus.show);
  if (bonus.show) timer_ = StartCoroutine(UpdateTimer(), "UpdateTimer");
  OnBonusChecked(bonus);
}

// Counts down before it shows, so 200 seconds left first appear as 199. RefreshTime may change
// leftTime between steps; if that makes it 0 or less, the loop ends after the current wait and the
// window closes.
eng::Routine BankWindowBase::UpdateTimer() {
  while (leftTime > 0) {
    --leftTime;
    offer_cards::SetText(timerLabel, TimeConverter::timeToString(leftTime));
    co_await eng::Wait(1);
  }
  showBonus = false;
  setActive(timer, false);
  CloseWindow();
}

// Counting in one-second waits drifts from real time, so each server sync works the rest out again
// from the fixed end time.
void BankWindowBase::RefreshTime() { leftTime = std::int32_t(endTime - serverNow()); }

void BankWindowBase::initScroll() {
  firstTime = false;
  if (!sharpScroll) return;
  sharpScroll->InitializeScroll();
  sharpScroll->FindPages();
}

void BankWindowBase::OnShown() {
  // The first showing sets up the scroll after a short delay; later ones only look up the pages
  // again. initScroll clears firstTime even when there is no scroll.
  if (firstTime)
    Invoke("initScroll", 0.01, [this] { initScroll(); });
  else if (sharpScroll)
    sharpScroll->FindPages();
  // Asked before this window joins the open list, where it would count as an open window itself.
  if (NoWindowOpen()) HudOff();
  PlaySound(kOpenSound);
  AddToOpenWindows();
}

void BankWindowBase::OnHidden() {
  // A hidden window must not go on counting, as the end of the countdown closes it. The next
  // opening starts a new timer through CheckBonuseLevels.
  StopCoroutine(timer_);
  ClearObjects();
  RemoveFromOpenWindows();
}

void BankWindowBase::CloseWindow() {
  PlaySound(kCloseSound);
  if (gameObject()) gameObject()->SetActive(false);
  // Leaves the open list before NoWindowOpen is asked, so that the HUD and camera return when this
  // was the last window.
  RemoveFromOpenWindows();
  WindowManager* wm = WindowManager::instance();
  if (NoWindowOpen()) {
    HudOn();
    SwitchCamera(false);
  } else if (eng::GameObject* first = wm->openWindows.front().get()) {
    // With other windows still open, the first in the list decides: a ProductFieldWindow gets the
    // HUD back and a ProductionWindow has the fade switched off.
    const Window* w = first->GetComponent<Window>();
    const std::string kind = w ? w->TypeName() : "";
    if (kind == "ProductFieldWindow") HudOn();
    if (kind == "ProductionWindow")
      if (App* app = App::instance()) app->EnableDisableFade(false);
  }
  CloseWindowEvent(this);
}

// ---- the special window ----

eng::Event<bool>& BankWindowSpecial::OnFocusUpdateSp() {
  static eng::Event<bool> e;
  return e;
}

eng::Event<const std::string&>& BankWindowSpecial::ValuesNotEnough() {
  static eng::Event<const std::string&> e;
  return e;
}

// Prefers the window manager's window and otherwise returns the address of the lazy instance. The
// result is never null, which Show relies on when it uses it unchecked.
BankWindowSpecial* BankWindowSpecial::instance() {
  if (WindowManager* wm = WindowManager::instance())
    if (auto* w = wm->GetTyped<BankWindowSpecial>(kTemplateName)) return w;
  return &eng::Lazy<BankWindowSpecial>::Get();
}

void BankWindowSpecial::Show(const std::string& page) { instance()->OpenBank(page); }

void BankWindowSpecial::ForgetOpenings() {
  lastCurrency.clear();
  opened = 0;
}

// The tiers are compared as text, so only the exact strings match: 5, 10 and 20 for gems, 2, 5 and
// 10 for coins.
bool BankWindowSpecial::ShownTier(bool gems, std::string_view tier) {
  return gems ? (tier == "10" || tier == "20" || tier == "5") : (tier == "2" || tier == "10" || tier == "5");
}

void BankWindowSpecial::VisitFields(eng::FieldVisitor& v) {
  BankWindowBase::VisitFields(v);
  v.Field("fullBttnLabel", fullBttnLabel);
}

void BankWindowSpecial::BeforeOpening(const std::string& currency) {
  eng::log::info("Bank: opened on " + std::string(currency == "Coins" ? "coins" : "gems"));
  lastCurrency = currency;
  ++opened;
  CheckForStatistic(currency);
}

void BankWindowSpecial::BuildItems() {
  offer_cards::SetText(windowTitle, Text(kTitleKey));
  offer_cards::SetText(fullBttnLabel, Text(kFullButtonKey));
  const std::string timerText = Text(kTimerTitleKey);
  offer_cards::SetText(timerTitle, timerText);
  // Up to nine characters get the large font and longer titles the small one. Counting characters
  // instead of bytes keeps short non-Latin titles large.
  if (timerTitle) timerTitle->setFontSize(charCount(timerText) <= 9 ? 65 : 50);
  offer_cards::Bind(versionButton, [this] { OpenFullVersion(); });

  struct Look {
    const char* name;
    const char* ribbon;
    const char* key;
    eng::Color outline;
    bool tween;
  };
  // One look for each of the first three places on a page. The second is the highlighted one: its
  // tween flag turns on the users' choice mark, the frame and the pulsing picture.
  static const Look kLooks[] = {
      {"A", "BankPinkRibbon", "flash:1452700491666", rgb(201, 68, 87), false},
      {"B", "BankBlueRibbon", "flash:1452700593673", rgb(29, 85, 132), true},
      {"C", "BankPinkRibbon", "flash:1452700639946", rgb(201, 68, 87), false},
  };
  for (const bool gems : {true, false}) {
    // Starts again for each currency and grows only for items really made, so a skipped or refused
    // pack does not use up a look.
    int place = 0;
    for (const auto& [sid, entry] : packsOf(data, gems ? "Reals" : "Coins")) {
      if (!ShownTier(gems, BankItemBase::TierOf(*entry))) continue;
      BankItemSpecial* item = MakeItem<BankItemSpecial>(gems ? realsGrid : coinsGrid, sid, *entry);
      if (!item) continue;
      const bool decorated = place < 3;
      if (decorated) {
        const Look& look = kLooks[place];
        // Replaces the name Initialize took from "order".
        item->gameObject()->setName(look.name);
        if (item->ribbon) item->ribbon->setSpriteName(look.ribbon);
        offer_cards::SetText(item->ribbonLabel, Text(look.key));
        if (item->ribbonLabel) item->ribbonLabel->setEffectColor(look.outline);
        // Has to follow MakeItem, because Initialize switches this mark off.
        setActive(item->usersChoice, look.tween);
        setActive(item->frame, look.tween);
        if (look.tween && item->sprite)
          eng::ui::TweenScale::Begin(item->sprite->gameObject(), 0.8f, {1.08f, 1.08f, 1})->style = eng::ui::TweenStyle::PingPong;
      }
      setActive(item->ribbon ? item->ribbon->gameObject() : nullptr, decorated);
      ++place;
    }
  }
}

void BankWindowSpecial::CheckForStatistic(const std::string& currency) {
  // Raised only for the two exact currency names, and only when someone listens.
  if ((currency == "Coins" || currency == "Gems") && ValuesNotEnough().Count()) ValuesNotEnough()(currency);
}

void BankWindowSpecial::OpenFullVersion() {
  // The page has to be translated, because currentView is in lower case while OpenBank compares
  // with "Coins".
  const std::string page = currentView == "coins" ? "Coins" : "Gems";
  CloseWindow();
  PlaySound(kCloseSound);
  if (BankWindow* full = BankWindow::instance()) full->OpenBank(page);
  // Comes after CloseWindow, which switches the camera back when no other window is open; the
  // other way round, the new window would lose it.
  SwitchCamera(true);
}

// ---- the full window ----

eng::Event<bool>& BankWindow::OnFocusUpdate() {
  static eng::Event<bool> e;
  return e;
}

// Unlike the special window's instance, this can be null, so callers have to check.
BankWindow* BankWindow::instance() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<BankWindow>(kTemplateName) : nullptr;
}

void BankWindow::VisitFields(eng::FieldVisitor& v) {
  BankWindowBase::VisitFields(v);
  v.Field("specBttnLabel", specBttnLabel);
}

void BankWindow::BuildItems() {
  offer_cards::SetText(timerTitle, Text(kTimerTitleKey));
  offer_cards::SetText(specBttnLabel, Text(kSpecialButtonKey));
  offer_cards::Bind(versionButton, [this] { OpenSpecialVersion(); });
  // Shows the packs of both currencies without the tier filter of the special window; only those
  // Initialize refuses are left out.
  for (const auto& [sid, entry] : packsOf(data, "Reals")) MakeItem<BankItem>(realsGrid, sid, *entry);
  for (const auto& [sid, entry] : packsOf(data, "Coins")) MakeItem<BankItem>(coinsGrid, sid, *entry);
}

// The title is set here and not in BuildItems because it depends on the bonus: this runs at each
// opening, while the items are built once.
void BankWindow::OnBonusChecked(const BankBonus& bonus) {
  offer_cards::SetText(windowTitle, Text(bonus.afterLevel ? kBonusLevelTitleKey : kTitleKey));
}

void BankWindow::OpenSpecialVersion() {
  const std::string page = currentView == "coins" ? "Coins" : "Gems";
  CloseWindow();
  PlaySound(kCloseSound);
  BankWindowSpecial::Show(page);
  SwitchCamera(true);
}

// ---- stars ----

void BankStar::VisitFields(eng::FieldVisitor& v) { v.Field("lifetime", lifetime); }

// The star grows from 0.3 to full size in the first half of its life and fades out over the whole
// of it. With a lifetime of 2 it is full size after 1 second and is destroyed at 2, when it has
// become invisible.
void BankStar::Start() {
  eng::GameObject* go = gameObject();
  go->setLocalScale({0.3f, 0.3f, 1});
  eng::ui::TweenScale::Begin(go, lifetime * 0.5f, {1, 1, 1});
  eng::ui::TweenAlpha::Begin(go, lifetime, 0);
  eng::Destroy(go, lifetime);
}

void RegisterBankComponents() {
  eng::ComponentTypes::Register<BankWindowSpecial>();
  eng::ComponentTypes::Register<BankWindow>();
  eng::ComponentTypes::Register<BankItemSpecial>();
  eng::ComponentTypes::Register<BankItem>();
  eng::ComponentTypes::Register<BankStar>();
}

}  // namespace sky
