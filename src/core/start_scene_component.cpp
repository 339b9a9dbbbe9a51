/*
 * Installs the run's data serializer and has every data object written when the application
 * pauses. Awake takes the serializer choice from SceneConfig, which reads the asset once and keeps
 * the result, then makes its object outlive scene loads and subscribes to the scene-load event.
 * OnDestroy ends that subscription.
 */
#include "core/start_scene_component.h"

#include <boost/json/value.hpp>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "save/data_objects.h"
#include "save/user_controller.h"

namespace sky {

// An empty optional means the asset has not been read yet, which is the state Reset returns to.
std::optional<SceneConfigurator::SceneConfigurator>& SceneConfiguratorResource::_sceneConfig() {
  static std::optional<SceneConfigurator::SceneConfigurator> config;
  return config;
}

const SceneConfigurator::SceneConfigurator& SceneConfiguratorResource::SceneConfig() {
  auto& config = _sceneConfig();
  if (config) return *config;
  // Filled with the JSON default before anything can fail, so a missing or bad asset is logged on
  // the first call and later calls return the kept default.
  config.emplace();
  if (!eng::Resources::Exists(Path)) {
    eng::log::warning(std::string("SceneConfiguratorResource: no ") + Path + "; using the JSON serializer");
    return *config;
  }
  auto doc = eng::Resources::LoadJson(Path);
  const boost::json::value* type = doc ? eng::json::find(*doc, "SerializableType") : nullptr;
  // Only 1 and 2 pass: a 0 in the asset, though a listed choice, is logged as unusable and leaves
  // 2 in force.
  if (type && type->is_int64() && type->as_int64() >= 1 && type->as_int64() <= 2)
    config->SerializableType = static_cast<int>(type->as_int64());
  else
    eng::log::error(std::string("SceneConfiguratorResource: ") + Path +
                    " has no usable SerializableType; using the JSON serializer");
  return *config;
}

void SceneConfiguratorResource::Reset() { _sceneConfig().reset(); }

void StartSceneComponent::Awake() {
  namespace data = Core::DataManagement;
  // Made once for the run; a second loader scene keeps the first serializer.
  if (!data::SerializedController::Current()) {
    // A throw leaves no current serializer; Awake still subscribes, and a later loader scene tries
    // again.
    try {
      data::SerializedController::SetCurrent(std::make_unique<data::SerializedController>(
          static_cast<Core::SceneConfigurator::SerializableType>(SceneConfiguratorResource::SceneConfig().SerializableType)));
    } catch (const std::exception& e) {
      eng::log::error(std::string("StartSceneComponent: no data serializer: ") + e.what());
    }
  }
  gameObject()->DontDestroyOnLoad();
  sceneLoadToken_ =
      UserController::SceneLoad().Add(eng::HandlerKey{this, "LoadManagerOnSceneLoad"}, [this] { LoadManagerOnSceneLoad(); });
}

void StartSceneComponent::OnApplicationPause(bool paused) {
  if (paused) Core::DataManagement::DataController::Instance().WriteAll();
}

void StartSceneComponent::OnDestroy() {
  // The handler captures this component, so it must not stay registered after the component is
  // gone.
  if (sceneLoadToken_) UserController::SceneLoad().Remove(sceneLoadToken_);
  sceneLoadToken_ = 0;
}

void RegisterStartSceneComponents() { eng::ComponentTypes::Register<StartSceneComponent>(); }

}  // namespace sky
