#pragma once
// Light tip windows: a text label, optionally on a background sized to the printed text, placed at
// a given position above the object it belongs to. Tip and TipWindow carry the least the hint
// system's tips need here (the argument table, the parent object, the title and text labels); the
// hints extend them.
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

using TipValue = std::variant<std::string, double, eng::Vec3>;
using TipArgs = std::vector<std::pair<std::string, TipValue>>;

class Tip : public eng::Component {
  SKY_COMPONENT(Tip)

 public:
  std::map<std::string, TipValue, std::less<>> table;
  eng::Handle<eng::GameObject> parentObject;  // the object the tip belongs to
  eng::Vec3 locPos{};
  eng::Vec3 parSize{};  // the size of what the tip points at

  // Creates a hint from the template at TIPTEMPLATE (a resource path) under PARENT and hands it
  // ARGS; null (logged) when the template is missing.
  static Tip* PutTipUI(eng::GameObject* parent, const std::string& tipTemplate, const TipArgs& args);

  // Reads the alternating keys and values; "parSize" is the size of what the tip points at and
  // "locPos" places the tip.
  virtual void Initialize(const TipArgs& args);
  virtual void DestroyTip();

  const std::string* GetString(std::string_view key) const;
  const eng::Vec3* GetVec3(std::string_view key) const;
};

class TipWindow : public Tip {
  SKY_COMPONENT(TipWindow)

 public:
  eng::ui::Label* label = nullptr;
  eng::ui::Label* titleLabel = nullptr;

  // The base reading, the title from "title", and SetText with "text" when given.
  void Initialize(const TipArgs& args) override;
  virtual void SetText(const std::string& text);

  void VisitFields(eng::FieldVisitor& v) override;
};

class LitheWindow : public TipWindow {
  SKY_COMPONENT(LitheWindow)

 public:
  static constexpr int kDepthStep = 50;
  eng::ui::Sprite* background = nullptr;

  // After the base: with "pos", lifts the widgets above the parent and moves the window there.
  void Initialize(const TipArgs& args) override;
  void SetText(const std::string& text) override;
  // Sizes the background to the label's printed text (nothing without a background).
  virtual void CalculateBounds();

  // One more than the highest widget depth at or under GO (0 when it has none).
  static int NextFreeDepth(const eng::GameObject* go);

  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
