// The loader's own rules: the update picked from "updatelist", the progress texts, the level read
// from the save, and the run-long component of the loader scene.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <optional>

#include "core/app.h"
#include "core/application_loader.h"
#include "core/game_data_from_server.h"
#include "core/start_scene_component.h"
#include "core/web_request_post.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "save/data_objects.h"
#include "save/user_controller.h"
#include "startup_fixture.h"

namespace sky::test {
namespace {

// One row of the update table. The last two fields are compared only when asked is true, so rows
// that expect no request leave them empty.
struct UpdateCase {
  const char* name;
  const char* updatelist;  // the "updatelist" section, or null for none
  bool asked;              // whether the changes are asked for
  const char* upd;
  const char* lastChange;
};

class UpdateListTest : public StartupTest, public ::testing::WithParamInterface<UpdateCase> {
 protected:
  // Runs also after a failed ASSERT. The sender holds a reference to a local of the test body, so
  // it is taken out first, and the reset keeps this row's updatelist from the next test.
  void TearDown() override {
    ConfigRequests::SetSender({});
    App::ResetGameJson();
    StartupTest::TearDown();
  }
};

TEST_P(UpdateListTest, AsksForTheLatestUpdate) {
  const UpdateCase& c = GetParam();
  std::string config = c.updatelist ? std::string(R"({"updatelist": )") + c.updatelist + "}" : "{}";
  eng::Resources::AddText("dataJSON/game", config);
  // Comes after the text is replaced and before the loader exists, so that the loader picks from
  // this row's section and not from a configuration read earlier.
  App::ResetGameJson();
  std::optional<RequestFields> sent;
  // Only notes the fields and drops the reply, so the request stays unanswered and the optional
  // tells whether one was made at all.
  ConfigRequests::SetSender([&](const RequestFields& fields, ConfigRequests::Reply) { sent = fields; });

  // No frame is stepped before the checks: the request has to leave while the component is being
  // added.
  eng::GameObject::Create("ApplicationLoader")->AddComponent<ApplicationLoader>();

  ASSERT_EQ(sent.has_value(), c.asked);
  if (!c.asked) return;
  ASSERT_NE(sent->Find("upd"), nullptr);
  EXPECT_EQ(*sent->Find("upd"), c.upd);
  EXPECT_EQ(*sent->Find("lastChange"), c.lastChange);
}

// A time must be strictly greater to win, so with b and c both at 9 the first, b, is picked, and
// zeros leave the name empty with time 0. Text is compared by value: "12" beats 7. An empty
// section still asks, a list without this platform does not. One value that is no whole number
// cancels the whole request, even beside a valid 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateListTest,
    ::testing::Values(UpdateCase{"FirstOfTheGreatestTime", R"({"Android": {"a": 5, "b": 9, "c": 9}})", true, "b", "9"},
                      UpdateCase{"TimesAsText", R"({"Android": {"a": "12", "b": 7}})", true, "a", "12"},
                      UpdateCase{"Empty", R"({"Android": {}})", true, "", "0"},
                      UpdateCase{"AllZero", R"({"Android": {"a": 0, "b": 0}})", true, "", "0"},
                      UpdateCase{"OtherPlatformOnly", R"({"iOS": {"a": 5}})", false, "", ""},
                      UpdateCase{"NotAnInteger", R"({"Android": {"a": 5, "b": "soon"}})", false, "", ""},
                      UpdateCase{"FractionalTime", R"({"Android": {"a": 5.5}})", false, "", ""},
                      UpdateCase{"NoUpdateList", nullptr, false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, NonIntegerUpdateTimeIsLoggedAndTheLoaderGoesOn) {
  eng::Resources::AddText("dataJSON/game", R"({"updatelist": {"Android": {"x": "later"}}})");
  App::ResetGameJson();
  auto* loader = eng::GameObject::Create("ApplicationLoader")->AddComponent<ApplicationLoader>();
  EXPECT_TRUE(Logged("is not an integer"));
  eng::Engine::Step(1.0 / 60);
  EXPECT_FALSE(loader->startLoad) << "the first frame still runs";
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "81");
  App::ResetGameJson();
}

TEST(LoaderTexts, LoadingPercentIsCutToAWholeNumber) {
  struct Case {
    float progress;
    const char* text;
  };
  // 0.999 tells cutting from rounding, which would give 100. 0.9f is stored slightly below 0.9, so
  // its product with 100 gives 90 in float arithmetic but would be cut to 89 in double.
  for (const Case& c : {Case{0.456f, "Loading 45%"}, Case{0.f, "Loading 0%"}, Case{0.9f, "Loading 90%"},
                        Case{0.999f, "Loading 99%"}, Case{1.f, "Loading 100%"}})
    EXPECT_EQ(ApplicationLoader::LoadingText(c.progress), c.text) << c.progress;
}

TEST_F(StartupTest, ReadLevelFromTheStoredUser) {
  struct Case {
    const char* user;
    const char* level;
  };
  // Only lastLevel counts: an empty store, broken JSON and a user with just a level of 3 each fall
  // back to 81.
  for (const Case& c : {Case{"", "81"}, Case{R"({"lastLevel": "82"})", "82"}, Case{"{broken", "81"},
                        Case{R"({"level": 3})", "81"}}) {
    eng::Prefs::SetString("User", c.user);
    EXPECT_EQ(ApplicationLoader::ReadLevel(), c.level) << c.user;
  }
}

TEST_F(StartupTest, StoredLastSceneIsKept) {
  eng::Prefs::SetString("LastSceneName", "82");
  eng::GameObject::Create("ApplicationLoader")->AddComponent<ApplicationLoader>();
  eng::Engine::Step(1.0 / 60);
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "82");
}

// ---- The social network is initialised once, during the scene load, only for "needConnectFB" 1 ----

TEST_F(StartupTest, SocialNetworkInitialisedOnlyWhenAsked) {
  // The 2 shows that the flag must equal 1; being non-zero is not enough.
  for (int stored : {1, 0, 2}) {
    // Each round needs a network with no calls counted: the Init from the round for 1 would
    // otherwise fail the round for 0.
    eng::Platform::Use(std::unique_ptr<eng::platform::SocialNetwork>());
    eng::Prefs::SetInt("needConnectFB", stored);
    auto* loader = eng::GameObject::Create("ApplicationLoader")->AddComponent<ApplicationLoader>();
    loader->ConnectToServices();
    eng::Engine::Step(1.0 / 60);
    EXPECT_EQ(eng::Platform::LocalSocial()->Count("Init"), stored == 1 ? 1u : 0u) << stored;
    EXPECT_EQ(eng::Platform::Social().IsInitialized(), stored == 1) << stored;
    eng::Destroy(loader->gameObject());
    eng::Engine::Step(1.0 / 60);
  }
}

// ---- StartSceneComponent ----

TEST_F(StartupTest, StartSceneComponentWritesDataOnPauseAndHearsSceneLoad) {
  namespace data = Core::DataManagement;
  struct Counted : data::IData {
    int writes = 0;
    void Write() override { ++writes; }
  };
  data::SerializedController::SetCurrent(nullptr);
  auto counted = std::make_shared<Counted>();
  data::DataController::Instance().Register(counted);
  int& writes = counted->writes;
  auto* c = eng::GameObject::Create("StartSceneComponent")->AddComponent<StartSceneComponent>();
  data::SerializedController* made = data::SerializedController::Current();
  ASSERT_NE(made, nullptr) << "no configurator asset: the JSON choice";
  eng::GameObject::Create("Second")->AddComponent<StartSceneComponent>();
  EXPECT_EQ(data::SerializedController::Current(), made) << "a second loader keeps the first serializer";

  c->OnApplicationPause(false);
  EXPECT_EQ(writes, 0) << "a resume writes nothing";
  c->OnApplicationPause(true);
  EXPECT_EQ(writes, 1);

  EXPECT_FALSE(c->IsInitialised);
  UserController::SceneLoad().Invoke();
  EXPECT_TRUE(c->IsInitialised);
  // The controller outlives this test, so the local counter has to be taken out of it.
  data::DataController::Instance().UnRegister(counted.get());
}

}  // namespace
}  // namespace sky::test
