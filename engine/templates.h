#pragma once
// Templates: one JSON format for a tree of objects with their components and fields.
//
//   {"name": "Window", "active": true, "tag": "Untagged", "layer": 5,
//    "position": [0, 0, 0], "scale": [1, 1, 1], "rotation": [0, 0, 0],
//    "components": [{"type": "Label", "text": "Hello", "target": "@Panel/Title"}],
//    "children": [ ...nodes... ]}
//
// A field that refers to an object or component of the same template holds "@" and the path from
// the template's root ("@" alone is the root); the field's own type picks the component.
#include <boost/json/fwd.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {

// Declares the registered type name of a component class.
#define SKY_COMPONENT(TYPE)                                  \
 public:                                                     \
  static constexpr const char* kTypeName = #TYPE;            \
  const char* TypeName() const override { return kTypeName; } \
                                                             \
 private:

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual bool reading() const = 0;

  virtual void Field(const char* name, bool& v) = 0;
  virtual void Field(const char* name, int& v) = 0;
  virtual void Field(const char* name, std::int64_t& v) = 0;
  virtual void Field(const char* name, float& v) = 0;
  virtual void Field(const char* name, double& v) = 0;
  virtual void Field(const char* name, std::string& v) = 0;
  virtual void Field(const char* name, Vec2& v) = 0;
  virtual void Field(const char* name, Vec3& v) = 0;
  virtual void Field(const char* name, Color& v) = 0;
  virtual void Field(const char* name, Rect& v) = 0;
  virtual void Field(const char* name, std::vector<std::string>& v) = 0;
  virtual void Field(const char* name, std::vector<int>& v) = 0;
  virtual void Field(const char* name, std::vector<float>& v) = 0;
  // A whole JSON value, for data a component keeps as a document.
  virtual void FieldJson(const char* name, boost::json::value& v) = 0;

  template <class E>
    requires std::is_enum_v<E>
  void Field(const char* name, E& v) {
    int i = static_cast<int>(v);
    Field(name, i);
    if (reading()) v = static_cast<E>(i);
  }

  // References into the same tree (resolved once the whole tree exists).
  template <class T>
    requires std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>
  void Field(const char* name, T*& ref) {
    RefField(
        name, [&ref]() -> Object* { return ref; },
        [&ref](GameObject* g) {
          if constexpr (std::is_same_v<T, GameObject>)
            ref = g;
          else
            ref = g ? g->GetComponent<T>() : nullptr;
        });
  }
  template <class T>
  void Field(const char* name, Handle<T>& ref) {
    RefField(
        name, [&ref]() -> Object* { return ref.get(); },
        [&ref](GameObject* g) {
          if constexpr (std::is_same_v<T, GameObject>)
            ref = g;
          else
            ref = g ? g->GetComponent<T>() : nullptr;
        });
  }
  template <class T>
    requires std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>
  void Field(const char* name, std::vector<T*>& refs) {
    RefListField(
        name,
        [&refs]() {
          std::vector<Object*> out(refs.begin(), refs.end());
          return out;
        },
        [&refs](const std::vector<GameObject*>& gs) {
          refs.clear();
          for (GameObject* g : gs) {
            if constexpr (std::is_same_v<T, GameObject>)
              refs.push_back(g);
            else
              refs.push_back(g ? g->GetComponent<T>() : nullptr);
          }
        });
  }

 protected:
  using Getter = std::function<Object*()>;
  using Setter = std::function<void(GameObject*)>;
  virtual void RefField(const char* name, Getter get, Setter set) = 0;
  virtual void RefListField(const char* name, std::function<std::vector<Object*>()> get,
                            std::function<void(const std::vector<GameObject*>&)> set) = 0;
};

class ComponentTypes {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  template <class T>
  static void Register() {
    Add(T::kTypeName, [] { return std::unique_ptr<Component>(new T()); });
  }
  static void Add(const std::string& name, Factory factory);
  static bool Has(std::string_view name);
  static std::unique_ptr<Component> Create(std::string_view name);
  static std::vector<std::string> Names();
};

// Live objects from a template node. The copy keeps the template's active state and its
// components awake when the copy is first active. Names get "(Clone)" appended, as every copy does.
GameObject* Instantiate(const boost::json::value& node, GameObject* parent = nullptr,
                        std::string_view what = "template");
// A copy of a live object and its subtree (references inside the subtree point into the copy).
GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);
// The template of a live subtree.
boost::json::value SaveTemplate(GameObject* root);
// A scene file: {"objects": [template nodes]}, the top objects of a scene in order. References may
// point from one top object into another ("@@K" and "@@K#0/2": the K-th top object, below it).
boost::json::value SaveScene(const std::vector<GameObject*>& roots);
// Makes the file's top objects in the scene being built, under their own names (no "(Clone)"), wires
// every reference, then wakes them in order. Empty (logged) when the file is no scene.
std::vector<GameObject*> InstantiateScene(const boost::json::value& scene, std::string_view what = "scene");
std::vector<GameObject*> InstantiateSceneResource(std::string_view resourcePath);
// A template held by the resources ("Windows/SimpleWindow"); parsed once and kept.
GameObject* InstantiateResource(std::string_view resourcePath, GameObject* parent = nullptr);

}  // namespace eng
