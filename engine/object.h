#pragma once
// Scene objects and their components.
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"

namespace eng {

class GameObject;
class Component;
class Scene;
class FieldVisitor;

namespace detail {
struct Life {
  bool alive = true;
};
struct InvokeState;
struct Timers;
class World;
}  // namespace detail

// Base of everything a Handle can point at.
class Object {
 public:
  Object() : life_(std::make_shared<detail::Life>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();
  const std::shared_ptr<detail::Life>& life() const { return life_; }
  bool alive() const { return life_->alive; }

 private:
  std::shared_ptr<detail::Life> life_;
};

// A reference that turns null once its object is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : ptr_(p) {
    if (p) life_ = p->life();
  }
  template <class U>
  Handle(const Handle<U>& o) : Handle(o.get()) {}
  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    life_.reset();
    ptr_ = nullptr;
  }

 private:
  std::shared_ptr<detail::Life> life_;
  T* ptr_ = nullptr;
};

class Component : public Object {
 public:
  Component();
  ~Component() override;

  // Components of one size are allocated side by side, so the frame loop walks memory in order.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

  GameObject* gameObject() const { return gameObject_; }
  const std::string& name() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Read for every drawn and hit-tested component: the object's state comes from the copy kept here.
  bool isActiveAndEnabled() const { return enabled_ && objectActive_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }

  // The registered type name (used by templates); empty for unregistered types.
  virtual const char* TypeName() const { return ""; }
  // Reads and writes the component's template fields. Copies of objects go through it too.
  virtual void VisitFields(FieldVisitor&) {}

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions tell the loop that this type has no such hook, so it is not visited again;
  // an override therefore never calls them (they do nothing else).
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Routines: run now until their first wait; stopped when the object is deactivated or destroyed.
  RoutineHandle StartCoroutine(Routine routine, std::string name = {});
  void StopCoroutine(RoutineHandle handle);
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningRoutines() const;

  // Delayed calls: keep running while the object is inactive, stop when it is destroyed.
  void Invoke(std::string name, double delay, std::function<void()> fn);
  void InvokeRepeating(std::string name, double delay, double rate, std::function<void()> fn);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view name) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 private:
  friend class GameObject;
  friend class detail::World;
  // Kept small: the frame loop reads these for every component, and the derived type's own
  // fields then share the component's cache lines.
  static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyPending_ = false;
  bool destroyed_ = false;
  bool objectActive_ = false;  // a copy of the object's activeInHierarchy, read by the frame loop
  std::uint32_t registryIndex_ = kNoSlot;
  std::uint32_t hookIndex_[3] = {kNoSlot, kNoSlot, kNoSlot};
  // Routines and delayed calls, made on first use (most components have neither).
  std::unique_ptr<detail::Timers> timers_;
  detail::Timers& timers();
};

class GameObject final : public Object {
 public:
  // A new active object under PARENT, or a root of the scene being built (else the active scene).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  // A number no other object of the run has had: what the frame's drawing names its commands by.
  std::uint32_t serial() const { return serial_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene* scene() const { return scene_; }
  // Moves this root (or this object's root) to the scene that survives scene loads.
  void DontDestroyOnLoad();

  // Transform.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++transformVersion_;
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    ++transformVersion_;
  }
  Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    ++transformVersion_;
  }
  Vec3 position() const;
  void setPosition(Vec3 world);
  Vec3 lossyScale() const;
  float worldRotationZ() const;
  // Grows whenever any object's transform or parent changes: caches of world placements (the ray
  // cast's bounds) compare it to know they are stale.
  static std::uint64_t transformVersion() { return transformVersion_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  void SetParent(GameObject* parent, bool worldPositionStays = false);
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return children_[i].get(); }
  std::vector<GameObject*> children() const;
  std::size_t siblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  GameObject* root();
  // A child by relative path "A/B/C", inactive ones included.
  GameObject* Find(std::string_view path) const;
  // Path from the root: "Root/A/B".
  std::string path() const;
  bool IsChildOf(const GameObject* ancestor) const;

  // Components.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  Component* AddComponentByName(std::string_view typeName);
  // Takes ownership of a component made elsewhere (templates); wakes it as AddComponent does.
  void AttachComponent(std::unique_ptr<Component> c);
  std::size_t componentCount() const { return components_.size(); }
  Component* component(std::size_t i) const { return components_[i].get(); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  // Calls fn on this object and every descendant, in hierarchy order.
  void Walk(const std::function<void(GameObject&)>& fn, bool includeInactive = true);

 private:
  friend class Component;
  friend class Scene;
  friend class detail::World;
  explicit GameObject(std::string name);
  void RefreshActive(bool parentActive);
  void setActiveInHierarchy(bool active) {
    activeInHierarchy_ = active;
    for (auto& c : components_) c->objectActive_ = active;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  // Where the object stands in the world, worked out again only once some transform has changed:
  // a frame reads it several times for every unit drawn or hit-tested, each a walk up the parents.
  struct Placement {
    Vec3 position;
    Vec3 scale;
    float rotationZ = 0;
  };
  const Placement& placement() const;

  std::string name_;
  std::string tag_ = "Untagged";
  std::uint32_t serial_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Vec3 localPosition_{};
  Vec3 localScale_{1, 1, 1};
  Vec3 localEuler_{};
  GameObject* parent_ = nullptr;
  static inline std::uint64_t transformVersion_ = 0;
  mutable std::uint64_t placedAt_ = ~std::uint64_t{0};
  mutable Placement placement_;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

// Deferred to the end of the frame (after DELAY game seconds); handles turn null then.
void Destroy(GameObject* object, double delay = 0);
void Destroy(Component* component, double delay = 0);
// Destroys at once; for tear-down code that must not wait for the frame's end.
void DestroyImmediate(GameObject* object);

}  // namespace eng
