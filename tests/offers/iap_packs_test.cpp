// Real-money packs: their product ids and kinds, the configuration paths of their goods, the store's
// price records and the fallback price, the drop sizes of bank packs; and the purchase road of a
// promo offer's pack through the local store: purchased (goods, "vip", the offer bought, the grant
// saved at once, once per transaction), cancelled, failed, a product the store lacks and a price
// tier outside the seven.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/unix_time.h"
#include "engine/platform/platform.h"
#include "engine/platform/purchases.h"
#include "engine/store.h"
#include "offers/iap_packs.h"
#include "offers/reward_controller.h"
#include "offers/sales_item.h"
#include "offers/sales_manager.h"
#include "stock/stock.h"
#include "support/island_fixture.h"

namespace sky::test {
namespace {

// Amounts come both as strings ("500") and as numbers (3), and a grant has to read both. 301 has
// no "bonus" key, 302 has "bonus" and "extra", 303 asks for tier 7, which no promo product has,
// and 304 has a "bonus" that is present but empty.
constexpr const char* kIapConfig = R"({
  "storage": {"2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
              "40": {"type": "Material", "title": "Apple"}},
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 10}],
  "actions": {
    "301": {"price": {"Android": "1"}, "duration": "48", "more": "0", "items": {"3": "500", "40": 3}},
    "302": {"price": {"Android": "5"}, "duration": "48", "more": "0", "items": {"5": 20},
            "bonus": {"40": 2}, "extra": {"3": "100"}},
    "303": {"price": {"Android": "7"}, "duration": "48", "items": {"3": "1"}},
    "304": {"price": {"Android": "20"}, "duration": "48", "items": {"3": "1"}, "bonus": {}}
  }
})";

class IapPacks : public IslandTest {
 protected:
  IapPacks() : IslandTest(kIapConfig) {}
  // Prefs takes ownership of the memory store. The raw pointer is kept first, because
  // SimulateCrash() is called on the store later, and it is good only while Prefs holds this same
  // store.
  void SetUp() override {
    IslandTest::SetUp();
    auto memory = std::make_unique<eng::MemoryStore>();
    store_ = memory.get();
    eng::Prefs::Use(std::move(memory));
  }
  // UnixTime sits on an object switched off before the component is added, so the server time
  // stays at kNow through all the frames run. That is why "vip" can be compared with kNow exactly.
  void AddToScene(eng::GameObject*, eng::GameObject*) override {
    auto* sleeping = eng::GameObject::Create("Clock");
    sleeping->SetActive(false);
    sleeping->AddComponent<UnixTime>()->serverTime = kNow;
  }
  static constexpr std::int64_t kNow = 1'700'000'000;
  // The island with the store started and the offers on record.
  void Start() {
    // The order matters: the island supplies the managers, the store is started on it, and the
    // frames let the catalogue arrive before a test asks for a price. Each offer's one shared
    // record goes into both tables, under its id in the archive and under Key() in the offers, so
    // a change such as buyed shows in both.
    LoadIsland();
    IapPurchase::StartStore();
    RunFrames(3);  // the store's answer to its catalogue
    SalesManager* sales = SalesManager::instance();
    for (const char* id : {"301", "302", "303", "304"}) {
      auto record = std::make_shared<SalesItem>(id, 0, false, "actions");
      sales->actionsArchive.Set(id, record);
      sales->offers.Set(record->Key(), record);
    }
  }
  static eng::platform::LocalPurchases& Store() { return *eng::Platform::LocalStore(); }
  // False covers three states alike: no entry for the id, an entry holding a null record, and a
  // record not yet bought.
  bool Bought(const char* id) {
    const auto* record = SalesManager::instance()->actionsArchive.Find(id);
    return record && *record && (*record)->buyed;
  }
  eng::MemoryStore* store_ = nullptr;
};

TEST(IapNames, EachPackNamesItsProductIdKindAndOrderType) {
  struct Case {
    const char* name;
    const char* productId;
    const char* typeName;
    const char* orderType;
  };
  // The number at the end of a name moves to the front and the word is lowered: BigSale35 gives
  // 35_bigsale. A name without a trailing number, such as 7_special, is both its own product id
  // and its own kind, and has no order type.
  for (const Case& c : {Case{"Actions1", "1_actions", "Actions", "Promo"}, Case{"BigSale35", "35_bigsale", "BigSale", "Bigsales"},
                        Case{"Gems10", "10_gems", "Gems", "Reals"}, Case{"Coins2", "2_coins", "Coins", "Coins"},
                        Case{"7_special", "7_special", "7_special", ""}}) {
    SCOPED_TRACE(c.name);
    const IapType type(c.name);
    EXPECT_EQ(type.IapName(), c.productId);
    EXPECT_EQ(type.GetIapTypeName(), c.typeName);
    IapItem item;
    item._curType = type;
    EXPECT_EQ(OrderData::GetTypeOfIap(item), c.orderType);
  }
  const std::vector<std::string> all = IapExtensions::GetStaticTypes();
  // The list is laid out by kind: 7 coins, 6 gems, 7 actions, 11 big sales. So the first gems pack
  // is at index 7 and the first promo pack at 7 + 6 = 13. A pack added to one kind shifts the
  // later indices.
  ASSERT_EQ(all.size(), 7u + 6u + 7u + 11u);
  EXPECT_EQ(all.front(), "2_coins");
  EXPECT_EQ(all[7], "3_gems");
  EXPECT_EQ(all[13], "1_actions");
  EXPECT_EQ(all.back(), "100_bigsale");
  for (const char* tier : {"1", "2", "3", "5", "10", "15", "20"})
    EXPECT_EQ(IapActionsTypes::OfTier(tier)->IapName(), std::string(tier) + "_actions");
  // A tier is matched as text, not as a number: "1.0" is not "1". "100" is a big sale's size, yet
  // no promo tier.
  for (const char* tier : {"4", "", "1.0", "100"}) EXPECT_FALSE(IapActionsTypes::OfTier(tier)) << tier;
}

TEST(IapNames, TheKindOfAProductIdIsWhatFollowsTheLastUnderscore) {
  struct Case {
    const char* id;
    const char* kind;
  };
  // An id may hold other underscores and dots before its kind: com.sky.islands_x.5_coins must give
  // "coins", where a cut at the first underscore would give "x.5_coins". Without an underscore the
  // part after the last dot counts, and with neither the whole id does.
  for (const Case& c : {Case{"35_bigsale", "bigsale"}, Case{"1_actions", "actions"}, Case{"com.sky.islands.5_gems", "gems"},
                        Case{"sky.islands.5_gems", "gems"}, Case{"a.b.c.d", "d"}, Case{"nounderscore", "nounderscore"},
                        Case{"com.sky.islands_x.5_coins", "coins"}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(IapExtensions::GetTypeForStatistics(c.id), c.kind);
  }
}

TEST(IapNames, TheGoodsPathsOfEachKind) {
  struct Case {
    const char* type;
    const char* sid;
    const char* sub;
    const char* path;
    const char* sidPath;
  };
  // Only a big sale needs the sub id, since its goods lie one level deeper; without it the path is
  // empty. Its sid path is empty either way, as are both paths of an unknown kind.
  for (const Case& c : {Case{"Coins", "3", "", "storage/3/price", "storage/3"}, Case{"Reals", "5", "", "storage/5/price", "storage/5"},
                        Case{"Promo", "7", "", "actions/7/items", "actions/7"},
                        Case{"Bigsales", "9", "2", "bigsale/9/items/2/items", ""}, Case{"Bigsales", "9", "", "", ""},
                        Case{"Other", "1", "", "", ""}, Case{"", "1", "", "", ""}}) {
    SCOPED_TRACE(std::string(c.type) + "/" + c.sid + "/" + c.sub);
    EXPECT_EQ(IapFactory::GetPath(c.type, c.sid, c.sub), c.path);
    EXPECT_EQ(IapFactory::GetSidPath(c.type, c.sid), c.sidPath);
  }
}

TEST(IapNames, StorePricesFromMicrosAndTheFallbackPrice) {
  struct Case {
    std::int64_t micros;
    const char* currency;
    const char* text;
    double value;
  };
  // The text keeps every decimal of the micros and drops trailing zeros, while the number is
  // rounded to cents. 125000 micros are 12.5 cents and go to 12, 135000 are 13.5 cents and go to
  // 14: both halves land on the even cent, where rounding half up would give 13 for the first.
  for (const Case& c : {Case{4'990'000, "USD", "4.99 USD", 4.99}, Case{149'000'000, "RUB", "149 RUB", 149},
                        Case{125'000, "USD", "0.125 USD", 0.12} /* a half to the even cent */,
                        Case{135'000, "USD", "0.135 USD", 0.14}, Case{0, "EUR", "0 EUR", 0}}) {
    SCOPED_TRACE(c.micros);
    eng::platform::Product p;
    p.id = "5_gems";
    p.currencyCode = c.currency;
    p.priceMicros = c.micros;
    const IapProductStoreItem item(p);
    EXPECT_EQ(item.PriceWithFormat, c.text);
    EXPECT_DOUBLE_EQ(item.PriceDoubleText, c.value);
  }
  // The fallback needs no store record: it takes the number that leads the id less one cent, so
  // 100_bigsale gives 99.99. The dollar sign stands after the amount, unlike in the store's own
  // "$0.99".
  for (const auto& [id, text] : std::vector<std::pair<std::string, std::string>>{
           {"100_bigsale", "99.99$"}, {"1_actions", "0.99$"}, {"5_bigsale", "4.99$"}})
    EXPECT_EQ(IapProductStoreExtension::GetDefaultName(id), text) << id;
}

TEST(IapNames, BankPacksDropByTheirSize) {
  struct Case {
    int amount, size;
  };
  // Sizes change at 5, 10, 20, 50 and 100, and each threshold belongs to the larger size: 19 still
  // gives 3 and 20 gives 4. From 100 on the size stays at 6.
  for (const Case c : {Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{7, 2}, Case{10, 3}, Case{19, 3}, Case{20, 4}, Case{49, 4},
                       Case{50, 5}, Case{99, 5}, Case{100, 6}, Case{500, 6}})
    EXPECT_EQ(IapRewardViewBridge::DropSize(c.amount), c.size) << c.amount;
}

TEST_F(IapPacks, APromoPackNamesItsTierPathsBonusAndStorePrice) {
  Start();
  struct Case {
    const char* id;
    const char* tier;
    const char* product;  // "" for a tier outside the seven
    bool bonus;
    const char* price;
  };
  for (const Case& c : {Case{"301", "1", "1_actions", false, "$0.99"}, Case{"302", "5", "5_actions", true, "$4.99"},
                        Case{"303", "7", "", false, ""}, Case{"304", "20", "20_actions", true, "$19.99"}}) {
    SCOPED_TRACE(c.id);
    const PromoIAPItem item(c.id, c.tier);
    // A tier outside the seven leaves the type without a name, so IapName() is not asked for one.
    // The paths below still come out for 303, because they are built from the offer id and not
    // from the tier.
    EXPECT_EQ(item.GetIapType().Name().empty() ? "" : item.GetIapType().IapName(), std::string(c.product));
    EXPECT_EQ(item.GetPath(), std::string("actions/") + c.id + "/items");
    EXPECT_EQ(item.GetSidPath(), std::string("actions/") + c.id);
    EXPECT_EQ(item.IsBonusLvlNow(), c.bonus) << "an empty \"bonus\" still a bonus level";
    EXPECT_EQ(item.GetPriceText(), c.price);
  }
  // Each ruble sign is replaced where it stands by "RUB" and a space, which leaves a trailing
  // space when the sign ends the price. Text without the sign passes through unchanged.
  EXPECT_EQ(PromoIAPItem::ButtonPriceText("375 ₽"), "375 RUB ");
  EXPECT_EQ(PromoIAPItem::ButtonPriceText("₽1 ₽2"), "RUB 1 RUB 2");
  EXPECT_EQ(PromoIAPItem::ButtonPriceText("$0.99"), "$0.99");

  // The order of a pack: the store's price with its currency, or none when the store lacks it.
  IapItem known = IapExtensions::CreateIapItem(PromoIAPItem("302", "5"));
  const OrderData order(known);
  EXPECT_EQ(order.type, "Promo");
  EXPECT_EQ(order.pos, "302");
  EXPECT_EQ(order.marketId, "5_actions");
  EXPECT_DOUBLE_EQ(order.cost, 4.99);
  EXPECT_EQ(order.currency, "USD");
  EXPECT_EQ(order.bonus, 0) << "the bonus level is the purchase's to add";
  IapItem unknown;
  unknown._curType = IapType("Actions4");  // no such pack in the store
  const OrderData none(unknown);
  EXPECT_DOUBLE_EQ(none.cost, 0);
  EXPECT_EQ(none.currency, "");
  EXPECT_EQ(IapProductStoreExtension::GetCostPrice("8_unknown"), "7.99$");
}

TEST_F(IapPacks, OnlyAPurchasedPackIsGrantedAndSavedAtOnce) {
  Start();
  struct Case {
    const char* what;
    const char* id;
    const char* tier;
    eng::platform::PurchaseOutcome outcome;
    std::map<int, int> gained;  // the stock's gain
    bool bought;
  };
  using O = eng::platform::PurchaseOutcome;
  // A sid absent from gained must not change at all. For 302 that is the point: its 20 gems and
  // the 100 coins of "extra" are granted, but the 2 apples listed under "bonus" are not.
  const Case cases[] = {
      {"cancelled", "301", "1", O::Cancelled, {}, false},
      {"failed", "301", "1", O::Failed, {}, false},
      {"purchased", "301", "1", O::Purchased, {{3, 500}, {40, 3}}, true},
      {"purchased with its bonus level", "302", "5", O::Purchased, {{5, 20}, {3, 100}}, true},
      {"a tier outside the seven", "303", "7", O::Purchased, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store().SetOutcome(c.outcome);
    // The zero is saved too, so that after the simulated crash "vip" can read kNow only if the
    // purchase itself saved it.
    eng::Prefs::SetInt("vip", 0);
    eng::Prefs::Save();
    std::map<int, int> before;
    for (int sid : {3, 5, 40}) before[sid] = stock->GetMaterialCount(sid);
    // The store's counter runs on through all the cases, so each case compares the difference.
    const std::size_t buys = Store().Count("Buy");
    PromoIAPItem(c.id, c.tier).BuyIapWithReward();
    RunFrames(3);
    for (int sid : {3, 5, 40}) {
      const auto it = c.gained.find(sid);
      EXPECT_EQ(stock->GetMaterialCount(sid) - before[sid], it == c.gained.end() ? 0 : it->second) << sid;
    }
    EXPECT_EQ(Bought(c.id), c.bought);
    // A cancelled or failed purchase still reached the store; an unknown tier stops before it.
    EXPECT_EQ(Store().Count("Buy") - buys, std::string(c.tier) == "7" ? 0u : 1u);
    if (c.bought) {
      // A kill right after: the grant was saved with it.
      store_->SimulateCrash();
      EXPECT_EQ(eng::Prefs::GetInt("vip"), kNow) << "the time of the purchase";
      EXPECT_NE(eng::Prefs::GetString(IapPurchase::kGrantedKey).find("local-"), std::string::npos);
    } else {
      EXPECT_EQ(eng::Prefs::GetInt("vip"), 0);
    }
  }
}

TEST_F(IapPacks, APurchaseIsGrantedOnceHoweverTheStoreHandsItOver) {
  using D = eng::platform::LocalPurchases::Delivery;
  Start();
  const int coins = stock->GetMaterialCount(3);
  struct Case {
    const char* what;
    D delivery;
    bool finishHeard;  // the store hears the game's finish
    int restarts;      // starts of the game after the purchase
    int granted;       // coins of the pack, once
  };
  // expected grows from case to case, so a double grant in one row also shows in the next. Two
  // restarts are run rather than one: the first settles the open transaction, the second shows
  // that it does not come back.
  const Case cases[] = {
      {"answered once", D::Once, true, 0, 500},
      {"answered twice", D::Twice, true, 0, 500},
      {"the game stops before the answer: handed over at the next start", D::Lost, true, 2, 500},
      {"the game stops after the grant, before the store heard: a replay, refused", D::Once, false, 2, 500},
  };
  int expected = coins;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store().SetDelivery(c.delivery);
    Store().SetFinishHeard(c.finishHeard);
    PromoIAPItem("301", "1").BuyIapWithReward();
    RunFrames(3);
    // From here the store hears the finish again. Otherwise the replay in the last row would stay
    // unfinished through every restart, and Unfinished() could not become empty.
    Store().SetFinishHeard(true);
    for (int i = 0; i < c.restarts; ++i) {
      Store().Restart();
      IapPurchase::StartStore();
      RunFrames(3);
    }
    expected += c.granted;
    EXPECT_EQ(stock->GetMaterialCount(3), expected);
    EXPECT_TRUE(Store().Unfinished().empty()) << "the store holds nothing more to hand over";
    EXPECT_FALSE(IapPurchase::Busy());
    Store().SetDelivery(D::Once);
  }
  EXPECT_TRUE(Logged("was granted before")) << "the replay";
}

TEST_F(IapPacks, TransactionIdsOfTwoRunsDifferSoTheNextRunsPurchaseIsGranted) {
  Start();
  const int coins = stock->GetMaterialCount(3);
  PromoIAPItem("301", "1").BuyIapWithReward();
  RunFrames(3);
  const std::string first = eng::Prefs::GetString(IapPurchase::kGrantedKey);
  // The next run: a store of its own, and the granted ids kept.
  eng::Platform::Reset();
  IapPurchase::StartStore();
  RunFrames(3);
  PromoIAPItem("301", "1").BuyIapWithReward();
  RunFrames(3);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 1000) << "each run's purchase is granted";
  const auto ids = boost::json::parse(eng::Prefs::GetString(IapPurchase::kGrantedKey)).as_array();
  ASSERT_EQ(ids.size(), 2u) << first;
  EXPECT_NE(ids[0], ids[1]);
}

TEST_F(IapPacks, AProductTheStoreLacksIsNotBought) {
  Start();
  eng::Platform::Reset();
  // The store answers with an empty catalogue, so the pack has a valid product id but no record
  // behind it. Its price text is then empty, and the purchase ends before Buy is called.
  eng::Platform::LocalStore()->Init({}, nullptr);
  RunFrames(2);
  EXPECT_EQ(PromoIAPItem("302", "5").GetPriceText(), "");
  const int gems = stock->GetMaterialCount(5);
  PromoIAPItem("302", "5").BuyIapWithReward();
  RunFrames(3);
  EXPECT_EQ(eng::Platform::LocalStore()->Count("Buy"), 0u);
  EXPECT_EQ(stock->GetMaterialCount(5), gems);
}

TEST_F(IapPacks, OneBuyRunsAtATime) {
  Start();
  PromoIAPItem("301", "1").BuyIapWithReward();
  EXPECT_TRUE(IapPurchase::Busy());
  // No frame runs between the two calls, so the first purchase is still waiting for its answer.
  // The second call is dropped, not queued: three frames later the store has sold only 1_actions.
  PromoIAPItem("302", "5").BuyIapWithReward();  // while the first runs
  RunFrames(3);
  EXPECT_FALSE(IapPurchase::Busy());
  EXPECT_EQ(Store().Bought(), std::vector<std::string>{"1_actions"});
}

}  // namespace
}  // namespace sky::test
