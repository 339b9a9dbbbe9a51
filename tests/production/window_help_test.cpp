// The in-window help on the production windows: a help waiting for the window lights the first
// recipe that makes the mission's target (by the target's first "outs", its "out" or itself) and
// springs the list so that recipe is in view; the construction window lights every buy button.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "production/instantaneous.h"
#include "production/production_window.h"
#include "production_fixture.h"
#include "quests/mission_item.h"
#include "quests/on_help_parameter.h"
#include "quests/unit_window_help.h"
#include "shop/construct_window.h"
#include "shop/construction_item.h"
#include "shop/shop_widgets.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/hold_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;
using WindowType = UnitWindowHelp::WindowType;

// The mill "210": recipes 1101 to 1109 make 300, 301, 302, 310, 300, 301, 302, 310, 300.
class WindowHelp : public ProductionTest {
 protected:
  void Load(float dpi = 160) {
    // The game's own texts, as a player reads them.
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(Lang::SetTableFromJson(text.str(), "en"));
    eng::Device::SetDpi(dpi);
    LoadIsland();
    // An item that is packed from hay.
    json::object& storage = App::GetJsonData("storage")->as_object();
    storage["320"] = *eng::json::parse(R"({"type": "Material", "out": "310"})");
    // A bakery whose first stage takes flour and bread.
    storage["220"] = *eng::json::parse(R"({"type": "Building", "title": "Bakery",
        "devel": {"obj": {"1": {"300": "2", "301": "1"}}, "req": [{"t": "60"}], "rew": [{"4": "5"}],
                  "craft": {"1": ["1001"]}}})");
    UnitWindowHelp::Instance()->loadWindows();
    Stock::instance()->SetStockValue(3, 10);
    mill = Restore(UnitData("210", 8, 0, 0, 1, 1, 0, 0, {"0"}, 2, "Island1"));
  }
  ProductionWindow* Open() {
    Pick(mill);
    mill->OpenWindow();
    return wm_->GetTyped<ProductionWindow>("ProductionWindow");
  }
  static std::vector<std::string> Lit(const ProductionWindow* w) {
    std::vector<std::string> out;
    for (const ProductionItem* item : w->prodItems)
      if (item->IsHighlight()) out.push_back(item->fId);
    return out;
  }
  static eng::GameObject* List(ProductionWindow* w) { return w->scrollView; }
  // Where the list's panel stands, and where an entry's middle shows within the view's frame.
  static float ListX(ProductionWindow* w) { return List(w)->localPosition().x; }
  static float MiddleInView(ProductionWindow* w, const std::string& fId) {
    for (ProductionItem* item : w->prodItems)
      if (item->fId == fId) {
        const eng::Rect r = eng::ui::CalculateRelativeBounds(List(w)->parent(), item->gameObject());
        return r.x + r.width / 2;
      }
    return 1e9f;
  }
  Building* mill = nullptr;
};

TEST_F(WindowHelp, TheFirstRecipeMakingTheTargetIsLitAndSprungIntoView) {
  const struct Case {
    const char* name;
    const char* mission;
    std::vector<std::string> lit;
    bool centred;  // else the list stands at its start
  } cases[] = {
      {"the target itself: the first of three recipes", R"({"target": [300]})", {"1101"}, false},
      {"several outs: the first only", R"({"target": [600]})", {"1102"}, false},
      {"an out, at the fourth place", R"({"target": [320]})", {"1104"}, true},
      {"a target written as text", R"({"target": ["302"]})", {"1103"}, false},
      {"no target", R"({"event": "crafting"})", {}, false},
      {"nothing makes it", R"({"target": [303]})", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    UnitWindowHelp::WindowHelpSub(*eng::json::parse(c.mission), WindowType::ProductionWindow);
    ProductionWindow* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->prodItems.size(), 9u);
    EXPECT_EQ(Lit(w), c.lit);
    EXPECT_FALSE(UnitWindowHelp::Instance()->IsWaitingFor(WindowType::ProductionWindow));
    EXPECT_TRUE(UnitWindowHelp::Instance()->tempData.is_null());
    RunSeconds(2);
    // Centred: the recipe's middle within a few units of the view's (a recipe is 90 wide).
    if (c.centred)
      EXPECT_NEAR(MiddleInView(w, c.lit.front()), 0, 5);
    else
      EXPECT_NEAR(ListX(w), 0, 1);
  }
}

TEST_F(WindowHelp, OnSmallScreensTheListsStartLiesFortyToTheLeft) {
  Load(320);
  ASSERT_TRUE(App::isNeedScaleElements());
  UnitWindowHelp::WindowHelpSub(*eng::json::parse(R"({"target": [301]})"), WindowType::ProductionWindow);
  ProductionWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Lit(w), std::vector<std::string>{"1102"});
  RunSeconds(2);
  EXPECT_NEAR(ListX(w), -40, 1);
}

TEST_F(WindowHelp, AListWithoutItsSpringIsLitButStaysWithAWarning) {
  Load();
  ProductionWindow* w = wm_->GetTyped<ProductionWindow>("ProductionWindow");
  ASSERT_NE(w, nullptr);
  eng::Destroy(List(w)->GetComponent<eng::ui::SpringPanel>());
  RunFrames(1);
  UnitWindowHelp::WindowHelpSub(*eng::json::parse(R"({"target": [310]})"), WindowType::ProductionWindow);
  Open();
  const float before = ListX(w);
  RunSeconds(2);
  EXPECT_EQ(Lit(w), std::vector<std::string>{"1104"});
  EXPECT_TRUE(Logged("Focus On Scroll Item"));
  EXPECT_NEAR(ListX(w), before, 0.01);
}

TEST_F(WindowHelp, ASecondRequestReplacesTheFirstAndTheFirstWindowToOpenEndsBothWaits) {
  Load();
  UnitWindowHelp* help = UnitWindowHelp::Instance();
  UnitWindowHelp::WindowHelpSub(*eng::json::parse(R"({"target": [300]})"), WindowType::ProductionWindow);
  UnitWindowHelp::WindowHelpSub(*eng::json::parse(R"({"target": [302]})"), WindowType::InstantaneousWindow);
  EXPECT_TRUE(help->IsWaitingFor(WindowType::ProductionWindow));
  EXPECT_TRUE(help->IsWaitingFor(WindowType::InstantaneousWindow));
  ProductionWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Lit(w), std::vector<std::string>{"1103"}) << "the later request's target";
  EXPECT_FALSE(help->IsWaitingFor(WindowType::ProductionWindow));
  EXPECT_FALSE(help->IsWaitingFor(WindowType::InstantaneousWindow));

  // A window that opens with nothing waiting lights nothing.
  w->CloseWindow();
  RunSeconds(1);
  Open();
  EXPECT_TRUE(Lit(w).empty());
}

TEST_F(WindowHelp, AnUnbuiltBuildingsHelpLightsEveryBuyButtonOfItsConstructionWindow) {
  Load();
  Building* site = Restore(UnitData("220", 9, 4, 4, 0, 0, 0, 0, {"0"}, 1, "Island1"));
  ASSERT_LT(site->unitLevel, site->openProductLevel);
  OnHelpParameter param;
  param.jsonData = *eng::json::parse(R"({"controller": "building", "event": "crafting", "target": [301]})");
  Pick(site);
  site->OnHelp(&param);
  RunFrames(2);
  EXPECT_TRUE(UnitWindowHelp::Instance()->IsWaitingFor(WindowType::ConstructionWindow));
  site->OpenWindow();
  RunSeconds(1);  // the window builds its rows over its first frames
  auto* construct = wm_->GetTyped<ConstructWindow>("ConstructWindow");
  ASSERT_NE(construct, nullptr);
  ASSERT_TRUE(construct->isShown());
  ASSERT_FALSE(construct->citems.empty());
  for (ConstructionItem* row : construct->citems) {
    auto* buy = row->buyButton ? row->buyButton->GetComponent<BuyButton>() : nullptr;
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->IsHighlight());
  }
  EXPECT_TRUE(construct->needButtonShine);
  EXPECT_FALSE(UnitWindowHelp::Instance()->IsWaitingFor(WindowType::ConstructionWindow));
  RunSeconds(1);
  ExpectFrameMatchesGolden("construct_window_after_help", 720, 1280);
}

// The unit search of a mission's help: quest 1848 leads to the zoo's cat for every mission but the
// second, which finds the mission's own unit (here a mill; the island has no cat, so the first
// mission's help ends in the hold window).
TEST_F(WindowHelp, Quest1848LooksForTheCatExceptInItsSecondMission) {
  Load();
  for (const int mission : {2, 1}) {
    SCOPED_TRACE(mission);
    App::instance()->pickedUnit = nullptr;
    auto* row = eng::GameObject::Create("MissionRow")->AddComponent<MissionItem>();
    row->questId = 1848;
    row->missionId = mission;
    row->find = 1;
    row->data = *eng::json::parse(R"({"controller": "building", "event": "crafting", "target": [300]})");
    row->tweenUnitSid = {210};
    row->Help();
    RunFrames(2);
    const bool toTheMill = App::instance()->pickedUnit.get() == mill->gameObject();
    EXPECT_EQ(toTheMill, mission == 2);
    HoldWindow* hold = wm_->holdWindow();
    EXPECT_EQ(hold && hold->isShown(), mission != 2);
    wm_->CloseAllWindows();
    RunSeconds(1);
    eng::Destroy(row->gameObject());
  }
}

// An instant producer's help waits for its window, which lights the recipe of the target.
TEST_F(WindowHelp, AnInstantProducersHelpLightsItsRecipeOfTheTarget) {
  Load();
  auto* press = Place<InstantaneousUnit>(UnitData("500", 11, 2, 2, 1, 1, 0, 0, {"0"}, 0, "Island1"));
  OnHelpParameter param;
  param.jsonData = *eng::json::parse(R"({"controller": "instantaneous", "event": "crafting", "target": [301]})");
  Pick(press);
  press->OnHelp(&param);
  RunFrames(1);
  auto* w = wm_->GetTyped<InstantaneousWindow>("InstantaneousWindow");
  ASSERT_NE(w, nullptr);
  if (!w->isShown()) press->OpenWindow();
  RunFrames(2);
  ASSERT_TRUE(w->isShown());
  std::vector<std::string> lit;
  for (const InstantaneousItem* item : w->prodItems)
    if (item->IsHighlight()) lit.push_back(item->fId);
  EXPECT_EQ(lit, std::vector<std::string>{"2002"});
  EXPECT_FALSE(UnitWindowHelp::Instance()->IsWaitingFor(WindowType::InstantaneousWindow));
}

}  // namespace
}  // namespace sky::test
