// App: the document's life over scenes, the camera switches, the unit search, the open map
// resources, the dialogs and the version comparison.
#include "support/help_searches.h"
#include "core/app.h"

#include <cmath>
#include <stdexcept>

#include "config_fixture.h"
#include "offers/purchase_window.h"
#include "core/game_data_from_server.h"
#include "engine/camera.h"
#include "engine/time.h"
#include "engine/ui/label.h"
#include "progression/help_buffer.h"
#include "progression/helper.h"
#include "ui/hold_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

using F = App::findUnitEnum;

// A placement whose block state and id are plain fields, so a test sets them directly. Place()
// hangs one below each unit it makes, and RepOf() gets it back.
class FakeReplace : public IReplace {
 public:
  BlockState state = BlockState::FREE;
  // The id also decides the grid position: id 2 stands at (2, 0), farther from (0, 0) than id 1.
  // Changing it therefore changes which unit a nearest-first search returns.
  int id = 0;
  BlockState GetBlockState() const override { return state; }
  int GetPlacementId() const override { return id; }
  // Units stand in a row by placement id, so the lower id is nearer the centre's cell (0, 0).
  eng::Vec2 GetPositionInGrid() const override { return {static_cast<float>(id), 0}; }
};

// A unit whose getters return public fields. The defaults describe an idle one: clickable, nothing
// to collect, level 1. With a FREE placement it passes the FREE filter until a test changes a
// field.
class FakeUnit : public IUnit {
 public:
  std::string sidText;
  bool cantClick = false, needCollect = false, field = false, zooCat = false;
  int level = 1, openProductLevel = 1;
  std::string recipe;  // the one recipe it can make
  int newFindCalls = 0;
  std::string GetSid() const override { return sidText; }
  bool IsCantClick() const override { return cantClick; }
  bool IsNeedCollect() const override { return needCollect; }
  int GetUnitLevel() const override { return level; }
  int GetOpenProductLevel() const override { return openProductLevel; }
  // Plain equality, so a unit left without a recipe answers true for an empty target.
  bool CheckRecipe(const std::string& target) override { return target == recipe; }
  bool IsFieldTile() const override { return field; }
  bool IsZooCat() const override { return zooCat; }
  // Counts the call and then runs the real search of the base class, so a test can tell that this
  // route was taken and still check the unit it returns.
  IUnit* NewFindUnit(const std::vector<std::string>& sids, bool needCollect_, const std::string& target,
                     const OnHelpParameterNew* help) override {
    ++newFindCalls;
    // The call must be qualified with IUnit::, because an unqualified call would dispatch back to
    // this override and recurse without end.
    return IUnit::NewFindUnit(sids, needCollect_, target, help);
  }
};

// Records what App asks of the camera instead of moving anything. The fade objects are supplied by
// the fixture and stay null until then.
class FakeCameraControl : public ICameraControl {
 public:
  eng::GameObject* fade = nullptr;
  eng::GameObject* tutorialFade = nullptr;
  bool isReplace = false;
  bool collider = false;
  int fadePlays = 0, tutorialPlays = 0;
  // Both directions start as true, so a reading of false shows by itself that a tween was
  // requested backwards.
  bool lastFadeForward = true, lastTutorialForward = true;
  eng::GameObject* GetFade() override { return fade; }
  void PlayFadeTween(bool forward) override {
    ++fadePlays;
    lastFadeForward = forward;
  }
  eng::GameObject* GetTutorialFade() override { return tutorialFade; }
  void PlayTutorialFadeTween(bool forward) override {
    ++tutorialPlays;
    lastTutorialForward = forward;
  }
  void SetIsReplace(bool frozen) override { isReplace = frozen; }
  bool IsReplace() const override { return isReplace; }
  void SetCameraColliderEnabled(bool enabled) override { collider = enabled; }
};

// Gives each test a configuration with an empty "storage" and the helpers to make an App and to
// place units. Tests that need other content register a new text under the same path before they
// create the App.
class AppTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    eng::Resources::AddText("dataJSON/game", "{\"storage\":{}}");
  }
  // Tests read the document straight after this call without running a frame, so loading and
  // translation have to be finished when AddComponent returns.
  static App* MakeApp() { return eng::GameObject::Create("App")->AddComponent<App>(); }
  // Several units may share a sid, and the placement id is what tells them apart. The game object
  // owns the returned unit, so the pointer must not be used after that object is destroyed.
  static FakeUnit* Place(const std::string& sid, int placementId = 0) {
    auto* go = eng::GameObject::Create(sid + "(Clone)");
    auto* unit = go->AddComponent<FakeUnit>();
    unit->sidText = sid;
    // The placement sits below the unit's object, as units are built.
    eng::GameObject::Create("Replace", go)->AddComponent<FakeReplace>()->id = placementId;
    return unit;
  }
  // The unchecked cast holds for units made by Place(), whose placement is a FakeReplace.
  static FakeReplace* RepOf(FakeUnit* u) { return static_cast<FakeReplace*>(u->ReplaceComponent()); }
  // Boost.JSON's operator[] inserts a null for a key that is absent, so asking for an unknown id
  // changes the document. The reference points into the document and must not be kept across a
  // reset or a new parse.
  static const boost::json::value& Storage(std::string_view id) {
    return App::jsonData().as_object()["storage"].as_object()[id];
  }
};

// ---- The document over scenes ----

TEST_F(AppTest, AdminFileChoosesTheText) {
  // A null logged means that the row checks no message; it does not claim that nothing was logged.
  struct Case {
    const char* name;
    bool holder;
    const char* adminText;
    const char* builtIn;
    const char* expected;
    const char* logged;
  };
  const Case cases[] = {
      {"no AdminFile object", false, "", "{\"storage\":\n{\"1\":\r\n{}}}\n", R"({"storage":{"1":{}}})", nullptr},
      {"an empty AdminFile text", true, "", R"({"storage":{"1":{}}})", R"({"storage":{"1":{}}})", nullptr},
      {"the AdminFile text wins", true, R"({"storage":{"2":{}}})", R"({"storage":{"1":{}}})", R"({"storage":{"2":{}}})", nullptr},
      {"a broken AdminFile text falls back", true, R"({"storage":)", R"({"storage":{"1":{}}})", R"({"storage":{"1":{}}})",
       "Bad JSON in AdminFile"},
      {"nothing readable gives an empty document", false, "", "{oops", R"({})", "no configuration could be read"},
  };
  for (const auto& c : cases) {
    // Each row needs a fresh start. If a document were still held from the row before, the
    // unreadable text of the last row would leave that one in place instead of giving {}.
    eng::Engine::Reset(true);
    eng::Resources::AddText("dataJSON/game", c.builtIn);
    if (c.holder) eng::GameObject::Create("AdminFile")->AddComponent<AdminFileLoader>()->adminFile = c.adminText;
    App::SerializeJSON();
    EXPECT_EQ(App::jsonData(), Json(c.expected)) << c.name;
    // SerializeJSON only parses. The translated flag stays false here because no App has been
    // created.
    EXPECT_FALSE(App::isGameJsonTranslate()) << c.name;
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged)) << c.name;
    }
  }
}

// Parses a good text and then an unreadable one. The second call has to keep the first result and
// say so in the log, whereas the last row above has nothing to keep and ends with an empty
// document.
TEST_F(AppTest, UnreadableTextKeepsTheDocumentHeld) {
  App::SerializeJSON();
  eng::Resources::AddText("dataJSON/game", "not json");
  App::SerializeJSON();
  EXPECT_EQ(App::jsonData(), Json(R"({"storage":{}})"));
  EXPECT_TRUE(Logged("keeping the one held"));
}

TEST_F(AppTest, AdminFileSurvivesSceneLoads) {
  auto* holder = eng::GameObject::Create("AdminFile");
  holder->AddComponent<AdminFileLoader>()->adminFile = R"({"a":1})";
  // The move to the persistent scene is checked after one frame, not straight after the component
  // is added.
  RunFrames(1);
  EXPECT_EQ(holder->scene(), eng::SceneManager::PersistentScene());
}

TEST_F(AppTest, OverlayAndTranslationRunOncePerDocument) {
  eng::Resources::AddText("dataJSON/game",
                          R"({"storage":{"1":{"title":"storage:1:title"},"2":{"title":"storage:2:title"}}})");
  UseTable({{"storage:1:title", "Wheat"}, {"storage:2:title", "Energy"}});
  // The overlay has to be stored before the first App is made, because creation merges it into the
  // parsed text. Item 2 then carries both its translated title and the added "new" field.
  ASSERT_TRUE(GameDataFromServer::WriteGameData(Json(R"({"storage":{"2":{"title":"storage:2:title","new":1}}})")));

  auto* first = MakeApp();
  EXPECT_TRUE(App::isGameJsonTranslate());
  EXPECT_EQ(Storage("1"), Json(R"({"title":"Wheat"})"));
  EXPECT_EQ(Storage("2"), Json(R"({"title":"Energy","new":1})")) << "the overlay is translated too";

  // A second scene in the same language: nothing is parsed or translated again.
  UseTable({{"storage:1:title", "Blé"}, {"storage:2:title", "Énergie"}}, "fr");
  // The frame lets the destruction finish, so the next App stands for a new scene and not for a
  // second App beside the first.
  eng::Destroy(first->gameObject());
  RunFrames(1);
  MakeApp();
  // The French table is already in use, yet the title stays English: the key was replaced by its
  // text the first time, and the translated flag keeps the work from running again.
  EXPECT_EQ(Storage("1"), Json(R"({"title":"Wheat"})"));

  // A change of language drops the document; the next scene parses and translates in the new one.
  App::ResetGameJson();
  EXPECT_FALSE(App::HasJsonData());
  MakeApp();
  EXPECT_EQ(Storage("1"), Json(R"({"title":"Blé"})"));
  // The "new" field is back after the reset, so the stored overlay is merged again into the
  // freshly parsed text and is not lost with the old document.
  EXPECT_EQ(Storage("2"), Json(R"({"title":"Énergie","new":1})"));
}

TEST_F(AppTest, WithoutLanguageTableTranslationWaits) {
  eng::Resources::AddText("dataJSON/game", R"({"storage":{"1":{"title":"storage:1:title"}}})");
  MakeApp();
  // Creation without a table must leave the flag false. If it were set here, the App made below
  // would skip the translation and the title would remain the raw key.
  EXPECT_FALSE(App::isGameJsonTranslate());
  EXPECT_TRUE(Logged("no language table yet"));
  UseTable({{"storage:1:title", "Wheat"}});
  MakeApp();
  EXPECT_TRUE(App::isGameJsonTranslate());
  EXPECT_EQ(Storage("1"), Json(R"({"title":"Wheat"})"));
}

TEST_F(AppTest, UnreleasedUpdatesAreHiddenInEveryScene) {
  eng::Resources::AddText("dataJSON/game", R"({"storage":{"500":{"visible":"1"},"502":{"visible":"1"}},
    "updates":{"1":{"social":{"Android":"1"},"items":{"500":"1"}},"2":{"social":{"iOS":"1"},"items":{"502":"1"}}}})");
  UseTable({});
  // The second round meets a document that has already been prepared, and the hidden item has to
  // stay hidden there too.
  for (int scene = 0; scene < 2; ++scene) {
    MakeApp();
    EXPECT_EQ(Storage("500"), Json(R"({"visible":"1"})"));
    // Update 2 lists iOS but not Android, so its item 502 is hidden, while item 500 of update 1
    // stays. Hiding writes the number 0, although the configuration holds visibility as the text
    // "1".
    EXPECT_EQ(Storage("502"), Json(R"({"visible":0})"));
  }
}

TEST_F(AppTest, CreationSetsFrameRateAndFlags) {
  // Both values start away from the expected 60 and 0, so the checks below can pass only if
  // creating the App sets them.
  eng::Application::setTargetFrameRate(30);
  eng::Application::setVSyncCount(1);
  FriendData::instance()->friendId = "friend-1";
  UseTable({});
  App* app = MakeApp();
  app->needChangeWorld = true;
  // The modes are switched on after creation and before the first frame, which shows that the
  // first frame clears them, not the construction.
  app->replaceMode = app->landingMode = true;
  EXPECT_EQ(eng::Application::targetFrameRate(), 60);
  EXPECT_EQ(eng::Application::vSyncCount(), 0);
  // The flag is derived at creation from the friend id set above, so that id has to be in place
  // before MakeApp().
  EXPECT_TRUE(app->isFriendWorld);
  RunFrames(1);
  EXPECT_FALSE(app->replaceMode);
  EXPECT_FALSE(app->landingMode);
}

TEST_F(AppTest, DownloadCounterLooksAgainUntilTheDownloadPassesNineTenths) {
  App* app = MakeApp();
  auto download = std::make_shared<eng::AsyncOperation>();
  download->progress = 0.5f;
  // Two frames let the routines started with the App settle, so that the count taken next is a
  // steady baseline.
  RunFrames(2);
  const std::size_t before = app->RunningRoutines();
  app->StartCoroutine(app->Counter(download));
  // The count stays at one above the baseline however often the counter looks again: each look
  // hands over to a new one and they do not pile up.
  RunSeconds(1.2);
  EXPECT_EQ(app->RunningRoutines(), before + 1) << "below 0.9 the counter starts itself again";
  download->progress = 0.95f;
  RunSeconds(0.6);
  EXPECT_EQ(app->RunningRoutines(), before);
  // This overload returns the text of the held configuration, and the argument has no effect on
  // the result.
  EXPECT_EQ(app->SerializeJSON("ignored"), "{\"storage\":{}}");
}

TEST_F(AppTest, ScreenDiagonal) {
  struct Case {
    int w, h;
    float dpi, inches;
    bool scale;
  };
  // Inches are the pixel diagonal divided by the dpi: 1080x1920 has a diagonal of about 2203
  // pixels, and 2203 / 440 gives 5.006. A dpi of 0 cannot be divided by and yields 7 inches.
  // Elements are scaled at 5.006 and below, and not at 7 and above.
  const Case cases[] = {{1080, 1920, 440, 5.006f, true}, {720, 1280, 0, 7.f, false}, {1440, 2560, 320, 9.179f, false},
                        {480, 800, 240, 3.887f, true}};
  UseTable({});
  for (const auto& c : cases) {
    eng::Device::SetScreenSize(c.w, c.h);
    eng::Device::SetDpi(c.dpi);
    // The size is worked out when an App is created, so each row sets the screen first and then
    // makes a new one.
    MakeApp();
    EXPECT_NEAR(App::screenInchFloat(), c.inches, 0.01) << c.w << "x" << c.h << "@" << c.dpi;
    EXPECT_EQ(App::isNeedScaleElements(), c.scale) << c.w << "x" << c.h << "@" << c.dpi;
  }
}

// ---- Version ----

TEST_F(AppTest, CheckVersionPairs) {
  struct Case {
    const char* app;
    const char* other;
    bool canPlay;
  };
  const Case cases[] = {{"1.5.3", "1.5.3", true},  {"1.5.3", "1.6.0", false}, {"1.5.3", "1.4.9", true},
                        {"2.0.0", "1.0.5", true},  {"1.2", "1.2.5", true},    {"1.10.0", "1.9.9", true},
                        {"1.2.3.4", "1.2.3.5", false}, {"0.9", "1", false}};
  // The "Can play" message is written at Info level and would be filtered out otherwise. The level
  // is shared by the whole process, so it is put back at the end.
  eng::log::setLevel(eng::log::Level::Info);
  for (const auto& c : cases) {
    eng::Device::SetAppVersion(c.app);
    EXPECT_EQ(App::CheckVersion(c.other), c.canPlay) << c.app << " against " << c.other;
  }
  EXPECT_TRUE(Logged("Can play: False"));
  eng::log::setLevel(eng::log::Level::Warning);
}

TEST_F(AppTest, CheckVersionRaisesOnPartsThatAreNoIntegers) {
  eng::Device::SetAppVersion("1.0.0");
  // Each text breaks the format in its own way: a letter as a part, no text, an empty middle part,
  // a fifth part, a prefix. In 1.2.3.4.5 the parts are integers, but there is one more than the
  // four accepted above.
  for (const char* bad : {"1.x", "", "1..2", "1.2.3.4.5", "v1"}) EXPECT_THROW(App::CheckVersion(bad), std::invalid_argument) << bad;
  eng::Device::SetAppVersion("dev");
  // The app's own version is parsed by the same rule, so a correct argument does not help when the
  // device reports "dev".
  EXPECT_THROW(App::CheckVersion("1.0"), std::invalid_argument);
}

// ---- Camera and fade ----

class CameraTest : public AppTest {
 protected:
  // The camera and its control have to exist before the App is made, because the App looks for
  // them at creation. The fades start inactive so that a test can see the switch activate them.
  void SetUp() override {
    AppTest::SetUp();
    UseTable({});
    auto* cam = eng::GameObject::Create("Main Camera");
    // The App finds the camera through this tag.
    cam->setTag("MainCamera");
    cam->AddComponent<eng::Camera>();
    control = cam->AddComponent<FakeCameraControl>();
    control->fade = eng::GameObject::Create("Fade");
    control->fade->SetActive(false);
    control->tutorialFade = eng::GameObject::Create("TutorialFade");
    control->tutorialFade->SetActive(false);
    app = MakeApp();
  }
  FakeCameraControl* control = nullptr;
  App* app = nullptr;
};

TEST_F(CameraTest, MainSwitchFreezesFadesAndBlocksClicksAfterThePhysicsStep) {
  EXPECT_EQ(app->mainCameraControl.get(), control);
  app->EnableDisableCamera(true);
  EXPECT_TRUE(control->fade->activeSelf());
  EXPECT_TRUE(control->isReplace);
  EXPECT_FALSE(control->lastFadeForward);
  EXPECT_FALSE(control->collider) << "the collider waits for the next physics step";
  // A few frames give the physics step time to pass, after which the collider takes its new state.
  RunFrames(3);
  EXPECT_TRUE(control->collider);

  // Switching back reverses all three effects: the freeze ends at once, the fade plays forward,
  // and the collider follows after the physics step.
  app->EnableDisableCamera(false);
  EXPECT_FALSE(control->isReplace);
  EXPECT_TRUE(control->lastFadeForward);
  RunFrames(3);
  EXPECT_FALSE(control->collider);
}

TEST_F(CameraTest, VariantsLeaveOutFreezeOrFade) {
  app->EnableDisableCamera(true, false);
  EXPECT_FALSE(control->isReplace) << "the freeze flag is written only with replace";
  EXPECT_EQ(control->fadePlays, 1);
  // The second argument changes its meaning with the form of the call. Alone, false leaves out the
  // freeze and the fade still plays. Followed by a third argument, the same false leaves out the
  // fade while the freeze is applied.
  app->EnableDisableCamera(true, false, true);
  EXPECT_TRUE(control->isReplace);
  EXPECT_EQ(control->fadePlays, 1) << "no fade without withFade";
  RunFrames(3);
  EXPECT_TRUE(control->collider);

  app->EnableDisableFade(true);
  EXPECT_FALSE(control->lastFadeForward);
  app->TutorialDisableCamera(true, false);
  EXPECT_TRUE(control->tutorialFade->activeSelf());
  EXPECT_TRUE(control->lastTutorialForward);
}

TEST_F(CameraTest, CameraJoiningLaterIsFoundAtTheFirstSwitch) {
  // The fixture has already made a camera, so the engine is reset to get an App without one. The
  // language table and the configuration are supplied again afterwards, and the fixture's control
  // and app must not be used from here on.
  eng::Engine::Reset(true);
  UseTable({});
  eng::Resources::AddText("dataJSON/game", "{}");
  App* early = MakeApp();
  EXPECT_FALSE(early->mainCameraControl);
  early->EnableDisableCamera(true);  // no camera: nothing to switch, nothing breaks
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->AddComponent<eng::Camera>();
  auto* late = cam->AddComponent<FakeCameraControl>();
  // The control is looked up again when a switch finds none, so a camera that joins after the App
  // still gets frozen.
  early->EnableDisableCamera(true);
  EXPECT_TRUE(late->isReplace);
}

// ---- Unit search ----

TEST_F(AppTest, UnitFilters) {
  using B = IReplace::BlockState;
  struct Case {
    F filter;
    bool cantClick, needCollect;
    B block;
    int level, productLevel;
    bool holds;
  };
  // NULL_ and UNFINISHED accept a unit in any state, so their rows use unfavourable ones. FREE has
  // three conditions and one failing row for each: not clickable, something to collect, placement
  // not FREE. BLOCKED and FROZEN are different states, and the BLOCKED filter refuses a frozen
  // unit.
  const Case cases[] = {
      {F::NULL_, true, true, B::FROZEN, 0, 0, true},          {F::UNFINISHED, true, true, B::BLOCKED, 0, 0, true},
      {F::FREE, false, false, B::FREE, 1, 1, true},           {F::FREE, true, false, B::FREE, 1, 1, false},
      {F::FREE, false, true, B::FREE, 1, 1, false},           {F::FREE, false, false, B::FROZEN, 1, 1, false},
      {F::COLLECTED, false, true, B::FREE, 1, 1, true},       {F::COLLECTED, false, true, B::BLOCKED, 1, 1, false},
      {F::BUSY, true, false, B::FREE, 1, 1, true},            {F::BUSY, true, false, B::FROZEN, 1, 1, false},
      {F::BLOCKED, false, false, B::BLOCKED, 1, 1, true},     {F::BLOCKED, false, false, B::FROZEN, 1, 1, false},
      {F::UNIT_LVL_NOT_ZERO, false, false, B::FREE, 1, 1, true}, {F::UNIT_LVL_NOT_ZERO, false, false, B::FREE, 0, 1, false},
      {F::UNIT_LVL_ZERO, false, false, B::FREE, 0, 1, true},  {F::UNIT_PRODUCT_LVL, false, false, B::FREE, 3, 3, true},
      {F::UNIT_PRODUCT_LVL, false, false, B::FREE, 2, 3, false},
  };
  UseTable({});
  App* app = MakeApp();
  // One unit serves all the rows, so every row writes each of the fields below; a value left over
  // from the previous row could otherwise decide the result.
  FakeUnit* unit = Place("10");
  for (const auto& c : cases) {
    unit->cantClick = c.cantClick;
    unit->needCollect = c.needCollect;
    unit->level = c.level;
    unit->openProductLevel = c.productLevel;
    RepOf(unit)->state = c.block;
    EXPECT_EQ(app->CheckUnit(unit, RepOf(unit), c.filter, ""), c.holds) << App::ToString(c.filter) << " case "
                                                                          << (&c - cases);
  }
  // The two recipe filters are opposites for the same target: a unit that makes "20" is enough for
  // "20" and not enough for "21".
  unit->recipe = "20";
  EXPECT_TRUE(app->CheckUnit(unit, RepOf(unit), F::UNIT_LVL_ENOUGH, "20"));
  EXPECT_FALSE(app->CheckUnit(unit, RepOf(unit), F::UNIT_LVL_NOT_ENOUGH, "20"));
  EXPECT_TRUE(app->CheckUnit(unit, RepOf(unit), F::UNIT_LVL_NOT_ENOUGH, "21"));
}

TEST_F(AppTest, SearchTriesEveryIdWithOneStepBeforeTheNext) {
  UseTable({});
  App* app = MakeApp();
  FakeUnit* busy10 = Place("10");
  busy10->cantClick = true;
  FakeUnit* ripe20 = Place("20");
  ripe20->needCollect = true;
  std::string told;
  // The steps are the outer loop and the ids the inner one. COLLECTED is tried on 10 and then on
  // 20, where it matches, before BUSY is tried at all. With the loops the other way round, the
  // busy unit of id 10 would win.
  std::vector<App::findUnitArg> steps{{F::COLLECTED, {}, [&](const std::string& s) { told = s; }}, {F::BUSY, {}, {}}};
  EXPECT_EQ(app->ChooseUnitBySids({"10", "20"}, steps, ""), ripe20);
  EXPECT_EQ(told, "20");
  // The winning id is also kept in the App as a number, while the step's callback received it as
  // text.
  EXPECT_EQ(app->sid, 20);
}

TEST_F(AppTest, FurtherFiltersMustAllHold) {
  UseTable({});
  App* app = MakeApp();
  FakeUnit* a = Place("10");
  a->level = 0;
  FakeUnit* b = Place("10");
  b->level = 2;
  b->openProductLevel = 3;
  FakeUnit* c = Place("10");
  c->level = 3;
  c->openProductLevel = 3;
  // All three units pass FREE, and the added filters decide: a fails at level 0, b passes that but
  // has level 2 against a product level of 3, and c passes both with 3 and 3.
  std::vector<App::findUnitArg> steps{{F::FREE, {F::UNIT_LVL_NOT_ZERO, F::UNIT_PRODUCT_LVL}, {}}};
  EXPECT_EQ(app->ChooseUnitBySids({"10"}, steps, ""), c);
  EXPECT_EQ(steps[0].ToString(), "argEnum:FREE addArg0:UNIT_LVL_NOT_ZERO addArg1:UNIT_PRODUCT_LVL del:null");
}

TEST_F(AppTest, SearchFallsBackToTheFirstIdsObject) {
  UseTable({});
  App* app = MakeApp();
  FakeUnit* blocked = Place("10");
  RepOf(blocked)->state = IReplace::BlockState::BLOCKED;
  std::vector<App::findUnitArg> steps{{F::FREE, {}, {}}};
  // No step accepts a blocked unit, so the search falls back to an object of the first id whatever
  // its state. The caller still gets something to point at, and null remains for an id with no
  // unit or an empty list.
  EXPECT_EQ(app->ChooseUnitBySids({"10", "20"}, steps, ""), blocked);
  EXPECT_EQ(app->ChooseUnitBySids({"30"}, steps, ""), nullptr);
  EXPECT_EQ(app->ChooseUnitBySids({}, steps, ""), nullptr);
  // An inactive unit is not searched.
  blocked->gameObject()->SetActive(false);
  EXPECT_EQ(app->ChooseUnitBySids({"10"}, steps, ""), nullptr);
}

TEST_F(AppTest, BaseFindUnitOrder) {
  UseTable({});
  MakeApp();
  FakeUnit* busy = Place("10");
  busy->cantClick = true;
  FakeUnit* ripe = Place("20");
  ripe->needCollect = true;
  FakeUnit* idle = Place("30");
  // The search covers the whole scene and not just the unit it is called on: the busy caller has
  // the first id in the list and is still passed over. The flag only changes which state is tried
  // first.
  EXPECT_EQ(busy->FindUnit({"10", "20", "30"}, true, ""), ripe) << "collect first";
  EXPECT_EQ(busy->FindUnit({"10", "20", "30"}, false, ""), idle) << "free first";
}

TEST_F(AppTest, HelpSkipsMissionHousesForTheFourMaterials) {
  eng::Resources::AddText("dataJSON/game", R"({"storage":{"30":{"type":"Missionhouse"},"10":{"type":"Building"}}})");
  UseTable({});
  App* app = MakeApp();
  Place("30");
  FakeUnit* building = Place("10");
  std::vector<std::string> sids{"30", "10"};
  // The list is passed by reference and edited: for target "2" the id 30 is dropped because its
  // type is Missionhouse. A caller that needs its original list has to keep a copy.
  EXPECT_EQ(app->FindUnitFromHelp(sids, false, "2", "", nullptr), building);
  EXPECT_EQ(sids, std::vector<std::string>{"10"});

  std::vector<std::string> other{"30", "10"};
  // Target "3" is not one of the four materials, so the list stays as it is and its first id wins.
  EXPECT_EQ(app->FindUnitFromHelp(other, false, "3", "", nullptr)->GetSid(), "30");

  // An id the configuration lacks is kept, with a warning, instead of breaking the help.
  std::vector<std::string> unknown{"99", "10"};
  EXPECT_EQ(app->FindUnitFromHelp(unknown, false, "43", "", nullptr), building);
  EXPECT_TRUE(Logged("which \"storage\" lacks"));
}

TEST_F(AppTest, HelpAsksFieldsWithTheirOwnSearch) {
  UseTable({});
  App* app = MakeApp();
  FakeUnit* field = Place("160");
  field->field = true;
  std::vector<std::string> sids{"160"};
  EXPECT_EQ(app->FindUnitFromHelp(sids, false, "10", "", nullptr), field);
  // Exactly one call shows that the field's own NewFindUnit did the search.
  EXPECT_EQ(field->newFindCalls, 1);
  std::vector<std::string> none{"999"};
  EXPECT_EQ(app->FindUnitFromHelp(none, false, "10", "", nullptr), nullptr);
}

TEST_F(AppTest, ZooCatIsTheLastOne) {
  UseTable({});
  App* app = MakeApp();
  EXPECT_EQ(app->FindCatInZooIsland(), nullptr);
  FakeUnit* first = Place("2199");
  first->zooCat = true;
  FakeUnit* second = Place("2199");
  second->zooCat = true;
  // An ordinary unit placed last shows that being the latest is not enough; the result is the last
  // among the zoo cats.
  Place("10");
  EXPECT_EQ(app->FindCatInZooIsland(), second);
}

// ---- Open map resources ----

TEST_F(AppTest, OpenResources) {
  UseTable({});
  App* app = MakeApp();
  FakeUnit* near = Place("600", 1);
  FakeUnit* far = Place("600", 2);
  FakeUnit* odd = Place("stump", 3);
  // The far unit goes in first, so finding the near one later cannot be a result of the order of
  // insertion.
  app->AddOpenResource(far);
  app->AddOpenResource(near);
  app->AddOpenResource(odd);  // not an item id: ignored
  // Both accepted units share the key 600, so the map has one entry with two units under it.
  EXPECT_EQ(app->openMapResources.size(), 1u);

  EXPECT_TRUE(app->IsResourceOpen(near));
  // A unit counts as open only if both its id and its placement match: this one has id 600 with an
  // unlisted placement, and the next has placement 1 under the unlisted id 601.
  FakeUnit* closed = Place("600", 7);
  EXPECT_FALSE(app->IsResourceOpen(closed));
  EXPECT_FALSE(app->IsResourceOpen(Place("601", 1)));

  // The help's order: nearest first (here: lower placement id).
  EXPECT_EQ(app->GetOpenResource(600), near);
  // An id without open units, here 601, is passed over and the search goes on to the next one.
  EXPECT_EQ(app->GetOpenResource(std::vector<int>{601, 600}), near);

  app->RemoveOpenResource(near);
  EXPECT_EQ(app->GetOpenResource(600), far);
  app->RemoveOpenResource(far);
  EXPECT_EQ(app->GetOpenResource(600), nullptr);
  EXPECT_EQ(app->openMapResources.count(600), 0u) << "the last removal drops the id";
}

TEST_F(AppTest, DestroyedResourceInTheListIsReportedNotFollowed) {
  UseTable({});
  App* app = MakeApp();
  FakeUnit* gone = Place("600", 1);
  FakeUnit* here = Place("600", 2);
  app->AddOpenResource(gone);
  app->AddOpenResource(here);
  // The list is not told about the destruction, so it keeps an entry whose unit is gone.
  eng::Destroy(gone->gameObject());
  RunFrames(1);
  // The dead entry comes first in the list, and the check answers false and logs, although the
  // unit asked about is listed. GetOpenResource gets past the same entry and returns the living
  // unit.
  EXPECT_FALSE(app->IsResourceOpen(here));
  EXPECT_TRUE(Logged("FurryCollect: error in resource check!"));
  EXPECT_EQ(app->GetOpenResource(600), here);
}

// ---- Dialogs and the resumed help ----

class DialogTest : public CameraTest {
 protected:
  // Builds on the camera fixture because the dialogs also switch the camera. The table replaces
  // the empty one set there, so each text expected below can be traced to its key.
  void SetUp() override {
    CameraTest::SetUp();
    UseTable({{"flash:1382952379765", "Shop"},
              {"flash:1450171918326", "Busy %s "},
              {"flash:1382952380330", "Not enough"},
              {"flash:1467290009853", "No manure"},
              {"flash:1382952380298", "OK"},
              {"flash:1406209151924", "Manure"}});
    // The scene's registry with the shared choice dialog already made.
    wm = eng::GameObject::Create("WindowManager")->AddComponent<WindowManager>();
    auto* dialogGo = eng::GameObject::Create("HoldWindow", wm->gameObject());
    dialogGo->SetActive(false);
    dialog = dialogGo->AddComponent<HoldWindow>();
    dialog->titleWindow = eng::GameObject::Create("Title", dialogGo)->AddComponent<eng::ui::Label>();
    dialog->descriptionText = eng::GameObject::Create("Message", dialogGo)->AddComponent<eng::ui::Label>();
    // The dialog is registered under its name, so the App uses this one and the tests can read its
    // labels and buttons.
    wm->windowsInRoot["HoldWindow"] = eng::Handle<Window>(dialog);
    // These two records live outside the scene, so they are emptied here to keep the openings of
    // one test out of the next.
    Helper::Instance()->shopHelps.clear();
    PurchaseWindow::ForgetOpenings();
  }
  // What the dialog shows now.
  ChoiceDialog Shown() const {
    ChoiceDialog d{dialog->titleWindow->text(), dialog->descriptionText->text(), dialog->sid, {}};
    for (const ButtonHoldWindow& b : dialog->buttons) d.buttons.push_back({b.Title, static_cast<int>(b.handlerArg)});
    return d;
  }
  // Sends the answer through the dialog's own Click, the way a pressed button would, so the
  // handler given by the App runs.
  void CloseWith(int buttonID) { dialog->Click(static_cast<SimpleArgs::button>(buttonID)); }
  const std::vector<std::string>& ShopSids() const { return Helper::Instance()->shopHelps; }
  // Describes the last opening as view|title|source and repeats it once per opening. Comparing
  // with a list of one entry therefore checks both the content and that there was a single
  // opening.
  std::vector<std::string> Purchases() const {
    const PurchaseWindow& p = *PurchaseWindow::instance();
    const std::string last = p.lastView + "|" + p.lastTitle + "|" + p.lastSource;
    return p.opened ? std::vector<std::string>(p.opened, last) : std::vector<std::string>{};
  }
  WindowManager* wm = nullptr;
  HoldWindow* dialog = nullptr;
};

TEST_F(DialogTest, HoldWindowLeadsToTheShopOnlyByItsButton) {
  app->CreateHoldWindow("25");
  EXPECT_TRUE(control->isReplace);
  const ChoiceDialog shown = Shown();
  EXPECT_EQ(shown.title, "Shop");
  // The text is "Busy %s " in the table; the placeholder and the spaces around it do not reach the
  // screen.
  EXPECT_EQ(shown.message, "Busy");
  EXPECT_EQ(shown.spriteID, "25");
  ASSERT_EQ(shown.buttons.size(), 1u);
  EXPECT_EQ(shown.buttons[0].title, "Shop");
  EXPECT_EQ(shown.buttons[0].buttonID, DialogButton::SHOP);

  // Closing without the shop button must not ask for the shop. The dialog is then opened a second
  // time, and its button passes on the item's sid.
  CloseWith(DialogButton::CANCEL);
  EXPECT_TRUE(ShopSids().empty());
  app->CreateHoldWindow("25");
  CloseWith(DialogButton::SHOP);
  EXPECT_EQ(ShopSids(), std::vector<std::string>{"25"});
}

TEST_F(DialogTest, FertiliserDialogClosedAnyWayOpensThePurchase) {
  app->CreatePurchaseManureWindow();
  EXPECT_FALSE(control->isReplace) << "the camera goes off 0.1 seconds later";
  RunSeconds(0.15);
  EXPECT_TRUE(control->isReplace);
  const ChoiceDialog shown = Shown();
  EXPECT_EQ(shown.title, "Not enough");
  EXPECT_EQ(shown.message, "No manure");
  EXPECT_EQ(shown.spriteID, "");
  ASSERT_EQ(shown.buttons.size(), 1u);
  EXPECT_EQ(shown.buttons[0].buttonID, DialogButton::OK);

  // The camera is switched back on first, so that the frozen state checked at the end has to come
  // from the purchase window.
  app->EnableDisableCamera(false);
  CloseWith(DialogButton::CANCEL);  // the close control
  EXPECT_EQ(Purchases(), std::vector<std::string>{"Ea_Fertilizer|Manure|"});
  RunSeconds(0.15);
  EXPECT_TRUE(control->isReplace);
}

TEST_F(DialogTest, CloseAfterTheSceneEndedDoesNothing) {
  app->CreateHoldWindow("25");
  // The dialog belongs to the window manager and outlives the App, so its handler can still be
  // called. It has to notice that the App is gone instead of using it.
  eng::Destroy(app->gameObject());
  RunFrames(1);
  CloseWith(DialogButton::SHOP);
  EXPECT_TRUE(ShopSids().empty());
}

TEST_F(AppTest, PendingHelpResumesOneSecondAfterTheFirstFrameAndIsCleared) {
  // The id is stored before the App exists, as it would be when left behind by an earlier scene.
  HelpBuffer::Instance()->Sid = "10";
  HelpSearches searches;
  UseTable({});
  MakeApp();
  RunSeconds(0.5);
  EXPECT_TRUE(searches.ended.empty());
  // Together with the first wait this makes 1.1 seconds, just past the delay of one second.
  RunSeconds(0.6);
  // Nothing on this bare island makes or sells it: the search ends finding nothing.
  EXPECT_EQ(searches.ended, (std::vector<std::pair<std::string, bool>>{{"10", false}}));
  // The stored id has to be emptied, or the next scene would start the same search again.
  EXPECT_EQ(HelpBuffer::Instance()->Sid, "");
}

}  // namespace
}  // namespace sky::test
