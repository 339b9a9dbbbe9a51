// Workers: a job on a map resource (its takes, countdown, bubble and collect), the restore of a
// job, construction work on the own island and on another one, the one-job worker's end, the
// collectors' uses, and the worker controller's choices.
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "core/templates_manager.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"
#include "walk_fixture.h"
#include "units/resource.h"
#include "workers/furry_collect.h"
#include "workers/walk.h"
#include "workers/work_cloud.h"
#include "workers/worker_controller.h"
#include "workers/worker_unit.h"
#include "world/island.h"

namespace sky::test {
namespace {

// The game's own bubble template.
std::string CloudTemplate() {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/Templates/WorkCloud.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Adds to the walking fixture what workers need: the bubble template, a treasure table and a
// random source with a fixed answer. Worker builds the live unit, Job the record it may be
// restored from, and Saved reads back what was stored, so a test can compare the two.
class WorkerTest : public WalkTest {
 protected:
  void AddToScene(eng::GameObject*, eng::GameObject*) override {
    // The bubble is reached by name: the text is registered under the same path that workCloud is
    // given below, so the two strings must change together.
    eng::Resources::AddText("Templates/WorkCloud", CloudTemplate());
    eng::GameObject::Create("Arrow");  // the scene's marking arrow, copied over the units
    eng::GameObject::Create("TemplatesManager")->AddComponent<TemplatesManager>()->workCloud = "Templates/WorkCloud";
  }
  void SetUp() override {
    WalkTest::SetUp();
    Treasures* t = Treasures::instance();
    // One treasure with a single prize at probability 100, so one roll adds exactly one of
    // material 20.
    t->treasures.UpdateData(*eng::json::parse(
        R"({"treasures": {"w": {"w": {"item": ["20"], "count": ["1"], "probability": ["100"], "try": ["1"]}}}})"));
    // Returns the highest number below n, so the outcome is the same in each run, and counts the
    // calls, which tells a test how many takes rolled for a treasure.
    t->random = [this](int n) {
      ++rolls;
      return n - 1;
    };
  }
  // A worker of SID on CELL with record id ID; RECORD (when given) is what it is restored from.
  WorkerUnit* Worker(eng::Vec2 cell, int id = 1, const std::string& sid = "164", const UnitData* record = nullptr,
                     bool collector = false, bool temp = false) {
    // The flags and the record are set while Walker is still building the unit: a restored job's
    // capacity is read right after this helper returns, so a record assigned later would come too
    // late.
    Walk* walk = Walker(cell, sid, [&](eng::GameObject* go) {
      auto* w = go->AddComponent<WorkerUnit>();
      w->isCollector = collector;
      w->isTempCollector = temp;
      if (record) w->initializationData = *record;
      return w;
    });
    ReplaceOf(walk)->id = id;
    return walk->GetComponent<WorkerUnit>();
  }
  // CRAFTED is a moment on the clock of Unit::Now(), not a duration: Now() + 100 is a job with 100
  // s left, Now() - 50 one that ended 50 s ago. CAPACITY is the number of takes the job yields.
  UnitData Job(int crafted, int capacity, const std::string& fId = "700", int level = 0) const {
    UnitData r;
    r.sid = "164";
    r.level = level;
    r.crafted = crafted;
    r.formulaId = std::vector<std::string>{fId};
    r.capacity = capacity;
    return r;
  }
  // Null when the id has no record, so callers assert it before reading. To compare a record with
  // a later state, copy it first.
  const UnitData* Saved(int id) const { return uc->unitData.Find(std::to_string(id)); }
  static bool Works(const WorkerUnit* w) { return w->GetComponent<eng::Animator>()->GetBool("Work"); }
  int rolls = 0;
};

// 180 s of a 60 s job make three takes. Each gives 2 of material 10 and one roll worth 1 of
// material 20, so the single tap adds 6 and 3.
TEST_F(WorkerTest, ThreeTakesGiveEveryTakesGoodsAndARollEachCollectedOnce) {
  WorkerUnit* w = Worker({5, 5}, 7);
  int goes = 0, products = 0;
  w->WorkerGoEvent.Add([&](WorkerUnit*) { ++goes; });
  w->ProductEvent.Add([&](Unit*) { ++products; });
  w->Go(0, Unit::Now() + 180, "700");
  EXPECT_EQ(goes, 1);
  EXPECT_EQ(w->capacity, 3) << "180 s of a 60 s job";
  EXPECT_EQ(w->productTime, 180);
  ASSERT_TRUE(Saved(7));
  EXPECT_EQ(Saved(7)->formulaId.value_or(std::vector<std::string>{}).at(0), "700");
  RunSeconds(179);
  EXPECT_FALSE(w->needCollect);
  RunSeconds(2);
  ASSERT_TRUE(w->needCollect);
  EXPECT_EQ(products, 1);
  WorkCloud* cloud = w->childMaterial.get();
  ASSERT_TRUE(cloud) << "the bubble hangs over the worker";
  for (SpriteRenderer* s : cloud->gameObject()->GetComponentsInChildren<SpriteRenderer>(true))
    if (!s->gameObject()->CompareTag("Cloud")) EXPECT_GT(s->order, w->sprite()->order) << "above the worker";
  const int tens = stock->GetMaterialCount(10), twenties = stock->GetMaterialCount(20);
  // A tap on the bubble is a tap on the worker.
  cloud->MouseUp();
  EXPECT_EQ(stock->GetMaterialCount(10), tens + 6);
  EXPECT_EQ(stock->GetMaterialCount(20), twenties + 3);
  EXPECT_EQ(rolls, 3);
  EXPECT_FALSE(w->needCollect);
  RunFrames(1);
  EXPECT_FALSE(w->childMaterial) << "the bubble went with the drop";
  // "0" is the id for no job, the same one that Go refuses to start. An empty list would make
  // at(0) throw, which fails the test too.
  EXPECT_EQ(Saved(7)->formulaId.value_or(std::vector<std::string>{}).at(0), "0");
  EXPECT_EQ(Saved(7)->crafted, 0);
  EXPECT_EQ(Saved(7)->capacity, 0);
  w->Clicked();
  EXPECT_EQ(stock->GetMaterialCount(10), tens + 6) << "a second tap gives nothing";
}

TEST_F(WorkerTest, ATapCollectsOnlyAReadyResultOnTheOwnIsland) {
  struct Case {
    const char* what;
    bool job;
    bool ready;
    bool friendWorld;
    bool collects;
  };
  const Case cases[] = {
      {"a ready result at home", true, true, false, true},
      {"no job at home", false, false, false, false},
      {"a job still running", true, false, false, false},
      {"a ready result on a friend's island", true, true, true, false},
  };
  int id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->isFriendWorld = false;
    WorkerUnit* w = Worker({5, 5}, ++id);
    if (c.job) w->Go(0, Unit::Now() + 60, "700");
    if (c.ready) RunSeconds(61);
    ASSERT_EQ(w->needCollect, c.ready);
    // Saved by hand so that the case without a job has a record too; the copy below then keeps its
    // state from before the tap.
    w->SaveUnit();
    ASSERT_TRUE(Saved(id));
    const UnitData before = *Saved(id);
    const int tens = stock->GetMaterialCount(10), rolled = rolls;
    // The job runs at home in all cases; just the tap happens on the friend's island, so the flag
    // alone decides whether the ready result is collected.
    app->isFriendWorld = c.friendWorld;
    w->Clicked();
    RunFrames(1);
    EXPECT_EQ(stock->GetMaterialCount(10), tens + (c.collects ? 2 : 0));
    EXPECT_EQ(rolls, rolled + (c.collects ? 1 : 0));
    EXPECT_EQ(w->needCollect, c.ready && !c.collects) << "the result waits for a tap at home";
    EXPECT_EQ(bool(w->childMaterial), c.ready && !c.collects) << "the bubble stays with it";
    if (!c.collects) {
      EXPECT_EQ(Saved(id)->crafted, before.crafted) << "the record is left as it was";
      EXPECT_EQ(Saved(id)->capacity, before.capacity);
    }
    EXPECT_TRUE(w->isActiveAndEnabled()) << "the worker stays";
    app->isFriendWorld = false;
    eng::Destroy(ReplaceOf(w->GetComponent<Walk>())->Root());
    RunFrames(1);
  }
}

TEST_F(WorkerTest, AJobWithoutAResourceOrAWholeJobTimeStartsNothing) {
  struct Case {
    const char* fId;
    bool logged;
  };
  // "0" and an empty id mean no job and pass silently. The other three ids must also start
  // nothing, but leave at least one new line in the log.
  for (const Case& c : {Case{"0", false}, Case{"", false}, Case{"701", true}, Case{"702", true}, Case{"703", true}}) {
    SCOPED_TRACE(c.fId);
    WorkerUnit* w = Worker({5, 5});
    int goes = 0;
    w->WorkerGoEvent.Add([&](WorkerUnit*) { ++goes; });
    const std::size_t lines = LoggedLines().size();
    w->Go(0, Unit::Now() + 120, c.fId);
    EXPECT_EQ(goes, 0);
    EXPECT_EQ(w->crafted, 0);
    EXPECT_EQ(w->capacity, 0);
    EXPECT_EQ(LoggedLines().size() > lines, c.logged);
    RunSeconds(125);
    EXPECT_FALSE(w->needCollect);
    eng::Destroy(ReplaceOf(w->GetComponent<Walk>())->Root());
    RunFrames(1);
  }
}

TEST_F(WorkerTest, ARestoredJobResumesWithItsTimeLeftOrShowsItsBubbleAtOnce) {
  const UnitData running = Job(Unit::Now() + 100, 2);
  WorkerUnit* busy = Worker({4, 4}, 2, "164", &running);
  EXPECT_EQ(busy->capacity, 2);
  // The clock may move on a second between making the record and restoring it, hence the tolerance
  // of 1.
  EXPECT_NEAR(busy->productTime, 100, 1);
  EXPECT_FALSE(busy->needCollect);
  const UnitData ended = Job(Unit::Now() - 50, 2);
  WorkerUnit* done = Worker({8, 8}, 3, "164", &ended);
  RunFrames(1);
  EXPECT_TRUE(done->needCollect) << "its bubble at the first frame";
  EXPECT_TRUE(done->childMaterial);
  RunSeconds(101);
  EXPECT_TRUE(busy->needCollect);
}

TEST_F(WorkerTest, AnOrdinaryWorkerCountsItselfAndIsFree) {
  const int before = uc->furryNumber;
  WorkerUnit* w = Worker({3, 3});
  Worker({4, 3}, 2, "165", nullptr, true);  // a collector is not counted
  EXPECT_EQ(uc->furryNumber, before + 1);
  EXPECT_FALSE(uc->IsFuryBusy(w));
  EXPECT_EQ(uc->freeFurry.size(), 1u);
}

TEST_F(WorkerTest, AConstructionOnItsOwnIslandWalksItBackAndOnAnotherPutsItBack) {
  auto* otherGo = eng::GameObject::Create("Island2");
  Island* other = otherGo->AddComponent<Island>();
  other->SetSize(10, 10);
  other->objectsSortLevel = "Island2";
  RunFrames(1);
  // Both assignments run for each node, since the comma joins them into one loop body. Every cell
  // becomes open ground of zone 1, so no wall stands at the site.
  for (auto& n : other->nodes) n.zoneId = 1, n.isWall = false;
  struct Case {
    const char* what;
    Island* site;
    bool walksBack;
  };
  for (const Case& c : {Case{"own island", island, true}, Case{"another island", other, false}}) {
    SCOPED_TRACE(c.what);
    WorkerUnit* w = Worker({3, 3});
    SpriteRenderer* s = w->sprite();
    // Distinct values to come back to: the work changes the layer to that of the site's island,
    // and StopWork has to restore layer and order when it puts the worker back.
    s->sortingLayerName = "Objects";
    s->order = 40;
    // The building being worked on, as opposed to c.site, which is its island. It lives until the
    // end of the loop body and so outlasts StopWork.
    Unit site;
    const std::vector<WorkerUnit*> taken = uc->GetFurries(1, {6, 6}, c.site, &site);
    ASSERT_EQ(taken, std::vector<WorkerUnit*>{w});
    Replace* r = w->replace();
    EXPECT_EQ(r->unitIsland.get(), c.site);
    EXPECT_EQ(r->positionInGrid, (eng::Vec2{6, 6}));
    EXPECT_TRUE(r->isStatic);
    EXPECT_TRUE(w->GetComponent<Walk>()->walkStoped);
    EXPECT_TRUE(Works(w));
    EXPECT_EQ(s->sortingLayerName, c.site->objectsSortLevel);
    RunSeconds(30);
    EXPECT_EQ(r->positionInGrid, (eng::Vec2{6, 6})) << "it stays at the site";
    uc->FreeWorker(w);
    w->StopWork();
    EXPECT_FALSE(Works(w));
    EXPECT_FALSE(r->isStatic);
    EXPECT_FALSE(w->GetComponent<Walk>()->walkStoped);
    // On its own island the worker is walking back now and needs time to arrive. From another
    // island it does not walk, so position, layer and order have to be back already, with no
    // frames in between.
    EXPECT_EQ(w->GetComponent<Walk>()->walk, c.walksBack);
    if (c.walksBack) {
      WalkToTheEnd(w->GetComponent<Walk>());
    } else {
      EXPECT_EQ(s->sortingLayerName, "Objects");
      EXPECT_EQ(s->order, 40);
    }
    EXPECT_EQ(r->unitIsland.get(), island);
    EXPECT_EQ(r->positionInGrid, (eng::Vec2{3, 3}));
    eng::Destroy(r->Root());
    RunFrames(1);
  }
}

TEST_F(WorkerTest, AOneJobWorkerGoesWithItsRecordAfterItsConstruction) {
  WorkerUnit* w = Worker({3, 3}, 9);
  // A unitLevel of 1 leaves the worker one job. It is saved first so that there is a record whose
  // removal can be seen.
  w->unitLevel = 1;
  w->SaveUnit();
  ASSERT_TRUE(Saved(9));
  const int total = uc->furryNumber;
  uc->GetFurries(1, {6, 6}, island, nullptr);
  uc->FreeWorker(w);  // what the construction's end does before it stops the work
  // A raw pointer would dangle once the worker is destroyed; the handle turns false instead, so it
  // can still be tested then.
  const eng::Handle<WorkerUnit> handle(w);
  w->StopWork();
  EXPECT_EQ(Saved(9), nullptr) << "its record is gone";
  EXPECT_TRUE(std::none_of(uc->freeFurry.begin(), uc->freeFurry.end(), [&](const auto& h) { return h == handle; }));
  EXPECT_EQ(uc->furryNumber, total - 1);
  // Record, free list and number change at once, while the object lingers: 0.7 s lies before its
  // 0.8 s delay, and 0.7 + 0.2 = 0.9 s after it.
  RunSeconds(0.7);
  EXPECT_TRUE(handle) << "still there 0.7 s later";
  RunSeconds(0.2);
  EXPECT_FALSE(handle) << "gone 0.8 s after";
  EXPECT_EQ(WorkerController::Instance()->GetFreeFurry(), nullptr) << "and handed to no one";
}

TEST_F(WorkerTest, ABoughtCollectorTakesItsUsesFromItsEntry) {
  struct Case {
    const char* sid;
    int level;
  };
  for (const Case& c : {Case{"165", 5}, Case{"166", 2}, Case{"167", 2}}) {
    SCOPED_TRACE(c.sid);
    WorkerUnit* w = Worker({3, 3}, 1, c.sid, nullptr, true);
    // The uses are kept in unitLevel. For 165 the 2 must turn into 5, which shows that the
    // purchase replaces the template's number instead of adding to it.
    w->unitLevel = 2;  // as its template has it
    w->AfterPurchase();
    EXPECT_EQ(w->unitLevel, c.level);
  }
}

TEST_F(WorkerTest, TheControllerPicksAnOrdinaryWorkerFirstAndShowsNoneWhenNoneIsFree) {
  WorkerController* wc = WorkerController::Instance();
  EXPECT_EQ(wc->GetFreeFurry(), nullptr);
  const eng::Vec3 camera = cam->gameObject()->position();
  EXPECT_EQ(wc->ShowFreeFurryArrow(), nullptr);
  RunSeconds(1);
  EXPECT_EQ(cam->gameObject()->position(), camera) << "the camera stays";
  // Made first and with the lower id, so the choice of the other worker can't come from the order
  // of creation.
  WorkerUnit* oneJob = Worker({3, 3}, 1);
  oneJob->unitLevel = 1;
  WorkerUnit* ordinary = Worker({5, 5}, 2);
  EXPECT_EQ(wc->GetFreeFurry(), ordinary);
  EXPECT_EQ(wc->ShowFreeFurryArrow(), ordinary);
  EXPECT_TRUE(ordinary->arrow) << "an arrow over it";
  EXPECT_FALSE(oneJob->arrow);
  RunSeconds(3.1);
  EXPECT_FALSE(ordinary->arrow) << "for 3 s";
  // A one-job worker released over a resource hands the job to the free ordinary one.
  auto* oneJobCollect = oneJob->GetComponent<FurryCollect>();
  auto* ordinaryCollect = ordinary->GetComponent<FurryCollect>();
  if (!oneJobCollect) oneJobCollect = oneJob->gameObject()->AddComponent<FurryCollect>();
  if (!ordinaryCollect) ordinaryCollect = ordinary->gameObject()->AddComponent<FurryCollect>();
  Resource resource;
  wc->FurryOnResource(oneJobCollect, &resource);
  EXPECT_EQ(ordinaryCollect->hitResource.CatchedResource(), &resource);
  EXPECT_FALSE(oneJobCollect->hitResource.CatchedResource());
}

TEST_F(WorkerTest, ATempCollectorSpendsAUseATakeAndGoesWhenNoneIsLeft) {
  struct Case {
    int uses;
    bool stays;
  };
  // The two takes of the capacity set below cost two uses: 3 - 2 leaves one and the worker stays,
  // 2 - 2 leaves none and it goes.
  for (const Case& c : {Case{3, true}, Case{2, false}}) {
    SCOPED_TRACE(c.uses);
    WorkerUnit* w = Worker({3, 3}, 4, "165", nullptr, true, true);
    w->unitLevel = c.uses;
    w->capacity = 2;
    const eng::Handle<WorkerUnit> handle(w);
    WorkerController::Instance()->FurryFinished(w->gameObject()->AddComponent<FurryCollect>());
    EXPECT_EQ(w->unitLevel, c.uses - 2);
    RunSeconds(1);
    EXPECT_EQ(bool(handle), c.stays);
    // In the second case the unit is already gone and w would dangle here, so the handle is asked
    // first.
    if (handle) eng::Destroy(ReplaceOf(w->GetComponent<Walk>())->Root());
    RunFrames(1);
  }
}

}  // namespace
}  // namespace sky::test
