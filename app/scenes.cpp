#include "app/scenes.h"

#include "core/settings.h"
#include "core/web_request_post.h"
#include "engine/log.h"
#include "engine/resources.h"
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

bool Start(const StartOptions& options) {
  bool ok = eng::Resources::SetRoot(options.assets);
  if (!ok) eng::log::error("No built-in resources at " + options.assets);
  if (!options.settingsFile.empty() && !sky::GameSettings::LoadFile(options.settingsFile)) ok = false;
  for (auto& kv : options.settings) {
    auto eq = kv.find('=');
    if (eq == std::string::npos || !sky::GameSettings::Override(kv.substr(0, eq), kv.substr(eq + 1))) {
      eng::log::error("Bad setting '" + kv + "' (want key=value with a known key)");
      ok = false;
    }
  }
  return ok;
}

void Stop() { sky::WebRequestPost::Shutdown(); }

}  // namespace sky::app
