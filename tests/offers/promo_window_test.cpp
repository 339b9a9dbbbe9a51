// The promo window: its cards and backing by the pack's goods, the countdown from the offer's start
// (and the ids that never close), the store's price on the buy button, the swipe, a hosted character
// panel, and buying through the local store (purchased, cancelled, failed, offline, a tier or a
// product the store lacks); and its look against the stored picture.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/lang.h"
#include "core/material_sprite_manager.h"
#include "core/serializable.h"
#include "core/network_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "engine/platform/platform.h"
#include "engine/platform/purchases.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "offers/offer_windows.h"
#include "offers/promo_window.h"
#include "offers/reward_controller.h"
#include "offers/sales_item.h"
#include "offers/sales_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/island_fixture.h"
#include "offer_scene.h"
#include "support/recording_camera_control.h"
#include "support/ui_tap.h"
#include "ui/click_tip_on_collider.h"
#include "ui/hud.h"
#include "ui/no_internet_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// The server time the scene's sleeping clock is set to. Start dates an offer back from it, and a
// confirmed purchase is expected to store this same number under "vip".
constexpr std::int64_t kPromoNow = 1'700'000'000;

// Packs of two goods, two goods and a bonus, four goods, one good at a tier outside the seven, none
// at all, an empty "bonus"; and the three ids that stay open when their time is up.
constexpr const char* kPromoConfig = R"({
  "storage": {
    "2": {"type": "Material", "preview": "energy", "title": "Energy"},
    "3": {"type": "Material", "preview": "coins", "title": "Coins"},
    "4": {"type": "Material", "preview": "experience"},
    "5": {"type": "Material", "preview": "gems", "title": "Gems"},
    "21": {"type": "Material", "preview": "bread", "title": "Bread"},
    "40": {"type": "Material", "preview": "apple", "title": "Apple"},
    "164": {"type": "Material", "preview": "workers", "title": "Workers"}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 1000000}],
  "actions": {
    "401": {"price": {"Android": "1"}, "duration": "48", "more": "0", "items": {"3": "1500", "2": 20}},
    "402": {"price": {"Android": "5"}, "duration": 72, "more": "0", "items": {"5": "60", "40": "10"},
            "bonus": {"21": "5"}, "extra": {"21": "5"}},
    "403": {"price": {"Android": "20"}, "duration": "120", "more": "0",
            "items": {"5": "300", "3": "5000", "2": "100", "164": "1"}},
    "404": {"price": {"Android": "7"}, "duration": "48", "items": {"3": "1"}},
    "405": {"price": {"Android": "2"}, "duration": "48"},
    "406": {"price": {"Android": "3"}, "duration": "48", "items": {"2": "5"}, "bonus": {}},
    "407": {"price": {"Android": "3"}, "duration": "48", "items": {"40": "3", "2": "5", "5": "10"}, "bonus": {"3": "500"}},
    "1": {"price": {"Android": "1"}, "duration": "1", "items": {"3": "1"}},
    "963": {"price": {"Android": "1"}, "duration": "1", "items": {"3": "1"}},
    "964": {"price": {"Android": "1"}, "duration": "1", "items": {"3": "1"}}
  }
})";

// A character panel as the promo window hosts one.
class HostedPanel : public eng::Component, public IUniqueWindowId {
  SKY_COMPONENT(HostedPanel)
 public:
  // The offer this panel stands in for. The hosting test sets it to "402": opening 402 then shows
  // the panel, while 401 keeps the standard content.
  std::string id;
  std::string GetId() const override { return id; }
  // Hands out the panel's own object, so the object the window switches on and scales is the one
  // whose activeSelf and localScale the test reads.
  eng::GameObject* GetUniqueWindowGo() override { return gameObject(); }
};

// Runs each test on the island with the packs above. A test calls Load first, since that fills in
// sales, then Start to put an offer on record, then opens the window.
class PromoWindowTest : public OfferWindowTest {
 protected:
  PromoWindowTest() : OfferWindowTest(kPromoConfig, kPromoNow) {}
  // Switches the window on, fills it, and lets the scale-in finish, which takes more than 0.7 s
  // and at most 0.8 s. That time also comes off the countdown and passes the bonus card's step, so
  // tests of the first moments call Initialize themselves.
  PromoWindow* Open(const std::string& id) {
    PromoWindow* w = offer_windows::promoWindow();
    w->gameObject()->SetActive(true);
    w->Initialize(id, "0");
    RunSeconds(0.8);  // the scale-in
    return w;
  }
  // Reduces the cards to pairs of item id and bonus flag in the order shown, so one comparison
  // covers goods, order and flags. Pack 402 gives {5, false}, {40, false}, {21, true}.
  static std::vector<std::pair<int, bool>> Cards(PromoWindow* w) {
    std::vector<std::pair<int, bool>> out;
    for (UIPromoItem* c : w->cards()) out.emplace_back(c->sid, c->isBonus);
    return out;
  }
  // The count of SID in the stored "User" document (-1 without one).
  static int SavedCount(int sid) {
    // Reads through Prefs and not from the live stock, so after a simulated crash it tells what
    // the store kept. A missing document parses as an empty object, has no "stock" path, and ends
    // as -1, which a saved count of 0 cannot be mistaken for.
    const auto doc = eng::json::parse(eng::Prefs::GetString("User", "{}"));
    const std::string key = std::to_string(sid);
    const json::value* v = doc ? eng::json::path(*doc, {"stock", key}) : nullptr;
    return v ? int(eng::json::asInt64(*v)) : -1;
  }
  bool Bought(const char* id) {
    // Find gives a pointer to the shared record, so both the pointer and the record it leads to
    // are checked. An id the archive does not hold counts as not bought.
    const auto* record = sales->actionsArchive.Find(id);
    return record && *record && (*record)->buyed;
  }
};

// Opens the five packs one after another in the same window, so a card left over from the pack
// before would show up in the comparison.
TEST_F(PromoWindowTest, CardsAndBackingFollowThePacksGoods) {
  struct Case {
    const char* id;
    std::vector<std::pair<int, bool>> cards;  // item id, bonus card
    int backing;
  };
  // The backing is 550 wide for one or two cards, 600 for three and 712 for four. The pack without
  // goods takes the 712 as well. Goods come in the config's order, not by id, with the bonus card
  // last.
  const Case cases[] = {
      {"401", {{3, false}, {2, false}}, 550},
      {"402", {{5, false}, {40, false}, {21, true}}, 600},
      {"403", {{5, false}, {3, false}, {2, false}, {164, false}}, 712},
      {"404", {{3, false}}, 550},
      {"405", {}, 712},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Start(c.id);
    PromoWindow* w = Open(c.id);
    EXPECT_EQ(Cards(w), c.cards);
    EXPECT_EQ(w->actionBacking->width(), c.backing);
    EXPECT_EQ(w->titleLabel->text(), "Offer!");
    EXPECT_EQ(w->timeLabel->text(), "Time:");
    EXPECT_EQ(w->descriptionLabel->text(), "A special pack, only for a short time!");
    for (UIPromoItem* card : w->cards()) {
      // Each card's picture tells its good when pressed.
      auto* tip = card->image->gameObject()->GetComponent<ClickTipOnCollider>();
      ASSERT_NE(tip, nullptr);
      EXPECT_EQ(tip->sid, card->sid);
      EXPECT_EQ(card->bow->activeSelf(), card->isBonus);
      EXPECT_EQ(card->plus->activeSelf(), card->isBonus);
      EXPECT_EQ(card->starDecor->gameObject()->activeSelf(), card->isBonus);
      EXPECT_EQ(card->background->color(), Colors::HexToColor(card->isBonus ? "#F8E588FF" : "#F8EAD1FF"));
      // Only energy (2), coins (3) and gems (5) twinkle. The first star comes at once, so by the
      // end of Open's 0.8 s a count of zero means the good has none.
      EXPECT_EQ(card->starsMade() > 0, card->sid == 2 || card->sid == 3 || card->sid == 5) << card->sid;
    }
    w->CloseWindow();
    RunFrames(1);
    EXPECT_TRUE(w->cards().empty()) << "hiding clears the cards";
  }
  // Goods and counts as the cards show them.
  Start("402");
  PromoWindow* w = Open("402");
  EXPECT_EQ(w->cards()[0]->titleLabel->text(), "Gems");
  EXPECT_EQ(w->cards()[0]->countLable->text(), "60");
  EXPECT_EQ(w->cards()[2]->countLable->text(), "5");
  EXPECT_EQ(w->bonus_obj, w->cards()[2]->gameObject());
}

// Opens the window by hand, because the bonus cell's step comes 0.1 s after it appears and Open
// would run past it. Two frames lay the cells out, their x is noted, and 0.15 s more brings the
// step.
TEST_F(PromoWindowTest, ACellShowsItsGoodsBigPictureTwinklesOverCurrenciesAndABonusCellStepsRight) {
  struct Case {
    int sid;
    bool bonus;
    const char* sprite;
    eng::Vec2 size;
    const char* star;  // the star template copied, "" for none
    eng::Vec3 starAt;
    const char* back;
  };
  const Case cases[] = {
      {40, false, "apple", {120, 120}, "", {}, "#F8EAD1FF"},
      {2, false, "nectar_2", {120, 120}, "YellowStar", {15.77f, 1.58f, 0}, "#F8EAD1FF"},
      {5, false, "crystal_03", {127, 127}, "PurpleStar", {6.7f, 30.1f, 0}, "#F8EAD1FF"},
      {3, true, "gold_03", {127, 127}, "YellowStar", {-8.5f, 24.5f, 0}, "#F8E588FF"},
  };
  Load();
  Start("407");
  PromoWindow* w = offer_windows::promoWindow();
  w->gameObject()->SetActive(true);
  w->Initialize("407", "0");
  RunFrames(2);  // laid out
  const std::vector<UIPromoItem*> cells = w->cards();
  // Stops the test on a wrong count, since the loop below indexes the case table by cell.
  ASSERT_EQ(cells.size(), std::size(cases));
  std::vector<float> laidOutX;
  for (UIPromoItem* cell : cells) laidOutX.push_back(cell->gameObject()->localPosition().x);
  RunSeconds(0.15);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Case& c = cases[i];
    UIPromoItem* cell = cells[i];
    SCOPED_TRACE(c.sid);
    EXPECT_EQ(cell->sid, c.sid);
    EXPECT_EQ(cell->isBonus, c.bonus);
    EXPECT_EQ(cell->image->spriteName(), c.sprite);
    EXPECT_NEAR(cell->image->width(), c.size.x, 0.01f);
    EXPECT_NEAR(cell->image->height(), c.size.y, 0.01f);
    EXPECT_EQ(cell->background->color(), Colors::HexToColor(c.back));
    for (eng::GameObject* mark : {cell->bow, cell->plus, cell->starDecor->gameObject()})
      EXPECT_EQ(mark->activeSelf(), c.bonus) << mark->name();
    // Pack 407 has the goods 40, 2 and 5 and the bonus 3, so the first three cells must stay where
    // they were laid out and only the fourth moves, by 25.
    EXPECT_NEAR(cell->gameObject()->localPosition().x - laidOutX[i], c.bonus ? 25 : 0, 0.01f)
        << "a bonus cell steps right 0.1 s after it appears";
    // The first star at once, on the picture, in the bottom sorting layer.
    EXPECT_EQ(cell->starsMade(), *c.star ? 1 : 0);
    const auto stars = cell->image->gameObject()->GetComponentsInChildren<eng::ParticleEmitter>(true);
    ASSERT_EQ(stars.size(), *c.star ? 1u : 0u);
    // A cell without a star has an empty list here, and front() on it would be undefined.
    if (!*c.star) continue;
    eng::GameObject* star = stars.front()->gameObject();
    // rfind from position 0 can match only at the start, so this asks that the name begin with the
    // template's name and allows a suffix after it.
    EXPECT_EQ(star->name().rfind(c.star, 0), 0u) << star->name();
    EXPECT_EQ(star->localPosition(), c.starAt);
    EXPECT_EQ(stars.front()->sortingLayer, "UnderAll");
  }
  EXPECT_EQ(cells[3]->countLable->text(), "500");
  EXPECT_EQ(cells[3]->titleLabel->text(), "Coins");
  // A star every 3 to 6 s: in a minute, 10 to 21 of them; each goes by itself.
  RunSeconds(60);
  // The count includes the star made on opening: at the slowest, 60 / 6 = 10 more make 11, and at
  // the fastest, 60 / 3 = 20 more make 21.
  EXPECT_GE(cells[3]->starsMade(), 11);
  EXPECT_LE(cells[3]->starsMade(), 21);
  // starsMade counts all stars since opening, while this search finds those still there. At most
  // one may be left.
  EXPECT_LE(cells[3]->image->gameObject()->GetComponentsInChildren<eng::ParticleEmitter>(true).size(), 1u);
  EXPECT_NEAR(cells[3]->gameObject()->localPosition().x - laidOutX[3], 25, 0.01f) << "it steps once";
}

// The packs' "Android" tiers 1, 5, 20 and 7 are looked up in the local store's catalogue, and the
// label shows the store's own price text, not the tier.
TEST_F(PromoWindowTest, TheBuyButtonShowsTheStoresPriceOfTheTier) {
  struct Case {
    const char* id;
    const char* shown;
  };
  // Tier 7 is none of the seven: no price.
  const Case cases[] = {{"401", "$0.99"}, {"402", "$4.99"}, {"403", "$19.99"}, {"404", ""}};
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Start(c.id);
    PromoWindow* w = Open(c.id);
    EXPECT_EQ(w->buyButtonLabel->text(), c.shown);
    w->CloseWindow();
  }
  // An empty "bonus" still makes a bonus level; no "bonus", none.
  Start("406");
  EXPECT_TRUE(Open("406")->iapItem->IsBonusLvlNow());
  Start("401");
  // Opened over 406, which is still showing, so the bonus level of the offer before must not
  // linger.
  EXPECT_FALSE(Open("401")->iapItem->IsBonusLvlNow());
}

TEST_F(PromoWindowTest, AStoreWithoutTheProductShowsNoPriceAndSellsNothing) {
  Load();
  // Load has already started the store with its catalogue, so the swap comes after it. The new
  // store gets an empty product list.
  eng::Platform::Reset();
  eng::Platform::LocalStore()->Init({}, nullptr);
  RunFrames(2);
  Start("402");
  PromoWindow* w = Open("402");
  EXPECT_EQ(w->buyButtonLabel->text(), "");
  EXPECT_EQ(Cards(w).size(), 3u) << "the rest of the window fills";
  // Pack 402 would add 60 gems, so an unchanged count shows that the tap gave nothing.
  const int gems = stock->GetMaterialCount(Stock::GEMS);
  TapWidget(w->buyButton);
  RunFrames(3);
  EXPECT_EQ(eng::Platform::LocalStore()->Count("Buy"), 0u);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gems);
  EXPECT_TRUE(w->isShown());
}

TEST_F(PromoWindowTest, AnInPlaceSwitchRefillsTheWindowAndTakesNoSwipeWhileItScales) {
  Load();
  Start("401");
  Start("403");
  PromoWindow* w = Open("401");
  // Switches without closing first. Pack 403 has four goods, so a count of six would mean that the
  // two cards of 401 were still there.
  w->UpdateWindow("403", "0");
  EXPECT_FALSE(w->canOpenScale);
  EXPECT_EQ(w->saleId, "403");
  EXPECT_EQ(Cards(w).size(), 4u) << "the new offer's cards only";
  EXPECT_EQ(w->buyButtonLabel->text(), "$19.99");
  // The scaling lasts beyond 0.7 s and is over by 0.8 s. canOpenScale stays false for that whole
  // time, and the window ends at a scale of exactly 1.
  RunSeconds(0.7);
  EXPECT_FALSE(w->canOpenScale);
  RunSeconds(0.1);
  EXPECT_TRUE(w->canOpenScale);
  EXPECT_EQ(w->mainWin->localScale().x, 1);
}

TEST_F(PromoWindowTest, TheCountdownRunsFromTheOffersStartAndClosesTheWindow) {
  Load();
  // Five seconds left: 4 at once, then one less a second, 0 after four seconds, closed two later.
  Start("401", 48 * 3600 - 5);
  PromoWindow* w = offer_windows::promoWindow();
  w->gameObject()->SetActive(true);
  w->Initialize("401", "0");
  EXPECT_EQ(w->leftTimeLabel->text(), TimeConverter::timeToString(4));
  RunSeconds(1.05);
  EXPECT_EQ(w->leftTimeLabel->text(), TimeConverter::timeToString(3));
  RunSeconds(3);
  EXPECT_EQ(w->leftTimeLabel->text(), TimeConverter::timeToString(0));
  EXPECT_TRUE(w->isShown());
  RunSeconds(1.5);
  EXPECT_TRUE(w->isShown()) << "a second after 0 it still shows";
  RunSeconds(0.6);
  EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(wm->openWindows.empty());

  // An offer past its end closes a second later, except the three ids that stay; one the archive
  // does not hold counts as run out.
  struct Case {
    const char* id;
    bool onRecord;
    bool stays;
  };
  for (const Case& c : {Case{"403", true, false}, Case{"1", true, true}, Case{"963", true, true},
                        Case{"964", true, true}, Case{"402", false, false}}) {
    SCOPED_TRACE(c.id);
    // 200 hours is beyond the longest duration used here, the 120 hours of 403. Pack 402 is never
    // started in this test, so the archive has no record of it.
    if (c.onRecord) Start(c.id, 200 * 3600);
    w->gameObject()->SetActive(true);
    w->Initialize(c.id, "0");
    EXPECT_EQ(w->leftTimeLabel->text(), TimeConverter::timeToString(0));
    RunSeconds(1.5);
    EXPECT_EQ(w->isShown(), c.stays);
    // The ids that stay are closed by hand, so the next case starts from a hidden window.
    if (w->isShown()) w->CloseWindow();
  }
}

TEST_F(PromoWindowTest, ASwipeOfATenthToHalfASecondAndMoreThanAQuarterPixelAsksForAnotherOffer) {
  struct Case {
    float seconds, dx;
    int direction;  // -1 next, +1 previous, 0 none
  };
  // The time limit takes in 0.1 s and leaves out 0.5 s, and the distance must be over 0.25, so
  // exactly 0.25 gives nothing. A drag to the left (negative dx) asks for the next offer.
  const Case cases[] = {{0.3f, -1, -1}, {0.3f, 1, 1},     {0.1f, -40, -1}, {0.05f, -1, 0},
                        {0.5f, -1, 0},  {0.3f, -0.25f, 0}, {0.3f, 0.26f, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(PromoDrag::SwipeDirection(c.seconds, c.dx), c.direction) << c.seconds << " s, " << c.dx << " px";

  // Through the pointer stream: the strip of offers is empty, so the swipe leaves the offer shown.
  Load();
  Start("401");
  PromoWindow* w = Open("401");
  eng::ui::Root* root = eng::ui::Root::all().front();
  const eng::Vec2 from = root->UiToScreen(eng::ui::Xform::of(w->backColl).pos) + eng::Vec2{0, -330};
  Down(from);
  // With 0.15 s and 60 pixels to the left this is a valid swipe for the next offer. That 401 stays
  // is therefore due to the empty list, not to a refused gesture.
  RunSeconds(0.15);
  Move(from + eng::Vec2{-60, 0});
  RunFrames(2);
  Up(from + eng::Vec2{-60, 0});
  RunFrames(2);
  const PromoDrag* drag = w->backColl->GetComponent<PromoDrag>();
  EXPECT_GE(drag->time, 0.15f) << "the backing timed the press";
  EXPECT_EQ(drag->tempPos, from);
  EXPECT_TRUE(w->salesList.empty());
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(w->saleId, "401");
  // The same request made directly, past the gesture, must also leave the offer alone when there
  // is none to go to.
  w->PrevNextPromo(-1);
  EXPECT_EQ(w->saleId, "401");
}

TEST_F(PromoWindowTest, AHostedPanelTakesThePlaceOfTheStandardContent) {
  Load();
  PromoWindow* w = offer_windows::promoWindow();
  w->FindUniqueWindows();
  const std::size_t templatePanels = w->uniqueWindows.size();  // the template's character panels
  auto* panelGo = eng::GameObject::Create("PigPanel", w->uniqueWindowRoot);
  panelGo->AddComponent<HostedPanel>()->id = "402";
  w->FindUniqueWindows();
  // Exactly one more than before: a second search must not list the template's own panels twice.
  ASSERT_EQ(w->uniqueWindows.size(), templatePanels + 1);

  Start("401");
  Start("402");
  // The standard offer comes first to give the backing its two-card width. Pack 402 has three
  // cards and would widen it to 600 on its own, so an unchanged width shows that hosting skips
  // that step.
  w = Open("401");
  const float backing = w->actionBacking->width();
  w->CloseWindow();
  w = Open("402");
  EXPECT_TRUE(w->uniqueWindow);
  EXPECT_TRUE(panelGo->activeSelf());
  EXPECT_EQ(panelGo->localScale().x, 1) << "scaled in";
  EXPECT_FALSE(w->deactivate.front()->activeSelf()) << "the standard content hides";
  EXPECT_EQ(Cards(w).size(), 3u) << "but is filled";
  EXPECT_EQ(w->actionBacking->width(), backing) << "the backing keeps its width";
  // The backing loses its picture but keeps its collider, now with a fixed size and centre. The
  // standard offer opened at the end must get the picture back.
  EXPECT_EQ(w->backColl->GetComponent<eng::ui::Sprite>()->spriteName(), "");
  const auto* box = w->backColl->GetComponent<eng::ui::WidgetCollider>();
  EXPECT_EQ(box->size, (eng::Vec2{536, 441}));
  EXPECT_EQ(box->center, (eng::Vec2{0, 47}));
  const std::int32_t left = w->leftTime;
  RunSeconds(2);
  EXPECT_LT(w->leftTime, left) << "its countdown runs";

  // One window object serves all offers, so closing has to undo the hosting. Otherwise 401 would
  // open with the panel of 402 still in place.
  w->CloseWindow();
  EXPECT_FALSE(w->uniqueWindow);
  EXPECT_FALSE(panelGo->activeSelf());
  w = Open("401");
  EXPECT_FALSE(w->uniqueWindow);
  EXPECT_TRUE(w->deactivate.front()->activeSelf());
  EXPECT_EQ(w->backColl->GetComponent<eng::ui::Sprite>()->spriteName(), "MainFrameInterBacking");
}

TEST_F(PromoWindowTest, TheBuyButtonBuysThePackOnlyWhenTheStoreConfirms) {
  using O = eng::platform::PurchaseOutcome;
  struct Case {
    const char* what;
    const char* id;
    bool online;
    O outcome;
    std::map<int, int> gained;
    bool storeAsked, bought, closed;
  };
  // Cancelled and failed purchases reach the store, give nothing and still close the window. The
  // unknown tier stops before the store is asked and leaves the window open.
  const Case cases[] = {
      {"cancelled", "401", true, O::Cancelled, {}, true, false, true},
      {"failed", "401", true, O::Failed, {}, true, false, true},
      {"a tier outside the seven", "404", true, O::Purchased, {}, false, false, false},
      {"purchased with its bonus level", "402", true, O::Purchased, {{5, 60}, {40, 10}, {21, 5}}, true, true, true},
      {"purchased", "401", true, O::Purchased, {{3, 1500}, {2, 20}}, true, true, true},
      // Last: the no-internet window's close brings the wait window up on an island.
      {"offline", "403", false, O::Purchased, {}, false, false, false},
  };
  Load();
  NoInternetWindow* offline = wm->noInternetWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    online = c.online;
    Store().SetOutcome(c.outcome);
    // Cleared for each case, so that a value written by an earlier purchase cannot pass for one
    // written by this case.
    eng::Prefs::SetInt("vip", 0);
    // Puts a new record in place of the old one, which matters for 401: it is cancelled, then
    // failed, then bought.
    Start(c.id);
    PromoWindow* w = Open(c.id);
    // Gains add up from case to case in the same stock, so each case compares against its own
    // starting counts. The same goes for the number of "Buy" calls.
    std::map<int, int> before;
    for (int sid : {2, 3, 5, 21, 40}) before[sid] = stock->GetMaterialCount(sid);
    const std::size_t buys = Store().Count("Buy");
    TapWidget(w->buyButton);
    RunFrames(3);
    for (int sid : {2, 3, 5, 21, 40}) {
      // Goods the case does not list must change by 0, so a pack that gave something extra fails
      // too.
      const auto it = c.gained.find(sid);
      EXPECT_EQ(stock->GetMaterialCount(sid) - before[sid], it == c.gained.end() ? 0 : it->second) << sid;
    }
    EXPECT_EQ(Store().Count("Buy") - buys, c.storeAsked ? 1u : 0u);
    EXPECT_EQ(Bought(c.id), c.bought);
    EXPECT_EQ(w->isShown(), !c.closed) << "the purchase closes the windows";
    EXPECT_EQ(offline && offline->isShown(), !c.online) << "offline: the no-internet window";
    if (c.bought) {
      // The crash comes before the reads, so they see only what had been saved. The saved count is
      // compared with the whole live count, not just with the gain.
      store_->SimulateCrash();
      EXPECT_EQ(eng::Prefs::GetInt("vip"), kPromoNow) << "kept across a kill";
      for (const auto& [sid, count] : c.gained) EXPECT_EQ(SavedCount(sid), stock->GetMaterialCount(sid)) << sid;
    } else {
      EXPECT_EQ(eng::Prefs::GetInt("vip"), 0);
    }
    if (w->isShown() && c.online) w->CloseWindow();
  }
}

TEST_F(PromoWindowTest, TheWindowWithTwoGoodsAndABonus) {
  Load();
  // An hour into the 72 hours of 402, so the countdown in the picture starts from 71 hours left.
  Start("402", 3600);
  Open("402");
  RunSeconds(1);  // the HUD slides away
  ExpectFrameMatchesGolden("offers_promo_window", 720, 1280);
}

}  // namespace
}  // namespace sky::test
