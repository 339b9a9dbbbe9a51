#pragma once
// Scenes: named trees of objects, registered with a builder and loaded by name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"

namespace eng {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }
  // Live scenes run their objects; a scene being loaded in the background is not live yet.
  bool isLive() const { return live_; }
  std::size_t rootCount() const { return roots_.size(); }
  GameObject* root(std::size_t i) const { return roots_[i].get(); }
  std::vector<GameObject*> roots() const;
  // By name, or by path "Root/Child"; inactive objects included when asked.
  GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;

 private:
  friend class GameObject;
  friend class detail::World;
  std::string name_;
  bool live_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// A background scene load. Progress climbs to 0.9 while loading, stays there while activation is
// held back, and reaches 1 with isDone once the new scene has replaced the old one.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  std::string sceneName;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(std::string_view name);
  // Replaces the active scene at the end of this frame.
  static void LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene* GetActiveScene();
  static std::string ActiveSceneName();
  // The scene that holds objects surviving scene loads.
  static Scene* PersistentScene();
  // Frames a background load takes before it is ready (so progress can be seen).
  static void SetLoadFrames(int frames);
  // Raised after a scene has gone live.
  static Event<Scene&>& sceneLoaded();
};

// Look-ups over the live scenes.
GameObject* FindObject(std::string_view nameOrPath);  // active objects only
void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = false);
void ForEachComponent(const std::function<void(Component&)>& fn, bool includeInactive = false);
// A search of the live scenes' components (inactive ones included) that goes on where it stopped:
// components attached later come after the ones already seen, so a manager's look-up in a scene
// that lacks it reads only the newcomers. It starts over when a scene goes live, an object moves
// to another scene or the registry is compacted.
struct ComponentScan {
  std::uint64_t epoch = ~std::uint64_t{0};
  std::size_t next = 0;
};
// The first component from where SCAN stopped for which MATCH holds (SCAN stays on it), or null.
Component* ScanLiveComponents(ComponentScan& scan, bool (*match)(const Component&));

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  ForEachComponent(
      [&](Component& c) {
        if (!found)
          if (auto* t = dynamic_cast<T*>(&c)) found = t;
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  ForEachComponent(
      [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
      },
      includeInactive);
  return out;
}

}  // namespace eng
