// The offer icons of the top panel: their first look by kind, their countdown and its end, and
// where a tap leads.
#include <gtest/gtest.h>

#include "support/golden.h"

#include "core/lang.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/store.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "hud_fixture.h"
#include "offers/offer_windows.h"
#include "offers/sales_manager.h"
#include "save/user_controller.h"
#include "ui/hud_strip_items.h"
#include "ui/no_internet_window.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Equal to the fixture's default serverTime. The start times in the configurations below are
// chosen around it, so changing one means working out the expected labels again.
constexpr std::int64_t kIconNow = 1'700'000'000;

// Goods with pictures, and one offer of every kind. Durations are counted from kIconNow.
constexpr const char* kIconConfig = R"({
  "storage": {"2": {"type": "Material", "preview": "energy"}, "3": {"type": "Material", "preview": "coins"},
              "5": {"type": "Material", "preview": "gems"}, "21": {"type": "Material", "preview": "bread"}},
  "actions": {
    "1": {"type": "0", "time": "1", "duration": "1", "order": "9", "items": {"21": "1"}, "unlock": {"quest": "", "level": "1"}},
    "11": {"type": "0", "time": "1", "duration": "72", "order": "8", "items": {"3": "100"}, "unlock": {"quest": "", "level": "1"}},
    "12": {"type": "0", "time": "1", "duration": "24", "order": "7", "items": {"5": "10"}, "unlock": {"quest": "", "level": "1"}},
    "13": {"type": "6", "time": "1699990000", "duration": "1000", "order": "6", "preview": "ErrorWork", "items": {"2": "5"},
           "unlock": {"quest": "", "level": "1"}},
    "14": {"type": "2", "time": "1", "duration": "24", "order": "5", "items": {"21": "3"}, "unlock": {"quest": "", "level": "1"}}
  },
  "sales": {"21": {"time": "1699990000", "duration": "100", "order": "4", "icon": "bread", "items": {"21": {"count": "1"}},
                   "unlock": {"quest": "", "level": "", "lFrom": ""}}},
  "bulks": {"31": {"time": "1699990000", "duration": "100", "order": "3", "unlock": {"quest": "", "level": ""}}},
  "bigsale": {"41": {"time": "1699990000", "duration": "100", "order": "2", "items": [{"sID": "2"}],
                     "unlock": {"quest": "", "level": ""}}},
  "money": [{"duration": 24, "enabled": 1, "date_from": 0, "date_to": 0, "clevel": 0}]
})";

// Loads the HUD with a set of offers and finds their icons in the sales grid. The offers are
// evaluated by explicit calls in Load, so a test controls the configuration and the clock they are
// judged by.
class OfferIcons : public HudTest {
 protected:
  // The order matters: configuration and clock first, then the scene, then a waking window manager
  // and the texts, and only then the offers, whose icons need all of these. The two frames at the
  // end let the new icons take their first look.
  void Load(const std::string& text = kIconConfig) {
    config = text;
    serverTime = kIconNow;
    buildScene = [] {
      auto* pictures = eng::GameObject::Create("MaterialSpriteManager")->AddComponent<MaterialSpriteManager>();
      pictures->materialsSprites = {"Materials/*"};
      pictures->BuildTables();
    };
    LoadIsland();
    // The fixture's manager sleeps under an inactive object and could not open windows for a tap.
    // It is replaced by an active one, and wm has to follow, since the tests go on using it.
    eng::DestroyImmediate(wm->gameObject());
    wm = eng::GameObject::Create("WindowManager")->AddComponent<WindowManager>();
    wm->rootToParent = root->gameObject();
    Lang::SetTable({{"flash:1382952379793", "Offer!"}, {"flash:1382952379727", "days"}}, "en");
    sales = SalesManager::instance();
    sales->currentSocialNetwork = "Android";
    sales->LoadPromo(nullptr, nullptr, nullptr, nullptr);
    sales->UpdateOffers();
    RunFrames(2);
  }
  // An offer is identified by id and section together, so both are compared. The result is null
  // when no icon matches, which some tests expect.
  SaleScrollItem* Icon(const std::string& sid, const std::string& type) const {
    for (eng::GameObject* c : top->salesGrid->gameObject()->children())
      if (auto* s = c->GetComponent<SaleScrollItem>(); s && s->sid == sid && s->actType == type) return s;
    return nullptr;
  }
  std::size_t IconCount() const { return top->salesGrid->gameObject()->children().size(); }

  SalesManager* sales = nullptr;
};

// Turns a sprite into one comparable text: "-" when there is none, "off" when its object is
// inactive, else atlas and name. An empty atlas name leaves a leading slash.
std::string Shown(const eng::ui::Sprite* s) {
  if (!s) return "-";
  if (!s->gameObject()->activeSelf()) return "off";
  return s->atlas() + "/" + s->spriteName();
}

TEST_F(OfferIcons, EachKindTakesItsPictureBackingAndLabel) {
  // The labels follow from kIconNow. Sale 21 began 10,000 seconds earlier and lasts 100 hours,
  // 360,000 seconds, so 350,000 remain, a little over four days: "4 days". Action 12 has a full 24
  // hours, "24:00:00", while action 11 with 72 hours shows "Offer!". In this table the two icons
  // labelled "Offer!" are also the ones that rock.
  struct Case {
    const char *sid, *type, *picture, *backing, *label;
    bool rocks;
  } cases[] = {
      {"11", "actions", "Materials/gold_03", "Hud/SaleBacking", "Offer!", true},
      {"12", "actions", "Materials/crystal_03", "Hud/SmallCloudBacking", "24:00:00", false},
      {"13", "actions", "/BigSprites/ErrorWork", "off", "Offer!", true},
      {"14", "actions", "Materials/bread", "Hud/SmallCloudBacking", "24:00:00", false},
      {"21", "sales", "Materials/bread", "Hud/BankSaleBackIco", "4 days", false},
      {"31", "bulks", "Materials/materialSale", "Hud/SaleBacking1", "4 days", false},
      {"41", "bigsale", "Materials/nectar_4", "Hud/SaleBacking1", "4 days", false},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sid) + "_" + c.type);
    SaleScrollItem* icon = Icon(c.sid, c.type);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Shown(icon->itemSprite), c.picture);
    EXPECT_EQ(Shown(icon->back), c.backing);
    EXPECT_EQ(icon->label->text(), c.label);
    EXPECT_EQ(icon->tween != nullptr, c.rocks);
  }
  // The bank's bonus: its chest on the star plate, its marks, and the clock form.
  top->CheckBonuseLevels();
  // A start 100 seconds back with a duration of 24 hours leaves 86,300 seconds, 23:58:20. It is
  // stored before the second check, so that call works from this time.
  eng::Prefs::SetInt("TimeWhenBonusLevelTake", static_cast<int>(kIconNow - 100));
  top->CheckBonuseLevels();
  RunFrames(2);
  SaleScrollItem* bank = Icon("-1", "bankAction");
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(Shown(bank->itemSprite), "Materials/SaleBankIco");
  EXPECT_EQ(Shown(bank->back), "Hud/BankSaleBackIco");
  EXPECT_TRUE(bank->shine->activeSelf());
  EXPECT_TRUE(bank->saleIco->gameObject()->activeSelf());
  // Only the hours are compared, because minutes and seconds depend on how many frames have run.
  EXPECT_EQ(bank->label->text().substr(0, 3), "23:");
  // The strip is sorted by "order", highest first, the bank at 20.
  top->salesGrid->Reposition();
  std::vector<std::string> order;
  for (eng::GameObject* g : top->salesGrid->GetChildList()) order.push_back(g->GetComponent<SaleScrollItem>()->sid);
  // The ids follow the "order" values of the configuration: 20 for the bank, then 9 for action 1,
  // 8 for action 11 and so on down to 2 for the big sale.
  EXPECT_EQ(order, (std::vector<std::string>{"-1", "1", "11", "12", "13", "14", "21", "31", "41"}));
  // Stored preferences are not part of the scene, so the key is removed, or later tests would find
  // the bank's bonus running.
  eng::Prefs::DeleteKey("TimeWhenBonusLevelTake");
}

TEST_F(OfferIcons, AnActionWithDaysToRunKeepsItsTextAndTheFirstActionNeverEnds) {
  Load();
  SaleScrollItem* days = Icon("11", "actions");
  SaleScrollItem* first = Icon("1", "actions");
  ASSERT_TRUE(days && first);
  // Kept for comparison after the run: an icon that counts down would have lost some seconds by
  // then.
  const int firstLeft = first->leftTime;
  // 30 hours on: under 48 hours left, yet the label keeps its text and the backing rocks on.
  RunSeconds(3);
  EXPECT_EQ(days->label->text(), "Offer!");
  EXPECT_NE(days->tween, nullptr);
  EXPECT_EQ(first->leftTime, firstLeft) << "no countdown";
  // Its hour is long over by the clock; the icon stays.
  clock->serverTime += 7200;
  RunSeconds(2);
  EXPECT_EQ(Icon("1", "actions"), first);
}

TEST_F(OfferIcons, AtZeroTheOffersAreEvaluatedAndThenTheIconGoes) {
  Load(R"({"storage": {"3": {"type": "Material"}},
           "actions": {"12": {"type": "0", "time": "1", "duration": "1", "order": "7", "items": {"3": "10"},
                              "unlock": {"quest": "", "level": "1"}}},
           "sales": {"21": {"time": "1699999000", "duration": "1", "unlock": {"quest": "", "level": "", "lFrom": ""}}}})");
  // One action and one sale, so the count can later show that both icons have gone.
  ASSERT_EQ(IconCount(), 2u);
  SaleScrollItem* sale = Icon("21", "sales");
  ASSERT_NE(sale, nullptr);
  // The sale runs one hour from 1'699'999'000, so 2600 seconds remain at kIconNow, and one has
  // been counted off by the end of Load.
  EXPECT_EQ(sale->leftTime, 2599);
  // The clock goes back ten minutes: the sale's icon runs out while the offer is still current.
  clock->serverTime -= 600;
  // The icon counts by itself and reaches zero in this run. By the clock, now 600 seconds back,
  // the sale still has 3200 seconds, so the evaluation at zero keeps the offer while the icon
  // leaves.
  RunSeconds(2600);
  EXPECT_TRUE(sales->offers.ContainsKey("21_sales")) << "still current by the clock";
  EXPECT_EQ(Icon("21", "sales"), nullptr) << "its icon went and no second came";
  // The action's hour ends with the clock: the evaluation removes its icon, which then has
  // nothing more to delete.
  clock->serverTime = kIconNow + 3601;
  // Together with the 2600 seconds already run this makes 3700, more than the 3600 the action's
  // icon had to count, so its zero falls within this run.
  RunSeconds(1100);
  EXPECT_FALSE(sales->offers.ContainsKey("12_actions"));
  EXPECT_EQ(IconCount(), 0u);
}

TEST_F(OfferIcons, ATapOpensTheWindowOfItsKindAndNothingWhileAWindowIsOpen) {
  Load();
  // An action listed here opens the building-sale window instead of its usual one; the end of the
  // test clears the list and taps the same icon again.
  sales->sidsForBuildingSales = {"14"};
  // The window is given as a function, not a pointer, so it is looked up only when the loop
  // reaches its case, after the scene and the window manager exist.
  struct Case {
    const char *sid, *type;
    std::function<Window*()> window;
  } cases[] = {
      {"11", "actions", [] { return offer_windows::promoWindow(); }},
      {"14", "actions", [] { return offer_windows::buildingSaleWindow(); }},
      {"13", "actions", [] { return offer_windows::crossPromoRewardWindow(); }},
      {"21", "sales", [] { return offer_windows::salesWindow(); }},
      {"31", "bulks", [] { return offer_windows::salesSetsWindow(); }},
      {"41", "bigsale", [] { return offer_windows::bigsaleWindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sid) + "_" + c.type);
    SaleScrollItem* icon = Icon(c.sid, c.type);
    ASSERT_NE(icon, nullptr);
    // Under another window the tap does nothing.
    wm->noInternetWindow()->gameObject()->SetActive(true);
    icon->OnClick();
    Window* w = c.window();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isShown());
    // Removes the obstacle, so the second tap on the same icon differs from the first in this one
    // respect.
    wm->CloseAllWindows();
    icon->OnClick();
    EXPECT_TRUE(w->isShown());
    // Each cast gives null unless the window is of that type, so one loop serves every kind: the
    // four windows that keep an id are checked for it, the others only for being shown.
    if (auto* big = dynamic_cast<BigsaleWindow*>(w)) EXPECT_EQ(big->saleId, c.sid);
    if (auto* cross = dynamic_cast<CrossPromoRewardWindow*>(w)) EXPECT_EQ(cross->actionID, c.sid);
    if (auto* sale = dynamic_cast<SalesWindow*>(w)) EXPECT_EQ(sale->saleId, c.sid);
    if (auto* sets = dynamic_cast<SalesSetsWindow*>(w)) EXPECT_EQ(sets->shownId, c.sid);
    // A window left open would block the first tap that is meant to succeed in the next case.
    wm->CloseAllWindows();
  }
  // Without the building-sale listing the premium action opens its own window.
  sales->sidsForBuildingSales.clear();
  // Without the listing, the same icon leads to the premium window, so the choice is made at the
  // tap and not when the icon is built.
  Icon("14", "actions")->OnClick();
  EXPECT_TRUE(offer_windows::premiumsaleWindow()->isShown());

}

TEST_F(OfferIcons, TheStripWithFourOffersAndTheBankMatchesItsPicture) {
  // Actions 11 and 12, sale 21 and bulk 31 make the four offers; the "money" entry provides the
  // bank's bonus as the fifth icon.
  Load(R"({"storage": {"2": {"type": "Material", "preview": "energy"}, "3": {"type": "Material", "preview": "coins"},
                       "5": {"type": "Material", "preview": "gems"}},
           "actions": {
             "11": {"type": "1", "time": "1699990000", "duration": "1000", "order": "8", "items": {"2": "50"},
                    "unlock": {"quest": "", "level": "1"}},
             "12": {"type": "0", "time": "1", "duration": "24", "order": "7", "items": {"3": "500"}, "unlock": {"quest": "", "level": "1"}}},
           "sales": {"21": {"time": "1699990000", "duration": "100", "order": "6", "icon": "SaleIcoBread",
                            "unlock": {"quest": "", "level": "", "lFrom": ""}}},
           "bulks": {"31": {"time": "1699990000", "duration": "100", "order": "5", "unlock": {"quest": "", "level": ""}}},
           "money": [{"duration": 24, "enabled": 1, "date_from": 0, "date_to": 0, "clevel": 0}]})");
  // Set before the check below, which then finds the bonus already running and adds the bank's
  // icon.
  eng::Prefs::SetInt("TimeWhenBonusLevelTake", static_cast<int>(kIconNow - 100));
  top->CheckBonuseLevels();
  RunSeconds(1.5);
  // The rocking backing stands still for the picture.
  if (SaleScrollItem* icon = Icon("11", "actions"); icon && icon->tween) {
    // The tween is stopped before the angle is reset; in the other order it could turn the backing
    // again in the next frame and the picture would differ from run to run.
    icon->tween->SetEnabled(false);
    icon->tween->gameObject()->setLocalEulerAngles({0, 0, 0});
  }
  // One more frame, so the upright backing is what gets drawn.
  RunFrames(1);
  sky::test::ExpectFrameMatchesGolden("hud_offer_strip", 720, 1280);
  eng::Prefs::DeleteKey("TimeWhenBonusLevelTake");
}

// The ad icon shown: at the top of the strip, whose offers move down into the smaller clip.
TEST_F(OfferIcons, TheAdIconAboveThreeOffersMatchesItsPicture) {
  // There is no "money" entry here, so the strip holds only the three offers and the ad icon.
  Load(R"({"storage": {"2": {"type": "Material", "preview": "energy"}, "3": {"type": "Material", "preview": "coins"},
                       "5": {"type": "Material", "preview": "gems"}},
           "actions": {
             "11": {"type": "1", "time": "1699990000", "duration": "1000", "order": "8", "items": {"2": "50"},
                    "unlock": {"quest": "", "level": "1"}},
             "12": {"type": "0", "time": "1", "duration": "24", "order": "7", "items": {"3": "500"}, "unlock": {"quest": "", "level": "1"}}},
           "sales": {"21": {"time": "1699990000", "duration": "100", "order": "6", "icon": "SaleIcoBread",
                            "unlock": {"quest": "", "level": "", "lFrom": ""}}}})");
  RunSeconds(1.5);
  top->ShowAdsIcon(true);
  // The pointer is tested first, so a missing icon fails the assertion instead of being
  // dereferenced.
  ASSERT_TRUE(top->adsIcon && top->adsIcon->activeSelf()) << "the home island shows it";
  if (SaleScrollItem* icon = Icon("11", "actions"); icon && icon->tween) {
    icon->tween->SetEnabled(false);
    icon->tween->gameObject()->setLocalEulerAngles({0, 0, 0});
  }
  RunFrames(1);
  sky::test::ExpectFrameMatchesGolden("hud_offer_strip_ad_icon", 720, 1280);
  top->ShowAdsIcon(false);
  // Hiding switches the icon's object off but does not destroy it, so the pointer can still be
  // read here.
  EXPECT_FALSE(top->adsIcon->activeSelf());
}

}  // namespace
}  // namespace sky::test
