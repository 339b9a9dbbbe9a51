#pragma once
// The one helper behind every manager's instance():
//   SceneInstance<T>::Get()           finds T in the live scenes on first use, keeps it until destroyed
//   SceneInstance<T>::GetOrCreate(n)  the same, creating an object named n with T when none exists
//   Lazy<T>::Get()                    a plain manager created on first use (reset with the engine)
// Creation under a lock where the game asks for it: LockedLazy<T>.
#include <memory>
#include <mutex>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace eng {

template <class T>
class SceneInstance {
 public:
  static T* Get() {
    T* p = handle().get();
    if (!p) {
      // Scenes without this manager ask for it every frame: only the components new since the
      // last look-up are read.
      Component* c = ScanLiveComponents(scan(), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
      p = c ? static_cast<T*>(c) : nullptr;
      handle() = Handle<T>(p);
    }
    return p;
  }
  static T* GetOrCreate(const std::string& objectName, bool surviveSceneLoads = false) {
    T* p = Get();
    if (!p) {
      auto* go = GameObject::Create(objectName);
      if (surviveSceneLoads) go->DontDestroyOnLoad();
      p = go->AddComponent<T>();
      handle() = Handle<T>(p);
    }
    return p;
  }
  static void Set(T* p) { handle() = Handle<T>(p); }
  static bool Exists() { return handle().get() != nullptr; }

 private:
  static Handle<T>& handle() {
    static Handle<T> h;
    return h;
  }
  static ComponentScan& scan() {
    static ComponentScan s;
    return s;
  }
};

template <class T>
class Lazy {
 public:
  static T& Get() {
    auto& p = ptr();
    if (!p) {
      p = std::make_unique<T>();
      registerReset();
    }
    return *p;
  }
  static bool Exists() { return ptr() != nullptr; }
  static void Reset() { ptr().reset(); }

 private:
  static std::unique_ptr<T>& ptr() {
    static std::unique_ptr<T> p;
    return p;
  }
  static void registerReset() {
    static bool done = false;
    if (!done) {
      done = true;
      Engine::RegisterStaticReset([] { ptr().reset(); });
    }
  }
};

template <class T>
class LockedLazy {
 public:
  static T& Get() {
    std::lock_guard lock(mutex());
    return Lazy<T>::Get();
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
};

}  // namespace eng
