// Granting a confirmed purchase: the goods read from the configuration in its order with the bonus
// goods added or appended, a list or a missing node, entries that are no whole numbers; the stock,
// the home stock and its notice on a treasure island, "vip", the icons, the bought offer marked by
// its product's kind, the completion event; the path walk over objects and lists; the bank's pack
// names.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/store.h"
#include "offers/iap_packs.h"
#include "offers/reward_controller.h"
#include "offers/sales_item.h"
#include "offers/sales_manager.h"
#include "save/user_controller.h"
#include "stock/bonus_item_resource.h"
#include "stock/stock.h"
#include "offer_scene.h"
#include "support/ui_tap.h"
#include "ui/hold_window.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// The clock given to the fixture. The grant test also compares the saved "vip" value with it, so a
// grant has to write the current time there, not merely a flag.
constexpr std::int64_t kGrantNow = 1'700'000'000;

// Coin and gem packs (with and without "extra", counts as text and as numbers), offers with goods,
// bonus goods, a list of goods and broken entries, and a big sale.
constexpr const char* kGrantConfig = R"({
  "storage": {
    "2": {"type": "Material", "title": "Energy"},
    "3": {"type": "Material", "title": "Coins"},
    "4": {"type": "Material"},
    "5": {"type": "Material", "title": "Gems"},
    "21": {"type": "Material", "title": "Bread"},
    "40": {"type": "Material", "title": "Apple"},
    "351": {"type": "Coins", "price": {"3": "5000"}, "extra": {"3": "1000"}},
    "352": {"type": "Coins", "price": {"3": 5000}, "extra": {"3": 1000, "2": "10"}},
    "353": {"type": "Coins", "price": {"3": "5000"}},
    "354": {"type": "Reals", "price": {"5": "60"}, "extra": {}},
    "355": {"type": "Coins", "price": {"3": "100", "x": "1", "40": "many", "21": 2.5, "2": "7"},
            "extra": {"2": "3", "y": "1", "21": "lots"}}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 1000000}],
  "actions": {
    "501": {"price": {"Android": "5"}, "duration": "48", "more": "0", "items": {"5": "5", "40": "20"}},
    "502": {"price": {"Android": "3"}, "duration": "48", "more": "0", "items": [{"3": "10"}],
            "extra": {"3": "1"}},
    "503": {"price": {"Android": "1"}, "duration": "48", "more": "0", "items": {"21": "4"}, "bonus": {"3": "50"},
            "extra": {"21": 2, "3": "50"}},
    "504": {"price": {"Android": "1"}, "duration": "48", "more": "1", "items": {"3": "1"}}
  },
  "bigsale": {"701": {"items": {"2": {"items": {"5": "30"}}}}},
  "lists": {"packs": [{"id": "first"}, {"id": "second"}, {"id": "last"}]}
})";

// Hands its own configuration and clock to the offer fixture. The tests still call Load()
// themselves before they read the configuration or grant an order.
class RewardControllerTest : public OfferWindowTest {
 protected:
  RewardControllerTest() : OfferWindowTest(kGrantConfig, kGrantNow) {}
  // Builds an order as the shop would hand it over. A big sale needs both ids: pos "701" names the
  // sale and subpos "2" the sub-offer inside it, which gives the path "bigsale/701/items/2/items".
  // Other kinds leave subpos empty.
  static OrderData Order(const char* type, const char* pos, int bonus, const char* marketId, const char* subpos = "") {
    OrderData o;
    o.type = type;
    o.pos = pos;
    o.subpos = subpos;
    o.bonus = bonus;
    o.marketId = marketId;
    return o;
  }
  // The reward icons dropped on the map.
  static int DroppedIcons() {
    // Counts icons whose object is active in the hierarchy, so an icon that exists but is switched
    // off does not count as dropped.
    int n = 0;
    for (BonusItemResource* c : eng::FindObjectsOfType<BonusItemResource>())
      if (c->gameObject()->activeInHierarchy()) ++n;
    return n;
  }
  // False covers three states: no record in the archive, a null record, and a record not marked as
  // bought. The first two are tested before the record is dereferenced.
  bool Bought(const char* id) {
    const auto* record = sales->actionsArchive.Find(id);
    return record && *record && (*record)->buyed;
  }
};

TEST_F(RewardControllerTest, TheGoodsComeInTheConfigurationsOrderWithTheBonusGoodsAddedOrAppended) {
  struct Case {
    const char* what;
    const char* path;
    const char* bonusPath;  // "" for none
    RewardGoods goods;
  };
  // The expected goods are compared in order as well as in number. In pack 352 the bonus raises
  // coins from 5000 to 6000 and appends energy as a new entry. In 355 the keys "x" and "y" and the
  // counts "many", "lots" and 2.5 drop out, leaving coins 100 and energy 7 + 3 = 10. In 503 bread
  // is 4 + 2 = 6 and coins are 50; had "bonus" been counted beside "extra", coins would be 100.
  const Case cases[] = {
      {"a coin pack", "storage/351/price", "", {{3, 5000}}},
      {"a coin pack with its bonus", "storage/351/price", "storage/351", {{3, 6000}}},
      {"a bonus of a good held and a new one", "storage/352/price", "storage/352", {{3, 6000}, {2, 10}}},
      {"a bonus node without \"extra\"", "storage/353/price", "storage/353", {{3, 5000}}},
      {"an empty \"extra\"", "storage/354/price", "storage/354", {{5, 60}}},
      {"entries that are no whole numbers are skipped", "storage/355/price", "storage/355", {{3, 100}, {2, 10}}},
      {"an offer's goods, the bonus in the item's order", "actions/503/items", "actions/503", {{21, 6}, {3, 50}}},
      {"a list of goods gives nothing, nor its bonus", "actions/502/items", "actions/502", {}},
      {"a missing reward node: the bonus goods only", "storage/999/price", "storage/351", {{3, 1000}}},
      {"a missing bonus node: the base goods", "storage/353/price", "storage/999", {{3, 5000}}},
      {"a big sale's sub-offer", "bigsale/701/items/2/items", "", {{5, 30}}},
      {"an empty path", "", "", {}},
  };
  Load();
  RewardModel model;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The record is built even for an empty path, but the model then gets a null pointer, which is
    // how a caller asks for no bonus. It lives until the end of the round, so the pointer holds
    // during the call.
    const BonusLvlData bonus(c.bonusPath);
    EXPECT_EQ(model.GetRewardDic(c.path, *c.bonusPath ? &bonus : nullptr), c.goods);
  }
  // A missing node is not silent: each of the two messages names the path that failed. The reward
  // path ends in "/price", while the bonus path names the pack itself.
  EXPECT_TRUE(Logged("the configuration has no goods at 'storage/999/price'"));
  EXPECT_TRUE(Logged("the configuration has no pack at 'storage/999'"));
}

TEST_F(RewardControllerTest, ThePathWalksKeysAndWholeNumberIndicesAndEndsWithNull) {
  using App = IAPSystem::UnitTest::App;
  struct Case {
    const char* path;
    const char* found;  // the "id" reached in the list, "" for null
  };
  // A piece applied to a list must be a whole number within its range, so "3" in a list of three,
  // "-1", "x", "1x" and an empty last piece end in null. "lists//packs/0" fails earlier, as
  // "lists" has no empty key, and "0/id/0" fails because a text has nothing below it.
  const Case cases[] = {
      {"lists/packs/0", "first"},  {"lists/packs/2", "last"}, {"lists/packs/3", ""},  {"lists/packs/-1", ""},
      {"lists/packs/x", ""},       {"lists/packs/1x", ""},    {"lists/packs/", ""},   {"lists/nopacks/0", ""},
      {"lists/packs/0/id/0", ""},  {"lists//packs/0", ""},
  };
  Load();
  const json::value& config = RewardModel::Data();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const json::value* node = App::GetTokenData(&config, c.path);
    if (!*c.found) {
      EXPECT_EQ(node, nullptr);
      continue;
    }
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->at("id").as_string(), c.found);
  }
  EXPECT_EQ(App::GetTokenData(nullptr, "storage"), nullptr);
  // Splitting keeps empty pieces: three slashes in "a//b/" give four pieces, and an empty text
  // gives one empty piece rather than none.
  EXPECT_EQ(App::GetSeparatedString("a//b/"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(App::GetSeparatedString(""), std::vector<std::string>{""});
  // An empty piece is a key like any other.
  const json::value tree = json::parse(R"({"a": {"": {"b": 1}}})");
  ASSERT_NE(App::GetTokenData(&tree, "a//b"), nullptr);
  EXPECT_EQ(App::GetTokenData(&tree, "a//b")->as_int64(), 1);
}

TEST_F(RewardControllerTest, AGrantAddsTheGoodsSetsVipDropsTheIconsAndMarksABoughtOffer) {
  struct Case {
    const char* what;
    OrderData order;
    std::map<int, int> gained;
    int stockAdds;  // the stock's updates
    const char* boughtOffer;  // "" for none
  };
  // The stockAdds column separates goods from bonus. A bonus of the same good is merged before the
  // stock is touched, so 5000 + 1000 coins make one update, while gems and apples of offer 501
  // make two. The last row has no sub-offer, hence no goods and no update, yet it still has to set
  // "vip" and raise both events.
  const Case cases[] = {
      {"a coin pack", Order("Coins", "351", 0, "10_coins"), {{3, 5000}}, 1, ""},
      {"a coin pack with its bonus, in one add", Order("Coins", "351", 1, "10_coins"), {{3, 6000}}, 1, ""},
      {"a gem pack", Order("Reals", "354", 1, "5_gems"), {{5, 60}}, 1, ""},
      {"an offer's pack", Order("Promo", "501", 0, "5_actions"), {{5, 5}, {40, 20}}, 2, "501"},
      {"an offer with its bonus level", Order("Promo", "503", 1, "1_actions"), {{21, 6}, {3, 50}}, 2, "503"},
      {"an offer bought again and again", Order("Promo", "504", 0, "1_actions"), {{3, 1}}, 1, ""},
      {"a big sale", Order("Bigsales", "701", 0, "20_bigsale", "2"), {{5, 30}}, 1, ""},
      {"a big sale without its sub-offer", Order("Bigsales", "701", 0, "20_bigsale"), {}, 0, ""},
  };
  Load();
  // The three offers are started first, because Bought() reads their records in the archive. 504
  // is started too, so that its staying unbought comes from its "more" value.
  for (const char* id : {"501", "503", "504"}) Start(id);
  int bigsales = 0;
  // Both handlers capture locals of this test by reference, so they are removed at the end; left
  // in place, a later event would write to variables that no longer exist.
  const auto bigsale = SalesManager::BigsaleBuyed.Add([&] { ++bigsales; });
  std::vector<std::string> completed;
  const auto token = RewardController::BuyComplete().Add([&](const OrderData& o) { completed.push_back(o.pos); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared in each round, or the value written by an earlier grant would satisfy the check
    // below for a grant that wrote nothing.
    eng::Prefs::SetInt("vip", 0);
    RunSeconds(8);  // earlier icons land
    std::map<int, int> before;
    // Five goods are counted, not just the expected ones, so a good missing from the row must show
    // a change of 0.
    for (int sid : {2, 3, 5, 21, 40}) before[sid] = stock->GetMaterialCount(sid);
    int adds = 0;
    // Listens just around the grant. Removing the handler straight afterwards keeps stock updates
    // of later frames out of the count.
    const auto counting = Stock::OnUpdate().Add([&] { ++adds; });
    const int icons = DroppedIcons();
    const int bigsalesBefore = bigsales;
    const std::map<int, int> granted = RewardController::GetRewardFromOrderData(c.order);
    Stock::OnUpdate().Remove(counting);
    EXPECT_EQ(granted, c.gained);
    for (int sid : {2, 3, 5, 21, 40}) {
      const auto it = c.gained.find(sid);
      EXPECT_EQ(stock->GetMaterialCount(sid) - before[sid], it == c.gained.end() ? 0 : it->second) << sid;
    }
    EXPECT_EQ(adds, c.stockAdds);
    EXPECT_EQ(eng::Prefs::GetInt("vip"), kGrantNow) << "even for no goods";
    RunFrames(2);
    // The comparison works both ways: goods must add icons to the map, and a grant without goods
    // must add none.
    EXPECT_EQ(DroppedIcons() > icons, !c.gained.empty()) << "the icons drop";
    if (*c.boughtOffer) EXPECT_TRUE(Bought(c.boughtOffer));
    EXPECT_EQ(bigsales - bigsalesBefore, std::string(c.order.type) == "Bigsales" ? 1 : 0);
    ASSERT_FALSE(completed.empty());
    EXPECT_EQ(completed.back(), c.order.pos);
  }
  EXPECT_FALSE(Bought("504")) << "\"more\" other than 0 stays on offer";
  // One completion event per row, including the order that granted nothing.
  EXPECT_EQ(completed.size(), std::size(cases));
  RewardController::BuyComplete().Remove(token);
  SalesManager::BigsaleBuyed.Remove(bigsale);
}

TEST_F(RewardControllerTest, OnATreasureIslandTheGoodsOtherThanCurrenciesGoHomeWithOneNotice) {
  struct Case {
    const char* what;
    OrderData order;
    std::map<int, int> home, here;
    bool notice;
  };
  // The split goes by good: gems, coins and energy stay in the current stock, while apples go to
  // the home stock. The second row therefore sends nothing home and must show no notice.
  const Case cases[] = {
      {"gems and apples: the apples go home", Order("Promo", "501", 0, "5_actions"), {{40, 20}}, {{5, 5}}, true},
      {"coins only", Order("Coins", "352", 1, "10_coins"), {}, {{3, 6000}, {2, 10}}, false},
  };
  Load();
  Start("501");
  uc->isTreasureIsland = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, not a reference, so it still holds the old counts after the grant has changed the
    // home stock. A good absent from it counts as 0 before the grant.
    const std::map<int, int> homeBefore = stock->sidAndCount.globalStock;
    std::map<int, int> hereBefore;
    for (const auto& [sid, n] : c.here) hereBefore[sid] = stock->GetMaterialCount(sid);
    RewardController::GetRewardFromOrderData(c.order);
    for (const auto& [sid, n] : c.home) {
      const auto was = homeBefore.find(sid);
      EXPECT_EQ(stock->sidAndCount.globalStock[sid] - (was == homeBefore.end() ? 0 : was->second), n) << sid;
    }
    for (const auto& [sid, n] : c.here) EXPECT_EQ(stock->GetMaterialCount(sid) - hereBefore[sid], n) << sid;
    HoldWindow* notice = wm->holdWindow();
    // The window object must exist even when no notice is due; whether it is shown is a separate
    // question, asked next.
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->isShown(), c.notice);
    if (!c.notice) continue;
    EXPECT_EQ(notice->titleWindow->text(), "Stock");
    EXPECT_EQ(notice->descriptionText->text(), "The reward goes to your home stock.");
    ASSERT_EQ(notice->buttonsGO.size(), 1u) << "one button";
    RunSeconds(0.6);  // its pop-in
    TapWidget(notice->buttonsGO[0].get());
    RunFrames(2);
    EXPECT_FALSE(notice->isShown());
  }
  uc->isTreasureIsland = 0;
}

TEST_F(RewardControllerTest, TheBridgeMarksOffersByTheProductsKindAndAPackItemIsGrantedWithoutAnOrder) {
  Load();
  for (const char* id : {"501", "503"}) Start(id);
  int bigsales = 0;
  const auto bigsale = SalesManager::BigsaleBuyed.Add([&] { ++bigsales; });
  struct Case {
    const char* productId;
    bool action, bigsale;
  };
  // The row that marks the offer comes last on purpose. Once 501 is bought it stays so, and the
  // three rows before it expect it unbought. Its product id also has a dotted prefix, which must
  // not hide the "5_actions" at the end.
  for (const Case& c : {Case{"10_coins", false, false}, Case{"5_gems", false, false}, Case{"35_bigsale", false, true},
                        Case{"com.sky.a.b.5_actions", true, false}}) {
    SCOPED_TRACE(c.productId);
    const int was = bigsales;
    SalesManagerBridge::IapBuyComplete("501", c.productId);
    EXPECT_EQ(Bought("501"), c.action);
    EXPECT_EQ(bigsales - was, c.bigsale ? 1 : 0);
  }
  // The item form decides by the pack's kind and lower-cases the offer id.
  IapItem offer;
  offer._curType = IapType("Actions1");
  offer._actionId = "503";
  SalesManagerBridge::IapBuyComplete(offer);
  EXPECT_TRUE(Bought("503"));

  // A coin pack item with its bonus record, granted straight: goods, no offer, an empty order.
  IapItem pack;
  // The bonus record points at the pack's own node, so the grant pays 5000 + 1000 = 6000 coins.
  // With no order behind it, the completion event still fires once and carries an order of empty
  // type.
  pack._curType = IapCoinsTypes::Coins10;
  pack._actionId = "351";
  pack._bonus = BonusLvlData("storage/351");
  std::vector<std::string> completed;
  const auto token = RewardController::BuyComplete().Add([&](const OrderData& o) { completed.push_back(o.type); });
  const int coins = stock->GetMaterialCount(Stock::COINS);
  RewardController::Instance().GetRewardFromEditor(pack);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins + 6000);
  EXPECT_EQ(RewardController::Instance().lastReward(), (RewardGoods{{3, 6000}}));
  EXPECT_EQ(completed, std::vector<std::string>{""});
  RewardController::BuyComplete().Remove(token);
  SalesManager::BigsaleBuyed.Remove(bigsale);
}

TEST(IapNames, TheBankTablesNameTheirPacksByPriceTier) {
  struct Case {
    const std::vector<IapType>* table;
    std::vector<const char*> products;
    const char* kind;
  };
  const Case cases[] = {
      {&IapCoinsTypes::All(), {"2_coins", "3_coins", "5_coins", "10_coins", "20_coins", "50_coins", "100_coins"}, "Coins"},
      {&IapGemsTypes::All(), {"3_gems", "5_gems", "10_gems", "20_gems", "50_gems", "100_gems"}, "Gems"},
  };
  for (const Case& c : cases) {
    // Checked with ASSERT because the loop indexes the table by the products' positions; a shorter
    // table would be read past its end.
    ASSERT_EQ(c.table->size(), c.products.size());
    for (std::size_t i = 0; i < c.products.size(); ++i) {
      SCOPED_TRACE(c.products[i]);
      EXPECT_EQ((*c.table)[i].IapName(), c.products[i]);
      EXPECT_EQ((*c.table)[i].GetIapTypeName(), c.kind);
    }
  }
  EXPECT_EQ(IapCoinsTypes::Coins10.Name(), "Coins10");
  EXPECT_EQ(IapGemsTypes::Gems100.IapName(), "100_gems");
  // A pack is named from its type text: the number moves to the front and the kind is lower-cased
  // behind an underscore, so "BigSale35" gives "35_bigsale". The kind on its own keeps its
  // capitals, "BigSale".
  EXPECT_EQ(IapType("Actions5").IapName(), "5_actions");
  EXPECT_EQ(IapType("BigSale35").GetIapTypeName(), "BigSale");
  EXPECT_EQ(IapType("BigSale35").IapName(), "35_bigsale");
}

}  // namespace
}  // namespace sky::test
