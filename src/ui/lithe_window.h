#pragma once
// The hint base and the light tip windows. Tip is what every pointer of the game is built on: a
// component on an object made from a template, put under a unit in the world (PutTip) or under a
// widget (PutTipUI), and set up by a flat list of alternating keys and values. TipWindow adds a
// title and a text; LitheWindow, the tooltips' base, places them above the object they belong to,
// optionally on a background sized to the printed text.
#include <optional>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "progression/helper.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

using TipValue = HashValue;
using TipArgs = HashList;

class Tip : public eng::Component {
  SKY_COMPONENT(Tip)

 public:
  float Width = 0;   // set by the tip windows that place themselves by their size
  float Height = 0;
  eng::Handle<eng::GameObject> tipParent;  // the object the tip was put under
  eng::Vec2 parentSize{};                  // "parSize": the size of what the tip points at
  HashTable hash;                          // the argument table; empty without arguments
  // Announced by DestroyTip (the tip as sender); the tip is not removed by it.
  eng::Event<Tip*> DestroyEvent;

  // A world tip: a copy of the template at TIPTEMPLATE (a resource path), at the template's own
  // placement, put under PARENT keeping its world placement. Null (logged) without a template.
  static Tip* PutTip(eng::GameObject* parent, const std::string& tipTemplate, const TipArgs& args);
  // An interface tip: the template added as PARENT's child at local zero, on PARENT's layer.
  static Tip* PutTipUI(eng::GameObject* parent, const std::string& tipTemplate, const TipArgs& args);

  // Run by the puts: the argument table, "parSize" and "locPos" (the local position). An odd list
  // sets the tip up as with none. Overrides run the base first, then read their own keys.
  virtual void Initialize(const TipArgs& args);
  virtual void DestroyTip();

  const std::string* GetString(std::string_view key) const;
  const eng::Vec3* GetVec3(std::string_view key) const;
  // A 2-D value ("parSize"); a 3-D one gives its x and y.
  std::optional<eng::Vec2> GetVec2(std::string_view key) const;
  std::optional<double> GetNumber(std::string_view key) const;
};

class TipWindow : public Tip {
  SKY_COMPONENT(TipWindow)

 public:
  static constexpr const char* kTitleKey = "flash:1404809873565";
  eng::ui::Label* labelText = nullptr;
  eng::ui::Label* titleText = nullptr;

  // The text last taken from "text"; empty until then.
  const std::string& Text() const { return text_; }

  // The base set-up, the localised title, and with "text" that text through SetText.
  void Initialize(const TipArgs& args) override;
  virtual void SetText(const std::string& text);

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  std::string text_;
};

class LitheWindow : public TipWindow {
  SKY_COMPONENT(LitheWindow)

 public:
  static constexpr int kDepthStep = 50;
  eng::ui::Sprite* background = nullptr;

  // After the base: with "pos", lifts the widgets above the parent and moves the window there.
  void Initialize(const TipArgs& args) override;
  void SetText(const std::string& text) override;
  // Announces, then removes the tooltip.
  void DestroyTip() override;
  // Sizes the background to the label's printed text (nothing without a background).
  virtual void CalculateBounds();

  // One more than the highest widget depth at or under GO (0 when it has none).
  static int NextFreeDepth(const eng::GameObject* go);

  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
