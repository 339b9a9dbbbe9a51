// The material search: the search window's matches and filters, its result entries, the stock's and
// the shop's search fields, and the developer command that only a debug build obeys.
#include <gtest/gtest.h>

#include "support/help_searches.h"
#include "core/app.h"
#include "core/lang.h"
#include "engine/build.h"
#include "engine/device.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "progression/helper.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/material_search.h"
#include "stock/stock.h"
#include "stock/stock_window.h"
#include "stock_fixture.h"
#include "ui/interface_manager.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Each item covers one rule. Goods are 1001 to 1008, producers 2001 to 2005. The producers state
// their recipes in three ways: 2001 has its own require and duration, 2002 lists keys of the
// crafting table, and 2005 opens plant 3001, whose price, duration and outs make the recipe for
// 1008. Changing a title, a visible flag or a type here changes the expected matches in several
// tests.
inline constexpr std::string_view kSearchConfig = R"({
  "storage": {
    "2": {"type": "Energy", "title": "Energy"}, "3": {"type": "Coins", "title": "Coins", "visible": "1", "enabled": "1"},
    "4": {"type": "Exp"}, "5": {"type": "Gems"}, "164": {"type": "Furry", "title": "Workers"},
    "1001": {"type": "Material", "title": "Apple", "visible": "1", "enabled": "1"},
    "1002": {"type": "Material", "title": "Apricot jam", "visible": "1", "enabled": "1"},
    "1003": {"type": "Material", "title": "Anise", "visible": "1", "enabled": "1"},
    "1004": {"type": "Material", "title": "Acorn", "visible": "0", "enabled": "1"},
    "1005": {"type": "Collection", "title": "Amulet", "visible": "1", "enabled": "1"},
    "1006": {"type": "Material", "title": "Almond", "visible": "1", "enabled": "1"},
    "1007": {"type": "Material", "title": "Orange", "visible": "1", "enabled": "1"},
    "1008": {"type": "Material", "title": "Wheat", "visible": "1", "enabled": "1"},
    "2001": {"type": "Fplant", "title": "Apple tree", "visible": "1", "require": {"2": "1"}, "duration": 60},
    "2002": {"type": "Factory", "title": "Jam kitchen", "visible": "1", "devel": {"craft": [["r0", "r1"]]}},
    "2003": {"type": "Missionhouse", "title": "Mission", "visible": "1"},
    "2004": {"type": "Factory", "title": "Old mill", "visible": "0"},
    "2005": {"type": "Field", "title": "Field", "visible": "1", "devel": {"open": [{"3001": 1}]}},
    "3001": {"type": "Plant", "title": "Wheat plant", "duration": 30, "price": {"3": "5"}, "outs": {"1008": 1}}
  },
  "crafting": {
    "r0": {"out": "1001", "items": {"1008": "1"}, "time": 10},
    "r1": {"out": "1002", "items": {"1001": "5", "3": "100", "164": "1"}, "time": 120}
  },
  "levels": [{"experience": 0}, {"experience": 1000000}],
  "quests": {"12": {"ID": 12, "parent": "0", "type": "0", "enable": "1", "update": "", "dream": [81],
                    "missions": {"1": {"event": "storage", "target": [1001], "need": "1", "score": "0"}}, "bonus": null}}
})";

// Runs the search through the real windows: Type opens the search window, fills its field and
// presses its button, and Results reads back the entries it made. The other tests call the
// matching, recipe and label functions directly on the same config and producer table.
class MaterialSearchTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    eng::Device::SetScreenSize(720, 1280);
    RegisterWindowComponents();
    RegisterStockComponents();
    RegisterMaterialSearchComponents();
    Lang::SetTable({{"flash:1382952379893", "Not found"}, {"flash:1481707767057", "Nothing was found."}}, "en");
    // The config has to be in place before LoadIsland, which builds the stock and user state the
    // tests work on.
    config = kSearchConfig;
    LoadIsland();
    // The order within each list matters. 1003 has the mission house first and 1006 the hidden
    // mill first, and both are therefore left out of the search although a usable producer
    // follows.
    user->materialsProductors = {{"1001", {"2001"}}, {"1002", {"2002"}}, {"1003", {"2003", "2001"}},
                                 {"1004", {"2001"}}, {"1005", {"2001"}},         {"1006", {"2004", "2002"}},
                                 {"1007", {"2002"}}, {"1008", {"2005"}},         {"3", {"2002"}}};
    hud = eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
    auto* root = eng::ui::Root::Create();
    auto* wmGo = eng::GameObject::Create("WindowManager");
    // The object stays inactive while the root and the window names are filled in, so that the
    // manager wakes with both already set.
    wmGo->SetActive(false);
    wm = wmGo->AddComponent<WindowManager>();
    wm->rootToParent = root->gameObject();
    wm->windowsPrefabs = {"MaterialSearchController", "StockWindow", "StockSellWindow", "SimpleWindow"};
    wmGo->SetActive(true);
    RunFrames(1);
    // The controller is one of the windows named above, so it can be fetched only after the
    // manager has had its frame.
    search = MaterialSearchController::instance();
    ASSERT_NE(search, nullptr);
    RunFrames(1);
  }
  // The language table is global and would otherwise carry over into the next test.
  void TearDown() override {
    Lang::Clear();
    StockTest::TearDown();
  }

  // Can be called again while the window is still open, as the table of typed texts below does.
  // The frame after StartInit comes before the window is read, and the final 0.1 s lets the
  // entries appear.
  MaterialSearchWindow* Type(const std::string& text) {
    search->StartInit();
    RunFrames(1);
    MaterialSearchWindow* w = search->materialSearchWindow.get();
    w->inputField->setValue(text);
    w->searchButton->GetComponent<eng::ui::Button>()->OnClick();
    RunSeconds(0.1);
    return w;
  }
  // objectsToClear holds the entries the window removes at its next search, so it also serves as
  // the ordered list of current results.
  std::vector<std::string> Results(MaterialSearchWindow* w) {
    std::vector<std::string> out;
    for (auto* go : w->objectsToClear) out.push_back(go->GetComponent<SearchItem>()->sid);
    return out;
  }
  bool NotFoundShown() { return wm->simpleWindow()->gameObject()->activeSelf(); }

  InterfaceManager* hud = nullptr;
  WindowManager* wm = nullptr;
  MaterialSearchController* search = nullptr;
};

// A single letter matches only the start of a title: "p" finds nothing although Apple contains it.
// Two letters match anywhere, so "an" finds Orange, while Anise, which also matches, is dropped by
// the producer rule. Case is ignored, and empty text finds nothing.
TEST_F(MaterialSearchTest, OneLetterFindsBeginningsMoreLettersFindAnywhere) {
  struct Case {
    const char* typed;
    std::vector<std::string> found;
  } cases[] = {
      {"a", {"1001", "1002"}},  // Anise's first producer is a mission house, Acorn is hidden, Almond's mill is hidden
      {"A", {"1001", "1002"}},
      {"an", {"1007"}},
      {"JAM", {"1002"}},
      {"p", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    MaterialSearchWindow* w = Type(c.typed);
    EXPECT_EQ(Results(w), c.found) << c.typed;
    EXPECT_EQ(NotFoundShown(), c.found.empty()) << c.typed;
    EXPECT_EQ(w->helpLabel->gameObject()->activeSelf(), c.found.empty()) << c.typed;
    // The not-found window is hidden by hand, or it would still be showing in the next case and
    // spoil its check.
    wm->simpleWindow()->gameObject()->SetActive(false);
  }
}

// Each refusal has its own cause: 1003 is made first in a mission house, 1004 is hidden, 1005 is a
// Collection, 1006 has a hidden first producer, 3 is Coins and not a Material, and 9999 is not in
// the storage.
TEST_F(MaterialSearchTest, OnlyVisibleProducibleItemsWithAnOrdinaryFirstProducerAreActual) {
  struct Case {
    const char* sid;
    bool actual;
  } cases[] = {{"1001", true}, {"1003", false}, {"1004", false}, {"1005", false},
               {"1006", false}, {"3", false},   {"9999", false}};
  for (const auto& c : cases) EXPECT_EQ(search->IsActual(c.sid), c.actual) << c.sid;
}

TEST_F(MaterialSearchTest, ASecondSearchReplacesTheFirstAndClosingClearsAll) {
  MaterialSearchWindow* w = Type("a");
  ASSERT_EQ(Results(w).size(), 2u);
  // Acorn also contains "or" but is hidden, so Orange stands alone. If the first search's entries
  // stayed, the list would hold three.
  w->inputField->setValue("or");
  w->Sub();
  RunFrames(1);
  EXPECT_EQ(Results(w), (std::vector<std::string>{"1007"}));
  w->CloseWindow();
  RunFrames(1);
  EXPECT_TRUE(w->objectsToClear.empty());
  EXPECT_EQ(w->inputField->value(), "");
  EXPECT_FALSE(hud->isHide);
}

// Materials show held and needed, while coins, energy and workers (3, 2 and 164) show only the
// need. BB1300FF marks a shortage and 5F3704FF enough. When a material is short only the held
// figure takes the first colour, and the second returns before the slash.
TEST_F(MaterialSearchTest, RequirementLabelsShowHeldAgainstNeeded) {
  struct Case {
    const char* key;
    int have, need;
    const char* label;
  } cases[] = {
      {"1001", 3, 10, "[BB1300FF]3[5F3704FF]/10"}, {"1001", 12, 10, "[5F3704FF]12/10"},
      {"1001", 7, 5, "[5F3704FF]7/5"},             {"3", 50, 100, "[BB1300FF]100"},
      {"2", 9, 1, "[5F3704FF]1"},                  {"164", 0, 1, "[BB1300FF]1"},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchItem::RequirementLabel(c.key, c.have, c.need), c.label) << c.key;
}

TEST_F(MaterialSearchTest, AnEntryShowsTheProducerItsRecipeAndItsTime) {
  stock->SetStockValue(1001, 7);
  stock->SetStockValue(3, 50);
  // This 4 does not survive: showing the entry writes the number of free workers, 0 here, into the
  // stock. The workers' label therefore reads as a shortage of 1.
  stock->SetStockValue(164, 4);
  MaterialSearchWindow* w = Type("jam");
  ASSERT_EQ(w->objectsToClear.size(), 1u);
  SearchItem* e = w->objectsToClear[0]->GetComponent<SearchItem>();
  EXPECT_EQ(e->itemTitle->text(), "Apricot jam");
  EXPECT_EQ(e->prodactorLable->text(), "Jam kitchen");
  // Each string joins a child's name with its label, the recipe grid first and the need grid after
  // it, so the check covers order and grouping as well as text.
  std::vector<std::string> labels;
  for (auto* g : {e->recipeTipGrid, e->needTipGrid})
    for (auto* c : g->children())
      labels.push_back(c->name() + ":" + c->GetComponentInChildren<eng::ui::Label>(true)->text());
  EXPECT_EQ(labels, (std::vector<std::string>{"2:[5F3704FF]7/5", "2:[BB1300FF]100", "1:[BB1300FF]1"}));
  EXPECT_EQ(stock->GetMaterialCount(164), 0) << "the worker count is set to the free workers";
  EXPECT_TRUE(e->recipeTipTime->gameObject()->parent()->activeSelf());
  EXPECT_FALSE(e->recipeTipTime->text().empty());
}

// For 1002 the kitchen's craft list is searched for the recipe whose out is 1002, which gives r1
// with its three needs and 120 s. For 1008 the field leads to plant 3001, with 5 coins and 30 s. A
// result of -1 seconds with no needs means that no recipe was found.
TEST_F(MaterialSearchTest, RecipesOfEachKindOfProducer) {
  struct Case {
    const char* sid;
    const char* producer;
    std::vector<std::pair<std::string, std::string>> needs;
    int seconds;
  } cases[] = {
      {"1001", "2001", {{"2", "1"}}, 60},
      {"1002", "2002", {{"1001", "5"}, {"3", "100"}, {"164", "1"}}, 120},
      {"1008", "2005", {{"3", "5"}}, 30},
      {"1007", "2002", {}, -1},  // no recipe of the kitchen makes it
  };
  for (const auto& c : cases) {
    const auto r = SearchItem::RecipeOf(c.sid, c.producer);
    EXPECT_EQ(r.needs, c.needs) << c.sid;
    EXPECT_EQ(r.seconds, c.seconds) << c.sid;
  }
  // Producer skips the hidden mill and returns 2002, whereas IsActual judges 1006 by its first
  // producer and refuses it. The item's own visibility plays no part here: hidden 1004 still has a
  // producer.
  EXPECT_EQ(SearchItem::Producer("1006"), "2002") << "the last visible producer";
  EXPECT_EQ(SearchItem::Producer("1004"), "2001");
}

TEST_F(MaterialSearchTest, TheFindButtonClosesAndLeadsToTheItemCountingLater) {
  HelpSearches searches;
  MaterialSearchWindow* w = Type("jam");
  SearchItem* e = w->objectsToClear[0]->GetComponent<SearchItem>();
  // Earlier reports are dropped so that the single one expected below can only come from the
  // click.
  QuestManager::instance()->reported.clear();
  e->findButton->GetComponent<eng::ui::Button>()->OnClick();
  EXPECT_FALSE(w->gameObject()->activeSelf());
  // The kitchen that cooks it is neither placed nor sold here: its own search ends first.
  EXPECT_EQ(searches.Items(), (std::vector<std::string>{"2002", "1002"}));
  const auto& r = QuestManager::instance()->reported;
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].controller + "/" + r[0].event + "/" + r[0].fId, "craft/help/2282");
  EXPECT_DOUBLE_EQ(r[0].delay, 4.0);
}

// The field looks only through goods held in the stock, and without the search window's producer
// rule: Anise is found here once it is held, though the window never lists it.
TEST_F(MaterialSearchTest, TheStockFieldHighlightsMatchingGoods) {
  stock->SetStockValue(1001, 2);
  stock->SetStockValue(1002, 1);
  stock->SetStockValue(1007, 3);
  auto* go = eng::GameObject::Create("StockSearch");
  auto* field = go->AddComponent<SearchInStockModule>();
  RunFrames(1);
  EXPECT_EQ(field->Matches("a"), (std::vector<int>{1001, 1002}));
  EXPECT_EQ(field->Matches("AN"), (std::vector<int>{1007}));
  EXPECT_TRUE(field->Matches("").empty());
  stock->SetStockValue(1003, 1);
  // OnUpdate returns the event and the second pair of parentheses raises it; this is the signal on
  // which the field reads the stock again.
  Stock::OnUpdate()();
  EXPECT_EQ(field->Matches("ani"), (std::vector<int>{1003})) << "the field reads the stock again after a change";
  stock->OpenStock();
  RunSeconds(0.3);
  auto* input = go->AddComponent<eng::ui::InputField>();
  // Matches takes its text as an argument, but Search reads it from the input field, so the field
  // must be attached first. The match is then expected at the front of the stock window's list.
  field->inputField = input;
  input->setValue("or");
  field->Search();
  RunSeconds(0.2);
  EXPECT_EQ(wm->GetTyped<StockWindow>("StockWindow")->itemsList.front(), 1007);
}

TEST_F(MaterialSearchTest, TheShopFieldNeedsTwoLetters) {
  // The order decides the answer, since the first match wins: "ap" fits both 1001 and 1002 and
  // gives 1001. The result 0 stands for no match, no entries and too short a text alike. The
  // module keeps a pointer to this list, so the list is declared first and outlives it.
  const std::vector<int> entries{1007, 1001, 1002};
  SearchInShopModule shop;
  EXPECT_EQ(shop.FirstMatch("ap"), 0) << "no entries taken yet";
  shop.itemsInShop = &entries;
  EXPECT_EQ(shop.FirstMatch("a"), 0);
  EXPECT_EQ(shop.FirstMatch("ap"), 1001);
  EXPECT_EQ(shop.FirstMatch("An"), 1007);
  EXPECT_EQ(shop.FirstMatch("zz"), 0);
}

TEST_F(MaterialSearchTest, TheDeveloperCommandGrantsOnlyInADebugBuild) {
  // The build flag is global, so it is put back at the end for the tests that follow.
  const bool wasDebug = eng::Build::isDebugBuild();
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "a debug build" : "a release build");
    // Both results are cleared in each round, so what is found afterwards comes from this round's
    // commands.
    stock->RemoveKeyFromStock(1001);
    QuestManager::instance()->openQuests.Clear();
    eng::Build::setDebugBuild(debug);
    // Spaces around a command are accepted, and "q 12" opens quest 12. Three words or an id that
    // is no number do nothing: a count of 5 and not 10 shows that "1001 5 6" was ignored.
    search->AddExp(" 1001 5 ");
    search->AddExp("q 12");
    search->AddExp("1001 5 6");
    search->AddExp("x 5");
    EXPECT_EQ(stock->GetMaterialCount(1001), debug ? 5 : 0);
    EXPECT_EQ(QuestManager::instance()->openQuests.ContainsKey("12"), debug);
  }
  eng::Build::setDebugBuild(wasDebug);
}

// Ё is worth its own check: in Unicode it lies outside the run from А to Я and at a different
// distance from its small letter, so a rule made for that run alone would miss it.
TEST(LowerText, LowersLatinAndCyrillic) {
  EXPECT_EQ(LowerText("Apple JAM"), "apple jam");
  EXPECT_EQ(LowerText("Яблоко Ёж"), "яблоко ёж");
}

}  // namespace
}  // namespace sky::test
