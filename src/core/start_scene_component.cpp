#include "core/start_scene_component.h"

#include <boost/json/value.hpp>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace sky {

std::optional<SceneConfigurator::SceneConfigurator>& SceneConfiguratorResource::_sceneConfig() {
  static std::optional<SceneConfigurator::SceneConfigurator> config;
  return config;
}

const SceneConfigurator::SceneConfigurator& SceneConfiguratorResource::SceneConfig() {
  auto& config = _sceneConfig();
  if (config) return *config;
  config.emplace();
  if (!eng::Resources::Exists(Path)) {
    eng::log::warning(std::string("SceneConfiguratorResource: no ") + Path + "; using the JSON serializer");
    return *config;
  }
  auto doc = eng::Resources::LoadJson(Path);
  const boost::json::value* type = doc ? eng::json::find(*doc, "SerializableType") : nullptr;
  if (type && type->is_int64() && type->as_int64() >= 1 && type->as_int64() <= 2)
    config->SerializableType = static_cast<int>(type->as_int64());
  else
    eng::log::error(std::string("SceneConfiguratorResource: ") + Path +
                    " has no usable SerializableType; using the JSON serializer");
  return *config;
}

void SceneConfiguratorResource::Reset() { _sceneConfig().reset(); }

StartSceneComponent::Services& StartSceneComponent::services() {
  static Services s;
  return s;
}

void StartSceneComponent::Awake() {
  if (services().createDataStore) services().createDataStore(SceneConfiguratorResource::SceneConfig().SerializableType);
  gameObject()->DontDestroyOnLoad();
  if (services().sceneLoad)
    sceneLoadToken_ =
        services().sceneLoad().Add(eng::HandlerKey{this, "LoadManagerOnSceneLoad"}, [this] { LoadManagerOnSceneLoad(); });
}

void StartSceneComponent::OnApplicationPause(bool paused) {
  if (paused && services().writeAllData) services().writeAllData();
}

void StartSceneComponent::OnDestroy() {
  if (sceneLoadToken_ && services().sceneLoad) services().sceneLoad().Remove(sceneLoadToken_);
  sceneLoadToken_ = 0;
}

void RegisterStartSceneComponents() { eng::ComponentTypes::Register<StartSceneComponent>(); }

}  // namespace sky
