/*
 * Turns trees of live objects into JSON and back, and keeps the table of factories that components
 * are made from by name. Building runs in phases whose order matters: buildNode makes objects and
 * components under an inactive root, readFields fills the fields through Reader, the queued
 * fix-ups set the references, and only then does the root get its active state. Saving walks the
 * tree with Writer, which visits the same fields through the same VisitFields. Copying a live
 * object is a save followed by a build. The scene functions share their list of top objects
 * through g_sceneRoots while they run.
 */
#include "engine/templates.h"

#include <boost/json.hpp>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"

namespace eng {
namespace bj = boost::json;

namespace {

// A function-local static, so the table exists at the first call even when a type is registered
// during static initialization. std::less<> lets find take a string_view without building a
// string.
std::map<std::string, ComponentTypes::Factory, std::less<>>& factories() {
  static std::map<std::string, ComponentTypes::Factory, std::less<>> f;
  return f;
}

// The top objects of the scene file being read or written: "@@K" is the K-th of them and "@@K#0/2"
// an object below it, so references may cross from one top object to another.
thread_local const std::vector<GameObject*>* g_sceneRoots = nullptr;

// Resolves "@", "@A/B" (by names) and "@#0/2" (by child indices) from a template root.
GameObject* resolvePath(GameObject* root, std::string_view ref) {
  if (ref.empty() || ref[0] != '@') return nullptr;
  ref.remove_prefix(1);
  // "@@1#0/2" reads k = 1, then resolves "@#0/2" from the second top object. It gives null outside
  // a scene load, without digits, or when k is past the last root.
  if (!ref.empty() && ref[0] == '@') {
    if (!g_sceneRoots) return nullptr;
    ref.remove_prefix(1);
    std::size_t k = 0, used = 0;
    while (used < ref.size() && ref[used] >= '0' && ref[used] <= '9') k = k * 10 + std::size_t(ref[used++] - '0');
    if (used == 0 || k >= g_sceneRoots->size()) return nullptr;
    ref.remove_prefix(used);
    return resolvePath((*g_sceneRoots)[k], "@" + std::string(ref));
  }
  if (ref.empty()) return root;
  if (ref[0] == '#') {
    ref.remove_prefix(1);
    GameObject* cur = root;
    // Walks down one index at a time: "#0/2" goes to child 0, then to that child's child 2. An
    // index past the last child makes cur null and ends the walk.
    while (!ref.empty() && cur) {
      auto slash = ref.find('/');
      std::string part(ref.substr(0, slash));
      std::size_t idx = 0;
      // stoul throws on an empty or non-numeric part, so a malformed path resolves to null instead
      // of escaping as an exception.
      try {
        idx = std::stoul(part);
      } catch (...) {
        return nullptr;
      }
      cur = idx < cur->childCount() ? cur->child(idx) : nullptr;
      ref = slash == std::string_view::npos ? std::string_view{} : ref.substr(slash + 1);
    }
    return cur;
  }
  return root->Find(ref);
}

// Takes all three number kinds JSON has, since a file may write 1 or 1.0 for the same float.
// Anything that isn't a number gives def.
float num(const bj::value& v, float def = 0) {
  if (v.is_double()) return static_cast<float>(v.get_double());
  if (v.is_int64()) return static_cast<float>(v.get_int64());
  if (v.is_uint64()) return static_cast<float>(v.get_uint64());
  return def;
}

// Fills a component's fields from its JSON object. A key that is missing or of the wrong kind
// leaves the field as the component's constructor set it, so templates need to hold only what
// differs.
class Reader final : public FieldVisitor {
 public:
  Reader(const bj::object& fields, GameObject* root, std::string_view what,
         std::vector<std::function<void()>>& fixups, const std::vector<Object*>* external)
      : f_(fields), root_(root), what_(what), fixups_(fixups), external_(external) {}
  bool reading() const override { return true; }

  const bj::value* get(const char* name) { return f_.if_contains(name); }

  void Field(const char* n, bool& v) override {
    if (auto* j = get(n)) {
      if (j->is_bool())
        v = j->get_bool();
      else if (j->is_number())
        v = num(*j) != 0;
    }
  }
  void Field(const char* n, int& v) override {
    // A fractional number is truncated toward zero, so 2.9 reads as 2. to_number throws when an
    // integer doesn't fit 64 signed bits; readFields catches that.
    if (auto* j = get(n); j && j->is_number()) v = static_cast<int>(j->is_double() ? j->get_double() : j->to_number<std::int64_t>());
  }
  void Field(const char* n, std::int64_t& v) override {
    if (auto* j = get(n); j && j->is_number()) v = j->is_double() ? static_cast<std::int64_t>(j->get_double()) : j->to_number<std::int64_t>();
  }
  void Field(const char* n, float& v) override {
    if (auto* j = get(n); j && j->is_number()) v = num(*j);
  }
  void Field(const char* n, double& v) override {
    if (auto* j = get(n); j && j->is_number()) v = j->to_number<double>();
  }
  void Field(const char* n, std::string& v) override {
    if (auto* j = get(n); j && j->is_string()) v = std::string(j->get_string());
  }
  void Field(const char* n, Vec2& v) override {
    if (auto* a = array(n, 2)) v = {num((*a)[0]), num((*a)[1])};
  }
  void Field(const char* n, Vec3& v) override {
    // Two numbers are enough, and z is then 0. The free function vec3 differs: it keeps the
    // default's z.
    if (auto* a = array(n, 2)) v = {num((*a)[0]), num((*a)[1]), a->size() > 2 ? num((*a)[2]) : 0};
  }
  void Field(const char* n, Color& v) override {
    if (auto* j = get(n); j && j->is_string()) {
      v = parseHex(j->get_string());
      return;
    }
    // Three numbers give an opaque colour, as alpha falls back to 1.
    if (auto* a = array(n, 3)) v = {num((*a)[0]), num((*a)[1]), num((*a)[2]), a->size() > 3 ? num((*a)[3]) : 1};
  }
  void Field(const char* n, Rect& v) override {
    if (auto* a = array(n, 4)) v = {num((*a)[0]), num((*a)[1]), num((*a)[2]), num((*a)[3])};
  }
  void Field(const char* n, std::vector<std::string>& v) override {
    if (auto* j = get(n); j && j->is_array()) {
      // The list is replaced, not appended to, and entries of another kind are dropped, so the
      // result can be shorter than the array in the file.
      v.clear();
      for (auto& e : j->get_array())
        if (e.is_string()) v.emplace_back(e.get_string());
    }
  }
  void Field(const char* n, std::vector<int>& v) override {
    if (auto* j = get(n); j && j->is_array()) {
      v.clear();
      for (auto& e : j->get_array())
        if (e.is_number()) v.push_back(static_cast<int>(num(e)));
    }
  }
  void Field(const char* n, std::vector<float>& v) override {
    if (auto* j = get(n); j && j->is_array()) {
      v.clear();
      for (auto& e : j->get_array())
        if (e.is_number()) v.push_back(num(e));
    }
  }
  void FieldJson(const char* n, bj::value& v) override {
    if (auto* j = get(n)) v = *j;
  }

 protected:
  void RefField(const char* n, Getter, Setter set) override {
    auto* j = get(n);
    if (!j) return;
    // An explicit null clears the reference, while a missing key leaves it alone.
    if (j->is_null()) {
      set(nullptr);
      return;
    }
    if (!j->is_string()) return;
    std::string ref(j->get_string());
    // This Reader is a local of readFields and is gone when the fix-up runs. What resolve needs is
    // therefore copied into the closure, and resolve is static so that it touches no member. The
    // setter writes straight into the component's field, so the component must still exist then.
    fixups_.push_back([this, ref, set, root = root_, what = std::string(what_), ext = external_] {
      set(resolve(root, ref, what, ext));
    });
  }
  void RefListField(const char* n, std::function<std::vector<Object*>()>,
                    std::function<void(const std::vector<GameObject*>&)> set) override {
    auto* j = get(n);
    if (!j || !j->is_array()) return;
    std::vector<std::string> refs;
    // A non-string entry becomes an empty ref, which resolves to null. Unlike the plain lists, a
    // reference list thus keeps its length and the position of each entry.
    for (auto& e : j->get_array()) refs.push_back(e.is_string() ? std::string(e.get_string()) : std::string());
    fixups_.push_back([refs, set, root = root_, what = std::string(what_), ext = external_] {
      std::vector<GameObject*> gs;
      for (auto& r : refs) gs.push_back(resolve(root, r, what, ext));
      set(gs);
    });
  }

 private:
  static GameObject* resolve(GameObject* root, const std::string& ref, const std::string& what,
                             const std::vector<Object*>* ext) {
    if (ref.empty()) return nullptr;
    // "*3" means entry 3 of the external list that Writer filled while copying a live object.
    // Without such a list the text goes on to resolvePath, which rejects it.
    if (ref[0] == '*' && ext) {
      // An object outside the copied tree: the copy refers to the same one.
      std::size_t i = std::strtoul(ref.c_str() + 1, nullptr, 10);
      if (i < ext->size()) {
        Object* o = (*ext)[i];
        if (auto* g = dynamic_cast<GameObject*>(o)) return g;
        // A component is reduced to its object here; the setter then picks the component by the
        // field's type.
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
      }
      return nullptr;
    }
    GameObject* g = resolvePath(root, ref);
    if (!g) log::warning("Template '" + what + "': no object at '" + ref + "'");
    return g;
  }
  // Gives null for a missing key, a non-array or too few entries, and callers then leave the field
  // unchanged. Extra entries are ignored.
  const bj::array* array(const char* n, std::size_t min) {
    auto* j = get(n);
    if (!j || !j->is_array() || j->get_array().size() < min) return nullptr;
    return &j->get_array();
  }
  // "#FF8000" loses its "#" and gives 255/255, 128/255 and 0/255, about (1, 0.5, 0), with alpha 1
  // because there are fewer than eight digits. Text that stoi can't parse gives white.
  static Color parseHex(std::string_view s) {
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    auto byte = [&](std::size_t i) -> float {
      // A pair cut off by the end of the text counts as full intensity.
      if (i + 2 > s.size()) return 1.0f;
      return static_cast<float>(std::stoi(std::string(s.substr(i, 2)), nullptr, 16)) / 255.0f;
    };
    try {
      return {byte(0), byte(2), byte(4), s.size() >= 8 ? byte(6) : 1.0f};
    } catch (...) {
      return Color::white();
    }
  }

  const bj::object& f_;
  GameObject* root_;
  std::string_view what_;
  std::vector<std::function<void()>>& fixups_;
  const std::vector<Object*>* external_;
};

// Writes each visited field under its name into the component's JSON object. reading() is false,
// which keeps the enum overload in FieldVisitor from assigning back to the component being saved.
class Writer final : public FieldVisitor {
 public:
  Writer(bj::object& out, GameObject* root, std::vector<Object*>* external)
      : out_(out), root_(root), external_(external) {}
  bool reading() const override { return false; }
  void Field(const char* n, bool& v) override { out_[n] = v; }
  void Field(const char* n, int& v) override { out_[n] = v; }
  void Field(const char* n, std::int64_t& v) override { out_[n] = v; }
  void Field(const char* n, float& v) override { out_[n] = static_cast<double>(v); }
  void Field(const char* n, double& v) override { out_[n] = v; }
  void Field(const char* n, std::string& v) override { out_[n] = v; }
  void Field(const char* n, Vec2& v) override { out_[n] = bj::array{v.x, v.y}; }
  void Field(const char* n, Vec3& v) override { out_[n] = bj::array{v.x, v.y, v.z}; }
  void Field(const char* n, Color& v) override { out_[n] = bj::array{v.r, v.g, v.b, v.a}; }
  void Field(const char* n, Rect& v) override { out_[n] = bj::array{v.x, v.y, v.width, v.height}; }
  void Field(const char* n, std::vector<std::string>& v) override {
    bj::array a;
    for (auto& s : v) a.emplace_back(s);
    out_[n] = std::move(a);
  }
  void Field(const char* n, std::vector<int>& v) override {
    bj::array a;
    for (int i : v) a.emplace_back(i);
    out_[n] = std::move(a);
  }
  void Field(const char* n, std::vector<float>& v) override {
    bj::array a;
    for (float f : v) a.emplace_back(f);
    out_[n] = std::move(a);
  }
  void FieldJson(const char* n, bj::value& v) override { out_[n] = v; }

 protected:
  void RefField(const char* n, Getter get, Setter) override { out_[n] = refOf(get()); }
  void RefListField(const char* n, std::function<std::vector<Object*>()> get,
                    std::function<void(const std::vector<GameObject*>&)>) override {
    bj::array a;
    for (Object* o : get()) a.push_back(refOf(o));
    out_[n] = std::move(a);
  }

 private:
  bj::value refOf(Object* o) {
    // References to nothing or to a dead object are saved as null, which Reader turns into a
    // cleared reference.
    if (!o || !o->alive()) return nullptr;
    GameObject* g = dynamic_cast<GameObject*>(o);
    if (!g)
      if (auto* c = dynamic_cast<Component*>(o)) g = c->gameObject();
    if (!g) return nullptr;
    // Inside the saved tree the path is collected from the object up and written in reverse: child
    // 2 of the root's child 0 gives idx {2, 0} and the text "@#0/2". The root itself gives an
    // empty idx and plain "@". Indices are used rather than names because siblings may share a
    // name.
    if (g->IsChildOf(root_)) {
      std::vector<std::size_t> idx;
      for (GameObject* cur = g; cur != root_; cur = cur->parent()) idx.push_back(cur->siblingIndex());
      std::string s = "@";
      if (!idx.empty()) {
        s += "#";
        for (auto it = idx.rbegin(); it != idx.rend(); ++it) {
          if (it != idx.rbegin()) s += "/";
          s += std::to_string(*it);
        }
      }
      return bj::value(s);
    }
    // Only set while SaveScene runs. A target under another top object is written with that
    // object's position, such as "@@1#0/2", or "@@1" for the top object itself.
    if (g_sceneRoots)
      for (std::size_t k = 0; k < g_sceneRoots->size(); ++k)
        if (GameObject* top = (*g_sceneRoots)[k]; g->IsChildOf(top)) {
          std::string s = "@@" + std::to_string(k);
          std::vector<std::size_t> idx;
          for (GameObject* cur = g; cur != top; cur = cur->parent()) idx.push_back(cur->siblingIndex());
          for (auto it = idx.rbegin(); it != idx.rend(); ++it)
            s += (it == idx.rbegin() ? "#" : "/") + std::to_string(*it);
          return bj::value(s);
        }
    // A target outside everything saved has no path. When copying, the live pointer is put aside
    // and the text holds its index, so the first one is "*0". When saving to a document there is
    // no list and the reference becomes null.
    if (!external_) return nullptr;
    external_->push_back(o);
    return bj::value("*" + std::to_string(external_->size() - 1));
  }
  bj::object& out_;
  GameObject* root_;
  std::vector<Object*>* external_;
};

// Reads a transform entry, falling back to def when it is missing or too short. A scale of [2, 2]
// keeps the default z and becomes (2, 2, 1).
Vec3 vec3(const bj::object& o, const char* key, Vec3 def) {
  auto* j = o.if_contains(key);
  if (!j || !j->is_array() || j->get_array().size() < 2) return def;
  auto& a = j->get_array();
  return {num(a[0]), num(a[1]), a.size() > 2 ? num(a[2]) : def.z};
}

// What one tree's build carries from phase to phase. It owns neither the text behind what nor the
// JSON nodes in fields, so the document must stay alive and unchanged until readFields is done.
struct BuildContext {
  std::string_view what;
  std::vector<std::function<void()>> fixups;
  // Each component made, with the JSON object that holds its fields, in creation order.
  std::vector<std::pair<Component*, const bj::object*>> fields;
  GameObject* root = nullptr;
  const std::vector<Object*>* external = nullptr;
};

// Makes the node's object, its components and then its children, recursively. Field values aren't
// read here, only noted in ctx.fields, so that the whole tree exists before any of them is set.
// The root's own "active" is left for the caller to apply at the end.
GameObject* buildNode(const bj::object& node, GameObject* parent, BuildContext& ctx, bool isRoot,
                      bool keepName = false) {
  std::string name = "GameObject";
  if (auto* n = node.if_contains("name"); n && n->is_string()) name = std::string(n->get_string());
  if (isRoot && !keepName) name += "(Clone)";
  auto* go = GameObject::Create(name, parent);
  if (isRoot) {
    // Held inactive while it is being put together, so nothing wakes before its fields are set.
    go->SetActive(false);
    ctx.root = go;
  } else if (auto* a = node.if_contains("active"); a && a->is_bool()) {
    go->SetActive(a->get_bool());
  }
  if (auto* t = node.if_contains("tag"); t && t->is_string()) go->setTag(std::string(t->get_string()));
  if (auto* l = node.if_contains("layer"); l && l->is_number()) {
    go->setLayer(static_cast<int>(num(*l)));
  } else if (l && l->is_string()) {
    // A game layer by name: its number is only known once the game has named its layers.
    const int layer = LayerMask::NameToLayer(l->get_string());
    // A negative number means no layer has that name; the object then keeps the layer it was
    // created with.
    if (layer >= 0) go->setLayer(layer);
    else log::error("Template object '" + name + "': unknown layer '" + std::string(l->get_string()) + "'");
  }
  go->setLocalPosition(vec3(node, "position", {0, 0, 0}));
  go->setLocalScale(vec3(node, "scale", {1, 1, 1}));
  go->setLocalEulerAngles(vec3(node, "rotation", {0, 0, 0}));

  if (auto* cs = node.if_contains("components"); cs && cs->is_array()) {
    for (auto& cv : cs->get_array()) {
      // A broken or unknown component entry is skipped, and the rest of the object is still built.
      if (!cv.is_object()) continue;
      auto& co = cv.get_object();
      auto* type = co.if_contains("type");
      if (!type || !type->is_string()) {
        log::warning("Template '" + std::string(ctx.what) + "': a component of '" + name + "' has no type");
        continue;
      }
      auto comp = ComponentTypes::Create(type->get_string());
      if (!comp) {
        log::warning("Template '" + std::string(ctx.what) + "': unknown component type '" +
                     std::string(type->get_string()) + "' on '" + name + "'");
        continue;
      }
      // Set before attaching, so a disabled component already has that state when it joins the
      // object.
      if (auto* en = co.if_contains("enabled"); en && en->is_bool()) comp->SetEnabled(en->get_bool());
      // The object takes ownership on attach, so the plain pointer is taken before the move.
      Component* raw = comp.get();
      go->AttachComponent(std::move(comp));
      ctx.fields.emplace_back(raw, &co);
    }
  }
  if (auto* ch = node.if_contains("children"); ch && ch->is_array())
    for (auto& c : ch->get_array())
      if (c.is_object()) buildNode(c.get_object(), go, ctx, false);
  return go;
}

// Sets the fields of every component the build made; references are queued as fix-ups.
void readFields(BuildContext& ctx, const std::vector<Object*>* external) {
  for (auto& [comp, fields] : ctx.fields) {
    Reader r(*fields, ctx.root, ctx.what, ctx.fixups, external);
    // Caught per component, so one bad value doesn't stop the others from being read. In the
    // failing component, fields visited before the throw keep their new values and the later ones
    // their defaults.
    try {
      comp->VisitFields(r);
    } catch (const std::exception& e) {
      log::error("Template '" + std::string(ctx.what) + "': fields of '" + comp->name() + "' failed: " + e.what());
    }
  }
}

// Builds a single tree through all the phases. Returns null only when the node isn't a JSON
// object.
GameObject* instantiate(const bj::value& node, GameObject* parent, std::string_view what,
                        const std::vector<Object*>* external) {
  if (!node.is_object()) {
    log::error("Template '" + std::string(what) + "' is not an object");
    return nullptr;
  }
  BuildContext ctx;
  ctx.what = what;
  ctx.external = external;
  GameObject* root = buildNode(node.get_object(), parent, ctx, true);
  readFields(ctx, external);
  // Runs once all plain fields in the tree are set.
  for (auto& f : ctx.fixups) f();
  bool active = true;
  if (auto* a = node.get_object().if_contains("active"); a && a->is_bool()) active = a->get_bool();
  // Comes last, since it ends the inactive state buildNode put the root in. A node without
  // "active" is made active.
  root->SetActive(active);
  return root;
}

// Writes one node and, by recursion, its subtree. root stays the top of the saved tree throughout,
// because Writer builds "@" paths relative to it.
bj::value save(GameObject* go, GameObject* root, std::vector<Object*>* external) {
  bj::object o;
  std::string name = go->name();
  o["name"] = name;
  o["active"] = go->activeSelf();
  if (go->tag() != "Untagged") o["tag"] = go->tag();
  if (go->layer() != 0) o["layer"] = go->layer();
  auto p = go->localPosition(), s = go->localScale(), r = go->localEulerAngles();
  // Position, scale and rotation are left out when they equal the defaults buildNode passes to
  // vec3. The two sets of defaults must stay equal, or a saved tree would come back changed.
  if (!(p == Vec3{})) o["position"] = bj::array{p.x, p.y, p.z};
  if (!(s == Vec3::one())) o["scale"] = bj::array{s.x, s.y, s.z};
  if (!(r == Vec3{})) o["rotation"] = bj::array{r.x, r.y, r.z};
  bj::array comps;
  for (std::size_t i = 0; i < go->componentCount(); ++i) {
    Component* c = go->component(i);
    if (c->destroyed()) continue;
    std::string type = c->TypeName();
    if (type.empty()) continue;  // not a registered type: nothing can rebuild it
    bj::object co;
    co["type"] = type;
    if (!c->enabled()) co["enabled"] = false;
    // The fields go into the same JSON object as "type" and "enabled", so a component must not
    // name a field either of those.
    Writer w(co, root, external);
    c->VisitFields(w);
    comps.push_back(std::move(co));
  }
  if (!comps.empty()) o["components"] = std::move(comps);
  bj::array children;
  // Children are saved in order with none left out, because index paths count siblings; a skipped
  // child would shift the ones after it.
  for (std::size_t i = 0; i < go->childCount(); ++i) children.push_back(save(go->child(i), root, external));
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

std::mutex g_cacheMutex;
// Call with g_cacheMutex held: it guards both the map and the hooked flag. The first call also
// registers the reset that empties the cache.
std::unordered_map<std::string, std::shared_ptr<const bj::value>>& resourceCache() {
  static std::unordered_map<std::string, std::shared_ptr<const bj::value>> c;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // The reset takes the mutex itself, and std::mutex isn't recursive, so it must not be run by a
    // thread that already holds it.
    Engine::RegisterStaticReset([] {
      std::lock_guard lock(g_cacheMutex);
      c.clear();
    });
  }
  return c;
}

}  // namespace

// Adding a name that is already there replaces its factory.
void ComponentTypes::Add(const std::string& name, Factory factory) { factories()[name] = std::move(factory); }
bool ComponentTypes::Has(std::string_view name) { return factories().find(name) != factories().end(); }
std::unique_ptr<Component> ComponentTypes::Create(std::string_view name) {
  auto it = factories().find(name);
  return it == factories().end() ? nullptr : it->second();
}
// Sorted by name, as the map is ordered.
std::vector<std::string> ComponentTypes::Names() {
  std::vector<std::string> out;
  for (auto& [n, f] : factories()) out.push_back(n);
  return out;
}

// The new component keeps its constructor's values, as no fields are read. The object owns it; the
// returned pointer only refers to it.
Component* GameObject::AddComponentByName(std::string_view typeName) {
  auto c = ComponentTypes::Create(typeName);
  if (!c) {
    log::warning("Unknown component type '" + std::string(typeName) + "'");
    return nullptr;
  }
  Component* raw = c.get();
  AttachComponent(std::move(c));
  return raw;
}

GameObject* Instantiate(const bj::value& node, GameObject* parent, std::string_view what) {
  return instantiate(node, parent, what, nullptr);
}

// Goes through JSON, so the copy holds only what VisitFields visits, and components with an empty
// type name are left out. References out of the subtree travel through external and end up at the
// same live objects.
GameObject* Instantiate(GameObject* original, GameObject* parent) {
  if (!original || !original->alive()) return nullptr;
  std::vector<Object*> external;
  bj::value t = save(original, original, &external);
  return instantiate(t, parent, original->name(), &external);
}

bj::value SaveTemplate(GameObject* root) { return save(root, root, nullptr); }

bj::value SaveScene(const std::vector<GameObject*>& roots) {
  // Lets Writer find targets under other top objects. It points at the caller's vector, so it is
  // cleared again before returning.
  g_sceneRoots = &roots;
  bj::array objects;
  for (GameObject* r : roots) objects.push_back(save(r, r, nullptr));
  g_sceneRoots = nullptr;
  return bj::object{{"objects", std::move(objects)}};
}

// Runs each phase over all top objects before starting the next, because a reference may lead into
// a tree that comes later in the file.
std::vector<GameObject*> InstantiateScene(const bj::value& scene, std::string_view what) {
  const bj::value* objects = scene.is_object() ? scene.get_object().if_contains("objects") : nullptr;
  if (!objects || !objects->is_array()) {
    log::error("Scene '" + std::string(what) + "' has no list of objects");
    return {};
  }
  std::vector<GameObject*> roots;
  // One context per entry. An entry that isn't an object leaves its context empty, and the later
  // loops find nothing to do in it.
  std::vector<BuildContext> contexts(objects->get_array().size());
  // Runs parallel to roots: both grow together, so nodes[i] is what roots[i] was built from even
  // after skipped entries.
  std::vector<const bj::object*> nodes;
  for (std::size_t i = 0; i < objects->get_array().size(); ++i) {
    const bj::value& node = objects->get_array()[i];
    if (!node.is_object()) continue;
    contexts[i].what = what;
    roots.push_back(buildNode(node.get_object(), nullptr, contexts[i], true, true));
    nodes.push_back(&node.get_object());
  }
  // Set only once roots is complete, since the fix-ups look up "@@K" in it.
  g_sceneRoots = &roots;
  for (BuildContext& ctx : contexts) readFields(ctx, nullptr);
  for (BuildContext& ctx : contexts)
    for (auto& f : ctx.fixups) f();
  g_sceneRoots = nullptr;
  // Woken in the file's order, each once the whole scene is wired.
  for (std::size_t i = 0; i < roots.size(); ++i) {
    bool active = true;
    if (auto* a = nodes[i]->if_contains("active"); a && a->is_bool()) active = a->get_bool();
    roots[i]->SetActive(active);
  }
  return roots;
}

std::vector<GameObject*> InstantiateSceneResource(std::string_view resourcePath) {
  auto scene = Resources::LoadJson(resourcePath);
  if (!scene) {
    log::error("Scene '" + std::string(resourcePath) + "' not found");
    return {};
  }
  // Scenes aren't cached; each call loads the file again.
  return InstantiateScene(*scene, resourcePath);
}

// The lock is held only around the cache accesses, not while loading or building. A failed load
// isn't remembered, so the next call tries again.
GameObject* InstantiateResource(std::string_view resourcePath, GameObject* parent) {
  // Shared ownership keeps the document alive through the build, which holds pointers into it,
  // even if the cache is cleared meanwhile.
  std::shared_ptr<const bj::value> t;
  {
    std::lock_guard lock(g_cacheMutex);
    auto& cache = resourceCache();
    auto it = cache.find(std::string(resourcePath));
    if (it != cache.end()) t = it->second;
  }
  if (!t) {
    auto loaded = Resources::LoadJson(resourcePath);
    if (!loaded) {
      log::error("Template '" + std::string(resourcePath) + "' not found");
      return nullptr;
    }
    t = std::make_shared<const bj::value>(std::move(*loaded));
    std::lock_guard lock(g_cacheMutex);
    resourceCache()[std::string(resourcePath)] = t;
  }
  return instantiate(*t, parent, resourcePath, nullptr);
}

}  // namespace eng
