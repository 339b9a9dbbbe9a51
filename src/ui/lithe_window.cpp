/*
 * Creates hints from templates and fills them from a list of keys and values. PutTip and PutTipUI
 * place a copy under the parent, make sure it has a Tip, and run the virtual Initialize. The base
 * turns the list into a table, and each subclass then reads its own keys through the typed
 * getters. In LitheWindow every new text also resizes the background.
 */
#include "ui/lithe_window.h"

#include <climits>
#include <cmath>

#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/templates.h"
#include "core/locale.h"

namespace sky {

// ---- Tip ----

namespace {
Tip* initializeTip(eng::GameObject* go, eng::GameObject* parent, const TipArgs& args) {
  Tip* tip = go->GetComponent<Tip>();
  if (!tip) tip = go->AddComponent<Tip>();
  // Set before Initialize, because LitheWindow reads the parent there to work out its depths.
  tip->tipParent = parent;
  tip->Initialize(args);
  return tip;
}
}  // namespace

// A null parent ends the same way as a missing template: an error in the log and a null result, so
// callers must check.
Tip* Tip::PutTip(eng::GameObject* parent, const std::string& tipTemplate, const TipArgs& args) {
  eng::GameObject* go = parent ? eng::InstantiateResource(tipTemplate) : nullptr;
  if (!go) {
    eng::log::error("no hint template " + tipTemplate);
    return nullptr;
  }
  go->SetParent(parent, true);
  return initializeTip(go, parent, args);
}

Tip* Tip::PutTipUI(eng::GameObject* parent, const std::string& tipTemplate, const TipArgs& args) {
  eng::GameObject* go = parent ? eng::InstantiateResource(tipTemplate, parent) : nullptr;
  if (!go) {
    eng::log::error("no hint template " + tipTemplate);
    return nullptr;
  }
  // Drops the template's own position, rotation and scale, so the tip follows its parent exactly
  // until Initialize applies "locPos" or "pos".
  go->setLocalPosition({0, 0, 0});
  go->setLocalEulerAngles({0, 0, 0});
  go->setLocalScale({1, 1, 1});
  go->setLayer(parent->layer());
  return initializeTip(go, parent, args);
}

void Tip::Initialize(const TipArgs& args) {
  std::optional<HashTable> table = Helper::Hash(args);
  // The old table is replaced whole, so keys from an earlier set-up do not linger, and pointers
  // got from GetString or GetVec3 before this no longer hold.
  hash = table ? std::move(*table) : HashTable{};
  parentSize = GetVec2("parSize").value_or(eng::Vec2{0, 0});
  if (const eng::Vec3* p = GetVec3("locPos"); p && gameObject()) gameObject()->setLocalPosition(*p);
}

void Tip::DestroyTip() {
  if (!DestroyEvent.Empty()) DestroyEvent.Invoke(this);
}

// A value of another type reads like a missing key: both give null. The result points into the
// table and must not be kept past the next Initialize.
const std::string* Tip::GetString(std::string_view key) const {
  auto it = hash.find(key);
  return it == hash.end() ? nullptr : std::get_if<std::string>(&it->second);
}

const eng::Vec3* Tip::GetVec3(std::string_view key) const {
  auto it = hash.find(key);
  return it == hash.end() ? nullptr : std::get_if<eng::Vec3>(&it->second);
}

std::optional<eng::Vec2> Tip::GetVec2(std::string_view key) const {
  auto it = hash.find(key);
  if (it == hash.end()) return std::nullopt;
  if (const auto* v = std::get_if<eng::Vec2>(&it->second)) return *v;
  if (const auto* v = std::get_if<eng::Vec3>(&it->second)) return eng::Vec2{v->x, v->y};
  return std::nullopt;
}

std::optional<double> Tip::GetNumber(std::string_view key) const {
  auto it = hash.find(key);
  if (it == hash.end()) return std::nullopt;
  if (const auto* d = std::get_if<double>(&it->second)) return *d;
  return std::nullopt;
}

// ---- TipWindow ----

void TipWindow::VisitFields(eng::FieldVisitor& v) {
  v.Field("labelText", labelText);
  v.Field("titleText", titleText);
}

void TipWindow::Initialize(const TipArgs& args) {
  Tip::Initialize(args);
  if (titleText) titleText->setText(Locale::e_(kTitleKey));
  if (const std::string* text = GetString("text")) {
    text_ = *text;
    // The call is virtual: in a LitheWindow it also sizes the background, before the depths and
    // the position are set.
    SetText(text_);
  }
}

void TipWindow::SetText(const std::string& text) {
  if (labelText) labelText->setText(text);
}

// ---- LitheWindow ----

void LitheWindow::VisitFields(eng::FieldVisitor& v) {
  TipWindow::VisitFields(v);
  v.Field("background", background);
}

int LitheWindow::NextFreeDepth(const eng::GameObject* go) {
  if (!go) return 0;
  // Starting from INT_MIN lets negative depths count: a highest depth of -5 gives -4, and only an
  // object without widgets gives 0.
  int highest = INT_MIN;
  for (auto* w : go->GetComponentsInChildren<eng::ui::Widget>(true)) highest = std::max(highest, w->depth());
  return highest == INT_MIN ? 0 : highest + 1;
}

void LitheWindow::Initialize(const TipArgs& args) {
  TipWindow::Initialize(args);
  const eng::Vec3* pos = GetVec3("pos");
  if (!pos) return;
  eng::GameObject* parent = tipParent.get();
  if (background) {
    // The tip already hangs under the parent, so its own widgets count too. With 7 as the highest
    // depth the background gets 8 + 50 = 58, and the label, measured from the background, at least
    // 59 + 50 = 109, which keeps the text in front.
    background->setDepth(NextFreeDepth(parent) + kDepthStep);
    if (labelText) labelText->setDepth(NextFreeDepth(background->gameObject()) + kDepthStep);
  } else if (labelText) {
    labelText->setDepth(NextFreeDepth(parent) + kDepthStep);
  }
  // Comes after the base set-up, so "pos" wins over "locPos" when both are given.
  if (gameObject()) gameObject()->setLocalPosition(*pos);
}

void LitheWindow::SetText(const std::string& text) {
  TipWindow::SetText(text);
  CalculateBounds();
}

void LitheWindow::DestroyTip() {
  // Listeners are told first, while the tooltip's object is still there for them to use.
  TipWindow::DestroyTip();
  if (gameObject()) eng::Destroy(gameObject());
}

void LitheWindow::CalculateBounds() {
  if (!background || !labelText) return;
  const eng::Vec2 printed = labelText->printedSize();
  const eng::GameObject* lg = labelText->gameObject();
  // The label's distance from the origin is added once, whatever its sign: a printed width of 120
  // at scale 1 with the label at x = -10 gives 130.
  const float w = printed.x * lg->localScale().x + std::fabs(lg->localPosition().x);
  const float h = printed.y * lg->localScale().y + std::fabs(lg->localPosition().y);
  // Halves go to the even neighbour (the default rounding mode).
  background->SetDimensions(std::nearbyint(w), std::nearbyint(h));
}

}  // namespace sky
