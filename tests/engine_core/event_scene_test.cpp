/*
 * Tests events, scenes and the look-up of managers. The event tests change the handler list while
 * it is being run and check who is still called. The scene tests register builder functions by
 * name, load them at once or in the background, and step the engine by frames, because background
 * loads and destruction proceed with the frames. Engine state is shared by all of this, so the
 * scene tests run on a fixture that prepares it anew.
 */
#include <gtest/gtest.h>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

TEST(EventTest, HandlerAddedTwiceRunsTwice) {
  Event<int> e;
  int sum = 0;
  auto add = [&](int v) { sum += v; };
  e.Add({&sum, "add"}, add);
  e.Add({&sum, "add"}, add);
  e.Invoke(2);
  // The handler runs once per registration, so Invoke(2) adds 2 twice and gives 4.
  EXPECT_EQ(sum, 4);
  EXPECT_TRUE(e.Contains(HandlerKey{&sum, "add"}));
  // Each Remove takes away one registration of the key, so code that adds a handler twice must
  // also remove it twice. Remove returns false once none is left.
  e.Remove(HandlerKey{&sum, "add"});
  EXPECT_TRUE(e.Contains(HandlerKey{&sum, "add"}));  // one registration is left
  e.Remove(HandlerKey{&sum, "add"});
  EXPECT_FALSE(e.Contains(HandlerKey{&sum, "add"}));
  EXPECT_FALSE(e.Remove(HandlerKey{&sum, "add"}));
}

TEST(EventTest, RemovalDuringDispatchIsSafe) {
  Event<> e;
  std::vector<std::string> order;
  // The tokens are captured by reference, since both get their values only after the lambda has
  // been made.
  EventToken self = 0, later = 0;
  self = e.Add([&] {
    order.push_back("self");
    e.Remove(self);
    e.Remove(later);
  });
  e.Add([&] { order.push_back("middle"); });
  later = e.Add([&] { order.push_back("later"); });
  e.Invoke();
  e.Invoke();
  // In the first run self removes itself and later: middle still runs, later no longer does
  // although its turn was yet to come. The second run is left with middle alone.
  EXPECT_EQ(order, (std::vector<std::string>{"self", "middle", "middle"}));
}

TEST(EventTest, HandlerAddedDuringDispatchWaitsForTheNextOne) {
  Event<> e;
  int late = 0;
  // The first Invoke adds a counting handler without running it. The second runs that one, giving
  // 1, and adds another that waits in turn.
  e.Add([&] { e.Add([&] { ++late; }); });
  e.Invoke();
  EXPECT_EQ(late, 0);
  e.Invoke();
  EXPECT_EQ(late, 1);
}

// Counts Awake calls, which tells a scene that is merely built from one that is live. The counter
// is static and outlives a test, so SetUp clears it.
struct Marker : Component {
  static int awakes;
  void Awake() override { ++awakes; }
};
int Marker::awakes = 0;

struct Manager : Component {};

// Two scenes serve the tests: Loader makes one object that survives loads and one that does not,
// and 81 makes an Island with a Marker. Builders added inside a test may refer to its locals and
// must not run after it.
class SceneTest : public sky::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Marker::awakes = 0;
    SceneManager::Register("Loader", [](Scene&) {
      auto* keep = GameObject::Create("Keeper");
      keep->AddComponent<Manager>();
      keep->DontDestroyOnLoad();
      GameObject::Create("LoaderOnly");
    });
    SceneManager::Register("81", [](Scene&) { GameObject::Create("Island")->AddComponent<Marker>(); });
  }
};

TEST_F(SceneTest, BackgroundLoadHoldsActivationUntilAllowed) {
  SceneManager::LoadScene("Loader");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loader");
  SceneManager::SetLoadFrames(4);
  auto op = SceneManager::LoadSceneAsync("81");
  op->allowSceneActivation = false;
  std::vector<float> seen;
  for (int i = 0; i < 8; ++i) {
    RunFrames(1);
    seen.push_back(op->progress);
  }
  // With 4 load frames each frame adds a quarter of 0.9, which is 0.225. From the fourth frame on
  // progress stays at 0.9 until activation is allowed; the last tenth stands for the activation
  // itself.
  EXPECT_FLOAT_EQ(seen[0], 0.225f);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(Marker::awakes, 0);  // built but not live
  EXPECT_NE(FindObject("LoaderOnly"), nullptr);
  op->allowSceneActivation = true;
  RunFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "81");
  EXPECT_EQ(Marker::awakes, 1);
  EXPECT_EQ(FindObject("LoaderOnly"), nullptr);
  EXPECT_NE(FindObject("Keeper"), nullptr);  // survives the load
}

// The island's builder set up "Main Camera" of the loader, which the load then destroyed: while a
// scene is built in the background, its own objects are found before the active scene's.
TEST_F(SceneTest, ABuilderFindsItsOwnObjectBeforeTheActiveScenesNamesake) {
  GameObject* seen = nullptr;
  GameObject* made = nullptr;
  SceneManager::Register("Island", [&](Scene&) {
    made = GameObject::Create("LoaderOnly");
    // The builder runs while Loader is still active, so two objects of this name exist at this
    // moment and the look-up has to choose the one being built.
    seen = FindObject("LoaderOnly");
  });
  SceneManager::LoadScene("Loader");
  GameObject* loaders = FindObject("LoaderOnly");
  ASSERT_NE(loaders, nullptr);
  SceneManager::SetLoadFrames(1);
  auto op = SceneManager::LoadSceneAsync("Island");
  RunFrames(3);
  ASSERT_TRUE(op->isDone);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(seen, made);
  // Once the load is done the loader's object is gone, so the name leads to the new one from
  // outside the builder as well.
  EXPECT_EQ(FindObject("LoaderOnly"), made);
}

TEST_F(SceneTest, SceneInstanceIsFoundOnceAndForgottenWhenDestroyed) {
  SceneManager::LoadScene("Loader");
  Manager* m = SceneInstance<Manager>::Get();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(SceneInstance<Manager>::Get(), m);
  // Destruction is completed by the frame that follows, so a frame has to run before the look-up
  // is expected to find nothing.
  Destroy(m->gameObject());
  RunFrames(1);
  EXPECT_EQ(SceneInstance<Manager>::Get(), nullptr);
  Manager* created = SceneInstance<Manager>::GetOrCreate("Made");
  EXPECT_EQ(created->gameObject()->name(), "Made");
}

// A look-up that found nothing is remembered; each way a manager can arrive must end that.
TEST_F(SceneTest, AMissingSceneInstanceIsFoundOnceOneArrives) {
  SceneManager::Register("Later", [](Scene&) { GameObject::Create("Late")->AddComponent<Manager>(); });
  struct Case {
    const char* how;
    std::function<void()> arrive;
  };
  // Each entry is one way for a manager to arrive, and each must clear the remembered miss. A new
  // way of adding components or activating scenes deserves an entry here.
  const Case cases[] = {
      {"added to an object of the island", [] { FindObject("Island")->AddComponent<Manager>(); }},
      {"with a new object", [] { GameObject::Create("New")->AddComponent<Manager>(); }},
      {"with a scene loaded in the background, once it goes live",
       [] {
         SceneManager::SetLoadFrames(2);
         auto op = SceneManager::LoadSceneAsync("Later");
         op->allowSceneActivation = false;
         RunFrames(4);
         EXPECT_EQ(SceneInstance<Manager>::Get(), nullptr);  // built, not live yet
         op->allowSceneActivation = true;
         RunFrames(1);
         // A failed ASSERT inside a lambda leaves just the lambda; the loop below goes on and
         // checks the look-up anyway.
         ASSERT_TRUE(op->isDone);
       }},
      {"again after the first one was destroyed",
       [] {
         Manager* first = FindObject("Island")->AddComponent<Manager>();
         ASSERT_EQ(SceneInstance<Manager>::Get(), first);
         // Destroys the component and not its object, so Island is still there to take the second
         // Manager.
         Destroy(first);
         RunFrames(1);
         EXPECT_EQ(SceneInstance<Manager>::Get(), nullptr);
         FindObject("Island")->AddComponent<Manager>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Loading 81 again gives each case an Island without a Manager and removes the one left by the
    // case before.
    SceneManager::LoadScene("81");
    RunFrames(1);
    ASSERT_EQ(SceneInstance<Manager>::Get(), nullptr);
    EXPECT_EQ(SceneInstance<Manager>::Get(), nullptr);  // the remembered miss
    c.arrive();
    Manager* found = SceneInstance<Manager>::Get();
    ASSERT_NE(found, nullptr);
    // The remembered instance must be the very one that a full search finds, not merely some
    // Manager.
    EXPECT_EQ(found, FindObjectOfType<Manager>(true));
  }
}

struct Plain {
  int value = 0;
};

TEST_F(SceneTest, PlainManagersAreFreshAfterReset) {
  Lazy<Plain>::Get().value = 7;
  EXPECT_EQ(Lazy<Plain>::Get().value, 7);
  // Reset discards the object behind Lazy, so the next Get makes a new one with value 0. A
  // reference from before the reset must not be used afterwards.
  Engine::Reset();
  EXPECT_EQ(Lazy<Plain>::Get().value, 0);
}

TEST_F(SceneTest, UnknownSceneIsReported) {
  SceneManager::LoadScene("nowhere");
  EXPECT_TRUE(Logged("nowhere"));
}

TEST_F(SceneTest, SceneLoadedEventAndTimeSinceLoad) {
  int loaded = 0;
  SceneManager::sceneLoaded().Add([&](Scene& s) {
    if (s.name() == "81") ++loaded;
  });
  // Two seconds pass before the load, so that time counted from the start of the engine could not
  // pass for time since the load.
  RunSeconds(2.0);
  SceneManager::LoadScene("81");
  // The event has fired by the time LoadScene returns; no frame has to run first.
  EXPECT_EQ(loaded, 1);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0, 1e-9);
  RunSeconds(1.0);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0, 0.02);
}

}  // namespace
