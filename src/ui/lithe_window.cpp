#include "ui/lithe_window.h"

#include <climits>
#include <cmath>

#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/templates.h"

namespace sky {

// ---- Tip ----

Tip* Tip::PutTipUI(eng::GameObject* parent, const std::string& tipTemplate, const TipArgs& args) {
  eng::GameObject* go = parent ? eng::InstantiateResource(tipTemplate, parent) : nullptr;
  if (!go) {
    eng::log::error("no hint template " + tipTemplate);
    return nullptr;
  }
  go->setLocalPosition({0, 0, 0});
  go->setLayer(parent->layer());
  Tip* tip = go->GetComponent<Tip>();
  if (!tip) tip = go->AddComponent<Tip>();
  tip->parentObject = parent;
  tip->Initialize(args);
  return tip;
}

void Tip::Initialize(const TipArgs& args) {
  for (const auto& [key, value] : args) table[key] = value;
  if (const eng::Vec3* s = GetVec3("parSize")) parSize = *s;
  if (const eng::Vec3* p = GetVec3("locPos")) {
    locPos = *p;
    if (gameObject()) gameObject()->setLocalPosition(locPos);
  }
}

void Tip::DestroyTip() {
  if (gameObject()) eng::Destroy(gameObject());
}

const std::string* Tip::GetString(std::string_view key) const {
  auto it = table.find(key);
  return it == table.end() ? nullptr : std::get_if<std::string>(&it->second);
}

const eng::Vec3* Tip::GetVec3(std::string_view key) const {
  auto it = table.find(key);
  return it == table.end() ? nullptr : std::get_if<eng::Vec3>(&it->second);
}

// ---- TipWindow ----

void TipWindow::VisitFields(eng::FieldVisitor& v) {
  v.Field("label", label);
  v.Field("titleLabel", titleLabel);
}

void TipWindow::Initialize(const TipArgs& args) {
  Tip::Initialize(args);
  if (const std::string* title = GetString("title"); title && titleLabel) titleLabel->setText(*title);
  if (const std::string* text = GetString("text")) SetText(*text);
}

void TipWindow::SetText(const std::string& text) {
  if (label) label->setText(text);
}

// ---- LitheWindow ----

void LitheWindow::VisitFields(eng::FieldVisitor& v) {
  TipWindow::VisitFields(v);
  v.Field("background", background);
}

int LitheWindow::NextFreeDepth(const eng::GameObject* go) {
  if (!go) return 0;
  int highest = INT_MIN;
  for (auto* w : go->GetComponentsInChildren<eng::ui::Widget>(true)) highest = std::max(highest, w->depth());
  return highest == INT_MIN ? 0 : highest + 1;
}

void LitheWindow::Initialize(const TipArgs& args) {
  TipWindow::Initialize(args);
  const eng::Vec3* pos = GetVec3("pos");
  if (!pos) return;
  eng::GameObject* parent = parentObject.get();
  if (background) {
    background->setDepth(NextFreeDepth(parent) + kDepthStep);
    if (label) label->setDepth(NextFreeDepth(background->gameObject()) + kDepthStep);
  } else if (label) {
    label->setDepth(NextFreeDepth(parent) + kDepthStep);
  }
  if (gameObject()) gameObject()->setLocalPosition(*pos);
}

void LitheWindow::SetText(const std::string& text) {
  TipWindow::SetText(text);
  CalculateBounds();
}

void LitheWindow::CalculateBounds() {
  if (!background || !label) return;
  const eng::Vec2 printed = label->printedSize();
  const eng::GameObject* lg = label->gameObject();
  const float w = printed.x * lg->localScale().x + std::fabs(lg->localPosition().x);
  const float h = printed.y * lg->localScale().y + std::fabs(lg->localPosition().y);
  // Halves go to the even neighbour (the default rounding mode).
  background->SetDimensions(std::nearbyint(w), std::nearbyint(h));
}

}  // namespace sky
