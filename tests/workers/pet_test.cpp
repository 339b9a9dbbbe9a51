// Pets and their toys and foods: the search for an item (bought ones first, the latest), the joy and
// the reward bubble, eating and playing beside the item, the uses and the vanishing of a spent item,
// the save, the windows, and what happens with no item on the island.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "den_fixture.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "core/app.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/sprite_renderer.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "workers/pet.h"
#include "workers/pet_windows.h"
#include "workers/walk.h"
#include "world/island.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// Pet 970 (starts at 10, rolls "joy": 40 coins); its foods 971 (bought, 3 uses, joy 30), 972 (bought,
// 1 use, joy 10), 973 (crafted, joy 20, its template says so), its toy 974 (joy 25); 975 is no food of
// it, 976 is hidden.
constexpr std::string_view kPetEntries = R"({
  "970": {"type": "Pet", "title": "Puppy", "treausre": "joy", "start": "10", "shake": "joy", "area": {"w": "1", "h": "1"}},
  "971": {"type": "Pettoyfood", "title": "Bowl", "capacity": "3", "count": "30", "pets": ["970"], "mtype": "1",
          "visible": "1", "enabled": "1", "area": {"w": "1", "h": "1"}},
  "972": {"type": "Pettoyfood", "title": "Biscuit", "capacity": "1", "count": "10", "pets": ["970"], "mtype": "1",
          "visible": "1", "enabled": "1", "area": {"w": "1", "h": "1"}},
  "973": {"type": "Pettoyfood", "title": "Bone", "capacity": "2", "count": "20", "pets": ["970"], "mtype": "1",
          "visible": "1", "enabled": "1", "area": {"w": "1", "h": "1"}},
  "974": {"type": "Pettoyfood", "title": "Ball", "capacity": "5", "count": "25", "pets": ["970"], "mtype": "0",
          "visible": "1", "enabled": "1", "area": {"w": "1", "h": "1"}},
  "975": {"type": "Pettoyfood", "title": "Hay", "capacity": "5", "count": "25", "pets": ["300"], "mtype": "1",
          "visible": "1", "enabled": "1", "area": {"w": "1", "h": "1"}},
  "976": {"type": "Pettoyfood", "title": "Old bowl", "capacity": "5", "count": "25", "pets": ["970"], "mtype": "1",
          "visible": "0", "enabled": "1", "area": {"w": "1", "h": "1"}}
})";

// Fixture for the pet tests. Its entries join the shared configuration before the island loads,
// units are put down as a save or the shop would leave them, and a test then drives the pet
// through its buttons and taps. Results are read from the unit's own fields, from the registry of
// toys and foods, and from the records in uc->unitData.
class Pets : public DenTest {
 protected:
  void SetUp() override {
    DenTest::SetUp();
    // The configuration is read, extended and registered again under the same name before
    // LoadIsland runs, so the load already finds the new entries. An entry with an existing sid
    // would replace it; the rest of the storage stays as it was.
    json::value config = *eng::json::parse(*eng::Resources::LoadText("dataJSON/game"));
    const json::value entries = *eng::json::parse(kPetEntries);
    for (const auto& [sid, entry] : entries.as_object()) config.as_object()["storage"].as_object()[sid] = entry;
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
    LoadIsland();
    // One item at probability 100 with one try makes the roll fixed, so the tests can demand
    // exactly 40 of item 3.
    Treasures::instance()->treasures.UpdateData(*eng::json::parse(
        R"({"treasures": {"joy": {"joy": {"item": ["3"], "count": ["40"], "probability": ["100"], "try": ["1"]}}}})"));
  }

  // A unit of SID under its holder on CELL, restored with CAPACITY (or, FROMSHOP, put down from the shop).
  template <class Kind>
  Kind* Place(const std::string& sid, eng::Vec2 cell, int capacity, bool fromShop = false,
              const std::function<void(Kind*)>& more = {}) {
    // The holder is what the island places, and the unit hangs under it. Removing a unit therefore
    // means destroying gameObject()->parent(); destroying the unit alone would leave the holder
    // behind.
    auto* holder = eng::GameObject::Create(sid + "(Clone)", eng::FindObject("Island1"));
    auto* go = eng::GameObject::Create("Unit", holder);
    go->setLayer(eng::LayerMask::NameToLayer("Unit"));
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = "unit_" + sid;
    sprite->bounds = {-0.2f, 0, 0.4f, 0.4f};
    go->AddComponent<eng::BoxCollider>()->size = {0.4f, 0.4f, 1};
    auto* unit = go->AddComponent<Kind>();
    unit->sid = sid;
    auto* rep = go->AddComponent<Replace>();
    rep->fromShop = fromShop;
    // Only a pet gets the walking and animation components; for a PetToyFood this branch is not
    // compiled in.
    if constexpr (std::is_same_v<Kind, Pet>) {
      go->AddComponent<Walk>();
      go->AddComponent<eng::Animator>();
    }
    // Runs before PlaceOnIsland, so a change such as the crafted mark is already on the unit when
    // its record is applied.
    if (more) more(unit);
    // Ids count up from 201, and each unit gets its own for the life of the fixture, so a record
    // of a destroyed unit is not mistaken for a later one's.
    const int id = ++ids_;
    const UnitData record(sid, id, int(cell.x), int(cell.y), 1, 1, 0, 0, {""}, capacity, "Island1");
    UnitPool::Instance()->RegistrateLoadUnits(1);
    island()->PlaceOnIsland(holder, record);
    rep->blockState = IReplace::BlockState::FREE;
    // Only a restored unit finds its record in the save. For one from the shop nothing is written
    // here, so Saved() returns null unless the unit's own code has stored it.
    if (!fromShop) uc->unitData.Set(std::to_string(id), record);
    // Keeps the highest known id from falling behind the ids handed out here.
    uc->id = std::max(uc->id, id);
    return unit;
  }
  // Serves for toys as well as foods, since both are PetToyFood and differ only in their
  // configuration. USES goes into the record's capacity, the same field that holds the joy for a
  // pet.
  PetToyFood* Food(const std::string& sid, eng::Vec2 cell, int uses, bool crafted = false) {
    return Place<PetToyFood>(sid, cell, uses, false, [crafted](PetToyFood* f) {
      if (crafted) f->buyedOrCrafted = PetToyFood::BuyedOrCrafted::CRAFTED;
    });
  }
  static BonusItem* Bubble(const Unit* u) { return u->gameObject()->GetComponentInChildren<BonusItem>(true); }
  static int Coins() { return Stock::instance()->GetMaterialCount(3); }
  // Looks the record up anew at each call, by the id the unit has now. Null means that no record
  // exists.
  const UnitData* Saved(const Unit* u) const { return uc->unitData.Find(std::to_string(u->replace()->id)); }
  int ids_ = 200;
};

TEST_F(Pets, AJustBoughtPetStartsAtItsStartJoyARestoredOneAtItsSavedJoyNeverBelowZero) {
  struct Case {
    const char* name;
    bool fromShop;
    int saved, joy;
  };
  // The shop case carries 55 in its record as well, so the expected 10 shows that the configured
  // start wins over the record. The saved -7 is raised to 0.
  for (const Case& c : {Case{"from the shop", true, 55, 10}, Case{"restored", false, 55, 55},
                        Case{"restored below zero", false, -7, 0}}) {
    SCOPED_TRACE(c.name);
    Pet* pet = Place<Pet>("970", {2, 2}, c.saved, c.fromShop);
    RunFrames(1);
    EXPECT_EQ(pet->capacity, c.joy);
    EXPECT_EQ(pet->maxCapacity, 100);
    EXPECT_EQ(pet->type, "pet");
    // 975 drops out because its list names another pet, 976 because it is not visible. 974 goes to
    // the toys by its mtype of 0.
    EXPECT_EQ(pet->myFoods, (std::vector<std::string>{"971", "972", "973"})) << "its visible foods, in order";
    EXPECT_EQ(pet->myToys, (std::vector<std::string>{"974"}));
    EXPECT_FALSE(Bubble(pet));
    // The next case uses the same cell, so the holder goes and a frame passes before another pet
    // is placed there.
    eng::Destroy(pet->gameObject()->parent());
    RunFrames(1);
  }
}

TEST_F(Pets, AFoodOfThirtyOnJoyEightyFillsItAtOnceTheBubbleShowsWhileItEatsAndATapCollects) {
  Pet* pet = Place<Pet>("970", {2, 2}, 80);
  PetToyFood* bowl = Food("971", {6, 6}, 3);
  RunFrames(1);
  ASSERT_EQ(Pet::toysAndFoodsOnMap().size(), 1u);
  // A clock 50 s past the start tells the time of the feeding apart from a time left over from the
  // load.
  SetNow(kDenT0 + 50);
  pet->OnFeedButtonClick();
  // Checked before a frame has run: the click itself adds the joy, and 80 + 30 = 110 is cut to
  // 100.
  EXPECT_EQ(pet->capacity, 100) << "at once, capped";
  EXPECT_EQ(pet->upgrade, kDenT0 + 50);
  RunFrames(1);
  EXPECT_TRUE(pet->isBusy);
  EXPECT_TRUE(pet->needCollect);
  ASSERT_TRUE(Bubble(pet)) << "while it eats";
  EXPECT_EQ(Bubble(pet)->sidAndCount[3], 40);
  // Below means one less in y, so a food on (6, 6) is eaten from (6, 5). The extra parentheses
  // keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(pet->replace()->positionInGrid, (eng::Vec2{6, 5})) << "on the cell below the food";
  EXPECT_EQ(bowl->capacity, 2);
  EXPECT_TRUE(bowl->isBusy);
  EXPECT_TRUE(bowl->replace()->isStatic) << "not movable while used";
  // The use is taken and saved when the meal starts, not when it ends, so a restart in the middle
  // of a meal does not give it back.
  EXPECT_EQ(Saved(bowl)->capacity, 2);
  EXPECT_EQ(Saved(pet)->capacity, 100);

  pet->Clicked();  // busy, but the bubble takes the tap
  RunFrames(1);
  // Collecting empties the joy while the meal still runs, and the record follows at once.
  EXPECT_EQ(pet->capacity, 0);
  EXPECT_FALSE(pet->needCollect);
  EXPECT_EQ(pet->formulaId.at(0), "1");
  EXPECT_EQ(Saved(pet)->capacity, 0);

  // The pet is released first, at the end of its use time, and the food about a second later. The
  // two waits check these moments apart.
  RunSeconds(Pet::kUseSeconds + 0.2);
  EXPECT_FALSE(pet->isBusy);
  EXPECT_FALSE(pet->searchedToyOrFood);
  RunSeconds(1.2);
  EXPECT_FALSE(bowl->isBusy);
  EXPECT_FALSE(bowl->replace()->isStatic) << "uses are left";
}

TEST_F(Pets, TheSearchTakesTheLatestBoughtItemWithAUseLeftThenACraftedOneElseNothing) {
  struct Case {
    const char* name;
    std::vector<std::tuple<std::string, int, bool>> items;  // sid, uses, crafted
    int eaten;  // index of the item the pet picks, -1 for none
  };
  // In the second case the crafted bone is put down last and still loses, so being bought counts
  // before being the latest. The index in each row points into that row's items.
  const Case cases[] = {
      {"two bought foods: the later", {{"971", 3, false}, {"972", 1, false}}, 1},
      {"a bought food before a crafted one", {{"971", 3, false}, {"973", 2, true}}, 0},
      {"only a crafted food: the second pass", {{"973", 2, true}}, 0},
      {"a food of another pet and a hidden one", {{"975", 3, false}, {"976", 3, false}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pet* pet = Place<Pet>("970", {2, 2}, 0);
    std::vector<PetToyFood*> items;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      const auto& [sid, uses, crafted] = c.items[i];
      // The items stand two cells apart, on x 5 and 7, which leaves free cells beside each for the
      // pet.
      items.push_back(Food(sid, {float(5 + 2 * i), 8}, uses, crafted));
    }
    RunFrames(1);
    pet->OnFeedButtonClick();
    RunFrames(1);
    if (c.eaten < 0) {
      EXPECT_EQ(pet->capacity, 0) << "no joy";
      EXPECT_FALSE(pet->isBusy);
    } else {
      // The handle is compared with the very unit expected, since the joy alone would not tell two
      // items of equal joy apart.
      EXPECT_EQ(pet->searchedToyOrFood.get(), items[c.eaten]);
      EXPECT_EQ(pet->capacity, items[c.eaten]->joyCount);
    }
    // A spent biscuit needs 1 s to be released, another until its effect and 0.8 s more to vanish,
    // 2.8 s in all after the meal. Three seconds let that finish before the cleanup.
    RunSeconds(Pet::kUseSeconds + 3);
    eng::Destroy(pet->gameObject()->parent());
    // Walks a copy of the registry, because destroyed items leave it and could change the list
    // under the loop.
    for (const eng::Handle<PetToyFood>& h : std::vector(Pet::toysAndFoodsOnMap()))
      if (h) eng::Destroy(h->gameObject()->parent());
    RunFrames(2);
    EXPECT_TRUE(Pet::toysAndFoodsOnMap().empty()) << "destroyed items leave the registry";
  }
}

TEST_F(Pets, ABuiltCellBelowTheFoodSendsThePetToTheNearestFreeCellBesideIt) {
  Pet* pet = Place<Pet>("970", {2, 2}, 0);
  PetToyFood* bowl = Food("971", {6, 6}, 3);
  RunFrames(1);
  // Closes the cell a pet normally eats from, which forces the choice of another one.
  island()->Node(6, 5)->isWall = true;  // a building stands there
  pet->OnFeedButtonClick();
  RunFrames(1);
  const eng::Vec2 at = pet->replace()->positionInGrid;
  EXPECT_NE(at, (eng::Vec2{6, 5})) << "never inside the building";
  EXPECT_FALSE(island()->Node(int(at.x), int(at.y))->isWall);
  // The larger of the two distances must not exceed 1, so the eight cells around the bowl pass,
  // corners included: (5, 5) gives 1, while (4, 6) gives 2 and fails.
  EXPECT_LE(std::max(std::abs(at.x - 6), std::abs(at.y - 6)), 1.f) << "right beside the bowl";
  EXPECT_EQ(bowl->capacity, 2);
}

TEST_F(Pets, AThreeUseFoodIsSpentAfterThreeMealsAndVanishesWithItsRecord) {
  Pet* pet = Place<Pet>("970", {2, 2}, 0);
  PetToyFood* bowl = Food("971", {6, 6}, 3);
  RunFrames(1);
  // Read now, because the bowl is destroyed before the test ends and its record has to be looked
  // up afterwards.
  const int id = bowl->replace()->id;
  for (int meal = 0; meal < 3; ++meal) {
    pet->OnFeedButtonClick();
    // Three meals of 30 from a joy of 0 come to 90, below the full 100; a bubble is tapped away
    // only if one hangs.
    if (pet->needCollect) {
      pet->Clicked();
      RunFrames(1);
    }
    // The extra 1.2 s covers the second in which the bowl is still busy after the pet has left. A
    // shorter wait would press the button while the only food is in use.
    RunSeconds(Pet::kUseSeconds + 1.2);
  }
  EXPECT_EQ(bowl->capacity, 0);
  EXPECT_FALSE(bowl->isBusy) << "1 s after the third meal ends";
  EXPECT_TRUE(bowl->replace()->isStatic) << "a spent item stays where it is";
  ASSERT_EQ(Pet::toysAndFoodsOnMap().size(), 1u);
  // The loop ended 1.2 s after the last meal, so this reaches 2.2 s, just past the effect at 2 s.
  RunSeconds(1);
  EXPECT_TRUE(Pet::toysAndFoodsOnMap().empty()) << "another second: the effect, out of the registry";
  EXPECT_EQ(uc->unitData.Find(std::to_string(id)), nullptr) << "its record is gone";
  // A handle turns false once its object is destroyed, which the raw pointer cannot show; it has
  // to be taken while the bowl still exists.
  eng::Handle<PetToyFood> left(bowl);
  RunSeconds(0.9);
  EXPECT_FALSE(left) << "gone 0.8 s later";
  pet->OnFeedButtonClick();
  EXPECT_FALSE(pet->isBusy) << "nothing left to eat";
}

TEST_F(Pets, ASpentItemInTheSaveIsRemovedAtTheLoadAndAPetSavedFullShowsItsBubble) {
  Pet* pet = Place<Pet>("970", {2, 2}, 100);
  PetToyFood* spent = Food("971", {6, 6}, 0);
  // Id and handle are taken before the first frames, since those remove the item and leave the raw
  // pointer dangling.
  const int id = spent->replace()->id;
  eng::Handle<PetToyFood> item(spent);
  RunFrames(2);
  EXPECT_FALSE(item);
  EXPECT_EQ(uc->unitData.Find(std::to_string(id)), nullptr);
  EXPECT_TRUE(Pet::toysAndFoodsOnMap().empty());
  EXPECT_TRUE(pet->needCollect);
  ASSERT_TRUE(Bubble(pet));
  // Counted just before the tap, so the difference is the 40 coins of the joy table and nothing
  // from the load.
  const int coins = Coins();
  pet->Clicked();
  RunFrames(1);
  EXPECT_EQ(Coins(), coins + 40);
  EXPECT_EQ(pet->capacity, 0);
}

TEST_F(Pets, ACraftedToyPlaysThePetsAnimationABoughtOneItsOwnWithThePetHidden) {
  for (bool crafted : {true, false}) {
    SCOPED_TRACE(crafted ? "crafted" : "bought");
    Pet* pet = Place<Pet>("970", {2, 2}, 0);
    PetToyFood* ball = Food("974", {6, 6}, 5, crafted);
    RunFrames(1);
    pet->OnPlayButtonClick();
    RunFrames(1);
    EXPECT_TRUE(pet->isBusy);
    EXPECT_EQ(pet->capacity, 25);
    // Crafted expects a visible sprite and bought a hidden one, so the loop variable doubles as
    // the expected value.
    EXPECT_EQ(pet->sprite()->enabled(), crafted) << "a bought toy shows the pet in its own picture";
    EXPECT_EQ(ball->capacity, 4);
    RunSeconds(Pet::kUseSeconds + 0.2);
    EXPECT_FALSE(pet->isBusy);
    EXPECT_TRUE(pet->sprite()->enabled());
    // Together with the wait above this passes the second in which the toy is still busy, so
    // neither object is destroyed in the middle of a use.
    RunSeconds(1.5);
    eng::Destroy(pet->gameObject()->parent());
    eng::Destroy(ball->gameObject()->parent());
    RunFrames(2);
  }
}

TEST_F(Pets, TheWindowsShowTheJoyTheUsesAndAFoodsOrAToysTextAndFeedClosesThePetWindowFirst) {
  Pet* pet = Place<Pet>("970", {2, 2}, 30);
  PetToyFood* bowl = Food("971", {6, 6}, 3);
  PetToyFood* ball = Food("974", {8, 6}, 5);
  RunFrames(1);
  pet->OpenWindow();
  RunFrames(1);
  PetWindow* w = PetWindow::instance();
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->gameObject()->activeSelf());
  EXPECT_EQ(w->countLabel->text(), "30/100");
  EXPECT_EQ(w->feedLabel->text(), "+30");
  EXPECT_EQ(w->playLabel->text(), "+25");
  // The click closes the window and feeds in one go: 30 saved joy and the bowl's 30 make 60.
  w->FeedClick();
  RunFrames(1);
  EXPECT_FALSE(w->gameObject()->activeSelf());
  EXPECT_TRUE(pet->isBusy);
  EXPECT_EQ(pet->capacity, 60);

  bowl->OpenWindow();
  RunFrames(1);
  PetToyFoodWindow* item = PetToyFoodWindow::instance();
  ASSERT_TRUE(item);
  EXPECT_FALSE(item->gameObject()->activeSelf()) << "a food in use opens nothing";
  // Waits until the bowl is free again, since an item in use refuses its window.
  RunSeconds(Pet::kUseSeconds + 1.5);
  struct Case {
    PetToyFood* unit;
    const char* text;
    const char* uses;
  };
  // The bowl has 2 uses left after the meal above, while the untouched ball keeps its 5. Each kind
  // has its own text key, which shows that the window tells food from toy.
  for (const Case& c : {Case{bowl, "flash:1477572487566", "2"}, Case{ball, "flash:1477572696141", "5"}}) {
    c.unit->OpenWindow();
    RunFrames(1);
    ASSERT_TRUE(item->gameObject()->activeSelf());
    EXPECT_EQ(item->descriptionLabel->text(), window_services::Text(c.text));
    EXPECT_EQ(item->leftCountLabel->text(), c.uses);
    item->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(Pets, ThePetWindowFillsItsBarAndLabelsAndLightsTheButtonOfTheOpenPetQuest) {
  Pet* pet = Place<Pet>("970", {2, 2}, 45);
  RunFrames(1);
  pet->OpenWindow();
  RunFrames(1);
  PetWindow* w = PetWindow::instance();
  ASSERT_TRUE(w && w->gameObject()->activeSelf());
  EXPECT_EQ(w->countLabel->text(), "45/100");
  EXPECT_FLOAT_EQ(w->progressBarSprite->fillAmount(), 0.45f);
  // No food or toy stands on this island, so both labels come from the pet's configured lists: 971
  // heads its foods and 974 its toys.
  EXPECT_EQ(w->feedLabel->text(), "+30") << "its first food's joy";
  EXPECT_EQ(w->playLabel->text(), "+25") << "its first toy's";
  EXPECT_EQ(w->petSid, 970);
  w->UpdateProgressBar(-5, nullptr);
  EXPECT_EQ(w->countLabel->text(), "0/100") << "below 0 shows as 0";

  struct Case {
    std::vector<std::string> open;
    bool feed, play;
  };
  QuestManager* q = QuestManager::instance();
  // With both quests open only the feed button is lit. The order of the rows matters too: the
  // second lights feed and the third expects it dark, so the check must also switch buttons off.
  for (const Case& c : {Case{{}, false, false}, Case{{"502"}, true, false}, Case{{"506"}, false, true},
                        Case{{"502", "506"}, true, false}}) {
    SCOPED_TRACE(c.open.size());
    q->openQuests.Clear();
    for (const std::string& id : c.open) q->openQuests.Set(id, QuestItemData{});
    w->CheckButtonShine();
    EXPECT_EQ(w->feedShine->activeSelf(), c.feed);
    EXPECT_EQ(w->playShine->activeSelf(), c.play);
  }
  q->openQuests.Clear();
  w->HelpClick();
  RunFrames(1);
  EXPECT_FALSE(w->gameObject()->activeSelf()) << "the help closes the pet's window";
  TerritoryHelpWindow* help = WindowManager::instance()->territoryHelpWindow();
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->gameObject()->activeSelf()) << "its pets page";
}

}  // namespace
}  // namespace sky::test
