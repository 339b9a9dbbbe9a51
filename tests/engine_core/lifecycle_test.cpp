/*
 * Checks the order and timing of component callbacks, and the object lookups, parenting, world
 * placement and engine exit that go with them. Recorder components append their callbacks to one
 * shared list, and a test compares that list with the expected sequence after stepping the engine
 * with RunFrames or RunSeconds. Callbacks caused by activation arrive inside the call itself,
 * while Start, the updates and deferred destruction need a frame to run, so where a test reads or
 * clears the list matters. The exit test runs its body in a child process and then reopens the
 * store that process left behind.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Kept outside the components so that entries such as OnDestroy can still be read after the
// component that wrote them is gone.
std::vector<std::string> g_calls;

// An entry is the id, a dot and the callback, so Recorder("a") writes "a.Awake". Distinct ids let
// one list show the order between several objects.
struct Recorder : Component {
  std::string id;
  explicit Recorder(std::string n = "r") : id(std::move(n)) {}
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { g_calls.push_back(id + (p ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { g_calls.push_back(id + ".Quit"); }
};

// Counts instead of logging, so fixed steps leave g_calls alone.
struct FixedCounter : Component {
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};

class LifecycleTest : public sky::test::EngineTest {
 protected:
  // The list outlives a single test, so it is emptied after the base setup; entries left by an
  // earlier test would break the exact comparisons.
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, OrderOfCallbacksOverAnObjectsLife) {
  auto* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  // On an active object Awake and OnEnable run inside AddComponent; Start waits for the first
  // frame.
  EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable"}));
  RunFrames(1);
  EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  go->SetActive(false);  // synchronous inside the call
  EXPECT_EQ(g_calls, (Calls{"r.OnDisable"}));
  RunFrames(1);
  EXPECT_EQ(g_calls, (Calls{"r.OnDisable"}));
  go->SetActive(true);
  RunFrames(1);
  // Start is missing here because it runs once in a component's life, not once per activation.
  EXPECT_EQ(g_calls, (Calls{"r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"}));
  g_calls.clear();
  Destroy(go);
  EXPECT_TRUE(g_calls.empty());  // deferred to the end of the frame
  RunFrames(1);
  // Destroy does not cut the frame short: the object still gets its Update and LateUpdate, and
  // only then goes away.
  EXPECT_EQ(g_calls, (Calls{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  auto* go = GameObject::Create("A");
  go->SetActive(false);
  auto* child = GameObject::Create("B", go);
  // The child's component is added before the parent's, yet the parent is expected to wake first,
  // so the order follows the hierarchy and not the order of adding.
  child->AddComponent<Recorder>("b");
  go->AddComponent<Recorder>("a");
  RunFrames(2);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  go->SetActive(true);
  EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabledOrUpdated) {
  auto* go = GameObject::Create("A");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  // Switched off while the object is still inactive, because on an active object OnEnable would
  // already have run inside AddComponent.
  r->SetEnabled(false);
  go->SetActive(true);
  RunFrames(1);
  // Awake depends on the object being active; OnEnable, Start and the updates also need the
  // component to be enabled.
  EXPECT_EQ(g_calls, (Calls{"r.Awake"}));
  r->SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(g_calls, (Calls{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesTurnNull) {
  auto* go = GameObject::Create("A");
  auto* child = GameObject::Create("B", go);
  auto* r = child->AddComponent<Recorder>();
  // Handles are used because they can be tested after the destruction, when the raw pointers may
  // no longer be followed.
  Handle<GameObject> hGo(go), hChild(child);
  Handle<Recorder> hR(r);
  Destroy(go, 0.5);
  RunFrames(1);
  EXPECT_TRUE(hGo && hChild && hR);
  // Together with the frame already run this passes the 0.5 second delay. The child and its
  // component go with the parent although only the parent was named.
  RunSeconds(0.5);
  EXPECT_FALSE(hGo);
  EXPECT_FALSE(hChild);
  EXPECT_FALSE(hR);
  EXPECT_EQ(FindObject("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  auto* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  Handle<Recorder> h(r);
  Destroy(r);
  RunFrames(1);
  EXPECT_FALSE(h);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(FindObject("A"), go);
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponents) {
  GameObject::Create("A")->AddComponent<Recorder>("a");
  auto* off = GameObject::Create("B");
  off->AddComponent<Recorder>("b");
  off->SetActive(false);
  // Drops the entries from adding and deactivating, so that only the pause calls are compared.
  g_calls.clear();
  Application::SetPaused(true);
  Application::SetPaused(false);
  EXPECT_EQ(g_calls, (Calls{"a.Pause", "a.Resume"}));
  g_calls.clear();
  Application::Quit();
  // The quit callback may come in any of these frames, among ordinary updates, so the test
  // searches the list instead of comparing all of it.
  RunFrames(3);
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a.Quit"), g_calls.end());
}

TEST_F(LifecycleTest, FixedStepRunsEveryTwoHundredthsOfGameTime) {
  auto* f = GameObject::Create("A")->AddComponent<FixedCounter>();
  RunSeconds(1.0);
  // 1.0 s / 0.02 s gives 50 steps; the tolerance of one allows for a step that falls on the edge
  // of the interval.
  EXPECT_NEAR(f->fixed, 50, 1);
  Time::setTimeScale(0.5f);
  int before = f->fixed;
  // Half a game second passes, and 0.5 / 0.02 gives 25 steps.
  RunFrames(60);  // one real second at half speed
  EXPECT_NEAR(f->fixed - before, 25, 1);
}

TEST_F(LifecycleTest, FailingCallbackIsLoggedAndTheLoopGoesOn) {
  struct Thrower : Component {
    int updates = 0;
    void Update() override {
      // Counted before the throw, so a total of 2 shows that the component is called again in the
      // frame after its failure.
      ++updates;
      throw std::runtime_error("boom");
    }
  };
  auto* t = GameObject::Create("Bad")->AddComponent<Thrower>();
  auto* r = GameObject::Create("Good")->AddComponent<Recorder>();
  (void)r;
  RunFrames(2);
  EXPECT_EQ(t->updates, 2);
  EXPECT_TRUE(Logged("Update of 'Bad' failed: boom"));
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Update"), g_calls.end());
}

TEST_F(LifecycleTest, LookupsByNamePathAndType) {
  auto* root = GameObject::Create("Root");
  auto* a = GameObject::Create("A", root);
  auto* b = GameObject::Create("B", a);
  b->AddComponent<Recorder>("b");
  auto* hidden = GameObject::Create("Hidden", root);
  hidden->AddComponent<FixedCounter>();
  hidden->SetActive(false);

  // FindObject takes a bare name or a full path from the top object; Find on an object takes a
  // path relative to it.
  EXPECT_EQ(FindObject("B"), b);
  EXPECT_EQ(FindObject("Root/A/B"), b);
  EXPECT_EQ(root->Find("A/B"), b);
  EXPECT_EQ(root->Find("Hidden"), hidden);  // child paths include inactive objects
  EXPECT_EQ(FindObject("Hidden"), nullptr);
  EXPECT_EQ(b->path(), "Root/A/B");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), b->GetComponent<Recorder>());
  // The search upwards starts at the object itself, so its own component is found first.
  EXPECT_EQ(b->GetComponentInParent<Recorder>(), b->GetComponent<Recorder>());
  EXPECT_EQ(root->GetComponentInChildren<FixedCounter>(), nullptr);
  // Passing true lets the search include inactive objects, which the plain call passes over.
  EXPECT_NE(root->GetComponentInChildren<FixedCounter>(true), nullptr);
  EXPECT_EQ(FindObjectOfType<FixedCounter>(), nullptr);
  EXPECT_NE(FindObjectOfType<FixedCounter>(true), nullptr);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, ReparentingFollowsTheNewParentsActiveState) {
  auto* off = GameObject::Create("Off");
  off->SetActive(false);
  auto* on = GameObject::Create("On");
  on->AddComponent<Recorder>();
  // Drops the Awake and OnEnable that AddComponent caused.
  g_calls.clear();
  on->SetParent(off);
  EXPECT_FALSE(on->activeInHierarchy());
  // Nothing called SetActive on the moved object: its state in the hierarchy drops through the new
  // parent alone, and OnDisable arrives inside SetParent.
  EXPECT_EQ(g_calls, (Calls{"r.OnDisable"}));
  on->SetParent(nullptr);
  EXPECT_TRUE(on->activeInHierarchy());
}

TEST_F(LifecycleTest, WorldPositionComposesParentScaleAndOffset) {
  auto* p = GameObject::Create("P");
  p->setLocalPosition({10, 5, 0});
  p->setLocalScale({2, 2, 1});
  auto* c = GameObject::Create("C", p);
  c->setLocalPosition({1, 1, 0});
  // The offset is scaled before the parent's position is added: 10 + 2 * 1 = 12 and 5 + 2 * 1 = 7.
  EXPECT_EQ(c->position(), (Vec3{12, 7, 0}));
  c->setPosition({0, 0, 0});
  // Setting a world position runs the same sum backwards: (0 - 10) / 2 = -5 and (0 - 5) / 2 =
  // -2.5.
  EXPECT_EQ(c->localPosition(), (Vec3{-5, -2.5f, 0}));
}

// A grandchild's world placement, read once, follows every change above it.
TEST_F(LifecycleTest, WorldPlacementFollowsEveryChangeAboveIt) {
  auto* top = GameObject::Create("Top");
  auto* mid = GameObject::Create("Mid", top);
  auto* leaf = GameObject::Create("Leaf", mid);
  auto* other = GameObject::Create("Other");
  other->setLocalPosition({100, 0, 0});
  leaf->setLocalPosition({1, 0, 0});
  // This read comes before the changes on purpose: a world placement remembered from here would
  // show up as a wrong value below.
  ASSERT_EQ(leaf->position(), (Vec3{1, 0, 0}));
  struct Case {
    const char* change;
    std::function<void()> apply;
    Vec3 position, scale;
    float rotationZ;
  };
  // The cases build on each other, so their order matters. Scaling the middle by 3 puts the leaf
  // at 10 + 3 * 1 = 13; turning the top by 90 degrees swings that offset of 3 from x to y, giving
  // (10, 3). Placing the middle at (20, 0) under the turned top gives it the local position (0,
  // -10). SetParent keeps local values, so under the parent at x = 100 the middle stands at (100,
  // -10) and the leaf at (103, -10).
  const Case cases[] = {
      {"the top moved", [&] { top->setLocalPosition({10, 0, 0}); }, {11, 0, 0}, {1, 1, 1}, 0},
      {"the middle scaled", [&] { mid->setLocalScale({3, 3, 1}); }, {13, 0, 0}, {3, 3, 1}, 0},
      {"the top turned", [&] { top->setLocalEulerAngles({0, 0, 90}); }, {10, 3, 0}, {3, 3, 1}, 90},
      {"the middle placed in the world", [&] { mid->setPosition({20, 0, 0}); }, {20, 3, 0}, {3, 3, 1}, 90},
      {"the middle moved to another parent", [&] { mid->SetParent(other); }, {103, -10, 0}, {3, 3, 1}, 0},
      {"the leaf's own scale", [&] { leaf->setLocalScale({2, 1, 1}); }, {103, -10, 0}, {6, 3, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    const Vec3 p = leaf->position();
    // Compared with a tolerance because a quarter turn does not come out exact in floating point.
    EXPECT_NEAR(p.x, c.position.x, 1e-4f);
    EXPECT_NEAR(p.y, c.position.y, 1e-4f);
    EXPECT_EQ(leaf->lossyScale(), c.scale);
    EXPECT_FLOAT_EQ(leaf->worldRotationZ(), c.rotationZ);
  }
}

}  // namespace

namespace {
// Tells the parent of a death test what ran on the way out.
struct SaysGoodbye : Component {
  // A death test matches its pattern against the child's stderr; entries in g_calls would be lost
  // with the child's memory.
  void OnDisable() override { std::fputs("disabled ", stderr); }
  void OnDestroy() override { std::fputs("destroyed ", stderr); }
};
}  // namespace

// The quick exit still tears the scenes down and closes the store cleanly: no journal is left
// for the next start to take for a crash, and what was saved is there.
TEST_F(LifecycleTest, ExitTearsTheScenesDownAndClosesTheStore) {
  // Worked out before the child starts, so that the parent process can reopen the very file the
  // child wrote.
  const std::string store = (TempDir() / "exit.db").string();
  // The body runs in a child process that must end with code 7. The pattern also fixes the order,
  // OnDisable before OnDestroy.
  EXPECT_EXIT(
      {
        Prefs::OpenFile(store);
        Prefs::SetString("kept", "yes");
        Prefs::Save();
        GameObject::Create("Leaving")->AddComponent<SaysGoodbye>();
        RunFrames(1);
        Engine::Exit(7);
      },
      ::testing::ExitedWithCode(7), "disabled destroyed");
  std::error_code ec;
  // A journal file that exists but is empty is accepted. The existence check comes first, so the
  // size of a missing file is not asked for.
  EXPECT_FALSE(std::filesystem::exists(store + "-wal", ec) && std::filesystem::file_size(store + "-wal", ec) > 0);
  const StoreOpenReport report = Prefs::OpenFile(store);
  EXPECT_EQ(report.outcome, StoreOpenReport::Outcome::Opened);
  EXPECT_FALSE(report.uncleanEnd);
  EXPECT_EQ(Prefs::GetString("kept"), "yes");
}
