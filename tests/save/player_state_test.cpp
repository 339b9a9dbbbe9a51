// The player state's own operations: workers, events, the hero roster.
#include <gtest/gtest.h>

#include "core/sound_manager.h"
#include "core/vibrate_manager.h"
#include "engine/audio/sound.h"
#include "engine/input/pointer.h"
#include "engine/platform/platform.h"
#include "engine/tween/tween.h"
#include "engine/platform/vibration.h"
#include "engine/ui/label.h"
#include "offers/purchase_window.h"
#include "ui/small_tweens.h"
#include "ui/top_panel.h"
#include "world/island.h"
#include "workers/instance_manager.h"
#include "workers/open_characters.h"
#include "units/resource.h"
#include "workers/worker_unit.h"
#include "save_fixture.h"
#include "support/silent_clips.h"

namespace sky::test {
namespace {

// Loads island 81 and counts OnFurryUse in uses_. Tests fill the pool of free workers through
// Workers, then check who is handed out, where each one stands and how often the event was raised.
class WorkersTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    uc_ = LoadIsland("81");
    uc_->OnFurryUse.Add([this] { ++uses_; });
  }
  // Free workers of these unit levels, in this order.
  std::vector<WorkerUnit*> Workers(std::initializer_list<int> levels) {
    std::vector<WorkerUnit*> out;
    for (int level : levels) {
      auto* w = eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>();
      w->unitLevel = level;
      uc_->FreeWorker(w);
      out.push_back(w);
    }
    // FreeWorker raises OnFurryUse too, so the count is reset here and holds just what the test
    // does afterwards.
    uses_ = 0;
    return out;
  }
  UserController* uc_ = nullptr;
  int uses_ = 0;
};

TEST_F(WorkersTest, PermanentWorkersFirstAndNeverOnOneCell) {
  // Unit level 0 marks a permanent worker, so w[1] is the only one; the others are temporary.
  auto w = Workers({1, 0, 1, 1, 1});
  Island* island = eng::FindObject("Island1")->GetComponent<Island>();
  auto taken = uc_->GetFurries(3, {10, 10}, island, nullptr);
  // The permanent worker comes first although it was freed second; the temporary ones follow in
  // the order they were freed.
  ASSERT_EQ(taken, (std::vector<WorkerUnit*>{w[1], w[0], w[2]}));
  EXPECT_EQ(w[1]->workPosition, eng::Vec2(10, 10));
  EXPECT_EQ(w[0]->workPosition, eng::Vec2(10, 10));  // the count restarts for temporary workers
  // The second worker of a group stands 2 up and left of the job: {10, 10} gives {8, 8}. w[2] is
  // third overall but second among the temporary ones.
  EXPECT_EQ(w[2]->workPosition, eng::Vec2(8, 8));
  EXPECT_EQ(w[2]->workIsland.get(), island);
  EXPECT_EQ(uses_, 3);
  EXPECT_FALSE(uc_->IsFuryBusy(w[3]));
  EXPECT_FALSE(uc_->IsFuryBusy(w[4]));
  EXPECT_TRUE(uc_->IsFuryBusy(w[0]));
  EXPECT_EQ(uc_->freeFurry.size(), 2u);
}

TEST_F(WorkersTest, ThirdWorkerOfAJobStandsBelow) {
  auto w = Workers({0, 0, 0, 0});
  // With the job at {0, 0} the positions are the offsets themselves. The fourth worker is back on
  // the job's own cell. No island is needed to hand workers out.
  uc_->GetFurries(4, {0, 0}, nullptr, nullptr);
  EXPECT_EQ(w[0]->workPosition, eng::Vec2(0, 0));
  EXPECT_EQ(w[1]->workPosition, eng::Vec2(-2, -2));
  EXPECT_EQ(w[2]->workPosition, eng::Vec2(0, 2));
  EXPECT_EQ(w[3]->workPosition, eng::Vec2(0, 0));
}

TEST_F(WorkersTest, NothingToHandOut) {
  struct Case {
    const char* name;
    std::initializer_list<int> free;
    int asked;
  };
  // The order matters: the workers freed for the second case stay in the pool, so the case with
  // none free has to run first.
  for (const Case& c : {Case{"none free", {}, 2}, Case{"none asked", {0, 1}, 0}}) {
    SCOPED_TRACE(c.name);
    Workers(c.free);
    EXPECT_TRUE(uc_->GetFurries(c.asked, {0, 0}, nullptr, nullptr).empty());
    EXPECT_EQ(uses_, 0);
  }
}

TEST_F(WorkersTest, FreeingAndFinding) {
  auto w = Workers({1, 1});
  EXPECT_EQ(uc_->FindConstWorker(), nullptr);
  // This worker is already free. It must not enter the pool twice, which would let it be handed
  // out for two jobs, but the event is still raised.
  uc_->FreeWorker(w[0]);
  EXPECT_EQ(uc_->freeFurry.size(), 2u);
  EXPECT_EQ(uses_, 1);
  auto c = Workers({0});
  EXPECT_EQ(uc_->FindConstWorker(), c[0]);

  // A destroyed worker is never handed out.
  eng::DestroyImmediate(c[0]->gameObject());
  EXPECT_EQ(uc_->FindConstWorker(), nullptr);
  // Three are asked for, but just the two living temporary workers are left; the call returns what
  // it has.
  EXPECT_EQ(uc_->GetFurries(3, {0, 0}, nullptr, nullptr).size(), 2u);
}

TEST_F(WorkersTest, BuyWindowForANewWorker) {
  constexpr const char* kClick = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  UseSilentClips(TempDir(), {kClick});
  auto* soundGo = eng::GameObject::Create("SoundManager");
  // Kept inactive until the clip list is set, so that the manager does not start up with an empty
  // list.
  soundGo->SetActive(false);
  soundGo->AddComponent<SoundManager>()->audioClipArray = {kClick};
  soundGo->SetActive(true);
  RunFrames(1);
  // Drops whatever played during start-up, so that the one sound counted below is the click.
  SoundManager::Sounds().clearPlayed();
  PurchaseWindow& purchase = *PurchaseWindow::instance();
  PurchaseWindow::ForgetOpenings();
  uc_->OpenFurryBuyWindow();
  EXPECT_EQ(purchase.opened, 1);
  // Joined into one text so that a mismatch prints the view, title and source together.
  EXPECT_EQ("purchase " + purchase.lastView + " " + purchase.lastTitle + " [" + purchase.lastSource + "]",
            "purchase furry flash:1382952379828 []");
  ASSERT_EQ(SoundManager::Sounds().played().size(), 1u);
  EXPECT_EQ(SoundManager::Sounds().played()[0].clip, kClick);
}

TEST_F(WorkersTest, WorkerCounterFollowsTakenWorkers) {
  auto* panel = eng::GameObject::Create("TopPanel")->AddComponent<TopPanel>();
  panel->furryLabel = eng::GameObject::Create("furry", panel->gameObject())->AddComponent<eng::ui::Label>();
  auto w = Workers({0, 0, 1});
  // The figure after the slash is furryNumber, set here to match the three workers; the one before
  // it counts the busy ones.
  uc_->furryNumber = 3;
  uc_->TakeWorker(w[1]);
  EXPECT_EQ(panel->furryLabel->text(), "1/3");
  // Takes the two workers still free, so the label goes from 1/3 to 3/3. Both ways of taking a
  // worker must refresh it.
  uc_->GetFurries(2, {0, 0}, nullptr, nullptr);
  EXPECT_EQ(panel->furryLabel->text(), "3/3");
}

using PlayerStateTest = SaveTest;

TEST_F(PlayerStateTest, AllUnitsLoadedSignalsOnceForEachCall) {
  UserController* uc = LoadIsland("81");
  int loaded = 0, sceneLoads = 0;
  UserController::InvokedOnAllUnitsLoad().Add([&] { ++loaded; });
  UserController::SceneLoad().Add([&] { ++sceneLoads; });
  uc->InvokedAllUnitsLoad();
  uc->InvokedAllUnitsLoad();
  // The signal is delayed: nothing after 0.05 s, both by 0.15 s. Two calls give two signals; they
  // are not merged.
  RunSeconds(0.05);
  EXPECT_EQ(loaded, 0);
  RunSeconds(0.1);
  EXPECT_EQ(loaded, 2);
  EXPECT_TRUE(Logged("ALLUNITSLOADED!!!"));
  LoadIsland("82");
  // Loading another island does not reach a listener that was added before it.
  EXPECT_EQ(sceneLoads, 0);
}

TEST_F(PlayerStateTest, ClickedResourceReachesTheListeners) {
  UserController* uc = LoadIsland("81");
  auto* resource = eng::GameObject::Create("Res")->AddComponent<Resource>();
  uc->InvokeClickResourceEvent(resource);  // nobody listens: nothing happens
  Resource* heard = nullptr;
  UserController* sender = nullptr;
  uc->UserClickResource.Add([&](UserController* s, const UserClickResourceEventArgs& a) {
    sender = s;
    heard = a.resource;
  });
  uc->InvokeClickResourceEvent(resource);
  EXPECT_EQ(heard, resource);
  EXPECT_EQ(sender, uc);
}

TEST_F(PlayerStateTest, Roster) {
  LoadIsland("81");
  OpenCharacters roster;
  EXPECT_EQ(roster.GetOpenCharacters(), (std::vector<OpenCharacters::OpenCharacter>{
                                            OpenCharacters::OpenCharacter(162), OpenCharacters::OpenCharacter(163)}))
      << "a new roster holds the prince and the princess, free";
  // The prince is in a new roster already, so adding him must not make a second entry; the final
  // count of 3 relies on it.
  roster.AddOpenCharacter(162);
  roster.AddOpenCharacter(292);
  roster.SetBusy(162, true, 7);
  roster.SetBusy(292, true, 7);
  roster.AddOpenCharacter(162);  // announced again at the next scene: still busy
  EXPECT_TRUE(roster.CheckBusy(162));
  // A hero who is not owned counts as busy, so a check for busy alone cannot send them out.
  // CheckKey tells the two cases apart.
  EXPECT_TRUE(roster.CheckBusy(532));  // not owned
  EXPECT_FALSE(roster.CheckKey(532));
  EXPECT_EQ(roster.getSidsFromInstance(7), (std::vector<int>{162, 292}));
  // The expedition's room lists its heroes; the room's id is not the house's.
  InstanceManager::instance()->instanceData[70] = InstanceRoomData(70, 0, {162, 292});
  // SetBusy was given the house, 7, but ResetBusy looks up a room by its id, 70, and frees the
  // heroes listed there. Passing the house's id must free nobody.
  roster.ResetBusy(7);
  EXPECT_TRUE(roster.CheckBusy(292)) << "no expedition runs in room 7";
  roster.ResetBusy(70);
  EXPECT_FALSE(roster.CheckBusy(292));
  // Freeing the heroes also clears their link to house 7.
  EXPECT_TRUE(roster.getSidsFromInstance(7).empty());
  EXPECT_EQ(roster.GetOpenCharacters().size(), 3u);
}

TEST_F(PlayerStateTest, ATapStopsTheCameraMoveOnlyAfterTheTutorial) {
  UserController* uc = LoadIsland("81");
  auto* camera = eng::GameObject::Create("Main Camera");
  camera->AddComponent<RejectTween>();
  // Lasts 1.5 s, far longer than the few frames run here, so the move cannot end by itself before
  // the last check.
  eng::Tweens::MoveTo(camera, {10, 0, 0}, 1.5f);
  RunFrames(1);
  // Press and release go in separate frames, so that each is handled in a frame of its own.
  auto tap = [] {
    eng::Input::Push({0, eng::PointerPhase::Down, {5, 5}});
    RunFrames(1);
    eng::Input::Push({0, eng::PointerPhase::Up, {5, 5}});
    RunFrames(1);
  };
  uc->tutorialPhase = 3;
  tap();
  EXPECT_EQ(eng::Tweens::Count(camera), 1) << "during the tutorial a tap does not stop it";
  // The tap is the same as before; the phase is the one thing changed, so it alone decides whether
  // the move is stopped.
  uc->tutorialPhase = -1;
  tap();
  EXPECT_EQ(eng::Tweens::Count(camera), 0);
}

}  // namespace
}  // namespace sky::test
