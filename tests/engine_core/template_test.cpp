/*
 * Checks building objects from JSON templates, copying live objects, and saving templates and
 * scenes back to JSON. Two sample components list their fields in VisitFields under the names the
 * JSON uses, and must be registered before a template can name them. Text references starting with
 * "@" become pointers to objects or components, and these are in place across the whole tree
 * before the first Awake runs. Bad input is logged and leaves a null or default value.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// The awakes counter is left out of VisitFields, so it is no template field and shows only what
// happened to this instance.
struct Label : Component {
  SKY_COMPONENT(Label)
 public:
  std::string text;
  Color color;
  int awakes = 0;
  void Awake() override { ++awakes; }
  void VisitFields(FieldVisitor& v) override {
    v.Field("text", text);
    v.Field("color", color);
  }
};

// Covers the kinds of reference a field can hold: a component pointer, an object pointer, a Handle
// and a list, beside a plain number.
struct Window : Component {
  SKY_COMPONENT(Window)
 public:
  Label* title = nullptr;
  GameObject* panel = nullptr;
  Handle<Label> other;
  std::vector<Label*> all;
  float speed = 1;
  std::string seenTitleAtAwake;
  // Keeps the title as it was at Awake, so a test can tell whether references were set by then.
  // The title may be null, as with a bad reference.
  void Awake() override { seenTitleAtAwake = title ? title->text : "<none>"; }
  void VisitFields(FieldVisitor& v) override {
    v.Field("title", title);
    v.Field("panel", panel);
    v.Field("other", other);
    v.Field("all", all);
    v.Field("speed", speed);
  }
};

// Paths after "@" start below the template's root, so "@Panel/Title" does not mention "Win". A
// field of component type gets the matching component on the object the path names.
const char* kWindow = R"({
  "name": "Win", "layer": 5, "position": [1, 2, 3],
  "components": [{"type": "Window", "title": "@Panel/Title", "panel": "@Panel", "other": "@Panel/Other",
                  "all": ["@Panel/Title", "@Panel/Other"], "speed": 2.5}],
  "children": [
    {"name": "Panel", "children": [
      {"name": "Title", "components": [{"type": "Label", "text": "Hello", "color": "#FF000080"}]},
      {"name": "Other", "active": false, "components": [{"type": "Label", "text": "Hidden"}]}
    ]}
  ]
})";

class TemplateTest : public sky::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Registration is what lets a template's "type" text find the class; an unregistered name is
    // logged and skipped.
    ComponentTypes::Register<Label>();
    ComponentTypes::Register<Window>();
  }
};

TEST_F(TemplateTest, BuildsTreeFieldsAndReferencesBeforeAwake) {
  auto* go = Instantiate(boost::json::parse(kWindow));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "Win(Clone)");
  EXPECT_EQ(go->layer(), 5);
  EXPECT_EQ(go->localPosition(), (Vec3{1, 2, 3}));
  auto* w = go->GetComponent<Window>();
  ASSERT_NE(w, nullptr);
  // The title sits two levels below the window, so the whole tree must be built and filled before
  // the root wakes.
  EXPECT_EQ(w->seenTitleAtAwake, "Hello");  // fields are in place when Awake runs
  EXPECT_EQ(w->panel, go->Find("Panel"));
  // The last pair of digits is alpha: 0x80 is 128, hence 128 / 255.
  EXPECT_EQ(w->title->color, (Color{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(w->other.get(), go->Find("Panel/Other")->GetComponent<Label>());
  ASSERT_EQ(w->all.size(), 2u);
  EXPECT_EQ(w->all[1]->text, "Hidden");
  EXPECT_FLOAT_EQ(w->speed, 2.5f);
  // The inactive child keeps its state and has not woken.
  EXPECT_FALSE(go->Find("Panel/Other")->activeSelf());
  EXPECT_EQ(w->other->awakes, 0);
}

TEST_F(TemplateTest, InactiveTemplateWakesOnFirstActivation) {
  auto node = boost::json::parse(kWindow);
  // Only the root is switched off. The title's own state stays active, yet it must not wake under
  // an inactive parent.
  node.as_object()["active"] = false;
  auto* go = Instantiate(node);
  EXPECT_FALSE(go->activeSelf());
  auto* title = go->Find("Panel/Title")->GetComponent<Label>();
  EXPECT_EQ(title->awakes, 0);
  go->SetActive(true);
  EXPECT_EQ(title->awakes, 1);
}

TEST_F(TemplateTest, CopyOfALiveObjectPointsIntoTheCopy) {
  auto* outside = GameObject::Create("Outside");
  auto* outsideLabel = outside->AddComponent<Label>();
  auto* go = Instantiate(boost::json::parse(kWindow));
  auto* w = go->GetComponent<Window>();
  w->title->text = "Changed";
  // Redirected from a label inside the tree to one outside it, so the copy has both kinds of
  // reference to deal with.
  w->other = outsideLabel;
  auto* copy = Instantiate(go);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Win(Clone)(Clone)");
  auto* cw = copy->GetComponent<Window>();
  EXPECT_EQ(cw->title->text, "Changed");
  // Title, then Panel, then the copy's root: the pointer was moved to the copy's own label.
  EXPECT_EQ(cw->title->gameObject()->parent()->parent(), copy);
  EXPECT_EQ(cw->other.get(), outsideLabel);  // a reference outside the copied tree stays
  EXPECT_NE(cw->title, w->title);
}

TEST_F(TemplateTest, UnknownTypesAndBadReferencesAreLoggedAndSkipped) {
  auto* go = Instantiate(boost::json::parse(R"({"name": "X", "components": [
      {"type": "Nope"}, {"type": "Window", "title": "@Missing"}]})"));
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(Logged("unknown component type 'Nope'"));
  EXPECT_TRUE(Logged("no object at '@Missing'"));
  // The bad reference costs only that field; the component itself is still added.
  EXPECT_EQ(go->GetComponent<Window>()->title, nullptr);
  // An array is valid JSON but not a template, so the result is null.
  EXPECT_EQ(Instantiate(boost::json::parse("[1, 2]")), nullptr);
}

TEST_F(TemplateTest, ALayerIsANumberOrTheNameOfALayerTheGameAdded) {
  const int unit = LayerMask::Add("Unit");
  struct Case {
    const char* layer;
    // The text is pasted into the JSON as it stands, so "5" becomes a number and the entries with
    // inner quotes become strings. An unknown name falls back to layer 0.
    int expected;
  } cases[] = {{"5", 5}, {"\"Unit\"", unit}, {"\"UI\"", LayerMask::kUI}, {"\"Nowhere\"", 0}};
  for (const Case& c : cases) {
    auto* go = Instantiate(boost::json::parse(std::string(R"({"name": "L", "layer": )") + c.layer + "}"));
    ASSERT_NE(go, nullptr) << c.layer;
    EXPECT_EQ(go->layer(), c.expected) << c.layer;
  }
  EXPECT_TRUE(Logged("unknown layer 'Nowhere'"));
}

TEST_F(TemplateTest, ResourceTemplatesAreReadOnceAndKept) {
  Resources::AddText("Windows/Test", kWindow);
  auto* a = InstantiateResource("Windows/Test");
  auto* b = InstantiateResource("Windows/Test");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(InstantiateResource("Windows/None"), nullptr);
  EXPECT_TRUE(Logged("Template 'Windows/None' not found"));
}

TEST_F(TemplateTest, SavedTemplateRoundTrips) {
  auto* go = Instantiate(boost::json::parse(kWindow));
  auto saved = SaveTemplate(go);
  auto* again = Instantiate(saved);
  auto* w = again->GetComponent<Window>();
  EXPECT_EQ(w->title->text, "Hello");
  // Compared with the new tree, since a reference still pointing into the first object would also
  // be non-null.
  EXPECT_EQ(w->panel, again->Find("Panel"));
}

TEST_F(TemplateTest, SceneFileKeepsNamesAndReferencesAcrossItsTopObjects) {
  // The window on one top object points into another; all is wired before anything wakes.
  const char* kScene = R"({"objects": [
    {"name": "Titles", "children": [{"name": "Title", "components": [{"type": "Label", "text": "Top"}]}]},
    {"name": "Win", "components": [{"type": "Window", "title": "@@0#0", "panel": "@@0", "all": ["@@0#0", "@@9"]}]}
  ]})";
  // The lambda holds the test's local by reference, so the scene has to be loaded before the test
  // returns.
  SceneManager::Register("FileScene", [&](Scene&) { InstantiateScene(boost::json::parse(kScene), "FileScene"); });
  SceneManager::LoadScene("FileScene");
  GameObject* titles = FindObject("Titles");
  ASSERT_NE(titles, nullptr);
  auto* w = FindObject("Win")->GetComponent<Window>();
  // In "@@0#0" the first number picks the top object and the one after "#" its child, both counted
  // from 0: Titles, then Title.
  EXPECT_EQ(w->title, titles->Find("Title")->GetComponent<Label>());
  EXPECT_EQ(w->seenTitleAtAwake, "Top");
  EXPECT_EQ(w->panel, titles);
  // The missing target leaves a null entry instead of shortening the list, so later entries would
  // keep their index.
  ASSERT_EQ(w->all.size(), 2u);
  EXPECT_EQ(w->all[1], nullptr) << "a top object the file does not have";

  // Saved again, the same references come out.
  const auto saved = SaveScene({titles, FindObject("Win")});
  const auto& win = saved.at("objects").at(1).at("components").at(0);
  EXPECT_EQ(win.at("title"), "@@0#0");
  EXPECT_EQ(win.at("panel"), "@@0");

  // Without an "objects" list the result is an empty list, not an exception.
  EXPECT_TRUE(InstantiateScene(boost::json::parse(R"({"name": "not a scene"})")).empty());
  EXPECT_TRUE(Logged("has no list of objects"));
}

}  // namespace
