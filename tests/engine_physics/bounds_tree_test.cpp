// The ray cast's bounds tree must give exactly what testing every collider gives: the same hits,
// distances and order, after moves, turns, scaling, resizing, disabling and destruction.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/physics/physics.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

using Rng = std::mt19937;

float Uniform(Rng& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
// Gives 0 to n - 1, so Pick(rng, 3) == 0 is true about once in three. n must be at least 1.
int Pick(Rng& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
// Braces evaluate left to right, so x, y and z are drawn in a fixed order and a seed reproduces
// its scene.
Vec3 InBox(Rng& rng, float r) { return {Uniform(rng, -r, r), Uniform(rng, -r, r), Uniform(rng, -r, r)}; }

struct Scene {
  std::vector<GameObject*> parents;
  std::vector<Collider*> colliders;
};

// Turned about all three axes on a quarter of the objects; scaled, sometimes negatively or flat.
void Place(Rng& rng, GameObject& go) {
  go.setLocalPosition(InBox(rng, 6));
  if (Pick(rng, 4) == 0) go.setLocalEulerAngles(InBox(rng, 180));
  if (Pick(rng, 3) == 0) {
    Vec3 s{Uniform(rng, 0.2f, 3), Uniform(rng, 0.2f, 3), Uniform(rng, 0.2f, 3)};
    if (Pick(rng, 5) == 0) s.x = -s.x;
    if (Pick(rng, 10) == 0) s.z = 0;
    go.setLocalScale(s);
  }
}

Collider* AddShape(Rng& rng, GameObject& go) {
  switch (Pick(rng, 3)) {
    case 0: {
      auto* b = go.AddComponent<BoxCollider>();
      b->size = {Uniform(rng, 0.05f, 2), Uniform(rng, 0.05f, 2), Uniform(rng, 0.05f, 2)};
      b->center = InBox(rng, 0.5f);
      return b;
    }
    case 1: {
      auto* s = go.AddComponent<SphereCollider>();
      s->radius = Uniform(rng, 0.05f, 1);
      s->center = InBox(rng, 0.5f);
      return s;
    }
    default: {
      auto* c = go.AddComponent<CapsuleCollider>();
      c->radius = Uniform(rng, 0.05f, 0.6f);
      c->height = Uniform(rng, 0.1f, 3);
      c->direction = Pick(rng, 3);
      c->center = InBox(rng, 0.5f);
      return c;
    }
  }
}

Scene Build(Rng& rng, int count) {
  Scene s;
  for (int i = 0; i < 4; ++i) {
    auto* p = GameObject::Create("Parent" + std::to_string(i));
    Place(rng, *p);
    s.parents.push_back(p);
  }
  for (int i = 0; i < count; ++i) {
    // About half the colliders hang under a parent, so the change that touches only parents moves
    // them without a call on their own objects.
    GameObject* parent = Pick(rng, 2) == 0 ? s.parents[Pick(rng, 4)] : nullptr;
    auto* go = GameObject::Create("C" + std::to_string(i), parent);
    Place(rng, *go);
    // Layers 0 to 3 include the ignore-raycast layer 2, so default-mask rays have something to
    // leave out.
    go->setLayer(Pick(rng, 4));
    s.colliders.push_back(AddShape(rng, *go));
  }
  return s;
}

// Rays mostly aimed at a collider, some from inside the scene, some parallel to an axis.
Ray RandomRay(Rng& rng, const Scene& s) {
  Vec3 origin = InBox(rng, 12);
  Vec3 target = s.colliders.empty() || Pick(rng, 4) == 0 ? InBox(rng, 6) : s.colliders[Pick(rng, s.colliders.size())]->worldCenter();
  Vec3 d = target - origin;
  // These directions have two zero components, a case where a box test that divides by the
  // direction needs care.
  if (Pick(rng, 6) == 0) d = std::vector<Vec3>{{0, 0, 1}, {0, -1, 0}, {1, 0, 0}}[Pick(rng, 3)];
  float len = d.length();
  // Origin and target may nearly coincide; a fixed direction avoids dividing by almost nothing.
  // The returned direction has unit length, so distances are in world units.
  if (len < 1e-3f) d = {0, 0, 1}, len = 1;
  return {origin, d * (1 / len)};
}

std::string Describe(const std::vector<RaycastHit>& hits) {
  std::string out;
  for (auto& h : hits) out += h.gameObject->name() + "@" + std::to_string(h.distance) + " ";
  return out;
}

void ExpectSameAsEveryCollider(Rng& rng, const Scene& s, const char* when) {
  for (int i = 0; i < 150; ++i) {
    Ray ray = RandomRay(rng, s);
    float maxDistance = Pick(rng, 3) == 0 ? Uniform(rng, 1, 20) : kInfinity;
    // Both picks may give the same layer: 1 and 3 make the mask 10, 2 and 2 make 4.
    int mask = Pick(rng, 3) == 0 ? (1 << Pick(rng, 4)) | (1 << Pick(rng, 4)) : LayerMask::kDefaultRaycastLayers;
    auto tree = Physics::RaycastAll(ray, maxDistance, mask);
    auto every = Physics::RaycastAllEveryCollider(ray, maxDistance, mask);
    ASSERT_EQ(tree.size(), every.size()) << when << " ray " << i << ": " << Describe(tree) << "| " << Describe(every);
    for (std::size_t k = 0; k < tree.size(); ++k) {
      ASSERT_EQ(tree[k].collider, every[k].collider) << when << " ray " << i << " hit " << k;
      // Exact equality and no tolerance: the tree may choose which colliders to test but must not
      // alter a hit's distance.
      ASSERT_EQ(tree[k].distance, every[k].distance) << when << " ray " << i << " hit " << k;
    }
  }
}

struct ChangeCase {
  const char* what;
  std::function<void(Rng&, Scene&)> change;
};

// GoogleTest finds this by argument-dependent look-up and prints the name; otherwise it would dump
// the bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class BoundsTreeTest : public sky::test::EngineTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(BoundsTreeTest, AnswersAsTestingEveryCollider) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    Rng rng(seed);
    // The seeds give 100, 140, 180 and 220 colliders.
    Scene s = Build(rng, 60 + 40 * static_cast<int>(seed));
    // Casting before the change matters: it lets a tree exist that the change can make stale.
    ExpectSameAsEveryCollider(rng, s, "before");
    GetParam().change(rng, s);
    ExpectSameAsEveryCollider(rng, s, "after");
    // A failed ASSERT in the helper returns only from the helper, so the loop has to check and
    // stop itself.
    if (HasFatalFailure()) return;
  }
}

// Every change touches a third of the colliders, so a stale tree misses or invents hits.
void EachThird(Rng& rng, Scene& s, const std::function<void(Collider&)>& f) {
  for (auto* c : s.colliders)
    if (c && Pick(rng, 3) == 0) f(*c);
}

// The first entry is the control: it changes nothing, so a failure there points at the tree itself
// and not at its refresh.
const ChangeCase kChanges[] = {
    {"nothing", [](Rng&, Scene&) {}},
    {"moved", [](Rng& rng, Scene& s) { EachThird(rng, s, [&](Collider& c) { c.gameObject()->setLocalPosition(InBox(rng, 6)); }); }},
    {"moved in world units", [](Rng& rng, Scene& s) { EachThird(rng, s, [&](Collider& c) { c.gameObject()->setPosition(InBox(rng, 6)); }); }},
    {"parents moved, turned and scaled",
     [](Rng& rng, Scene& s) {
       for (auto* p : s.parents) {
         p->setLocalPosition(InBox(rng, 4));
         p->setLocalEulerAngles({0, 0, Uniform(rng, -180, 180)});
         p->setLocalScale({Uniform(rng, 0.3f, 2), Uniform(rng, 0.3f, 2), 1});
       }
     }},
    {"turned", [](Rng& rng, Scene& s) { EachThird(rng, s, [&](Collider& c) { c.gameObject()->setLocalEulerAngles(InBox(rng, 180)); }); }},
    {"scaled", [](Rng& rng, Scene& s) { EachThird(rng, s, [&](Collider& c) { c.gameObject()->setLocalScale({Uniform(rng, 0.1f, 4), Uniform(rng, -3, 3), Uniform(rng, 0.1f, 4)}); }); }},
    {"resized",
     [](Rng& rng, Scene& s) {
       // Fields are assigned directly, without a setter call that could announce the change, and
       // box sizes may turn out negative (-3 to 3).
       EachThird(rng, s, [&](Collider& c) {
         c.center = InBox(rng, 1);
         if (auto* b = dynamic_cast<BoxCollider*>(&c)) b->size = InBox(rng, 3);
         if (auto* sp = dynamic_cast<SphereCollider*>(&c)) sp->radius = Uniform(rng, 0.1f, 2);
         if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
           cap->height = Uniform(rng, 0.1f, 5);
           cap->direction = Pick(rng, 3);
         }
       });
     }},
    {"reparented", [](Rng& rng, Scene& s) { EachThird(rng, s, [&](Collider& c) { c.gameObject()->SetParent(s.parents[Pick(rng, 4)], Pick(rng, 2) == 0); }); }},
    {"disabled and enabled again",
     [](Rng& rng, Scene& s) {
       EachThird(rng, s, [](Collider& c) { c.SetEnabled(false); });
       // A second, independent draw: about 2/9 of the colliders (1/3 times 2/3) stay disabled, and
       // some are enabled that never were disabled.
       EachThird(rng, s, [](Collider& c) { c.SetEnabled(true); });
     }},
    {"objects deactivated", [](Rng& rng, Scene& s) { EachThird(rng, s, [](Collider& c) { c.gameObject()->SetActive(false); }); }},
    {"layers changed", [](Rng& rng, Scene& s) { EachThird(rng, s, [&](Collider& c) { c.gameObject()->setLayer(Pick(rng, 4)); }); }},
    {"destroyed and added",
     [](Rng& rng, Scene& s) {
       for (auto*& c : s.colliders)
         if (Pick(rng, 3) == 0) {
           // No collider's object is the parent of another's, so this removes only the one in this
           // slot. The loop variable is a reference so that the slot can be cleared.
           DestroyImmediate(c->gameObject());
           c = nullptr;
         }
       // RandomRay dereferences any element it picks, so nulls must go before the next casts.
       std::erase(s.colliders, nullptr);
       for (int i = 0; i < 30; ++i) {
         auto* go = GameObject::Create("New" + std::to_string(i));
         Place(rng, *go);
         s.colliders.push_back(AddShape(rng, *go));
       }
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, BoundsTreeTest, ::testing::ValuesIn(kChanges), [](const auto& i) {
  std::string n;
  // GoogleTest allows only letters, digits and underscores in these names, and they must be
  // unique: "moved in world units" becomes "moved_in_world_units".
  for (const char* c = i.param.what; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return n;
});

}  // namespace
