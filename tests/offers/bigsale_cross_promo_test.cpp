// The big sale window (its price table, character, items and their looks, its countdown that
// follows the server's clock, buying one item through the store) and the cross-promotion reward
// window (its picture by language, countdown, and the go button that opens the other game's address
// and pays once); and their looks against the stored pictures.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "engine/platform/platform.h"
#include "engine/platform/purchases.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offer_scene.h"
#include "offers/bigsale_window.h"
#include "offers/cross_promo_reward_window.h"
#include "offers/offer_windows.h"
#include "offers/sales_item.h"
#include "offers/sales_manager.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/click_tip_on_collider.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// The moment the server's clock starts at in these tests. The times in the table below are set
// against it: 1699996400 is one hour earlier, so a cross-promotion of 48 hours has 47 left, and
// 1699990000 is 10000 seconds earlier.
constexpr std::int64_t kNow = 1'700'000'000;

// Big sale 51 sells the four kinds the window knows (coins, gems, energy, a material); 52 the
// pictures of other shapes and a price outside the table. Cross-promotions: 141 the built-in kind,
// 142 a thousand days long with a picture of one language only, 143 an address no opener takes.
constexpr const char* kConfig = R"cfg({
  "storage": {
    "2": {"type": "Material", "preview": "energy", "title": "Energy"},
    "3": {"type": "Material", "preview": "coins", "title": "Coins"},
    "5": {"type": "Material", "preview": "gems", "title": "Gems"},
    "21": {"type": "Material", "mtype": "1", "preview": "bread", "title": "Bread", "description": "A warm loaf."},
    "601": {"type": "Decor", "preview": "single_prize1", "title": "Tall prize"},
    "602": {"type": "Decor", "preview": "CloseChest", "title": "Wide chest"},
    "589": {"type": "Decor", "preview": "single_prize2", "title": "Statue"},
    "590": {"type": "Decor", "preview": "CloseChest", "title": "Fountain"},
    "591": {"type": "Decor", "preview": "single_prize3", "title": "Arch"}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 1000000}],
  "bigsale": {
    "51": {"title": "Big sale", "time": "1699990000", "duration": "48", "items": [
      {"sID": "3", "c": "1000", "po": "5", "pn": "2", "items": {"3": "1000"}},
      {"sID": "5", "c": "60", "po": "8", "pn": "3", "items": {"5": "60"}},
      {"sID": "2", "c": "50", "po": "10", "pn": "5", "items": {"2": "50"}},
      {"sID": "21", "c": "40", "po": "15", "pn": "8", "items": {"21": "40"}}]},
    "52": {"title": "Odd shapes", "time": "1699990000", "duration": "48", "image": "9", "items": [
      {"sID": "601", "c": "1", "po": "20", "pn": "10", "items": {"601": "1"}},
      {"sID": "602", "c": "1", "po": "20", "pn": "7", "items": {"602": "1"}},
      {"sID": "589", "c": "1", "po": "50", "pn": "35", "items": {"589": "1"}},
      {"sID": "590", "c": "1", "po": "70", "pn": "50", "items": {"590": "1"}},
      {"sID": "591", "c": "1", "po": "100", "pn": "70", "items": {"591": "1"}}]}
  },
  "actions": {
    "141": {"type": "6", "time": "1699996400", "duration": "48", "more": "0", "items": {"3": "35"},
            "image": "CrossPromoFarm", "text1": "flash:1700000000582", "text2": "flash:1700000000583",
            "reference": "https://example.com/farm"},
    "142": {"type": "6", "time": "1699996400", "duration": "24002", "more": "0", "items": {"5": "2", "3": "5"},
            "image": "dragon", "text1": "Other game", "text2": "Plain text", "reference": "https://example.com/other"},
    "143": {"type": "6", "time": "1699996400", "duration": "48", "more": "0", "items": {"3": "10"},
            "image": "CrossPromoFarm", "reference": "javascript:alert(1)"}
  }
})cfg";

// Each test calls Load() first, then puts an offer on record, opens its window and reads the
// widgets. The stock, the store's calls and the opened addresses are compared with values read
// earlier in the same test, so they need not start from zero.
class BigsaleAndCrossPromoTest : public OfferWindowTest {
 protected:
  BigsaleAndCrossPromoTest() : OfferWindowTest(kConfig, kNow) {}
  void SetUp() override {
    OfferWindowTest::SetUp();
    eng::RegisterParticleComponents();  // the stars
  }
  void TearDown() override {
    // One test switches the table to Russian, so English is put back here for whatever test runs
    // next. A bundle that cannot be read gives an empty table.
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
    OfferWindowTest::TearDown();
  }
  // The big sale on record (its archive and the current offers), started SECONDSAGO before now.
  void StartBig(const std::string& id, std::int64_t secondsAgo = 0) {
    // One shared record goes into both collections, under the bare id in the archive and under its
    // Key() in the offers, "51_bigsale" for 51. The window's end comes from this start plus the
    // configured duration, not from the "time" of the configuration.
    auto record = std::make_shared<SalesItem>(id, kNow - secondsAgo, false, "bigsale");
    sales->bigsaleArchive.Set(id, record);
    sales->offers.Set(record->Key(), record);
  }
  // Several tests drop the result and go on with the pointer of an earlier opening, so this must
  // hand out the same window each time. The object is made active before Initialization fills it.
  BigsaleWindow* OpenBig(const std::string& id) {
    BigsaleWindow* w = offer_windows::bigsaleWindow();
    w->gameObject()->SetActive(true);
    w->Initialization(id);
    return w;
  }
  // As with OpenBig, the tests reopen through this and keep reading the first pointer.
  CrossPromoRewardWindow* OpenCross(const std::string& id) {
    CrossPromoRewardWindow* w = offer_windows::crossPromoRewardWindow();
    w->gameObject()->SetActive(true);
    w->Initialization(id);
    return w;
  }
  // Gives a reference into the live configuration, so an edit made through it is seen by the next
  // opening. A misspelt name inserts a null, and as_object() then throws.
  static json::object& Section(const char* name) { return App::jsonData().as_object()[name].as_object(); }
  static eng::platform::LocalUrlOpener& Url() { return *eng::Platform::LocalUrl(); }
  // Counts only active icons that sit directly under an object named "MainPanel", so a test that
  // wants icons has to create that object first.
  static int FlyingIcons(int sid) {
    int n = 0;
    for (CollectedItem* c : eng::FindObjectsOfType<CollectedItem>())
      if (c->gameObject()->activeInHierarchy() && c->gameObject()->parent() &&
          c->gameObject()->parent()->name() == "MainPanel" && c->sid == sid)
        ++n;
    return n;
  }
  // Looks at inactive children too, and tells stars from other emitters by their sorting layer.
  static int Stars(const BigsaleItem* item) {
    int n = 0;
    for (auto* p : item->itemSprite->gameObject()->GetComponentsInChildren<eng::ParticleEmitter>(true))
      if (p->sortingLayer == "UnderAll") ++n;
    return n;
  }
};

// ---- The big sale ----

TEST_F(BigsaleAndCrossPromoTest, ThePriceTableNamesTheBigSalePackOfEachPrice) {
  // The price is a text key: "3" gives the pack named BigSale3, which the store knows as
  // 3_bigsale. The ASSERT guards the dereferences that follow it.
  for (const char* price : {"2", "3", "5", "8", "10", "15", "20", "35", "50", "70", "100"}) {
    SCOPED_TRACE(price);
    const auto pack = BigsaleItem::GetIapTypeFromPrice(price);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->Name(), std::string("BigSale") + price);
    EXPECT_EQ(pack->IapName(), std::string(price) + "_bigsale");
  }
  // Only an exact key matches. A whole number outside the table, an empty text, a fraction and a
  // pack's own name all give no pack.
  for (const char* price : {"7", "", "1", "2.5", "BigSale2"}) EXPECT_FALSE(BigsaleItem::GetIapTypeFromPrice(price)) << price;
}

// The image key picks both the picture and its place. A key that is missing or null counts as "0",
// and "3" shows the same dragon.
TEST_F(BigsaleAndCrossPromoTest, TheCharacterOfEachImageKeyStandsAtItsPlace) {
  struct Case {
    const char* what;
    json::value image;  // the "image" node; "absent" leaves it out
    const char* picture;
    eng::Vec2 at;
  };
  const Case cases[] = {
      {"0", "0", "BigSprites/dragon", {-302.62f, 1}},
      {"absent", "absent", "BigSprites/dragon", {-302.62f, 1}},
      {"null", nullptr, "BigSprites/dragon", {-302.62f, 1}},
      {"1", "1", "BigSprites/druid", {-251.2f, 1}},
      {"2", "2", "BigSprites/minion", {-265, 0}},
      {"3", "3", "BigSprites/dragon", {-302.62f, 1}},
      {"4", "4", "BigSprites/engineer", {-226.4f, 0}},
      {"5", "5", "BigSprites/ranger", {-230.5f, 0}},
      {"6", "6", "BigSprites/evil", {-204.6f, 0}},
      {"7", "7", "BigSprites/king", {-230.3f, 0}},
      {"8", "8", "BigSprites/FrostWitch", {-230.3f, 0}},
  };
  Load();
  StartBig("51");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json::object& entry = Section("bigsale")["51"].as_object();
    // The entry is shared by all the cases, so the key of the previous one is erased first;
    // otherwise "absent" would still find "0". The word "absent" is never written into the
    // configuration, while null is written as a real null.
    entry.erase("image");
    if (!(c.image.is_string() && c.image.as_string() == "absent")) entry["image"] = c.image;
    // The picture is chosen while the window opens, so every case needs an opening of its own
    // after the edit.
    BigsaleWindow* w = OpenBig("51");
    EXPECT_EQ(w->loadedSprite, c.picture);
    ASSERT_TRUE(w->characterSprite->loaded());
    const eng::Vec3 at = w->characterSprite->gameObject()->localPosition();
    EXPECT_FLOAT_EQ(at.x, c.at.x);
    EXPECT_FLOAT_EQ(at.y, c.at.y);
    EXPECT_FLOAT_EQ(at.z, 0);
    EXPECT_EQ(w->characterSprite->size(), w->characterSprite->nativeSize()) << "pixel-perfect";
    w->CloseWindow();
    EXPECT_FALSE(w->characterSprite->loaded()) << "freed when hidden";
  }
  // A key outside the table: no picture, and the widget left where it was.
  BigsaleWindow* w = OpenBig("52");
  // Sale 52 carries the image "9". The case before it showed the FrostWitch, so the empty name
  // also proves that no earlier picture lingers.
  EXPECT_TRUE(w->loadedSprite.empty());
  EXPECT_FALSE(w->characterSprite->loaded());
  w->CloseWindow();

  // A window without the character widget opens all the same.
  eng::ui::Texture* character = w->characterSprite;
  // The window object is used again after this, so the widget is kept aside in a local and put
  // back at the end of the test.
  w->characterSprite = nullptr;
  OpenBig("51");
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(w->promotionItems.size(), 4u);
  EXPECT_FALSE(character->loaded());
  w->CloseWindow();
  w->characterSprite = character;
}

// Two prices meet in each item: "po" is only shown as the old one, while "pn" names the pack whose
// price is asked of the store. Item 0 has "po" 5 and "pn" 2, so it reads "Was 5$" and sells the
// pack of 2 at $1.99.
TEST_F(BigsaleAndCrossPromoTest, EachItemShowsItsCountPricesAndTheStoresPriceOfItsPack) {
  Load();
  StartBig("51");
  BigsaleWindow* w = OpenBig("51");
  EXPECT_EQ(w->titleLabel->text(), "Big sale");
  EXPECT_EQ(w->timerTitleLabel->text(), "Time:");
  ASSERT_EQ(w->promotionItems.size(), 4u);
  EXPECT_EQ(w->objectsToClear.size(), 4u);
  struct Row {
    int sid, count;
    const char *count_, *old, *price;
  };
  const Row rows[] = {{3, 1000, "x1000", "Was 5$", "$1.99"},
                      {5, 60, "x60", "Was 8$", "$2.99"},
                      {2, 50, "x50", "Was 10$", "$4.99"},
                      {21, 40, "x40", "Was 15$", "$7.99"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    BigsaleItem* item = w->promotionItems[i];
    EXPECT_EQ(item->materialSid, rows[i].sid);
    EXPECT_EQ(item->bonusCount, rows[i].count);
    EXPECT_EQ(item->countLabel->text(), rows[i].count_);
    EXPECT_EQ(item->oldPriceLabel->text(), rows[i].old);
    EXPECT_EQ(item->buyPriceLabel->text(), rows[i].price);
    EXPECT_TRUE(item->buyButton->activeSelf());
    // The path leads to the item's goods in the configuration. GetSid gives the id of the sale and
    // GetSubSid the index in its list, so neither is the material's sid, which the tip below uses.
    EXPECT_EQ(item->GetPath(), "bigsale/51/items/" + std::to_string(i) + "/items");
    EXPECT_EQ(item->GetSid(), "51");
    EXPECT_EQ(item->GetSubSid(), std::to_string(i));
    ClickTipOnCollider* tip = item->gameObject()->GetComponentInChildren<ClickTipOnCollider>(true);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->sid, rows[i].sid);
    EXPECT_TRUE(tip->needDescription);
    EXPECT_TRUE(tip->widely);
    EXPECT_EQ(tip->window.get(), w->gameObject());
  }
  // The old price goes through the same table of packs: "po" 8 gives BigSale8.
  EXPECT_EQ(w->promotionItems[1]->GetOldPriceType().Name(), "BigSale8");
  // The items of a showing go with it; the next showing builds them again.
  std::vector<eng::Handle<eng::GameObject>> shown;
  // Handles are kept instead of plain pointers because they can be asked after the objects are
  // gone. The frame run after closing lets the destruction take place before they are checked.
  for (BigsaleItem* item : w->promotionItems) shown.emplace_back(item->gameObject());
  w->CloseWindow();
  RunFrames(1);
  for (const auto& h : shown) EXPECT_FALSE(h);
  EXPECT_TRUE(w->promotionItems.empty());
  OpenBig("51");
  EXPECT_EQ(w->promotionItems.size(), 4u);
}

// Item 1 of sale 52 has the old price 20, which is in the table, and the new price 7, which is
// not. The item must stay visible with its old price, and only the selling is switched off.
TEST_F(BigsaleAndCrossPromoTest, AnItemWhosePriceNamesNoPackIsShownButNotSold) {
  Load();
  StartBig("52");
  const std::size_t buys = Store().Count("Buy");
  BigsaleWindow* w = OpenBig("52");
  BigsaleItem* odd = w->promotionItems[1];
  EXPECT_EQ(odd->countLabel->text(), "x1");
  EXPECT_EQ(odd->oldPriceLabel->text(), "Was 20$");
  EXPECT_EQ(odd->buyPriceLabel->text(), "") << "no price";
  EXPECT_FALSE(odd->buyButton->activeSelf()) << "no buy button";
  EXPECT_TRUE(odd->itemSprite->isValid()) << "its goods are shown";
  EXPECT_TRUE(Logged("BigsaleItem: the big sale 52 item 1 has the price '7', no big-sale pack; it is not sold"));
  // Called directly because the hidden button cannot be tapped: the method itself has to refuse,
  // not just the view.
  odd->BuyIapWithReward();
  RunFrames(2);
  EXPECT_EQ(Store().Count("Buy"), buys) << "nothing asked of the store";
  // The fault of one item does not spread: its neighbour at price 10 can still be bought.
  EXPECT_TRUE(w->promotionItems[0]->buyButton->activeSelf());
}

// Currencies get a fixed height or box, other goods are sized by the shape of their picture, and
// the sids 589 to 591 get a fixed height of 180.
TEST_F(BigsaleAndCrossPromoTest, SetViewSizesEachKindOfPicture) {
  Load();
  StartBig("51");
  StartBig("52");
  struct Case {
    const char* what;
    const char* sale;
    int index;
    const char* sprite;  // "" keeps the item's own
    float width, height;  // 0: the native width with the ratio kept
    int stars;            // "UnderAll" stars at once (the first starts with the item)
  };
  // Energy and the material end up square, higher than their boxes of 10 and 125, so there the
  // width decides. The chest is 128 x 106: held to 140 wide it is about 115.9 high, and as item
  // 590 at 180 high it is about 217.4 wide.
  const Case cases[] = {
      {"coins", "51", 0, "gold_03", 0, 125, 1},
      {"gems", "51", 1, "crystal_03", 0, 125, 1},
      {"energy fitted into 135 x 10", "51", 2, "nectar_4", 135, 135, 1},
      {"a material fitted into 126 x 125", "51", 3, "", 126, 126, 0},
      {"a tall picture", "52", 0, "", 96, 120, 0},
      {"a wide picture", "52", 1, "", 140, 140.f * 106 / 128, 0},
      {"589 at height 180", "52", 2, "", 144, 180, 0},
      {"590 at height 180", "52", 3, "", 180.f * 128 / 106, 180, 0},
      {"591 at height 180", "52", 4, "", 144, 180, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BigsaleWindow* w = OpenBig(c.sale);
    BigsaleItem* item = w->promotionItems.at(c.index);
    if (*c.sprite) {
      EXPECT_EQ(item->itemSprite->spriteName(), c.sprite);
    }
    const eng::Vec2 native = item->itemSprite->nativeSize();
    // A width of 0 in the table is worked out from the native size, so those rows check the ratio
    // and not a fixed number.
    const float width = c.width ? c.width : c.height * native.x / native.y;
    EXPECT_NEAR(item->itemSprite->width(), width, 0.01f);
    EXPECT_NEAR(item->itemSprite->height(), c.height, 0.01f);
    // Read right after opening with no time run, so it sees just the star that comes with the
    // item, and none for goods that are no currency.
    EXPECT_EQ(Stars(item), c.stars);
    w->CloseWindow();
  }
  // The stars of the three currencies, at their own places.
  BigsaleWindow* w = OpenBig("51");
  struct Star {
    int index;
    // A pointer to member, so each row can name the template on the item that its star is copied
    // from: yellow for coins and energy, purple for gems.
    eng::GameObject* BigsaleItem::*templ;
    eng::Vec2 at;
  };
  for (const Star& s : {Star{0, &BigsaleItem::yellowStar, {-8.5f, 24.5f}}, Star{1, &BigsaleItem::purpleStar, {6.7f, 30.1f}},
                        Star{2, &BigsaleItem::yellowStar, {15.77f, 1.58f}}}) {
    SCOPED_TRACE(s.index);
    BigsaleItem* item = w->promotionItems[s.index];
    auto* star = item->itemSprite->gameObject()->GetComponentInChildren<eng::ParticleEmitter>(true);
    ASSERT_NE(star, nullptr);
    // Only the beginning of the name is compared, so a copy may carry a suffix after the name of
    // its template.
    EXPECT_EQ(star->gameObject()->name().substr(0, (item->*s.templ)->name().size()), (item->*s.templ)->name());
    EXPECT_FLOAT_EQ(star->gameObject()->localPosition().x, s.at.x);
    EXPECT_FLOAT_EQ(star->gameObject()->localPosition().y, s.at.y);
  }
}

TEST_F(BigsaleAndCrossPromoTest, ACoinsItemSparklesEveryThreeToSixSecondsWhileItIsEnabled) {
  Load();
  StartBig("51");
  BigsaleWindow* w = OpenBig("51");
  BigsaleItem* coins = w->promotionItems[0];
  EXPECT_EQ(coins->itemSprite->spriteName(), "gold_03");
  EXPECT_FLOAT_EQ(coins->itemSprite->height(), 125);
  int made = 0;
  // Counts emitters that are direct children of the picture. The number falls when a burst is
  // removed, so the loops below add up only its rises.
  auto count = [&] {
    int n = 0;
    for (eng::GameObject* child : coins->itemSprite->gameObject()->children())
      if (child->GetComponent<eng::ParticleEmitter>()) ++n;
    return n;
  };
  // Over 60 seconds: one at once, then one every 3 to 6 s (the bursts go when their sparkles died,
  // so each new one is counted as it comes).
  int last = count();
  made = last;
  // 600 steps of 0.1 seconds make the 60 seconds; the steps are short so that a new burst is seen
  // soon after it comes.
  for (int step = 0; step < 600; ++step) {
    RunSeconds(0.1);
    const int now = count();
    if (now > last) made += now - last;
    last = now;
  }
  // With the longest wait of 6 seconds there are 1 + 10 = 11 bursts at least. With the shortest of
  // 3 there are 1 + 20, and one more is allowed for a burst that falls on the edge of the minute,
  // so 22 at most.
  EXPECT_GE(made, 1 + 60 / 6);
  EXPECT_LE(made, 1 + 60 / 3 + 1);
  // Disabled, it makes none.
  coins->SetEnabled(false);
  // Bursts in these 7 seconds are not added, since the count is read afresh after them. The 100
  // steps that follow last 10 seconds, longer than the longest wait of 6, so a cycle still running
  // would show itself there.
  RunSeconds(7);
  const int before = made;
  last = count();
  for (int step = 0; step < 100; ++step) {
    RunSeconds(0.1);
    const int now = count();
    if (now > last) made += now - last;
    last = now;
  }
  EXPECT_EQ(made, before);
}

// The window counts down by itself once a second and sets the count right when the server's time
// is announced. Reaching zero does not close it at once: it stays for one more second.
TEST_F(BigsaleAndCrossPromoTest, TheCountdownFollowsTheServerClockAndClosesTheWindowASecondAfterTheEnd) {
  struct Case {
    std::int64_t left;
    eng::ui::Alignment alignment;
  };
  Load();
  // 93600 seconds are exactly 26 hours. From there up the text is centred, and one second less
  // moves it to the left.
  for (const Case& c : {Case{93600, eng::ui::Alignment::Center}, Case{93599, eng::ui::Alignment::Left}}) {
    SCOPED_TRACE(c.left);
    // The start is chosen backwards from the time left: for 93600 it lies 172800 - 93600 = 79200
    // seconds ago.
    StartBig("51", 48 * 3600 - c.left);
    BigsaleWindow* w = OpenBig("51");
    EXPECT_EQ(w->timerLabel->alignment(), c.alignment);
    EXPECT_EQ(w->timerLabel->text(), TimeConverter::timeToDays(std::int32_t(c.left - 1))) << "its first step at once";
    EXPECT_EQ(w->endTime, kNow + c.left);
    w->CloseWindow();
  }

  // Back from the background: the server's time arrives and the count jumps to it.
  StartBig("51", 3600);
  BigsaleWindow* w = OpenBig("51");
  // One step is taken on opening and two more after one and two seconds, hence 3 off the 47 hours.
  // The extra 0.05 keeps the check clear of the edge of a step.
  RunSeconds(2.05);
  EXPECT_EQ(w->leftTime, 47 * 3600 - 3);
  // Moving the clock alone changes nothing until the event is fired. The count is then worked out
  // anew from the end time, so it is 600 off the 47 hours and the 3 steps counted locally are not
  // taken off again.
  clock->serverTime += 600;
  UnixTime::OnServerTimeSync()();
  EXPECT_EQ(w->leftTime, 47 * 3600 - 600);
  RunSeconds(1);
  EXPECT_EQ(w->timerLabel->text(), TimeConverter::timeToDays(47 * 3600 - 601));
  w->CloseWindow();
  // Had the closed window kept its subscription, this event would put the count back to the full
  // 47 hours.
  clock->serverTime = kNow;
  UnixTime::OnServerTimeSync()();  // no longer heard by the closed window
  EXPECT_EQ(w->leftTime, 47 * 3600 - 601);

  // Over when opened, not on record, or without a whole "duration": the non-positive time shows;
  // a second later the offers are evaluated again and the window closes.
  struct Ended {
    const char* what;
    std::int64_t startedAgo;  // -1: not on record
    const char* duration;
  };
  // Started 49 hours ago with 48 to run leaves -3600 seconds, which is shown as it is, with no
  // first step taken off. The other two have no end to work out and show 0.
  for (const Ended& e : {Ended{"ended", 49 * 3600, "48"}, Ended{"not on record", -1, "48"},
                         Ended{"no whole duration", 0, "soon"}}) {
    SCOPED_TRACE(e.what);
    Section("bigsale")["51"].as_object()["duration"] = e.duration;
    // Over by the configuration too when it has ended, so that the evaluation drops it.
    Section("bigsale")["51"].as_object()["time"] = std::to_string(kNow - (e.startedAgo > 0 ? e.startedAgo : 0));
    // Without the clearing, the record of the case before would still be there and "not on record"
    // would not be tested.
    sales->bigsaleArchive.Clear();
    sales->offers.Clear();
    if (e.startedAgo >= 0) StartBig("51", e.startedAgo);
    OpenBig("51");
    EXPECT_EQ(w->timerLabel->text(), TimeConverter::timeToDays(e.startedAgo > 0 ? -3600 : 0));
    // The two waits close in on the one second: still open at 0.9, closed by 1.1.
    RunSeconds(0.9);
    EXPECT_TRUE(w->isShown());
    RunSeconds(0.2);
    EXPECT_FALSE(w->isShown()) << "closed a second later";
    // The evaluation that comes with the closing must not open another window in its place.
    EXPECT_TRUE(wm->openWindows.empty());
    // Only the ended sale has a record that is over, so only there can the evaluation be seen to
    // drop it.
    if (e.startedAgo > 0) EXPECT_FALSE(sales->offers.ContainsKey("51_bigsale")) << "the evaluation drops the ended sale";
  }
  EXPECT_TRUE(Logged("BigsaleWindow: the offer 51 has no start on record"));
}

TEST_F(BigsaleAndCrossPromoTest, ABuyButtonBuysOnlyItsOwnPackThroughTheStore) {
  Load();
  StartBig("51");
  // The store's answer is set before the tap, so the purchase runs to its end within the few
  // frames that follow.
  Store().SetOutcome(eng::platform::PurchaseOutcome::Purchased);
  BigsaleWindow* w = OpenBig("51");
  RunSeconds(0.6);  // the scale-in
  const std::size_t buys = Store().Count("Buy");
  const int coins = stock->GetMaterialCount(Stock::COINS), gems = stock->GetMaterialCount(Stock::GEMS),
            bread = stock->GetMaterialCount(21);
  // Item 1 holds 60 gems at price 3, so the store must be asked for 3_bigsale, and of the three
  // counts read above only the gems may change.
  TapWidget(w->promotionItems[1]->buyButton);
  RunFrames(3);
  EXPECT_EQ(Store().Count("Buy"), buys + 1);
  ASSERT_NE(Store().Last("Buy"), nullptr);
  EXPECT_EQ(Store().Last("Buy")->args.front(), "3_bigsale");
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gems + 60);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins) << "only the item's own goods";
  EXPECT_EQ(stock->GetMaterialCount(21), bread);
  EXPECT_FALSE(w->isShown()) << "the purchase closes the windows";

  // A cancelled purchase grants nothing.
  Store().SetOutcome(eng::platform::PurchaseOutcome::Cancelled);
  OpenBig("51");
  RunSeconds(0.6);
  // The bread item would add 40 if it were granted, so an unchanged count shows that the cancelled
  // purchase gave nothing.
  TapWidget(w->promotionItems[3]->buyButton);
  RunFrames(3);
  EXPECT_EQ(stock->GetMaterialCount(21), bread);
}

TEST_F(BigsaleAndCrossPromoTest, TheDirectGrantAddsTheItemsGoodsClosesTheSaleAndReportsItBought) {
  // No button reaches it; it is kept whole for what may call it.
  Load();
  StartBig("51");
  BigsaleWindow* w = OpenBig("51");
  BigsaleItem* bread = w->promotionItems[3];
  int bought = 0;
  // The event is static and the lambda refers to a local, so the token has to be removed before
  // the test returns, or a later purchase would write to a dead variable.
  const eng::EventToken token = SalesManager::BigsaleBuyed.Add([&] { ++bought; });
  const int before = stock->GetMaterialCount(21);
  // Called directly, with no purchase through the store. The 40 come from the item's own "items"
  // in the configuration.
  bread->onMarketPurchase("", "");
  SalesManager::BigsaleBuyed.Remove(token);
  EXPECT_EQ(stock->GetMaterialCount(21), before + 40);
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(bought, 1);
  EXPECT_FALSE(bread->CheckWarningWindow()) << "on the home island no notice";
}

// ---- The cross-promotion ----

TEST_F(BigsaleAndCrossPromoTest, TheCrossPromotionShowsItsRewardPictureTextsAndCountdown) {
  Load();
  Start("141");
  Start("142");
  CrossPromoRewardWindow* w = OpenCross("141");
  RunFrames(1);
  // The title and the description are given as keys starting with "flash:" and are looked up in
  // the language table. Offer 142 below has plain words there, and its title is shown as written.
  EXPECT_EQ(w->title->text(), "Visit Sunny Farmstead");
  EXPECT_EQ(w->description->text(), "Play our farm game Sunny Farmstead and get 35 coins here at once!");
  EXPECT_EQ(w->leftTimeDescription->text(), "Time left:");
  EXPECT_EQ(w->goButtonLabel->text(), "Go to the game");
  EXPECT_EQ(w->rewardCount->text(), "x35");
  EXPECT_EQ(w->rewardSprite->spriteName(), "coins");
  EXPECT_EQ(w->actionEndTime, 1699996400 + 48 * 3600);
  EXPECT_TRUE(w->leftTimePanel->activeSelf());
  // Unlike the big sale, no second is taken off on opening: one hour of the 48 has passed, so
  // exactly 47 are shown.
  EXPECT_EQ(w->leftTimeLabel->text(), TimeConverter::timeToDays(47 * 3600));
  RunSeconds(2.05);
  // Three steps run here, yet only 2 seconds come off: the server's clock stood still during the
  // first two. This window reads the clock at each step and needs no sync event.
  clock->serverTime += 2;
  RunSeconds(1);
  EXPECT_EQ(w->leftTimeLabel->text(), TimeConverter::timeToDays(47 * 3600 - 2)) << "read from the server's clock";
  w->CloseWindow();

  // The picture of the picked language, else the plain one; the last good stays on show.
  struct Case {
    const char* id;
    const char* language;
    const char* picture;
  };
  for (const Case& c : {Case{"141", "en", "BigSprites/CrossPromoFarm_eng"}, Case{"141", "ru", "BigSprites/CrossPromoFarm_ru"},
                        Case{"142", "en", "BigSprites/dragon"}}) {
    SCOPED_TRACE(std::string(c.id) + " " + c.language);
    // The language must be set before the opening, as the picture is picked then. English looks
    // for the ending "_eng" and Russian for "_ru"; the dragon has no English one, so its plain
    // picture is used.
    Lang::SetTableFromJson(eng::Resources::LoadText(std::string("bundles/lang/") + c.language).value_or("{}"), c.language);
    OpenCross(c.id);
    EXPECT_EQ(w->loadedSprite, c.picture);
    EXPECT_TRUE(w->backSprite->loaded());
    w->CloseWindow();
    EXPECT_FALSE(w->backSprite->loaded());
  }
  OpenCross("142");
  // Offer 142 lists 2 of sid 5 and then 5 of sid 3. The window has room for one, and the order in
  // the configuration decides: the later entry wins.
  EXPECT_EQ(w->rewardCount->text(), "x5") << "the last good";
  EXPECT_EQ(w->rewardSprite->spriteName(), "coins");
  EXPECT_EQ(w->title->text(), "Other game");
  // 24002 hours are 1000 days and 2 hours. One hour has passed, so the time left is still just
  // over the limit.
  EXPECT_FALSE(w->leftTimePanel->activeSelf()) << "a thousand days or more: no countdown";
  w->CloseWindow();
}

TEST_F(BigsaleAndCrossPromoTest, TheCrossPromotionClosesAtTheFirstStepAfterItsEnd) {
  Load();
  Start("141");
  // Puts the end 2 seconds after now. The step at one second finds the clock unmoved and leaves
  // the window open; it closes only once a step reads the clock past the end.
  Section("actions")["141"].as_object()["time"] = std::to_string(kNow - 48 * 3600 + 2);
  CrossPromoRewardWindow* w = OpenCross("141");
  EXPECT_TRUE(w->isShown());
  RunSeconds(1.05);
  EXPECT_TRUE(w->isShown());
  clock->serverTime += 2;  // the end passes on the server's clock
  EXPECT_TRUE(w->isShown());
  RunSeconds(1);
  EXPECT_FALSE(w->isShown()) << "closed at the first step after the end";
  // The clock goes back so that only the unreadable time can be the cause of the closing. Here it
  // happens during the opening, without waiting for a step.
  clock->serverTime = kNow;
  Section("actions")["141"].as_object()["time"] = "soon";
  OpenCross("141");
  EXPECT_FALSE(w->isShown()) << "times that are no numbers: run out";
}

TEST_F(BigsaleAndCrossPromoTest, GoOpensTheAddressPaysTheWholeRewardOnceAndFliesAtMostTwentyIcons) {
  Load();
  eng::GameObject::Create("MainPanel", eng::ui::Root::all().front()->gameObject());  // as the island scene has
  Start("141");
  Url().ClearCalls();
  // The length of the list is kept rather than a fixed number, so each check sees just the
  // addresses opened since.
  const std::size_t opened = Url().Opened().size();
  const int coins = stock->GetMaterialCount(Stock::COINS);
  CrossPromoRewardWindow* w = OpenCross("141");
  RunSeconds(0.6);
  TapWidget(w->goButton);
  ASSERT_EQ(Url().Opened().size(), opened + 1);
  EXPECT_EQ(Url().Opened().back(), "https://example.com/farm");
  // The payment is checked before any time runs, so it does not wait for the icons. They are only
  // a show: 35 coins are paid and 20 icons fly.
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 35) << "all 35 at once";
  EXPECT_FALSE(sales->offers.ContainsKey("141_actions")) << "marked bought";
  // The record stays in the archive with its mark although the offer has left the current ones.
  // This is how a bought offer is remembered.
  EXPECT_TRUE((*sales->actionsArchive.Find("141"))->buyed);
  // The tap does not close the window at once; it is gone only after the short run that follows.
  EXPECT_TRUE(w->isShown());
  RunSeconds(0.15);
  EXPECT_EQ(FlyingIcons(Stock::COINS), 20) << "twenty icons at most";
  EXPECT_FALSE(w->isShown());

  // Opened again, the bought offer pays nothing more.
  OpenCross("141");
  RunSeconds(0.6);
  // The offer is no longer among the current ones, so the tap neither opens the address nor pays,
  // and the window stays open.
  TapWidget(w->goButton);
  RunSeconds(0.2);
  EXPECT_EQ(Url().Opened().size(), opened + 1);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 35);
  EXPECT_TRUE(w->isShown());
  w->CloseWindow();
}

// Being online and still current are both needed before anything happens. What the opener answers
// has no say in the payment: a refused address is paid like an opened one.
TEST_F(BigsaleAndCrossPromoTest, GoDoesNothingOfflineOrForAnOfferNoLongerCurrentAndPaysForARefusedAddress) {
  Load();
  struct Case {
    const char* what;
    const char* id;
    bool online, current;
    bool opened, paid;
  };
  const Case cases[] = {
      {"offline", "141", false, true, false, false},
      {"no longer current", "141", true, false, false, false},
      {"an address the opener refuses", "143", true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sales->actionsArchive.Clear();
    sales->offers.Clear();
    Start(c.id);
    // Only the current offers are emptied. The record is still in the archive, and that alone must
    // not be enough to be paid.
    if (!c.current) sales->offers.Clear();
    online = c.online;
    Url().ClearCalls();
    const std::size_t opened = Url().Opened().size();
    const int coins = stock->GetMaterialCount(Stock::COINS);
    CrossPromoRewardWindow* w = OpenCross(c.id);
    RunSeconds(0.6);
    TapWidget(w->goButton);
    RunSeconds(0.2);
    EXPECT_EQ(Url().Opened().size(), opened + (c.opened ? 1 : 0));
    // Two things are told apart here: the call to the opener, which is counted even when refused,
    // and the list of opened addresses, which a refused one never enters.
    EXPECT_EQ(Url().Count("Open"), c.paid ? 1u : 0u) << "asked of the opener";
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + (c.paid ? 10 : 0));
    // The window closes only with a payment; when nothing was done it stays for another try.
    EXPECT_EQ(w->isShown(), !c.paid);
    if (w->isShown()) w->CloseWindow();
  }
  EXPECT_TRUE(Logged("Refused to open address: javascript:alert(1)"));
}

TEST_F(BigsaleAndCrossPromoTest, ACrossPromoItemShowsItsGameAndOpensItsOwnAddressOnline) {
  Load();
  auto* go = eng::GameObject::Create("OtherGame", eng::ui::Root::all().front()->gameObject());
  // Kept inactive while its widgets and keys are filled in, because the item loads its picture and
  // texts when it becomes active.
  go->SetActive(false);
  auto* item = go->AddComponent<CrosspromoItem>();
  item->gameSprite = eng::GameObject::Create("Picture", go)->AddComponent<eng::ui::Texture>();
  item->buttonLabel = eng::GameObject::Create("ButtonLabel", go)->AddComponent<eng::ui::Label>();
  item->descriptionLabel = eng::GameObject::Create("Description", go)->AddComponent<eng::ui::Label>();
  item->spriteNameInBS = "Farmstead";
  item->localeFlashKey = "flash:1700000000583";
  item->androidUrl = "https://example.com/android";
  item->iosUrl = "https://example.com/ios";
  go->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(item->loadedSprite, "BigSprites/CrossPromo/Farmstead");
  EXPECT_TRUE(item->gameSprite->loaded());
  EXPECT_EQ(item->buttonLabel->text(), "Visit");
  EXPECT_EQ(item->descriptionLabel->text(), "Play our farm game Sunny Farmstead and get 35 coins here at once!");
  const std::size_t opened = Url().Opened().size();
  // The connection is checked at each call, so the same item does nothing now and works as soon as
  // the connection is back.
  online = false;
  item->GoToGame();
  EXPECT_EQ(Url().Opened().size(), opened);
  online = true;
  item->GoToGame();
  ASSERT_EQ(Url().Opened().size(), opened + 1);
  // Of the two addresses the item carries, this build takes the Android one.
  EXPECT_EQ(Url().Opened().back(), "https://example.com/android");
  // Hiding the item frees its picture, just as closing does for the windows.
  go->SetActive(false);
  EXPECT_FALSE(item->gameSprite->loaded());
}

// ---- Their looks ----

TEST_F(BigsaleAndCrossPromoTest, TheBigSaleWithFourItems) {
  Load();
  StartBig("51", 3600);
  OpenBig("51");
  // Short of a full second as well, so the countdown has taken only its first step and the picture
  // always shows the same time.
  RunSeconds(0.6);  // the scale-in, and the currencies' first stars
  ExpectFrameMatchesGolden("offers_big_sale", 720, 1280);
}

TEST_F(BigsaleAndCrossPromoTest, TheCrossPromotionWindow) {
  Load();
  Start("141");
  OpenCross("141");
  // The server's clock does not move during this second, so the countdown in the picture stays at
  // 47 hours.
  RunSeconds(1);
  ExpectFrameMatchesGolden("offers_cross_promo", 720, 1280);
}

}  // namespace
}  // namespace sky::test
