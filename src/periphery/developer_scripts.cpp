/*
 * Tries single features by hand and reports mostly through the log. BuildDeveloperScene puts the
 * scripts on named objects; from there they act at their start, on a key or on a call such as
 * OnClick. The scripts are independent of each other, except that User looks up the objects
 * "Parent" and "Child" by name.
 */
#include "periphery/developer_scripts.h"

#include "core/lzip.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/input/pointer.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "periphery/cuter_engine.h"
#include "periphery/state_machine_unit_test.h"
#include "progression/helper.h"
#include "save/user_controller.h"
#include "social/social_networking.h"

namespace sky {

// ---- SyncTest ----

void SyncTest::Update() {
#ifndef NDEBUG
  // Q and S only log a packed request, while W calls the real one and is skipped when there is no
  // SocialNetworking.
  if (eng::Input::GetKeyUp(eng::Key::Q)) StartCoroutine(StartSync(), "StartSync");
  if (eng::Input::GetKeyUp(eng::Key::W))
    if (SocialNetworking* social = SocialNetworking::instance()) social->GetSyncInfoFromServerWebRequest();
  if (eng::Input::GetKeyUp(eng::Key::S)) StartCoroutine(PopSync(), "PopSync");
#endif
}

// Packs the link request and logs it without sending it. A missing user or platform id goes in as
// an empty text, so the packing can be tried before any login.
eng::Routine SyncTest::StartSync() {
  eng::log::info("Start SYNC");
  const UserController* uc = UserController::instance();
  const SocialNetworking* social = SocialNetworking::instance();
  const RequestFields request{{"ctr", "user"},
                              {"act", "link"},
                              {"uID", uc ? uc->userID : std::string()},
                              {"fk", social && social->platformId ? *social->platformId : std::string()}};
  eng::log::info(WebRequestPost::DataPacker(request));
  // With no wait in the body, this statement is what makes the function a coroutine that
  // StartCoroutine can take.
  co_return;
}

eng::Routine SyncTest::PopSync() {
  const RequestFields request{{"ctr", "sync"}, {"act", "pop"}, {"uID", kTestUserId}};
  eng::log::info(WebRequestPost::DataPacker(request));
  co_return;
}

// ---- ZipDataSendTest ----

void ZipDataSendTest::Start() {
  // "pay" carries the stored "vip" number, 0 when none is stored, and "data" the compressed sample
  // text.
  const RequestFields fields{{"ctr", "statistics"},
                             {"act", "test"},
                             {"uID", eng::Device::UniqueId()},
                             {"pay", std::to_string(eng::Prefs::GetInt("vip", 0))},
                             {"data", LZip::Zip(kText)}};
  StartCoroutine(Wait(WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_)), "Wait");
}

// Polls the request until it reports its end, logging "Wait" once per round. The shared pointer is
// taken by value, so the coroutine holds the result alive after Start has returned.
eng::Routine ZipDataSendTest::Wait(std::shared_ptr<WebRequestResult> request) {
  eng::log::info("Start");
  while (!request->finish()) {
    eng::log::info("Wait");
    co_await eng::Wait(WebRequestPost::WAIT);
  }
  eng::log::info("Call");
  eng::log::info(eng::log::cut(request->resultString()));
}

// ---- The small checks ----

void StatisticControllerTest::Start() { eng::log::info(LZip::Zip(zipString)); }

void TweenCheckScript::Start() { eng::Tweens::PunchPosition(gameObject(), {0, 1, 0}, 2.f); }

void testTips::Help(const std::string& sid) { Helper::ItemDoubleHelp(sid); }

void Parent::MyToString() { eng::log::warning("Parent"); }

// An object that is absent or has no Parent component is passed over. MyToString is virtual, but
// Child does not override it, so the logged text is "Parent" for either object.
void User::Start() {
  for (const char* name : {"Parent", "Child"})
    if (eng::GameObject* go = eng::FindObject(name))
      if (Parent* p = go->GetComponent<Parent>()) p->MyToString();
}

// Appends the label's text to the scene name: "3" gives "Editor_Island3", and without a label the
// plain "Editor_Island" is asked for. The name is checked first, so an unknown one only leaves a
// warning.
void LoadScene::OnClick() {
  const std::string scene = "Editor_Island" + (levelNum ? levelNum->text() : std::string());
  if (!eng::SceneManager::IsRegistered(scene)) {
    eng::log::warning("LoadScene: there is no scene " + eng::log::cut(scene) + "; nothing is loaded");
    return;
  }
  eng::SceneManager::LoadScene(scene);
}

void BuildDeveloperScene() {
  eng::GameObject::Create("StateMachineUnitTest")->AddComponent<StateMachineUnitTest>();
  // Uses the text that ZipDataSendTest posts, so the logged compression can be compared with the
  // posted data.
  eng::GameObject::Create("StatisticControllerTest")->AddComponent<StatisticControllerTest>()->zipString =
      ZipDataSendTest::kText;
  eng::GameObject::Create("ZipDataSendTest")->AddComponent<ZipDataSendTest>();
  eng::GameObject::Create("TweenCheckScript")->AddComponent<TweenCheckScript>();
  eng::GameObject::Create("SyncTest")->AddComponent<SyncTest>();
  // The names "Parent" and "Child" must stay as they are, since User::Start finds the objects by
  // them.
  eng::GameObject::Create("Parent")->AddComponent<Parent>();
  eng::GameObject::Create("Child")->AddComponent<Child>();
  eng::GameObject::Create("User")->AddComponent<User>();
  eng::GameObject::Create("LoadScene")->AddComponent<LoadScene>();
  eng::GameObject::Create("testTips")->AddComponent<testTips>();
  // These five share one object, as they have no start or update code of their own.
  auto* placeholders = eng::GameObject::Create("Placeholders");
  placeholders->AddComponent<ObjectGenerator>();
  placeholders->AddComponent<FakeGuiClick>();
  placeholders->AddComponent<RequireToAttach>();
  placeholders->AddComponent<RequireAttached>();
  placeholders->AddComponent<Enums>();
}

}  // namespace sky
