#pragma once
// Tooltips: one text bubble at a time beside a pressed item, opened on the side that keeps it inside
// its window. ToolTipWindow wraps its text, lives for a set time, closes on a new tap and fades out.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng {
class Camera;
}
namespace eng::ui {
class Label;
class Sprite;
class TweenAlpha;
class TweenScale;
}  // namespace eng::ui

namespace sky {

// Replaces the last space seen before every N-th step of the scan with a line break. N = 0 never
// breaks; a negative N takes the remainder of the signed division.
std::string WrapToolTipText(std::string text, int maxCharInLine);

// One more than the highest widget depth at or below GO (0 when there is none).
int NextFreeDepth(const eng::GameObject* go);

class ToolTipWindow : public eng::Component {
  SKY_COMPONENT(ToolTipWindow)
 public:
  eng::Handle<eng::ui::Label> labelText;
  eng::Handle<eng::ui::Sprite> background;
  eng::Event<ToolTipWindow*> DestroyEvent;
  float lifeTime = 20;
  int maxCharInLine = 20;
  eng::Handle<eng::ui::TweenAlpha> tweenAlpha;
  eng::Handle<eng::ui::TweenScale> tweenScale;

  virtual void DestroyTip();
  virtual void SetText(const std::string& text);
  // Sizes the background to the printed text and the label's offset.
  virtual void CalculateBounds();
  virtual void StartTweens();
  virtual void OnHidden() { DestroyTip(); }

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDisable() override { OnHidden(); }
  void OnDestroy() override { OnHidden(); }

  // A plain tooltip (background sprite "TipBack" and a label) for scenes without a template.
  static eng::GameObject* CreateDefault(eng::GameObject* parent);

 private:
  eng::Routine LifeRoutine();
  bool closing_ = false;
};

class ToolTipManager : public eng::Component {
  SKY_COMPONENT(ToolTipManager)
 public:
  static ToolTipManager* instance();

  eng::Handle<eng::GameObject> ToolTipWindowTemplate;  // template field "ToolTipWindow"

  float showTime() const { return showTime_; }
  void setShowTime(float t) { showTime_ = t; }
  ToolTipWindow* TipRef() const { return tip.get(); }

  void ShowToolTip(eng::GameObject* parent, eng::Vec3 position, const std::string& text, eng::Vec2 parSize,
                   eng::Vec2 offset, bool flipSide, bool flipTop, int maxCharInLine);
  void ShowToolTip(eng::GameObject* parent, const std::string& text, eng::Vec2 parSize, eng::Vec2 offset,
                   bool flipSide, bool flipTop, int maxCharInLine) {
    ShowToolTip(parent, {}, text, parSize, offset, flipSide, flipTop, maxCharInLine);
  }
  void ShowToolTipBySid(eng::GameObject* parent, eng::Vec3 position, const std::string& sid, eng::Vec2 parSize,
                        eng::Vec2 offset, bool flip);
  void ShowToolTipBySid(eng::GameObject* parent, const std::string& sid, eng::Vec2 parSize, eng::Vec2 offset,
                        bool flip) {
    ShowToolTipBySid(parent, {}, sid, parSize, offset, flip);
  }
  void ShowToolTipBySidAuto(eng::GameObject* globalParent, eng::GameObject* parent, const std::string& sid,
                            eng::Vec2 parSize, eng::Vec2 offset, bool needDescription, int maxCharInLine,
                            bool needFliptop);
  void ShowToolTipMessage(eng::GameObject* globalParent, eng::GameObject* parent, const std::string& message,
                          eng::Vec2 parSize, eng::Vec2 offset);
  void ShowToolTipBySidAutoTitle(eng::GameObject* globalParent, eng::GameObject* parent, const std::string& sid,
                                 eng::Vec2 parSize, eng::Vec2 offset);
  void ShowToolTipBySidAutoDescription(eng::GameObject* globalParent, eng::GameObject* parent,
                                       const std::string& sid, eng::Vec2 parSize, eng::Vec2 offset);
  void ShowToolTipBySidAutoDescriptionWithAutoDisplacement(eng::GameObject* globalParent, eng::GameObject* parent,
                                                           const std::string& sid, eng::Vec2 parSize,
                                                           eng::Vec2 offset);
  void HideToolTip();
  static void Shuffle(std::vector<std::string>& list);
  void destroyHandler(ToolTipWindow* sender);

  // The texts of an item of the configuration; throw when the item is missing.
  static std::string ItemText(const std::string& sid);
  static std::string ItemTitle(const std::string& sid);
  static std::string ItemDescription(const std::string& sid);

  // TopPanel.camera, the HUD camera (the first UI camera when unset).


  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

  eng::Handle<ToolTipWindow> tip;

 private:
  // Side choice against GLOBALPARENT's rectangle: is the tip's background left of / above it.
  bool Measure(eng::GameObject* globalParent, bool& left, bool& top) const;
  void Redo(eng::GameObject* parent, const std::string& text, eng::Vec2 parSize, eng::Vec2 offset, bool flipSide,
            bool flipTop, int maxCharInLine);
  float showTime_ = 20;
};

}  // namespace sky
