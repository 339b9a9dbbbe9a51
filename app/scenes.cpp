#include "app/scenes.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace sky::app {
namespace {

// A small scene that shows the loop is alive: a spinner turning and a line every game second.
struct DemoSpinner : eng::Component {
  int seconds = 0;
  void Start() override { StartCoroutine(Beat(), "beat"); }
  void Update() override {
    auto* go = gameObject();
    auto e = go->localEulerAngles();
    e.z += 90.0f * eng::Time::deltaTime();
    go->setLocalEulerAngles(e);
  }
  eng::Routine Beat() {
    for (;;) {
      co_await eng::Wait(1.0);
      ++seconds;
      eng::log::info("demo: " + std::to_string(seconds) + " s");
    }
  }
};

std::vector<std::string>& names() {
  static std::vector<std::string> n;
  return n;
}

void add(const std::string& name, eng::SceneManager::Builder b) {
  eng::SceneManager::Register(name, std::move(b));
  names().push_back(name);
}

}  // namespace

void RegisterScenes() {
  names().clear();
  add("Demo", [](eng::Scene&) { eng::GameObject::Create("Spinner")->AddComponent<DemoSpinner>(); });
}

std::vector<std::string> SceneNames() { return names(); }

}  // namespace sky::app
