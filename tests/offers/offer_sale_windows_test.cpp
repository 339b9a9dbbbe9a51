// The character panels the promo window hosts (their pictures, texts and countdowns, and what a run
// out offer does), the premium sale window and the building sale window: countdowns, texts, pictures,
// the store's price and buying; and their looks against the stored pictures.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/purchases.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "offers/building_sale_window.h"
#include "offers/character_panels.h"
#include "offers/offer_windows.h"
#include "offers/premium_sale_window.h"
#include "offers/promo_window.h"
#include "offers/reward_controller.h"
#include "offers/sales_item.h"
#include "offers/sales_manager.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/island_fixture.h"
#include "offer_scene.h"
#include "support/ui_tap.h"
#include "ui/click_tip_on_collider.h"
#include "ui/no_internet_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

constexpr std::int64_t kSaleNow = 1'700'000'000;

// The panels' offers (131 to 137, 161 and 162, as the promo window's template names them), premium offers with
// and without pictures, and building sales of one, two and three goods.
constexpr const char* kSaleConfig = R"({
  "storage": {
    "2": {"type": "Material", "preview": "energy", "title": "Energy"},
    "3": {"type": "Material", "preview": "coins", "title": "Coins"},
    "5": {"type": "Material", "preview": "gems", "title": "Gems"},
    "21": {"type": "Material", "preview": "bread", "title": "Bread", "description": "A warm loaf."},
    "40": {"type": "Material", "preview": "apple", "title": "Apple", "description": "A red apple."},
    "203": {"type": "Building", "preview": "sawmill", "title": "Sawmill"},
    "2201": {"type": "Material", "preview": "chest_series", "title": "Spring chest"},
    "2292": {"type": "Material", "preview": "golden_cake", "description": "Golden things inside."},
    "2751": {"type": "Material", "preview": "dower_chest", "title": "New Year chest", "description": "Friends inside."},
    "2748": {"type": "Material", "preview": "mokhatiy_deer", "title": "Deer"},
    "2749": {"type": "Material", "preview": "santa_furry", "title": "Santa"},
    "2750": {"type": "Material", "preview": "furry_dog", "title": "Dog"},
    "2289": {"type": "Material", "preview": "jewel_crown", "title": "Crown"},
    "2290": {"type": "Material", "preview": "golden_cake", "title": "Cake"},
    "2291": {"type": "Material", "preview": "feather_golden", "title": "Feather"},
    "2207": {"type": "Material", "preview": "golden_piglet", "title": "Golden piglet"},
    "2190": {"type": "Material", "preview": "cloud_sheep", "title": "Cloud sheep"}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 1000000}],
  "actions": {
    "131": {"price": {"Android": "1"}, "duration": "48", "items": {"3": "100"}},
    "132": {"price": {"Android": "1"}, "duration": "48", "items": {"3": "100"}},
    "133": {"price": {"Android": "3"}, "duration": "48", "items": {"3": "2500", "2": "40"}},
    "134": {"price": {"Android": "5"}, "duration": "240", "items": {"5": "50"}},
    "135": {"price": {"Android": "1"}, "duration": "48", "items": {"3": "100"}},
    "136": {"price": {"Android": "1"}, "duration": "48", "items": {"3": "100"}},
    "137": {"price": {"Android": "1"}, "duration": "36", "items": {"3": "100"}},
    "161": {"price": {"Android": "3"}, "duration": "48", "more": "0", "items": {"2207": "1", "3": 2000},
            "bonus": {"3": "500"}, "extra": {"3": 500}},
    "162": {"price": {"Android": "2"}, "duration": "48", "more": "0", "pay": "1", "items": {"2190": "1", "2": "25"}},
    "221": {"type": "2", "price": {"Android": "5"}, "duration": "72", "more": "0",
            "items": {"3": "100", "21": "5", "40": "7"}},
    "222": {"type": "2", "price": {"Android": "1"}, "duration": "72", "items": {"5": "10"}, "image": ""},
    "223": {"type": "2", "price": {"Android": "1"}, "duration": "72", "items": {"5": "10"}, "image": "sumkiview"},
    "224": {"type": "2", "price": {"Android": "1"}, "duration": "72", "items": {"5": "10"}, "image": "fury_master"},
    "225": {"type": "2", "price": {"Android": "1"}, "duration": "72", "items": {"5": "10"}, "image": "nobody_known"},
    "321": {"price": {"Android": "15"}, "duration": "48", "more": "0", "building": "1",
            "items": {"203": "1", "21": "10", "40": "15"},
            "text1": "Sawmill sale", "text2": "Planks of your own -Ten loaves -Fifteen apples", "image": "kitchen"},
    "322": {"price": {"Android": "1"}, "duration": "48", "items": {"203": "1"}},
    "323": {"price": {"Android": "1"}, "duration": "48", "items": {"21": "3", "203": "1"}, "text2": "",
            "image": "smithy"},
    "324": {"price": {"Android": "1"}, "duration": "48", "items": {"203": "1", "21": "2"}, "image": "castle"}
  }
})";

class OfferSaleWindowsTest : public OfferWindowTest {
 protected:
  OfferSaleWindowsTest() : OfferWindowTest(kSaleConfig, kSaleNow) {}
  // The window's object is switched on before Initialize, here and in the two helpers below. Each
  // helper returns the window even if it closed itself during Initialize, so the caller can ask
  // isShown() on the result.
  PromoWindow* OpenPromo(const std::string& id) {
    PromoWindow* w = offer_windows::promoWindow();
    w->gameObject()->SetActive(true);
    w->Initialize(id, "0");
    return w;
  }
  // Passing true includes inactive objects, which is needed because a hosted panel is switched off
  // until its offer opens. Where two panels have the same type, the first one in the hierarchy is
  // returned.
  template <class Panel>
  Panel* PanelOf() {
    PromoWindow* w = offer_windows::promoWindow();
    return w->uniqueWindowRoot->GetComponentInChildren<Panel>(true);
  }
  PremiumSaleWindow* OpenPremium(const std::string& id) {
    PremiumSaleWindow* w = offer_windows::premiumsaleWindow();
    w->gameObject()->SetActive(true);
    w->Initialize(id);
    return w;
  }
  BuildingSaleWindow* OpenBuilding(const std::string& id) {
    BuildingSaleWindow* w = offer_windows::buildingSaleWindow();
    w->gameObject()->SetActive(true);
    w->Initialize(id);
    return w;
  }
  // This is a reference into the live configuration, not a copy: a value written through it is
  // what the windows read at their next opening, and it stays until it is written again.
  static json::value& Actions() { return App::jsonData().as_object()["actions"]; }
  // The picture's own size.
  static eng::Vec2 Native(const eng::ui::Texture* t) { return t->nativeSize(); }
};

// ---- The character panels ----

TEST_F(OfferSaleWindowsTest, EachPanelShowsItsPictureAtItsSizeAtEveryShowingAndFreesItWhenHidden) {
  struct Case {
    const char* id;
    std::function<CharacterPanel*()> panel;
    const char* picture;  // "" for none
    float height;         // 0: its own size
  };
  // The panels are given as functions because this table is built before Load(); the lookup itself
  // runs inside the loop, once the windows are there.
  const Case cases[] = {
      {"131", [this] { return PanelOf<ValentineWindow>(); }, "BigSprites/mlum", 0},
      {"132", [this] { return PanelOf<DragonWindow>(); }, "BigSprites/GoldDragon", 326},
      {"133", [this] { return PanelOf<ZerozazuWindow>(); }, "BigSprites/Zerozazu", 384},
      {"134", [this] { return PanelOf<NewYearChestWindow>(); }, "", 0},
      {"135", [this] { return PanelOf<MarlouWindow>(); }, "BigSprites/SheriffFury", 381},
      {"136", [this] { return PanelOf<SpringChestWindow>(); }, "BigSprites/chest_gold", 0},
      {"137", [this] { return PanelOf<CaracalWindow>(); }, "BigSprites/caracal", 417},
      {"161", [this] { return PanelOf<SalePigWindow>(); }, "BigSprites/SalePig", 325},
      {"162", [this] { return PanelOf<SaleSheepWindow>(); }, "BigSprites/SaleSheep", 328},
  };
  Load();
  PromoWindow* w = offer_windows::promoWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CharacterPanel* panel = c.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->actionId, c.id) << "the template gives its offer id";
    Start(c.id);
    // The second showing proves that a picture freed on hiding is loaded again, at the same size.
    for (int showing = 0; showing < 2; ++showing) {
      OpenPromo(c.id);
      EXPECT_EQ(w->uniqueWindows.size(), 9u) << "every panel with an offer id is hosted";
      EXPECT_TRUE(w->uniqueWindow);
      EXPECT_TRUE(panel->gameObject()->activeSelf());
      EXPECT_EQ(panel->loadedSprite, c.picture);
      if (*c.picture) {
        ASSERT_TRUE(panel->picture->loaded());
        const eng::Vec2 native = Native(panel->picture);
        // The height is the fixed side here and the width follows from it. A picture of 400 by
        // 800, for example, shown at height 326 would be 400 * 326 / 800 = 163 wide.
        const float h = c.height ? c.height : native.y;
        EXPECT_FLOAT_EQ(panel->picture->height(), h);
        EXPECT_NEAR(panel->picture->width(), native.x * h / native.y, 0.01f) << "the picture keeps its aspect";
      }
      w->CloseWindow();
      EXPECT_FALSE(panel->gameObject()->activeSelf());
      // The new-year chest has no picture to load, so the pointer is checked first.
      if (panel->picture) EXPECT_FALSE(panel->picture->loaded()) << "freed when hidden";
      EXPECT_TRUE(panel->loadedSprite.empty());
    }
  }
}

TEST_F(OfferSaleWindowsTest, ThePanelsTextsAndTheChestsItemTips) {
  Load();
  Start("133");
  Start("134");
  Start("136");
  OpenPromo("133");
  // This panel writes its texts at its first frame, not while it is being shown, so they can be
  // read only after a frame has run.
  RunFrames(1);
  ZerozazuWindow* zerozazu = PanelOf<ZerozazuWindow>();
  EXPECT_EQ(zerozazu->titleLabel->text(), "Offer!");
  EXPECT_EQ(zerozazu->timerTitle->text(), "Time:");
  EXPECT_EQ(zerozazu->star1Description->text(), "A heap of coins");
  EXPECT_EQ(zerozazu->star3Description->text(), "Only while the clock runs");
  // Set once, at the first frame: a text changed afterwards stays.
  zerozazu->titleLabel->setText("changed");
  offer_windows::promoWindow()->CloseWindow();
  OpenPromo("133");
  RunFrames(1);
  EXPECT_EQ(zerozazu->titleLabel->text(), "changed");
  offer_windows::promoWindow()->CloseWindow();

  // The new-year chest sets all its texts at every showing, from the configuration as it stands.
  NewYearChestWindow* newYear = PanelOf<NewYearChestWindow>();
  // No frame is run before the texts are read: this chest writes them during the showing itself,
  // which is also why the changed name is overwritten at the next one.
  OpenPromo("134");
  EXPECT_EQ(newYear->chestName->text(), "New Year chest");
  EXPECT_EQ(newYear->descriptionLabel->text(), "Friends inside.");
  EXPECT_EQ(newYear->titleLabel->text(), "New Year offer");
  newYear->chestName->setText("changed");
  offer_windows::promoWindow()->CloseWindow();
  OpenPromo("134");
  EXPECT_EQ(newYear->chestName->text(), "New Year chest");
  struct Tip {
    ClickTipOnCollider* tip;
    int sid;
    const char* sprite;
  };
  // The sizes are asserted, not just expected, because the tables below index the first three
  // tips.
  ASSERT_EQ(newYear->clickTip.size(), 3u);
  SpringChestWindow* spring = PanelOf<SpringChestWindow>();
  ASSERT_EQ(spring->clickTip.size(), 3u);
  // The tips follow the order of the panel's slots, not of the ids: 2749 comes before 2748. Each
  // tip must carry both the sid and that good's "preview" as its sprite.
  const Tip tips[] = {{newYear->clickTip[0], 2749, "santa_furry"}, {newYear->clickTip[1], 2748, "mokhatiy_deer"},
                      {newYear->clickTip[2], 2750, "furry_dog"}};
  for (const Tip& t : tips) {
    SCOPED_TRACE(t.sid);
    EXPECT_EQ(t.tip->sid, t.sid);
    EXPECT_EQ(t.tip->gameObject()->GetComponent<eng::ui::Sprite>()->spriteName(), t.sprite);
  }
  offer_windows::promoWindow()->CloseWindow();
  OpenPromo("136");
  RunFrames(1);
  // The name and the description come from two different goods: the title is that of 2201, while
  // the text is that of 2292, which has no title in this configuration.
  EXPECT_EQ(spring->chestName->text(), "Spring chest");
  EXPECT_EQ(spring->descriptionLabel->text(), "Golden things inside.");
  EXPECT_EQ(spring->titleLabel->text(), "Special offer");
  const Tip springTips[] = {{spring->clickTip[0], 2289, "jewel_crown"}, {spring->clickTip[1], 2290, "golden_cake"},
                            {spring->clickTip[2], 2291, "feather_golden"}};
  for (const Tip& t : springTips) {
    SCOPED_TRACE(t.sid);
    EXPECT_EQ(t.tip->sid, t.sid);
    EXPECT_EQ(t.tip->gameObject()->GetComponent<eng::ui::Sprite>()->spriteName(), t.sprite);
  }
}

TEST_F(OfferSaleWindowsTest, ThePigAndSheepPanelsDescribeTheirGoodAtTheirFirstFrame) {
  struct Case {
    const char* id;
    std::function<CharacterPanel*()> panel;
    const char* good;
  };
  const Case cases[] = {
      {"161", [this] { return PanelOf<SalePigWindow>(); },
       "A lucky golden piglet that brings coins to the farm that keeps it."},
      {"162", [this] { return PanelOf<SaleSheepWindow>(); }, "A sheep with wool softer than a cloud, and full of energy."},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Start(c.id);
    PromoWindow* w = OpenPromo(c.id);
    // The texts checked below are set at the first frame, as with the other panels that set theirs
    // once.
    RunFrames(1);
    CharacterPanel* panel = c.panel();
    EXPECT_EQ(panel->titleLabel->text(), "Offer!");
    EXPECT_EQ(panel->additionalDescription->text(), c.good);
    EXPECT_EQ(panel->descriptionLabel->text(), "Only now, and only for you!");
    EXPECT_EQ(panel->timer, nullptr) << "no countdown of their own";
    // 161 has two goods and a bonus level, which makes three cards; 162 has two goods alone. The
    // id is wrapped in a std::string so that the text is compared and not the pointers.
    EXPECT_EQ(w->cards().size(), c.id == std::string("161") ? 3u : 2u) << "the goods are filled behind the panel";
    w->CloseWindow();
  }
}

TEST_F(OfferSaleWindowsTest, APanelCountsItsOfferDownAndClosesThePromoWindowWhenItRunsOut) {
  Load();
  ZerozazuWindow* zerozazu = PanelOf<ZerozazuWindow>();
  PromoWindow* w = offer_windows::promoWindow();
  // One second less at once: the routine's first step runs when the panel shows.
  Start("133", 48 * 3600 - 10);
  OpenPromo("133");
  EXPECT_EQ(zerozazu->leftTime, 9);
  EXPECT_EQ(zerozazu->timer->text(), TimeConverter::timeToString(9));
  // The extra 0.05 carries the run safely past the third tick, so 9 has become 6. A run of exactly
  // three seconds would sit on the edge of that tick.
  RunSeconds(3.05);
  EXPECT_EQ(zerozazu->timer->text(), TimeConverter::timeToString(6));
  // Hidden for a while and shown again: the count starts afresh from the archive.
  w->CloseWindow();
  // The four hidden seconds take nothing off. The time left is worked out anew from the start on
  // record and a clock that stands still: 10 seconds, less the first step, is 9 again.
  RunSeconds(4);
  OpenPromo("133");
  EXPECT_EQ(zerozazu->timer->text(), TimeConverter::timeToString(9)) << "the clock is asleep in this scene";
  w->CloseWindow();

  // The new-year chest counts in days while more than 25 whole hours are left.
  Start("134");
  // The offer lasts 240 hours, so after the first step 863999 seconds are left, far above the
  // limit for the form in days.
  OpenPromo("134");
  EXPECT_EQ(PanelOf<NewYearChestWindow>()->timer->text(), TimeConverter::timeToDays(240 * 3600 - 1));
  w->CloseWindow();

  // Run out, not on record, or without a whole "duration": closed a second later, offers re-evaluated.
  struct Case {
    const char* what;
    std::int64_t startedAgo;  // -1: not on record
    const char* duration;
    const char* logged;
  };
  const Case cases[] = {
      {"ended", 49 * 3600, "48", nullptr},
      {"not on record", -1, "48", "has no start on record"},
      {"a duration that is no number", 0, "soon", "has no whole \"duration\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row writes the duration, so a value left by an earlier row cannot leak into the next.
    // Both tables are emptied for the same reason: otherwise the row "not on record" would find
    // the start of the row before it.
    Actions().as_object()["133"].as_object()["duration"] = c.duration;
    sales->actionsArchive.Clear();
    sales->offers.Clear();
    if (c.startedAgo >= 0) Start("133", c.startedAgo);
    OpenPromo("133");
    // The row "ended" began 49 hours ago with a duration of 48, which leaves -3600 seconds. The
    // other two have no time to work out and show 0.
    EXPECT_EQ(zerozazu->timer->text(), TimeConverter::timeToString(c.startedAgo > 0 ? -3600 : 0))
        << "the non-positive time as usual";
    if (c.logged) EXPECT_TRUE(Logged(c.logged));
    // The two runs stand on either side of the one-second delay: still open after 0.9 seconds,
    // closed after 1.1.
    RunSeconds(0.9);
    EXPECT_TRUE(w->isShown());
    RunSeconds(0.2);
    EXPECT_FALSE(w->isShown()) << "closed a second later";
    EXPECT_FALSE(zerozazu->gameObject()->activeSelf());
  }
}

TEST_F(OfferSaleWindowsTest, OfTwoPanelsWithOneIdTheFirstIsShownAndTheUnicornIsNeverChosen) {
  Load();
  PromoWindow* w = offer_windows::promoWindow();
  // A second Zerozazu panel for the same offer, and a unicorn, after the template's panels.
  auto* twin = eng::GameObject::Create("Twin", w->uniqueWindowRoot);
  // The object is switched off before the component is added, so the panel does not start showing
  // itself before it has its offer id. The unicorn below is treated the same way.
  twin->SetActive(false);
  twin->AddComponent<ZerozazuWindow>()->actionId = "133";
  auto* unicornGo = eng::GameObject::Create("Unicorn", w->uniqueWindowRoot);
  unicornGo->SetActive(false);
  unicornGo->AddComponent<UnicornWindow>();
  // The window keeps a list of the panels it hosts, so the search has to be repeated for the new
  // ones to be considered. It finds the template's nine and the twin.
  w->FindUniqueWindows();
  EXPECT_EQ(w->uniqueWindows.size(), 10u) << "the unicorn has no offer id: not hosted";
  Start("133");
  OpenPromo("133");
  EXPECT_TRUE(PanelOf<ZerozazuWindow>()->gameObject()->activeSelf());
  EXPECT_FALSE(twin->activeSelf());
  EXPECT_FALSE(unicornGo->activeSelf());
  w->CloseWindow();
  // The unicorn's id is empty as well, so an empty offer id must not be taken as a match for it.
  OpenPromo("");
  EXPECT_FALSE(w->uniqueWindow) << "no panel answers to an empty id";
  w->CloseWindow();

  // Shown by itself it shows its picture and texts, and counts nothing.
  unicornGo = eng::GameObject::Create("ShownUnicorn", eng::ui::Root::all().front()->gameObject());
  // The label and the picture are attached while the object is off, because switching it on runs
  // the showing, which uses both.
  unicornGo->SetActive(false);
  UnicornWindow* unicorn = unicornGo->AddComponent<UnicornWindow>();
  unicorn->titleLabel = eng::GameObject::Create("Title", unicornGo)->AddComponent<eng::ui::Label>();
  auto* picture = eng::GameObject::Create("Picture", unicornGo)->AddComponent<eng::ui::Texture>();
  unicorn->picture = picture;
  unicornGo->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(unicorn->loadedSprite, "BigSprites/Unicorn");
  EXPECT_FLOAT_EQ(picture->height(), 350);
  EXPECT_EQ(unicorn->titleLabel->text(), "Offer!");
  unicornGo->SetActive(false);
  EXPECT_FALSE(picture->loaded());
}

// ---- The premium sale ----

TEST_F(OfferSaleWindowsTest, ThePremiumCountdownIsCentredFromTwentySixHoursAndClosesTheWindowAtZero) {
  struct Case {
    std::int64_t left;
    eng::ui::Alignment alignment;
  };
  // 26 hours are 93600 seconds, and that value itself is still centred; one second less is aligned
  // left.
  const Case cases[] = {{93600, eng::ui::Alignment::Center}, {93599, eng::ui::Alignment::Left},
                        {72 * 3600, eng::ui::Alignment::Center}};
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    Start("221", 72 * 3600 - c.left);
    PremiumSaleWindow* w = OpenPremium("221");
    EXPECT_EQ(w->leftTimeLabel->alignment(), c.alignment);
    // The opening takes the first second off, so the label reads one less than the time left, and
    // after two more ticks three less. For 93600 the label already shows 93599, written in hours,
    // yet it stays centred: the alignment was chosen from the time before that step.
    EXPECT_EQ(w->leftTimeLabel->text(), TimeConverter::timeToDays(std::int32_t(c.left - 1)));
    RunSeconds(2.05);
    EXPECT_EQ(w->leftTimeLabel->text(), TimeConverter::timeToDays(std::int32_t(c.left - 3)));
    EXPECT_EQ(w->leftTimeLabel->alignment(), c.alignment) << "decided at the opening only";
    w->CloseWindow();
  }
  EXPECT_EQ(TimeConverter::timeToDays(93599), TimeConverter::timeToString(93599)) << "shown as hours";

  // Two seconds left: closed two seconds later; an offer already over, or not on record, at once.
  Start("221", 72 * 3600 - 2);
  PremiumSaleWindow* w = OpenPremium("221");
  RunSeconds(1.05);
  EXPECT_TRUE(w->isShown());
  RunSeconds(1);
  EXPECT_FALSE(w->isShown());
  // The closed window must also leave the manager's list of open windows, not merely be hidden.
  EXPECT_TRUE(wm->openWindows.empty());
  Start("221", 80 * 3600);
  EXPECT_FALSE(OpenPremium("221")->isShown()) << "closed in Initialize";
  // Emptying the archive alone is enough to lose the start: the premium window looks there and not
  // in the current offers.
  sales->actionsArchive.Clear();
  EXPECT_FALSE(OpenPremium("221")->isShown());
  EXPECT_TRUE(Logged("PremiumSaleWindow: the offer 221 has no start on record"));
}

TEST_F(OfferSaleWindowsTest, ThePremiumSaleShowsTheLastGoodsTextsTheCharacterAndTheStoresPrice) {
  struct Case {
    const char* id;
    const char* picture;  // "" none
    float height;         // 0: its own size
    const char* price;
  };
  // A missing and an empty "image" both fall back to the pirate, but a name the table lacks shows
  // no picture at all. A height of 0 stands for a picture shown at its native size.
  const Case cases[] = {
      {"221", "BigSprites/marlow_pirate", 370, "$4.99"},  // no "image"
      {"222", "BigSprites/marlow_pirate", 370, "$0.99"},     // an empty "image"
      {"223", "BigSprites/sumkiview", 0, "$0.99"},
      {"224", "BigSprites/fury_master", 371, "$0.99"},
      {"225", "", 0, "$0.99"},  // a name the table does not know
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Start(c.id);
    PremiumSaleWindow* w = OpenPremium(c.id);
    EXPECT_EQ(w->loadedSprite, c.picture);
    EXPECT_EQ(w->persSrite->loaded(), *c.picture != 0);
    if (*c.picture) {
      const eng::Vec2 native = Native(w->persSrite);
      EXPECT_FLOAT_EQ(w->persSrite->height(), c.height ? c.height : native.y);
      EXPECT_NEAR(w->persSrite->width(), native.x * w->persSrite->height() / native.y, 0.01f);
    }
    EXPECT_EQ(w->buyButtonLabel->text(), c.price);
    EXPECT_EQ(w->titleWindowLabel->text(), "Special offer");
    EXPECT_EQ(w->timeLabel->text(), "Time:");
    w->CloseWindow();
    EXPECT_FALSE(w->persSrite->loaded()) << "freed when hidden";
  }
  // The configuration lists 3, 21 and 40 in that order. The title and the description follow the
  // last good, Apple, while items keeps all three in order, with the string amounts turned into
  // numbers.
  PremiumSaleWindow* w = OpenPremium("221");
  EXPECT_EQ(w->titleDecorLabel->text(), "Apple") << "the last good in the configuration's order";
  EXPECT_EQ(w->descriptionDecorLabel->text(), "A red apple.");
  EXPECT_EQ(w->items, (std::vector<std::pair<int, int>>{{3, 100}, {21, 5}, {40, 7}}));
}

TEST_F(OfferSaleWindowsTest, ThePremiumBuyButtonBuysThroughTheStoreOnlyOnline) {
  Load();
  Start("221");
  Store().SetOutcome(eng::platform::PurchaseOutcome::Purchased);
  PremiumSaleWindow* w = OpenPremium("221");
  // The window grows while it opens, so the tap waits until the button has reached its final place
  // and size.
  RunSeconds(0.6);  // the scale-in
  const std::size_t buys = Store().Count("Buy");
  // Coins are the first good of the offer and apples the last, so both ends of the list are
  // checked: 100 and 7 more.
  const int coins = stock->GetMaterialCount(Stock::COINS), apples = stock->GetMaterialCount(40);
  TapWidget(w->buyButton);
  RunFrames(3);
  EXPECT_EQ(Store().Count("Buy"), buys + 1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 100);
  EXPECT_EQ(stock->GetMaterialCount(40), apples + 7);
  EXPECT_FALSE(w->isShown()) << "the purchase closes the windows";
  const auto* record = sales->actionsArchive.Find("221");
  ASSERT_TRUE(record && *record);
  EXPECT_TRUE((*record)->buyed);

  online = false;
  // The first purchase marked its record as bought, so the offer is started again before the
  // offline attempt. The button must then fail for want of a connection and for no other reason.
  Start("221");
  w = OpenPremium("221");
  RunSeconds(0.6);
  TapWidget(w->buyButton);
  RunFrames(3);
  EXPECT_EQ(Store().Count("Buy"), buys + 1) << "nothing asked offline";
  EXPECT_TRUE(wm->noInternetWindow()->isShown());
}

// ---- The building sale ----

TEST_F(OfferSaleWindowsTest, TheBuildingSaleShowsItsMainGoodTheStarsTextsAndPicture) {
  struct Case {
    const char* id;
    int mainSid;
    bool left, right;
    const char *leftText, *rightText, *description, *picture;
  };
  // Stars follow the goods besides the main one: two light both, one only the left, none neither.
  // The left text has a space before the name when both stars show, and none when it stands alone.
  // In "text2" each " -" becomes a line break and a dash; a missing or empty "text2" gives "?".
  const Case cases[] = {
      {"321", 203, true, true, "+10\n Bread", "+15\nApple", "Planks of your own\n-Ten loaves\n-Fifteen apples",
       "BigSprites/SalePic10"},
      {"322", 203, false, false, "", "", "?", "BigSprites/SalePic08"},
      // A material first: the building is still the main good (the last that is no material).
      {"323", 203, true, false, "+3\nBread", "", "?", "BigSprites/SalePic11"},
      {"324", 203, true, false, "+2\nBread", "", "?", ""},  // a picture name not among the three
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    BuildingSaleWindow* w = offer_windows::buildingSaleWindow();
    // Both labels are emptied before each opening, since the window is one object used for every
    // row. An empty text expected below then means that this opening wrote nothing, not that it
    // cleared the text of the row before.
    w->leftStarLabel->setText("");
    w->rightStarLabel->setText("");
    Start(c.id);
    OpenBuilding(c.id);
    EXPECT_EQ(w->mainItemSid, c.mainSid);
    EXPECT_EQ(w->mainItemCount, 1);
    // allItems holds every good, items the same without the main one: for 321 that is three
    // against two.
    EXPECT_EQ(w->items.size() + 1, w->allItems.size());
    EXPECT_EQ(w->leftStar->activeSelf(), c.left);
    EXPECT_EQ(w->rightStar->activeSelf(), c.right);
    EXPECT_EQ(w->leftStarLabel->text(), c.leftText);
    EXPECT_EQ(w->rightStarLabel->text(), c.rightText);
    EXPECT_EQ(w->buildingDescription->text(), c.description);
    EXPECT_EQ(w->loadedSprite, c.picture);
    EXPECT_EQ(w->headSrite->loaded(), *c.picture != 0);
    if (*c.picture) {
      const eng::Vec2 native = Native(w->headSrite);
      // Here the width is the fixed side, 635, and the height follows from the picture's aspect,
      // the reverse of the character panels.
      EXPECT_FLOAT_EQ(w->headSrite->width(), 635);
      EXPECT_NEAR(w->headSrite->height(), 635 * native.y / native.x, 0.01f);
    }
    w->CloseWindow();
    EXPECT_FALSE(w->headSrite->loaded());
  }
  BuildingSaleWindow* w = OpenBuilding("321");
  EXPECT_EQ(w->buildingTitleLabel->text(), "Sawmill sale");
  EXPECT_EQ(w->buyButtonLabel->text(), "$14.99") << "tier 15";
}

TEST_F(OfferSaleWindowsTest, TheBuildingSaleShowsItsFullTimeFirstAndStaysOpenOnceItIsOver) {
  Load();
  Start("321", 48 * 3600 - 3);
  BuildingSaleWindow* w = OpenBuilding("321");
  // This window writes the full time before its first step, so 3 seconds read as 3, where the
  // promo panels and the premium window would already show 2.
  EXPECT_EQ(w->timeLabel->text(), TimeConverter::timeToString(3)) << "shown before it counts";
  RunSeconds(2.05);
  EXPECT_EQ(w->timeLabel->text(), TimeConverter::timeToString(1));
  // The count has run out well within these five seconds. The last text written was that of 1, and
  // nothing closes the window, unlike the other two kinds of sale.
  RunSeconds(5);
  EXPECT_EQ(w->timeLabel->text(), TimeConverter::timeToString(1)) << "zero is never written";
  EXPECT_TRUE(w->isShown()) << "it stays open";
  w->CloseWindow();

  // Over when opened, or not among the current offers: the label keeps what it showed.
  struct Case {
    const char* what;
    bool onRecord;
  };
  for (const Case& c : {Case{"over", true}, Case{"not current", false}}) {
    SCOPED_TRACE(c.what);
    // Only the current offers are emptied, not the archive. In the second row the archive has kept
    // what the first row started, yet the window still reports no start on record: it reads the
    // start from the offers.
    sales->offers.Clear();
    if (c.onRecord) Start("322", 50 * 3600);
    // A marker text, so that a label the window leaves alone can be told from one it wrote.
    w->timeLabel->setText("before");
    OpenBuilding("322");
    RunSeconds(2);
    EXPECT_EQ(w->timeLabel->text(), "before");
    EXPECT_TRUE(w->isShown());
    w->CloseWindow();
  }
  EXPECT_TRUE(Logged("BuildingSaleWindow: the offer 322 has no start on record"));
}

TEST_F(OfferSaleWindowsTest, OffersMarkedAsBuildingSalesJoinTheListOnce) {
  Load();
  sales->sidsForBuildingSales = {"14"};  // as a scene may set it
  // Only 321 carries "building": "1". 322 to 324 also sell the sawmill but lack the mark, so they
  // are not added. The search runs twice to show that an id already listed is not repeated, and
  // the "14" set beforehand is kept.
  sales->FindBuildingSales();
  sales->FindBuildingSales();
  EXPECT_EQ(sales->sidsForBuildingSales, (std::vector<std::string>{"14", "321"}));
}

TEST_F(OfferSaleWindowsTest, TheBuildingSaleBuysThroughTheStoreOnlyOnline) {
  Load();
  Start("321");
  Store().SetOutcome(eng::platform::PurchaseOutcome::Purchased);
  BuildingSaleWindow* w = OpenBuilding("321");
  RunSeconds(0.6);
  const std::size_t buys = Store().Count("Buy");
  const int bread = stock->GetMaterialCount(21);
  TapWidget(w->buyButton);
  RunFrames(3);
  EXPECT_EQ(Store().Count("Buy"), buys + 1);
  EXPECT_EQ(stock->GetMaterialCount(21), bread + 10);
  // The count is absolute: the stock holds no sawmill beforehand. The main good is granted like
  // the goods on the stars, although items leaves it out.
  EXPECT_EQ(stock->GetMaterialCount(203), 1) << "the building too";
  EXPECT_FALSE(w->isShown());

  // Started again because the sale was bought above; offline, the count of Buy calls must stay
  // where that one purchase left it.
  online = false;
  Start("321");
  w = OpenBuilding("321");
  RunSeconds(0.6);
  TapWidget(w->buyButton);
  RunFrames(3);
  EXPECT_EQ(Store().Count("Buy"), buys + 1);
  EXPECT_TRUE(wm->noInternetWindow()->isShown());
}

// ---- Their looks ----

TEST_F(OfferSaleWindowsTest, ThePromoWindowHostingZerozazu) {
  Load();
  // The countdown is part of the picture. With the clock standing still it depends only on how
  // long ago the offer began and on the seconds run below, so changing either one changes the
  // frame and breaks the match.
  Start("133", 3600);
  OpenPromo("133");
  RunSeconds(1);  // the scale-in; the HUD slides away
  ExpectFrameMatchesGolden("offers_promo_zerozazu", 720, 1280);
}

TEST_F(OfferSaleWindowsTest, ThePromoWindowHostingThePig) {
  Load();
  // The pig's panel has no countdown of its own; what this frame adds over the one before is the
  // third card, that of the bonus level, beside the panel.
  Start("161", 3600);
  OpenPromo("161");
  RunSeconds(1);
  ExpectFrameMatchesGolden("offers_promo_pig", 720, 1280);
}

TEST_F(OfferSaleWindowsTest, ThePremiumSaleWindow) {
  Load();
  // An hour into its 72 the offer has 71 hours left, above the limit of 26, so this picture holds
  // the centred form of the countdown.
  Start("221", 3600);
  OpenPremium("221");
  RunSeconds(1);
  ExpectFrameMatchesGolden("offers_premium_sale", 720, 1280);
}

TEST_F(OfferSaleWindowsTest, TheBuildingSaleWithTwoStars) {
  Load();
  // 321 is the sale here with two goods besides its building, so it is the one that lights both
  // stars.
  Start("321", 3600);
  OpenBuilding("321");
  RunSeconds(1);
  ExpectFrameMatchesGolden("offers_building_sale", 720, 1280);
}

}  // namespace
}  // namespace sky::test
