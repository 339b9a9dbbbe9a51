// The local notifications: the catalogue of templates and its hand-over, the registry of live
// units per island, the player's categories, and what the planner schedules when the game goes to
// the background (the notification stand-in keeps what is scheduled). The clock is pinned.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/locale.h"
#include "core/network_manager.h"
#include "core/unix_time.h"
#include "engine/platform/notifications.h"
#include "engine/platform/platform.h"
#include "engine/resources.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "engine/time.h"
#include "periphery/notification_push_manager.h"
#include "periphery/push_manager.h"
#include "save/user_controller.h"
#include "support/island_fixture.h"
#include "units/unit.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Unix seconds. Due times in these tests are absolute and built from this value, while scheduled
// delays are relative: a unit due at kPushNow + 600 is expected "@ 600".
constexpr std::int64_t kPushNow = 1700000000;

// A unit part whose due time and registry type the test sets.
class PushProbe : public eng::Component, public IPushUnit {
  SKY_COMPONENT(PushProbe)

 public:
  std::string unitType = "FieldTile";
  // An absolute Unix time in seconds, not a delay. Golden units left at 0 lead to no notification.
  int due = 0;
  bool AddToPushManagerTrigger() const override { return false; }
  void SetAddToPushManagerTrigger(bool) override {}
  void AddToPushManager() override { UnitPushManager::instance()->AddUnit(gameObject()); }
  void DeleteFromManager() override { UnitPushManager::instance()->DeleteUnit(gameObject()); }
  // Ignores the push type it is asked about, so one probe gives the same due time for every
  // template.
  int CalculateTime(const std::string&) override { return due; }
  std::string GetUnitType() override { return unitType; }
};

// The templates of the farm and the golden decor, as their units register them.
void RegisterUnitTemplates() {
  // The farm comparer prints as MAX, so among several fields the latest due time wins: with 300
  // and 900 seconds ahead, the notification comes at 900, when all are ready.
  PushManager::AddPush("HarvestComplete", {Locale::e_("flash:1455530173483"), Locale::e_("flash:1455533228961"), 0,
                                           kFarmPushComparer, "FieldTile"});
  PushManager::AddPush("AllAnimalsCompleteProduct",
                       {Locale::e_("flash:1455530703398"), Locale::e_("flash:1455533314347"), 0, kFarmPushComparer,
                        "Animal"});
  // MIN takes the earliest instead: decor due in 700 and 400 seconds is announced at 400.
  PushManager::AddPush("GoldenDecorComplete",
                       {Locale::e_("flash:1455637051866"), Locale::e_("flash:1455637246280"), 0,
                        {PushTypeComparerAlghoritm::MIN, PushTypeCheckComparer::Null}, "Golden"});
}

// One scheduled notification as "body @ seconds".
std::string Shown(const std::string& body, std::int64_t seconds) { return body + " @ " + std::to_string(seconds); }
// Looks the text up through the same language table as the code under test, so a changed
// translation does not break the tests. It needs the table that SetUp loads.
std::string Expect(const char* key, std::int64_t seconds) { return Shown(Locale::e_(key), seconds); }

// Each test gets a loaded island, a pinned clock and a planner. Probes stand in for real units,
// and results are read back from the platform's list of scheduled notifications.
class PushTest : public IslandTest {
 protected:
  // The configuration has no offer sections, so a pause plans no offers unless a test adds them to
  // App::jsonData().
  PushTest() : IslandTest(R"({"storage": {}, "crafting": {}, "levels": [{"experience": 0}], "ach": {}})") {}
  void SetUp() override {
    IslandTest::SetUp();
    // A bundle that cannot be read gives an empty table instead of a read from an empty optional.
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
    eng::Platform::Reset();
    // The override outlives the fixture object, so TearDown replaces it with an empty function
    // before the base class cleans up.
    NetworkManager::SetQuickCheckOverride([] { return false; });
    LoadIsland();
    clock = UnixTime::instance();
    RunFrames(1);
    // The clock is pinned after the island's first frame and before the planner exists, so the
    // planner's own first frame already runs at kPushNow.
    clock->serverTime = kPushNow;
    clock->SetTimeGet(true);
    planner = NotificationPushManager::Create();
    RunFrames(1);
  }
  void TearDown() override {
    NetworkManager::SetQuickCheckOverride({});
    IslandTest::TearDown();
  }

  // Type and due time must be set before registration: the registry files the unit under the type
  // it reports then, and its time is recorded for the island at the same moment. A later change of
  // type needs CheckNewTypeGO.
  eng::GameObject* Probe(const std::string& type, int due, bool registered = true) {
    auto* go = eng::GameObject::Create("probe");
    go->AddComponent<Unit>();
    auto* p = go->AddComponent<PushProbe>();
    p->unitType = type;
    p->due = due;
    if (registered) p->AddToPushManager();
    return go;
  }

  static std::vector<std::string> Scheduled() {
    std::vector<std::string> out;
    // Delays are rounded to whole seconds, so a half second would be lost here; the hand-over test
    // compares its 1.5 seconds on `delaySeconds` directly.
    for (const auto& n : eng::Platform::LocalNotifications()->Scheduled())
      out.push_back(Shown(n.body, std::llround(n.delaySeconds)));
    return out;
  }

  // The planning of one pause, on a fresh registry.
  static std::vector<std::string> PlanOnPause(NotificationPushManager* planner) {
    // Calls the handler directly, so no frame is needed. The path through the application's own
    // pause state is covered by the last test.
    planner->OnApplicationPause(true);
    return Scheduled();
  }

  UnixTime* clock = nullptr;
  NotificationPushManager* planner = nullptr;
};

TEST_F(PushTest, TheCatalogueKeepsTheFirstTemplateInRegistrationOrder) {
  EXPECT_TRUE(PushManager::GetPushes().empty()) << "empty before the first registration";
  EXPECT_EQ(PushManager::GetPushArgs("HarvestComplete"), nullptr);
  // An unknown name must not create an entry: the list checked below holds just the two templates
  // added afterwards.
  PushManager::SetDelay("HarvestComplete", 5);  // not in the catalogue: nothing to set
  PushManager::AddPush("PontComplete", {"pond", "p", 0, kFarmPushComparer, "Field"});
  PushManager::AddPush("HarvestComplete", {"first", "f", 0, kFarmPushComparer, "FieldTile"});
  // A repeated name is ignored rather than overwritten, so the body stays "first" and the name is
  // listed once.
  PushManager::AddPush("HarvestComplete", {"second", "s", 0, kFarmPushComparer, "FieldTile"});
  EXPECT_EQ(PushManager::GetPushes(), (std::vector<std::string>{"PontComplete", "HarvestComplete"}));
  ASSERT_TRUE(PushManager::GetPushArgs("HarvestComplete"));
  EXPECT_EQ(PushManager::GetPushArgs("HarvestComplete")->body, "first");
  // Delays in the catalogue are milliseconds; 60000 is one minute. SetDelay changes the stored
  // template itself, as the text below shows.
  PushManager::SetDelay("HarvestComplete", 60000);
  EXPECT_EQ(PushManager::GetPushArgs("HarvestComplete")->ToString(),
            "body:first shortBody:f delay:60000 typeComparer:alghoritm:MAX comparer:NULL unitType:FieldTile");
}

TEST_F(PushTest, TheHandOverSchedulesWithTheTitleAndCountsTheIds) {
  EXPECT_EQ(PushManager::gameName(), "Default");
  // 1500 milliseconds become 1.5 seconds on the platform side. The empty unit type belongs to no
  // category the player can switch off.
  PushArgs a{"body", "short", 1500, kFarmPushComparer, ""};
  PushManager::DefaultPush(a);
  PushManager::DefaultPushVibro1(a);
  PushManager::DefaultPushVibro3(a);
  EXPECT_EQ(PushManager::maxID(), 3);
  EXPECT_EQ(PushManager::gameName(), Locale::e_("flash:1455547306133"));
  EXPECT_NE(PushManager::gameName(), "flash:1455547306133") << "the title is in the language table";
  const auto& scheduled = eng::Platform::LocalNotifications()->Scheduled();
  ASSERT_EQ(scheduled.size(), 3u);
  // Expected patterns in call order: plain push 0, Vibro1 1, Vibro3 3. Ids start at 1, hence `i +
  // 1` below.
  const int patterns[] = {0, 1, 3};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(scheduled[i].id, i + 1);
    EXPECT_EQ(scheduled[i].title, PushManager::gameName());
    EXPECT_EQ(scheduled[i].body, "body");
    EXPECT_EQ(scheduled[i].shortBody, "short");
    EXPECT_DOUBLE_EQ(scheduled[i].delaySeconds, 1.5);
    EXPECT_EQ(scheduled[i].vibrationPattern, patterns[i]);
  }
  // A non-zero badge comes first, otherwise the 0 after the reset would prove nothing.
  eng::Platform::Notifications().SetBadgeNumber(4);
  PushManager::ResetAppBadgeIcon();
  EXPECT_EQ(eng::Platform::Notifications().BadgeNumber(), 0);
  PushManager::CancelClearNotifications();
  EXPECT_TRUE(eng::Platform::LocalNotifications()->Scheduled().empty());
  // Zero and negative time left are the edge cases; 30000 milliseconds further down must give one
  // notification at 30 seconds.
  PushManager::PrimeTimeStartPushMessage(0);
  PushManager::PrimeTimeStartPushMessage(-1000);
  EXPECT_TRUE(Scheduled().empty()) << "the prime time plans nothing for no time left";
  PushManager::PrimeTimeStartPushMessage(30000);
  EXPECT_EQ(Scheduled(), std::vector<std::string>{Expect("flash:1498572040161", 30)});
}

TEST_F(PushTest, TheCategoriesHoldTheUnitPushesOfTheirUnitTypes) {
  // Each row switches off one category and leaves the other three on. "Animal" appears with its
  // own category off (held back) and with another one off (handed over); "" and "Tree" pass
  // although fields are off.
  const struct {
    const char* unitType;
    const char* offKey;  // the category switched off
    bool handedOver;
  } cases[] = {
      {"FieldTile", "fieldsPushesbool", false}, {"Field", "fieldsPushesbool", false},
      {"Mining", "fieldsPushesbool", false},    {"MegaField", "fieldsPushesbool", false},
      {"Animal", "fieldsPushesbool", true},     {"Animal", "animalPushesbool", false},
      {"Golden", "goldenPushesbool", false},    {"Walkgolden", "goldenPushesbool", false},
      {"Instance", "goldenPushesbool", false},  {"Pet", "petsPushesbool", false},
      {"Pet", "goldenPushesbool", true},        {"", "fieldsPushesbool", true},
      {"Tree", "fieldsPushesbool", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unitType) + " with " + c.offKey + " off");
    // All four keys are written for every row, so nothing remains from the row before.
    for (const char* key : {"animalPushesbool", "goldenPushesbool", "fieldsPushesbool", "petsPushesbool"})
      eng::Prefs::SetInt(key, key == std::string(c.offKey) ? 0 : 1);
    // The model works from a list built from the preferences, so it has to be refreshed after each
    // write.
    PushStateBridgeModel::instance()->UpdatePushesList();
    const std::string type = std::string("push of ") + c.unitType;
    // "Animal" and "Pet" come up twice and the catalogue keeps the first template. That does no
    // harm, as both rows would register identical values.
    PushManager::AddPush(type, {"b", "s", 1000, kFarmPushComparer, c.unitType});
    // Clears the previous row's notification, so the count below is 0 or 1 for this row alone.
    PushManager::CancelClearNotifications();
    PushManager::StartPush(type);
    EXPECT_EQ(Scheduled().size(), c.handedOver ? 1u : 0u);
  }
  // Three states at once: fields has no key, golden is 0 and animal is -3, while pets is still 1
  // from the last row. Golden is written before animal, yet the list gives animal first, so its
  // order does not follow the writes.
  eng::Prefs::DeleteKey("fieldsPushesbool");
  eng::Prefs::SetInt("goldenPushesbool", 0);
  eng::Prefs::SetInt("animalPushesbool", -3);
  PushStateBridgeModel::instance()->UpdatePushesList();
  EXPECT_EQ(PushStateBridgeModel::instance()->disabledPushTypes,
            (std::vector<std::string>{"animalPushesbool", "goldenPushesbool"}))
      << "a missing key is on, a value below 1 is off";
}

TEST_F(PushTest, TheRegistryKeepsEachLiveUnitOncePerIslandAndType) {
  eng::GameObject* a = Probe("FieldTile", 0);
  eng::GameObject* b = Probe("FieldTile", 0);
  // Probe has already registered `a`, so this is the second registration of the same object.
  a->GetComponent<PushProbe>()->AddToPushManager();
  Probe("Animal", 0);
  auto* plain = eng::GameObject::Create("no push part");
  plain->AddComponent<Unit>();
  UnitPushManager::instance()->AddUnit(plain);

  // This pointer is used again after units have moved and left, so the later count is read from
  // the same list.
  ConcreteUnitList* fields = UnitPushManager::instance()->GetUnits("FieldTile");
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->Count(), 2) << "the same object added twice is kept once";
  EXPECT_EQ(fields->GetGOFromList(0), a);
  EXPECT_EQ(fields->GetGOFromList(1), b);
  EXPECT_EQ(fields->GetGOFromList(2), nullptr) << "an index equal to the length";
  EXPECT_EQ(fields->GetGOFromList(-1), nullptr);
  // A type that was never registered has no list at all. Once a golden unit has been registered
  // and dropped, the list exists and is empty, as the last check shows.
  EXPECT_EQ(UnitPushManager::instance()->GetUnits("Golden"), nullptr);
  ConcreteIslandUnitDic* island = UnitPushManager::instance()->Island("81");
  ASSERT_TRUE(island);
  EXPECT_EQ(island->GetGO(plain), "") << "an object without a push part is not registered";
  EXPECT_EQ(island->GetGO(b), "FieldTile");

  // Changing the reported type does not refile the unit; CheckNewTypeGO does. The field list goes
  // from 2 to 1 here and to 0 once `b` is deleted.
  a->GetComponent<PushProbe>()->unitType = "Animal";
  island->CheckNewTypeGO(a);
  EXPECT_EQ(island->GetGO(a), "Animal") << "a unit whose type changed moves";
  b->GetComponent<PushProbe>()->DeleteFromManager();
  EXPECT_EQ(fields->Count(), 0);

  eng::GameObject* gone = Probe("Golden", 0);
  eng::Destroy(gone);
  // The frame lets the destruction take effect before CheckNull looks for objects that are gone.
  RunFrames(1);
  island->CheckNull();
  EXPECT_EQ(UnitPushManager::instance()->GetUnits("Golden")->Count(), 0) << "objects gone are dropped";
}

TEST_F(PushTest, APauseSchedulesTheRemindersTheSaleTheOffersAndTheUnitsAhead) {
  const std::int64_t t = kPushNow;
  // Entries that must be planned sit beside ones that must not: sale 12 is disabled, sale 13 ended
  // ten seconds ago, and big sale 32 has no `shortBody`. Times are absolute seconds written as
  // strings.
  const std::string offers = R"({
    "money": [{"date_from": ")" + std::to_string(t + 3600) + R"("}],
    "sales": {"11": {"enabled": "1", "time": ")" + std::to_string(t + 7200) + R"("},
              "12": {"enabled": "0", "time": ")" + std::to_string(t + 7200) + R"("},
              "13": {"enabled": "1", "time": ")" + std::to_string(t - 10) + R"("}},
    "bulks": {"21": {"enabled": "1", "time": ")" + std::to_string(t + 100) + R"("}},
    "bigsale": {"31": {"enabled": "1", "time": ")" + std::to_string(t + 50) +
                             R"(", "body": "flash:1455621018969", "shortBody": "flash:1455637261295"},
                "32": {"enabled": "1", "time": ")" + std::to_string(t + 60) + R"(", "body": "flash:1455621018969"}}
  })";
  // Sale 41 needs level 12, while 42 names no level and falls under the default. At level 11 only
  // 42 is planned, at 800 seconds; at 12 both are.
  const std::string unlocked = R"({
    "sales": {"41": {"enabled": "1", "time": ")" + std::to_string(t + 900) + R"(", "unlock": {"level": 12}},
              "42": {"enabled": "1", "time": ")" + std::to_string(t + 800) + R"("}}
  })";
  // Six hours, one day and three days after the pause. They are expected in every case, ahead of
  // anything else.
  const std::vector<std::string> reminders = {Expect("flash:1455530768959", 21600),
                                              Expect("flash:1455530799670", 86400),
                                              Expect("flash:1455531057407", 259200)};
  struct Unit_ {
    const char* type;
    std::int64_t due;
  };
  const struct Case {
    const char* name;
    std::string config;
    int level;
    std::vector<Unit_> units;
    std::vector<std::string> more;  // after the reminders
    // On by default, so only the row that switches fields off has to give a value.
    int fieldsOn = 1;
  } cases[] = {
      {"no unit: the reminders, the big sale and the offers still to come", offers, 6, {},
       {Expect("flash:1455621018969", 3600), Expect("flash:1455621042687", 7200),
        Expect("flash:1455621157423", 100), Expect("flash:1455621018969", 50)}},
      {"no offer sections: only the reminders", "{}", 6, {}, {}},
      {"below the default level no offer", offers, 5, {}, {Expect("flash:1455621018969", 3600)}},
      {"an unlock level of 12 at level 11", unlocked, 11, {}, {Expect("flash:1455621042687", 800)}},
      {"an unlock level of 12 at level 12", unlocked, 12, {},
       {Expect("flash:1455621042687", 900), Expect("flash:1455621042687", 800)}},
      {"two fields: the later; two golden decor: the earlier", "{}", 1,
       {{"FieldTile", t + 300}, {"FieldTile", t + 900}, {"Golden", t + 700}, {"Golden", t + 400}},
       {Expect("flash:1455530173483", 900), Expect("flash:1455637051866", 400)}},
      {"golden decor that all give 0 plan nothing", "{}", 1, {{"Golden", 0}, {"Golden", 0}}, {}},
      {"a field 30 days ahead", "{}", 1, {{"FieldTile", t + 30 * 86400}},
       {Expect("flash:1455530173483", 30 * 86400)}},
      {"a field already ripe plans nothing", "{}", 1, {{"FieldTile", t - 5}}, {}},
      {"fields off: the animals still go", "{}", 1, {{"FieldTile", t + 900}, {"Animal", t + 600}},
       {Expect("flash:1455530703398", 600)}, 0},
  };
  RegisterUnitTemplates();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Registry and recorded island times are both renewed before the probes are made. Otherwise
    // the units and due times of the case before would count in this one.
    eng::Lazy<UnitPushManager>::Reset();
    eng::Lazy<IslandPushTime>::Reset();
    json::object& config = App::jsonData().as_object();
    // The configuration is shared by all cases, so the four offer sections are removed first; a
    // case of "{}" then really has none.
    for (const char* section : {"money", "sales", "bulks", "bigsale"}) config.erase(section);
    const json::value sections = json::parse(c.config);
    for (const auto& [k, v] : sections.as_object()) config[k] = v;
    uc->userLevel = c.level;
    eng::Prefs::SetInt("fieldsPushesbool", c.fieldsOn);
    PushStateBridgeModel::instance()->UpdatePushesList();
    std::vector<eng::GameObject*> made;
    // The narrowing is harmless for these values: even 30 days ahead gives 1702592000, below the
    // 32-bit limit of 2147483647.
    for (const Unit_& u : c.units) made.push_back(Probe(u.type, static_cast<int>(u.due)));
    std::vector<std::string> expected = reminders;
    expected.insert(expected.end(), c.more.begin(), c.more.end());
    // Order counts, not only content: reminders, money, sales, bulks, big sale, then units. The
    // loop cancels nothing itself, so the comparison also requires that a pause drops the plan of
    // the case before.
    EXPECT_EQ(PlanOnPause(planner), expected);
    for (eng::GameObject* go : made) eng::Destroy(go);
    RunFrames(1);
  }
}

TEST_F(PushTest, AnIslandVisitedBeforeKeepsItsLaterTime) {
  RegisterUnitTemplates();
  // The valley, visited first, left a field due in an hour.
  PushTimes valley;
  valley.AddTime("HarvestComplete", static_cast<std::int32_t>(kPushNow + 3600));
  // Added before any probe registers, so the valley is entry 0 and the fixture's island becomes
  // entry 1.
  IslandPushTime::instance()->times.emplace_back("112", valley);
  eng::GameObject* early = Probe("FieldTile", static_cast<int>(kPushNow + 600));
  EXPECT_EQ(IslandPushTime::instance()->GetTimes("HarvestComplete"),
            (std::vector<std::int32_t>{std::int32_t(kPushNow + 3600), std::int32_t(kPushNow + 600)}));
  // The overall time is the later of the two islands: 3600 against 600 seconds ahead gives 3600.
  EXPECT_EQ(UnitPushManager::instance()->timeCrafted.GetTime("HarvestComplete"), kPushNow + 3600);
  // A unit gone is skipped; the island's time stays what it was.
  eng::Destroy(early);
  RunFrames(1);
  // Recalculates with the unit already destroyed. The recorded 600 seconds must survive, so a
  // missing unit does not erase what its island had stored.
  planner->CalculateAll();
  EXPECT_EQ(IslandPushTime::instance()->GetTimes("HarvestComplete")[1], kPushNow + 600);
}

TEST_F(PushTest, ThePauseChangesCancelAndPlan) {
  RegisterUnitTemplates();
  Probe("Animal", static_cast<int>(kPushNow + 120));
  EXPECT_FALSE(planner->EnablePushes);
  int waited = 0;
  // Replaces the planner's wait with a counter. It must run once for the pause and not again for
  // the resume.
  planner->WaitForPush = [&] { ++waited; };
  // Goes through the application state, so a frame has to run before the planner has reacted; the
  // resume below works the same way.
  eng::Application::SetPaused(true);
  RunFrames(1);
  EXPECT_TRUE(planner->EnablePushes);
  EXPECT_EQ(waited, 1);
  EXPECT_EQ(Scheduled().size(), 4u) << "three reminders and the animals";
  // Units are planned after the reminders, so the animals' notification is the last one, 120
  // seconds ahead.
  EXPECT_EQ(Scheduled().back(), Expect("flash:1455530703398", 120));
  eng::Application::SetPaused(false);
  RunFrames(1);
  EXPECT_TRUE(Scheduled().empty()) << "the resume cancels what was planned";
  EXPECT_EQ(waited, 1);
}

}  // namespace
}  // namespace sky::test
