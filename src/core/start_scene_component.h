#pragma once
// The run-long component of the loader scene that owns the file store of data objects, and the
// data asset that chooses the store's serializer.
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

namespace SceneConfigurator {

// The data asset: one field, the serializer choice (0 none, 1 Protocol Buffers, 2 JSON).
struct SceneConfigurator {
  static constexpr int kJson = 2;
  int SerializableType = kJson;
};

}  // namespace SceneConfigurator

class SceneConfiguratorResource {
 public:
  static constexpr const char* Path = "SceneConfigs/SceneConfigsCore.SceneConfigurator.SceneConfigurator";
  // The configurator asset, read from Path on first use and kept; the JSON choice (logged) when
  // the resource is missing or unreadable.
  static const SceneConfigurator::SceneConfigurator& SceneConfig();
  // Forgets the kept asset (tests).
  static void Reset();

 private:
  static std::optional<SceneConfigurator::SceneConfigurator>& _sceneConfig();
};

class StartSceneComponent : public eng::Component {
  SKY_COMPONENT(StartSceneComponent)

 public:
  static constexpr const char* FirstInitSceneName = "PreGameScene";
  bool IsInitialised = false;

  void LoadManagerOnSceneLoad() { IsInitialised = true; }
  void LoadManagersFromPregame() {}
  void LoadManagersAfterStart() {}
  void InitFirst() {}
  void InitEverySceneLoad() {}
  void ManagersInit() {}

  void Awake() override;
  void Start() override {}
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  eng::EventToken sceneLoadToken_ = 0;
};

void RegisterStartSceneComponents();

}  // namespace sky
